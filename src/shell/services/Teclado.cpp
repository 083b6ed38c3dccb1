#include "Rotinas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Tessar
{

namespace
{

// The Qt key of a Windows virtual-key code; 0 when the code has no mapping here.
int teclaQt(std::int16_t vk)
{
    switch (vk) {
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    case 13:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    case 32:
        return Qt::Key_Space;
    case 33:
        return Qt::Key_PageUp;
    case 34:
        return Qt::Key_PageDown;
    case 35:
        return Qt::Key_End;
    case 36:
        return Qt::Key_Home;
    case 37:
        return Qt::Key_Left;
    case 38:
        return Qt::Key_Up;
    case 39:
        return Qt::Key_Right;
    case 40:
        return Qt::Key_Down;
    case 45:
        return Qt::Key_Insert;
    case 46:
        return Qt::Key_Delete;
    default:
        break;
    }
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk; // same codes in Qt
    if (vk >= 0x70 && vk <= 0x7B) return Qt::Key_F1 + (vk - 0x70);
    return 0;
}

QString textoDaTecla(int tecla)
{
    if (tecla == Qt::Key_Return) return QStringLiteral("\r");
    if (tecla == Qt::Key_Tab) return QStringLiteral("\t");
    if (tecla == Qt::Key_Space) return QStringLiteral(" ");
    if ((tecla >= '0' && tecla <= '9') || (tecla >= 'A' && tecla <= 'Z')) return QString(QChar(tecla));
    return {};
}

} // namespace

void EnviaTecla(std::int16_t tecla, bool pressionada)
{
    const int chave = teclaQt(tecla);
    QWidget *foco = QApplication::focusWidget();
    if (chave == 0 || foco == nullptr) return;
    // A Tab goes to the focused control's window, which moves the focus along the tab order
    // as a typed Tab does, so a control that would keep the Tab for itself (a memo, a grid)
    // does not swallow it.
    QWidget *destino = chave == Qt::Key_Tab ? foco->window() : foco;
    QKeyEvent evento(pressionada ? QEvent::KeyPress : QEvent::KeyRelease, chave, Qt::NoModifier,
                     textoDaTecla(chave));
    QCoreApplication::sendEvent(destino, &evento);
}

} // namespace Tessar
