/*
 * Turns the text typed in a list's search box into a LIKE condition and its bound pattern. The
 * wildcards are joined on after the typed text has been made literal, so they alone act as
 * wildcards.
 */
#include "mailing/Localizar.h"

#include "platform/db/Database.h"

namespace mailing
{

std::optional<Criterio> Feriado(const QString &digitado)
{
    if (digitado.isEmpty()) return std::nullopt;
    const QString texto = db::likeLiteral(digitado);
    // "25/1" gives DATA LIKE "25/1*", while "natal" gives MOTIVO LIKE "*natal*".
    if (digitado.at(0) >= QLatin1Char('0') && digitado.at(0) <= QLatin1Char('9'))
        return Criterio{QStringLiteral("DATA LIKE ?"), {texto + QLatin1Char('*')}};
    return Criterio{QStringLiteral("MOTIVO LIKE ?"), {QLatin1Char('*') + texto + QLatin1Char('*')}};
}

Criterio Recibo(const QString &digitado)
{
    return Criterio{QStringLiteral("NOME LIKE ?"), {db::likeLiteral(digitado) + QLatin1Char('*')}};
}

} // namespace mailing
