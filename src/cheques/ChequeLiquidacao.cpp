/*
 * Posts settled cheques as credit movements in Contas_Fluxo, either for one cheque or for a whole
 * list. For the list, control runs in steps: the recordset is copied to plain rows, the rows not
 * yet settled are picked and totalled, and that selection is written with the chosen account. The
 * selection is not read again before writing, so the total shown to the user is the total posted.
 */
#include "cheques/ChequeLiquidacao.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/os/Os.h"

namespace cheques
{

namespace
{

// The placeholders are positional: each call must pass its eight values in this column order.
const QString SqlCredito = QStringLiteral("Insert Into Contas_Fluxo (CONTA, DATA, HORA, LINK, VALOR, CHEQUE, "
                                          "DESCRICAO, DC) Values (?, ?, ?, ?, ?, ?, ?, ?)");

// An absent value is stored as Null, not as a zero amount.
QVariant moedaOuNulo(const std::optional<db::Currency> &valor)
{
    return valor ? QVariant::fromValue(*valor) : QVariant();
}

QString hora(const QDateTime &agora)
{
    return agora.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

void LancaCreditoCheque(db::Database &banco, const QString &conta, int codigo, db::Currency valor,
                        const QString &numeroCheque, const QVariant &nomeCliente, const QDateTime &agora)
{
    // A missing client name stays Null in DESCRICAO instead of becoming an empty text.
    const QVariant descricao = nomeCliente.isValid() && !nomeCliente.isNull()
                                   ? QVariant(nomeCliente.toString().left(50))
                                   : QVariant();
    // LINK holds the cheque's code as text, tying the movement to its cheque; the credits of
    // LiquidaTodos put a single space there.
    banco.execute(SqlCredito, {conta, agora.date(), hora(agora), QString::number(codigo),
                               QVariant::fromValue(valor), numeroCheque, descricao, QStringLiteral("C")});
}

QList<ChequeListado> FotografaLista(db::Recordset &lista)
{
    QList<ChequeListado> r;
    lista.moveFirst();
    while (!lista.eof()) {
        ChequeListado c;
        c.codigo = lista.value(QStringLiteral("Codigo")).toInt();
        c.valor = lista.currency(QStringLiteral("Valor"));
        c.cheque = lista.value(QStringLiteral("Cheque"));
        c.sacado = lista.value(QStringLiteral("Sacado"));
        c.status = lista.value(QStringLiteral("Status")).toString();
        r << c;
        lista.moveNext();
    }
    lista.moveFirst();
    return r;
}

// The status is compared trimmed and in upper case, so " li " counts as settled; any other status,
// an empty one included, is selected.
LiquidacaoTodos PreparaLiquidarTodos(const QList<ChequeListado> &listados)
{
    LiquidacaoTodos r;
    for (const ChequeListado &c : listados) {
        // Only the open cheques of the list are settled: a settled one gets no second credit.
        if (c.status.trimmed().toUpper() == QStringLiteral("LI")) continue;
        r.cheques << c;
        // A cheque without a value is still settled but adds nothing: 100, no value and 50 give
        // three cheques and a total of 150.
        if (c.valor) r.total += *c.valor;
    }
    return r;
}

QString TextoEscolhaLiquidarTodos(db::Currency total)
{
    return QStringLiteral("Atenção: Os cheques liqüidados terão seu valor total (") + total.format() +
           QStringLiteral(") lançado na conta especifada abaixo.  Caso não deseje lançar em nenhuma conta, "
                          "clique em Cancelar.");
}

bool ValoresAgrupados(db::Database &banco)
{
    const db::Rows rows = banco.select(QStringLiteral("Select VALORESAGRUPADOS From Config"));
    // No Config row, like a Null setting, means one credit per cheque.
    if (rows.count() == 0) return false;
    const QVariant v = rows.at(0, QStringLiteral("VALORESAGRUPADOS"));
    return v.isValid() && !v.isNull() && v.toBool();
}

int LiquidaTodos(db::Database &banco, const LiquidacaoTodos &liquidacao, const QString &conta)
{
    // Counts credits, not cheques: three cheques answer 0 without an account, 1 when grouped and 3
    // when posted singly.
    int creditos = 0;
    const auto liquida = [&](const ChequeListado &c) {
        banco.execute(QStringLiteral("Update Cheques_Recebidos Set STATUS = 'LI' Where CODIGO = ?"),
                      {c.codigo});
    };
    // One reading of the clock for the whole action: every credit carries the moment of the OK.
    const QDateTime agora = os::now();
    // Statuses and credits share one transaction, so a cheque is not left settled without its
    // credit when a statement fails.
    db::inTransaction(banco, [&] {
        if (conta.isEmpty()) {
            for (const ChequeListado &c : liquidacao.cheques)
                liquida(c);
        } else if (ValoresAgrupados(banco)) {
            for (const ChequeListado &c : liquidacao.cheques)
                liquida(c);
            banco.execute(SqlCredito, {conta, agora.date(), hora(agora), QStringLiteral(" "),
                                       QVariant::fromValue(liquidacao.total), QStringLiteral("000000"),
                                       DescricaoLiquidacaoConjunto, QStringLiteral("C")});
            ++creditos;
        } else {
            for (const ChequeListado &c : liquidacao.cheques) {
                const QString sacado =
                    c.sacado.isValid() && !c.sacado.isNull() ? c.sacado.toString() : QString();
                // The prefix takes 9 of the 50 characters, leaving 41 for the drawer's name.
                banco.execute(SqlCredito,
                              {conta, agora.date(), hora(agora), QStringLiteral(" "), moedaOuNulo(c.valor),
                               c.cheque, (QStringLiteral("SACADO : ") + sacado).left(50),
                               QStringLiteral("C")});
                ++creditos;
                liquida(c);
            }
        }
    });
    return creditos;
}

} // namespace cheques
