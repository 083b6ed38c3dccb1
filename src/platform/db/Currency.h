#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string>

namespace db
{

// The amount limit: number text with more integer digits than this is no value (money would not fit
// the engine's currency type beyond about 922 trillion).
inline constexpr int MaxIntegerDigits = 14;
inline constexpr double MaxMagnitude = 1e14; // 10 ^ MaxIntegerDigits

// The one reader of Brazilian number text, for boxes, record sets and SQL alike: blanks around are
// ignored, a sign may stand in front, points group thousands and are ignored wherever they stand,
// one comma is the decimal point; anything else is no number. Gives the plain decimal text
// ("-1234.5"), or nullopt. "1.000" is 1000, "1.5" is 15, "2.393,99" is 2393.99, "1,2,3" and "1-2"
// are no number.
std::optional<std::string> readNumberText(const QString &text);
// The same text as a double.
std::optional<double> parseNumberText(const QString &text);

// Money as a count of ten-thousandths, as the engine's currency type keeps it.
// Text or double to currency rounds to four decimals, ties to even; showing with
// two decimals rounds half away from zero.
class Currency
{
  public:
    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths)
    {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    static Currency fromDouble(double value);
    // Number text as readNumberText reads it, after an optional "R$" in front (as the money boxes
    // show it): "1.029,50", "1029,50", "R$ 10,00", "-3"; nullopt when not a number.
    static std::optional<Currency> fromText(const QString &text);
    // A SQL or record-set value: Null and empty give nullopt; numbers and texts convert.
    static std::optional<Currency> fromVariant(const QVariant &value);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / 10000.0; }

    // Rounded to cents, halves away from zero: the value a "0.00" pattern shows.
    Currency roundedToCents() const;
    // "1.029,50" (pt_BR grouping, two decimals, halves away from zero).
    QString format() const;
    // "1029.50": two decimals, dot, no grouping, for SQL text.
    QString toSqlText() const;

    friend constexpr bool operator==(Currency a, Currency b) { return a.m_raw == b.m_raw; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.m_raw <=> b.m_raw; }
    friend constexpr Currency operator+(Currency a, Currency b) { return fromRaw(a.m_raw + b.m_raw); }
    friend constexpr Currency operator-(Currency a, Currency b) { return fromRaw(a.m_raw - b.m_raw); }
    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    Currency &operator+=(Currency o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    Currency &operator-=(Currency o)
    {
        m_raw -= o.m_raw;
        return *this;
    }

  private:
    std::int64_t m_raw = 0;
};

// Rounds a double to cents the way a "0.00" display does (halves away from zero),
// deciding the half on the shortest decimal text of the double, so that
// 12.344999999999999 (12.345 computed from currency values) shows "12,35".
double roundHalfAwayToCents(double value);

} // namespace db

Q_DECLARE_METATYPE(db::Currency)
