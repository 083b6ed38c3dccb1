// Mailing list, holidays and receipts on 10,000 rows: the label file of the whole list (from the
// command to the file handed to the print command), and the first screen of the holiday table and
// of the receipts register (from the command to the rows painted), each beside plain SQLite reading
// the same rows in the same run.

#include "Bench.h"
#include "Gerador.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/MessageBox.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "data/AtzMDB_Vardo.h"
#include "data/AtzMdb.h"
#include "mailing/MalaDireta.h"
#include "mailing/frmRecibosAvulso.h"
#include "mailing/frmTabelas.h"

namespace
{

using bench::bindText;
using bench::check;

// Caps the plain reads set beside the two window timings. The windows themselves take no such
// limit, so a change here moves only the plain SQLite numbers.
constexpr int ScreenRows = 25;

void generate(const QString &folder, int rows)
{
    // Global state: the windows timed later are built without being given a path. It therefore
    // stays set after this function returns, until run() clears it.
    Tessar::PastaDados = folder;
    AtzMdb::MostraProgresso = false;
    // Leaves an empty file behind, as the temporary QFile closes at the end of the statement.
    // SQLite accepts a zero-length file as an empty database.
    QFile(folder + "/dados.mdb").open(QIODevice::WriteOnly);
    AtzMDB_Vardo::AtualizaEstrutura();

    db::Database db = db::Database::open(folder + "/dados.mdb");
    // The seed is constant, so equal row counts draw the same data. The draws share one sequence:
    // adding or removing a call in the loop shifts all later values.
    bench::Sorteio sorteio(20240315);
    // The raw handle belongs to db's own connection, so the statements prepared on it run inside
    // the transaction opened below. A second connection would stand outside it.
    sqlite3 *h = db::detail::rawHandle(db);
    // One transaction covers three inserts per row, 30,000 at full size, instead of a commit after
    // each.
    db::inTransaction(db, [&] {
        sqlite3_stmt *mala = nullptr, *feriado = nullptr, *recibo = nullptr;
        check(h,
              sqlite3_prepare_v2(h,
                                 "INSERT INTO MALADIRETA (CÓDIGO, NOME, AC, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, "
                                 "CLASSIFICAÇÃO) VALUES (?, ?, ?, ?, 'JARDIM SÃO JOSÉ', 'SÃO PAULO', 'SP', ?, ?)",
                                 -1, &mala, nullptr),
              "prepare");
        check(h, sqlite3_prepare_v2(h, "INSERT INTO FERIADOS (DATA, MOTIVO) VALUES (?, ?)", -1, &feriado, nullptr),
              "prepare");
        check(h,
              sqlite3_prepare_v2(h,
                                 "INSERT INTO RECIBOS_AVULSO (CÓDIGO, NOME, VALOR, DATA, ASSINANTE, REFERENTE, "
                                 "EXT_VALOR, EXT_MES) VALUES (?, ?, ?, ?, 'JOSÉ DA SILVA', 'ALUGUEL', ?, ?)",
                                 -1, &recibo, nullptr),
              "prepare");
        const char *classes[] = {"CLIENTE", "FORNECEDOR", "AMIGO", "D'ÁGUA"};
        for (int i = 0; i < rows; ++i) {
            // Dates run from 2000-01-01 to 2024-08-21 and then start over: row 9000 has the same
            // date as row 0, so a date does not identify a row.
            const QDate d = QDate(2000, 1, 1).addDays(i % 9000);
            // Codes are four digits with leading zeros: row 0 gets "0001", row 9998 gets "9999"
            // and row 9999 gets "0001" again.
            bindText(mala, 1, QString("%1").arg((i % 9999) + 1, 4, 10, QChar('0')));
            bindText(mala, 2, sorteio.nome());
            bindText(mala, 3, sorteio.nome());
            bindText(mala, 4, QString("RUA DAS ACÁCIAS, %1").arg(i));
            // Draws of 234 and 7 give "10234-007": adding 10000 keeps five digits in front, and
            // the padding keeps three behind.
            bindText(mala, 5, QString("%1-%2").arg(10000 + sorteio.pick(89999)).arg(sorteio.pick(999), 3, 10, QChar('0')));
            // The argument of pick has to follow the length of classes if a class is added or
            // removed.
            bindText(mala, 6, classes[sorteio.pick(4)]);
            check(h, sqlite3_step(mala), "insert");
            // A statement must be reset before its parameters can be bound again. The reset keeps
            // the old bindings, so a parameter skipped in the next turn would silently repeat this
            // row's value.
            sqlite3_reset(mala);
            bindText(feriado, 1, d.toString("yyyy-MM-dd"));
            bindText(feriado, 2, QString("FERIADO %1").arg(i));
            check(h, sqlite3_step(feriado), "insert");
            sqlite3_reset(feriado);
            const db::Currency valor = db::Currency::fromRaw(10000LL * (1 + sorteio.pick(99999)));
            // Only 999 codes exist here, so at 10,000 rows each is shared by ten or more receipts.
            bindText(recibo, 1, QString("%1").arg((i % 999) + 1, 3, 10, QChar('0')));
            bindText(recibo, 2, sorteio.nome());
            sqlite3_bind_double(recibo, 3, valor.toDouble());
            bindText(recibo, 4, d.toString("yyyy-MM-dd"));
            bindText(recibo, 5, "VALOR POR EXTENSO");
            bindText(recibo, 6, "Março");
            check(h, sqlite3_step(recibo), "insert");
            sqlite3_reset(recibo);
        }
        // Finalized inside the lambda, so no statement is still open when the transaction ends.
        for (sqlite3_stmt *s : {mala, feriado, recibo})
            sqlite3_finalize(s);
    });
}

// Plain SQLite: the rows read with one statement, the work of the window beside it.
double plainMs(const QString &path, const char *sql, int limit, const std::function<void(sqlite3_stmt *)> &row)
{
    // Opening and closing stay outside the clock, while preparing the statement is inside it. The
    // three passes share this connection, so later ones can find pages already cached, and the
    // best pass counts.
    sqlite3 *h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    const double ms = bench::bestMs(3, [&] {
        sqlite3_stmt *s = nullptr;
        check(h, sqlite3_prepare_v2(h, sql, -1, &s, nullptr), "prepare");
        // A limit of zero or less reads to the end. The limit is tested before the step, so 25
        // means 25 steps and no 26th row is fetched.
        for (int n = 0; (limit <= 0 || n < limit) && sqlite3_step(s) == SQLITE_ROW; ++n)
            row(s);
        sqlite3_finalize(s);
    });
    sqlite3_close(h);
    return ms;
}

// From the command to the first screen of rows painted.
template <typename Janela> double firstScreenMs()
{
    // Each pass builds a new window, and its destruction at the end of the lambda is timed too.
    return bench::bestMs(3, [] {
        Janela janela;
        janela.show();
        QApplication::processEvents();
        auto *grade = janela.template findChild<QTableView *>("DBGrid1");
        // Grabbing renders the grid at once into a pixmap, so the pass cannot end before the rows
        // are drawn, whatever the screen does.
        grade->viewport()->grab();
    });
}

bool run(const bench::Options &options)
{
    QTemporaryDir dir;
    // Larger requests are cut down: --rows 1000000 still gives 10,000 rows, while --rows 500 gives
    // 500.
    const int rows = std::min(options.rows, 10000);
    QElapsedTimer gen;
    gen.start();
    generate(dir.path(), rows);
    bench::info("generated", QString("%1 mailing rows, holidays and receipts in %2 s").arg(rows).arg(gen.elapsed() / 1000.0, 0, 'f', 1));
    // The print command is a stand-in that ends at once: what is timed is the program's own work.
    QFile lp(dir.path() + "/lp");
    lp.open(QIODevice::WriteOnly);
    lp.write("#!/bin/sh\nexit 0\n");
    lp.close();
    // Without the execute permission the search through PATH would pass over this script and go on
    // to an installed lp.
    lp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes first, so a program started by the bare name lp resolves to the script. The
    // old value is kept for restoring, since the folder disappears with dir.
    qputenv("PATH", dir.path().toLocal8Bit() + ":" + path);
    ui::queueAnswers({});
    bool met = true;

    db::Database db = db::Database::open(dir.path() + "/dados.mdb");
    const double labels = bench::bestMs(3, [&] {
        // The recordset is opened anew in each pass, so the query and its sort count towards the
        // label time.
        db::Recordset rs(db, mailing::FonteOrdenada(mailing::Ordem::Nome));
        mailing::ImprimeEtiquetas(dir.path(), mailing::Etiquetas(rs));
    });
    // The same visible work in a plain program: the rows read, each label formatted (nine lines, the
    // text upper-cased), the file written and `lp` started.
    const QString plainFile = dir.path() + "/plain-etiqueta.txt";
    const double plainLabels = bench::bestMs(3, [&] {
        QString texto;
        plainMs(dir.path() + "/dados.mdb",
                "SELECT NOME, AC, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP FROM MALADIRETA ORDER BY NOME", 0,
                [&](sqlite3_stmt *st) {
                    auto col = [&](int c) {
                        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)))
                            .toUpper();
                    };
                    texto += col(0) + "\r\n" + "A/C.: " + col(1) + "\r\n" + col(2) + "\r\n" + col(3) + "\r\n" +
                             col(4) + " - " + col(5) + "\r\n" + col(6) + "\r\n\r\n\r\n\r\n";
                });
        QFile f(plainFile);
        f.open(QIODevice::WriteOnly);
        f.write(texto.toLatin1());
        f.close();
        // Returns once lp is started, without waiting for it to finish.
        QProcess::startDetached("lp", {"-o", "raw", plainFile});
    });
    // figure() stands to the left of && so that it runs and prints even when an earlier target was
    // missed.
    met = bench::figure(QString("labels of %1 mailing rows written and handed to lp").arg(rows), labels, "ms", 1000) && met;
    bench::info("  plain program: read, format, write the file, start lp (ms)", QString::number(plainLabels, 'f', 1));
    bench::info("  labels over the plain program", QString("%1x").arg(labels / plainLabels, 0, 'f', 2));

    const double holidays = firstScreenMs<frmTabelas>();
    const double plainHolidays = plainMs(dir.path() + "/dados.mdb", "SELECT DATA, MOTIVO FROM FERIADOS", ScreenRows,
                                         [](sqlite3_stmt *s) { sqlite3_column_text(s, 1); });
    met = bench::figure(QString("holiday table on %1 rows: first screen").arg(rows), holidays, "ms", 150) && met;
    bench::info("  plain SQLite reading its first screen", QString("%1 ms").arg(plainHolidays, 0, 'f', 2));

    const double receipts = firstScreenMs<frmRecibosAvulso>();
    const double plainReceipts =
        plainMs(dir.path() + "/dados.mdb", "SELECT CÓDIGO, NOME, DATA, ASSINANTE FROM RECIBOS_AVULSO", ScreenRows,
                [](sqlite3_stmt *s) { sqlite3_column_text(s, 1); });
    met = bench::figure(QString("receipts register on %1 rows: first screen").arg(rows), receipts, "ms", 150) && met;
    bench::info("  plain SQLite reading its first screen", QString("%1 ms").arg(plainReceipts, 0, 'f', 2));

    // A search typed into the holiday box, on the whole table.
    {
        // Built and shown before the clock starts, so only the search is timed.
        frmTabelas janela;
        janela.show();
        QApplication::processEvents();
        auto *loc = janela.findChild<QLineEdit *>("txtLoc");
        const double busca = bench::bestMs(3, [&] {
            // Setting the same text again would not signal a change, so passes two and three would
            // measure nothing without this. The clearing is part of the time.
            loc->clear();
            loc->setText("FERIADO 9999");
        });
        bench::info("holiday search box: a reason near the end", QString("%1 ms").arg(busca, 0, 'f', 1));
    }
    ui::stopAnswering();
    // The environment and the data folder belong to the whole process, so both are put back before
    // returning.
    qputenv("PATH", path);
    Tessar::PastaDados.clear();
    return met;
}

// Constructing this object before main() adds the section to the list; nothing else refers to it.
const bench::Register section("mailing", "mailing labels, holiday table and receipts on 10,000 rows", run);

} // namespace
