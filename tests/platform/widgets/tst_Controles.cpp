/*
 * Builds small forms with the control helpers of the ui namespace and checks them as a user would
 * meet them, through key presses, focus, captions and grid positions. Each test makes its own
 * window on the stack, so the controls parented to it go when the test ends. Tests that send
 * access keys or Enter first show the window and wait until it is active, because Qt delivers
 * shortcuts and focus to the active window. The hand-written main runs them all under a
 * ui::Application.
 */
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "platform/widgets/Application.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/Twips.h"
#include "Rotulos.h"

class TstControles : public QObject
{
    Q_OBJECT
  private slots:
    // Alt with a caption's letter moves to its box; no caption shows its "&".
    void teclaDoRotuloVaiParaACaixa()
    {
        QWidget janela;
        auto *v = new QVBoxLayout(&janela);
        auto *nome = new QLineEdit(&janela);
        auto *cidade = new QLineEdit(&janela);
        // The option carries its own letter, A, while its caption carries O. Alt+O can therefore
        // reach it only through the caption.
        auto *numerico = new QRadioButton(QStringLiteral("&Alfabético"), &janela);
        v->addWidget(ui::rotulo(&janela, QStringLiteral("&Nome"), nome));
        v->addWidget(nome);
        v->addWidget(ui::rotulo(&janela, QStringLiteral("Ci&dade"), cidade));
        v->addWidget(cidade);
        v->addWidget(ui::rotulo(&janela, QStringLiteral("&Ordenamento:"), numerico));
        v->addWidget(numerico);
        // A caption may have no box: a null target must be accepted, and its text must pass the
        // check for visible "&" below with the rest.
        v->addWidget(ui::rotulo(&janela, QStringLiteral("Saldo"), nullptr));
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QVERIFY(rotulosComEComercial(janela).isEmpty());

        // The focus starts on a box other than the first target, and each key after it aims at yet
        // another, so every check needs a real move.
        nome->setFocus();
        QTest::keyClick(&janela, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), cidade);
        QTest::keyClick(&janela, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), nome);
        QTest::keyClick(&janela, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), numerico);
    }

    // In a dialog no command becomes the default: Enter in a box presses none of them.
    void enterNumaCaixaNaoPressionaComando()
    {
        // It has to be a QDialog: there Qt makes push buttons auto-default, and Enter in a box
        // would click one. In a plain QWidget the test would pass whatever the helpers did.
        QDialog janela;
        auto *v = new QVBoxLayout(&janela);
        auto *caixa = new QLineEdit(&janela);
        QPushButton *novo = ui::botao(&janela, QStringLiteral("cmdNovo"), QStringLiteral("&Novo"));
        const auto [cancelar, confirmar] = ui::botoesCancelaConfirma(&janela);
        for (QWidget *w : std::initializer_list<QWidget *>{caixa, novo, cancelar, confirmar})
            v->addWidget(w);
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QSignalSpy clicados(novo, &QPushButton::clicked);
        QSignalSpy confirmados(confirmar, &QPushButton::clicked);
        caixa->setFocus();
        QTest::keyClick(caixa, Qt::Key_Return);
        // Enter on a focused button is the second way in: an auto-default button would take it as
        // a click.
        confirmar->setFocus();
        QTest::keyClick(confirmar, Qt::Key_Return);
        // Counts cannot be negative, so a sum of zero means that neither button was clicked.
        QCOMPARE(clicados.count() + confirmados.count(), 0);
        QVERIFY(janela.isVisible());
    }

    // A row of a form: each caption names its box, and the fields follow one another across the grid,
    // a caption at the left taking a column of its own.
    void linhaDeCamposPoeCadaLegendaComSuaCaixa()
    {
        struct Caso {
            ui::Legenda onde;
            // row, column, row span, column span of: caption A, box A, caption B, box B
            QList<QList<int>> lugares;
        };
        // Beside: caption A is in column 0, box A in 1, caption B in 2 and box B in 3 to 4. Above:
        // captions are in row 1 and boxes in row 2, and field B covers columns 1 to 2 in both
        // rows, since the caption takes the span of its box.
        const Caso casos[] = {
            {ui::Legenda::AoLado, {{1, 0, 1, 1}, {1, 1, 1, 1}, {1, 2, 1, 1}, {1, 3, 1, 2}}},
            {ui::Legenda::Acima, {{1, 0, 1, 1}, {2, 0, 1, 1}, {1, 1, 1, 2}, {2, 1, 1, 2}}},
        };
        for (const Caso &caso : casos) {
            QWidget janela;
            auto *quadro = new QWidget(&janela);
            auto *grade = new QGridLayout(quadro);
            auto *a = new QLineEdit(quadro);
            auto *b = new QLineEdit(quadro);
            // The fields start at grid row 1. The 2 is the column span of the second box; the
            // first gives none and takes one column.
            ui::linhaDeCampos(grade, caso.onde, 1,
                              {{QStringLiteral("&Nome"), a}, {QStringLiteral("Ci&dade"), b, 2}});
            // Children are found in the order they were created, so the first label belongs to the
            // first field.
            const auto legendas = quadro->findChildren<QLabel *>();
            QCOMPARE(legendas.size(), 2);
            QCOMPARE(legendas.at(0)->buddy(), a);
            QCOMPARE(legendas.at(1)->buddy(), b);
            // Same order as the places listed in each case, since the loop pairs the two lists by
            // index.
            const QList<QWidget *> widgets{legendas.at(0), a, legendas.at(1), b};
            for (int i = 0; i < widgets.size(); ++i) {
                int linha, coluna, linhas, colunas;
                grade->getItemPosition(grade->indexOf(widgets.at(i)), &linha, &coluna, &linhas, &colunas);
                QCOMPARE(QList<int>({linha, coluna, linhas, colunas}), caso.lugares.at(i));
            }
        }
    }

    // Each command lands in the window's pointer, in the order given.
    void botoesGuardamCadaComando()
    {
        QWidget janela;
        QPushButton *novo = nullptr;
        QPushButton *fechar = nullptr;
        // The entries refer to the two local pointers, which are null until this call fills them.
        // The tooltip may be left out, as the first entry does.
        const QList<QPushButton *> lista =
            ui::botoes(&janela, {{novo, QStringLiteral("cmdNovo"), QStringLiteral("&Novo")},
                                 {fechar, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"),
                                  QStringLiteral("Fechar esta tela")}});
        QCOMPARE(lista, QList<QPushButton *>({novo, fechar}));
        QCOMPARE(novo->objectName(), QStringLiteral("cmdNovo"));
        QCOMPARE(novo->text(), QStringLiteral("&Novo"));
        QCOMPARE(fechar->toolTip(), QStringLiteral("Fechar esta tela"));
        QCOMPARE(fechar->parentWidget(), &janela);
    }

    // The caption's access key picks the first option; the options read left to right.
    void quadroDeOrdemLevaAoPrimeiro()
    {
        QDialog janela;
        const ui::QuadroOrdem q = ui::quadroOrdem(&janela, QStringLiteral("fraOrdem"),
                                                  QStringLiteral("&Numérico"), QStringLiteral("&Nome"));
        auto *v = new QVBoxLayout(&janela);
        v->addWidget(new QLineEdit(&janela));
        v->addWidget(q.quadro);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(q.quadro->objectName(), QStringLiteral("fraOrdem"));
        QCOMPARE(q.opcao1->objectName(), QStringLiteral("Option1"));
        QCOMPARE(q.opcao2->objectName(), QStringLiteral("Option2"));
        QCOMPARE(q.legenda->buddy(), q.opcao1);
        // Positions mean something only after the window has been shown and its layouts have run.
        QVERIFY(q.legenda->x() < q.opcao1->x() && q.opcao1->x() < q.opcao2->x());
        // Neither option text given above has O as its letter; the key comes from the caption that
        // quadroOrdem makes itself.
        QTest::keyClick(&janela, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), q.opcao1);
    }

    void caixaDeDataLeDiaMesAno()
    {
        QWidget janela;
        ui::MaskedEdit *data = ui::caixaData(&janela, QStringLiteral("txtData"));
        // Eight digits are typed without separators, and the slashes come from the box: 02032020
        // reads 02/03/2020.
        QTest::keyClicks(data, QStringLiteral("02032020"));
        QCOMPARE(data->text(), QStringLiteral("02/03/2020"));
        QCOMPARE(data->width(), 87);
        // Fifteen twips make a pixel: 120/15 = 8, 60/15 = 4, 1500/15 = 100 and 15/15 = 1.
        QCOMPARE(ui::twipsRect(120, 60, 1500, 15), QRect(8, 4, 100, 1));
    }
};

int main(int argc, char **argv)
{
    // The application must exist before any widget is made, and QTEST_MAIN would create a plain
    // QApplication instead of this one.
    ui::Application app(argc, argv);
    TstControles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Controles.moc"
