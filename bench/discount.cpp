// Discount, simulation and financing: the simulation window's first screen on 100,000 SIMULA rows
// (from the command to its rows and total on the screen, beside a plain Qt window), and the discount window on 100,000 open cheques: "Calcular
// Todos" until its total shows, and "&Confirmar" of 10,000 marked cheques until the window closes;
// each beside plain SQLite doing the same reads and writes in the same run.

#include "Bench.h"
#include "Gerador.h"
#include "Tela.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

#include "platform/db/Database.h"
#include "platform/widgets/MessageBox.h"
#include "shell/services/Tessar.h"
#include "data/AtzMDB_Vardo.h"
#include "data/AtzMdb.h"
#include "discount/frmDesagio.h"
#include "discount/SimulaCalculos.h"
#include "discount/frmSimula.h"

namespace
{

using bench::bindText;
using bench::check;

constexpr int ScreenRows = 25;
// A fixed day keeps the generated dates and terms independent of when the benchmark runs.
const QDate Today(2024, 3, 5);

// The real schema, then the simulations and, with 5,000 clients, the open cheques.
void generate(const QString &folder, int simulations, int cheques)
{
    Tessar::PastaDados = folder;
    AtzMdb::MostraProgresso = false;
    // Only an empty file is made here, and the upgrade on the next line gives it its tables.
    QFile(folder + "/dados.mdb").open(QIODevice::WriteOnly);
    AtzMDB_Vardo::AtualizaEstrutura();

    db::Database db = db::Database::open(folder + "/dados.mdb");
    bench::Sorteio sorteio(20240305);
    sqlite3 *h = db::detail::rawHandle(db);
    // Both tables are filled in one transaction, which avoids a commit for every row.
    db::inTransaction(db, [&] {
        // This count has to agree with the 5000 used for drawing RESPONSAVEL below, because the
        // SQL for marking and settling passes over cheques whose client is missing.
        bench::insereClientes(h, sorteio, 5000);
        sqlite3_stmt *s = nullptr;
        check(h,
              sqlite3_prepare_v2(h,
                                 "INSERT INTO SIMULA (DTBASE, VENCIMENTO, VENC_REAL, VALOR, VRDESAGIO, PRAZO, LIQUIDO, "
                                 "TAXA, PRAZOD, ID, IOF) VALUES (?, ?, ?, ?, ?, ?, ?, 3, 2, ?, ?)",
                                 -1, &s, nullptr),
              "prepare");
        for (int i = 1; i <= simulations; ++i) {
            const QDate base = Today.addDays(-sorteio.pick(30));
            const QDate due = base.addDays(1 + sorteio.pick(180));
            // Amounts are drawn in whole cents and then divided: a draw of 24000 gives 25000
            // cents, or 250.00.
            const double face = double(1000 + sorteio.pick(2000000)) / 100.0;
            // The interest is 0.001 a day, which is 3% over 30 days, on the term plus 2 days.
            // These match the 3 and 2 written into TAXA and PRAZOD. A face value of 250.00 over 28
            // days gives 250 * 0.001 * 30 = 7.50, rounded to whole cents.
            const double juros = double(qRound64(face * 0.001 * (base.daysTo(due) + 2) * 100)) / 100.0;
            bindText(s, 1, base.toString("yyyy-MM-dd"));
            bindText(s, 2, due.toString("yyyy-MM-dd"));
            bindText(s, 3, due.toString("yyyy-MM-dd"));
            sqlite3_bind_double(s, 4, face);
            sqlite3_bind_double(s, 5, juros);
            sqlite3_bind_int(s, 6, int(base.daysTo(due)));
            sqlite3_bind_double(s, 7, face - juros);
            // TAXA and PRAZOD are literals in the statement and take no parameter number, so ID is
            // parameter 8 although it is the tenth column.
            sqlite3_bind_int(s, 8, i);
            sqlite3_bind_double(s, 9, 0.5);
            check(h, sqlite3_step(s), "insert");
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        // The pointer s is reused, which is possible because the first statement has been
        // finalized.
        check(h,
              sqlite3_prepare_v2(h,
                                 "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, SACADO, BANCO, AGENCIA, CONTA, "
                                 "CHEQUE, DTBASE, VENCIMENTO, VENC_REAL, VALOR, STATUS) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,'AB')",
                                 -1, &s, nullptr),
              "prepare");
        for (int i = 1; i <= cheques; ++i) {
            const QDate base = Today.addDays(-sorteio.pick(60));
            // The base date can lie further back than the term is long, so some cheques are
            // already due on Today: 50 days back with a term of 20 falls 30 days before it.
            const QDate due = base.addDays(15 + sorteio.pick(120));
            sqlite3_bind_int(s, 1, i);
            bindText(s, 2, QString("%1").arg(1 + sorteio.pick(5000), 8, 10, QChar('0')));
            // Parameters 3 to 10, from SACADO to VENC_REAL, are left to this call. The loop itself
            // binds 1, 2 and 11, so a change in the column order has to be made in both places.
            bench::bindDadosCheque(s, sorteio, base, due);
            sqlite3_bind_double(s, 11, double(1000 + sorteio.pick(2000000)) / 100.0);
            check(h, sqlite3_step(s), "insert");
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    });
}

// Plain SQLite on a file: a statement stepped to its end (or its first limit rows).
double plainMs(const QString &path, const std::function<void(sqlite3 *)> &work)
{
    // Opening and closing the connection stay outside the timer. SQLite reads the schema only when
    // a statement first needs it, so that cost does fall within the measured work. Without the
    // create flag, a missing file is not silently made.
    sqlite3 *h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    QElapsedTimer t;
    t.start();
    work(h);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(h);
    return ms;
}

void exec(sqlite3 *h, const char *sql)
{
    // The statement itself is passed as the description, so a failure can be traced to its SQL.
    check(h, sqlite3_exec(h, sql, nullptr, nullptr, nullptr), sql);
}

// Processes events until the condition holds (or 60 s pass).
void espera(const std::function<bool()> &condicao)
{
    // Running out of time is not reported to the caller, which simply goes on with whatever the
    // window shows by then. The condition is tested before any event is processed, so one that
    // already holds returns at once.
    QElapsedTimer t;
    t.start();
    while (!condicao() && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Enters 3% a month and 2 extra days and applies them. The plain SQL uses the same terms as 0.03 /
// 30 and + 2, so the two must be changed together. Each new discount window is configured again.
void configura(frmDesagio &janela)
{
    janela.findChild<QLineEdit *>("txtTxMensal")->setText("3,00%");
    janela.findChild<QLineEdit *>("txtDias")->setText("2");
    janela.findChild<QPushButton *>("cmdConfig")->click();
}

bool run(const bench::Options &options)
{
    QTemporaryDir dir;
    // The requested size is capped at 100,000 and a smaller request is kept: 5,000 rows give 5,000
    // cheques, all of them confirmed later.
    const int rows = std::min(options.rows, 100000);
    const int confirmed = std::min(rows, 10000);
    const QString path = dir.path() + "/dados.mdb";
    QElapsedTimer gen;
    gen.start();
    generate(dir.path(), rows, rows);
    bench::info("generated", QString("%1 simulations and %1 open cheques in %2 s").arg(rows).arg(gen.elapsed() / 1000.0, 0, 'f', 1));
    ui::queueAnswers({});
    bool met = true;

    // The simulation window: from the command to its first screen of rows and its total on the
    // screen, against a plain Qt window showing the same list and the same sum.
    if (!bench::JanelaQt::disponivel()) {
        bench::info("the plain Qt window needs Qt's SQLite driver (Debian libqt6sql6-sqlite)", "MISSED");
        return false;
    }
    QList<double> simula, simulaQt;
    QString totalJanela, totalQt;
    // The two windows take turns within each round, and the plain one is destroyed before the
    // simulation window opens.
    for (int i = 0; i < 3; ++i) {
        {
            bench::JanelaQt qt(path);
            // The plain window is given the module's own list, order and total statements, so a
            // change to them reaches both sides of the comparison.
            simulaQt << qt.abre(discount::SqlListaSimula + discount::OrdemListaSimula, discount::SqlTotalSimula);
            totalQt = qt.total()->text();
        }
        std::unique_ptr<frmSimula> janela;
        QTableView *grade = nullptr;
        QLabel *total = nullptr;
        // Opening counts as finished only when rows and total are both there and on the screen.
        // "R$ 0,00" stands for a sum not yet in, which works because the generated amounts never
        // add up to zero.
        simula << bench::ateQue(
            [&] {
                janela = std::make_unique<frmSimula>();
                grade = bench::filho<QTableView>(janela.get(), "dgrCheques");
                total = bench::filho<QLabel>(janela.get(), "lblTotal");
                janela->show();
            },
            [&] {
                return grade->model()->rowCount() > 0 && total->text() != QLatin1String("R$ 0,00") &&
                       bench::naTela(grade->viewport()) && bench::naTela(total);
            });
        totalJanela = total->text();
    }
    bench::info("  total shown by the window / by the plain Qt window", totalJanela + " / " + totalQt);
    met = bench::razao(QString("simulation list on %1 rows: first rows and total").arg(rows), simula, simulaQt,
                       2.0) && met;
    const double plainSimula = plainMs(path, [](sqlite3 *h) {
        sqlite3_stmt *s = nullptr;
        check(h,
              sqlite3_prepare_v2(h,
                                 "SELECT dtbase,vencimento,venc_real,valor,vrdesagio,iof,liquido,taxa,prazo,prazod,id "
                                 "FROM simula ORDER BY venc_real,liquido LIMIT 25",
                                 -1, &s, nullptr),
              "prepare");
        while (sqlite3_step(s) == SQLITE_ROW)
            sqlite3_column_text(s, 0);
        sqlite3_finalize(s);
    });
    bench::info("  plain SQLite reading its first screen", QString("%1 ms").arg(plainSimula, 0, 'f', 2));

    // Plain SQLite marking every open cheque with a client, on a copy of the file.
    const QString copia = dir.path() + "/plain.mdb";
    // The copy is taken before the discount window touches the file, so plain SQLite starts from
    // the same unmarked cheques and its updates don't reach the real data.
    QFile::copy(path, copia);
    const double plainMarca = plainMs(copia, [](sqlite3 *h) {
        exec(h, "BEGIN");
        // A cheque of 1000.00 with 28 days between DTBASE and VENC_REAL gets PRAZO 30, DESCONTO 30
        // * (0.001 * 1000) = 30 and VRDESAGIO 970. The condition on DESAGIO leaves cheques that
        // are already marked alone.
        exec(h, "UPDATE CHEQUES_RECEBIDOS SET DESCONTO = round((julianday(VENC_REAL) - julianday(DTBASE) + 2) * "
                "(0.03 / 30 * VALOR), 4), CPMF = 0, VRDESAGIO = round(VALOR - (julianday(VENC_REAL) - "
                "julianday(DTBASE) + 2) * (0.03 / 30 * VALOR), 4), PRAZO = julianday(VENC_REAL) - julianday(DTBASE) "
                "+ 2, DESAGIO = '*' WHERE STATUS = 'AB' AND DESAGIO IS NULL AND RESPONSAVEL IN (SELECT CODIGO FROM "
                "CLIENTES)");
        exec(h, "COMMIT");
        exec(h, "SELECT SUM(VRDESAGIO) FROM CHEQUES_RECEBIDOS WHERE DESAGIO = '*' AND STATUS = 'AB'");
    });

    // The discount window: "Calcular Todos" until the total shows.
    double marca = 0;
    QString total;
    {
        frmDesagio janela;
        janela.show();
        QApplication::processEvents();
        configura(janela);
        auto *lbl = janela.findChild<QLabel *>("lblTotal");
        // The zero total has to be showing before the click, because the end of the marking is
        // recognized by the text changing away from it.
        espera([&] { return lbl->text() == "R$ 0,00"; });
        QElapsedTimer t;
        t.start();
        janela.findChild<QPushButton *>("cmdDesagioTodos")->click();
        espera([&] { return lbl->text() != "R$ 0,00"; });
        // grab() renders the grid into a pixmap straight away, which brings the drawing of the
        // marked rows into the measured time.
        janela.findChild<QTableView *>("dgrCheques")->viewport()->grab();
        marca = double(t.nsecsElapsed()) / 1e6;
        total = lbl->text();
    }
    db::Database db = db::Database::open(path);
    const int marcados = db.scalar("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS WHERE DESAGIO = '*'").toInt();
    met = bench::figure(QString("discount window on %1 open cheques: mark all with its total").arg(rows), marca, "ms",
                        1000) && met;
    bench::info("  cheques marked, total", QString("%1, %2").arg(marcados).arg(total));
    bench::info("  plain SQLite marking the same cheques and summing", QString("%1 ms").arg(plainMarca, 0, 'f', 1));

    // "&Confirmar" of 10,000 marked cheques, in one transaction, until the window has closed.
    db.execute("UPDATE CHEQUES_RECEBIDOS SET DESAGIO = Null WHERE CODIGO > ?", {confirmed});
    // QFile::copy refuses to overwrite, so the old copy has to go first. The new one is taken
    // after the marks were reduced, which gives plain SQLite the same cheques to settle.
    QFile::remove(copia);
    QFile::copy(path, copia);
    const double plainConfirma = plainMs(copia, [](sqlite3 *h) {
        exec(h, "BEGIN");
        exec(h, "UPDATE CHEQUES_RECEBIDOS SET LIQUIDO = VRDESAGIO, DESAGIO = NULL, TAXA = 3, STATUS = 'LI' WHERE "
                "DESAGIO = '*' AND STATUS = 'AB' AND RESPONSAVEL IN (SELECT CODIGO FROM CLIENTES)");
        exec(h, "COMMIT");
    });
    double confirma = 0;
    {
        frmDesagio janela;
        janela.show();
        QApplication::processEvents();
        configura(janela);
        QApplication::processEvents();
        // The confirmation is answered from this queue. It has to be filled before the click, as
        // click() returns only after its handler has finished.
        ui::queueAnswers({ui::Answer::Yes});
        QElapsedTimer t;
        t.start();
        janela.findChild<QPushButton *>("cmdOk")->click();
        confirma = double(t.nsecsElapsed()) / 1e6;
        if (janela.isVisible()) bench::info("  the window did not close", "MISSED");
    }
    // Every cheque was generated as 'AB' and the plain update ran on the copy, so each 'LI' found
    // here comes from the window's confirmation.
    const int liquidados = db.scalar("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS WHERE STATUS = 'LI'").toInt();
    met = bench::figure(QString("discount window: confirm of %1 marked cheques").arg(confirmed), confirma, "ms", 1000) &&
          met;
    bench::info("  cheques settled", QString::number(liquidados));
    bench::info("  plain SQLite settling the same cheques", QString("%1 ms").arg(plainConfirma, 0, 'f', 1));
    // A fast time is worth nothing if cheques were left out, so a differing count fails the
    // section.
    if (liquidados != confirmed) {
        bench::info("  settled count differs", "MISSED");
        met = false;
    }
    ui::stopAnswering();
    // Clears the shared static path before the temporary folder is removed on return.
    Tessar::PastaDados.clear();
    return met;
}

const bench::Register section("discount", "simulation list on 100,000 rows; discount window on 100,000 open cheques",
                              run);

} // namespace
