// The movements window on an account of 1,000,000 movements: its first screen of rows after
// "Selecionar" and its four balances, against plain SQLite running the same sums in-process; the
// statement ("&Extrato") of an account of 100,000 movements, from "Sim" to its first page on the
// screen; and the statement's running-balance walk over those movements in one transaction.

#include "Bench.h"
#include "Gerador.h"
#include "Tela.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>

#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/MessageBox.h"
#include "shell/services/Acesso.h"
#include "shell/services/Tessar.h"
#include "data/AtzMDB_Vardo.h"
#include "data/AtzMdb.h"
#include "accounts/Contas.h"
#include "accounts/frmContasFluxo.h"
#include "accounts/frmIntervalo.h"

namespace
{

using bench::bindText;
using bench::check;

// Day of each account's first movement; the others are spread over the 3650 days that follow.
const QDate Inicio(2015, 1, 1);

// The real schema, three accounts: "001" with `rows` movements, "002" with a tenth of them and
// "003" with a few; credits and debits, one in three reconciled.
void generate(const QString &folder, int rows)
{
    // Unlike in geraRegistro, the folder stays set on return: run opens its windows afterwards and
    // clears it at its end.
    Tessar::PastaDados = folder;
    AtzMdb::MostraProgresso = false;
    QFile(folder + "/dados.mdb").open(QIODevice::WriteOnly);
    AtzMDB_Vardo::AtualizaEstrutura();

    db::Database db = db::Database::open(folder + "/dados.mdb");
    bench::Sorteio sorteio(20240501);
    sqlite3 *h = db::detail::rawHandle(db);
    db::inTransaction(db, [&] {
        // Only "001" is given a BANCARIO here; the other two accounts leave the column out.
        db.execute("INSERT INTO CONTAS_TIPOS (CODIGO, NOME, BANCARIO) VALUES ('001', 'BANCO GRANDE', 1500)");
        db.execute("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('002', 'CAIXA')");
        db.execute("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('003', 'POUPANCA')");
        sqlite3_stmt *s = nullptr;
        check(h,
              sqlite3_prepare_v2(h,
                                 "INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, DESCRICAO, VALOR, DC, CONCILIA, "
                                 "CHEQUE) VALUES (?,?,?,?,?,?,?,?)",
                                 -1, &s, nullptr),
              "prepare");
        // Fills one account through the shared statement, which must be reset after each row
        // before it can be bound again.
        const auto conta = [&](const char *codigo, int n) {
            for (int i = 0; i < n; ++i) {
                // Dates rise evenly with i: in 1,000,000 movements, number 500,000 falls on day
                // 1825, 2019-12-31. The product passes 3.6 billion there, more than a 32-bit int
                // holds, hence the qint64.
                const QDate dia = Inicio.addDays(qint64(i) * 3650 / std::max(n, 1));
                bindText(s, 1, QString::fromLatin1(codigo));
                bindText(s, 2, dia.toString("yyyy-MM-dd"));
                // Times run from 08:00:00 to 17:59:59 and are drawn independently, so within a day
                // they do not follow the order of insertion.
                bindText(s, 3,
                         QString("%1:%2:%3")
                             .arg(8 + sorteio.pick(10), 2, 10, QChar('0'))
                             .arg(sorteio.pick(60), 2, 10, QChar('0'))
                             .arg(sorteio.pick(60), 2, 10, QChar('0')));
                bindText(s, 4, sorteio.nome().left(50));
                // Between 1.00 and 5000.99. The amount is always positive; whether it is a credit
                // or a debit is told by DC alone, about one in three being "D".
                sqlite3_bind_double(s, 5, double(100 + sorteio.next() % 500000) / 100.0);
                bindText(s, 6, sorteio.pick(3) == 0 ? "D" : "C");
                // NULL has to be bound explicitly: sqlite3_reset keeps the bindings, so without it
                // a movement would inherit the "C" of the one before.
                if (sorteio.pick(3) == 0)
                    bindText(s, 7, "C");
                else
                    sqlite3_bind_null(s, 7);
                bindText(s, 8, QString("%1").arg(sorteio.pick(999999), 6, 10, QChar('0')));
                check(h, sqlite3_step(s), "insert");
                sqlite3_reset(s);
            }
        };
        conta("001", rows);
        // At least one movement, even when rows is below 10.
        conta("002", std::max(rows / 10, 1));
        conta("003", 50);
        sqlite3_finalize(s);
    });
}

// The movements window shown, its interval dialog answered as the user answers it once it is up,
// and the account chosen.
void mostra(frmContasFluxo &w, const QString &conta)
{
    // The dialog is answered from a timer because a modal dialog runs an event loop of its own,
    // and code placed after the call that opens it would wait until it closed.
    QTimer intervalo;
    intervalo.setInterval(5);
    QObject::connect(&intervalo, &QTimer::timeout, [&intervalo] {
        if (auto *d = qobject_cast<frmIntervalo *>(QApplication::activeModalWidget())) {
            // Stopped before the click, so that no further tick can press the button again while
            // the dialog closes. The stopped timer also tells the loop below that the dialog was
            // answered.
            intervalo.stop();
            d->findChild<QPushButton *>("cmdOk")->click();
        }
    });
    intervalo.start();
    w.resize(1000, 600);
    w.show();
    // Goes on only when the dialog has been answered and the window itself is the active modal
    // widget; before that the account could be chosen too early.
    while (QApplication::activeModalWidget() != &w || intervalo.isActive())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    auto *contas = w.findChild<QComboBox *>("cboConta");
    // findText wants the whole text of the entry, code and name, as in "002 - CAIXA". A text that
    // is not found gives -1, which leaves the box without a choice.
    contas->setCurrentIndex(contas->findText(conta));
}

// "&Extrato" of account "002" (a tenth of the movements): from "Sim" to the preview's first page
// on the screen, then until every page is laid out.
bool extrato(const QString &path, db::Database &db)
{
    const QString layout = bench::relatorioEnviado("FLU001.rpt");
    if (layout.isEmpty()) {
        bench::info("statement", "not measured: reports/FLU001.rpt not found (set CHEQUES_SOURCE_DIR)");
        return false;
    }
    // QFile::copy does not overwrite, so a layout left from before has to go first. The copy lies
    // beside dados.mdb, where the report control further down loads it.
    QFile::remove(QFileInfo(path).dir().filePath("FLU001.rpt"));
    QFile::copy(layout, QFileInfo(path).dir().filePath("FLU001.rpt"));
    const int movimentos = db.select("SELECT COUNT(*) AS N FROM CONTAS_FLUXO WHERE CONTA = '002'").at(0, "N").toInt();
    Tessar::DefineObjAcesso(std::make_unique<bench::TodosOsDireitos>());
    QList<double> primeira, todas;
    int paginas = 0;
    // Two runs, and median takes the upper of two values, so the slower one is held against the
    // target.
    for (int vez = 0; vez < 2; ++vez) {
        frmContasFluxo w;
        mostra(w, "002 - CAIXA");
        w.findChild<QPushButton *>("cmdOk")->click();
        // Waits for the balance to appear, so that the work started by "Selecionar" does not run
        // into the time of the statement.
        bench::ate([&] { return !w.findChild<QLineEdit *>("txtSaldo")->text().isEmpty(); });

        // The preview runs modally inside the click: watched from a timer of its event loop.
        QElapsedTimer t;
        double primeiraMs = -1, todasMs = -1;
        QTimer olho;
        olho.setInterval(2);
        // The screen is read back only after the view painted: a read back costs the window time.
        bench::Pintura pintura;
        // Only the address is handed over here; the clock starts just before the click, ahead of
        // any paint the filter can see.
        pintura.relogio = &t;
        QObject::connect(&olho, &QTimer::timeout, [&] {
            auto *p = qobject_cast<report::ReportPreview *>(QApplication::activeModalWidget());
            // Ticks that find no modal window, or one of another kind such as the movements
            // window, are passed over until the preview is up.
            if (!p) return;
            QWidget *vista = p->pageView()->viewport();
            // alvo doubles as the mark that the filter is installed, so this happens once per run,
            // on the first tick that finds the preview.
            if (!pintura.alvo) {
                pintura.alvo = vista;
                vista->installEventFilter(&pintura);
            }
            // naTela comes last because it is the costly test; it is reached only after a paint
            // has been seen and a page exists.
            if (primeiraMs < 0 && pintura.pintou && p->pageCount() >= 1 && bench::naTela(vista))
                primeiraMs = double(t.nsecsElapsed()) / 1e6;
            // Not an else: a short statement may have its first page shown and its layout complete
            // in the same tick.
            if (primeiraMs >= 0 && p->layoutComplete()) {
                todasMs = double(t.nsecsElapsed()) / 1e6;
                paginas = p->pageCount();
                // The timer stops before the preview is closed, so no later tick works on a dialog
                // that is going away. reject ends the modal loop, and with it the click on
                // cmdLista returns.
                olho.stop();
                p->reject();
            }
        });
        olho.start();
        // The answer has to be queued before the click, since the question comes up inside it.
        ui::queueAnswers({ui::Answer::Yes});
        t.start();
        ui::clearShownMessages();
        w.findChild<QPushButton *>("cmdLista")->click();
        for (const auto &m : ui::shownMessages())
            if (m.icon != ui::Icon::Question) bench::info("  the window said", m.text);
        ui::queueAnswers({});
        // Still -1 when the preview never came up or never showed its page; the test after the
        // breakdown looks for that value.
        primeira << primeiraMs;
        todas << todasMs;
        w.findChild<QPushButton *>("cmdFechar")->click();
    }
    bench::info(QString("statement of %1 movements: pages").arg(movimentos), QString::number(paginas));
    bench::info("  \"Sim\" to the first page on the screen (ms)", bench::list(primeira));
    bench::info("  \"Sim\" to every page laid out (ms)", bench::list(todas));
    // Where the wait goes: the walk the statement writes first, the rows read, the first page laid out.
    {
        // The three steps are repeated here without the movements window, once each and in the
        // order the statement needs them, with the clock restarted in between. The preview is
        // built but never shown, so the last figure holds no time of the screen.
        QElapsedTimer parte;
        parte.start();
        contas::GravaSaldosCorrentes(db, "002");
        const double caminhada = double(parte.nsecsElapsed()) / 1e6;
        report::ReportControl c;
        c.setReportFileName(QFileInfo(path).dir().filePath("FLU001.rpt"));
        c.setSelectionFormula(contas::FormulaConta("002"));
        parte.restart();
        report::ReportData dados = c.prepare();
        const double leitura = double(parte.nsecsElapsed()) / 1e6;
        parte.restart();
        const report::ReportDocument documento(std::move(dados));
        const report::ReportPreview previa(documento);
        const double pagina = double(parte.nsecsElapsed()) / 1e6;
        bench::info(
            "  of which: running balances written / rows read / first page laid out (ms)",
            QString("%1 / %2 / %3").arg(caminhada, 0, 'f', 0).arg(leitura, 0, 'f', 0).arg(pagina, 0, 'f', 0));
    }
    // Only the first page decides the result; the time until every page is laid out is printed for
    // information.
    if (primeira.contains(-1)) {
        bench::info("  the preview never showed its first page", "MISSED");
        return false;
    }
    return bench::figure(QString("statement of %1 movements: first page shown (median)").arg(movimentos),
                         bench::median(primeira), "ms", 1000);
}

bool run(const bench::Options &options)
{
    // The cast also fails for a plain QCoreApplication, under which widgets cannot be created.
    // Returning false counts the section as missed, not as passed.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        bench::info("accounts", "needs the widgets application: skipped");
        return false;
    }
    bool met = true;
    // Deletes the folder and the database in it when run returns. It is declared before db, so db
    // is destroyed first and the file is closed by then.
    QTemporaryDir dir;
    const QString path = dir.filePath("dados.mdb");
    QElapsedTimer t;
    t.start();
    generate(dir.path(), options.rows);
    bench::info(QString("generated %1 + %2 movements on the real schema").arg(options.rows).arg(options.rows / 10),
                QString("%1 s, %2 MB file")
                    .arg(double(t.elapsed()) / 1000.0, 0, 'f', 1)
                    .arg(double(QFileInfo(path).size()) / 1048576.0, 0, 'f', 0));
    ui::queueAnswers({});

    // The window as the user has it: the interval confirmed, the account chosen, then "Selecionar".
    double primeiraTela = -1, saldosJanela = -1;
    int linhas = 0;
    for (int vez = 0; vez < 3; ++vez) {
        frmContasFluxo w;
        mostra(w, "001 - BANCO GRANDE");
        auto *grade = w.findChild<QTableView *>("Grid1");
        auto *saldo = w.findChild<QLineEdit *>("txtSaldo");
        // Emptied so that text in the field can only come from this selection; the wait for the
        // balances below relies on it.
        saldo->clear();
        QElapsedTimer c;
        c.start();
        w.findChild<QPushButton *>("cmdOk")->click();
        // Rows in the model are not enough: the figure ends when the grid's pixels are on the
        // screen as well.
        bench::ate([&] { return grade->model()->rowCount() > 0 && bench::naTela(grade->viewport()); });
        const double tela = double(c.nsecsElapsed()) / 1e6;
        while (saldo->text().isEmpty())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double tudo = double(c.nsecsElapsed()) / 1e6;
        linhas = grade->model()->rowCount();
        // Each minimum is kept on its own, so the two may come from different runs. With 100 then
        // 130 ms in one run and 80 then 120 ms in another, the rows take 80 ms and the balances 30
        // ms.
        if (primeiraTela < 0 || tela < primeiraTela) primeiraTela = tela;
        if (saldosJanela < 0 || tudo - tela < saldosJanela) saldosJanela = tudo - tela;
        w.findChild<QPushButton *>("cmdFechar")->click();
    }
    bench::info("movements window: rows of account 001", QString::number(linhas));
    // figure stands before && met, here and below, so that it is called and prints its line even
    // after an earlier target was missed.
    met = bench::figure("first screen of rows after Selecionar", primeiraTela, "ms", 150) && met;
    bench::info("the balances shown after the first screen", QString("%1 ms").arg(saldosJanela, 0, 'f', 1));

    db::Database db = db::Database::open(path);
    contas::Saldos s;
    // s keeps the result of the last of the three runs, which is printed next.
    const double saldos = bench::bestMs(3, [&] { s = contas::LeSaldos(db, "001"); });
    bench::info("  processed / reconciled / bank", s.processado.format() + " / " + s.conciliado.format() + " / " +
                                                       (s.bancario ? s.bancario->format() : QString("-")));
    // The same sums in a plain SQLite program, in-process, on a connection of its own.
    const double plano = bench::bestMs(3, [&] {
        // Each run opens and closes a connection of its own inside the timed part, while LeSaldos
        // works on db, which is already open.
        sqlite3 *p = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &p, SQLITE_OPEN_READONLY, nullptr);
        // Credits and debits are summed apart, first over all movements and then over the
        // reconciled ones; the last statement reads the bank's balance, which is stored and not
        // summed.
        for (const char *sql : {"SELECT SUM(VALOR), COUNT(*) FROM CONTAS_FLUXO WHERE CONTA='001' AND DC='C'",
                                "SELECT SUM(VALOR), COUNT(*) FROM CONTAS_FLUXO WHERE CONTA='001' AND DC='D'",
                                "SELECT SUM(VALOR) FROM CONTAS_FLUXO WHERE CONTA='001' AND CONCILIA='C' AND DC='C'",
                                "SELECT SUM(VALOR) FROM CONTAS_FLUXO WHERE CONTA='001' AND CONCILIA='C' AND DC='D'",
                                "SELECT BANCARIO FROM CONTAS_TIPOS WHERE CODIGO='001'"}) {
            sqlite3_stmt *st = nullptr;
            check(p, sqlite3_prepare_v2(p, sql, -1, &st, nullptr), "prepare");
            while (sqlite3_step(st) == SQLITE_ROW)
                sqlite3_column_text(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(p);
    });
    bench::info("four balances / the same sums in plain SQLite, in-process",
                QString("%1 ms / %2 ms").arg(saldos, 0, 'f', 1).arg(plano, 0, 'f', 1));
    met = bench::figure("four balances over plain SQLite", saldos / plano, "x", 2.0) && met;

    met = extrato(path, db) && met;

    // The statement's walk, every movement of the account rewritten, in one transaction.
    int escritas = 0;
    // The account was already walked by extrato, so these runs write over balances that exist.
    // escritas holds the count of the last run and goes into the title of the figure.
    const double caminhada = bench::bestMs(3, [&] { escritas = contas::GravaSaldosCorrentes(db, "002"); });
    bench::info("running balances written (account 002)", QString::number(escritas));
    met = bench::figure(QString("running-balance walk over %1 movements").arg(escritas), caminhada, "ms", 2000) && met;
    Tessar::PastaDados.clear();
    // The peak belongs to the whole process, so generating the data counts too, as does whatever
    // ran before this section.
    met = bench::figure("peak memory", bench::peakMemoryMb(), "MB", 400) && met;
    return met;
}

// Built during static initialisation, so the section is registered before main starts; run itself
// is only stored here.
bench::Register section("accounts", "movements window and statement on an account of 1,000,000 movements", run);

} // namespace
