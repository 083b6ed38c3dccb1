/*
 * Turns a variant value into display text under a user-written pattern, with a comma for decimals
 * and a point between thousands. formatValue classifies the pattern, date before number, then
 * converts the value with asDateTime or asNumber and hands it to formatDate or formatNumber. A
 * value that cannot be read as the pattern's kind comes back as its plain text, so a mismatch
 * shows the raw value and raises no error. isNumberFormat applies the same classification without
 * formatting anything.
 */
#include "platform/report/Format.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/db/Currency.h"

namespace report
{

namespace
{

struct NumberPattern {
    QString prefix;
    QString suffix;
    int decimals = 0;
    int minInteger = 0;
    bool grouping = false;
};

// The number part runs from the first '#' or '0' through the following '#', '0', ',' and '.'; what
// surrounds it is literal text. "R$ #,##0.00" gives prefix "R$ ", an empty suffix, 2 decimals,
// grouping on and minInteger 1, from the single '0' before the point. Without a '#' or '0' there
// is no number pattern.
std::optional<NumberPattern> numberPattern(const QString &format)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < format.size(); ++i)
        if (format[i] == QLatin1Char('#') || format[i] == QLatin1Char('0')) {
            start = i;
            break;
        }
    if (start < 0) return std::nullopt;
    qsizetype end = start;
    while (end < format.size() && QStringLiteral("#0,.").contains(format[end]))
        ++end;
    NumberPattern p;
    p.prefix = format.left(start);
    p.suffix = format.mid(end);
    const QString body = format.mid(start, end - start);
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? body : body.left(dot);
    p.decimals = dot < 0 ? 0 : int(body.size() - dot - 1);
    p.grouping = whole.contains(QLatin1Char(','));
    p.minInteger = int(whole.count(QLatin1Char('0')));
    return p;
}

QString grouped(QString digits, bool grouping)
{
    // Works from the right, so an insertion never shifts the positions still to be visited:
    // "1234567" becomes "1234.567", then "1.234.567".
    if (grouping)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char('.'));
    return digits;
}

std::optional<double> asNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return v.toDouble();
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<db::Currency>()) return v.value<db::Currency>().toDouble();
    bool ok = false;
    // Plain C-style text is tried first, so the string "1.5" is one and a half. Text that this
    // conversion rejects, such as "1.234,56", goes on to the currency parser.
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok) return d;
    if (const auto c = db::Currency::fromText(v.toString())) return c->toDouble();
    return std::nullopt;
}

QString formatNumber(const QVariant &value, const NumberPattern &p)
{
    const std::optional<double> d = asNumber(value);
    if (!d || !std::isfinite(*d)) return value.toString();
    QString digits;
    bool negative = false;
    // Both limits keep the integer path valid: the raw value has only four decimals to give, and
    // below 1.0e14 it stays under 1.0e18, which fits in 64 bits.
    if (p.decimals <= 4 && std::fabs(*d) < 1.0e14) {
        // Money and counts go through the currency's exact ten-thousandths.
        const auto c = value.metaType() == QMetaType::fromType<db::Currency>() ? value.value<db::Currency>()
                                                                               : db::Currency::fromDouble(*d);
        std::int64_t raw = c.raw();
        negative = raw < 0;
        if (negative) raw = -raw;
        std::int64_t divisor = 1;
        for (int i = p.decimals; i < 4; ++i)
            divisor *= 10;
        // With 2 decimals the divisor is 100, so 2.345 has raw 23450 and (23450 + 50) / 100 is
        // 235, printed as "2,35". The sign was taken off before, which makes negative halves round
        // the same way.
        const std::int64_t scaled = (raw + divisor / 2) / divisor; // halves away from zero
        std::int64_t unit = 1;
        for (int i = 0; i < p.decimals; ++i)
            unit *= 10;
        // Tested after rounding, so -0.004 at 2 decimals prints "0,00" without a minus sign.
        if (scaled == 0) negative = false;
        QString whole = QString::number(scaled / unit);
        // A pattern with no '0' before the point drops a lone zero: 0.5 under "#.00" prints ",50".
        // Without decimals the zero stays, or nothing would be printed.
        if (whole == QLatin1String("0") && p.minInteger == 0 && p.decimals > 0) whole.clear();
        while (whole.size() < p.minInteger)
            whole.prepend(QLatin1Char('0'));
        digits = grouped(whole, p.grouping);
        if (p.decimals > 0)
            digits +=
                QLatin1Char(',') + QStringLiteral("%1").arg(scaled % unit, p.decimals, 10, QLatin1Char('0'));
    } else {
        // More than four decimals or very large amounts are formatted from the double itself.
        // QString::number always writes '.', so the text is split there and rejoined with a comma.
        negative = *d < 0;
        QString text = QString::number(std::fabs(*d), 'f', p.decimals);
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        QString whole = dot < 0 ? text : text.left(dot);
        while (whole.size() < p.minInteger)
            whole.prepend(QLatin1Char('0'));
        digits = grouped(whole, p.grouping);
        if (dot >= 0) digits += QLatin1Char(',') + text.mid(dot + 1);
    }
    return p.prefix + (negative ? QStringLiteral("-") : QString()) + digits + p.suffix;
}

std::optional<QDateTime> asDateTime(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?)?"));
    const QRegularExpressionMatch m = iso.match(v.toString());
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    // Groups that did not take part in the match convert to 0, so a date alone means midnight and
    // "14:30" gets zero seconds. An impossible time such as 25:00 also falls back to midnight,
    // keeping the date.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    return QDateTime(date, time.isValid() ? time : QTime(0, 0));
}

bool isDateFormat(const QString &format)
{
    // One doubled pair in either case is enough: "d/m/yyyy" counts as a date through its "yy",
    // while "d/m" does not.
    const QString f = format.toLower();
    return f.contains(QLatin1String("dd")) || f.contains(QLatin1String("yy")) ||
           f.contains(QLatin1String("mm"));
}

// dd d mm m yyyy yy hh h nn ss; "mm" right after "hh:" is minutes, as users write it.
QString formatDate(const QDateTime &dt, const QString &format)
{
    QString out;
    const QString f = format;
    auto run = [&](qsizetype i) {
        qsizetype j = i;
        while (j < f.size() && f[j].toLower() == f[i].toLower())
            ++j;
        return j - i;
    };
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i].toLower();
        const qsizetype n = run(i);
        const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        if (c == QLatin1Char('d')) {
            out += n >= 2 ? two(dt.date().day()) : QString::number(dt.date().day());
        } else if (c == QLatin1Char('m')) {
            // Decided from the text already written, not from the pattern: in "dd/mm hh:mm" the
            // first "mm" follows '/' and is the month, the second follows ':' and is the minute.
            const bool minutes = out.endsWith(QLatin1Char(':'));
            const int v = minutes ? dt.time().minute() : dt.date().month();
            out += n >= 2 ? two(v) : QString::number(v);
        } else if (c == QLatin1Char('y')) {
            out += n >= 4 ? QStringLiteral("%1").arg(dt.date().year(), 4, 10, QLatin1Char('0'))
                          : two(dt.date().year() % 100);
        } else if (c == QLatin1Char('h')) {
            out += n >= 2 ? two(dt.time().hour()) : QString::number(dt.time().hour());
        } else if (c == QLatin1Char('n')) {
            out += n >= 2 ? two(dt.time().minute()) : QString::number(dt.time().minute());
        } else if (c == QLatin1Char('s')) {
            out += n >= 2 ? two(dt.time().second()) : QString::number(dt.time().second());
        } else {
            // Other characters are copied with their case kept. There is no quoting, so the
            // letters d, m, y, h, n and s are always replaced, even inside a word.
            out += f.mid(i, n);
        }
        i += n;
    }
    return out;
}

} // namespace

bool isNumberFormat(const QString &format)
{
    return !format.isEmpty() && !isDateFormat(format) && numberPattern(format).has_value();
}

QString formatValue(const QVariant &value, const QString &format)
{
    // Null prints as nothing, not as zero, whatever the pattern.
    if (!value.isValid() || value.isNull()) return {};
    if (format.isEmpty()) return value.toString();
    if (isDateFormat(format)) {
        const auto dt = asDateTime(value);
        return dt ? formatDate(*dt, format) : value.toString();
    }
    if (const auto p = numberPattern(format)) return formatNumber(value, *p);
    return value.toString();
}

} // namespace report
