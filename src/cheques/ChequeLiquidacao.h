#pragma once

#include "platform/db/Currency.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace db
{
class Database;
class Recordset;
} // namespace db

// The settlement postings of the register: the credit of one settled cheque and the settlement
// of all listed cheques, as movements of CONTAS_FLUXO.
namespace cheques
{

// The chooser's explanation at the save of a cheque as "LI".
inline const QString TxtEscolhaLiquidacao = QStringLiteral(
    "Atenção: O cheque teve seu status alterado para liquidado e será lançando na conta especifada "
    "abaixo como um crédito em aberto.  Caso não deseje lança-lá em nenhuma conta, clique em Cancelar.");
// The question of "&Liquidar Todos".
inline const QString MsgConfirmaLiquidarTodos =
    QStringLiteral("Confirma a liqüidação de todos os cheques em aberto listados na tela ?");
// The grouped credit's description and cheque number.
inline const QString DescricaoLiquidacaoConjunto = QStringLiteral("LIQUIDAÇÃO EM CONJUNTO");

// The credit of one settled cheque: linked by the cheque's code, its face value, the text of the
// cheque-number box and the client's name cut to 50 characters; date and time from the clock.
void LancaCreditoCheque(db::Database &banco, const QString &conta, int codigo, db::Currency valor,
                        const QString &numeroCheque, const QVariant &nomeCliente, const QDateTime &agora);

// One row of the list on screen, as "&Liquidar Todos" reads it.
struct ChequeListado {
    int codigo = 0;
    std::optional<db::Currency> valor;
    QVariant cheque;
    QVariant sacado;
    QString status;
};

// The listed cheques, from the first row of the list to its end; the list is left on its first row.
QList<ChequeListado> FotografaLista(db::Recordset &lista);

// What "&Liquidar Todos" settles: the open cheques of the list (a cheque already "LI" is left as it
// is and not counted) and their total.
struct LiquidacaoTodos {
    QList<ChequeListado> cheques;
    db::Currency total;
};
LiquidacaoTodos PreparaLiquidarTodos(const QList<ChequeListado> &listados);

// The chooser's explanation, with the total.
QString TextoEscolhaLiquidarTodos(db::Currency total);

// Whether CONFIG asks for one grouped credit (VALORESAGRUPADOS of its first row is True).
bool ValoresAgrupados(db::Database &banco);

// In one transaction: every cheque to "LI" and, with an account chosen, the credits: one grouped
// credit of the total after the statuses, or one credit per cheque before its status. Answers the
// number of credits written.
int LiquidaTodos(db::Database &banco, const LiquidacaoTodos &liquidacao, const QString &conta);

} // namespace cheques
