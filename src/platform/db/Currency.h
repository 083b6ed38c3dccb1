#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace db
{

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
    // Accepts "1.029,50", "1029,50", "1029.50", "R$ 10,00", "-3"; nullopt when not a number.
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
