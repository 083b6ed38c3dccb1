#pragma once

#include <QLineEdit>
#include <QPalette>
#include <QString>

#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/Twips.h"

// Boxes the accounts windows share.
namespace contas
{

// A date box: typed as dd/mm/yyyy.
inline ui::MaskedEdit *caixaData(QWidget *pai, const char *nome)
{
    auto *caixa = new ui::MaskedEdit(QStringLiteral("##/##/####"), pai);
    caixa->setObjectName(QString::fromUtf8(nome));
    caixa->setFixedWidth(ui::twipsToPixels(1300));
    return caixa;
}

// A box the user reads but never types into: grey, out of the tab order.
inline void trava(QLineEdit *caixa)
{
    caixa->setReadOnly(true);
    caixa->setFocusPolicy(Qt::NoFocus);
    QPalette cinza = caixa->palette();
    cinza.setColor(QPalette::Base, cinza.color(QPalette::Button));
    caixa->setPalette(cinza);
}

} // namespace contas
