/*
 * Turns Brazilian number text, doubles and variants into Currency, a count of ten-thousandths, and
 * back into display or SQL text. Text goes through readNumberText, which yields plain decimal
 * digits with a point, and then roundDecimalTextToRaw, which rounds on those digits; doubles take
 * the same second step after plainDecimal has spelled them out. Rounding to cents is a separate
 * step that takes halves away from zero, used by both text outputs. roundHalfAwayToCents does the
 * like for a bare double without passing through Currency.
 */
#include "Currency.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>

namespace db
{

namespace
{

// Banker's rounding of a decimal string's value to four places, done on the digits
// so that 0.00005 (not exactly representable) still counts as a tie.
std::optional<std::int64_t> roundDecimalTextToRaw(const std::string &digitsText)
{
    // digitsText: optional '-', digits, optional '.', digits; optional exponent handled by caller.
    bool negative = !digitsText.empty() && digitsText[0] == '-';
    // The sign is set aside so that rounding works on the magnitude and negative amounts mirror
    // positive ones.
    std::string s = negative ? digitsText.substr(1) : digitsText;
    std::string intPart = s, fracPart;
    if (auto dot = s.find('.'); dot != std::string::npos) {
        intPart = s.substr(0, dot);
        fracPart = s.substr(dot + 1);
    }
    // Text such as ",5" arrives here as ".5", and std::stoll would throw on an empty string.
    if (intPart.empty()) intPart = "0";
    // Beyond the currency range (about 922 trillion) there is no currency value.
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size() - 1));
    if (intPart.size() > size_t(MaxIntegerDigits)) return std::nullopt;
    std::string keep = fracPart.substr(0, std::min<size_t>(4, fracPart.size()));
    while (keep.size() < 4)
        keep += '0';
    std::string rest = fracPart.size() > 4 ? fracPart.substr(4) : std::string();
    // With at most 14 integer digits this stays below 10^18, within 64 bits. "12" and "3400" give
    // 123400.
    std::int64_t raw = std::stoll(intPart) * 10000 + std::stoll(keep);
    if (!rest.empty()) {
        const bool restNonZeroAfterFirst = rest.find_first_not_of('0', 1) != std::string::npos;
        const int first = rest[0] - '0';
        // A bare 5 is a tie and moves only an odd count up: 0.00005 has raw 0 and stays 0, 0.00015
        // has raw 1 and becomes 2. Any non-zero digit after the 5, as in 0.000051, makes it more
        // than half.
        if (first > 5 || (first == 5 && restNonZeroAfterFirst) || (first == 5 && (raw % 2 == 1))) ++raw;
    }
    return negative ? -raw : raw;
}

// Shortest round-trip decimal text of a double, without exponent.
std::string plainDecimal(double value)
{
    char buf[64];
    // Fixed form matters because the callers split the text at the point and read plain digits; an
    // exponent would break that.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string shortest(buf, res.ptr);
    return shortest;
}

} // namespace

std::optional<std::string> readNumberText(const QString &text)
{
    const QString t = text.trimmed();
    std::string out;
    out.reserve(size_t(t.size()) + 1);
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        if (t[i] == QLatin1Char('-')) out += '-';
        ++i;
    }
    bool digits = false, comma = false;
    int integerDigits = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
            // Leading zeros are not counted, so "000123" has three integer digits towards the
            // limit. They are still copied to the output.
            if (!comma && (integerDigits > 0 || c != QLatin1Char('0'))) ++integerDigits;
            out += char(c.unicode());
        } else if (c == QLatin1Char('.') && !comma) {
            // grouping: ignored
        } else if (c == QLatin1Char(',') && !comma) {
            comma = true;
            out += '.';
        } else {
            return std::nullopt;
        }
    }
    // A lone sign, comma or point has no digit and is refused, and so is blank text.
    if (!digits || integerDigits > MaxIntegerDigits) return std::nullopt;
    return out;
}

std::optional<double> parseNumberText(const QString &text)
{
    const auto number = readNumberText(text);
    if (!number) return std::nullopt;
    double value = 0;
    const char *begin = number->data(), *end = number->data() + number->size();
    // The sign is skipped here and put back on the parsed value at the return.
    if (*begin == '-') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) {
        // "5." has no fraction digits after its point, which from_chars stops before.
        if (ptr == end - 1 && *ptr == '.') return (*number)[0] == '-' ? -value : value;
        return std::nullopt;
    }
    return (*number)[0] == '-' ? -value : value;
}

Currency Currency::fromDouble(double value)
{
    // Not a number, or out of the currency range: no value to give, so zero.
    if (!std::isfinite(value) || std::fabs(value) >= MaxMagnitude) return {};
    return fromRaw(roundDecimalTextToRaw(plainDecimal(value)).value_or(0));
}

std::optional<Currency> Currency::fromText(const QString &text)
{
    QString t = text.trimmed();
    // Only the two characters of the mark go: "R$ 10,00" leaves " 10,00", whose blank
    // readNumberText trims.
    if (t.startsWith(QLatin1String("R$"))) t.remove(0, 2);
    else if (t.startsWith(QLatin1String("-R$"))) t.remove(1, 2);
    const auto number = readNumberText(t);
    if (!number) return std::nullopt;
    const auto raw = roundDecimalTextToRaw(*number);
    if (!raw) return std::nullopt;
    return fromRaw(*raw);
}

std::optional<Currency> Currency::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return std::nullopt;
    // Only a variant that holds a Currency itself is taken as is; one merely convertible goes on
    // to the switch.
    if (value.canConvert<Currency>() && value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    switch (value.metaType().id()) {
    // Doubles are converted by value, not through text: the double 1.5 is one and a half, while
    // the string "1.5" would read as 15.
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integers are whole units, so 3 becomes raw 30000.
        return fromRaw(value.toLongLong() * 10000);
    case QMetaType::Bool:
        // True counts as -1, that is raw -10000.
        return fromRaw(value.toBool() ? -10000 : 0);
    default:
        return fromText(value.toString());
    }
}

Currency Currency::roundedToCents() const
{
    const std::int64_t mag = m_raw < 0 ? -m_raw : m_raw;
    // Half a cent is 50 ten-thousandths: raw 12350 gives 12400 / 100 = 124 cents, and -12350 gives
    // -124.
    std::int64_t cents = (mag + 50) / 100;
    return fromRaw((m_raw < 0 ? -cents : cents) * 100);
}

QString Currency::format() const
{
    // The sign is taken after rounding, so raw -40 becomes 0 cents and shows as "0,00" without a
    // minus.
    const std::int64_t cents = roundedToCents().raw() / 100;
    const std::int64_t mag = cents < 0 ? -cents : cents;
    // The points go in from the right, so earlier insertions do not shift later positions:
    // "1234567" becomes "1234.567", then "1.234.567".
    QString whole = QString::number(mag / 100);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    return QStringLiteral("%1%2,%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString(), whole)
        .arg(mag % 100, 2, 10, QLatin1Char('0'));
}

QString Currency::toSqlText() const
{
    const std::int64_t cents = roundedToCents().raw() / 100;
    const std::int64_t mag = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(mag / 100)
        .arg(mag % 100, 2, 10, QLatin1Char('0'));
}

double roundHalfAwayToCents(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) return value; // no cents to round there
    // 15 significant digits, as the display of the time formatted doubles.
    char buf[64];
    // 12.344999999999999 prints as 12.345 at 15 digits, which lifts the third decimal to the 5
    // that decides the rounding below.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    const double shown = std::strtod(buf, nullptr);
    std::string text = plainDecimal(shown);
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    std::string intPart = text, frac;
    if (auto dot = text.find('.'); dot != std::string::npos) {
        intPart = text.substr(0, dot);
        frac = text.substr(dot + 1);
    }
    // Three decimals are needed: two for the cents and one to decide the half.
    while (frac.size() < 3)
        frac += '0';
    // "12.345" gives 1200 + 34 = 1234, and the 5 in third place makes it 1235, returned as 12.35.
    long long cents = std::stoll(intPart) * 100 + std::stoll(frac.substr(0, 2));
    if (frac[2] >= '5') ++cents;
    const double r = double(cents) / 100.0;
    return negative ? -r : r;
}

} // namespace db
