/*
 * Exercises the program's main window and its About box by building real windows and driving them
 * by calls and simulated keys. Before each test the setup empties the message record and the
 * queued answers and installs a fresh access-control double, so a test reads back only what it
 * caused. Message boxes take their answer from the queue, which must therefore be filled before
 * the action that asks. Tests that change process-wide state, such as the lock reader, the PATH or
 * the style, put it back themselves.
 */
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolBar>

#include "Filho.h"
#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Travas.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Acesso.h"
#include "shell/services/Tessar.h"
#include "shell/app/Aplicacao.h"
#include "shell/app/frmPrincipal.h"
#include "shell/app/frmSoftware.h"

namespace
{

// Denies administrator rights and records the other calls in order. The list is static because the
// object itself is handed over to Tessar, so a test keeps no pointer to it.
struct AcessoFalso : useraccess::ControleAcesso {
    static inline QStringList chamadas;
    bool Administrador() const override { return false; }
    void GerenciaUsuarios() override { chamadas << "GerenciaUsuarios"; }
    void AcessoNegado() override { chamadas << "AcessoNegado"; }
    void MensagemAcessoNegado(const QString &m) override { chamadas << "MensagemAcessoNegado " + m; }
    void Logoff() override { chamadas << "Logoff"; }
};

} // namespace

class TstPrincipal : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        os::installTestEndProgram();
        // The About box test relies on this version, reading it back as the three labels 3, 0 and
        // 6.
        QCoreApplication::setApplicationVersion("3.0.6");
        app::registraJanelas();
    }

    // Qt Test runs this before each test function and each data row. Without the clear, the static
    // call list would carry calls from one test into the next exact comparison.
    void init()
    {
        ui::queueAnswers({});
        ui::clearShownMessages();
        AcessoFalso::chamadas.clear();
        Tessar::DefineObjAcesso(std::make_unique<AcessoFalso>());
    }

    // Each row pairs an action's name with its caption, access-key mark included, and its
    // shortcut. An empty shortcut text means that the action must have none.
    void menus_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("atalho");
        QTest::newRow("feriados") << "mnuferiados"
                                  << "&Tabela de Feriados..."
                                  << "Ctrl+F";
        QTest::newRow("simulacao") << "mnusimulacao"
                                   << "&Simulação..."
                                   << "F6";
        QTest::newRow("calculadora") << "mnucalculadora"
                                     << "&Calculadora..."
                                     << "F9";
        QTest::newRow("data") << "mnualtdata"
                              << "&Alterar Data do Sistema..."
                              << "Ctrl+D";
        QTest::newRow("configuracoes") << "mnuconfigsys"
                                       << "Con&figurações do Sistema..."
                                       << "F11";
        QTest::newRow("senha") << "mnualtsenhas"
                               << "&Alterar Senha do Usuário..."
                               << "Ctrl+S";
        QTest::newRow("backup") << "mnubackup"
                                << "Cópia de &Segurança..."
                                << "F12";
        QTest::newRow("sair") << "mnusair"
                              << "&Sair"
                              << "";
        QTest::newRow("sobre") << "mnusobre2"
                               << "&Sobre este software..."
                               << "";
    }

    void menus()
    {
        QFETCH(QString, nome);
        QFETCH(QString, titulo);
        QFETCH(QString, atalho);
        frmPrincipal janela;
        QAction *a = janela.action(nome);
        QVERIFY(a);
        QCOMPARE(a->text(), titulo);
        // toString() gives the portable form by default, so the expected "Ctrl+F" does not depend
        // on the platform's own key names.
        QCOMPARE(a->shortcut().toString(), atalho);
    }

    // A window that this build lacks keeps its item, disabled; the ones it has are enabled.
    void itensDeJanelasAusentes()
    {
        frmPrincipal janela;
        QVERIFY(janela.action("mnusobre2")->isEnabled());
        QVERIFY(janela.action("mnucontas")->isEnabled());
        QVERIFY(janela.action("mnufluxocontas")->isEnabled());
        QVERIFY(janela.action("mnuclientes")->isEnabled());
        QVERIFY(janela.action("mnurelclientes")->isEnabled());
        QVERIFY(janela.action("simula")->isEnabled());
        QVERIFY(janela.action("mnusimulacao")->isEnabled());
        QVERIFY(janela.action("mnucalfin")->isEnabled());
        QVERIFY(janela.action("backup")->isEnabled());
        QVERIFY(janela.action("finaliza")->isEnabled());
        QCOMPARE(janela.action("cheques")->toolTip(), QStringLiteral("Lançamento de Cheques Recebidos"));
    }

    // The double says the user is no administrator, so the handler must take the refusal path.
    // Comparing the whole call list also proves that GerenciaUsuarios was not reached.
    void gerenciamentoNegado()
    {
        frmPrincipal janela;
        janela.mnugerenciamentousuarios_Click();
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages()[0].text, QStringLiteral("Acesso negado!"));
        QCOMPARE(ui::shownMessages()[0].icon, ui::Icon::Exclamation);
        QCOMPARE(AcessoFalso::chamadas,
                 (QStringList{"AcessoNegado", "MensagemAcessoNegado Acesso negado à Manutenção de Senhas!"}));
    }

    // The toolbar tag and the menu item lead to the same exit question. No keeps the window open
    // and Yes closes it; the final list holds a single Logoff over both attempts.
    void finalizaPelaBarra()
    {
        frmPrincipal janela;
        janela.show();
        ui::queueAnswers({ui::Answer::No});
        janela.tbVardo_ButtonClick("finaliza");
        QVERIFY(janela.isVisible());
        QCOMPARE(ui::shownMessages().last().text, QStringLiteral("Deseja finalizar o sistema ?"));
        janela.tbVardo_ButtonClick("nada"); // a tag that matches nothing does nothing
        QCOMPARE(ui::shownMessages().size(), 1);
        ui::queueAnswers({ui::Answer::Yes});
        janela.mnusair_Click();
        QVERIFY(!janela.isVisible());
        QCOMPARE(AcessoFalso::chamadas, QStringList{"Logoff"});
    }

    // The key panels follow the keyboard's locks and the program's insert state, which the Insert
    // key toggles; a lock the platform does not report (offscreen: none) stays grey.
    void paineisDeTeclas()
    {
        ui::Travas travas;
        // The reader captures the local by reference, so assigning to travas later changes what
        // the window sees at its next reading.
        ui::defineLeitorTravas([&] { return travas; });
        Tessar::NomeUsuario = QStringLiteral("ANA"); // logged on: a key's activation asks nothing
        // Restores the globals even when a failed comparison returns early. It is declared after
        // travas, so it is destroyed first and the reader never outlives the variable it refers
        // to.
        struct Fim {
            ~Fim()
            {
                ui::defineLeitorTravas({});
                Tessar::NomeUsuario.clear();
            }
        } fim;
        frmPrincipal janela;
        janela.show();
        // Gives one digit for each of panels 1 to 4, so a single comparison checks them all:
        // "1001" means CAPS and SCRL lit, NUM and INS grey.
        const auto acesos = [&] {
            QString s;
            for (int i = 1; i <= 4; ++i) s += janela.statusPanel(i)->isEnabled() ? '1' : '0';
            return s;
        };
        // A real key press goes to the focused widget; the window itself is the fallback when
        // nothing has the focus.
        const auto tecla = [&](Qt::Key k) {
            QWidget *foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : &janela, k);
        };
        QCOMPARE(acesos(), QStringLiteral("0000")); // CAPS, NUM, INS, SCRL
        travas = {true, false, true};
        // No key is sent here, so the window has to notice the new lock state by itself; the macro
        // keeps retrying while events run.
        QTRY_COMPARE(acesos(), QStringLiteral("1001"));
        travas = {false, true, std::nullopt};
        tecla(Qt::Key_Insert);
        QTRY_COMPARE(acesos(), QStringLiteral("0110"));
        // An ordinary key must leave the insert state alone. Insert is pressed three times in all,
        // so INS goes on, off and on again.
        tecla(Qt::Key_A);
        QCOMPARE(acesos(), QStringLiteral("0110"));
        tecla(Qt::Key_Insert);
        QTRY_COMPARE(acesos(), QStringLiteral("0100"));
        ui::defineLeitorTravas({});
        tecla(Qt::Key_Insert);
        QTRY_COMPARE(acesos(), QStringLiteral("0010"));
        QCOMPARE(ui::leTravas().caps, std::nullopt);
    }

    void calculadoraAusente()
    {
        const QByteArray path = qgetenv("PATH");
        // Empties the program search for the whole process. The old value is restored before the
        // checks, because a skip or a failed check leaves the function at once.
        qputenv("PATH", "/nonexistent");
        frmPrincipal janela;
        janela.setWindowTitle("Talvo Tessaroldi - Versão 3.06");
        janela.mnucalculadora_Click();
        qputenv("PATH", path);
        if (ui::shownMessages().isEmpty()) QSKIP("a calculator is installed in the system folders");
        QCOMPARE(ui::shownMessages()[0].text, QStringLiteral("Calculadora não disponível no sistema!"));
        // The box takes its title from the window's current caption, which is why the test sets
        // one of its own.
        QCOMPARE(ui::shownMessages()[0].title, QStringLiteral("Talvo Tessaroldi - Versão 3.06"));
    }

    // A disabled toolbar button is drawn greyed, unlike an enabled one, even under an icon theme
    // whose disabled image is its normal one.
    void botoesDesabilitadosAcinzentados()
    {
        // Supplies the same blue picture for the normal and the disabled state. Qt uses a disabled
        // picture that is given instead of deriving a grey one, so grey can only come from the
        // window's own handling.
        struct TemaSemCinza : QProxyStyle {
            using QProxyStyle::QProxyStyle;
            QIcon standardIcon(StandardPixmap, const QStyleOption *, const QWidget *) const override
            {
                QPixmap colorido(32, 32);
                colorido.fill(QColor(0, 90, 200));
                QIcon r;
                r.addPixmap(colorido, QIcon::Normal);
                r.addPixmap(colorido, QIcon::Disabled);
                return r;
            }
        };
        // Only the name is kept, since setStyle() takes ownership and deletes the style it
        // replaces. The end of the test creates a new style from that name.
        const QString estilo = QApplication::style()->name();
        QApplication::setStyle(new TemaSemCinza(QStyleFactory::create(estilo)));
        QStringList faltas;
        int vistos = 0;
        {
            // The inner block destroys the window while the test style is still installed.
            frmPrincipal principal;
            for (QToolBar *barra : principal.findChildren<QToolBar *>())
                for (QAction *a : barra->actions()) {
                    if (a->isSeparator()) continue;
                    ++vistos;
                    const QImage cinza = a->icon().pixmap(32, QIcon::Disabled).toImage();
                    if (cinza == a->icon().pixmap(32, QIcon::Normal).toImage()) faltas << a->objectName();
                    // No colour left in the disabled image.
                    for (int y = 0; y < cinza.height(); ++y)
                        for (int x = 0; x < cinza.width(); ++x) {
                            const QColor c = cinza.pixelColor(x, y);
                            // Transparent pixels are skipped, as their colour is not seen. The
                            // theme's blue (0, 90, 200) has saturation 255 and would fail, while a
                            // faint tint below 40 passes. The contains() test names each button
                            // once instead of once per pixel.
                            if (c.alpha() > 0 && c.hsvSaturation() >= 40 && !faltas.contains(a->objectName()))
                                faltas << a->objectName();
                        }
                }
        }
        QApplication::setStyle(QStyleFactory::create(estilo));
        // Checked after the style is back, so a failure cannot leave the test style to later
        // tests. The minimum count stops the test from passing when no button was found.
        QVERIFY(vistos >= 6);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(' ')));
    }

    // One digit stands as it is; from two digits on, the first goes before the point and the rest
    // after it, zeros kept: 10 gives "1.0" and 105 gives "1.05".
    void sobre_data()
    {
        QTest::addColumn<int>("revisao");
        QTest::addColumn<QString>("texto");
        QTest::newRow("6") << 6 << "6";
        QTest::newRow("10") << 10 << "1.0";
        QTest::newRow("12") << 12 << "1.2";
        QTest::newRow("105") << 105 << "1.05";
    }

    void sobre()
    {
        QFETCH(int, revisao);
        QFETCH(QString, texto);
        QCOMPARE(revisaoFormatada(revisao), texto);
    }

    // The application version "3.0.6" set at the start must appear split over three labels, and
    // Esc must close the box.
    void caixaSobre()
    {
        frmSoftware caixa;
        caixa.show();
        QCOMPARE(caixa.windowTitle(), QStringLiteral("Sobre este software"));
        QCOMPARE(filho<QLabel>(caixa, "lblVer")->text(), QStringLiteral("3"));
        QCOMPARE(filho<QLabel>(caixa, "lblAtu")->text(), QStringLiteral("0"));
        QCOMPARE(filho<QLabel>(caixa, "lblRev")->text(), QStringLiteral("6"));
        QTest::keyClick(&caixa, Qt::Key_Escape);
        QVERIFY(!caixa.isVisible());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
