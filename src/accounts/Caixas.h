#pragma once

#include <QLineEdit>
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

} // namespace contas
