// The dialect's functions, the PTBR collation, LIKE with * and ?, and a SUM that adds money exactly.

#include "platform/db/DbInternal.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/db/Currency.h"
#include "platform/os/Os.h"

namespace db::detail
{

namespace
{

// ---- letters ---------------------------------------------------------------------------------
// Tables for the code points that Portuguese text uses; others take the slow path through QChar.
constexpr char32_t TableSize = 0x250;

// Filled once and then only read. Upper keeps accents and serves LIKE; primary drops them and,
// with accent, serves the collation.
struct LetterTables {
    std::array<char32_t, TableSize> upper{};   // case folded to upper
    std::array<char32_t, TableSize> primary{}; // base letter, upper case: Á, á, à -> A; ç -> C
    std::array<uint16_t, TableSize> accent{};  // 0 for a plain letter, else its combining mark
    LetterTables()
    {
        for (char32_t c = 0; c < TableSize; ++c) {
            const QChar ch{char16_t(c)};
            upper[c] = ch.toUpper().unicode();
            // A letter outside ASCII never folds into ASCII ("ı" stays itself): plain-text patterns can then
            // be matched on the bytes.
            if (c >= 0x80 && upper[c] < 0x80) upper[c] = c;
            char32_t base = c;
            uint16_t mark = 0;
            // Only canonical decompositions count: "ª" has merely a compatibility one to "a", so
            // it stays a letter of its own.
            if (ch.decompositionTag() == QChar::Canonical) {
                const QString d = ch.decomposition();
                // Á splits into A and U+0301, giving base A and that mark. A letter whose first
                // part is itself outside ASCII, such as "ǖ" (ü and a macron), is kept whole with
                // mark 0.
                if (d.size() >= 2 && d[0].unicode() < 0x80) {
                    base = d[0].unicode();
                    mark = d[1].unicode();
                }
            }
            primary[c] = QChar{char16_t(base)}.toUpper().unicode();
            accent[c] = mark;
        }
    }
};

// Built at the first call; C++ guarantees that a static local is initialised once even when
// threads race for it. Loops below take the reference once and index it directly.
const LetterTables &letters()
{
    static const LetterTables t;
    return t;
}

// Case folding for LIKE. Accents survive, so "ç" matches "Ç" but not "c". Beyond the table the
// rule against folding into ASCII is applied again by hand.
inline char32_t upperOf(char32_t c)
{
    if (c < TableSize) return letters().upper[c];
    const char32_t u = QChar::toUpper(c);
    return u < 0x80 ? c : u;
}

// Beyond the table only case is folded, so an accented letter there does not join its base letter;
// accentOf gives 0 for it to match.
inline char32_t primaryOf(char32_t c)
{
    if (c < TableSize) return letters().primary[c];
    return QChar::toUpper(c);
}

inline uint16_t accentOf(char32_t c)
{
    return c < TableSize ? letters().accent[c] : 0;
}

// Decodes one UTF-8 code point; a malformed byte stands for itself.
inline char32_t decode(const unsigned char *&p, const unsigned char *end)
{
    // Needs p < end, and moves p forward by at least one byte, so the loops that call it come to
    // an end even on malformed text.
    const unsigned char b = *p++;
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra == 0 || end - p < extra) return b;
    // The mask keeps the payload bits of the lead byte: for C3 A7, extra is 1, C3 & 1F is 3, and
    // (3 << 6) | 27 gives E7, "ç".
    char32_t c = b & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // Returning before p moves past the following bytes lets them be decoded on their own in
        // the next calls.
        if ((p[i] & 0xC0) != 0x80) return b;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return c;
}

} // namespace

// Compares without regard to case; accented letters sort with their base letter and, between two texts
// that differ only in accents, the plain letter comes first.
int ptbrCompare(int lenA, const void *a, int lenB, const void *b)
{
    const auto *p = static_cast<const unsigned char *>(a), *pe = p + lenA;
    const auto *q = static_cast<const unsigned char *>(b), *qe = q + lenB;
    const LetterTables &L = letters();
    int accentDiff = 0;
    while (p < pe && q < qe) {
        // Two ASCII bytes need no decoding and have no accent, so this branch handles ordinary
        // text quickly.
        if (*p < 0x80 && *q < 0x80) {
            const char32_t ca = L.primary[*p++], cb = L.primary[*q++];
            if (ca != cb) return ca < cb ? -1 : 1;
            continue;
        }
        const char32_t ca = decode(p, pe), cb = decode(q, qe);
        const char32_t pa = primaryOf(ca), pb = primaryOf(cb);
        if (pa != pb) return pa < pb ? -1 : 1;
        // Only the first difference in accents is remembered, and it counts only if the base
        // letters and lengths turn out equal: "pá" comes before "pao" because it is shorter,
        // although its accent alone would put it after "pa".
        if (!accentDiff) {
            const uint16_t sa = accentOf(ca), sb = accentOf(cb);
            if (sa != sb) accentDiff = sa < sb ? -1 : 1;
        }
    }
    if (p < pe) return 1;
    if (q < qe) return -1;
    return accentDiff;
}

namespace
{

// Adapter to the callback signature that SQLite expects; the first parameter is the user pointer,
// registered as null.
int ptbrCollation(void *, int lenA, const void *a, int lenB, const void *b)
{
    return ptbrCompare(lenA, a, lenB, b);
}

// ---- LIKE ------------------------------------------------------------------------------------
// The dialect's wildcards: * any run, ? one character, # one digit, [abc], [a-z], [!abc].
struct PatternItem {
    enum Kind : uint8_t { Literal, One, Digit, Class, Star } kind = Literal;
    bool negated = false;
    char32_t ch = 0;                                   // Literal, folded
    std::vector<std::pair<char32_t, char32_t>> ranges; // Class, folded
};

// The items are filled for each pattern, but matching uses them only for General. The other shapes
// compare literal, or bytes when asciiLiteral is set.
struct Pattern {
    std::vector<PatternItem> items;
    // Fast forms: a literal run alone, after a star, before a star or between two stars.
    enum Shape { General, Exact, Prefix, Suffix, Contains } shape = General;
    std::u32string literal;
    bool asciiLiteral = false; // the literal run is ASCII: matched on the value's bytes
    std::string bytes;         // the literal run, upper case, when asciiLiteral
};

// Turns the UTF-8 pattern into folded items, then looks for a simple shape. An escape of 0 means
// there is none.
Pattern compilePattern(const unsigned char *p, const unsigned char *end, char32_t escape)
{
    Pattern pat;
    while (p < end) {
        char32_t c = decode(p, end);
        PatternItem it;
        // Tested before the wildcards, so an escaped * or [ becomes a literal. An escape character
        // at the very end has nothing to escape and is handled like any other character.
        if (escape && c == escape && p < end) {
            it.ch = upperOf(decode(p, end));
        } else if (c == '*') {
            // Neighbouring stars are merged, since "a**b" means the same as "a*b". This also
            // leaves at most one star at each end for the shape test below.
            if (!pat.items.empty() && pat.items.back().kind == PatternItem::Star) continue;
            it.kind = PatternItem::Star;
        } else if (c == '?') {
            it.kind = PatternItem::One;
        } else if (c == '#') {
            it.kind = PatternItem::Digit;
        } else if (c == '[') {
            const unsigned char *save = p;
            it.kind = PatternItem::Class;
            if (p < end && *p == '!') {
                it.negated = true;
                ++p;
            }
            bool closed = false, first = true;
            while (p < end) {
                char32_t x = decode(p, end);
                // A ] directly after [ or [! is a member of the class and not its end: "[]a]"
                // matches "]" or "a".
                if (x == ']' && !first) {
                    closed = true;
                    break;
                }
                first = false;
                char32_t y = x;
                // A hyphen forms a range only with a character on both sides; in "[a-]" it is a
                // plain member.
                if (p + 1 < end && *p == '-' && p[1] != ']') {
                    ++p;
                    y = decode(p, end);
                }
                // Both ends are folded as the value will be. Membership goes by code point, so
                // "[a-z]" covers A to Z and leaves "Ç" out.
                it.ranges.emplace_back(upperOf(x), upperOf(y));
            }
            // Going back to save drops the ranges and a ! already read, and the rest is read again
            // as ordinary pattern: "[ab" becomes the literals [, A, B.
            if (!closed) { // an unclosed [ is itself
                p = save;
                it = PatternItem();
                it.ch = '[';
            }
        } else {
            it.ch = upperOf(c);
        }
        pat.items.push_back(std::move(it));
    }
    // Recognise the shapes that a search box builds: 'K', 'K*', '*K', '*K*'.
    const size_t n = pat.items.size();
    size_t from = 0, to = n;
    const bool lead = n && pat.items[0].kind == PatternItem::Star;
    // A lone "*" must not count as both ends, or to would fall below from. It becomes a Suffix
    // with an empty literal, which matches any value; an empty pattern becomes Exact and matches
    // only empty text.
    const bool trail = n > (lead ? 1u : 0u) && pat.items[n - 1].kind == PatternItem::Star;
    if (lead) from = 1;
    if (trail) to = n - 1;
    bool allLiteral = true;
    for (size_t i = from; i < to; ++i)
        if (pat.items[i].kind != PatternItem::Literal) allLiteral = false;
    if (allLiteral) {
        for (size_t i = from; i < to; ++i)
            pat.literal.push_back(pat.items[i].ch);
        pat.shape = lead && trail ? Pattern::Contains
                    : lead        ? Pattern::Suffix
                    : trail       ? Pattern::Prefix
                                  : Pattern::Exact;
        pat.asciiLiteral =
            std::all_of(pat.literal.begin(), pat.literal.end(), [](char32_t c) { return c < 0x80; });
        if (pat.asciiLiteral)
            for (char32_t c : pat.literal)
                pat.bytes.push_back(char(c));
    }
    return pat;
}

// Tests one folded character against one item. Star gives false because it stands for a run, which
// matchFolded handles before calling here.
inline bool matchOne(const PatternItem &it, char32_t c)
{
    switch (it.kind) {
    case PatternItem::Literal:
        return it.ch == c;
    case PatternItem::One:
        return true;
    case PatternItem::Digit:
        return c >= '0' && c <= '9';
    case PatternItem::Class: {
        bool in = false;
        for (const auto &[lo, hi] : it.ranges)
            if (c >= lo && c <= hi) {
                in = true;
                break;
            }
        return in != it.negated;
    }
    case PatternItem::Star:
        return false;
    }
    return false;
}

// Expects s folded by foldValue, as the pattern's characters are; unfolded lower-case letters
// would not match.
bool matchFolded(const Pattern &pat, const char32_t *s, size_t n)
{
    const std::u32string &lit = pat.literal;
    switch (pat.shape) {
    case Pattern::Exact:
        return n == lit.size() && std::equal(lit.begin(), lit.end(), s);
    case Pattern::Prefix:
        return n >= lit.size() && std::equal(lit.begin(), lit.end(), s);
    case Pattern::Suffix:
        return n >= lit.size() && std::equal(lit.begin(), lit.end(), s + n - lit.size());
    case Pattern::Contains: {
        if (lit.empty()) return true;
        if (n < lit.size()) return false;
        const char32_t first = lit[0];
        // The first character is tested alone so that most positions are rejected without
        // comparing the rest of the literal.
        for (size_t i = 0; i + lit.size() <= n; ++i)
            if (s[i] == first && std::equal(lit.begin() + 1, lit.end(), s + i + 1)) return true;
        return false;
    }
    case Pattern::General:
        break;
    }
    // Wildcard matching with one backtrack point: the last star.
    const auto &items = pat.items;
    size_t pi = 0, si = 0, starP = SIZE_MAX, starS = 0;
    // For "a*bc" on "ABBC", the star first takes nothing, B matches and C fails on the second B;
    // the star then takes one character more and BC matches. Going back to the last star is
    // enough, because an earlier star taking more could not open a match that the later one
    // misses.
    while (si < n) {
        if (pi < items.size() && items[pi].kind == PatternItem::Star) {
            starP = pi++;
            starS = si;
        } else if (pi < items.size() && matchOne(items[pi], s[si])) {
            ++pi;
            ++si;
        } else if (starP != SIZE_MAX) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // The value is used up, so only stars, which may match nothing, can be left in the pattern.
    while (pi < items.size() && items[pi].kind == PatternItem::Star)
        ++pi;
    return pi == items.size();
}

// An ASCII literal against the value's bytes: a byte of a longer character is never ASCII, so it can
// match no literal byte, and the shapes need no decoding.
bool matchAsciiBytes(const Pattern &pat, const unsigned char *v, size_t n)
{
    const std::array<char32_t, TableSize> &up = letters().upper;
    const auto *lit = reinterpret_cast<const unsigned char *>(pat.bytes.data());
    const size_t m = pat.bytes.size();
    // The caller's length test must come first, since this reads m bytes. The value is folded here
    // byte by byte, while the literal is already in upper case.
    auto same = [&](const unsigned char *at) {
        for (size_t k = 0; k < m; ++k)
            if (at[k] >= 0x80 || up[at[k]] != lit[k]) return false;
        return true;
    };
    switch (pat.shape) {
    case Pattern::Exact:
        return n == m && same(v);
    case Pattern::Prefix:
        return n >= m && same(v);
    case Pattern::Suffix:
        return n >= m && same(v + n - m);
    case Pattern::Contains: {
        if (m == 0) return true;
        if (n < m) return false;
        const unsigned char first = lit[0];
        // Lower-case letters lie 32 above their capitals in ASCII, so a "k" in the value passes
        // this quick test for K without a table lookup.
        const unsigned char other = (first >= 'A' && first <= 'Z') ? first + 32 : first;
        for (size_t i = 0; i + m <= n; ++i)
            if ((v[i] == first || v[i] == other) && same(v + i)) return true;
        return false;
    }
    // Not reached from likeFunction: compilePattern sets asciiLiteral only together with one of
    // the four fast shapes.
    case Pattern::General:
        break;
    }
    return false;
}

// Shared by the calls on one thread to spare an allocation for each row. It grows to the longest
// value met and does not shrink.
thread_local std::vector<char32_t> likeBuffer;

// The returned pointer refers to likeBuffer and holds until the next call on the same thread. Each
// code point takes at least one byte, so len entries are enough; the extra one keeps the buffer
// from being empty.
const char32_t *foldValue(const unsigned char *v, int len, size_t *count)
{
    if (likeBuffer.size() < size_t(len) + 1) likeBuffer.resize(size_t(len) + 1);
    const unsigned char *p = v, *end = v + len;
    const LetterTables &L = letters();
    size_t k = 0;
    while (p < end) {
        if (*p < 0x80) {
            likeBuffer[k++] = L.upper[*p++];
        } else {
            likeBuffer[k++] = upperOf(decode(p, end));
        }
    }
    *count = k;
    return likeBuffer.data();
}

// SQLite calls this when it discards the cached pattern, which it owns from sqlite3_set_auxdata
// on.
void destroyPattern(void *p)
{
    delete static_cast<Pattern *>(p);
}

// A null pattern or value gives NULL, since no result is set. The compiled pattern is cached with
// argument 0, so a constant pattern is compiled once for a statement and not for each row.
void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // like(pattern, value[, escape])
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) return;
    auto *pat = static_cast<Pattern *>(sqlite3_get_auxdata(ctx, 0));
    if (!pat) {
        char32_t escape = 0;
        if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
            const auto *e = sqlite3_value_text(argv[2]);
            const auto *ee = e + sqlite3_value_bytes(argv[2]);
            if (e < ee) escape = decode(e, ee);
        }
        const auto *pt = sqlite3_value_text(argv[0]);
        pat = new Pattern(compilePattern(pt, pt + sqlite3_value_bytes(argv[0]), escape));
        sqlite3_set_auxdata(ctx, 0, pat, destroyPattern);
        // Asked for again because SQLite may discard the pattern already inside
        // sqlite3_set_auxdata, and the old pointer would then refer to freed memory.
        pat = static_cast<Pattern *>(sqlite3_get_auxdata(ctx, 0));
        if (!pat) { // SQLite could not keep it; compile once more for this call
            Pattern local = compilePattern(pt, pt + sqlite3_value_bytes(argv[0]), escape);
            const auto *v = sqlite3_value_text(argv[1]);
            size_t cnt = 0;
            const char32_t *s = foldValue(v, sqlite3_value_bytes(argv[1]), &cnt);
            sqlite3_result_int(ctx, matchFolded(local, s, cnt));
            return;
        }
    }
    const auto *v = sqlite3_value_text(argv[1]);
    const int bytes = sqlite3_value_bytes(argv[1]);
    if (pat->asciiLiteral) {
        sqlite3_result_int(ctx, matchAsciiBytes(*pat, v, size_t(bytes)));
        return;
    }
    size_t cnt = 0;
    const char32_t *s = foldValue(v, bytes, &cnt);
    sqlite3_result_int(ctx, matchFolded(*pat, s, cnt));
}

// ---- SUM -------------------------------------------------------------------------------------
// Money comes as doubles with at most four decimals: those are added as ten-thousandths, exactly.
// Integers alone give an integer, as SQLite's own sum; any other double makes a plain double sum.
struct SumState {
    std::int64_t raw;   // ten-thousandths
    std::int64_t whole; // integers alone
    double sum, carry;  // compensated double sum of everything
    bool any, allInteger, exact, wholeOverflow;
};

// Null values are skipped. Text that reads as a number counts as that number; other text adds 0
// but still makes the result a double.
void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL) return;
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s) return;
    // SQLite hands out the state zeroed, so the sums start at 0, but the two flags that begin as
    // true have to be set at the first value.
    if (!s->any) {
        s->any = true;
        s->allInteger = true;
        s->exact = true;
    }
    double d;
    if (type == SQLITE_INTEGER) {
        const std::int64_t i = sqlite3_value_int64(argv[0]);
        if (__builtin_add_overflow(s->whole, i, &s->whole)) s->wholeOverflow = true;
        std::int64_t scaled;
        // An integer joins the money sum too, as 3 becomes 30000, in case a double follows.
        // Overflow here ends only the exact sum; the whole sum goes on.
        if (s->exact && (__builtin_mul_overflow(i, std::int64_t(10000), &scaled) ||
                         __builtin_add_overflow(s->raw, scaled, &s->raw)))
            s->exact = false;
        d = double(i);
    } else {
        s->allInteger = false;
        d = type == SQLITE_FLOAT ? sqlite3_value_double(argv[0]) : 0.0;
        if (s->exact) {
            const double scaled = d * 10000.0;
            // The bound keeps llround well inside the range of a 64-bit integer; an infinite value
            // fails the test and ends the exact sum.
            if (std::fabs(scaled) < 9.0e17) {
                const std::int64_t r = std::llround(scaled);
                // Dividing back shows whether d really has at most four decimals: 0.1 gives 1000
                // and returns to 0.1, whereas a third gives 3333, returns 0.3333 and ends the
                // exact sum.
                if (double(r) / 10000.0 != d || __builtin_add_overflow(s->raw, r, &s->raw)) s->exact = false;
            } else {
                s->exact = false;
            }
        }
    }
    // Kahan-Babuska: the fallback stays close for doubles that are not money.
    const double t = s->sum + d;
    // The smaller operand is the one that loses digits, so the error is taken from it: adding 1 to
    // 1e16 leaves the sum at 1e16 and puts 1 into carry.
    if (std::fabs(s->sum) >= std::fabs(d))
        s->carry += (s->sum - t) + d;
    else
        s->carry += (d - t) + s->sum;
    s->sum = t;
}

// Without a non-null value the result is NULL, not 0. In the exact case 0.1 and 0.2 add to 3000
// ten-thousandths and give 0.3, where plain doubles would give 0.30000000000000004.
void sumFinal(sqlite3_context *ctx)
{
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any) {
        sqlite3_result_null(ctx);
        return;
    }
    if (s->allInteger) {
        if (s->wholeOverflow)
            sqlite3_result_error(ctx, "integer overflow", -1);
        else
            sqlite3_result_int64(ctx, s->whole);
    } else if (s->exact) {
        sqlite3_result_double(ctx, double(s->raw) / 10000.0);
    } else {
        sqlite3_result_double(ctx, s->sum + s->carry);
    }
}

// ---- scalar functions ------------------------------------------------------------------------

QString textArg(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because b is destroyed on
// return.
void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Writes the "#3464#..." form that numberForSqlite takes apart, so the refusal reaches the caller
// as an EngineError with this number and the function's name in its text.
void mismatch(sqlite3_context *ctx, const char *function)
{
    const QString m = QStringLiteral("#%1#%2")
                          .arg(err::DataTypeMismatch)
                          .arg(engineMessage(err::DataTypeMismatch, QString::fromLatin1(function)));
    sqlite3_result_error(ctx, m.toUtf8().constData(), -1);
}

// A date value of the layer: ISO text, or dd/mm/yyyy text, or a day count from 30/12/1899.
QDateTime dateArg(sqlite3_value *v, bool *ok)
{
    *ok = true;
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        // The fraction is the time of day: 1.5 is 31/12/1899 at 12:00. Rounding to whole
        // milliseconds absorbs the small errors of a fraction stored as a double.
        const double days = sqlite3_value_double(v);
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
        return base.addMSecs(qint64(std::llround(days * 86400000.0)));
    }
    const QString iso = isoFromDayMonthText(textArg(v));
    if (iso.isEmpty()) {
        *ok = false;
        return {};
    }
    // The form with a time is tried first, then the date alone, which is set to midnight.
    QDateTime dt = QDateTime::fromString(iso, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(iso, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}

void cdateFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    bool ok = false;
    const QDateTime dt = dateArg(argv[0], &ok);
    if (!ok) return mismatch(ctx, "CDate");
    const QTime t = dt.time();
    // Midnight is written without a time, so that a date has one form as text: "2024-05-01
    // 00:00:00" becomes "2024-05-01" and compares equal to it.
    resultText(ctx, t == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                     : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// One body for three functions: Part 0 is the year, 1 the month and 2 the day. NULL stays NULL,
// and text that is no date raises a mismatch.
template <int Part> void datePartFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    bool ok = false;
    const QDateTime dt = dateArg(argv[0], &ok);
    if (!ok) return mismatch(ctx, Part == 0 ? "Year" : Part == 1 ? "Month" : "Day");
    const QDate d = dt.date();
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

// Meant for display, in day-month-year order. Unlike CDate it gives back a value it cannot read
// unchanged instead of failing the statement.
void dateTextFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    bool ok = false;
    const QDateTime dt = dateArg(argv[0], &ok);
    if (!ok) return sqlite3_result_value(ctx, argv[0]);
    resultText(ctx, dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                             : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

void isNullFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? 1 : 0);
}

// Takes the clock from os::now and, like Date, is registered as not deterministic, so SQLite may
// not treat a result as a constant.
void nowFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, os::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void todayFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, os::today().toString(QStringLiteral("yyyy-MM-dd")));
}

// Folds through QString, so accented letters change too: "ação" becomes "AÇÃO", where SQLite's
// built-in upper handles ASCII only.
template <bool Upper> void caseFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    const QString s = textArg(argv[0]);
    resultText(ctx, Upper ? s.toUpper() : s.toLower());
}

// Counts UTF-16 units, not bytes: "ação" gives 4 although it takes 6 bytes in UTF-8.
void lenFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    sqlite3_result_int(ctx, int(textArg(argv[0]).size()));
}

void leftFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    // A negative count is raised to 0, because QString::left would return the whole text for it.
    resultText(ctx, textArg(argv[0]).left(std::max(0, sqlite3_value_int(argv[1]))));
}

void rightFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    resultText(ctx, textArg(argv[0]).right(std::max(0, sqlite3_value_int(argv[1]))));
}

// Positions start at 1 and a lower start is taken as 1: Mid('abcde', 2, 3) gives "bcd". Without a
// length the rest of the text is returned.
void midFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    const int start = std::max(1, sqlite3_value_int(argv[1]));
    const QString s = textArg(argv[0]);
    // The length is kept from going below 0, since QString::mid takes -1 to mean up to the end.
    resultText(ctx, argc > 2 ? s.mid(start - 1, std::max(0, sqlite3_value_int(argv[2]))) : s.mid(start - 1));
}

// Numbers pass through unchanged, while NULL is refused with a mismatch and does not give NULL.
void valFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_value(ctx, argv[0]);
    if (t == SQLITE_NULL) return mismatch(ctx, "Val");
    // The leading number of the text, blanks ignored; 0 when there is none.
    QString s = textArg(argv[0]);
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('\t'));
    // Only a point separates decimals, so "1,5" gives 1. With the blanks gone, "1 2kg" gives 12.
    static const QRegularExpression re(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return sqlite3_result_int(ctx, 0);
    const QString num = m.captured(0);
    bool ok = false;
    // Whole numbers stay integers; "1.5", "1e3" or digits too many for 64 bits fail this
    // conversion and become doubles.
    const qlonglong i = num.toLongLong(&ok);
    if (ok) return sqlite3_result_int64(ctx, i);
    sqlite3_result_double(ctx, num.toDouble());
}

// Replaces NULL by the second argument, or by the integer 0 when there is none, also where the
// column holds text.
void nzFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_int(ctx, 0);
}

// NULL stays NULL. A double or text that Currency cannot take raises a mismatch, and the result is
// handed to SQLite as a double, the form in which sumStep expects money.
void ccurFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) return;
    std::optional<Currency> c;
    if (t == SQLITE_INTEGER)
        c = Currency::fromRaw(sqlite3_value_int64(argv[0]) * 10000);
    else if (t == SQLITE_FLOAT)
        c = Currency::fromDouble(sqlite3_value_double(argv[0]));
    else
        c = Currency::fromText(textArg(argv[0]));
    if (!c) return mismatch(ctx, "CCur");
    sqlite3_result_double(ctx, c->toDouble());
}

// Numbers only change their type to double; text goes through parseNumberText, and an unreadable
// one raises a mismatch.
void cdblFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) return;
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
        return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    const auto d = parseNumberText(textArg(argv[0]));
    if (!d) return mismatch(ctx, "CDbl");
    sqlite3_result_double(ctx, *d);
}

// Text is read through Currency before rounding. By the rule below 2.5 gives 2 and 3.5 gives 4.
void clngFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) return;
    double d;
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        d = sqlite3_value_double(argv[0]);
    } else {
        const auto c = Currency::fromText(textArg(argv[0]));
        if (!c) return mismatch(ctx, "CLng");
        d = c->toDouble();
    }
    // Conversion to a whole number rounds halves to even, as the dialect's CLng and CInt do.
    sqlite3_result_int64(ctx, std::llrint(d));
}

// NULL raises a mismatch here, whereas most of the conversions above let it through.
void cstrFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return mismatch(ctx, "CStr");
    resultText(ctx, textArg(argv[0]));
}

} // namespace

// The LIKE matching for C++ code, without an escape character. It compiles the pattern on each
// call and compares decoded text even for an ASCII literal, which gives the same answer as the
// byte route.
bool jetLike(const QString &pattern, const QString &value)
{
    const QByteArray p = pattern.toUtf8(), v = value.toUtf8();
    const auto *pp = reinterpret_cast<const unsigned char *>(p.constData());
    const Pattern pat = compilePattern(pp, pp + p.size(), 0);
    size_t n = 0;
    const char32_t *s = foldValue(reinterpret_cast<const unsigned char *>(v.constData()), int(v.size()), &n);
    return matchFolded(pat, s, n);
}

// Functions and collations belong to one connection, so this has to run on each one before it
// prepares a statement that uses them.
void registerDialect(sqlite3 *db)
{
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_collation_v2(db, "PTBR", SQLITE_UTF8, nullptr, ptbrCollation, nullptr);
    // SQLite turns "x LIKE y" into like(y, x), so this registration replaces the operator itself
    // and explains why the pattern is argument 0. The three-argument form serves LIKE with ESCAPE.
    sqlite3_create_function_v2(db, "like", 2, det, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, det, nullptr, likeFunction, nullptr, nullptr, nullptr);
    // An aggregate leaves the scalar callback null and gives a step and a final one. It takes the
    // place of the built-in sum of one argument.
    sqlite3_create_function_v2(db, "sum", 1, det, nullptr, nullptr, sumStep, sumFinal, nullptr);
    struct Fn {
        const char *name;
        int args;
        void (*f)(sqlite3_context *, int, sqlite3_value **);
        bool deterministic;
    };
    const Fn fns[] = {
        {"CDate", 1, cdateFunction, true},
        {"CVDate", 1, cdateFunction, true},
        {"DateValue", 1, cdateFunction, true},
        {"Year", 1, datePartFunction<0>, true},
        {"Month", 1, datePartFunction<1>, true},
        {"Day", 1, datePartFunction<2>, true},
        {"jet_datetext", 1, dateTextFunction, true},
        {"jet_isnull", 1, isNullFunction, true},
        {"Now", 0, nowFunction, false},
        {"Date", 0, todayFunction, false},
        {"UCase", 1, caseFunction<true>, true},
        {"LCase", 1, caseFunction<false>, true},
        {"upper", 1, caseFunction<true>, true},
        {"lower", 1, caseFunction<false>, true},
        {"Len", 1, lenFunction, true},
        {"jet_left", 2, leftFunction, true},
        {"jet_right", 2, rightFunction, true},
        {"Mid", 2, midFunction, true},
        {"Mid", 3, midFunction, true},
        {"Val", 1, valFunction, true},
        {"Nz", 1, nzFunction, true},
        {"Nz", 2, nzFunction, true},
        {"CCur", 1, ccurFunction, true},
        {"CDbl", 1, cdblFunction, true},
        {"CLng", 1, clngFunction, true},
        {"CInt", 1, clngFunction, true},
        {"CStr", 1, cstrFunction, true},
    };
    // The deterministic flag lets SQLite evaluate a call with constant arguments once and allows
    // it in indexes; Now and Date go without it because their result changes with the clock.
    for (const Fn &f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, f.deterministic ? det : SQLITE_UTF8, nullptr, f.f,
                                   nullptr, nullptr, nullptr);
}

} // namespace db::detail
