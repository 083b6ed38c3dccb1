/*
 * Reads and writes the accounts' tables and builds the SQL and report text for the windows,
 * keeping no state between calls. A movement query grows in steps: SqlConta ends in a WHERE
 * clause, MontaFiltro gives clauses that begin with AND, and SqlLista or SqlFiltrada appends the
 * order. The balances go through SqlSaldos, ParametrosSaldos and SaldosDe, which LeSaldos chains
 * for a direct read and a window can use around a background read.
 */
#include "accounts/Contas.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "shell/services/Rotinas.h"

namespace contas
{

namespace
{

// A Null or unreadable amount counts as zero here. Code that must tell Null from zero, as SaldosDe
// does for BANCARIO, calls fromVariant itself.
db::Currency moeda(const QVariant &v)
{
    return db::Currency::fromVariant(v).value_or(db::Currency{});
}

QString dataSql(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The report formula takes year, month, day: 5 March 2024 becomes Date(2024,03,05), where dataSql
// gives 05/03/2024.
QString dataFormula(const QDate &d)
{
    return QStringLiteral("Date(") + d.toString(QStringLiteral("yyyy")) + QLatin1Char(',') +
           d.toString(QStringLiteral("MM")) + QLatin1Char(',') + d.toString(QStringLiteral("dd")) +
           QLatin1Char(')');
}

} // namespace

Totais LeTotais(db::Database &banco, const QString &codigo)
{
    Totais t;
    const db::Rows cre = banco.select(QStringLiteral("Select * From Contas_Creditos Where Conta=?"), {codigo});
    if (cre.count() > 0) {
        if (const auto v = db::Currency::fromVariant(cre.at(0, QStringLiteral("CREDITOS")))) {
            t.creditos = *v;
            t.lancamentos += cre.at(0, QStringLiteral("LANCAMENTOS")).toInt();
        }
    }
    const db::Rows deb = banco.select(QStringLiteral("Select * From Contas_Debitos Where Conta=?"), {codigo});
    if (deb.count() > 0) {
        t.debitos = moeda(deb.at(0, QStringLiteral("DEBITOS")));
        t.lancamentos += deb.at(0, QStringLiteral("LANCAMENTOS")).toInt();
    }
    return t;
}

// Three is a minimum width: 7 gives "007", but 1000 would come out with four digits, so
// ProximoCodigo stops at 999 before calling this.
QString FormataCodigo(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0'));
}

std::optional<QString> ProximoCodigo(db::Database &banco)
{
    const db::Rows r = banco.select(QStringLiteral("Select Codigo From Contas_Tipos Order By Codigo"));
    int proximo = 1;
    // Zero-padded codes sort as text in numeric order, so the last row holds the highest: "041"
    // gives 42 and then "042". Gaps left by deleted accounts are not filled.
    if (r.count() > 0) proximo = int(Tessar::Val(r.values.last().value(0).toString())) + 1;
    if (proximo > 999) return std::nullopt;
    return FormataCodigo(std::max(proximo, 1));
}

// The record set must stand on the row of codigo: deleteCurrent removes whatever row is current,
// while the movements go by the code passed in.
void ExcluiConta(db::Recordset &contas, const QString &codigo)
{
    db::Database banco = contas.database();
    db::inTransaction(banco, [&] {
        banco.execute(QStringLiteral("DELETE FROM CONTAS_FLUXO WHERE CONTA=?"), {codigo});
        contas.deleteCurrent();
    });
}

// A Case without Else gives Null, which Sum skips, so each column adds up its own kind of
// movement. With no Group By the query answers one row even for an account without movements; its
// Null sums then read as zero.
QString SqlSaldos()
{
    // One pass over the account's movements: the sums of the saved queries CONTAS_CREDITOS and
    // CONTAS_DEBITOS and the reconciled sums together, then the bank balance.
    return QStringLiteral(
        "Select Sum(Case When DC='C' Then Valor End) As CREDITOS, "
        "Sum(Case When DC='D' Then Valor End) As DEBITOS, "
        "Sum(Case When Concilia='C' And DC='C' Then Valor End) As CONCILIADOS_C, "
        "Sum(Case When Concilia='C' And DC='D' Then Valor End) As CONCILIADOS_D, "
        "(Select BANCARIO From Contas_Tipos Where Codigo=?) As BANCARIO "
        "From Contas_Fluxo Where Conta=?");
}

// The first value fills the placeholder of the BANCARIO subselect, the second the one of the outer
// WHERE.
QVariantList ParametrosSaldos(const QString &codigo)
{
    return {codigo, codigo};
}

Saldos SaldosDe(const db::Rows &linha)
{
    Saldos s;
    if (linha.count() == 0) return s;
    const auto valor = [&](const char *coluna) { return moeda(linha.at(0, QString::fromLatin1(coluna))); };
    // Credits of 500.00 and debits of 120.00 give 380.00.
    s.processado = valor("CREDITOS") - valor("DEBITOS");
    s.conciliado = valor("CONCILIADOS_C") - valor("CONCILIADOS_D");
    s.bancario = db::Currency::fromVariant(linha.at(0, QStringLiteral("BANCARIO")));
    return s;
}

Saldos LeSaldos(db::Database &banco, const QString &codigo)
{
    return SaldosDe(banco.select(SqlSaldos(), ParametrosSaldos(codigo)));
}

void GravaBancario(db::Database &banco, const QString &codigo, db::Currency valor)
{
    banco.execute(QStringLiteral("UPDATE CONTAS_TIPOS SET BANCARIO=? where CODIGO=?"),
                  {QVariant::fromValue(valor), codigo});
}

QString SqlConta(const QString &codigo)
{
    // The code comes from the account list; quoted all the same, as any value written into SQL.
    return QStringLiteral("Select * From Contas_Fluxo Where Conta=") + db::quote(codigo);
}

QString SqlLista(const QString &sqlConta, const QString &sqlFiltro, bool porCheque)
{
    return sqlConta + QLatin1Char(' ') + sqlFiltro +
           (porCheque ? QStringLiteral(" ORDER BY CHEQUE") : QStringLiteral(" ORDER BY DATA, HORA"));
}

QString SqlFiltrada(const QString &sqlConta, const QString &sqlFiltro)
{
    return sqlConta + QLatin1Char(' ') + sqlFiltro + QStringLiteral(" Order By DATA");
}

QString FormulaConta(const QString &codigo)
{
    return QStringLiteral("{Contas_Tipos.CODIGO}='") + QString(codigo).replace('\'', QStringLiteral("''")) +
           QLatin1Char('\'');
}

// The account goes into the formula alone, since SqlConta already carries it in the SQL. After
// that junta adds each criterion to both texts, so that list and statement select by the same
// rules. A start date of 5 March 2024 adds DATA>=CDate('05/03/2024') to one and
// {Contas_fluxo.DATA}>=Date(2024,03,05) to the other.
Filtro MontaFiltro(const Tessar::RegistroFiltro &filtro, const QString &codigo)
{
    Filtro f;
    f.formula = QStringLiteral("{Contas_Tipos.Codigo}='") + QString(codigo).replace('\'', QStringLiteral("''")) +
                QLatin1Char('\'');
    const auto junta = [&](const QString &sql, const QString &formula) {
        f.sql += QStringLiteral(" AND ") + sql;
        f.formula += QStringLiteral(" AND ") + formula;
    };
    const QDate nada = Tessar::DataNaoInformada();
    if (filtro.Desde1 != nada)
        junta(QStringLiteral("DATA>=CDate('") + dataSql(filtro.Desde1) + QStringLiteral("')"),
              QStringLiteral("{Contas_fluxo.DATA}>=") + dataFormula(filtro.Desde1));
    if (filtro.Ate1 != nada)
        junta(QStringLiteral("DATA<=CDate('") + dataSql(filtro.Ate1) + QStringLiteral("')"),
              QStringLiteral("{Contas_fluxo.DATA}<=") + dataFormula(filtro.Ate1));
    // The letters come from the dialog's fixed lists: "C", "D" or "N".
    const auto letra = [](const QString &texto) { return texto.trimmed().left(1).toUpper(); };
    if (!filtro.Texto1.isEmpty()) {
        const QString l = letra(filtro.Texto1);
        junta(QStringLiteral("DC=") + db::quote(l),
              QStringLiteral("{Contas_Fluxo.DC}='") + l + QLatin1Char('\''));
    }
    if (!filtro.Texto2.isEmpty()) {
        const QString l = letra(filtro.Texto2);
        // Movements that are not reconciled hold Null in Concilia, not a letter of their own, so a
        // letter other than "C" becomes a test for Null.
        if (l == QLatin1String("C"))
            junta(QStringLiteral("Concilia='C'"), QStringLiteral("{Contas_Fluxo.Concilia}='C'"));
        else
            junta(QStringLiteral("IsNull(Concilia)=True"), QStringLiteral("IsNull({Contas_Fluxo.Concilia})=True"));
    }
    return f;
}

int GravaSaldosCorrentes(db::Database &banco, const QString &codigo)
{
    int escritas = 0;
    db::inTransaction(banco, [&] {
        // The row's own key breaks ties of date and time, so two walks give the same balances.
        const db::Rows r = banco.select(QStringLiteral("Select rowid, DC, VALOR From CONTAS_FLUXO Where "
                                                       "CONTA=? Order By DATA, HORA, rowid"),
                                        {codigo});
        const QString grava =
            QStringLiteral("UPDATE CONTAS_FLUXO SET SALDO_ANTERIOR=?, SALDO_ATUAL=? WHERE rowid=?");
        // The walk starts from zero: a credit of 100.00 followed by a debit of 30.00 stores 0.00
        // and 100.00 on the first row, 100.00 and 70.00 on the second.
        db::Currency saldo;
        for (const QVariantList &linha : r.values) {
            const QString dc = linha.at(1).toString();
            // A row without DC is left untouched and uncounted. Any other letter than "C" or "D"
            // is still written, with the same balance before and after.
            if (linha.at(1).isNull() || dc.isEmpty()) continue;
            const db::Currency anterior = saldo;
            if (dc == QLatin1String("C"))
                saldo += moeda(linha.at(2));
            else if (dc == QLatin1String("D"))
                saldo -= moeda(linha.at(2));
            banco.execute(grava, {QVariant::fromValue(anterior), QVariant::fromValue(saldo), linha.at(0)});
            ++escritas;
        }
    });
    return escritas;
}

std::uint8_t DiasMes(int mes, int ano)
{
    switch (mes) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        // 29 days in 2000 and 2024, 28 in 1900.
        return QDate::isLeapYear(ano) ? 29 : 28;
    default:
        return 0;
    }
}

QDate PrimeiroDia(const QDate &hoje)
{
    return QDate(hoje.year(), hoje.month(), 1);
}

QDate UltimoDia(const QDate &hoje)
{
    return QDate(hoje.year(), hoje.month(), DiasMes(hoje.month(), hoje.year()));
}

// An interval whose start lies after its end contains no day.
bool DentroIntervalo(const QDate &data, const QDate &inicio, const QDate &fim)
{
    return data.isValid() && inicio <= data && data <= fim;
}

QString MsgForaIntervalo(const QDate &inicio, const QDate &fim)
{
    return QStringLiteral("A data digitada não está entre o intervalo de ") + dataSql(inicio) +
           QStringLiteral(" até ") + dataSql(fim) + QLatin1Char('.');
}

// "123" and " 123 " both give "000123". "12A", a negative number and an empty text come back
// unchanged.
QString FormataCheque(const QString &texto)
{
    bool numero = false;
    const qlonglong n = texto.trimmed().toLongLong(&numero);
    if (!numero || texto.trimmed().isEmpty() || n < 0) return texto;
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// The comparison is exact: Null, an empty text or a small "c" counts as not reconciled.
bool Conciliado(const QVariant &concilia)
{
    return concilia.isValid() && !concilia.isNull() && concilia.toString() == QLatin1String("C");
}

} // namespace contas
