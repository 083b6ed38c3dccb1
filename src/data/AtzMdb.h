#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>

#include <functional>

// The routines that change the structure of a database file in place, one element at a
// time. Each is a complete call: it opens the file, makes its one change only when the
// element is missing, closes the file and returns. None of them raises an error, asks or
// shows anything: the last failure of a call goes to "err.log" in the data folder.
//
// Names, column types and SQL are upper-cased as the callers expect; a path never is, since
// on this system a path is case-sensitive. File names are found without regard to case.
namespace AtzMdb
{

// Progress: while the flag is true every routine writes its current step into the label.
// The upgrade window sets both; the guarded pointer goes null when its window is gone.
inline bool MostraProgresso = false;
inline QPointer<QLabel> LabelProgresso;

void CriaTabela(const QString &caminho, const QString &tabela, const QString &definicoes,
                const QString &senha = {});
// aceitaVazio, when given, is set to whether the search found the column already present as a
// text column that accepts the empty text (so a zero-length setting after it would change nothing).
void CriaCampo(const QString &caminho, const QString &tabela, const QString &campo, const QString &tipo,
               const QString &senha = {}, bool *aceitaVazio = nullptr);
void CriaChavePrimaria(const QString &caminho, const QString &tabela, const QString &campo,
                       const QString &indice, bool unico, const QString &senha = {});
void CriaSQL(const QString &caminho, const QString &consulta, const QString &sql, const QString &senha = {});
void AlteraSQL(const QString &caminho, const QString &consulta, const QString &sql,
               const QString &senha = {});
bool ExisteTabela(const QString &caminho, const QString &tabela, const QString &senha = {});
bool TabelaImportada(const QString &caminho, const QString &tabela, const QString &senha = {});

// Puts every table, column and saved-query name, and every saved query's text, into upper
// case, after a verified copy round trip of the file. Never fails towards its caller and
// logs nothing.
void TudoMaiusculo(const QString &caminho, const QString &senha = {});

// Whether "atualiza.log" in the program folder ends with today's date.
bool AtualizouMDBHoje();

// Appends one failure to the pending block and writes the block into "err.log" of the data
// folder (Tessar::PastaDados). Number 0 with an empty description is no failure.
void LogErro(int numero, const QString &descricao);

// Test seam: told every caption the routines show, in order, after it is set.
void setObservadorProgresso(std::function<void(const QString &)> observador);

} // namespace AtzMdb
