#include "discount/DesagioCalculos.h"

#include "platform/db/Database.h"
#include "shell/services/Caixas.h"
#include "shell/services/TrataErro.h"

namespace discount
{

namespace
{

const QString SqlMarca = QStringLiteral(
    "UPDATE CHEQUES_RECEBIDOS SET DESCONTO = ?, CPMF = 0, VRDESAGIO = ?, PRAZO = ?, DESAGIO = '*' "
    "WHERE CODIGO = ? AND STATUS = 'AB'");

} // namespace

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
    if (textoDias.trimmed().isEmpty()) {
        config.dMais = 0;
        return;
    }
    const auto dias = Tessar::leInteiro16(textoDias);
    if (!dias) throw Tessar::ErroExecucao(13, QStringLiteral("Tipos incompatíveis: o D+ deve ser um número inteiro de dias."));
    config.dMais = *dias;
}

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
    return double(base->daysTo(*real) + dMais) * ((taxa / 100.0) / 30.0 * valor.toDouble());
}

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

bool DesmarcaCheque(db::Database &banco, int codigo)
{
    return banco.execute(QStringLiteral("UPDATE CHEQUES_RECEBIDOS SET DESAGIO = Null, VRDESAGIO = Null, PRAZO = Null, "
                                        "DESCONTO = Null, CPMF = Null WHERE CODIGO = ? AND STATUS = 'AB'"),
                         {codigo}) > 0;
}

int MarcaTodos(db::Database &banco, double taxa, int dMais)
{
    int marcados = 0;
    db::inTransaction(banco, [&] {
        const db::Rows linhas = banco.select(
            QStringLiteral("SELECT Cheques_Recebidos.Codigo, Cheques_Recebidos.Valor, Cheques_Recebidos.DtBase, "
                           "Cheques_Recebidos.Venc_Real FROM Cheques_Recebidos INNER JOIN Clientes ON "
                           "Cheques_Recebidos.Responsavel = Clientes.Codigo WHERE Cheques_Recebidos.Status='AB' "
                           "AND IsNull(Cheques_Recebidos.Desagio) ORDER BY Cheques_Recebidos.Codigo"));
        for (const QVariantList &l : linhas.values) {
            const db::Currency valor = db::Currency::fromVariant(l.at(1)).value_or(db::Currency());
            const auto base = DataOuNada(l.at(2));
            const auto real = DataOuNada(l.at(3));
            const Marca m = CalculaMarca(valor, JurosDesagio(valor, base, real, taxa, dMais), base, real, dMais);
            if (MarcaCheque(banco, l.at(0).toInt(), m)) ++marcados;
        }
    });
    return marcados;
}

int ConfirmaDesagio(db::Database &banco, double taxa)
{
    int liquidados = 0;
    db::inTransaction(banco, [&] {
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
