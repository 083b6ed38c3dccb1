// The movements window on an account of 1,000,000 movements: its first screen of rows after
// "Selecionar" and its four balances, against the sqlite3 shell running the same sums; and the
// statement's running-balance walk over an account of 100,000 movements in one transaction.

#include "Bench.h"
#include "Gerador.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>

#include "platform/db/Database.h"
#include "platform/widgets/MessageBox.h"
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

// A fixed first day keeps the generated movements the same whatever day the benchmark runs.
const QDate Inicio(2015, 1, 1);

// The real schema, three accounts: "001" with `rows` movements, "002" with a tenth of them and
// "003" with a few; credits and debits, one in three reconciled.
void generate(const QString &folder, int rows)
{
    // Stays set after this function returns, since the window opened later needs the folder too;
    // run clears it at its end.
    Tessar::PastaDados = folder;
    AtzMdb::MostraProgresso = false;
    // Creates the empty file that the upgrade then fills with tables; SQLite takes a file of zero
    // length as a new database.
    QFile(folder + "/dados.mdb").open(QIODevice::WriteOnly);
    AtzMDB_Vardo::AtualizaEstrutura();

    db::Database db = db::Database::open(folder + "/dados.mdb");
    bench::Sorteio sorteio(20240501);
    sqlite3 *h = db::detail::rawHandle(db);
    db::inTransaction(db, [&] {
        // Only this account is given a BANCARIO value; the other two leave the column out.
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
        // Fills one account through the shared prepared statement, so it has to be called before
        // the finalize below.
        const auto conta = [&](const char *codigo, int n) {
            for (int i = 0; i < n; ++i) {
                // Spreads n movements evenly, in date order, over 3650 days. With n = 1,000,000,
                // movement 500,000 falls on day 1825, 2019-12-31; with n = 50 they lie 73 days
                // apart. The product reaches about 3.65 billion, more than a 32-bit int holds,
                // hence qint64.
                const QDate dia = Inicio.addDays(qint64(i) * 3650 / std::max(n, 1));
                bindText(s, 1, QString::fromLatin1(codigo));
                bindText(s, 2, dia.toString("yyyy-MM-dd"));
                // Times run from 08:00:00 to 17:59:59 and are drawn freely, so movements of one
                // day are not inserted in order of time.
                bindText(s, 3,
                         QString("%1:%2:%3")
                             .arg(8 + sorteio.pick(10), 2, 10, QChar('0'))
                             .arg(sorteio.pick(60), 2, 10, QChar('0'))
                             .arg(sorteio.pick(60), 2, 10, QChar('0')));
                bindText(s, 4, sorteio.nome().left(50));
                // Amounts from 1.00 to 5000.99.
                sqlite3_bind_double(s, 5, double(100 + sorteio.next() % 500000) / 100.0);
                bindText(s, 6, sorteio.pick(3) == 0 ? "D" : "C");
                // The null has to be bound explicitly: sqlite3_reset keeps the old bindings, and a
                // row would otherwise inherit the "C" of the row before it.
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
        // A tenth of the rows, but at least one, so that a very small run still leaves this
        // account something to walk over.
        conta("002", std::max(rows / 10, 1));
        conta("003", 50);
        sqlite3_finalize(s);
    });
}

// The sqlite3 shell running SQL on the file, its output thrown away; milliseconds, or -1.
double shellMs(const QString &shell, const QString &path, const QString &sql)
{
    // Doubles as the mark that no run has finished yet, which is why the comparison below tests
    // for a negative value first.
    double best = -1;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        // Started before the process, so the figure includes launching the shell and opening the
        // file.
        t.start();
        p.start(shell, {"-readonly", path, sql});
        // One failed run, or one longer than ten minutes, discards the earlier ones too and
        // answers -1.
        if (!p.waitForFinished(600000) || p.exitCode() != 0) return -1;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (best < 0 || ms < best) best = ms;
    }
    return best;
}

bool run(const bench::Options &options)
{
    // The section creates real widgets, which need a QApplication. Being skipped returns false, so
    // it counts as a missed target.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        bench::info("accounts", "needs the widgets application: skipped");
        return false;
    }
    bool met = true;
    // Deletes the folder when run returns. It is declared before the database opened further down,
    // so that connection is destroyed first and no longer holds the file.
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
        // The interval dialog answered as the user answers it, once it is up.
        QTimer relogio;
        // The dialog is modal and holds up the code that opened it, so the answer has to come from
        // a timer that keeps firing while it is up.
        relogio.setInterval(5);
        QObject::connect(&relogio, &QTimer::timeout, [&relogio] {
            if (auto *d = qobject_cast<frmIntervalo *>(QApplication::activeModalWidget())) {
                // Stopped before the click so that no second click follows; the stopped timer also
                // tells the wait below that the dialog was answered.
                relogio.stop();
                d->findChild<QPushButton *>("cmdOk")->click();
            }
        });
        relogio.start();
        frmContasFluxo w;
        w.resize(1000, 600);
        w.show();
        // Two conditions, because the window is ready only when the interval dialog has been
        // answered and the window itself is the active modal one again.
        while (QApplication::activeModalWidget() != &w || relogio.isActive())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        auto *conta = w.findChild<QComboBox *>("cboConta");
        conta->setCurrentIndex(conta->findText("001 - BANCO GRANDE"));
        auto *grade = w.findChild<QTableView *>("Grid1");
        auto *saldo = w.findChild<QLineEdit *>("txtSaldo");
        // Emptied so that any text appearing here later marks the arrival of the balances.
        saldo->clear();
        QElapsedTimer c;
        c.start();
        w.findChild<QPushButton *>("cmdOk")->click();
        // repaint draws at once, without waiting for the event loop, so the time read next
        // includes the rows being painted but not the balances still to come.
        grade->viewport()->repaint();
        const double tela = double(c.nsecsElapsed()) / 1e6;
        // The balances are filled in by later events, so the loop has to turn for them to appear.
        while (saldo->text().isEmpty())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double tudo = double(c.nsecsElapsed()) / 1e6;
        linhas = grade->model()->rowCount();
        if (primeiraTela < 0 || tela < primeiraTela) primeiraTela = tela;
        // Kept apart from the best first screen, so the two minimums may come from different
        // passes. A pass with 80 ms to the rows and 200 ms in all counts 120 ms here.
        if (saldosJanela < 0 || tudo - tela < saldosJanela) saldosJanela = tudo - tela;
        w.findChild<QPushButton *>("cmdFechar")->click();
    }
    bench::info("movements window: rows of account 001", QString::number(linhas));
    // The figure stands to the left of && so that it is measured and printed even after an earlier
    // target was missed.
    met = bench::figure("first screen of rows after Selecionar", primeiraTela, "ms", 150) && met;
    bench::info("the balances shown after the first screen", QString("%1 ms").arg(saldosJanela, 0, 'f', 1));

    db::Database db = db::Database::open(path);
    contas::Saldos s;
    const double saldos = bench::bestMs(3, [&] { s = contas::LeSaldos(db, "001"); });
    bench::info("  processed / reconciled / bank", s.processado.format() + " / " + s.conciliado.format() + " / " +
                                                       (s.bancario ? s.bancario->format() : QString("-")));
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty()) {
        bench::info("sqlite3 shell", "not found: no comparison");
    } else {
        // All five statements go to one shell process, so its start is paid once per run and not
        // once per sum.
        const double plano = shellMs(
            shell, path,
            "SELECT SUM(VALOR), COUNT(*) FROM CONTAS_FLUXO WHERE CONTA='001' AND DC='C'; "
            "SELECT SUM(VALOR), COUNT(*) FROM CONTAS_FLUXO WHERE CONTA='001' AND DC='D'; "
            "SELECT SUM(VALOR) FROM CONTAS_FLUXO WHERE CONTA='001' AND CONCILIA='C' AND DC='C'; "
            "SELECT SUM(VALOR) FROM CONTAS_FLUXO WHERE CONTA='001' AND CONCILIA='C' AND DC='D'; "
            "SELECT BANCARIO FROM CONTAS_TIPOS WHERE CODIGO='001';");
        bench::info("four balances / the same sums in the sqlite3 shell",
                    QString("%1 ms / %2 ms").arg(saldos, 0, 'f', 1).arg(plano, 0, 'f', 1));
        // A failed shell run gives -1 and leaves the result as it was. Otherwise 300 ms against
        // 200 ms gives 1.5, within the limit of 2.
        if (plano > 0) met = bench::figure("four balances over the shell", saldos / plano, "x", 2.0) && met;
    }

    // The statement's walk, every movement of the account rewritten, in one transaction.
    int escritas = 0;
    // Runs on the account with a tenth of the rows: 100,000 movements when the option is
    // 1,000,000.
    const double caminhada = bench::bestMs(3, [&] { escritas = contas::GravaSaldosCorrentes(db, "002"); });
    bench::info("running balances written (account 002)", QString::number(escritas));
    met = bench::figure(QString("running-balance walk over %1 movements").arg(escritas), caminhada, "ms", 2000) && met;
    Tessar::PastaDados.clear();
    // The peak belongs to the whole process, so it includes generating the data and any section
    // run earlier.
    met = bench::figure("peak memory", bench::peakMemoryMb(), "MB", 400) && met;
    return met;
}

// run lives in the unnamed namespace, so each section can use that same name without a clash when
// linked.
bench::Register section("accounts", "movements window and statement on an account of 1,000,000 movements", run);

} // namespace
