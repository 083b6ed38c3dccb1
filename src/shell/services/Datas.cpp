/*
 * Tests a value for a date by its stored type first and through ConverteData otherwise, and shows
 * a message box before it answers false.
 */
#include "Rotinas.h"

#include <QDateTime>

#include "platform/widgets/MessageBox.h"

namespace Tessar
{

bool ValidaData(const QVariant &valor)
{
    const int tipo = valor.metaType().id();
    if (tipo == QMetaType::QDate) {
        // An invalid QDate skips the return and reaches the message below.
        if (valor.toDate().isValid()) return true;
    } else if (tipo == QMetaType::QDateTime) {
        if (valor.toDateTime().isValid()) return true;
    } else if (valor.isValid() && !valor.isNull() && ConverteData(valor.toString())) {
        return true;
    }
    ui::msgBox(QStringLiteral("A data informada é inválida !"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Data inválida"));
    return false;
}

} // namespace Tessar
