// The cheque register on 1,000,000 cheques: what a status tab does (the list's total, the list
// itself, its first screen of rows and today's totals), against the sqlite3 shell running the
// same selection.

#include "Bench.h"
#include "Gerador.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <random>

#include "platform/db/Currency.h"
#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "shell/services/Tessar.h"
#include "data/AtzMDB_Vardo.h"
#include "data/AtzMdb.h"
#include "cheques/ChequeLista.h"

namespace
{

using bench::bindText;
using bench::check;

constexpr int ScreenRows = 25; // the rows the register's grid shows at once
const QDate Today(2024, 3, 5);

// The real schema, then 5,000 clients and the cheques (a few of them without a client).
void generate(const QString &folder, int rows)
{
    Tessar::PastaDados = folder;
    AtzMdb::MostraProgresso = false;
    QFile(folder + "/dados.mdb").open(QIODevice::WriteOnly);
    AtzMDB_Vardo::AtualizaEstrutura();
    Tessar::PastaDados.clear();

    db::Database db = db::Database::open(folder + "/dados.mdb");
    bench::Sorteio sorteio(20240305);
    auto pick = [&](int n) { return sorteio.pick(n); };
    const int clients = 5000;
    sqlite3 *h = db::detail::rawHandle(db);
    db::inTransaction(db, [&] {
        bench::insereClientes(h, sorteio, clients);
        sqlite3_stmt *s = nullptr;
        check(
            h,
            sqlite3_prepare_v2(h,
                               "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, SACADO, BANCO, AGENCIA, "
                               "CONTA, CHEQUE, DTBASE, VENCIMENTO, VENC_REAL, VALOR, STATUS, CPF, LIQUIDO, "
                               "DMAIS, TAXA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,2,2.5)",
                               -1, &s, nullptr),
            "prepare");
        for (int i = 1; i <= rows; ++i) {
            const qint64 cents = 1000 + qint64(sorteio.next() % 2000000);
            const QDate base = Today.addDays(-pick(1800));
            const QDate due = base.addDays(15 + pick(120));
            sqlite3_bind_int64(s, 1, i);
            // One cheque in a thousand names a client that is not registered.
            bindText(s, 2,
                     QString("%1").arg(pick(1000) == 0 ? 99999999 : 1 + pick(clients), 8, 10, QChar('0')));
            bench::bindDadosCheque(s, sorteio, base, due);
            sqlite3_bind_double(s, 11, double(cents) / 100.0);
            bindText(s, 12, sorteio.status());
            bindText(s, 13,
                     QString("%1.%2.%3-%4")
                         .arg(pick(999), 3, 10, QChar('0'))
                         .arg(pick(999), 3, 10, QChar('0'))
                         .arg(pick(999), 3, 10, QChar('0'))
                         .arg(pick(99), 2, 10, QChar('0')));
            sqlite3_bind_double(s, 14, double(cents - cents / 20) / 100.0);
            check(h, sqlite3_step(s), "insert");
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    });
}

// The sqlite3 shell running SQL on the file, its output thrown away; milliseconds, or -1.
double shellMs(const QString &shell, const QString &path, const QString &sql)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(shell, {"-readonly", path, sql});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

struct Case {
    const char *name;
    QString statusAba;
    cheques::OrdemLista ordem;
    QString sacado;     // the filter's drawer text, or empty for no filter
    QString plainWhere; // the same selection in SQLite's own SQL, for the shell
    QString plainOrder;
};

bool run(const bench::Options &options)
{
    bool met = true;
    QTemporaryDir dir;
    const QString path = dir.filePath("dados.mdb");
    QElapsedTimer t;
    t.start();
    generate(dir.path(), options.rows);
    bench::info(QString("generated %1 cheques on the real schema").arg(options.rows),
                QString("%1 s, %2 MB file")
                    .arg(double(t.elapsed()) / 1000.0, 0, 'f', 1)
                    .arg(double(QFileInfo(path).size()) / 1048576.0, 0, 'f', 0));
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty()) bench::info("sqlite3 shell", "not found: no comparison");

    db::Database db = db::Database::open(path);
    const QString columns =
        "CHEQUES_RECEBIDOS.RESPONSAVEL, CLIENTES.NOME, CHEQUES_RECEBIDOS.CPF, CHEQUES_RECEBIDOS.SACADO, "
        "CHEQUES_RECEBIDOS.BANCO, CHEQUES_RECEBIDOS.AGENCIA, CHEQUES_RECEBIDOS.CONTA, "
        "CHEQUES_RECEBIDOS.CHEQUE, "
        "CHEQUES_RECEBIDOS.DTBASE, CHEQUES_RECEBIDOS.VENCIMENTO, CHEQUES_RECEBIDOS.VENC_REAL, "
        "CHEQUES_RECEBIDOS.VALOR, CHEQUES_RECEBIDOS.LIQUIDO, CHEQUES_RECEBIDOS.STATUS, "
        "CHEQUES_RECEBIDOS.OBSERVACAO, CHEQUES_RECEBIDOS.CODIGO";
    const QList<Case> cases = {
        {"tab Abertos, order of entry (the opening)", "AB", cheques::OrdemLista::Clientes, "",
         "CHEQUES_RECEBIDOS.STATUS = 'AB'", "CHEQUES_RECEBIDOS.CODIGO"},
        {"tab Todos, by real due date", cheques::TodosStatus, cheques::OrdemLista::Vencimento, "", "",
         "CHEQUES_RECEBIDOS.VENC_REAL"},
        {"tab Liquidados, by value", "LI", cheques::OrdemLista::Valor, "", "CHEQUES_RECEBIDOS.STATUS = 'LI'",
         "CHEQUES_RECEBIDOS.VALOR"},
        {"tab Abertos, drawer filter SILVA, by cheque", "AB", cheques::OrdemLista::Cheque, "SILVA",
         "CHEQUES_RECEBIDOS.SACADO LIKE '%SILVA%' AND CHEQUES_RECEBIDOS.STATUS = 'AB'",
         "CHEQUES_RECEBIDOS.CHEQUE"},
    };

    for (const Case &c : cases) {
        bench::info(c.name, "");
        Tessar::RegistroFiltro filtro;
        filtro.Ativo = true;
        filtro.Texto2 = c.sacado;
        const cheques::Lista l = cheques::AtivaFiltro(filtro, c.statusAba, c.ordem);

        double totalMs = 0, listMs = 0, screenMs = 0, todayMs = 0;
        int rows = 0;
        QString total;
        const double whole = bench::bestMs(3, [&] {
            QElapsedTimer step;
            step.start();
            {
                db::Recordset aux(db, l.sqlTotal); // the window's AuxiliarSQL
                aux.moveFirst();
                total = cheques::legendaTotal(aux.eof() ? QVariant() : aux.value("Total"));
            }
            totalMs = double(step.nsecsElapsed()) / 1e6;
            step.restart();
            db::Recordset list(db, l.sqlLista);
            db::RecordsetModel model(&list);
            rows = model.rowCount();
            listMs = double(step.nsecsElapsed()) / 1e6;
            step.restart();
            int cells = 0;
            for (int r = 0; r < std::min(ScreenRows, rows); ++r)
                for (int col = 0; col < model.columnCount(); ++col)
                    if (!model.data(model.index(r, col)).toString().isEmpty()) ++cells;
            screenMs = double(step.nsecsElapsed()) / 1e6;
            step.restart();
            db.select("select sum(valor) as TVALOR, SUM(LIQUIDO) AS TLIQUIDO FROM CHEQUES_RECEBIDOS WHERE "
                      "DTBASE = ?",
                      {Today});
            todayMs = double(step.nsecsElapsed()) / 1e6;
            Q_UNUSED(cells);
        });
        bench::info("  rows listed, total", QString("%1, %2").arg(rows).arg(total));
        bench::info("  total / list keys / first screen / today's totals", QString("%1 / %2 / %3 / %4 ms")
                                                                               .arg(totalMs, 0, 'f', 1)
                                                                               .arg(listMs, 0, 'f', 1)
                                                                               .arg(screenMs, 0, 'f', 1)
                                                                               .arg(todayMs, 0, 'f', 1));
        met = bench::figure("  first screen of rows after the list query", screenMs, "ms", 150) && met;

        if (shell.isEmpty()) continue;
        const QString where = c.plainWhere.isEmpty() ? QString() : " WHERE " + c.plainWhere;
        const QString whereAlone = QString(c.plainWhere).replace("CHEQUES_RECEBIDOS.", "");
        const QString sql =
            "SELECT SUM(VALOR) FROM CHEQUES_RECEBIDOS" +
            (whereAlone.isEmpty() ? QString() : " WHERE " + whereAlone) + "; SELECT " + columns +
            " FROM CHEQUES_RECEBIDOS INNER JOIN CLIENTES ON CHEQUES_RECEBIDOS.RESPONSAVEL = CLIENTES.CODIGO" +
            where + " ORDER BY " + c.plainOrder +
            "; SELECT SUM(VALOR), SUM(LIQUIDO) FROM CHEQUES_RECEBIDOS WHERE DTBASE = '" +
            Today.toString("yyyy-MM-dd") + "';";
        double best = -1;
        for (int i = 0; i < 3; ++i) {
            const double ms = shellMs(shell, path, sql);
            if (ms >= 0 && (best < 0 || ms < best)) best = ms;
        }
        const int plainRows = db.scalar("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS INNER JOIN CLIENTES ON "
                                        "CHEQUES_RECEBIDOS.RESPONSAVEL = CLIENTES.CODIGO" +
                                        (where.isEmpty() ? QString() : QString(where).replace("%", "*")))
                                  .toInt();
        bench::info("  register (whole) / sqlite3 shell, same selection",
                    QString("%1 ms / %2 ms, %3 / %4 rows")
                        .arg(whole, 0, 'f', 1)
                        .arg(best, 0, 'f', 1)
                        .arg(rows)
                        .arg(plainRows));
        if (best > 0) met = bench::figure("  register over the shell", whole / best, "x", 2.0) && met;
        if (plainRows != rows) {
            bench::info("  the rows differ from the shell's", "MISSED");
            met = false;
        }
    }

    // "Localizar Cheque nº": a prefix typed into the search box, on the opening list.
    {
        Tessar::RegistroFiltro filtro;
        const cheques::Lista l = cheques::AtivaFiltro(filtro, "AB", cheques::OrdemLista::Clientes);
        db::Recordset list(db, l.sqlLista);
        list.moveFirst();
        for (const char *prefix : {"12", "99998"}) {
            const cheques::Condicao c = cheques::CondicaoLocalizarCheque(prefix);
            bool found = false;
            const double ms = bench::bestMs(3, [&] {
                list.moveFirst();
                found = list.findFirst(c.sql, c.parametros);
            });
            bench::info(
                QString("search box: first cheque beginning with %1").arg(prefix),
                QString("%1 ms (row %2)").arg(ms, 0, 'f', 1).arg(found ? list.absolutePosition() : -1));
        }
    }

    // What the window reads once, when its entry face is first uncovered.
    double combos = bench::bestMs(1, [&] {
        for (const char *sql :
             {"Select Banco From Cheques_Recebidos Where IsNull(Banco)=False Group By Banco Order By Banco",
              "Select Agencia From Cheques_Recebidos Where IsNull(Agencia)=False Group By Agencia Order by "
              "Agencia",
              "Select Conta From Cheques_Recebidos Where IsNull(Conta)=False Group By Conta Order By "
              "Conta"}) {
            db::Recordset aux(db, sql);
            QStringList values;
            for (int i = 0; i < aux.recordCount(); ++i)
                values << aux.valueAt(i, 0).toString();
        }
    });
    bench::info("entry face: the bank, branch and account combos", QString("%1 ms").arg(combos, 0, 'f', 1));
    met = bench::figure("peak memory", bench::peakMemoryMb(), "MB", 400) && met;
    return met;
}

bench::Register section("cheques", "cheque register: list, total and first screen on 1,000,000 cheques", run);

} // namespace
