#pragma once

#include "platform/db/Currency.h"
#include "shell/services/Tessar.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace db
{
class Database;
class Recordset;
struct Rows;
} // namespace db

// The rules of the accounts and their movements, apart from the windows: totals and balances from
// CONTAS_FLUXO, account codes, the delete of an account with its movements, the movement filter's
// SQL and report formula, the statement's running balances and the interval of new movements.
namespace contas
{

// The account register's totals of one account: its credit and debit movements.
struct Totais {
    int lancamentos = 0; // movements whose DC is "C" or "D"
    db::Currency creditos;
    db::Currency debitos;
    db::Currency saldo() const { return creditos - debitos; }
};
// Read from the saved queries CONTAS_CREDITOS and CONTAS_DEBITOS.
Totais LeTotais(db::Database &banco, const QString &codigo);

// The next account code: the highest in use plus one ("001" on an empty table); nullopt when the
// highest is already "999", which three digits cannot follow.
std::optional<QString> ProximoCodigo(db::Database &banco);
// A code as the accounts keep it: three digits, zero-padded.
QString FormataCodigo(int codigo);

// The account's movements, then its row (the current row of the register's record set), in one
// transaction: a failure leaves both as they were.
void ExcluiConta(db::Recordset &contas, const QString &codigo);

// The four balances of the movements window.
struct Saldos {
    db::Currency processado; // all credits minus all debits
    db::Currency conciliado; // reconciled credits minus reconciled debits
    std::optional<db::Currency> bancario; // CONTAS_TIPOS.BANCARIO; nullopt when Null
};
Saldos LeSaldos(db::Database &banco, const QString &codigo);
// The same in one statement, so that a window can read it aside: its text, its values, and the
// balances from its row.
QString SqlSaldos();
QVariantList ParametrosSaldos(const QString &codigo);
Saldos SaldosDe(const db::Rows &linha);
// "Valor em Fluxo": the reconciled balance less the bank balance (an empty box counts as 0).
inline db::Currency EmFluxo(db::Currency conciliado, std::optional<db::Currency> bancario)
{
    return conciliado - bancario.value_or(db::Currency{});
}
// Stores the typed bank balance of the account as a bound number.
void GravaBancario(db::Database &banco, const QString &codigo, db::Currency valor);

// The base query of an account's movements, and the list in date and time order.
QString SqlConta(const QString &codigo);
QString SqlLista(const QString &sqlConta, const QString &sqlFiltro, bool porCheque);

// What a confirmed movement filter gives: the WHERE clauses (each beginning " AND ") and the
// statement's selection formula, both starting with the account.
struct Filtro {
    QString sql;
    QString formula;
};
Filtro MontaFiltro(const Tessar::RegistroFiltro &filtro, const QString &codigo);
// The list after a filter: ordered by date only.
QString SqlFiltrada(const QString &sqlConta, const QString &sqlFiltro);
// The statement's formula when no filter set one.
QString FormulaConta(const QString &codigo);

// The statement's walk: every movement of the account with a DC, in date and time order, gets the
// running balance before and after it, in one transaction. Answers the rows written.
int GravaSaldosCorrentes(db::Database &banco, const QString &codigo);

// The interval of new movements.
// Days of the month in the given year (0 for a month outside 1 to 12).
std::uint8_t DiasMes(int mes, int ano);
// The bounds the interval dialog proposes for the month of the given day.
QDate PrimeiroDia(const QDate &hoje);
QDate UltimoDia(const QDate &hoje);
// Inside the interval, both end days included.
bool DentroIntervalo(const QDate &data, const QDate &inicio, const QDate &fim);
// "A data digitada não está entre o intervalo de dd/mm/yyyy até dd/mm/yyyy."
QString MsgForaIntervalo(const QDate &inicio, const QDate &fim);

// The cheque number box: a number zero-padded to six digits, any other text as typed.
QString FormataCheque(const QString &texto);
// The grid's reconciliation mark: "C" when reconciled.
bool Conciliado(const QVariant &concilia);

} // namespace contas
