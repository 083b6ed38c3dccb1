// The engine's SQL dialect turned into SQLite's: one translator for every statement of the layer.

#include "platform/db/DbInternal.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <mutex>
#include <optional>

namespace db
{

// A text that parses as a known word but with a width out of range, such as "TEXT (300)", also
// ends as Other, because the parser refuses it whole.
ColumnKind kindOfTypeText(const QString &typeText)
{
    const auto t = detail::parseTypeText(typeText);
    return t ? t->kind : ColumnKind::Other;
}

bool FieldInfo::isText() const
{
    // The stored kind wins; a FieldInfo filled with nothing but its type text is still answered by
    // parsing that text.
    const ColumnKind k = kind != ColumnKind::Other ? kind : kindOfTypeText(typeText);
    return k == ColumnKind::Text || k == ColumnKind::Memo;
}

QString quote(const QString &text)
{
    // SQLite reads a statement only up to a NUL, so no literal can hold one: refused, never cut short.
    if (text.contains(QChar(0)))
        throw EngineError(err::Syntax,
                          QStringLiteral("O texto informado contém um caractere nulo (código 0), que não pode fazer "
                                         "parte de uma consulta ao banco de dados. Apague esse caractere e tente "
                                         "novamente."));
    QString t = text;
    // Doubling the quote is the one escape a SQLite text literal has; stringContent undoes it when
    // a literal has to be read back.
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString translateSql(const QString &dialectSql)
{
    // With no names, columns have no known kind, so no collation and no date reading of texts is
    // added: just keywords, date literals, "&" and the quoting of names change.
    return detail::translate(dialectSql, nullptr);
}

namespace
{
// The mutex guards keys alone; the generation is atomic, so a connection can poll it without
// taking the lock.
struct CodeColumns {
    std::mutex mutex;
    QSet<QString> keys; // folded "TABLE\tCOLUMN"
    std::atomic<int> generation{0};
};

CodeColumns &codeColumns()
{
    // Built at first use, which C++ makes safe between threads and independent of the order in
    // which other statics start.
    static CodeColumns c;
    return c;
}

QString codeKey(const QString &table, const QString &column)
{
    // The tab keeps the two halves apart: without it, table "AB" with column "C" would give the
    // same key as table "A" with column "BC".
    return detail::fold(table) + QLatin1Char('\t') + detail::fold(column);
}
} // namespace

void declareCodeColumns(const QList<CodeColumn> &columns)
{
    CodeColumns &c = codeColumns();
    // The new set is built before the lock is taken, so readers wait just for the comparison and
    // the swap.
    QSet<QString> keys;
    for (const CodeColumn &col : columns)
        keys.insert(codeKey(col.table, col.column));
    const std::lock_guard lock(c.mutex);
    // Declaring the same columns again, in another order or letter case, gives the same folded
    // keys and leaves the generation as it was, so no connection has to read its names again.
    if (keys == c.keys) return;
    c.keys = std::move(keys);
    ++c.generation; // every connection reads its names again
}

namespace detail
{

bool isCodeColumn(const QString &table, const QString &column)
{
    CodeColumns &c = codeColumns();
    const std::lock_guard lock(c.mutex);
    return c.keys.contains(codeKey(table, column));
}

int codeColumnsGeneration()
{
    return codeColumns().generation.load();
}

QString fold(const QString &name)
{
    // Every key of the name tables goes through here, and so must every lookup; a key made any
    // other way would miss accented or lower-case names.
    return name.toUpper();
}

QString quoteIdent(const QString &name)
{
    QString t = name;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString sqlString(const QString &text)
{
    // Shares the refusal of a NUL, so a caller must expect an EngineError here as well.
    return quote(text);
}

// ---- type texts ----------------------------------------------------------------------------

std::optional<ColumnType> parseTypeText(const QString &typeText)
{
    // The name is matched lazily so that blanks before the parenthesis stay out of it: "TEXT (8)"
    // gives "TEXT" and "8". It accepts capitals alone, which is why the text is upper-cased first.
    static const QRegularExpression re(QStringLiteral("^([A-Z][A-Z0-9_ ]*?)\\s*(?:\\(\\s*(\\d+)\\s*\\))?$"));
    const QString t = typeText.trimmed().toUpper();
    const auto m = re.match(t);
    if (!m.hasMatch()) return std::nullopt;
    // Inner runs of blanks shrink to one, so that a two-word type written with extra spaces still
    // equals "LONG BINARY".
    const QString base = m.captured(1).simplified();
    const bool hasSize = !m.captured(2).isEmpty();
    const int size = hasSize ? m.captured(2).toInt() : 0;
    ColumnType c;
    auto is = [&](std::initializer_list<const char *> words) {
        for (const char *w : words)
            if (base == QLatin1String(w)) return true;
        return false;
    };
    if (is({"TEXT", "CHAR", "VARCHAR", "STRING", "ALPHANUMERIC", "CHARACTER", "NVARCHAR"})) {
        // A text with no width is the dialect's widest short text.
        c.width = hasSize ? size : 255;
        // This also catches a width too large for an int: toInt gives 0 for it, which is below 1.
        if (c.width < 1 || c.width > 255) return std::nullopt;
        c.kind = ColumnKind::Text;
        // The width is written into the declared type so that widthOfDeclared can read it back
        // from SQLite's schema.
        c.declared = QStringLiteral("TEXT(%1)").arg(c.width);
        return c;
    }
    // Past the text types just the two binary words may carry a size, which is then dropped (width
    // stays 0); "LONG (4)" names no type.
    if (hasSize && !is({"BINARY", "VARBINARY"})) return std::nullopt;
    if (is({"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT"})) {
        c.kind = ColumnKind::Memo;
        // The first word lets kindOfDeclared recover the kind; the second gives SQLite its
        // affinity. Most declared types below follow the same pattern, so a change here must be
        // matched there.
        c.declared = QStringLiteral("MEMO TEXT");
    } else if (is({"LONG", "INTEGER", "INT", "INTEGER4", "SHORT", "SMALLINT", "INTEGER2", "BYTE",
                   "INTEGER1"})) {
        c.kind = ColumnKind::Integer;
        // The word as typed is kept in front: "BYTE" becomes "BYTE INTEGER". A bare INTEGER is not
        // doubled.
        c.declared =
            base == QLatin1String("INTEGER") ? QStringLiteral("INTEGER") : base + QStringLiteral(" INTEGER");
    } else if (is({"DOUBLE", "FLOAT", "FLOAT8", "NUMBER", "NUMERIC", "SINGLE", "REAL", "FLOAT4", "IEEEDOUBLE",
                   "IEEESINGLE"})) {
        c.kind = ColumnKind::Double;
        c.declared = QStringLiteral("DOUBLE");
    } else if (is({"CURRENCY", "MONEY"})) {
        c.kind = ColumnKind::Currency;
        c.declared = QStringLiteral("CURRENCY REAL");
    } else if (is({"DATE", "DATETIME", "TIME", "TIMESTAMP"})) {
        c.kind = ColumnKind::Date;
        c.declared = QStringLiteral("DATE TEXT");
    } else if (is({"LOGICAL", "BIT", "YESNO", "BOOLEAN", "LOGICAL1"})) {
        c.kind = ColumnKind::Logical;
        c.declared = QStringLiteral("LOGICAL INTEGER");
    } else if (is({"LONG BINARY", "LONGBINARY", "GENERAL", "OLEOBJECT", "IMAGE", "BINARY", "VARBINARY"})) {
        c.kind = ColumnKind::Binary;
        c.declared = QStringLiteral("LONG BINARY BLOB");
    } else {
        return std::nullopt;
    }
    return c;
}

ColumnKind kindOfDeclared(const char *declared)
{
    if (!declared || !*declared) return ColumnKind::Other;
    // The declared types this layer writes begin with the kind's word; others follow SQLite's affinity.
    char buf[24];
    int n = 0;
    // At most 23 characters are looked at, enough for every word tested below. The cast to uchar
    // matters because toupper is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    for (; declared[n] && n < 23; ++n)
        buf[n] = char(toupper(uchar(declared[n])));
    buf[n] = 0;
    auto starts = [&](const char *w) { return strncmp(buf, w, strlen(w)) == 0; };
    // The prefixes must come before the substring tests: "CURRENCY REAL" contains REAL and
    // "LOGICAL INTEGER" contains INT, so testing those first would turn them into Double and
    // Integer.
    if (starts("MEMO")) return ColumnKind::Memo;
    if (starts("CURRENCY")) return ColumnKind::Currency;
    if (starts("DATE") || starts("TIME")) return ColumnKind::Date;
    if (starts("LOGICAL") || starts("BOOL")) return ColumnKind::Logical;
    if (starts("LONG BINARY") || starts("BLOB")) return ColumnKind::Binary;
    if (starts("TEXT") || strstr(buf, "CHAR") || strstr(buf, "CLOB")) return ColumnKind::Text;
    if (strstr(buf, "INT")) return ColumnKind::Integer;
    if (strstr(buf, "REAL") || strstr(buf, "FLOA") || strstr(buf, "DOUB")) return ColumnKind::Double;
    return ColumnKind::Other;
}

int widthOfDeclared(const QString &declared)
{
    // Reads the form parseTypeText writes: "TEXT(8)" gives 8. Other declarations, "VARCHAR(8)"
    // among them, give 0.
    static const QRegularExpression re(QStringLiteral("^\\s*TEXT\\s*\\(\\s*(\\d+)\\s*\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(declared);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// ---- dates ---------------------------------------------------------------------------------

namespace
{

QString isoText(const QDate &d, const QTime &t)
{
    // Midnight is written as the date alone, so that one moment has one text and compares equal.
    if (!t.isValid() || t == QTime(0, 0)) return d.toString(QStringLiteral("yyyy-MM-dd"));
    // Fixed-width fields make text order the order in time: "2024-03-05" sorts before "2024-03-05
    // 14:30:00", being its prefix. Fractions of a second are dropped.
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           t.toString(QStringLiteral("HH:mm:ss"));
}

QTime parseTime(const QString &text, bool *ok)
{
    *ok = true;
    // A date with no time part comes here with an empty rest and counts as midnight, which isoText
    // then leaves out.
    if (text.isEmpty()) return QTime(0, 0);
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?(?:\\.\\d+)?\\s*(AM|PM)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) {
        *ok = false;
        return {};
    }
    int h = m.captured(1).toInt();
    const QString ampm = m.captured(4).toUpper();
    // 1 PM becomes 13 and 12 PM stays 12, while 12 AM becomes 0. An hour already above 12 is left
    // alone even with PM.
    if (ampm == QLatin1String("PM") && h < 12) h += 12;
    if (ampm == QLatin1String("AM") && h == 12) h = 0;
    // Missing seconds are an empty capture, which toInt reads as 0. An hour such as 25 passes the
    // pattern but makes an invalid QTime, and ok reports that.
    QTime t(h, m.captured(2).toInt(), m.captured(3).toInt());
    *ok = t.isValid();
    return t;
}

int fullYear(const QString &y)
{
    int year = y.toInt();
    // The number of digits decides, not the value: "29" is 2029 and "30" is 1930, while "0029"
    // stays year 29.
    if (y.size() <= 2) year += year < 30 ? 2000 : 1900;
    return year;
}

// "a/b/yyyy[ time]" with the day first or the month first, or "yyyy-mm-dd[ time]".
QString isoFromText(const QString &text, bool dayFirst)
{
    static const QRegularExpression slash(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})(?:\\s+(.*))?$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](.*))?$"));
    const QString t = text.trimmed();
    QDate d;
    QString rest;
    // The two patterns cannot both match, since one starts with four digits and the other with one
    // or two. The dayFirst flag has no effect on the ISO form.
    if (auto m = iso.match(t); m.hasMatch()) {
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        rest = m.captured(4);
    } else if (auto m2 = slash.match(t); m2.hasMatch()) {
        const int a = m2.captured(1).toInt(), b = m2.captured(2).toInt();
        // "05/03/2024" is 5 March with the day first and 3 May with the month first. The order is
        // not swapped when it fails: "13/02/2024" read month first is invalid and gives an empty
        // text.
        d = dayFirst ? QDate(fullYear(m2.captured(3)), b, a) : QDate(fullYear(m2.captured(3)), a, b);
        rest = m2.captured(4);
    } else {
        return {};
    }
    if (!d.isValid()) return {};
    bool ok = false;
    const QTime time = parseTime(rest, &ok);
    if (!ok) return {};
    return isoText(d, time);
}

} // namespace

QString isoFromJetLiteral(const QString &inside)
{
    // The tokenizer relies on the empty result to tell a date from a stray "#".
    return isoFromText(inside, false);
}

QString isoFromDayMonthText(const QString &text)
{
    // This is the order of a quoted text compared with a DATE column, so '05/03/2024' and
    // #05/03/2024# are two different days.
    return isoFromText(text, true);
}

// ---- tokens --------------------------------------------------------------------------------

bool Token::isWord(const char *upper) const
{
    // Just bare words can match: [Select] or "Select" is a Bracket or DoubleQuoted token and so
    // stays a name.
    return type == Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

namespace
{

bool isWordChar(QChar c)
{
    // Letters are Unicode letters, so an accented name is one word without brackets.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

std::vector<Token> tokenize(const QString &sql)
{
    // The tokens cover the source end to end, blanks and comments included, so joining the pieces
    // keeps the layout. Each branch moves i forward by at least one character, so the loop ends on
    // malformed text too.
    std::vector<Token> out;
    const int n = int(sql.size());
    int i = 0;
    auto push = [&](Token::Type t, int b, int e, QString text) {
        out.push_back(Token{t, std::move(text), b, e});
    };
    while (i < n) {
        const QChar c = sql[i];
        const int b = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            push(Token::Space, b, i, sql.mid(b, i - b));
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            push(Token::Comment, b, i, sql.mid(b, i - b));
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int e = sql.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            push(Token::Comment, b, i, sql.mid(b, i - b));
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString inside;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    // A doubled quote stands for one and does not end the token. A bracket has no
                    // such escape: the first "]" closes it.
                    if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                        inside += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                inside += sql[i++];
            }
            // A string is kept with its quotes and doubled quotes, ready to be written out
            // unchanged; a name keeps just its content, ready to be looked up and quoted anew.
            if (c == QLatin1Char('\''))
                push(Token::String, b, i, sql.mid(b, i - b));
            else
                push(c == QLatin1Char('[') ? Token::Bracket : Token::DoubleQuoted, b, i, inside);
        } else if (c == QLatin1Char('#')) {
            const int e = sql.indexOf(QLatin1Char('#'), i + 1);
            // A "#" opens a date only when another follows at most 32 positions later and the text
            // between reads as a date. Otherwise it is a lone operator, so a stray one does not
            // swallow the SQL up to the next.
            if (e > i && e - i <= 32 && !isoFromJetLiteral(sql.mid(i + 1, e - i - 1)).isEmpty()) {
                push(Token::DateLiteral, b, e + 1, sql.mid(i + 1, e - i - 1));
                i = e + 1;
            } else {
                ++i;
                push(Token::Op, b, i, QStringLiteral("#"));
            }
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isDigit() || sql[i] == QLatin1Char('.')))
                ++i;
            if (i < n && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))) {
                // The exponent is taken only when a digit follows: "2.5E-3" is one number, while
                // in "3else" the "e" is left for the word test below.
                int j = i + 1;
                if (j < n && (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-'))) ++j;
                if (j < n && sql[j].isDigit()) {
                    i = j;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            // "1abc" is not a number: let it run on as a word.
            if (i < n && isWordChar(sql[i])) {
                while (i < n && isWordChar(sql[i]))
                    ++i;
                push(Token::Word, b, i, sql.mid(b, i - b));
            } else {
                push(Token::Number, b, i, sql.mid(b, i - b));
            }
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(Token::Word, b, i, sql.mid(b, i - b));
        } else if (c == QLatin1Char('?')) {
            ++i;
            while (i < n && sql[i].isDigit())
                ++i;
            push(Token::Param, b, i, sql.mid(b, i - b));
        } else if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) && i + 1 < n &&
                   isWordChar(sql[i + 1])) {
            ++i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(Token::Param, b, i, sql.mid(b, i - b));
        } else {
            // Two-character operators must be one token, because isComparisonOp compares whole
            // token texts; "<" and "=" apart would hide the operand behind the second sign.
            static const char *twoChar[] = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
            int len = 1;
            for (const char *t : twoChar)
                if (i + 1 < n && sql[i] == QLatin1Char(t[0]) && sql[i + 1] == QLatin1Char(t[1])) len = 2;
            i += len;
            push(Token::Op, b, i, sql.mid(b, len));
        }
    }
    return out;
}

// ---- the translator --------------------------------------------------------------------------
//
// In four steps over the tokens: DELETE * (SQLite names no columns in a DELETE), keywords (the clause
// each opens and the dialect's spellings SQLite lacks), names (resolved to their stored spelling) and
// comparisons (text without regard to case and accents, dates in the dialect's forms).

namespace
{

// The clause decides whether a name is looked up first as a table and whether a column in it
// counts as compared.
enum class Clause {
    None,
    Select,
    From,
    Where,
    GroupBy,
    Having,
    OrderBy,
    On,
    Set,
    Values,
    Into,
    Update,
    Limit
};

// A keyword of the dialect: the clause it opens (if any) and, where SQLite spells it otherwise, its
// SQLite form, written only before "(" (a function) or only elsewhere (an operator or a value).
struct Keyword {
    enum Place { Anywhere, BeforeParen, NotBeforeParen };
    const char *word;
    std::optional<Clause> opens = std::nullopt;
    const char *sqlite = nullptr;
    Place place = Anywhere;
};

// A row with nothing but a word changes no spelling. It is listed so that the word is not resolved
// as a name, and so that a stored name equal to it is written in quotes.
const Keyword KeywordTable[] = {
    {"SELECT", Clause::Select},
    {"FROM", Clause::From},
    {"JOIN", Clause::From},
    {"WHERE", Clause::Where},
    {"GROUP", Clause::GroupBy},
    {"HAVING", Clause::Having},
    {"ORDER", Clause::OrderBy},
    {"ON", Clause::On},
    {"SET", Clause::Set},
    {"VALUES", Clause::Values},
    {"INTO", Clause::Into},
    {"UPDATE", Clause::Update},
    {"LIMIT", Clause::Limit},
    {"UNION", Clause::None},
    {"EXCEPT", Clause::None},
    {"INTERSECT", Clause::None},
    // The dialect's truth values: True is stored as 1, False as 0.
    {"TRUE", std::nullopt, "1", Keyword::NotBeforeParen},
    {"FALSE", std::nullopt, "0", Keyword::NotBeforeParen},
    {"MOD", std::nullopt, "%", Keyword::NotBeforeParen},
    {"DISTINCTROW", std::nullopt, "DISTINCT"},
    // SQLite reads ISNULL as its own postfix operator: the dialect's function gets a name of its own.
    {"ISNULL", std::nullopt, "jet_isnull", Keyword::BeforeParen},
    {"NOTNULL"},
    {"LEFT", std::nullopt, "jet_left", Keyword::BeforeParen},
    {"RIGHT", std::nullopt, "jet_right", Keyword::BeforeParen},
    {"AND"}, {"OR"}, {"NOT"}, {"NULL"}, {"IS"}, {"IN"}, {"LIKE"}, {"BETWEEN"}, {"AS"}, {"INNER"},
    {"OUTER"}, {"CROSS"}, {"FULL"}, {"BY"}, {"ASC"}, {"DESC"}, {"DISTINCT"}, {"CASE"}, {"WHEN"},
    {"THEN"}, {"ELSE"}, {"END"}, {"INSERT"}, {"DELETE"}, {"ALL"}, {"EXISTS"}, {"COLLATE"}, {"OFFSET"},
    {"ESCAPE"}, {"CAST"}, {"GLOB"}, {"NATURAL"}, {"USING"}, {"WITH"}, {"RECURSIVE"}, {"DEFAULT"},
    {"REPLACE"},
};

const Keyword *keyword(const QString &upper)
{
    // Built once, holding pointers into the static table. The key must arrive in upper case, as
    // the rows are written.
    static const QHash<QString, const Keyword *> byWord = [] {
        QHash<QString, const Keyword *> h;
        for (const Keyword &k : KeywordTable)
            h.insert(QString::fromLatin1(k.word), &k);
        return h;
    }();
    return byWord.value(upper, nullptr);
}

bool plainIdentifier(const QString &name)
{
    // The test for names that can go unquoted: "NOME" can, while "DATA NASC", "1A" and "Order" (a
    // keyword) need quotes.
    if (name.isEmpty() || name[0].isDigit()) return false;
    for (QChar c : name)
        if (!isWordChar(c)) return false;
    return !keyword(name.toUpper());
}

bool hasLetter(const QString &s)
{
    for (QChar c : s)
        if (c.isLetter()) return true;
    return false;
}

QString stringContent(const QString &literal)
{
    // Expects a closed literal with both quotes, as the tokenizer keeps them: 'D''AVILA' gives
    // D'AVILA.
    QString s = literal.mid(1, literal.size() - 2);
    s.replace(QLatin1String("''"), QLatin1String("'"));
    return s;
}

bool isComparisonOp(const Token &t)
{
    static const char *const ops[] = {"=", "<>", "!=", "==", "<", ">", "<=", ">="};
    if (t.type != Token::Op) return false;
    for (const char *o : ops)
        if (t.text == QLatin1String(o)) return true;
    return false;
}

bool isEqualityOp(const Token &t)
{
    return t.isOp("=") || t.isOp("==") || t.isOp("<>") || t.isOp("!=");
}

// Good for one run over one statement. It keeps pointers into the names it is given, so these must
// stay unchanged until run() returns.
class Translation
{
  public:
    Translation(const QString &sql, const Names *names) : m_toks(tokenize(sql)), m_names(names)
    {
        m_n = int(m_toks.size());
    }

    QString run()
    {
        dropDeleteStar();
        // Has to precede the writing pass: in SELECT NOME FROM CLIENTE the column comes before its
        // table, yet its kind is needed when it is written.
        findStatementTables();
        m_out.reserve(m_n + 8);
        for (int i = 0; i < m_n; ++i)
            token(i);
        return m_out.join(QString());
    }

  private:
    int nextSig(int i) const
    {
        for (int j = i + 1; j < m_n; ++j)
            if (m_toks[j].significant()) return j;
        return -1;
    }
    int prevSig(int i) const
    {
        for (int j = i - 1; j >= 0; --j)
            if (m_toks[j].significant()) return j;
        return -1;
    }
    void blank(int i)
    {
        // The token is emptied rather than erased, so the indexes of the others stay valid; as a
        // Space it is passed over by nextSig and prevSig.
        m_toks[i].type = Token::Space;
        m_toks[i].text = QString();
    }

    // Step 1: DELETE * FROM and DELETE T.* FROM lose their star.
    void dropDeleteStar()
    {
        const int first = nextSig(-1);
        if (first < 0 || !m_toks[first].isWord("DELETE")) return;
        const int j = nextSig(first);
        if (j >= 0 && m_toks[j].isOp("*")) {
            blank(j);
        } else if (j >= 0 && m_toks[j].isName()) {
            // In a plain DELETE FROM T the word FROM counts as a name too, but what follows it is
            // no dot, so nothing is blanked.
            const int dot = nextSig(j), star = dot >= 0 ? nextSig(dot) : -1;
            if (dot >= 0 && m_toks[dot].isOp(".") && star >= 0 && m_toks[star].isOp("*"))
                for (int k : {j, dot, star})
                    blank(k);
        }
    }

    // The tables and queries the statement names, for the kinds of its unqualified columns.
    void findStatementTables()
    {
        if (!m_names) return;
        // Any name that matches a table is taken, whatever its place in the statement. The order
        // of appearance matters: nameStep takes an unqualified column from the first table here
        // that has it.
        for (const Token &t : m_toks) {
            if (!t.isName()) continue;
            auto it = m_names->tables.constFind(fold(t.text));
            if (it != m_names->tables.constEnd() &&
                std::find(m_tables.begin(), m_tables.end(), &it.value()) == m_tables.end())
                m_tables.push_back(&it.value());
        }
    }

    void token(int i)
    {
        const Token &t = m_toks[i];
        switch (t.type) {
        case Token::Space:
        case Token::Comment:
        case Token::Number:
        case Token::Param:
            m_out << t.text;
            return;
        case Token::DateLiteral:
            // The tokenizer has already accepted this text as a date, so the ISO text is not
            // empty: #12/25/2023# is written '2023-12-25'.
            m_out << sqlString(isoFromJetLiteral(t.text));
            return;
        case Token::String:
            // Marked by comparisonStep when it wrote the column to the left. A marked text that is
            // no date is written as it stands.
            if (m_dateStrings.contains(i)) {
                const QString iso = isoFromDayMonthText(stringContent(t.text));
                m_out << (iso.isEmpty() ? t.text : sqlString(iso));
            } else {
                m_out << t.text;
            }
            return;
        case Token::Op:
            if (t.text == QLatin1String("(")) {
                // A parenthesis starts with a copy of the clause around it, so the keywords of a
                // subquery change just their own level. In WHERE ID IN (SELECT ID FROM T) AND NOME
                // = 'x', the ")" brings back Where for NOME.
                m_clause.push_back(m_clause.back());
            } else if (t.text == QLatin1String(")")) {
                // The bottom entry stays even when there are too many ")", because back() on an
                // empty vector is undefined.
                if (m_clause.size() > 1) m_clause.pop_back();
            }
            // The dialect joins texts with &; SQLite with ||.
            m_out << (t.text == QLatin1String("&") ? QStringLiteral("||") : t.text);
            return;
        default:
            break;
        }
        const int nx = nextSig(i), pv = prevSig(i);
        const bool beforeParen = nx >= 0 && m_toks[nx].isOp("(");
        const bool afterDot = pv >= 0 && m_toks[pv].isOp(".");
        if (t.type == Token::Word) {
            // After a dot even a keyword is a column name, so T.Order goes on to nameStep.
            if (!afterDot && keywordStep(t, beforeParen)) return;
            // In INSERT INTO T (A, B) the table stands before a parenthesis without being a
            // function, and its name must still be resolved.
            const bool tableAfterInto = pv >= 0 && m_toks[pv].isWord("INTO");
            if (beforeParen && !tableAfterInto) { // a function
                m_out << t.text;
                return;
            }
        }
        nameStep(i);
    }

    // Step 2: a keyword opens its clause and is written in SQLite's spelling; false for any other word.
    bool keywordStep(const Token &t, bool beforeParen)
    {
        const Keyword *k = keyword(t.text.toUpper());
        if (!k) return false;
        if (k->opens) m_clause.back() = *k->opens;
        // Kept so that assignment() can tell an "=" of the SET list itself from one inside
        // parentheses.
        if (k->opens == Clause::Set) m_setDepth = int(m_clause.size());
        // The parenthesis separates the two uses of a word: LEFT(NOME, 3) becomes jet_left(NOME,
        // 3), while LEFT JOIN keeps its LEFT.
        const bool placed = k->place == Keyword::Anywhere ||
                            (k->place == Keyword::BeforeParen) == beforeParen;
        m_out << (k->sqlite && placed ? QString::fromLatin1(k->sqlite) : t.text);
        return true;
    }

    // Step 3: a name resolved to its stored spelling (a table, a query or a column), then compared.
    void nameStep(int i)
    {
        const Token &t = m_toks[i];
        const int nx = nextSig(i), pv = prevSig(i);
        const bool beforeDot = nx >= 0 && m_toks[nx].isOp(".");
        const bool afterDot = pv >= 0 && m_toks[pv].isOp(".");
        const QString f = fold(t.text);
        QString stored;
        bool resolved = false;
        const ColumnName *column = nullptr;
        if (m_names) {
            const Clause c = m_clause.back();
            // Here a table wins over a column of the same name. The word just before is tested as
            // well, since TABLE opens no clause of its own.
            const bool tableContext =
                c == Clause::From || c == Clause::Into || c == Clause::Update ||
                (pv >= 0 && (m_toks[pv].isWord("FROM") || m_toks[pv].isWord("JOIN") ||
                             m_toks[pv].isWord("INTO") || m_toks[pv].isWord("UPDATE") ||
                             m_toks[pv].isWord("TABLE")));
            auto table = m_names->tables.constFind(f);
            if (beforeDot) {
                if (table != m_names->tables.constEnd()) {
                    stored = table->stored;
                    resolved = true;
                    m_qualifier = &table.value();
                } else {
                    // An alias that is no table name leaves no qualifier; the column after the dot
                    // is then looked up in all the tables of the statement.
                    m_qualifier = nullptr;
                }
            } else {
                if (afterDot && m_qualifier) {
                    auto col = m_qualifier->columns.constFind(f);
                    if (col != m_qualifier->columns.constEnd()) column = &col.value();
                }
                if (!column && tableContext && table != m_names->tables.constEnd() && !afterDot) {
                    stored = table->stored;
                    resolved = true;
                } else {
                    // Lookup widens step by step: the statement's tables, then any column of the
                    // file, then a table name. The last two give a spelling but no kind, so such a
                    // name gets no comparison handling.
                    if (!column)
                        for (const TableName *st : m_tables) {
                            auto col = st->columns.constFind(f);
                            if (col != st->columns.constEnd()) {
                                column = &col.value();
                                break;
                            }
                        }
                    if (column) {
                        stored = column->stored;
                        resolved = true;
                    } else if (auto any = m_names->anyColumn.constFind(f); any != m_names->anyColumn.constEnd()) {
                        stored = any.value();
                        resolved = true;
                    } else if (table != m_names->tables.constEnd()) {
                        stored = table->stored;
                        resolved = true;
                    }
                }
            }
        }
        // Set at the first part of a qualified name and kept for the parts after the dot, so that
        // a function can be wrapped around the whole of T.DATA.
        if (!afterDot) m_exprStart = int(m_out.size());
        if (!beforeDot && !afterDot) m_qualifier = nullptr;

        QString piece;
        // A stored spelling goes out bare only if it was typed bare and needs no quotes; a
        // bracketed name comes out in double quotes.
        if (resolved)
            piece = t.type == Token::Word && plainIdentifier(stored) ? stored : quoteIdent(stored);
        else if (t.type == Token::Word)
            piece = t.text;
        else // an unknown quoted name stays a name (SQLite still reads it as text when no column has it)
            piece = quoteIdent(t.text);
        if (column && !beforeDot && comparisonStep(i, *column, piece)) return;
        m_out << piece;
    }

    // Step 4: a column being compared. Text compares without regard to case and accents; a date
    // matched by a pattern is matched as the text the user sees, and a text compared with it is read as
    // a date. True when the column was written here.
    bool comparisonStep(int i, const ColumnName &column, const QString &piece)
    {
        if (!comparedHere(i)) return false;
        const int op = nextSig(i);
        const int operand = op >= 0 ? nextSig(op) : -1;
        const bool cmpOp = op >= 0 && isComparisonOp(m_toks[op]);
        if (column.kind == ColumnKind::Date) {
            const int afterNot = op >= 0 && m_toks[op].isWord("NOT") ? nextSig(op) : -1;
            if (op >= 0 && (m_toks[op].isWord("LIKE") || (afterNot >= 0 && m_toks[afterNot].isWord("LIKE")))) {
                // The opening goes in before the qualifier, already in the output: the pieces T
                // and "." become jet_datetext( T . and then DATA and ")" follow.
                m_out.insert(m_exprStart, QStringLiteral("jet_datetext("));
                m_out << piece << QStringLiteral(")");
                return true;
            }
            // The literal comes later in the token order, so marking it now is enough: in NASC =
            // '05/03/2024' it is then written '2024-03-05'.
            if (cmpOp && operand >= 0 && m_toks[operand].type == Token::String) m_dateStrings.insert(operand);
        }
        if ((column.kind == ColumnKind::Text || column.kind == ColumnKind::Memo) && !column.code) {
            // A collation the statement names itself is kept; a second one after it would override
            // it.
            const bool collated = op >= 0 && m_toks[op].isWord("COLLATE");
            // Equality with a text that has no letters is the same under any case rule: keep the plain
            // comparison so that an index on the column serves it.
            const bool caseFree = cmpOp && operand >= 0 && m_toks[operand].type == Token::String &&
                                  isEqualityOp(m_toks[op]) && !hasLetter(m_toks[operand].text);
            if (!collated && !caseFree) {
                // COLLATE binds tighter than a comparison, so the suffix can stand right after the
                // column: NOME COLLATE PTBR = 'ana'. It fits before DESC in ORDER BY as well.
                m_out << piece << QStringLiteral(" COLLATE PTBR");
                return true;
            }
        }
        return false;
    }

    // Whether the column at i is compared: anywhere in the clauses that filter, join, group and sort; in
    // the others (the select list, SET, VALUES) where it is an operand of a comparison.
    bool comparedHere(int i) const
    {
        const Clause c = m_clause.back();
        if (c == Clause::Where || c == Clause::Having || c == Clause::On || c == Clause::GroupBy ||
            c == Clause::OrderBy)
            return true;
        static const char *const operators[] = {"IN", "NOT", "BETWEEN", "LIKE", "IS", "GLOB"};
        const int op = nextSig(i);
        // The target of a SET must be refused here, since a COLLATE between the column and its "="
        // would be a syntax error.
        if (op >= 0 && isComparisonOp(m_toks[op])) return !assignment(op);
        for (const char *w : operators)
            if (op >= 0 && m_toks[op].isWord(w)) return true;
        // For a column on the right side the token before the whole name counts: in 'ana' = T.NOME
        // that is the "=", not the dot.
        const int before = prevSig(nameBegin(i));
        if (before >= 0 && isComparisonOp(m_toks[before])) return !assignment(before);
        // The subject of CASE NOME WHEN 'ana' is compared with each WHEN value although no
        // operator stands beside it.
        return before >= 0 && m_toks[before].isWord("CASE");
    }

    // The first token of the (qualified) name whose last token is j.
    int nameBegin(int j) const
    {
        // Steps back over dot and name in pairs: from C in A.B.C it reaches B, then A, and stops
        // where no dot precedes.
        for (int dot = prevSig(j); dot >= 0 && m_toks[dot].isOp("."); dot = prevSig(j)) {
            const int q = prevSig(dot);
            if (q < 0 || !m_toks[q].isName()) break;
            j = q;
        }
        return j;
    }

    // Whether the "=" at op sets a column in an UPDATE's SET rather than comparing.
    bool assignment(int op) const
    {
        // In SET A = (B = 'x') the inner "=" lies one level deeper than the SET, so it is a
        // comparison.
        if (m_clause.back() != Clause::Set || int(m_clause.size()) != m_setDepth || !m_toks[op].isOp("="))
            return false;
        const int target = prevSig(op);
        if (target < 0 || !m_toks[target].isName()) return false;
        const int before = prevSig(nameBegin(target));
        // An assignment's target follows SET or a comma. In SET A = B = 'x' the target of the
        // second "=" follows another "=", so that one compares.
        return before >= 0 && (m_toks[before].isWord("SET") || m_toks[before].isOp(","));
    }

    std::vector<Token> m_toks;
    int m_n = 0;
    int m_setDepth = -1; // the clause stack's depth of the statement's SET
    // Not owned; null when the text is translated without a catalogue.
    const Names *m_names;
    std::vector<const TableName *> m_tables;
    // Has one entry per open parenthesis plus the bottom one, so back() is valid throughout.
    std::vector<Clause> m_clause{Clause::None};
    // Kept in pieces until the end, so that comparisonStep can insert text before a name already
    // written.
    QStringList m_out;
    int m_exprStart = -1; // output index where the current qualified name began
    const TableName *m_qualifier = nullptr;
    QSet<int> m_dateStrings; // string tokens to read as dates (compared with a DATE column)
};

} // namespace

QString translate(const QString &sql, const Names *names)
{
    // With CLIENTE, a text column NOME and a date column NASC, select * from cliente where nome =
    // 'ana' and nasc = #12/25/1980# gives select * from CLIENTE where NOME COLLATE PTBR = 'ana'
    // and NASC = '1980-12-25'.
    return Translation(sql, names).run();
}

} // namespace detail
} // namespace db
