#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/widgets/Leitura.h"

namespace
{

// A window with a button before and after an entry frame, as a record window lays them out.
struct Janela {
    QWidget janela;
    QPushButton *antes = new QPushButton(QStringLiteral("&Buscar"), &janela);
    QGroupBox *quadro = new QGroupBox(&janela);
    QLabel *rotulo = new QLabel(QStringLiteral("&Nome"), quadro);
    QLineEdit *nome = new QLineEdit(quadro);
    QLineEdit *codigo = new QLineEdit(quadro);
    QPlainTextEdit *notas = new QPlainTextEdit(quadro);
    QComboBox *tipo = new QComboBox(quadro);
    QCheckBox *marca = new QCheckBox(QStringLiteral("&Marca"), quadro);
    QRadioButton *opcao = new QRadioButton(QStringLiteral("&Opção"), quadro);
    QPushButton *localiza = new QPushButton(QStringLiteral("&Localizar"), quadro);
    QPushButton *nunca = new QPushButton(QStringLiteral("Nunca"), quadro);
    QLabel *foto = new QLabel(quadro);
    QPushButton *depois = new QPushButton(QStringLiteral("&Fechar"), &janela);

    Janela()
    {
        rotulo->setBuddy(nome);
        tipo->setEditable(true);
        tipo->addItems({QStringLiteral("F"), QStringLiteral("J")});
        nunca->setEnabled(false);
        ui::caixaCalculada(codigo);
        auto *v = new QVBoxLayout(quadro);
        for (QWidget *w : std::initializer_list<QWidget *>{rotulo, nome, codigo, notas, tipo, marca, opcao,
                                                           localiza, nunca, foto})
            v->addWidget(w);
        auto *l = new QVBoxLayout(&janela);
        l->addWidget(antes);
        l->addWidget(quadro);
        l->addWidget(depois);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
    }
};

// A key as the user presses it: to whatever holds the focus.
void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, m);
}

} // namespace

class tst_Leitura : public QObject
{
    Q_OBJECT
  private slots:
    // Browsing shows every box enabled, read-only and out of reach of the focus; nothing of the
    // frame changes by mouse, wheel or access key; its buttons are disabled. Back in an entry each
    // widget is as it was, the computed box still read-only and the disabled button still disabled.
    void quadroEmConsulta()
    {
        Janela j;
        ui::somenteLeitura(j.quadro, true);
        QVERIFY(ui::emSomenteLeitura(j.quadro));
        QVERIFY(j.quadro->isEnabled());
        for (QWidget *w : std::initializer_list<QWidget *>{j.nome, j.codigo, j.notas, j.tipo, j.marca, j.opcao}) {
            QVERIFY2(w->isEnabled(), qPrintable(w->metaObject()->className()));
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
        }
        QVERIFY(j.nome->isReadOnly() && j.notas->isReadOnly() && j.tipo->lineEdit()->isReadOnly());
        QVERIFY(j.foto->isEnabled() && j.rotulo->isEnabled());
        QVERIFY(!j.localiza->isEnabled());

        QTest::mouseClick(j.marca, Qt::LeftButton);
        QTest::mouseClick(j.opcao, Qt::LeftButton);
        QVERIFY(!j.marca->isChecked() && !j.opcao->isChecked());
        j.tipo->setCurrentIndex(0);
        QWheelEvent roda(QPointF(5, 5), j.tipo->mapToGlobal(QPointF(5, 5)), {}, {0, -120}, Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(j.tipo, &roda);
        QCOMPARE(j.tipo->currentIndex(), 0);
        QTest::mouseClick(j.tipo, Qt::LeftButton);
        QVERIFY(!j.tipo->view()->isVisible());

        // Tab passes the frame by; neither a click nor a caption's access key lands in a box.
        j.antes->setFocus();
        tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), j.depois);
        QTest::mouseClick(j.nome, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), j.depois);
        tecla(Qt::Key_N, Qt::AltModifier);
        tecla(Qt::Key_M, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), j.depois);
        QVERIFY(!j.marca->isChecked());

        ui::somenteLeitura(j.quadro, false);
        QVERIFY(!ui::emSomenteLeitura(j.quadro));
        QVERIFY(!j.nome->isReadOnly() && !j.notas->isReadOnly() && !j.tipo->lineEdit()->isReadOnly());
        QCOMPARE(j.nome->focusPolicy(), Qt::StrongFocus);
        QVERIFY(j.codigo->isReadOnly());
        QCOMPARE(j.codigo->focusPolicy(), Qt::NoFocus);
        QVERIFY(j.localiza->isEnabled() && !j.nunca->isEnabled());
        QTest::mouseClick(j.marca, Qt::LeftButton, {}, QPoint(4, 4), 500); // not a double click
        QVERIFY(j.marca->isChecked());
        j.antes->setFocus();
        tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), j.nome);
        tecla(Qt::Key_N, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), j.nome);
    }

    // Going read-only while a box holds the focus moves it on past the frame, as disabling would;
    // asking twice for the same state changes nothing.
    void focoSaiDoQuadro()
    {
        Janela j;
        j.nome->setFocus();
        QCOMPARE(QApplication::focusWidget(), j.nome);
        ui::somenteLeitura(j.quadro, true);
        ui::somenteLeitura(j.quadro, true);
        QCOMPARE(QApplication::focusWidget(), j.depois);
        ui::somenteLeitura(j.quadro, false);
        ui::somenteLeitura(j.quadro, false);
        QVERIFY(!j.nome->isReadOnly());
        QCOMPARE(j.nome->focusPolicy(), Qt::StrongFocus);
    }

    // Every box the user only reads has the one grey, distinct from an entry's white.
    void caixaCalculada()
    {
        QWidget pai;
        QLineEdit a(&pai), b(&pai), normal(&pai);
        ui::caixaCalculada(&a);
        ui::fundoCinza(&b);
        QVERIFY(!b.isReadOnly());
        QCOMPARE(b.focusPolicy(), Qt::StrongFocus);
        QVERIFY(a.isReadOnly());
        QCOMPARE(a.focusPolicy(), Qt::NoFocus);
        QCOMPARE(a.palette().color(QPalette::Base), b.palette().color(QPalette::Base));
        QVERIFY(a.palette().color(QPalette::Base) != normal.palette().color(QPalette::Base));
    }

    // An access key a read-only frame's captions share with a caption outside reaches that one at
    // the first press.
    void teclaRepartidaVaiParaForaDoQuadro()
    {
        QWidget janela;
        auto *quadro = new QGroupBox(&janela);
        auto *agencia = new QLineEdit(quadro);
        auto *notas = new QLineEdit(quadro);
        auto *l = new QVBoxLayout(quadro);
        for (auto [texto, caixa] :
             {std::pair{"N&ome da Agência", agencia}, std::pair{"&Observações", notas}}) {
            auto *r = new QLabel(QString::fromUtf8(texto), quadro);
            r->setBuddy(caixa);
            l->addWidget(r);
            l->addWidget(caixa);
        }
        auto *numerico = new QRadioButton(QStringLiteral("&Numérico"), &janela);
        auto *ordem = new QLabel(QStringLiteral("&Ordenamento:"), &janela);
        ordem->setBuddy(numerico);
        auto *fechar = new QPushButton(QStringLiteral("&Fechar"), &janela);
        auto *v = new QVBoxLayout(&janela);
        for (QWidget *w : std::initializer_list<QWidget *>{quadro, ordem, numerico, fechar})
            v->addWidget(w);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        ui::somenteLeitura(quadro, true);
        fechar->setFocus();
        tecla(Qt::Key_O, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), numerico);
        QVERIFY(!numerico->isChecked());
        ui::somenteLeitura(quadro, false);
        tecla(Qt::Key_O, Qt::AltModifier);
        QVERIFY(QApplication::focusWidget() != numerico);
    }
};

QTEST_MAIN(tst_Leitura)
#include "tst_Leitura.moc"
