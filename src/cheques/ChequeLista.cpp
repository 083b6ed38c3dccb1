/*
 * Builds the texts that the cheque register runs or shows for one selection: the list query, the
 * total query, the report formula and the filter caption. Each field set in the filter becomes one
 * criterion written in three forms, and the three are joined in step so that screen, report and
 * caption describe the same rows. The status of the tab and the order are added afterwards. No
 * query is run here; the caller executes the strings. The filter's WHERE clause serves both the
 * joined list and the total over Cheques_Recebidos alone, so a new condition must be valid in
 * both.
 */
#include "ChequeLista.h"

#include <QDate>

#include "platform/db/Currency.h"
#include "platform/db/Database.h"

namespace cheques
{

namespace
{

// The filter record marks an unset date with a special value that may itself be a valid date, so
// both tests are needed before a date becomes a criterion.
bool dataInformada(const QDate &d)
{
    return d.isValid() && d != Tessar::DataNaoInformada();
}

// Text for CDate in the query: 5 March 2024 gives 05/03/2024.
QString dataSql(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Arguments for Date() in the report formula: 5 March 2024 gives 2024,03,05.
QString dataFormula(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy,MM,dd"));
}

// A literal of the report formula: quotes around, apostrophes doubled.
QString literalFormula(const QString &texto)
{
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// One condition of the filter in its three forms. Keeping them in one record means that a
// criterion cannot reach the query without also reaching the report and the caption.
struct Criterio {
    QString sql;
    QString formula;
    QString legenda;
};

} // namespace

// The text ends right after the join, without WHERE or ORDER BY, so that AtivaFiltro can append
// both. The inner join leaves out a cheque whose Responsavel matches no client.
QString SqlBaseLista()
{
    return QStringLiteral(
        "Select Cheques_Recebidos.Responsavel, Clientes.Nome, Cheques_Recebidos.CPF, "
        "Cheques_Recebidos.Sacado, "
        "Cheques_Recebidos.Banco, Cheques_Recebidos.Agencia, Cheques_Recebidos.Conta, "
        "Cheques_Recebidos.Cheque, "
        "Cheques_Recebidos.DtBase, Cheques_Recebidos.Vencimento, Cheques_Recebidos.Venc_Real, "
        "Cheques_Recebidos.Valor, Cheques_Recebidos.Liquido, Cheques_Recebidos.Status, "
        "Cheques_Recebidos.Observacao, Cheques_Recebidos.Codigo From Cheques_Recebidos INNER JOIN Clientes "
        "ON "
        "Cheques_Recebidos.Responsavel = Clientes.Codigo");
}

QString escapaLike(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        // Each special character is wrapped in brackets, which makes it a one-character set: "50*"
        // becomes "50[*]". A closing bracket needs no treatment, since it has a meaning only after
        // an opening one.
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            r += QLatin1Char('[') + c + QLatin1Char(']');
        else
            r += c;
    }
    return r;
}

Lista AtivaFiltro(const Tessar::RegistroFiltro &filtro, const QString &statusAba, OrdemLista ordem)
{
    Lista l;
    l.sqlLista = SqlBaseLista();
    const bool porStatus = statusAba != TodosStatus;

    // With the filter off, the WHERE clause and the formula both stay empty, even when a status
    // tab is pressed; the status then reaches only the two queries.
    if (filtro.Ativo) {
        QList<Criterio> criterios;
        if (dataInformada(filtro.Desde1))
            criterios.append(
                {QStringLiteral("Venc_Real>=CDate('%1')").arg(dataSql(filtro.Desde1)),
                 QStringLiteral("{Cheques_Recebidos.Venc_Real}>=Date(%1)").arg(dataFormula(filtro.Desde1)),
                 QStringLiteral("Vencimento Real desde ") + dataSql(filtro.Desde1)});
        if (dataInformada(filtro.Ate1))
            criterios.append(
                {QStringLiteral("Venc_Real<=CDate('%1')").arg(dataSql(filtro.Ate1)),
                 QStringLiteral("{Cheques_Recebidos.Venc_Real}<=Date(%1)").arg(dataFormula(filtro.Ate1)),
                 QStringLiteral("Vencimento Real até ") + dataSql(filtro.Ate1)});
        if (dataInformada(filtro.Desde2))
            criterios.append(
                {QStringLiteral("dtBase>=CDate('%1')").arg(dataSql(filtro.Desde2)),
                 QStringLiteral("{Cheques_Recebidos.DtBase}>=Date(%1)").arg(dataFormula(filtro.Desde2)),
                 QStringLiteral("Lançamento desde ") + dataSql(filtro.Desde2)});
        if (dataInformada(filtro.Ate2))
            criterios.append(
                {QStringLiteral("dtBase<=CDate('%1')").arg(dataSql(filtro.Ate2)),
                 QStringLiteral("{Cheques_Recebidos.DtBase}<=Date(%1)").arg(dataFormula(filtro.Ate2)),
                 QStringLiteral("Lançamento até ") + dataSql(filtro.Ate2)});
        if (!filtro.Texto1.isEmpty())
            criterios.append(
                {QStringLiteral("Cheques_Recebidos.Responsavel=") + db::quote(filtro.Texto1),
                 QStringLiteral("{Cheques_Recebidos.Responsavel}=") + literalFormula(filtro.Texto1),
                 QStringLiteral("Cliente: ") + filtro.Texto1});
        if (!filtro.Texto2.isEmpty()) {
            // The text is escaped before the outer asterisks are added, so only those two act as
            // wildcards: "A*B" becomes "*A[*]B*".
            const QString padrao = QLatin1Char('*') + escapaLike(filtro.Texto2) + QLatin1Char('*');
            criterios.append({QStringLiteral("Cheques_Recebidos.Sacado LIKE ") + db::quote(padrao),
                              QStringLiteral("{Cheques_Recebidos.Sacado} LIKE ") + literalFormula(padrao),
                              QStringLiteral("Sacado: ") + filtro.Texto2});
        }
        if (!filtro.Texto3.isEmpty())
            criterios.append({QStringLiteral("Cheques_Recebidos.CPF = ") + db::quote(filtro.Texto3),
                              QStringLiteral("{Cheques_Recebidos.CPF} = ") + literalFormula(filtro.Texto3),
                              QStringLiteral("CPF/CNPJ: ") + filtro.Texto3});

        QString legenda;
        // The first criterion opens the clause and the others extend it: two criteria a and b give
        // " WHERE a AND b" for the query, "a AND b" for the formula and "a - b" for the caption.
        for (qsizetype i = 0; i < criterios.size(); ++i) {
            const Criterio &c = criterios[i];
            l.whereLista += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + c.sql;
            l.formulaLista += (i == 0 ? QString() : QStringLiteral(" AND ")) + c.formula;
            legenda += (i == 0 ? QString() : QStringLiteral(" - ")) + c.legenda;
        }
        // The status goes into the formula here but not into whereLista, because the list and
        // total queries each add it themselves further down.
        if (porStatus) {
            // An active filter may hold no criterion at all; the formula then starts with the
            // status and needs no AND.
            if (!l.formulaLista.isEmpty()) l.formulaLista += QStringLiteral(" AND ");
            l.formulaLista += QStringLiteral("{Cheques_Recebidos.Status}='%1'").arg(statusAba);
        }
        l.sqlLista += QLatin1Char(' ') + l.whereLista;
        l.legendaFiltro = QStringLiteral("Filtro: ") + legenda;
    } else {
        l.legendaFiltro = QStringLiteral(" ");
    }

    // The total reads the cheques alone: a cheque whose client is missing is counted, not listed.
    if (porStatus) {
        // whereLista already begins with WHERE, so the status joins it with "and"; otherwise the
        // status has to open the clause.
        if (!l.whereLista.isEmpty())
            l.sqlTotal = QStringLiteral("Select Sum(Valor) as Total From Cheques_Recebidos ") + l.whereLista +
                         QStringLiteral(" and Cheques_Recebidos.Status='%1'").arg(statusAba);
        else
            l.sqlTotal =
                QStringLiteral(
                    "Select Sum(Valor) as Total From Cheques_Recebidos Where Cheques_Recebidos.Status='%1'")
                    .arg(statusAba);
    } else {
        l.sqlTotal =
            l.whereLista.isEmpty()
                ? QStringLiteral("Select Sum(Valor) as Total From Cheques_Recebidos")
                : QStringLiteral("Select Sum(Valor) as Total From Cheques_Recebidos  ") + l.whereLista;
    }

    QString coluna;
    // The order option "Clientes" sorts by the cheque's own code. The column is qualified below
    // because Clientes has a Codigo too.
    switch (ordem) {
    case OrdemLista::Clientes:
        coluna = QStringLiteral("Codigo");
        break;
    case OrdemLista::Cheque:
        coluna = QStringLiteral("Cheque");
        break;
    case OrdemLista::Valor:
        coluna = QStringLiteral("Valor");
        break;
    case OrdemLista::Vencimento:
    case OrdemLista::Nenhuma:
        coluna = QStringLiteral("Venc_Real");
        break;
    }
    const QString ordemSql = QStringLiteral(" Order By Cheques_Recebidos.") + coluna;
    if (porStatus) {
        // The status condition's closing quote opens the order clause.
        l.sqlLista += (l.whereLista.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                      QStringLiteral(" Cheques_Recebidos.Status='") + statusAba + QLatin1Char('\'') +
                      ordemSql;
    } else {
        l.sqlLista += ordemSql;
    }
    return l;
}

Condicao CondicaoLocalizarCheque(const QString &texto)
{
    // The text travels as a bound value: "12" searches for "12*", and an empty text for "*".
    return {QStringLiteral("Cheque LIKE ?"), {escapaLike(texto) + QLatin1Char('*')}};
}

QString legendaTotal(const QVariant &total)
{
    // A null sum, as over no rows, counts as zero.
    const db::Currency valor = db::Currency::fromVariant(total).value_or(db::Currency{});
    const QString texto = valor.format();
    // The sign is moved in front of the currency symbol: "-12,00" becomes "-R$ 12,00".
    return texto.startsWith(QLatin1Char('-')) ? QStringLiteral("-R$ ") + texto.mid(1)
                                              : QStringLiteral("R$ ") + texto;
}

} // namespace cheques
