#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace db
{
class Database;
}

// The rules of the client reports dialog: the names beside the range, the range's ends, its
// selection formula, the sort field and the report file of each kind.
namespace clientes
{

inline const QString TituloRelatorio = QStringLiteral("Relatório de Clientes");
inline const QString MsgSemClientes = QStringLiteral("Não há clientes cadastrados!");
inline const QString MsgCodigoInvalido = QStringLiteral("Informe um código de cliente numérico!");
inline const QString TxtNaoCadastrado = QStringLiteral("Código não cadastrado!");

// The kinds, as the list shows them (sorted).
inline const QStringList Tipos = {QStringLiteral("Etiquetas para Mala-Direta"), QStringLiteral("Ficha Completa"),
                                  QStringLiteral("Lista Resumida")};
// "cli003.rpt", "cli001.rpt" or "cli002.rpt" for a kind of the list.
QString ArquivoDoTipo(const QString &tipo);
// "+{Clientes.Codigo}" in code order, "+{Clientes.Nome}" in name order.
QString CampoOrdem(bool numerico);

// The name beside a code box: empty for an empty box, the client's NOME, or "Código não
// cadastrado!".
QString NomeDoCodigo(db::Database &banco, const QString &codigo);
// The lowest and the highest code on file; nothing when no client has a code.
std::optional<std::pair<QString, QString>> PrimeiroEUltimo(db::Database &banco);

// The selection formula for the two boxes (both filled), their ends in either order:
// {Clientes.Codigo}>='00000005' AND {Clientes.Codigo}<='00000120'. Nothing when a box does not
// hold a whole number.
std::optional<QString> Formula(const QString &inicio, const QString &fim);

} // namespace clientes
