#include "Rotinas.h"

#include <QLineEdit>

#include <stdexcept>

#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/NumericBox.h"
#include "shell/services/Tessar.h"

namespace Tessar
{

void FormataNumerico(QLineEdit *caixa, std::int32_t tipo)
{
    if (caixa == nullptr) throw std::invalid_argument("Objeto não definido");
    int casas = CasasDecMoeda;
    if (tipo == 1) {
        casas = CasasDecQtde;
    } else if (tipo != 0) {
        // Another kind keeps the box's decimals; a box not yet numeric gets the money decimals.
        if (const auto *v = qobject_cast<const ui::NumericValidator *>(caixa->validator()))
            casas = v->decimals();
    }
    // A masked box loses its mask in numeric mode, its own and the line edit's alike.
    if (auto *mascarada = qobject_cast<ui::MaskedEdit *>(caixa)) mascarada->setMask(QString());
    // A money box shows its value in the money format once the focus leaves it.
    if (tipo == 0 && casas == 2)
        ui::setupMoneyBox(caixa);
    else
        ui::setupNumericBox(caixa, casas);
}

} // namespace Tessar
