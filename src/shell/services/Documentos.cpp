#include "Documentos.h"

#include <QRegularExpression>

#include <string_view>

#include "shell/services/Rotinas.h"

namespace Tessar
{

namespace
{

// The value of the character at a 1-based position; anything but 0 to 9 counts as 0.
int digito(const QString &texto, int posicao)
{
    if (posicao < 1 || posicao > texto.size()) return 0;
    const QChar c = texto.at(posicao - 1);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

int somaPonderada(const QString &texto, const int *pesos, int quantos)
{
    int s = 0;
    for (int i = 0; i < quantos; ++i)
        s += digito(texto, i + 1) * pesos[i];
    return s;
}

// CPF: 11 minus the remainder by 11, a result of 10 or 11 counting as 0.
int digitoCPF(int soma)
{
    const int c = 11 - soma % 11;
    return c >= 10 ? 0 : c;
}

// CNPJ: 0 when the remainder by 11 is 0 or 1, else 11 minus the remainder.
int digitoCNPJ(int soma)
{
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

bool ehDigito(char16_t k)
{
    return k >= u'0' && k <= u'9';
}

} // namespace

bool ValidaCPF(QString &texto)
{
    texto.remove(QLatin1Char('.'));
    texto.remove(QLatin1Char('-'));
    // The length is judged on the trimmed text, the digits read from the text as it is.
    if (texto.trimmed().size() != 11) return false;

    static const int pesos1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    if (digito(texto, 10) != digitoCPF(somaPonderada(texto, pesos1, 9))) return false;
    static const int pesos2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return digito(texto, 11) == digitoCPF(somaPonderada(texto, pesos2, 10));
}

bool ValidaCNPJ(QString &texto)
{
    texto.remove(QLatin1Char('.'));
    texto.remove(QLatin1Char('-'));
    texto.remove(QLatin1Char('/'));
    const double valor = Val(texto);
    const qsizetype tamanho = texto.size();

    if (valor > 0 && tamanho == 8) {
        // The base number's eighth digit: the digits at odd positions are doubled, a doubled
        // value above 9 counting as the sum of its two digits; 10 minus the remainder by 10.
        int s = 0;
        for (int pos = 1; pos <= 7; ++pos) {
            int v = digito(texto, pos);
            if (pos % 2 == 1) {
                v *= 2;
                if (v > 9) v -= 9;
            }
            s += v;
        }
        const int c = s % 10 == 0 ? 0 : 10 - s % 10;
        return digito(texto, 8) == c;
    }
    if (!(valor > 0 && tamanho == 14)) return false;

    static const int pesos1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesos2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return digito(texto, 13) == digitoCNPJ(somaPonderada(texto, pesos1, 12)) &&
           digito(texto, 14) == digitoCNPJ(somaPonderada(texto, pesos2, 13));
}

bool DocumentoCompleto(const QString &documento, bool cnpj)
{
    const QString t = documento.trimmed();
    static const QRegularExpression permitido(QStringLiteral("^[0-9./\\-]+$"));
    if (!permitido.match(t).hasMatch()) return false;
    QString digitos = t;
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return digitos.size() == (cnpj ? 14 : 11);
}

bool DocumentoValido(const QString &documento, bool cnpj)
{
    if (!DocumentoCompleto(documento, cnpj)) return false;
    QString copia = documento.trimmed();
    return cnpj ? ValidaCNPJ(copia) : ValidaCPF(copia);
}

char16_t FiltraTecla(char16_t tecla, const QString &tipo)
{
    if (tecla == 13 || tecla == 8) return tecla;
    const bool digitoTecla = ehDigito(tecla);
    auto passa = [&](std::u16string_view outras) {
        return digitoTecla || outras.find(tecla) != std::u16string_view::npos ? tecla : char16_t(0);
    };
    if (tipo == QLatin1String("N")) return passa(u"");
    if (tipo == QLatin1String("M")) return tecla == u'.' ? u',' : passa(u",");
    if (tipo == QLatin1String("D")) return passa(u"/");
    if (tipo == QLatin1String("H")) return passa(u":");
    if (tipo == QLatin1String("CPF")) return passa(u"-.");
    if (tipo == QLatin1String("CEP")) return passa(u"-");
    if (tipo == QLatin1String("CGC")) return passa(u"-./");
    if (tipo == QLatin1String("TEL")) return passa(u"- ()");
    return 0;
}

std::function<char16_t(char16_t)> FiltroTecla(const QString &tipo)
{
    return [tipo](char16_t tecla) { return FiltraTecla(tecla, tipo); };
}

} // namespace Tessar
