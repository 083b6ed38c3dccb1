/*
 * Fills a new register file with repeatable data. geraRegistro has the schema upgrade build the
 * tables, then opens the file and writes clients and cheques in one transaction through raw SQLite
 * statements. One Sorteio with a fixed seed supplies every draw, so adding, removing or reordering
 * a draw changes all the values after it. Dates count back from the day passed in, so they repeat
 * only for the same day. A failed call ends the process through check, with exit code 3.
 */
#include "Gerador.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"
#include "shell/services/Tessar.h"
#include "data/AtzMDB_Vardo.h"
#include "data/AtzMdb.h"

namespace bench
{

void check(sqlite3 *h, int rc, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(h));
        std::exit(3);
    }
}

void bindText(sqlite3_stmt *s, int i, const QString &t)
{
    // The length is in bytes, not characters: "D'ÁVILA" has 7 characters but 8 bytes in UTF-8.
    // SQLITE_TRANSIENT makes SQLite copy them at once, since b is gone when this function returns.
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

QString Sorteio::nome()
{
    static const char *const first[] = {"JOSE", "MARIA", "ANTONIO", "FRANCISCA", "CARLOS",
                                        "ANA",  "PAULO", "ADRIANA", "LUCAS",     "JULIANA"};
    static const char *const last[] = {"SILVA",   "SANTOS",   "OLIVEIRA", "SOUZA",  "RODRIGUES", "FERREIRA",
                                       "ALVES",   "PEREIRA",  "LIMA",     "GOMES",  "COSTA",     "RIBEIRO",
                                       "MARTINS", "CARVALHO", "ALMEIDA",  "D'ÁVILA"};
    // Separate statements fix the order of the three draws. The bounds 10 and 16 must match the
    // array lengths, and both surnames may come out equal.
    const QString a = QString::fromUtf8(first[pick(10)]);
    const QString b = QString::fromUtf8(last[pick(16)]);
    const QString c = QString::fromUtf8(last[pick(16)]);
    return a + QLatin1Char(' ') + b + QLatin1Char(' ') + c;
}

const char *Sorteio::status()
{
    // Repeats are the weights: of eight entries "LI" has three, "AB" two, and "PR", "RE" and "RA"
    // one each.
    static const char *const status[] = {"AB", "AB", "LI", "LI", "LI", "PR", "RE", "RA"};
    return status[pick(8)];
}

void bindDadosCheque(sqlite3_stmt *s, Sorteio &sorteio, const QDate &base, const QDate &due)
{
    bindText(s, 3, sorteio.nome());
    bindText(s, 4, QString("%1").arg(1 + sorteio.pick(399), 3, 10, QChar('0')));
    bindText(s, 5, QString::number(1000 + sorteio.pick(8999)));
    bindText(s, 6, QString("%1-%2").arg(10000 + sorteio.pick(89999)).arg(sorteio.pick(10)));
    bindText(s, 7, QString("%1").arg(sorteio.pick(999999), 6, 10, QChar('0')));
    bindText(s, 8, base.toString("yyyy-MM-dd"));
    bindText(s, 9, due.toString("yyyy-MM-dd"));
    // Qt counts Monday as 1, so Saturday (6) moves two days and Sunday (7) one, both to Monday:
    // 2024-03-09 becomes 2024-03-11. Holidays are not considered.
    const int weekend = due.dayOfWeek() == 6 ? 2 : due.dayOfWeek() == 7 ? 1 : 0;
    bindText(s, 10, due.addDays(weekend).toString("yyyy-MM-dd"));
}

void insereClientes(sqlite3 *h, Sorteio &sorteio, int count)
{
    sqlite3_stmt *c = nullptr;
    check(h, sqlite3_prepare_v2(h, "INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)", -1, &c, nullptr),
          "prepare");
    for (int i = 1; i <= count; ++i) {
        bindText(c, 1, QString("%1").arg(i, 8, 10, QChar('0')));
        bindText(c, 2, sorteio.nome());
        check(h, sqlite3_step(c), "insert");
        sqlite3_reset(c);
    }
    sqlite3_finalize(c);
}

// The real schema, then 100,000 clients and the cheques (a few of them without a client).
void geraRegistro(const QString &folder, int rows, const QDate &today)
{
    // The upgrade takes no argument, so the folder reaches it through this global, which is
    // cleared again once the tables exist.
    Tessar::PastaDados = folder;
    AtzMdb::MostraProgresso = false;
    QFile(folder + "/dados.mdb").open(QIODevice::WriteOnly);
    AtzMDB_Vardo::AtualizaEstrutura();
    Tessar::PastaDados.clear();

    db::Database db = db::Database::open(folder + "/dados.mdb");
    Sorteio sorteio(20240305);
    auto pick = [&](int n) { return sorteio.pick(n); };
    const int clients = Clientes;
    sqlite3 *h = db::detail::rawHandle(db);
    db::inTransaction(db, [&] {
        insereClientes(h, sorteio, clients);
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
            // From 1000 to 2000999 cents, that is 10.00 to 20009.99.
            const qint64 cents = 1000 + qint64(sorteio.next() % 2000000);
            const QDate base = today.addDays(-pick(1800));
            const QDate due = base.addDays(15 + pick(120));
            sqlite3_bind_int64(s, 1, i);
            // One cheque in a thousand names a client that is not registered.
            bindText(s, 2,
                     QString("%1").arg(pick(1000) == 0 ? 99999999 : 1 + pick(clients), 8, 10, QChar('0')));
            bindDadosCheque(s, sorteio, base, due);
            sqlite3_bind_double(s, 11, double(cents) / 100.0);
            bindText(s, 12, sorteio.status());
            bindText(s, 13,
                     QString("%1.%2.%3-%4")
                         .arg(pick(999), 3, 10, QChar('0'))
                         .arg(pick(999), 3, 10, QChar('0'))
                         .arg(pick(999), 3, 10, QChar('0'))
                         .arg(pick(99), 2, 10, QChar('0')));
            // Five percent off in whole cents, the division rounding down: 1019 - 50 = 969, bound
            // as 9.69.
            sqlite3_bind_double(s, 14, double(cents - cents / 20) / 100.0);
            check(h, sqlite3_step(s), "insert");
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    });
}

} // namespace bench
