#pragma once

#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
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

// One command of a bar: the window's pointer that keeps it, then what botao() takes.
struct Comando {
    QPushButton *&botao;
    QString nome;
    QString legenda = {};
    QString dica = {};
};

// The commands of a bar, each built by botao() and kept in its pointer; returned in the order given,
// which is their tab order, for the window to size and lay out.
QList<QPushButton *> botoes(QWidget *pai, std::initializer_list<Comando> comandos);

// The caption of a box. Its access key ("&Nome") moves to the box (a button buddy is also pressed,
// as Qt does), and the "&" is never shown; without a box a caption takes no access key.
QLabel *rotulo(QWidget *pai, const QString &texto, QWidget *caixa);

// Where a box's caption stands on a grid.
enum class Legenda {
    AoLado, // in the column before the box, on its row
    Acima,  // on the row above the box, over the same columns
};

// A box and its caption at a place of a grid: the caption, rotulo()'s beside the box in its parent, at
// (linha, coluna), and the box after it or under it as `onde` says, over `colunas` columns. Returns the
// caption, for a window that names or colours it.
QLabel *campo(QGridLayout *grade, Legenda onde, int linha, int coluna, const QString &texto, QWidget *caixa,
              int colunas = 1);

// A box of a row of a form: its caption, the box and how many columns the box takes.
struct Campo {
    QString legenda;
    QWidget *caixa;
    int colunas = 1;
};

// A row of a form laid out by campo(), from the first column on, each field after the one before it; a
// caption at the left takes a column of its own.
void linhaDeCampos(QGridLayout *grade, Legenda onde, int linha, std::initializer_list<Campo> campos);

// A box of notes, many lines long: its scroll bar always shown, and Tab leaving it as it leaves any box.
QPlainTextEdit *caixaNotas(QWidget *pai, const QString &nome);

// A record window's order options: a frame holding the caption "&Ordenamento:" (its access key goes
// to the first option) and the options Option1 and Option2 side by side, from the left.
struct QuadroOrdem {
    QGroupBox *quadro;
    QLabel *legenda;
    QRadioButton *opcao1, *opcao2;
    QHBoxLayout *disposicao;
};
QuadroOrdem quadroOrdem(QWidget *pai, const QString &nome, const QString &opcao1, const QString &opcao2);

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
