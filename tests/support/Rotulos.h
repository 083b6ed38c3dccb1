#pragma once

#include <QKeySequence>
#include <QLabel>
#include <QStringList>
#include <QWidget>

// The captions of a window that show their "&" as a character: Qt takes it for an access key only
// on a label with a buddy.
inline QStringList rotulosComEComercial(const QWidget &janela)
{
    QStringList achados;
    for (const QLabel *l : janela.findChildren<QLabel *>())
        if (!l->buddy() && l->textFormat() != Qt::RichText && !QKeySequence::mnemonic(l->text()).isEmpty())
            achados << l->text();
    return achados;
}
