// The database engine on a cheque table of a million rows: opening a record set, the dialect's
// LIKE and the money SUM against SQLite's own, and the memory all of it takes.

#include "Bench.h"
#include "Gerador.h"

#include <QDate>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"
#include "platform/db/Recordset.h"

namespace
{

using bench::bindText;
using bench::check;

// The order of the 26 columns matters: generate inserts by position, without a column list, so a
// column added or moved here shifts the bind numbers there.
const char *const ChequesTable =
    "CREATE TABLE CHEQUES_RECEBIDOS (CODIGO LONG, RESPONSAVEL TEXT (8), SACADO TEXT (50), BANCO TEXT (15), "
    "AGENCIA TEXT (15), CONTA TEXT (15), CHEQUE TEXT (15), DTBASE DATE, VENCIMENTO DATE, VENC_REAL DATE, "
    "VALOR CURRENCY, STATUS TEXT (2), OBSERVACAO MEMO, CPF TEXT (18), DESAGIO TEXT (1), VRDESAGIO CURRENCY, "
    "PRAZO LONG, DESCONTO CURRENCY, LINK TEXT (30), PARCELA TEXT (7), LIQUIDO CURRENCY, TAXA DOUBLE, "
    "CPMF CURRENCY, DMAIS INTEGER, IOF CURRENCY, DESPESA CURRENCY)";

// Ends without a space or a WHERE, so whatever is appended has to begin with a space.
const QString ChequeList =
    "Select Cheques_Recebidos.Responsavel, Clientes.Nome, Cheques_Recebidos.CPF, Cheques_Recebidos.Sacado, "
    "Cheques_Recebidos.Banco, Cheques_Recebidos.Agencia, Cheques_Recebidos.Conta, Cheques_Recebidos.Cheque, "
    "Cheques_Recebidos.DtBase, Cheques_Recebidos.Vencimento, Cheques_Recebidos.Venc_Real, "
    "Cheques_Recebidos.Valor, "
    "Cheques_Recebidos.Liquido, Cheques_Recebidos.Status, Cheques_Recebidos.Observacao, "
    "Cheques_Recebidos.Codigo "
    "From Cheques_Recebidos INNER JOIN Clientes ON Cheques_Recebidos.Responsavel = Clientes.Codigo";

// Fills the two tables the cheque list reads; returns the exact total of VALOR in cents.
qint64 generate(db::Database &db, int rows)
{
    db.execute(ChequesTable);
    // Goes through the layer, not the raw handle: WITH DISALLOW NULL is not SQLite syntax, and
    // SQLite alone would refuse a second index named IDXCODIGO in the same database.
    db.execute("CREATE UNIQUE INDEX IDXCODIGO ON CHEQUES_RECEBIDOS (CODIGO) WITH DISALLOW NULL");
    db.execute("CREATE TABLE CLIENTES (CODIGO TEXT (8), NOME TEXT (150))");
    db.execute("CREATE UNIQUE INDEX IDXCODIGO ON CLIENTES (CODIGO) WITH DISALLOW NULL");

    bench::Sorteio sorteio(20240601);
    auto pick = [&](int n) { return sorteio.pick(n); };
    const int clients = 5000;
    qint64 cents = 0;
    sqlite3 *h = db::detail::rawHandle(db);
    // One transaction for all the rows; otherwise each insert would be a commit of its own, with
    // its own journal and sync.
    db::inTransaction(db, [&] {
        bench::insereClientes(h, sorteio, clients);
        sqlite3_stmt *s = nullptr;
        check(h,
              sqlite3_prepare_v2(
                  h,
                  "INSERT INTO CHEQUES_RECEBIDOS VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                  "?,?,?,?)",
                  -1, &s, nullptr),
              "prepare");
        const QDate start(2019, 1, 1);
        for (int i = 1; i <= rows; ++i) {
            // The amount is drawn as whole cents and added up as an integer, so the total carries
            // no rounding. Only the stored value is a double: 123456 cents go in as 1234.56.
            const qint64 valueCents = 1000 + qint64(sorteio.next() % 2000000);
            cents += valueCents;
            const double valor = double(valueCents) / 100.0;
            const QDate base = start.addDays(pick(1800));
            const QDate due = base.addDays(15 + pick(120));
            sqlite3_bind_int64(s, 1, i);
            // The join compares codes as text, so the number is padded to eight digits: 42 becomes
            // "00000042".
            bindText(s, 2, QString("%1").arg(1 + pick(clients), 8, 10, QChar('0')));
            // Parameters 3 to 10, SACADO to VENC_REAL, are not bound in this loop and are left to
            // this call.
            bench::bindDadosCheque(s, sorteio, base, due);
            sqlite3_bind_double(s, 11, valor);
            bindText(s, 12, sorteio.status());
            if (pick(10) == 0)
                bindText(s, 13, "CHEQUE DE TERCEIRO");
            else
                sqlite3_bind_null(s, 13);
            bindText(s, 14,
                     QString("%1.%2.%3-%4")
                         .arg(pick(999), 3, 10, QChar('0'))
                         .arg(pick(999), 3, 10, QChar('0'))
                         .arg(pick(999), 3, 10, QChar('0'))
                         .arg(pick(99), 2, 10, QChar('0')));
            sqlite3_bind_null(s, 15);
            // The derived amounts use integer division on cents, which drops the fraction. For
            // 123456 cents: VRDESAGIO is 4938 (49.38), DESCONTO 6172 (61.72), LIQUIDO 117284
            // (1172.84) and IOF 411 (4.11). DESCONTO and LIQUIDO thus add up to VALOR to the cent.
            sqlite3_bind_double(s, 16, double(valueCents / 25) / 100.0);
            sqlite3_bind_int(s, 17, int(base.daysTo(due)));
            sqlite3_bind_double(s, 18, double(valueCents / 20) / 100.0);
            sqlite3_bind_null(s, 19);
            sqlite3_bind_null(s, 20);
            sqlite3_bind_double(s, 21, double(valueCents - valueCents / 20) / 100.0);
            sqlite3_bind_double(s, 22, 2.5);
            sqlite3_bind_double(s, 23, 0);
            sqlite3_bind_int(s, 24, 2);
            sqlite3_bind_double(s, 25, double(valueCents / 300) / 100.0);
            sqlite3_bind_double(s, 26, 0);
            check(h, sqlite3_step(s), "insert");
            sqlite3_reset(s);
        }
        // Finalized inside the transaction, so no statement is left open on the handle when the
        // work function returns.
        sqlite3_finalize(s);
    });
    return cents;
}

// SQLite on its own: another connection without the layer's functions, so LIKE and SUM are its own.
QVariant plainScalar(const QString &path, const char *sql)
{
    // Opening, preparing and closing all happen in here, so a caller that times this function
    // times them too, while the layer's queries run on a connection that is already open.
    sqlite3 *h = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    check(h, sqlite3_prepare_v2(h, sql, -1, &s, nullptr), sql);
    QVariant v;
    // COUNT comes back as an integer and stays one, so it can be compared exactly; anything else
    // is read as a double. With no row the result is an invalid QVariant.
    if (sqlite3_step(s) == SQLITE_ROW)
        v = sqlite3_column_type(s, 0) == SQLITE_INTEGER ? QVariant(qlonglong(sqlite3_column_int64(s, 0)))
                                                        : QVariant(sqlite3_column_double(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(h);
    return v;
}

int readFirstRows(db::Recordset &rs, int rows)
{
    int cells = 0;
    const QStringList fields = rs.fieldNames();
    // Stops early at the end of a shorter set. Each field of each row is read, so the time covers
    // fetching the values and not just moving.
    for (int r = 0; r < rows && !rs.eof(); ++r, rs.moveNext())
        for (const QString &f : fields)
            if (rs.value(f).isValid()) ++cells;
    return cells;
}

bool run(const bench::Options &options)
{
    bool met = true;
    QTemporaryDir dir;
    const QString path = dir.filePath("dados.mdb");
    // The temporary QFile is destroyed at the end of this statement, which closes the empty file
    // before the database opens it.
    QFile(path).open(QIODevice::WriteOnly);
    db::Database db = db::Database::open(path);

    QElapsedTimer t;
    t.start();
    const qint64 exactCents = generate(db, options.rows);
    bench::info(QString("generated %1 cheques").arg(options.rows),
                QString("%1 s, %2 MB file")
                    .arg(double(t.elapsed()) / 1000.0, 0, 'f', 1)
                    .arg(double(QFileInfo(path).size()) / 1048576.0, 0, 'f', 0));

    int cells = 0;
    const double open = bench::bestMs(3, [&] {
        // Built inside the lambda, so opening the set is part of the figure.
        db::Recordset rs(db, "CHEQUES_RECEBIDOS");
        cells = readFirstRows(rs, 50);
    });
    met = bench::figure("open the table as a record set, read 50 rows", open, "ms", 150) && met;

    const double list = bench::bestMs(3, [&] {
        db::Recordset rs(db, ChequeList +
                                 " WHERE Cheques_Recebidos.Status='AB' Order By Cheques_Recebidos.Venc_Real");
        readFirstRows(rs, 50);
    });
    bench::info("open the cheque list (join, status, order), read 50 rows",
                QString("%1 ms").arg(list, 0, 'f', 1));

    // Each on a fresh set, so that the keys are read as the move needs them.
    double last = -1, find = -1;
    // The sets are built outside the timed lambdas, and each is used for one move only. That is
    // why bestMs runs once per set and the smallest time is kept by hand, with -1 standing for no
    // time yet.
    for (int i = 0; i < 3; ++i) {
        db::Recordset a(db, "CHEQUES_RECEBIDOS");
        const double ms = bench::bestMs(1, [&] {
            a.moveLast();
            a.value("CODIGO");
        });
        last = last < 0 ? ms : std::min(last, ms);
        db::Recordset b(db, "CHEQUES_RECEBIDOS");
        // generate numbers the cheques from 1 to options.rows, so this code belongs to the last
        // row inserted.
        const double f = bench::bestMs(1, [&] { b.findFirst("CODIGO = ?", {options.rows}); });
        find = find < 0 ? f : std::min(find, f);
    }
    bench::info("move to the last row of a fresh set", QString("%1 ms").arg(last, 0, 'f', 1));
    bench::info("find the last code from the top of a fresh set", QString("%1 ms").arg(find, 0, 'f', 1));

    QVariant dialectCount, plainCount;
    const double like = bench::bestMs(3, [&] {
        dialectCount = db.scalar("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS WHERE SACADO LIKE '*SILVA*'");
    });
    const double plainLike = bench::bestMs(3, [&] {
        plainCount = plainScalar(path, "SELECT COUNT(*) FROM CHEQUES_RECEBIDOS WHERE SACADO LIKE '%SILVA%'");
    });
    bench::info("LIKE '*SILVA*' (dialect) / LIKE '%SILVA%' (SQLite)", QString("%1 ms / %2 ms, %3 / %4 rows")
                                                                          .arg(like, 0, 'f', 1)
                                                                          .arg(plainLike, 0, 'f', 1)
                                                                          .arg(dialectCount.toLongLong())
                                                                          .arg(plainCount.toLongLong()));
    // A ratio of two times from the same run depends less on the machine than milliseconds would:
    // 120 ms against 100 ms gives 1.2x.
    met = bench::figure("dialect LIKE over SQLite's LIKE", like / plainLike, "x", 1.5) && met;
    // A fast LIKE that finds other rows is no success, so differing counts fail the section
    // whatever the times were.
    if (dialectCount != plainCount) {
        bench::info("LIKE counts differ", "MISSED");
        met = false;
    }

    QVariant dialectSum, plainSum;
    const double sum =
        bench::bestMs(3, [&] { dialectSum = db.scalar("SELECT SUM(VALOR) FROM CHEQUES_RECEBIDOS"); });
    const double plainSumMs =
        bench::bestMs(3, [&] { plainSum = plainScalar(path, "SELECT SUM(VALOR) FROM CHEQUES_RECEBIDOS"); });
    const auto total = db::Currency::fromVariant(dialectSum);
    // The factor 100 turns cents into the raw unit of Currency, a ten-thousandth: 123456 cents
    // become 1234560000 / 100 = 12345600, which is 1234.5600.
    const db::Currency exact = db::Currency::fromRaw(exactCents * 100);
    bench::info("SUM(VALOR) (dialect) / SUM(VALOR) (SQLite)",
                QString("%1 ms / %2 ms").arg(sum, 0, 'f', 1).arg(plainSumMs, 0, 'f', 1));
    bench::info("money SUM / exact total / SQLite's SUM",
                QString("%1 / %2 / %3")
                    .arg(total ? total->format() : QString("(null)"), exact.format())
                    .arg(plainSum.toDouble(), 0, 'f', 6));
    met = bench::figure("money SUM over SQLite's SUM", sum / plainSumMs, "x", 2.0) && met;
    // total is tested first because it is empty when the sum could not be turned into money, and
    // must not be dereferenced then.
    if (!total || *total != exact) {
        bench::info("money SUM is not exact", "MISSED");
        met = false;
    }

    // Read after all the queries, so that the peak includes them and the generation.
    met = bench::figure("peak memory", bench::peakMemoryMb(), "MB", 250) && met;
    Q_UNUSED(cells);
    return met;
}

bench::Register section("db", "database engine: record set, dialect LIKE and money SUM on 1,000,000 cheques",
                        run);

} // namespace
