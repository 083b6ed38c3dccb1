// "&Liquidar Todos" of 10,000 open cheques on a register of 1,000,000, each credited to an account:
// the system's settle-all against a plain SQLite program doing the same with two prepared statements.
// Timed from OK in the account chooser to the last row written and committed; the list's reread that
// follows is the register's own tab change, timed by the register's section.

#include "Bench.h"
#include "Gerador.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "cheques/ChequeLiquidacao.h"

namespace
{

constexpr int Settled = 10000;
const QDate Today(2024, 3, 5);

// The open cheques of one stretch of codes, as the register's list shows them.
QList<cheques::ChequeListado> listaAbertos(db::Database &db, int fromCode)
{
    db::Recordset rs(db, QStringLiteral("Select Codigo, Valor, Cheque, Sacado, Status From Cheques_Recebidos "
                                        "Where Status = 'AB' And Codigo >= %1 Order By Codigo")
                             .arg(fromCode));
    QList<cheques::ChequeListado> all = cheques::FotografaLista(rs);
    return all.mid(0, Settled);
}

// The same work as a plain program would write it: one transaction, two statements prepared once.
double plainSettle(const QString &path, const QList<cheques::ChequeListado> &list)
{
    sqlite3 *h = nullptr;
    bench::check(h, sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr), "open");
    sqlite3_stmt *upd = nullptr, *ins = nullptr;
    QElapsedTimer t;
    t.start();
    bench::check(h, sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin");
    bench::check(h,
                 sqlite3_prepare_v2(h, "UPDATE CHEQUES_RECEBIDOS SET STATUS = 'LI' WHERE CODIGO = ?", -1, &upd,
                                    nullptr),
                 "prepare");
    bench::check(h,
                 sqlite3_prepare_v2(h,
                                    "INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, LINK, VALOR, CHEQUE, "
                                    "DESCRICAO, DC) VALUES (?, ?, ?, ' ', ?, ?, ?, 'C')",
                                    -1, &ins, nullptr),
                 "prepare");
    const QDateTime now = QDateTime::currentDateTime();
    for (const cheques::ChequeListado &c : list) {
        bench::bindText(ins, 1, QStringLiteral("001"));
        bench::bindText(ins, 2, now.date().toString(Qt::ISODate));
        bench::bindText(ins, 3, now.time().toString(QStringLiteral("HH:mm:ss")));
        sqlite3_bind_double(ins, 4, c.valor ? c.valor->toDouble() : 0.0);
        bench::bindText(ins, 5, c.cheque.toString());
        bench::bindText(ins, 6, (QStringLiteral("SACADO : ") + c.sacado.toString()).left(50));
        bench::check(h, sqlite3_step(ins), "insert");
        sqlite3_reset(ins);
        sqlite3_bind_int(upd, 1, c.codigo);
        bench::check(h, sqlite3_step(upd), "update");
        sqlite3_reset(upd);
    }
    sqlite3_finalize(upd);
    sqlite3_finalize(ins);
    bench::check(h, sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), "commit");
    const double ms = double(t.nsecsElapsed()) / 1e6;
    sqlite3_close(h);
    return ms;
}

bool run(const bench::Options &options)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dados.mdb"));
    bench::geraRegistro(dir.path(), options.rows, Today);
    bool met = true;

    // Two stretches of open cheques far apart, one for each side, so that neither finds the other's work.
    db::Database db = db::Database::open(path);
    const QList<cheques::ChequeListado> plainList = listaAbertos(db, 1);
    const QList<cheques::ChequeListado> ours = listaAbertos(db, options.rows / 2);
    db.close();
    const double plain = plainSettle(path, plainList);

    db = db::Database::open(path);
    const cheques::LiquidacaoTodos todos = cheques::PreparaLiquidarTodos(ours);
    QElapsedTimer t;
    t.start();
    const int credits = cheques::LiquidaTodos(db, todos, QStringLiteral("001"));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const int left = db.scalar(QStringLiteral("Select Count(*) From Cheques_Recebidos Where Status = 'AB' And "
                                              "Codigo >= ? And Codigo <= ?"),
                               {ours.first().codigo, ours.last().codigo})
                         .toInt();
    bench::info(QStringLiteral("plain SQLite, two prepared statements, %1 cheques").arg(plainList.size()),
                QStringLiteral("%1 ms").arg(plain, 0, 'f', 1));
    bench::info(QStringLiteral("settle-all credits / open cheques left"), QStringLiteral("%1 / %2").arg(credits).arg(left));
    met = bench::figure(QStringLiteral("\"&Liquidar Todos\" of %1 cheques: the writes after OK").arg(todos.cheques.size()),
                        ms, QStringLiteral("ms"), 500) &&
          met;
    bench::info(QStringLiteral("  settle-all / plain SQLite"), QStringLiteral("%1x").arg(ms / plain, 0, 'f', 1));
    if (credits != todos.cheques.size() || left != 0) {
        bench::info(QStringLiteral("the settle-all left cheques open"), QStringLiteral("MISSED"));
        met = false;
    }
    return met;
}

const bench::Register section(QStringLiteral("liquidacao"),
                              QStringLiteral("settle-all of 10,000 open cheques on 1,000,000"), run);

} // namespace
