#pragma once

#include "platform/db/Currency.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace Tessar
{

// A receipt's amount in words, in reais and centavos ("cento e um Reais E cinquenta centavos").
// No value (nullopt) for Null, 0 or less, or more than 9999999.99. A result ending in
// "Real " or "Reais " keeps its final blank.
std::optional<QString> Extenso(std::optional<db::Currency> valor);
// The same for a value of a box or a record set: Null gives no value; a value that is no
// number is an error for the caller (std::invalid_argument).
std::optional<QString> Extenso(const QVariant &valor);

// The month's name for 1 to 11, "Dezembro" for any other value. The caller's variable is
// replaced by its numeric value (the number at the start of its text); Null is an error.
QString MesExtenso(QVariant &mes);
QString MesExtenso(double mes);

} // namespace Tessar
