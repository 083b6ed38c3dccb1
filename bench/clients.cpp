// The client register on 100,000 clients and 1,000,000 cheques: the window opened to its first
// record, the navigator's moves, the next code of "&Novo" and the quick search by name, each
// against plain SQLite doing the same reading.

#include "Bench.h"
#include "Gerador.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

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

// Fixed, whatever the rows option says: that option sets only the number of cheques here.
constexpr int Clientes = 100000;
constexpr int ScreenRows = 25;

// Prepares the file for this section: full clients, and cheques reduced to the four columns filled
// here. It leaves Tessar::PastaDados set, because the windows and run itself find the file through
// it.
void generate(const QString &folder, int cheques)
{
    Tessar::PastaDados = folder;
    AtzMdb::MostraProgresso = false;
    QFile(folder + "/dados.mdb").open(QIODevice::WriteOnly);
    AtzMDB_Vardo::AtualizaEstrutura();
    db::Database db = db::Database::open(folder + "/dados.mdb");
    bench::Sorteio sorteio(20261226);
    sqlite3 *h = db::detail::rawHandle(db);
    db::inTransaction(db, [&] {
        // Uses the same generator as the cheques below, so changing the number of clients changes
        // the cheques as well.
        bench::insereClientes(h, sorteio, Clientes);
        sqlite3_stmt *s = nullptr;
        check(h,
              sqlite3_prepare_v2(
                  h, "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, VALOR, STATUS) VALUES (?,?,?,?)",
                  -1, &s, nullptr),
              "prepare");
        for (int i = 1; i <= cheques; ++i) {
            sqlite3_bind_int64(s, 1, i);
            // Codes run from "00000001" to "00100000", the same form insereClientes writes, so
            // here every cheque names a registered client.
            bindText(s, 2, QString("%1").arg(1 + sorteio.pick(Clientes), 8, 10, QChar('0')));
            sqlite3_bind_double(s, 3, 100.0 + sorteio.pick(10000));
            bindText(s, 4, sorteio.status());
            check(h, sqlite3_step(s), "insert");
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    });
}

// Milliseconds of plain SQLite stepping through a statement's first rows.
double plainMs(sqlite3 *h, const char *sql, int rows)
{
    // Preparing and finalizing are inside the timed part; the connection is already open, so
    // opening the file is not.
    return bench::bestMs(3, [&] {
        sqlite3_stmt *s = nullptr;
        check(h, sqlite3_prepare_v2(h, sql, -1, &s, nullptr), "prepare");
        // Stops after the rows asked for. A statement that has to sort still reads all its matches
        // before giving the first row, so a small limit does not make it cheap.
        for (int i = 0; i < rows && sqlite3_step(s) == SQLITE_ROW; ++i)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                sqlite3_column_text(s, c);
        sqlite3_finalize(s);
    });
}

void pinta(QWidget &w)
{
    // repaint draws immediately; turning the event loop afterwards delivers what was queued in the
    // meantime, so the time taken covers both.
    w.repaint();
    QCoreApplication::processEvents();
}

bool run(const bench::Options &options)
{
    bool met = true;
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    generate(dir.path(), options.rows);
    bench::info(QString("generated %1 clients and %2 cheques").arg(Clientes).arg(options.rows),
                QString("%1 s").arg(double(t.elapsed()) / 1000.0, 0, 'f', 1));
    // Opened through the program's own layer and kept for the whole section; the plain statements
    // run on this same connection.
    db::Database db = db::Database::open(Tessar::ArquivoDados());
    sqlite3 *h = db::detail::rawHandle(db);
    ui::queueAnswers({});

    // From the menu's command to the first client's record painted.
    double abre = bench::bestMs(3, [&] {
        // Created and destroyed inside the timed function, so the figure covers closing the window
        // as well as opening it.
        frmClientes w;
        w.show();
        pinta(w);
        if (w.findChild<QLineEdit *>("txtNome")->text().isEmpty()) std::fprintf(stderr, "no record shown\n");
    });
    // PTBR is not one of SQLite's built-in collations, so this needs the handle taken from
    // db::Database; a bare connection would fail to prepare it.
    const double abrePlano = plainMs(h, "SELECT * FROM CLIENTES ORDER BY NOME COLLATE PTBR LIMIT 1", 1);
    bench::info("window opened / plain SQLite, first client by name",
                QString("%1 ms / %2 ms").arg(abre, 0, 'f', 1).arg(abrePlano, 0, 'f', 1));
    met = bench::figure("client window opened, first record shown", abre, "ms", 150) && met;

    // "Last" pressed at once after the opening waits for the rest of the keys.
    double ultimoLogo = 1e9;
    for (int i = 0; i < 3; ++i) {
        // A new window on each pass, opened before the clock starts: a window already used could
        // have all its keys loaded, and the wait to be measured would be gone.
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
        // Pairs the printed name with the method to call, so that one loop can time all three
        // moves.
        struct Move {
            const char *name;
            void (ui::Navegador::*move)();
        };
        for (const Move &m : {Move{"last", &ui::Navegador::ultimo}, Move{"first", &ui::Navegador::primeiro},
                              Move{"next", &ui::Navegador::proximo}}) {
            const double ms = bench::bestMs(5, [&] {
                // Without going back first, five runs of "next" would walk on to the sixth record.
                // This way each goes from the first to the second, and the time includes the step
                // back.
                if (m.move == &ui::Navegador::proximo) nav->primeiro();
                (nav->*m.move)();
                pinta(w);
            });
            met = bench::figure(QString("navigator: %1 record shown").arg(m.name), ms, "ms", 50) && met;
        }

        // "&Novo": the record set read again, the next code past the clients and the cheques.
        const double codigo = bench::bestMs(3, [&] { clientes::ProximoCodigo(db); });
        // Two separate statements added together, because the next code has to lie past both the
        // clients and the codes named by cheques.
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
            // The answer is queued before the click because click runs its handlers before
            // returning, leaving no later moment to give it. Leaving the entry is part of the time
            // taken.
            ui::queueAnswers({ui::Answer::Yes});
            fechar->click();
        });
        bench::info("\"&Novo\" pressed to the empty entry painted", QString("%1 ms").arg(entrada, 0, 'f', 1));
    }

    // The quick search of the register: the list opened, then a name searched, each to its first
    // screen of rows.
    {
        // Describes the search's columns and table. Prepara is not given a window, so it has to
        // run before each frmBusca is constructed.
        auto prepara = [] {
            busca::Prepara({{"Cliente", "Nome", "60"},
                            {"Código", "Codigo", "8"},
                            {"CPF/CNPJ", "CPF", "18"},
                            {"Telefone", "Telefone", "14"}},
                           "Clientes");
        };
        auto primeiraTela = [](QTableView *grade) {
            auto *m = grade->model();
            int n = 0;
            // Reading the first column through the model makes it supply those rows within the
            // timed part. The count is of rows with text there: ten rows with one blank give 9,
            // and never more than ScreenRows.
            for (int r = 0; r < std::min(ScreenRows, m->rowCount()); ++r)
                if (!m->data(m->index(r, 0)).toString().isEmpty()) ++n;
            return n;
        };
        int linhas = 0;
        const double abreBusca = bench::bestMs(3, [&] {
            prepara();
            frmBusca b;
            b.show();
            pinta(b);
            linhas = primeiraTela(b.findChild<QTableView *>("List1"));
        });
        bench::info("quick search opened, first screen",
                    QString("%1 ms (%2 rows)").arg(abreBusca, 0, 'f', 1).arg(linhas));
        prepara();
        // One window serves the three searches and is opened outside the clock, so only the search
        // and its painting are timed.
        frmBusca b;
        b.show();
        pinta(b);
        auto *texto = b.findChild<QLineEdit *>("Text1");
        const double procura = bench::bestMs(3, [&] {
            texto->setText("SILVA");
            // Called directly instead of through a button; the search runs with the text just set.
            b.cmdOK_Click();
            pinta(b);
            linhas = primeiraTela(b.findChild<QTableView *>("List1"));
        });
        // A pattern that begins with % cannot use an index to find its matches, so SQLite has to
        // examine names throughout the table. The columns follow the order given to Prepara.
        const double procuraPlano = plainMs(h,
                                            "SELECT NOME, CODIGO, CPF, TELEFONE FROM CLIENTES WHERE NOME "
                                            "LIKE '%SILVA%' ORDER BY NOME COLLATE PTBR",
                                            ScreenRows);
        bench::info("search by name SILVA / plain SQLite, first screen", QString("%1 ms / %2 ms (%3 rows)")
                                                                             .arg(procura, 0, 'f', 1)
                                                                             .arg(procuraPlano, 0, 'f', 1)
                                                                             .arg(linhas));
        met =
            bench::figure("quick search by name on 100,000 clients, first screen", procura, "ms", 200) && met;
    }
    ui::stopAnswering();
    // Closed before the temporary folder is deleted on return, so that no open connection stands
    // in the way of removing the file.
    db.close();
    Tessar::PastaDados.clear();
    return met;
}

// The object exists for its constructor, which runs at program start and adds the section; nothing
// refers to reg afterwards.
const bench::Register reg("clients", "client register on 100,000 clients and 1,000,000 cheques", run);

} // namespace
