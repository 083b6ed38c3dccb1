/*
 * Turns typed text into numbers, dates and unaccented letters, and formats values for boxes and
 * SQL. The functions do not call one another and keep nothing between calls except a character
 * table and a date pattern, each built on first use. Unreadable text raises no error here: Val
 * gives 0, ConverteData gives no date and FormataCodigo hands the text back.
 */
#include "Rotinas.h"

#include <QHash>
#include <QRegularExpression>

#include <charconv>
#include <exception>
#include <string>

namespace Tessar
{

double Val(const QString &texto)
{
    // Collects the accepted characters in a form from_chars can read. A comma ends the number, so
    // "1.234,50" gives 1.234, while blanks are skipped, so "1 234" gives 1234.
    std::string numero;
    bool digitos = false, ponto = false, expoente = false, digitosExpoente = false;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n' || u == u'\r') continue;
        if (u >= u'0' && u <= u'9') {
            numero += char(u);
            (expoente ? digitosExpoente : digitos) = true;
        } else if ((u == u'+' || u == u'-') &&
                   (numero.empty() || (expoente && !digitosExpoente && numero.back() == 'e'))) {
            // A sign counts only at the very start or right after the exponent letter, so "12-3"
            // stops at 12.
            numero += char(u);
        } else if (u == u'.' && !ponto && !expoente) {
            numero += '.';
            ponto = true;
        } else if ((u == u'e' || u == u'E' || u == u'd' || u == u'D') && digitos && !expoente) {
            // The letter d also marks an exponent and is stored as e, so "1d3" gives 1000.
            numero += 'e';
            expoente = true;
        } else {
            break;
        }
    }
    if (!digitos) return 0;
    // A dangling exponent ("12e", "12e-") is not part of the number.
    if (expoente && !digitosExpoente) numero.erase(numero.find('e'));
    // from_chars reads the point whatever the regional settings; a leading "+" it does not take.
    const char *inicio = numero.data();
    if (*inicio == '+') ++inicio;
    double valor = 0;
    // A number too large for a double leaves valor at 0.
    std::from_chars(inicio, numero.data() + numero.size(), valor);
    return valor;
}

QString DAC(const QVariant &texto)
{
    if (!texto.isValid() || texto.isNull()) return QStringLiteral(" ");
    const QString t = texto.toString();
    if (t.isEmpty()) return QStringLiteral(" ");
    static const QHash<QChar, QChar> tabela = [] {
        QHash<QChar, QChar> h;
        const auto mapa = [&h](const QString &de, char para) {
            for (const QChar c : de)
                h.insert(c, QLatin1Char(para));
        };
        mapa(QStringLiteral("ÁÀÃÂÄ"), 'A');
        mapa(QStringLiteral("ÊËÈÉ"), 'E');
        mapa(QStringLiteral("ÔÖÒÓÕ"), 'O');
        mapa(QStringLiteral("Ç"), 'C');
        mapa(QStringLiteral("ÎÏÌÍ"), 'I');
        mapa(QStringLiteral("ÛÜÙÚ"), 'U');
        mapa(QStringLiteral("áàãâä"), 'a');
        mapa(QStringLiteral("êëèé"), 'e');
        mapa(QStringLiteral("ôöòóõ"), 'o');
        mapa(QStringLiteral("ç"), 'c');
        mapa(QStringLiteral("îïìí"), 'i');
        mapa(QStringLiteral("ûüùú"), 'u');
        mapa(QStringLiteral("²"), '2');
        mapa(QStringLiteral("³"), '3');
        mapa(QStringLiteral("º"), 'o');
        mapa(QStringLiteral("ª"), 'a');
        return h;
    }();
    QString r;
    r.reserve(t.size());
    // A character missing from the table is its own default, so the result has as many characters
    // as the text.
    for (const QChar c : t)
        r += tabela.value(c, c);
    return r;
}

QString Repete(const QString &texto, std::int16_t vezes)
{
    return vezes < 1 ? QString() : texto.repeated(vezes);
}

std::optional<QDate> ConverteData(const QString &texto)
{
    // Day, month and year, in that order only; "/", "-" or "." between them.
    static const QRegularExpression forma(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{1,2}|\\d{4})$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const int dia = m.captured(1).toInt();
    const int mes = m.captured(2).toInt();
    const QString anoTexto = m.captured(3);
    // The number of digits typed, not the value, decides how the year is read: "20" becomes 2020,
    // but "0020" is refused.
    int ano = anoTexto.toInt();
    if (anoTexto.size() <= 2) {
        // A year of one or two digits: 00-29 is 2000-2029, 30-99 is 1930-1999.
        ano += ano <= 29 ? 2000 : 1900;
    } else if (ano < 100) {
        // Four digits are taken as written, within the engine's range of years 100 to 9999.
        return std::nullopt;
    }
    // The pattern only checks the shape; a day such as 31/02/2020 is rejected by QDate.
    const QDate d(ano, mes, dia);
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString ValorSQL(db::Currency valor)
{
    return valor.toSqlText();
}

QString FormataCodigo(const QString &texto, int digitos)
{
    // The trimmed copy serves the tests and the padding; text that is not a whole number goes back
    // with its blanks.
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    for (const QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) return texto;
    QString numero = t;
    // Leading zeros are dropped before padding, so "000123" with 4 digits gives "0123". One zero
    // stays for a code of 0, and a number longer than digitos is not cut.
    while (numero.size() > 1 && numero.startsWith(QLatin1Char('0')))
        numero.remove(0, 1);
    return numero.rightJustified(digitos, QLatin1Char('0'));
}

std::int32_t Maior(std::int32_t a, std::int32_t b)
{
    return b < a ? a : b;
}

std::int32_t Menor(std::int32_t a, std::int32_t b)
{
    return a < b ? a : b;
}

} // namespace Tessar
