#pragma once

// Generated data shared by the benchmark sections: repeatable, shaped like a real register.

#include <QDate>
#include <QString>

#include <sqlite3.h>

#include <random>

namespace bench
{

// Stops the benchmark with SQLite's message when a call failed.
void check(sqlite3 *h, int rc, const char *what);
void bindText(sqlite3_stmt *s, int i, const QString &t);

class Sorteio
{
  public:
    explicit Sorteio(unsigned seed) : m_rnd(seed) {}
    int pick(int n) { return int(m_rnd() % unsigned(n)); }
    unsigned next() { return m_rnd(); }
    QString nome();       // a first name and two surnames, "D'ÁVILA" among them
    const char *status(); // weighted as a register holds them: mostly open and settled

  private:
    std::mt19937 m_rnd;
};

// Binds parameters 3 to 10 of a cheque row in the table's column order: drawer, bank, branch,
// account, number, base date, due date and the due date moved past the weekend.
void bindDadosCheque(sqlite3_stmt *s, Sorteio &sorteio, const QDate &base, const QDate &due);

// Inserts the clients "00000001" to count, with drawn names, into CLIENTES.
void insereClientes(sqlite3 *h, Sorteio &sorteio, int count);

constexpr int Clientes = 100000; // the clients of the register's file

// A "dados.mdb" in folder made by the real schema upgrade, then Clientes clients and rows cheques
// (a few of them naming no registered client), dated up to five years before today.
void geraRegistro(const QString &folder, int rows, const QDate &today);

} // namespace bench
