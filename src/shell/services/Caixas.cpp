/*
 * Converts between the text of input boxes and dates, whole numbers and money, and moves dates to
 * working days. Money is computed on Currency's raw value, a whole number of ten-thousandths.
 */
#include "shell/services/Caixas.h"

#include <QRegularExpression>

#include <cstdint>

#include "shell/services/Rotinas.h"

namespace Tessar
{

// "R$" goes first because R is a letter; an unfilled mask such as "__/__/____" is blank, "0" is
// not.
bool caixaVazia(const QString &texto)
{
    QString t = texto;
    t.remove(QStringLiteral("R$"));
    for (const QChar c : t)
        if (c.isLetterOrNumber()) return false;
    return true;
}

std::optional<QDate> leData(const QString &texto)
{
    if (caixaVazia(texto)) return std::nullopt;
    // The system's one date conversion, so the boxes read as the date check judges them.
    return Tessar::ConverteData(texto);
}

std::optional<int> leInteiro16(const QString &texto)
{
    // At most six digits, so toInt cannot overflow before the range check.
    static const QRegularExpression inteiro(QStringLiteral("^[-+]?\\d{1,6}$"));
    const QString t = texto.trimmed();
    if (!inteiro.match(t).hasMatch()) return std::nullopt;
    const int n = t.toInt();
    if (n < -32768 || n > 32767) return std::nullopt;
    return n;
}

QString textoData(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QString formataMoeda(db::Currency valor)
{
    return valor.format();
}

QString formataDuplo(double valor)
{
    return db::Currency::fromDouble(db::roundHalfAwayToCents(valor)).format();
}

QString textoSimplesMoeda(db::Currency valor)
{
    const std::int64_t raw = valor.raw();
    // Unsigned negation also holds for the smallest 64-bit value. Raw -12500 gives "1" and "2500",
    // hence "-1,25".
    const std::uint64_t mag = raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    QString texto = QString::number(mag / 10000);
    QString decimais = QStringLiteral("%1").arg(mag % 10000, 4, 10, QLatin1Char('0'));
    while (decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    if (!decimais.isEmpty()) texto += QLatin1Char(',') + decimais;
    return raw < 0 ? QLatin1Char('-') + texto : texto;
}

db::Currency multiplicaMoeda(db::Currency a, db::Currency b)
{
    // The raw product carries the factor 10000 twice, so one is divided out. Exact halves go to
    // the even neighbour: 0,0001 x 0,5 gives 0, 0,0003 x 0,5 gives 0,0002.
    const __int128 p = __int128(a.raw()) * __int128(b.raw());
    const bool negativo = p < 0;
    const __int128 mag = negativo ? -p : p;
    __int128 q = mag / 10000;
    const __int128 resto = mag % 10000;
    if (resto > 5000 || (resto == 5000 && (q % 2) == 1)) ++q;
    return db::Currency::fromRaw(std::int64_t(negativo ? -q : q));
}

// A Saturday before a holiday Monday becomes Tuesday. Without ehFeriado only weekends are skipped;
// an invalid date comes back as it is.
QDate RolaDiaUtil(QDate data, const TesteFeriado &ehFeriado)
{
    while (data.isValid()) {
        const int dia = data.dayOfWeek();
        const bool fimDeSemana = dia == Qt::Saturday || dia == Qt::Sunday;
        if (!fimDeSemana && !(ehFeriado && ehFeriado(data))) break;
        data = data.addDays(1);
    }
    return data;
}

} // namespace Tessar
