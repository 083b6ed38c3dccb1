#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace db
{
class Database;
class Recordset;
} // namespace db

// The rules of the mailing list and its labels, apart from the window.
namespace mailing
{

// The base query of the list; the order options and the filter append one clause to it.
inline const QString SqlOriginal = QStringLiteral("Select * From MALADIRETA");
enum class Ordem { Codigo, Nome };
QString FonteOrdenada(Ordem ordem);
// The list narrowed to one classification (the filter confirmed), or the whole table.
QString FonteFiltrada(bool ativo, const QString &classificacao);
// The report's selection: the classification shown, when the filter is active; else every row.
QString FormulaRelatorio(bool ativo, const QString &classificacao);

// The classifications in use, ascending, each once; the empty and blank ones left out.
QStringList Classificacoes(db::Database &banco);

// The next addressee code: the highest code of the whole table plus one, "0000"-formatted ("0001"
// for an empty table); none once "9999" is taken. A highest code that is no number is an error
// (Tessar::ErroExecucao 13).
std::optional<QString> ProximoCodigoMala(db::Database &banco);
inline const QString MsgSemCodigoMala = QStringLiteral(
    "Não há mais códigos livres para novos registros: o último código possível, 9999, já foi usado!");

// --- Labels ---------------------------------------------------------------------------------

// One addressee as the label prints it; any value may be Null.
struct Destinatario {
    QVariant nome, ac, endereco, bairro, cidade, estado, cep;
};
Destinatario DestinatarioAtual(const db::Recordset &rs); // the current row
Destinatario DestinatarioNaLinha(const db::Recordset &rs, int linha);

// The nine lines of one label, each ended by CR LF, accents stripped.
QString Etiqueta(const Destinatario &d);
// The labels of every row of the record set, in its order, without moving it.
QString Etiquetas(const db::Recordset &rs);

// The one line of "imprimir.bat", kept for compatibility and never run.
QString LinhaImprimir(const QString &pastaDados);

// Writes "etiqueta.txt" (Windows-1252, atomically) and "imprimir.bat" in the data folder and hands
// the label file to the default printer with "lp -o raw", without waiting. A file that cannot be
// written or a print command that cannot start raises Tessar::ErroExecucao; nothing further is
// done then.
void ImprimeEtiquetas(const QString &pastaDados, const QString &texto);

} // namespace mailing
