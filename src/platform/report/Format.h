#pragma once

#include <QString>
#include <QVariant>

namespace report
{

// A value as a report shows it, pt_BR:
//   ""               the value as it is
//   "#,##0.00"       1.029,50 (money through db::Currency, halves away from zero)
//   "R$ #,##0.00"    any text before or after the pattern is kept
//   "0", "000"       whole numbers, zero-padded to the count of zeros
//   "dd/mm/yyyy"     dates stored as ISO text; "hh:nn" adds the time
// Null shows as the empty text; a value that does not fit the format is shown as it is.
QString formatValue(const QVariant &value, const QString &format);

// Whether the format is a number pattern (such columns align right by default).
bool isNumberFormat(const QString &format);

} // namespace report
