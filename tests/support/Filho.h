#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QWidget>

// A window's widget found by its object name, as a test reaches it; a name the window lacks
// ends the run with that name, since no check of the test could go on.
template <class T = QWidget>
T *filho(const QObject &janela, const QString &nome)
{
    T *f = janela.findChild<T *>(nome);
    if (!f)
        qFatal("%s: nenhum filho %s do tipo pedido", janela.objectName().toUtf8().constData(),
               nome.toUtf8().constData());
    return f;
}
