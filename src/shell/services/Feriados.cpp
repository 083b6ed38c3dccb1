/*
 * Counts the FERIADOS rows that share the date's month and day, through a handle opened for one
 * call or through one the caller already holds.
 */
#include "Rotinas.h"

#include "platform/db/Database.h"
#include "platform/os/Os.h"
#include "shell/services/Tessar.h"

namespace Tessar
{

bool ExisteFeriado(const QDate &data)
{
    db::Database banco = db::Database::open(ArquivoDados());
    return ExisteFeriado(banco, data);
}

bool ExisteFeriado(db::Database &banco, const QDate &data)
{
    const QVariant n =
        banco.scalar(QStringLiteral("SELECT COUNT(*) FROM FERIADOS WHERE Month(DATA) = ? AND Day(DATA) = ?"),
                     {data.month(), data.day()});
    return n.toLongLong() != 0;
}

} // namespace Tessar
