/*
 * Computes the discount of open cheques and writes it to CHEQUES_RECEBIDOS. The panel's texts
 * become a ConfigDesagio, TaxaMensal turns its rate into a number, and JurosDesagio feeds
 * CalculaMarca, whose result MarcaCheque stores. MarcaTodos does the same arithmetic inside SQL
 * for the whole list, so the two must change together. A mark is DESAGIO = '*' on a cheque with
 * STATUS 'AB'; ConfirmaDesagio turns marked cheques into settled ones, 'LI', using the values
 * stored when they were marked.
 */
#include "discount/DesagioCalculos.h"

#include "platform/db/Database.h"
#include "shell/services/Caixas.h"
#include "shell/services/TrataErro.h"

namespace discount
{

namespace
{

// The status test keeps a settled cheque from being marked again: no row matches then, and
// MarcaCheque answers false.
const QString SqlMarca = QStringLiteral(
    "UPDATE CHEQUES_RECEBIDOS SET DESCONTO = ?, CPMF = 0, VRDESAGIO = ?, PRAZO = ?, DESAGIO = '*' "
    "WHERE CODIGO = ? AND STATUS = 'AB'");

} // namespace

// A value that converts to no valid date counts as missing too, so the calculations have just one
// case to test.
std::optional<QDate> DataOuNada(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull()) return std::nullopt;
    const QDate d = valor.toDate();
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

void GravaConfig(ConfigDesagio &config, const QString &textoTaxa, const QString &textoDias)
{
    // The box's text ends in its percent sign; a text typed without it loses no digit.
    const QString taxa = textoTaxa.trimmed();
    config.taxa = taxa.endsWith(QLatin1Char('%')) ? taxa.chopped(1) : taxa;
    // A blank D+ is saved as 0. Unreadable text throws before the assignment below, by which time
    // the new rate is already stored.
    if (textoDias.trimmed().isEmpty()) {
        config.dMais = 0;
        return;
    }
    const auto dias = Tessar::leInteiro16(textoDias);
    if (!dias) throw Tessar::ErroExecucao(13, QStringLiteral("Tipos incompatíveis: o D+ deve ser um número inteiro de dias."));
    config.dMais = *dias;
}

// The sign is taken off before parsing and put back after formatting, so a text that already has
// one does not get two. An empty box or a lone "%" gives nullopt.
std::optional<QString> TextoTaxaMensal(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.endsWith(QLatin1Char('%'))) t.chop(1);
    if (t.trimmed().isEmpty()) return std::nullopt;
    const auto n = db::Currency::fromText(t);
    if (!n) return std::nullopt;
    return n->format() + QLatin1Char('%');
}

double TaxaMensal(const ConfigDesagio &config)
{
    if (!config.taxa || config.taxa->trimmed().isEmpty()) return 0;
    const auto n = db::parseNumberText(*config.taxa);
    if (!n) throw Tessar::ErroExecucao(13, QStringLiteral("Tipos incompatíveis: a taxa (%1) não é um número.").arg(*config.taxa));
    return *n;
}

double JurosDesagio(db::Currency valor, const std::optional<QDate> &base, const std::optional<QDate> &real,
                    double taxa, int dMais)
{
    if (!base || !real) return 0;
    // Face 1000, rate 3, 30 days between the dates and D+ 2 give 32 * (0.03 / 30 * 1000) = 32. A
    // real due date before the base date by more than D+ makes the result negative.
    return double(base->daysTo(*real) + dMais) * ((taxa / 100.0) / 30.0 * valor.toDouble());
}

// With face 1000 and interest 32 over 30 days plus D+ 2, the mark holds 32, 968 and a term of 32.
// Without either date JurosDesagio gives 0, so the value after discount is the full face and the
// term stays Null.
Marca CalculaMarca(db::Currency valor, double juros, const std::optional<QDate> &base,
                   const std::optional<QDate> &real, int dMais)
{
    Marca m;
    m.desconto = db::Currency::fromDouble(juros);
    m.vrDesagio = db::Currency::fromDouble(valor.toDouble() - juros);
    if (base && real) m.prazo = int(base->daysTo(*real)) + dMais;
    return m;
}

bool MarcaCheque(db::Database &banco, int codigo, const Marca &marca)
{
    return banco.execute(SqlMarca, {QVariant::fromValue(marca.desconto), QVariant::fromValue(marca.vrDesagio),
                                    marca.prazo ? QVariant(*marca.prazo) : QVariant(), codigo}) > 0;
}

// DESAGIO goes back to Null rather than to an empty text because MarcaTodos picks its cheques by
// DESAGIO IS NULL.
bool DesmarcaCheque(db::Database &banco, int codigo)
{
    return banco.execute(QStringLiteral("UPDATE CHEQUES_RECEBIDOS SET DESAGIO = Null, VRDESAGIO = Null, PRAZO = Null, "
                                        "DESCONTO = Null, CPMF = Null WHERE CODIGO = ? AND STATUS = 'AB'"),
                         {codigo}) > 0;
}

int MarcaTodos(db::Database &banco, double taxa, int dMais)
{
    // One statement, so that a large register is marked at once: the interest is JurosDesagio's
    // expression in the same order of operations, rounded by CCur as Currency::fromDouble rounds.
    const QString semDatas = QStringLiteral("DTBASE IS NULL OR VENC_REAL IS NULL");
    // date() drops any time of day, so the difference is a whole number of days, as QDate::daysTo
    // counts them in JurosDesagio.
    const QString dias = QStringLiteral("(julianday(date(VENC_REAL)) - julianday(date(DTBASE)))");
    const QString juros = QStringLiteral("(CASE WHEN %1 THEN 0.0 ELSE (%2 + ?) * ((? / 100.0) / 30.0 * IFNULL(VALOR, 0)) END)")
                              .arg(semDatas, dias);
    int marcados = 0;
    db::inTransaction(banco, [&] {
        // The interest expression goes in twice, each time with D+ before the rate, and the term
        // takes D+ once more; the five bound values follow that order. The CLIENTES test matches
        // the inner join of SqlListaDesagio, so a cheque missing from the list is not marked
        // unseen.
        marcados = banco.execute(
            QStringLiteral("UPDATE CHEQUES_RECEBIDOS SET DESCONTO = CCur(%1), CPMF = 0, VRDESAGIO = CCur(IFNULL(VALOR, 0) - %1), "
                           "PRAZO = CASE WHEN %2 THEN NULL ELSE CAST(%3 AS INTEGER) + ? END, DESAGIO = '*' "
                           "WHERE STATUS = 'AB' AND DESAGIO IS NULL AND RESPONSAVEL IN (SELECT CODIGO FROM CLIENTES)")
                .arg(juros, semDatas, dias),
            {dMais, taxa, dMais, taxa, dMais});
    });
    return marcados;
}

int ConfirmaDesagio(db::Database &banco, double taxa)
{
    int liquidados = 0;
    db::inTransaction(banco, [&] {
        // LIQUIDO takes the VRDESAGIO stored at marking and nothing is recalculated; the rate
        // passed in is just recorded in TAXA. The client test is the one MarcaTodos uses.
        liquidados = banco.execute(
            QStringLiteral("UPDATE CHEQUES_RECEBIDOS SET LIQUIDO = VRDESAGIO, DESAGIO = Null, TAXA = ?, STATUS = 'LI' "
                           "WHERE DESAGIO = '*' AND STATUS = 'AB' AND RESPONSAVEL IN (SELECT CODIGO FROM CLIENTES)"),
            {taxa});
    });
    return liquidados;
}

QString LegendaTotalDesagio(const QVariant &total)
{
    const auto soma = db::Currency::fromVariant(total);
    return soma ? soma->format() : QStringLiteral("R$ 0,00");
}

} // namespace discount
