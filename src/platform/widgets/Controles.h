#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace ui
{

class MaskedEdit;

// The frame of a window: which buttons its title bar shows. The window sets its own size.
enum class Moldura {
    Fixa,        // a dialog of fixed size: title and close box
    FixaComMenu, // the same, with the system menu
    Livre,       // title and close box, no fixed-size hint
    Minimizavel, // title, system menu, minimise and close box
};
void defineMoldura(QWidget *janela, Moldura moldura);

// A command button named as its handlers know it. Enter moves between the boxes of these windows:
// it never presses a command that merely has the focus.
QPushButton *botao(QWidget *pai, const QString &nome, const QString &legenda = {}, const QString &dica = {});

// The caption of a box. Its access key ("&Nome") moves to the box (a button buddy is also pressed,
// as Qt does), and the "&" is never shown; without a box a caption takes no access key.
QLabel *rotulo(QWidget *pai, const QString &texto, QWidget *caixa);

// A date box, typed as dd/mm/yyyy; 1300 twips wide as the old layouts drew it, or, given 0, as wide as
// its layout makes it.
MaskedEdit *caixaData(QWidget *pai, const QString &nome, int larguraTwips = 1300);

// The foot of a filter or choice dialog, first "[ESC]  &Cancelar" (cmdCancelar), then "&Confirmar"
// (cmdOk). The window lays them out and declares the cancel button.
std::pair<QPushButton *, QPushButton *> botoesCancelaConfirma(QWidget *janela);

// A small dialog's layout: what it holds, one above the other, and under it its commands at the
// right, in the order given. The window may fix its size from the layout returned.
QVBoxLayout *dispoeDialogo(QWidget *janela, std::initializer_list<QWidget *> corpo,
                           std::initializer_list<QPushButton *> botoes);

} // namespace ui
