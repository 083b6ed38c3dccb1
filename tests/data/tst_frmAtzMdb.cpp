/*
 * Drives the modal window frmAtzMdb, which starts the database update once it is shown and closes
 * by itself when the work ends. One test checks the layout of a window that is built but not run;
 * the others run it through mostra on an outdated file, on a missing file and on a file locked by
 * another connection. Captions travel from the update through AtzMdb::LabelProgresso to the
 * window's label, and an observer sees each step. MostraProgresso, the message queue, the error
 * reporter and the busy timeout are shared state, so the tests put them back.
 */
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include "Apoio.h"
#include "Dump.h"
#include "Principal.h"
#include "platform/db/Database.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "data/frmAtzMdb.h"

namespace
{

QLabel *legenda(const frmAtzMdb &w)
{
    return w.findChild<QLabel *>(QStringLiteral("lblDescriçãoAtz"));
}

// Shows the window as its callers do and returns once it has closed by itself.
void mostra(frmAtzMdb &w)
{
    // A window that never closed would hang the test: end it after a generous time.
    QTimer::singleShot(60000, &w, [&w] { w.done(-1); });
    // exec runs its own event loop until the window ends itself. If the timer has to end it, the
    // result is -1 rather than Accepted. The window is also the timer's context, so a timer still
    // pending when the window is destroyed doesn't fire.
    w.exec();
}

QString dump(const QString &caminho)
{
    // The handle is released on return, which matters because atualizaEFechaSozinha runs the
    // update again on the same file.
    db::Database d = db::Database::open(caminho);
    return dumpCatalogo(d);
}

} // namespace

class TestFrmAtzMdb : public QObject
{
    Q_OBJECT
  private slots:
    void init()
    {
        // Starts each test with no prepared answers and no recorded messages, so shownMessages
        // holds just what that test caused.
        ui::queueAnswers({});
        ui::clearShownMessages();
    }
    void cleanup()
    {
        ui::stopAnswering();
        // The reporter set in falhaVaiAoRelatorDeErros captures local variables by reference, so
        // it must not outlive that test.
        ui::setErrorReporter({});
    }
    void janelaComoDesenhada();
    void atualizaEFechaSozinha();
    void falhaVaiAoRelatorDeErros();
    void arquivoEmUsoPorOutroPrograma();
};

void TestFrmAtzMdb::janelaComoDesenhada()
{
    frmAtzMdb w;
    QCOMPARE(w.windowTitle(), QStringLiteral(" Atualizando e Corrigindo Banco de Dados"));
    // 6315 x 1605 twips, fixed; no close, minimise or maximise button.
    QCOMPARE(w.minimumSize(), QSize(421, 107));
    // At 15 twips to the pixel, 6315 / 15 = 421 and 1605 / 15 = 107. Minimum and maximum being
    // equal is what keeps the window from being resized.
    QCOMPARE(w.maximumSize(), QSize(421, 107));
    QVERIFY(!(w.windowFlags() &
              (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
    QVERIFY(w.isModal());

    const auto filho = [&](const char *nome) { return w.findChild<QWidget *>(QString::fromUtf8(nome)); };
    const struct {
        const char *nome;
        QRect lugar; // an empty size: sized to its text
    } elementos[] = {
        {"Frame1", {8, 0, 406, 97}},   {"Image1", {8, 16, 32, 32}},         {"Label1", {48, 16, 0, 0}},
        {"Label3", {48, 40, 345, 33}}, {"lblDescriçãoAtz", {48, 72, 0, 0}},
    };
    for (const auto &e : elementos) {
        QWidget *x = filho(e.nome);
        QVERIFY2(x, e.nome);
        // Positions are relative to the parent, which is Frame1 for the image and the labels, so
        // moving the frame wouldn't change them.
        QCOMPARE(x->pos(), e.lugar.topLeft());
        // Entries of size 0 x 0 are checked for position only, since their size depends on the
        // font in use.
        if (!e.lugar.size().isEmpty()) QCOMPARE(x->size(), e.lugar.size());
    }
    QCOMPARE(filho("Image1")->parentWidget(), filho("Frame1"));

    const struct {
        const char *nome, *texto;
        double pontos;
        bool negrito;
    } rotulos[] = {
        {"Label1", "Aguarde... Otimizando o banco de dados...", 9.75, true},
        {"Label3", "Esta operação poderá demorar alguns minutos. No entanto, não interrompa o sistema.", 8.25,
         false},
        {"lblDescriçãoAtz", "Aguarde...", 8.25, false},
    };
    for (const auto &r : rotulos) {
        auto *l = qobject_cast<QLabel *>(filho(r.nome));
        QVERIFY2(l, r.nome);
        QCOMPARE(l->parentWidget(), filho("Frame1"));
        QCOMPARE(l->text(), QString::fromUtf8(r.texto));
        QCOMPARE(l->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(l->font().pointSizeF(), r.pontos);
        QCOMPARE(l->font().bold(), r.negrito);
    }
    // The whole of Label1's text shows on its one line; Label3 wraps into its two.
    QVERIFY(filho("Label1")->width() >= filho("Label1")->sizeHint().width());
    QVERIFY(qobject_cast<QLabel *>(filho("Label3"))->wordWrap());
    QCOMPARE(legenda(w)->palette().color(QPalette::WindowText), QColor(0, 0, 128));
}

void TestFrmAtzMdb::atualizaEFechaSozinha()
{
    PastaDeDados pasta;
    pasta.touch(QStringLiteral("dados.mdb"));
    QStringList legendas;
    bool visivelAposEsc = false, visivelAposFechar = false;
    // The first pass brings an empty file up to the schema; the second finds it already up to
    // date. Both must report the same steps and leave the same catalogue. Each pass has a window
    // of its own, so the label reference must move to the new one.
    for (int vez = 1; vez <= 2; ++vez) {
        frmAtzMdb w;
        QCOMPARE(legenda(w)->text(), QStringLiteral("Aguarde..."));
        legendas.clear();
        // The observer is called in the middle of the update, while exec is still running, which
        // is how the test can act on a busy window.
        AtzMdb::setObservadorProgresso([&](const QString &l) {
            if (legendas.isEmpty()) { // while the window works, Esc and the close do nothing
                // A failing comparison here leaves just the lambda, not the test. What Esc and the
                // close did is therefore noted in flags and checked after the window has gone.
                QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                                        : Qt::ArrowCursor,
                         Qt::WaitCursor);
                QTest::keyClick(&w, Qt::Key_Escape);
                visivelAposEsc = w.isVisible();
                w.close();
                visivelAposFechar = w.isVisible();
            }
            // Repaints wait for the next frame, but every step's caption is in the label at once.
            if (legenda(w)->text() != l) legendas << QStringLiteral("(rótulo sem ") + l + QLatin1Char(')');
            legendas << l;
        });
        mostra(w);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(visivelAposEsc);
        QVERIFY(visivelAposFechar);
        QVERIFY(!w.isVisible());
        // Override cursors form a stack in Qt; none may remain, or the whole application would
        // keep the wait cursor.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(AtzMdb::MostraProgresso);
        // The window is closed but not yet destroyed at this point, so the reference still points
        // to its label.
        QCOMPARE(AtzMdb::LabelProgresso.data(), legenda(w));
        // The observer adds a marked entry whenever the label lags behind the caption announced,
        // so an empty list means that the two agreed at each step.
        QCOMPARE(legendas.filter(QStringLiteral("(rótulo sem ")), QStringList());
        QCOMPARE(legendas.first(), QStringLiteral("Atualizando CONFIG"));
        QCOMPARE(legendas.last(), QStringLiteral("Verificando CONFIG"));
        // Every table and saved query of the schema passes through the label, also on the second, idle run.
        for (const char *nome :
             {"CHEQUES_RECEBIDOS", "CLIENTES", "CONTAS_FLUXO", "CONTAS_TIPOS", "FERIADOS", "MALADIRETA",
              "RECIBOS_AVULSO", "RELATORIOS", "SIMULA", "CONTAS_CREDITOS", "CONTAS_DEBITOS", "QSACADO"})
            QVERIFY2(legendas.contains(QStringLiteral("Atualizando ") + QString::fromUtf8(nome)), nome);
        QCOMPARE(dump(pasta.dados()), dumpGuardado());
        QVERIFY2(!pasta.temErrLog(), pasta.errLog().constData());
    }
    // The closed window's label is gone; the guarded reference knows it.
    QVERIFY(AtzMdb::LabelProgresso.isNull());
    QVERIFY(ui::shownMessages().isEmpty());
    // The run leaves this flag on, as checked above; it is switched off so that it doesn't carry
    // over to the next test.
    AtzMdb::MostraProgresso = false;
}

void TestFrmAtzMdb::falhaVaiAoRelatorDeErros()
{
    PastaDeDados pasta; // no "dados.mdb"
    QStringList contextos;
    int numero = 0;
    ui::setErrorReporter([&](const QString &contexto, const std::exception &e) {
        contextos << contexto;
        // Engine errors alone carry a number; a different exception would leave numero at 0 and
        // fail the comparison below.
        if (const auto *erro = dynamic_cast<const db::EngineError *>(&e)) numero = erro->number();
        return 0;
    });
    frmAtzMdb w;
    mostra(w);
    // Exactly one report, naming the handler where the error was caught. A missing file goes to
    // the reporter and leaves neither a message nor an err.log.
    QCOMPARE(contextos, QStringList{"frmAtzMdb - Form_Activate"});
    QCOMPARE(numero, db::err::FileNotFound);
    QVERIFY(!w.isVisible());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(ui::shownMessages().isEmpty());
    QVERIFY(!pasta.temErrLog());
    AtzMdb::MostraProgresso = false;
}

void TestFrmAtzMdb::arquivoEmUsoPorOutroPrograma()
{
    PastaDeDados pasta;
    const QString p = pasta.write(QStringLiteral("dados.mdb"), {});
    {
        db::Database d = db::Database::open(p);
        // One small table is far from the full schema, so an update that got through would change
        // the file's bytes.
        d.execute(QStringLiteral("CREATE TABLE CONFIG (CPMF CURRENCY);"));
    }
    QFile f(p);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();

    // With no waiting time the locked file is refused at once. The setting is static and outlasts
    // this test, hence the 3000 put back below.
    db::Database::setBusyTimeout(0);
    sqlite3 *outro = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(p).constData(), &outro, SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    // An exclusive transaction keeps the update's own connection from reading or writing until the
    // ROLLBACK.
    QCOMPARE(sqlite3_exec(outro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ui::queueAnswers({ui::Answer::Ok});
    // Starts as the wait cursor so that the comparison with the arrow passes only if the value was
    // really read after the run. No override cursor counts as the arrow.
    Qt::CursorShape cursorNaMensagem = Qt::WaitCursor;
    {
        frmAtzMdb w;
        mostra(w);
        QVERIFY(!w.isVisible());
        cursorNaMensagem =
            QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    }
    sqlite3_exec(outro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(outro);
    db::Database::setBusyTimeout(3000);

    QCOMPARE(ui::shownMessages().size(), 1);
    const ui::ShownMessage m = ui::shownMessages().first();
    QCOMPARE(
        m.text,
        QStringLiteral("Os arquivos de dados estão abertos no momento.\rFeche todas as janelas do sistema e "
                       "tente novamente."));
    QCOMPARE(m.title, QStringLiteral("Compactação de Dados"));
    QCOMPARE(m.icon, ui::Icon::Information);
    QCOMPARE(m.buttons, ui::Buttons::Ok);
    QCOMPARE(cursorNaMensagem, Qt::ArrowCursor);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compares the file with the bytes read before the lock: a refused update must leave no trace
    // in it.
    QCOMPARE(f.readAll(), antes);
    QVERIFY(!pasta.temErrLog());
    AtzMdb::MostraProgresso = false;
}

CHEQUES_DATA_TEST(TestFrmAtzMdb)
#include "tst_frmAtzMdb.moc"
