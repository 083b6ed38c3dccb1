#include "shell/services/ExecutaSQL.h"

#include "platform/db/Database.h"
#include "platform/os/Os.h"
#include "shell/services/Tessar.h"

namespace Tessar
{

void ExecutaSQL(const QString &instrucao)
{
    ExecutaSQL(instrucao, {});
}

void ExecutaSQL(const QString &instrucao, const QVariantList &parametros)
{
    // The handle shares the program's connection to the file, so a window's open transaction
    // never deadlocks against it; it is released when it goes out of scope.
    db::Database banco = db::Database::open(os::pathNoCase(PastaDados, QStringLiteral("DADOS.MDB")));
    banco.execute(instrucao, parametros);
}

} // namespace Tessar
