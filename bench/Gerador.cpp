#include "Gerador.h"

#include <cstdio>
#include <cstdlib>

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
    const QString a = QString::fromUtf8(first[pick(10)]);
    const QString b = QString::fromUtf8(last[pick(16)]);
    const QString c = QString::fromUtf8(last[pick(16)]);
    return a + QLatin1Char(' ') + b + QLatin1Char(' ') + c;
}

const char *Sorteio::status()
{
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

} // namespace bench
