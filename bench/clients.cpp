// The client register on 100,000 clients and 1,000,000 cheques: the window opened to its first
// record on the screen and the quick search's list, each beside a plain Qt window on the same
// table; the navigator's moves and the next code of "&Novo" beside plain SQLite.

#include "Bench.h"
#include "Gerador.h"
#include "Tela.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Navegador.h"
#include "shell/services/Tessar.h"
#include "shell/services/frmBusca.h"
#include "data/AtzMDB_Vardo.h"
#include "data/AtzMdb.h"
#include "clients/Clientes.h"
#include "clients/frmClientes.h"

namespace
{

using bench::bindText;
using bench::check;

// The generator draws cheque owners from this same number, so the clients inserted and the codes
// given to cheques cover one range.
constexpr int Clientes = 100000;
// One screen's worth of rows. It caps both what plain SQLite steps through in the name search and
// what primeiraTela inspects in the grid, so the two are measured on the same amount.
constexpr int ScreenRows = 25;

// Builds the file the way the program would: an empty file, the program's own schema upgrade, then
// bulk rows through the raw SQLite handle. The steps depend on each other, since the inserts need
// the tables that the upgrade creates. The client count is fixed, and only the number of cheques
// follows the caller.
void generate(const QString &folder, int cheques)
{
    Tessar::PastaDados = folder;
    AtzMdb::MostraProgresso = false;
    // SQLite accepts a file of zero bytes as an empty database, so creating it is enough for the
    // upgrade to start from nothing. The temporary QFile closes at the end of this statement,
    // before the upgrade opens the file.
    QFile(folder + "/dados.mdb").open(QIODevice::WriteOnly);
    AtzMDB_Vardo::AtualizaEstrutura();
    db::Database db = db::Database::open(folder + "/dados.mdb");
    bench::Sorteio sorteio(20261226);
    sqlite3 *h = db::detail::rawHandle(db);
    // A single transaction holds all the inserts. Without it SQLite would commit every row by
    // itself, and generating a million cheques would take far longer than the measurements. The
    // handle belongs to db, so statements run on it take part in the transaction.
    db::inTransaction(db, [&] {
        bench::insereClientes(h, sorteio, Clientes);
        sqlite3_stmt *s = nullptr;
        check(h,
              sqlite3_prepare_v2(
                  h, "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, VALOR, STATUS) VALUES (?,?,?,?)",
                  -1, &s, nullptr),
              "prepare");
        for (int i = 1; i <= cheques; ++i) {
            sqlite3_bind_int64(s, 1, i);
            // The code is text padded to eight digits: a draw of 41 becomes 42 and is stored as
            // "00000042". Equal width makes text order agree with numeric order, which a MAX over
            // such codes depends on.
            bindText(s, 2, QString("%1").arg(1 + sorteio.pick(Clientes), 8, 10, QChar('0')));
            sqlite3_bind_double(s, 3, 100.0 + sorteio.pick(10000));
            bindText(s, 4, sorteio.status());
            check(h, sqlite3_step(s), "insert");
            // A stepped statement must be reset before it can be bound again. The old bindings
            // survive the reset, but each round overwrites all four.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    });
}

// Milliseconds of plain SQLite stepping through a statement's first rows.
double plainMs(sqlite3 *h, const char *sql, int rows)
{
    // Preparing and finalizing lie inside the measured part, so each of the three rounds includes
    // compiling the statement.
    return bench::bestMs(3, [&] {
        sqlite3_stmt *s = nullptr;
        check(h, sqlite3_prepare_v2(h, sql, -1, &s, nullptr), "prepare");
        // The loop ends at the row limit or at the end of the result, whichever comes first. For a
        // query that has to sort, the first step already carries the whole sort, so a small limit
        // doesn't make it cheap. Fetching each column as text makes SQLite really deliver the
        // values.
        for (int i = 0; i < rows && sqlite3_step(s) == SQLITE_ROW; ++i)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                sqlite3_column_text(s, c);
        sqlite3_finalize(s);
    });
}

// repaint() paints at once instead of queueing a request, and processEvents() then delivers what
// is pending. The window must already be shown, because Qt ignores repaint() on a hidden widget.
void pinta(QWidget &w)
{
    w.repaint();
    QCoreApplication::processEvents();
}

// Generates the data once, then measures the opening, the navigator, the next code and the quick
// search on that same file. The result is true only if every target was reached.
bool run(const bench::Options &options)
{
    bool met = true;
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    generate(dir.path(), options.rows);
    bench::info(QString("generated %1 clients and %2 cheques").arg(Clientes).arg(options.rows),
                QString("%1 s").arg(double(t.elapsed()) / 1000.0, 0, 'f', 1));
    db::Database db = db::Database::open(Tessar::ArquivoDados());
    sqlite3 *h = db::detail::rawHandle(db);
    ui::queueAnswers({});

    if (!bench::JanelaQt::disponivel()) {
        bench::info("the plain Qt window needs Qt's SQLite driver (Debian libqt6sql6-sqlite)", "MISSED");
        return false;
    }
    // From the menu's command to the first client's record on the screen, against a plain Qt window
    // listing the table; the plain window is closed before the register opens, which locks the file.
    QList<double> abre, abreQt;
    // Each round times the plain window and then the register, so that neither side alone profits
    // from warmed caches. The inner braces destroy the plain window before the register is built.
    for (int i = 0; i < 3; ++i) {
        {
            bench::JanelaQt qt(Tessar::ArquivoDados());
            abreQt << qt.abre("SELECT * FROM CLIENTES");
        }
        std::unique_ptr<frmClientes> w;
        QLineEdit *nome = nullptr;
        // The command fills nome, so it has to run before the condition is first evaluated. The
        // condition wants text in the field as well as the field on the screen, since a window
        // painted without its record doesn't count as opened.
        abre << bench::ateQue(
            [&] {
                w = std::make_unique<frmClientes>();
                nome = bench::filho<QLineEdit>(w.get(), "txtNome");
                w->show();
            },
            [&] { return !nome->text().isEmpty() && bench::naTela(nome); });
    }
    // PTBR is not one of SQLite's built-in collations, so this query runs on the handle taken from
    // db and not on a bare connection of its own.
    const double abrePlano = plainMs(h, "SELECT * FROM CLIENTES ORDER BY NOME COLLATE PTBR LIMIT 1", 1);
    bench::info("plain SQLite, first client by name (ms)", QString::number(abrePlano, 'f', 1));
    // The measuring call stands to the left of "&& met" so that it still runs and reports after an
    // earlier target was missed. The other way round, short-circuiting would drop the remaining
    // figures.
    met = bench::razao("client window opened, first record shown", abre, abreQt, 2.0) && met;
    met = bench::figure("client window opened, first record shown (median)", bench::median(abre), "ms", 150) && met;

    // "Last" pressed at once after the opening waits for the rest of the keys.
    double ultimoLogo = 1e9;
    for (int i = 0; i < 3; ++i) {
        // Every round needs a new window, because the wait being measured exists only while the
        // keys are still loading. One paint is let through first, which keeps the opening itself
        // out of the time.
        frmClientes w;
        w.show();
        pinta(w);
        QElapsedTimer passo;
        passo.start();
        w.findChild<ui::Navegador *>("Data1")->ultimo();
        pinta(w);
        ultimoLogo = std::min(ultimoLogo, double(passo.nsecsElapsed()) / 1e6);
    }
    bench::info("navigator: last record pressed at once after the opening",
                QString("%1 ms (waits for the rest of the keys)").arg(ultimoLogo, 0, 'f', 1));

    {
        frmClientes w;
        w.show();
        pinta(w);
        auto *nav = w.findChild<ui::Navegador *>("Data1");
        // Pairing a label with a member function pointer lets one loop body time and report all
        // three moves.
        struct Move {
            const char *name;
            void (ui::Navegador::*move)();
        };
        for (const Move &m : {Move{"last", &ui::Navegador::ultimo}, Move{"first", &ui::Navegador::primeiro},
                              Move{"next", &ui::Navegador::proximo}}) {
            const double ms = bench::bestMs(5, [&] {
                // "Next" has to start from the same record each time, otherwise five rounds would
                // walk five records down the table. The return to the first record is inside the
                // measured part, so this figure covers both moves and one paint.
                if (m.move == &ui::Navegador::proximo) nav->primeiro();
                (nav->*m.move)();
                pinta(w);
            });
            met = bench::figure(QString("navigator: %1 record shown").arg(m.name), ms, "ms", 50) && met;
        }

        // "&Novo": the record set read again, the next code past the clients and the cheques.
        const double codigo = bench::bestMs(3, [&] { clientes::ProximoCodigo(db); });
        // The two MAX queries are timed separately and added, as the next code must lie past the
        // highest code in both tables.
        const double codigoPlano = plainMs(h, "SELECT MAX(CODIGO) FROM CLIENTES", 1) +
                                   plainMs(h, "SELECT MAX(RESPONSAVEL) FROM CHEQUES_RECEBIDOS", 1);
        bench::info("next code / plain SQLite MAX of both columns",
                    QString("%1 ms / %2 ms").arg(codigo, 0, 'f', 1).arg(codigoPlano, 0, 'f', 1));
        met = bench::figure("next code on 100,000 clients and the cheques", codigo, "ms", 150) && met;
        auto *novo = w.findChild<QPushButton *>("cmdNovo");
        auto *fechar = w.findChild<QPushButton *>("cmdFechar");
        const double entrada = bench::bestMs(3, [&] {
            novo->click();
            pinta(w);
            // The answer is queued before the click because click() runs its handler to the end
            // before returning, leaving no later moment to reply to a question. Closing brings the
            // window back for the next round.
            ui::queueAnswers({ui::Answer::Yes});
            fechar->click();
        });
        bench::info("\"&Novo\" pressed to the empty entry painted", QString("%1 ms").arg(entrada, 0, 'f', 1));
    }

    // The quick search of the register: the list opened, then a name searched, each to its first
    // screen of rows.
    {
        // frmBusca is constructed without arguments, so its columns and table are handed over here
        // beforehand. The call is part of the timed command, as it belongs to opening the search.
        auto prepara = [] {
            busca::Prepara({{"Cliente", "Nome", "60"},
                            {"Código", "Codigo", "8"},
                            {"CPF/CNPJ", "CPF", "18"},
                            {"Telefone", "Telefone", "14"}},
                           "Clientes");
        };
        // Counts the rows of the first screen whose first column holds text, so rows that exist
        // but are still blank don't pass as loaded. An empty model gives 0, and the result never
        // exceeds ScreenRows.
        auto primeiraTela = [](QTableView *grade) {
            auto *m = grade->model();
            int n = 0;
            for (int r = 0; r < std::min(ScreenRows, m->rowCount()); ++r)
                if (!m->data(m->index(r, 0)).toString().isEmpty()) ++n;
            return n;
        };
        int linhas = 0;
        const QString lista = "SELECT Nome, Codigo, CPF, Telefone FROM Clientes ORDER BY Nome";
        // A pattern that begins with a wildcard can't be narrowed by an index on the name, so the
        // search has to examine the names throughout the table.
        const QString achados = "SELECT Nome, Codigo, CPF, Telefone FROM Clientes WHERE Nome LIKE '%SILVA%' "
                                "ORDER BY Nome";
        QList<double> abreBusca, abreBuscaQt, procura, procuraQt;
        for (int i = 0; i < 3; ++i) {
            {
                bench::JanelaQt qt(Tessar::ArquivoDados());
                abreBuscaQt << qt.abre(lista);
                procuraQt << qt.troca(achados);
            }
            std::unique_ptr<frmBusca> b;
            QTableView *grade = nullptr;
            abreBusca << bench::ateQue(
                [&] {
                    prepara();
                    b = std::make_unique<frmBusca>();
                    grade = bench::filho<QTableView>(b.get(), "List1");
                    b->show();
                },
                [&] { return primeiraTela(grade) > 0 && bench::naTela(grade->viewport()); });
            auto *texto = bench::filho<QLineEdit>(b.get(), "Text1");
            // The text is set before the timer starts, so only the search started by cmdOK_Click
            // is measured.
            texto->setText("SILVA");
            // The grid still holds the full list when the search begins, so having rows proves
            // nothing. The first row must contain "SILVA" before the new result counts as shown.
            procura << bench::ateQue([&] { b->cmdOK_Click(); },
                                     [&] {
                                         return primeiraTela(grade) > 0 &&
                                                grade->model()->data(grade->model()->index(0, 0)).toString().contains("SILVA") &&
                                                bench::naTela(grade->viewport());
                                     });
            linhas = primeiraTela(grade);
        }
        met = bench::razao("quick search list opened, first screen", abreBusca, abreBuscaQt, 2.0) && met;
        const double procuraPlano = plainMs(h,
                                            "SELECT NOME, CODIGO, CPF, TELEFONE FROM CLIENTES WHERE NOME "
                                            "LIKE '%SILVA%' ORDER BY NOME COLLATE PTBR",
                                            ScreenRows);
        bench::info("plain SQLite, search by name SILVA, first screen (ms)", QString("%1 (%2 rows in the window)")
                                                                                .arg(procuraPlano, 0, 'f', 1)
                                                                                .arg(linhas));
        met = bench::razao("quick search by name SILVA, first screen", procura, procuraQt, 2.0) && met;
        met = bench::figure("quick search by name on 100,000 clients, first screen (median)",
                            bench::median(procura), "ms", 200) && met;
    }
    ui::stopAnswering();
    db.close();
    // PastaDados is static and shared with the other sections, and the temporary folder disappears
    // when run() returns, so the path must not outlive it.
    Tessar::PastaDados.clear();
    return met;
}

// Constructing this object at namespace scope hands run over during static initialization, before
// main() starts.
const bench::Register reg("clients", "client register on 100,000 clients and 1,000,000 cheques", run);

} // namespace
