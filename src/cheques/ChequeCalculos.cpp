#include "ChequeCalculos.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/services/Rotinas.h"

namespace cheques
{

ErroCalculo::ErroCalculo(const QString &rotina, const QString &descricao)
    : std::runtime_error(descricao.toStdString()), m_rotina(rotina), m_descricao(descricao)
{
}

namespace
{

const QString RotinaJuros = QStringLiteral("Calcula_Juros");
const QString RotinaDesagio = QStringLiteral("Calc_Desagio");
const QString RotinaLiquido = QStringLiteral("txtLíquido_LostFocus");

ErroCalculo erroDMais(const QString &rotina, const QString &texto)
{
    return ErroCalculo(
        rotina, QStringLiteral("O D+ informado (%1) não é um número inteiro de dias.").arg(texto.trimmed()));
}

ErroCalculo erroValor(const QString &rotina, const QString &caixa, const QString &texto)
{
    return ErroCalculo(
        rotina,
        QStringLiteral("O valor informado em %1 (%2) não é um valor válido.").arg(caixa, texto.trimmed()));
}

// A money box read as currency; a cleared box (expenses left blank) reads as zero.
std::optional<db::Currency> leMoedaOuZero(const QString &texto)
{
    if (caixaVazia(texto)) return db::Currency{};
    return db::Currency::fromText(texto);
}

} // namespace

QString textoDuplo(double valor)
{
    if (!std::isfinite(valor)) return QString::number(valor);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", valor);
    const double mostrado = std::strtod(buf, nullptr);
    if (mostrado == 0) return QStringLiteral("0");
    // Plain notation, never an exponent: the rate box reads the text back as currency.
    const int expoente = int(std::floor(std::log10(std::fabs(mostrado))));
    const int decimais = expoente >= 14 ? 0 : 14 - expoente;
    std::string texto(size_t(400 + decimais), '\0');
    const int n = std::snprintf(texto.data(), texto.size(), "%.*f", decimais, mostrado);
    texto.resize(size_t(n));
    if (texto.find('.') != std::string::npos) {
        while (texto.back() == '0')
            texto.pop_back();
        if (texto.back() == '.') texto.pop_back();
    }
    return QString::fromStdString(texto).replace(QLatin1Char('.'), QLatin1Char(','));
}

VencimentoReal CalculaVencimentoReal(const QString &vencimento, const QString &dataBase,
                                     const TesteFeriado &ehFeriado)
{
    VencimentoReal r;
    if (caixaVazia(vencimento)) return r;
    const auto venc = leData(vencimento);
    if (!venc) {
        r.situacao = VencimentoReal::Situacao::DataInvalida;
        return r;
    }
    r.vencimento = textoData(*venc);
    // Without a base date there is nothing to compare; the real due date is still worth showing.
    if (const auto base = leData(dataBase); base && *base > *venc) {
        r.situacao = VencimentoReal::Situacao::AnteriorDataBase;
        return r;
    }
    r.situacao = VencimentoReal::Situacao::Calculado;
    r.vencimentoReal = textoData(RolaDiaUtil(*venc, ehFeriado));
    r.legenda = QStringLiteral("Vencimento Real: ") + r.vencimentoReal;
    return r;
}

Juros Calcula_Juros(db::Currency valor, const CaixasCalculo &caixas, const TesteFeriado &ehFeriado)
{
    Juros j;
    const auto taxa = caixaVazia(caixas.taxa) ? std::nullopt : db::Currency::fromText(caixas.taxa);
    const auto vencReal = leData(caixas.vencimentoReal);
    const auto base = leData(caixas.dataBase);
    if (!taxa || !vencReal || !base) return j;

    const double r = taxa->toDouble() / 100.0;
    QDate d = *vencReal;
    if (!caixas.dMais.trimmed().isEmpty()) {
        const auto dMais = leInteiro16(caixas.dMais);
        if (!dMais) {
            j.falha = erroDMais(RotinaJuros, caixas.dMais);
            return j;
        }
        d = RolaDiaUtil(d.addDays(*dMais), ehFeriado);
    }
    j.prazo = QStringLiteral("%1 dias de prazo + %2 dias de compensação")
                  .arg(base->daysTo(*vencReal))
                  .arg(vencReal->daysTo(d));
    j.valor = double(base->daysTo(d)) * ((r * valor.toDouble()) / 30.0);
    return j;
}

void aplica(CaixasCalculo &caixas, const Calculo &calculo)
{
    if (calculo.dMais) caixas.dMais = *calculo.dMais;
    if (calculo.taxa) caixas.taxa = *calculo.taxa;
    if (calculo.desagio) caixas.desagio = *calculo.desagio;
    if (calculo.iof) caixas.iof = *calculo.iof;
    if (calculo.liquido) caixas.liquido = *calculo.liquido;
}

Calculo Calc_Desagio(const CaixasCalculo &caixas, db::Currency taxaIof, const TesteFeriado &ehFeriado)
{
    Calculo r;
    if (caixaVazia(caixas.valorFace) || caixaVazia(caixas.vencimentoReal)) return r;
    const auto vencReal = leData(caixas.vencimentoReal);
    const auto base = leData(caixas.dataBase);
    // No period without a base date: nothing is computed, and the boxes keep what they show.
    if (!vencReal || !base) return r;
    const auto face = db::Currency::fromText(caixas.valorFace);
    if (!face) {
        r.falha = erroValor(RotinaDesagio, QStringLiteral("Valor Face"), caixas.valorFace);
        return r;
    }

    // Deságio. A failed interest step stops the recalculation: an interest of 0 would show,
    // and later save, a net value equal to the face value.
    const Juros juros = Calcula_Juros(*face, caixas, ehFeriado);
    if (juros.falha) {
        r.falha = juros.falha;
        return r;
    }
    r.prazo = juros.prazo;
    r.desagio = formataMoeda(db::Currency::fromDouble(juros.valor.value_or(0.0)));
    const db::Currency desagio = *db::Currency::fromText(*r.desagio);

    // IOF, over the period plus D+ without the business-day roll.
    const auto despesa = leMoedaOuZero(caixas.despesa);
    if (!despesa) {
        r.falha = erroValor(RotinaDesagio, QStringLiteral("Despesa"), caixas.despesa);
        return r;
    }
    int dMais = 0; // an empty D+ box counts no clearing days, as in the interest step
    if (!caixas.dMais.trimmed().isEmpty()) {
        const auto lido = leInteiro16(caixas.dMais);
        if (!lido) {
            r.falha = erroDMais(RotinaDesagio, caixas.dMais);
            return r;
        }
        dMais = *lido;
    }
    const db::Currency baseIof = multiplicaMoeda(*face - desagio - *despesa, taxaIof);
    const double dias = double(dMais) + double(base->daysTo(*vencReal));
    r.iof = formataDuplo(dias * (baseIof.toDouble() / 100.0));
    const db::Currency iof = *db::Currency::fromText(*r.iof);

    // Net, from the values as shown.
    r.liquido = formataMoeda(*face - desagio - iof - *despesa);
    return r;
}

Calculo TaxaDoLiquido(const CaixasCalculo &caixas, bool existeLumeveiculos, db::Currency taxaIof,
                      const TesteFeriado &ehFeriado)
{
    Calculo r;
    if (caixaVazia(caixas.valorFace) || caixaVazia(caixas.liquido) || caixaVazia(caixas.iof)) return r;
    const auto digitado = db::Currency::fromText(caixas.liquido);
    if (!digitado) {
        r.falha = erroValor(RotinaLiquido, QStringLiteral("Líquido"), caixas.liquido);
        return r;
    }

    if (!existeLumeveiculos) {
        const auto face = db::Currency::fromText(caixas.valorFace);
        if (!face) {
            r.falha = erroValor(RotinaLiquido, QStringLiteral("Valor Face"), caixas.valorFace);
            return r;
        }
        if (face->toDouble() == 0) return r;
        const auto vencReal = leData(caixas.vencimentoReal);
        const auto base = leData(caixas.dataBase);
        // Without both dates there is no period to work the rate back over: nothing changes.
        if (!vencReal || !base) return r;
        const qint64 prazo = base->daysTo(*vencReal);
        // A zero period has no rate; the user is told and the boxes stay as they are.
        if (prazo == 0) {
            r.aviso = MsgPrazoZero;
            return r;
        }
        const auto iof = db::Currency::fromText(caixas.iof);
        if (!iof) {
            r.falha = erroValor(RotinaLiquido, QStringLiteral("IOF"), caixas.iof);
            return r;
        }
        const auto despesa = leMoedaOuZero(caixas.despesa);
        if (!despesa) {
            r.falha = erroValor(RotinaLiquido, QStringLiteral("Despesa"), caixas.despesa);
            return r;
        }
        r.liquido = formataMoeda(*digitado);
        r.dMais = QStringLiteral("0");
        const db::Currency x = *face - *digitado - *iof - *despesa;
        const db::Currency cemX = db::Currency::fromRaw(x.raw() * 100);
        r.taxa = textoDuplo(30.0 * ((cemX.toDouble() / face->toDouble()) / double(prazo)));
    } else {
        r.liquido = formataMoeda(*digitado);
    }

    // The recalculation, from the boxes as they now stand (the rate read back as currency).
    CaixasCalculo novas = caixas;
    aplica(novas, r);
    const Calculo recalculo = Calc_Desagio(novas, taxaIof, ehFeriado);
    if (recalculo.prazo) r.prazo = recalculo.prazo;
    if (recalculo.desagio) r.desagio = recalculo.desagio;
    if (recalculo.iof) r.iof = recalculo.iof;
    if (recalculo.liquido) r.liquido = recalculo.liquido;
    if (recalculo.falha) {
        r.falha = recalculo.falha;
        return r;
    }
    // The stored net value is the typed one.
    r.liquido = textoSimplesMoeda(*digitado);
    return r;
}

} // namespace cheques
