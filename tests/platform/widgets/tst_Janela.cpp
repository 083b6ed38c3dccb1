/*
 * Drives two miniature windows derived from ui::Janela and checks what the base does for them:
 * captions by mode, Esc, closing during an entry, focus handlers, corrections, key filters and
 * activation. The windows override the base's virtual methods with little more than counters, so a
 * test acts on the window and then reads how often, or in what order, the base called back. Queued
 * answers stand in for the user at message boxes, and the messages shown are kept for inspection.
 * Both are shared by the whole program, so they are emptied before each test. Tests that depend on
 * focus wait for the window to be active first.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

#include "platform/widgets/Janela.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"

namespace
{

// A record window in miniature: two boxes, "&Novo"/"&Gravar" and "&Fechar"/"&Cancelar".
class Ficha : public ui::Janela
{
  public:
    explicit Ficha(QWidget *parent = nullptr) : ui::Janela(QStringLiteral("frmFicha"), parent)
    {
        setWindowTitle(QStringLiteral("Ficha"));
        auto *layout = new QVBoxLayout(this);
        a = new QLineEdit(this);
        a->setObjectName(QStringLiteral("txtA"));
        b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("txtB"));
        novo = new QPushButton(this);
        fechar = new QPushButton(this);
        for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(b),
                           static_cast<QWidget *>(novo), static_cast<QWidget *>(fechar)})
            layout->addWidget(w);
        // The captions are given in the order Consulta, Novo, Alteracao. The first is applied at
        // once, so a new window already reads "&Novo" and "&Fechar".
        legendas(novo, QStringLiteral("&Novo"), QStringLiteral("&Gravar"), QStringLiteral("&Novo"));
        legendas(fechar, QStringLiteral("&Fechar"), QStringLiteral("&Cancelar"), QStringLiteral("&Cancelar"));
        // This choice has two effects tested below: Esc clicks the button, and moving the focus to
        // it skips the focus-loss handler of the box being left.
        setBotaoCancelar(fechar);
        // The click is counted and nothing else, so a window that closes after Esc could not have
        // been closed by this button.
        connect(fechar, &QPushButton::clicked, this, [this] { ++cancelados; });
        aoPerderFoco(a, [this] { ++perdas; });
        aoGanharFoco(b, [this] { ++ganhos; });
        // The filter returns the character to insert, which may differ from the one typed; 0 drops
        // it. A point becomes a comma, and digits and commas pass.
        filtraTeclas(a, [](char16_t c) -> char16_t {
            if (c == u'.') return u',';
            return (c >= u'0' && c <= u'9') || c == u',' ? c : 0;
        });
    }

    void Form_Activate() override { ++ativacoes; }
    void carrega() override
    {
        // Keeps the number of activations seen so far, to prove that loading comes first. The
        // field starts at -1, so a load that did not happen differs from one that ran at 0
        // activations.
        ++cargas;
        ativacoesAoCarregar = ativacoes;
    }
    bool gravaEdicao() override
    {
        // Answers for the save that the base requests when the window closes under GravaAntes:
        // true lets the close go on, false keeps the window open. It does not touch the mode.
        ++gravacoes;
        return podeGravar;
    }
    void fecha() override
    {
        // Counts the call and then hands over to the base, so the window still closes as usual.
        ++fechos;
        ui::Janela::fecha();
    }
    using ui::Janela::contexto;
    using ui::Janela::aoPerderFoco;
    using ui::Janela::corrige;
    using ui::Janela::setBotaoCancelar;
    using ui::Janela::setFechoEmEdicao;
    using ui::Janela::setModo;
    using ui::Janela::trata;

    QLineEdit *a, *b;
    QPushButton *novo, *fechar;
    int cargas = 0, ativacoesAoCarregar = -1;
    int perdas = 0, ganhos = 0, ativacoes = 0, gravacoes = 0, fechos = 0, cancelados = 0;
    bool podeGravar = false;
};

// The three buttons of a record window, declared through the base, and the mode it applies.
class Registro : public ui::Janela
{
  public:
    Registro() : ui::Janela(QStringLiteral("frmRegistro"))
    {
        // The loop goes through the addresses of the members because it fills them in. They have
        // no value before this, so it must come before legendasRegistro.
        for (QPushButton **b : {&novo, &alterar, &fechar}) *b = new QPushButton(this);
        legendasRegistro(novo, alterar, fechar);
    }
    // Stores the caption along with the mode, so that a hook called before the captions change
    // would be caught by its old text.
    void aplicaModo(ui::Modo modo) override { aplicados.append({modo, novo->text()}); }
    using ui::Janela::setModo;

    QPushButton *novo, *alterar, *fechar;
    QList<std::pair<ui::Modo, QString>> aplicados; // the mode and the caption Novo had by then
};

} // namespace

class tst_Janela : public QObject
{
    Q_OBJECT
  private slots:
    // QTest runs this before every test function and data row; the message counts below rely on
    // starting from zero.
    void init() { ui::queueAnswers({}); ui::clearShownMessages(); }

    void modeDrivesCaptions()
    {
        Ficha f;
        QCOMPARE(f.novo->text(), QStringLiteral("&Novo"));
        f.setModo(ui::Modo::Novo);
        QVERIFY(f.emEdicao());
        QCOMPARE(f.novo->text(), QStringLiteral("&Gravar"));
        QCOMPARE(f.fechar->text(), QStringLiteral("&Cancelar"));
        // Going straight from Novo to Alteracao must put "&Novo" back: each mode sets its own
        // caption and does not depend on passing through Consulta.
        f.setModo(ui::Modo::Alteracao);
        QCOMPARE(f.novo->text(), QStringLiteral("&Novo"));
        f.setModo(ui::Modo::Consulta);
        QVERIFY(!f.emEdicao());
        QCOMPARE(f.fechar->text(), QStringLiteral("&Fechar"));
    }

    void recordCaptionsAndTheModeHook()
    {
        Registro r;
        QCOMPARE(r.novo->text(), QStringLiteral("&Novo"));
        QCOMPARE(r.alterar->text(), QStringLiteral("&Alterar"));
        QCOMPARE(r.fechar->text(), QStringLiteral("&Fechar"));
        // Giving the captions in the constructor does not run the hook; it runs when setModo is
        // called.
        QVERIFY(r.aplicados.isEmpty());
        struct Caso {
            ui::Modo modo;
            const char *novo, *alterar, *fechar;
        };
        for (const Caso &c : {Caso{ui::Modo::Novo, "&Gravar", "&Alterar", "&Cancelar"},
                              Caso{ui::Modo::Alteracao, "&Novo", "&Gravar", "&Cancelar"},
                              Caso{ui::Modo::Consulta, "&Novo", "&Alterar", "&Fechar"}}) {
            // Emptied for each case, so the comparison with a one-entry list also proves that
            // setModo calls the hook exactly once.
            r.aplicados.clear();
            r.setModo(c.modo);
            QCOMPARE(r.novo->text(), QString::fromUtf8(c.novo));
            QCOMPARE(r.alterar->text(), QString::fromUtf8(c.alterar));
            QCOMPARE(r.fechar->text(), QString::fromUtf8(c.fechar));
            // The hook sees the captions of its mode already set.
            QCOMPARE(r.aplicados, (QList<std::pair<ui::Modo, QString>>{{c.modo, QString::fromUtf8(c.novo)}}));
        }
    }

    void trapCarriesTheContext()
    {
        Ficha f;
        QString visto;
        ui::setErrorReporter([&](const QString &contexto, const std::exception &) {
            visto = contexto;
            return 0;
        });
        // trata catches the exception, passes it to the reporter and returns false. The context is
        // the window's name, " - " and the name given here.
        QVERIFY(!f.trata(QStringLiteral("cmdNovo_Click"), [] { throw std::runtime_error("x"); }));
        QCOMPARE(visto, QStringLiteral("frmFicha - cmdNovo_Click"));
        visto.clear();
        // ErroInformado also yields false but does not reach the reporter, so visto stays empty.
        QVERIFY(!f.trata(QStringLiteral("x"), [] { throw ui::ErroInformado{}; }));
        QVERIFY(visto.isEmpty());
        QVERIFY(f.trata(QStringLiteral("x"), [] {}));
        // The reporter is held outside the window and refers to the local visto, so it must be
        // removed before this function returns.
        ui::setErrorReporter({});
    }

    void escPressesCancel()
    {
        Ficha f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(f.cancelados, 1);
        QVERIFY(f.isVisible()); // Esc presses the button; the window decides what it does
        // Esc does not get past a disabled button: the count stays at 1.
        f.fechar->setEnabled(false);
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(f.cancelados, 1);

        // A window whose Esc does nothing still abandons the entry towards its cancel button.
        f.fechar->setEnabled(true);
        f.setBotaoCancelar(f.fechar, ui::Janela::TeclaEsc::Ignora);
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(f.cancelados, 1);
        // Focus changes reach the boxes only in an active window. Without the wait, a count of
        // zero losses would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.a->setFocus();
        f.fechar->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.perdas, 0);
    }

    void closeBoxDuringEntry_data()
    {
        QTest::addColumn<int>("fecho");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("podeGravar");
        QTest::addColumn<bool>("fica");
        QTest::addColumn<bool>("emEdicao");
        QTest::addColumn<int>("perguntas");
        // fica tells whether the window is still visible afterwards, emEdicao whether it is still
        // in an entry, and perguntas how many messages were shown.
        QTest::newRow("asks, No") << int(ui::FechoEmEdicao::Pergunta) << int(ui::Answer::No) << false << true << true << 1;
        // Yes abandons the entry but leaves the window open: the question is about the change to
        // the record, not about the window.
        QTest::newRow("asks, Yes") << int(ui::FechoEmEdicao::Pergunta) << int(ui::Answer::Yes) << false << true << false << 1;
        QTest::newRow("save fails") << int(ui::FechoEmEdicao::GravaAntes) << 0 << false << true << true << 0;
        // The window closes with emEdicao still true, because the save of Ficha leaves the mode
        // alone. The same holds for the next row, which closes without saving or asking.
        QTest::newRow("save stores") << int(ui::FechoEmEdicao::GravaAntes) << 0 << true << false << true << 0;
        QTest::newRow("closes") << int(ui::FechoEmEdicao::Fecha) << 0 << false << false << true << 0;
    }
    void closeBoxDuringEntry()
    {
        QFETCH(int, fecho);
        QFETCH(int, resposta);
        QFETCH(bool, podeGravar);
        QFETCH(bool, fica);
        QFETCH(bool, emEdicao);
        QFETCH(int, perguntas);
        Ficha f;
        f.setFechoEmEdicao(ui::FechoEmEdicao(fecho));
        f.podeGravar = podeGravar;
        f.show();
        f.setModo(ui::Modo::Novo);
        // Must be queued before close(), which asks its question during the call. Rows that expect
        // no question queue a value that goes unused.
        ui::queueAnswers({ui::Answer(resposta)});
        f.close();
        QCOMPARE(f.isVisible(), fica);
        QCOMPARE(f.emEdicao(), emEdicao);
        QCOMPARE(int(ui::shownMessages().size()), perguntas);
        if (perguntas) {
            QCOMPARE(ui::shownMessages().first().text,
                     QStringLiteral("Deseja realmente cancelar a alteração neste registro?"));
            QCOMPARE(ui::shownMessages().first().title, QStringLiteral("Ficha"));
        }
    }

    void closeOutsideEntryCloses()
    {
        Ficha f;
        f.show();
        f.close();
        QVERIFY(!f.isVisible());
        // One call of fecha for one close, and no question, since the window is in Consulta.
        QCOMPARE(f.fechos, 1);
        QVERIFY(ui::shownMessages().isEmpty());
    }

    void focusLossCountsOnlyInsideTheWindow()
    {
        Ficha f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.a->setFocus();
        // The boxes were created one after the other, so Tab goes from a to b: one loss and one
        // gain.
        QTest::keyClick(f.a, Qt::Key_Tab);
        QCOMPARE(f.perdas, 1);
        QCOMPARE(f.ganhos, 1);

        // Towards the cancel button the entry is abandoned.
        f.a->setFocus();
        // Same focus reason as a Tab key, which counted above; what makes the difference here is
        // the widget that receives the focus.
        f.fechar->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.perdas, 1);

        // While a correction is shown, and when it gives the focus back, nothing runs.
        f.a->setFocus();
        // The focus moves from a to b, which would normally run both handlers. Both counts stay at
        // 1 because corrige holds them back.
        f.corrige(f.b, QStringLiteral("Valor inválido"));
        QCOMPARE(f.perdas, 1);
        QCOMPARE(f.ganhos, 1);
        QVERIFY(f.b->hasFocus());
        QCOMPARE(ui::shownMessages().last().title, QStringLiteral("Ficha"));
        // The offending text is selected, for the correction to be typed over it.
        f.b->setText(QStringLiteral("32/13/2020"));
        // The focus leaves b first, so that corrige has to bring it back and select the text
        // itself.
        f.a->setFocus();
        f.corrige(f.b, QStringLiteral("Data inválida"));
        QCOMPARE(f.b->selectedText(), QStringLiteral("32/13/2020"));
    }

    // A box corrected while it loses the focus: once the event is over its text is still selected
    // from its first position, so what is typed replaces it (a masked box too).
    void correctionOnLeavingTakesTheTyping_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("plain") << QString() << QStringLiteral("12") << QStringLiteral("12");
        // The mask admits digits and supplies the slashes. After the single 9 the text is not the
        // expected date, so leaving the box triggers the correction.
        QTest::newRow("date") << QStringLiteral("00/00/0000;_") << QStringLiteral("02032020")
                              << QStringLiteral("02/03/2020");
    }
    void correctionOnLeavingTakesTheTyping()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        Ficha f;
        f.a->setInputMask(mascara);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        int mensagens = 0;
        f.aoPerderFoco(f.a, [&] {
            // Stands for a window's validation: any text but the expected one is refused. The
            // first Tab leaves with "9" and is corrected; the second leaves with the right text
            // and adds no message.
            if (f.a->text() != esperado) {
                ++mensagens;
                f.corrige(f.a, QStringLiteral("Valor inválido"));
            }
        });
        f.a->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f.a, QStringLiteral("9"));
        QTest::keyClick(f.a, Qt::Key_Tab);
        QCOMPARE(mensagens, 1);
        // Lets the event loop run, so that whatever was posted while the focus was changing is
        // done. The checks then see the settled focus and selection.
        QTest::qWait(20);
        QVERIFY(f.a->hasFocus());
        // The keys go to whichever widget has the focus, as a user's would. If the selection were
        // lost, the plain row would end with the 9 still beside the 12.
        QTest::keyClicks(QApplication::focusWidget(), digitado);
        QCOMPARE(f.a->text(), esperado);
        QTest::keyClick(f.a, Qt::Key_Tab);
        QCOMPARE(mensagens, 1);
        QVERIFY(f.b->hasFocus());
    }

    // An access key clicks its button at once: keys typed right after it reach what the click
    // opened, not the box that had the focus.
    void accessKeyClicksAtOnce()
    {
        Ficha f;
        // Stands for a command that opens something: the click moves the focus to b.
        QObject::connect(f.novo, &QPushButton::clicked, &f, [&f] { f.b->setFocus(Qt::OtherFocusReason); });
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.a->setFocus();
        QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);
        // No event loop runs between the access key and these keys. A stock Qt button answers its
        // access key with an animated click that comes a moment later, and "12" would then land in
        // a.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QCOMPARE(f.b->text(), QStringLiteral("12"));
        QVERIFY(f.a->text().isEmpty());
    }

    void keyFilter()
    {
        Ficha f;
        f.show();
        f.a->setFocus();
        // 1 passes, a is dropped, 2 passes, the point becomes a comma, 5 passes and x is dropped:
        // "12,5".
        QTest::keyClicks(f.a, QStringLiteral("1a2.5x"));
        QCOMPARE(f.a->text(), QStringLiteral("12,5"));
        // Editing keys must get around the filter, whose function would return 0 for a backspace.
        QTest::keyClick(f.a, Qt::Key_Backspace);
        QCOMPARE(f.a->text(), QStringLiteral("12,"));
    }

    void activationCountsFirstShowingAndRealReturns()
    {
        Ficha f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Showing the window and receiving the activation that follows count together as one.
        QCOMPARE(f.ativacoes, 1);
        QCOMPARE(f.cargas, 1);
        QCOMPARE(f.ativacoesAoCarregar, 0); // loaded before its first activation

        // A plain dialog (a message box, a preview) taking the activation and giving it back.
        {
            QDialog caixa(&f);
            caixa.show();
            // The window system hands over the activation asynchronously, so each step waits for
            // the focus window to change before a count is read.
            QTRY_COMPARE(QGuiApplication::focusWindow(), caixa.windowHandle());
            caixa.hide();
        }
        f.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), f.windowHandle());
        // The return from a plain QDialog is not counted, because that dialog is not a ui::Janela.
        QCOMPARE(f.ativacoes, 1);

        // Another of the system's windows opened from it and closed.
        {
            // The child is itself a ui::Janela, so coming back from it does count: f goes from 1
            // to 2, while the child keeps a count of its own.
            Ficha filha(&f);
            filha.show();
            QTRY_COMPARE(QGuiApplication::focusWindow(), filha.windowHandle());
            QCOMPARE(filha.ativacoes, 1);
            filha.hide();
        }
        f.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), f.windowHandle());
        QCOMPARE(f.ativacoes, 2);

        // Hidden and shown again (a dialog run a second time): a new showing, counted once.
        f.hide();
        f.show();
        // Already counted when show() returns, before the window has the focus. The activation
        // that arrives later must not add to it, which is why the count is read again after the
        // wait.
        QCOMPARE(f.ativacoes, 3);
        QTRY_COMPARE(QGuiApplication::focusWindow(), f.windowHandle());
        QCOMPARE(f.ativacoes, 3);
        QCOMPARE(f.cargas, 1); // what is loaded once stays loaded
    }
};

QTEST_MAIN(tst_Janela)
#include "tst_Janela.moc"
