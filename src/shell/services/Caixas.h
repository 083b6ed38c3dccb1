#pragma once

#include "platform/db/Currency.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// What every entry face does alike with the texts of its boxes: read them as dates, whole
// numbers and money, write results back in the boxes' formats, and roll a date past weekends and
// holidays. The windows' own calculations are built on these.
namespace Tessar
{

// Whether a day is a holiday (month and day in FERIADOS); the windows pass Tessar::ExisteFeriado.
using TesteFeriado = std::function<bool(const QDate &)>;

// A due date before the base date.
inline const QString MsgVencimentoAnterior = QStringLiteral("O vencimento deve ser posterior à data base !");

// A box holding no digit at all (also a cleared date mask "__/__/____") counts as empty.
bool caixaVazia(const QString &texto);
// A date box's text read by Tessar::ConverteData ("01/04/2020", "1/4/20"); nullopt when empty or no date.
std::optional<QDate> leData(const QString &texto);
// A box read as a 16-bit whole number; nullopt when it holds no such number.
std::optional<int> leInteiro16(const QString &texto);
// "dd/mm/yyyy".
QString textoData(const QDate &data);
// A currency value as a "###,###,##0.00" (and "###,##0.00") box shows it: "1.234,50".
QString formataMoeda(db::Currency valor);
// A double as a "###,##0.00" box shows it, halves away from zero: 1.270016 gives "1,27".
QString formataDuplo(double valor);
// The plain text of a currency value, decimal comma, no grouping, no trailing zeros: "966,73", "1000".
QString textoSimplesMoeda(db::Currency valor);
// The product of two currency values, rounded to four decimals, ties to even.
db::Currency multiplicaMoeda(db::Currency a, db::Currency b);

// While the day is a Saturday, a Sunday or a holiday, the next day; each candidate is tested anew.
QDate RolaDiaUtil(QDate data, const TesteFeriado &ehFeriado);

} // namespace Tessar
