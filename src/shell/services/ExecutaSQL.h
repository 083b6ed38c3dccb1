#pragma once

#include <QString>
#include <QVariantList>

namespace Tessar
{

// Runs one action statement (a delete or an update) on the data folder's "DADOS.MDB" through a
// handle of its own, released on return, also after a failure. A statement that affects no row
// is no error; a failure reaches the caller as an EngineError.
void ExecutaSQL(const QString &instrucao);
// The same with values bound to the statement's "?" in order, for statements built from typed values.
void ExecutaSQL(const QString &instrucao, const QVariantList &parametros);

} // namespace Tessar
