/*
 * Cuts a cheque reader's line into bank, branch, cheque number and account, decides when the
 * reader is offered, and looks up an earlier cheque's drawer by three of those fields. The reading
 * is passed in as text, and only the lookup touches the database.
 */
#include "cheques/CMC7.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "shell/services/Tessar.h"

namespace cheques
{

LeituraCMC7 LeCMC7(const QString &linha)
{
    LeituraCMC7 l;
    // QString::mid counts from 0, so mid(1, 3) is positions 2 to 4; past the end of the text it
    // gives an empty string instead of failing.
    l.banco = linha.mid(1, 3);
    l.agencia = linha.mid(4, 4);
    l.cheque = linha.mid(13, 6);
    l.conta = linha.mid(24, 8);
    return l;
}

bool HaLeituraCMC(const QString &leitura)
{
    return leitura != Tessar::SemLeituraCMC && leitura.size() > 32;
}

bool OfereceLeitorCMC(bool cmc7Ligado, const QString &leitura, const QString &cheque, const QString &conta,
                      const QString &agencia, const QString &banco)
{
    return cmc7Ligado && leitura != Tessar::LeituraCancelada && cheque.isEmpty() && conta.isEmpty() &&
           agencia.isEmpty() && banco.isEmpty();
}

std::optional<SacadoAnterior> BuscaSacadoAnterior(db::Database &banco, const LeituraCMC7 &leitura)
{
    db::Recordset rs(
        banco, QStringLiteral("select * from cheques_recebidos where banco=? and agencia=? and conta=?"),
        {leitura.banco, leitura.agencia, leitura.conta});
    if (rs.eof()) return std::nullopt;
    rs.moveFirst();
    SacadoAnterior s;
    s.cpf = rs.value(QStringLiteral("CPF")).toString();
    if (s.cpf.isEmpty()) return std::nullopt;
    s.sacado = rs.value(QStringLiteral("SACADO")).toString();
    return s;
}

} // namespace cheques
