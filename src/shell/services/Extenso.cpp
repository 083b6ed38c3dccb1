/*
 * Spells an amount in Portuguese words and names a month. The amount is range-checked, rounded to
 * whole cents and cut into millions, thousands and units. palavrasDoGrupo then turns each group of
 * up to three digits into words from static tables. The table words carry their own trailing
 * blank, so pieces are joined without separators and a zero group adds nothing. The QVariant
 * overload converts its value and hands over to the currency one.
 */
#include "Extenso.h"

#include <QStringList>

#include <cstdint>
#include <stdexcept>

#include "shell/services/Rotinas.h"

namespace Tessar
{

namespace
{

// Each word with its blank; position 0 is the empty text. Spellings are the receipts' own.
const QStringList &unidades()
{
    static const QStringList t = {"",        "um ",        "dois ",      "tres ",    "quatro ",
                                  "cinco ",  "seis ",      "sete ",      "oito ",    "nove ",
                                  "dez ",    "onze ",      "doze ",      "treze ",   "quatorze ",
                                  "quinze ", "dezesseis ", "dezessete ", "dezoito ", "dezenove "};
    return t;
}

const QStringList &dezenas()
{
    static const QStringList t = {"",           "dez ",      "vinte ",   "trinta ",  "quarenta ",
                                  "cinquenta ", "sessenta ", "setenta ", "oitenta ", "noventa "};
    return t;
}

const QStringList &centenas()
{
    // Indexed by the hundreds digit. "cento " serves 101 to 199, since palavrasDoGrupo answers an
    // exact 100 itself.
    static const QStringList t = {"",
                                  "cento ",
                                  "duzentos ",
                                  "trezentos ",
                                  "quatrocentos ",
                                  "quinhentos ",
                                  "seiscentos ",
                                  "setecentos ",
                                  "oitocentos ",
                                  "novecentos "};
    return t;
}

// The words of a group of three digits (0 to 999): "021" is "vinte e um ", "100" is "cem ".
QString palavrasDoGrupo(int v)
{
    const int centena = v / 100;
    const int resto = v % 100;
    QString t;
    if (v >= 100) {
        if (resto == 0) return centena == 1 ? QStringLiteral("cem ") : centenas()[centena];
        t = centenas()[centena] + QStringLiteral("e ");
    }
    // The test is on v, not resto, so 105 enters with resto 5 and ends as "cento e cinco ".
    if (v >= 10) {
        if (resto < 20) return t + unidades()[resto];
        t += dezenas()[resto / 10];
        if (resto % 10 == 0) return t;
        t += QStringLiteral("e ");
    }
    return t + unidades()[resto % 10];
}

QString palavraCentavos(int centavos)
{
    return centavos == 1 ? QStringLiteral("centavo") : QStringLiteral("centavos");
}

} // namespace

std::optional<QString> Extenso(std::optional<db::Currency> valor)
{
    // Currency counts in ten-thousandths, so the raw limit is 9999999.99 times 10000. It is
    // compared before rounding, which keeps milhoes to one digit.
    static const db::Currency limite = db::Currency::fromRaw(99'999'999'900); // 9999999.99
    if (!valor || *valor <= db::Currency() || *valor > limite) return std::nullopt;

    // Written with two decimals, as the amount shows on the receipt.
    const std::int64_t emCentavos = valor->roundedToCents().raw() / 100;
    // For 1234.50, emCentavos is 123450, which gives centavos 50, inteiro 1234, milhares 1 and
    // unidadesGrupo 234.
    const int centavos = int(emCentavos % 100);
    const std::int64_t inteiro = emCentavos / 100;
    const int milhoes = int(inteiro / 1'000'000);
    const int milhares = int(inteiro / 1000 % 1000);
    const int unidadesGrupo = int(inteiro % 1000);

    // Below half a centavo there is nothing to write; it is treated like 0.
    if (inteiro == 0 && centavos == 0) return std::nullopt;
    if (inteiro == 0) return palavrasDoGrupo(centavos) + palavraCentavos(centavos);

    QString r;
    if (milhoes != 0) r += palavrasDoGrupo(milhoes) + (milhoes > 1 ? "milhões " : "milhão ");
    // Both groups are zero only for whole millions, because an inteiro of 0 has already returned:
    // 2000000 gives "dois milhões de Reais ".
    if (milhares == 0 && unidadesGrupo == 0)
        r += QStringLiteral("de ");
    else if (milhares != 0)
        r += palavrasDoGrupo(milhares) + QStringLiteral("mil ");
    r += palavrasDoGrupo(unidadesGrupo) + (inteiro == 1 ? QStringLiteral("Real ") : QStringLiteral("Reais "));
    if (centavos != 0) r += QStringLiteral("E ") + palavrasDoGrupo(centavos) + palavraCentavos(centavos);
    return r;
}

std::optional<QString> Extenso(const QVariant &valor)
{
    // Null is answered before the conversion, so that only a value that is present but not a
    // number throws.
    if (!valor.isValid() || valor.isNull()) return std::nullopt;
    const std::optional<db::Currency> c = db::Currency::fromVariant(valor);
    if (!c) throw std::invalid_argument("Tipos incompatíveis");
    // The argument is an optional currency, so this picks the overload above and does not recurse.
    return Extenso(c);
}

QString MesExtenso(QVariant &mes)
{
    if (!mes.isValid() || mes.isNull()) throw std::invalid_argument("Uso inválido de Nulo");
    double numero = 0;
    switch (mes.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        numero = mes.toDouble();
        break;
    default:
        // Text goes through Val, so "03" gives 3 and a text without a leading number gives 0.
        numero = Val(mes.toString());
        break;
    }
    mes = QVariant(numero);
    static const char *const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",    "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro"};
    // The comparison is exact: 3.5, 0 and 13 match no month and end at "Dezembro".
    for (int m = 1; m <= 11; ++m)
        if (numero == m) return QString::fromUtf8(nomes[m - 1]);
    return QStringLiteral("Dezembro");
}

QString MesExtenso(double mes)
{
    // The other overload writes into its argument, so a local variable takes the change.
    QVariant v(mes);
    return MesExtenso(v);
}

} // namespace Tessar
