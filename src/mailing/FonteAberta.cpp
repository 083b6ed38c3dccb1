/*
 * Turns an empty record set pointer into run-time error 91, so callers never dereference null.
 */
#include "mailing/FonteAberta.h"

#include "platform/db/Recordset.h"
#include "shell/services/TrataErro.h"

namespace mailing
{

db::Recordset &Aberta(const std::unique_ptr<db::Recordset> &fonte)
{
    if (!fonte) throw Tessar::ErroExecucao(91, QStringLiteral("Variável de objeto não definida."));
    return *fonte;
}

} // namespace mailing
