#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace db
{
class Database;
}

// The rules of the client register apart from its window: the masks and captions of a client's
// type, the checks of a save, the row the boxes give, the next code and the notes stamp.
namespace clientes
{

inline const QString Titulo = QStringLiteral("Arquivo de Clientes");
inline const QString AreaCheques = QStringLiteral("Arquivo de Cheques Recebidos");

inline const QString MsgTipo = QStringLiteral("Informe F para pessoa Física ou\rJ para pessoa Jurídica !");
inline const QString MsgNome = QStringLiteral("Digite o nome do cliente!");
inline const QString MsgCpfInvalido = QStringLiteral("O CPF informado é inválido !");
inline const QString MsgCnpjInvalido = QStringLiteral("O CNPJ informado é inválido !");
inline const QString MsgDataInvalida = QStringLiteral("A data informada é inválida !");
inline const QString MsgSemRegistroAlteracao = QStringLiteral("Não há nenhum registro para alteração!");
inline const QString MsgSelecioneAlteracao = QStringLiteral("Selecione o registro para alteração!");
inline const QString MsgSemRegistroExclusao =
    QStringLiteral("Não há registro de cliente cadastrado para que possa ser excluído!");
inline const QString MsgSelecioneExclusao = QStringLiteral("Selecione o registro para exclusão!");
inline const QString MsgSemCodigo = QStringLiteral("Não há mais códigos disponíveis para novos clientes!");
inline const QString PerguntaCancelar = QStringLiteral("Deseja realmente cancelar a alteração deste registro?");
inline const QString PerguntaCheques = QStringLiteral("Deseja visualizar/imprimir a somatória de cheques?");

inline const QString SqlPorCodigo = QStringLiteral("Select * from clientes order by Codigo");
inline const QString SqlPorNome = QStringLiteral("Select * from clientes order by Nome");

// "Confirma a exclusão de 00000001 - ANA e todos os seus registros dependentes ?" promised to
// delete what depends on the client, which the register never does: the question says what
// happens instead.
QString PerguntaExclusao(const QString &codigo, const QString &nome);

// --- Person or company ----------------------------------------------------------------

struct Rotulos {
    QString mascara; // of txtCNPJ; its length is the box's maximum length
    QString cnpj;    // lblCNPJ
    QString ie;      // lblIE
    QString nascimento;
    QString nome;
    bool empresa = false;
};
// The mask and captions for the type box's text: "J" a company, any other text a person;
// nothing changes for an empty text.
std::optional<Rotulos> RotulosDoTipo(const QString &tipo);
// The type box as it is left: its first character, upper case.
QString TipoAoSair(const QString &tipo);

// "Arquivo de Clientes - 00000001 - ANA" when the name box is not empty, else the title.
QString Legenda(const QString &codigo, const QString &nome);

// --- The boxes and the row ------------------------------------------------------------

// The texts of the window's boxes. Masked boxes hold their shown text ("" when nothing typed,
// "_" in the positions not typed).
struct Caixas {
    QString codigo, tipo, nome, cpf, rg, nascimento;
    QString endereco, numero, complemento, bairro, limite, cidade, cep, estado;
    QString telefone, comercial, celular, fax;
    QString contato, cTelefone, cFax, cCelular, internet, anotacoes, foto;
    bool cnpj = false; // the CNPJ mask is in force
};

// The box that a refused save sends the focus to.
enum class Campo { Nenhum, cboTipo, txtNome, txtCNPJ, txtNascimento, txtValorFace };

struct Verificacao {
    bool aprovada = false;
    QString mensagem;
    Campo foco = Campo::Nenhum;
    QString tipo; // the type box cut to its first character, upper case
};
// The checks of "&Gravar" in their order: the type, the name, the CPF/CNPJ check digits (an
// empty box is not checked), the date of birth or foundation, the limit.
Verificacao VerificaCliente(const Caixas &caixas);

// The columns of CLIENTES that the boxes write, with their values: an empty box writes the
// empty text, except in the columns that refuse it (FOTO, INTERNET, C_TELEFONE, C_FAX,
// C_CELULAR), which get Null; an empty date or limit is Null. Call it after VerificaCliente.
QList<QPair<QString, QVariant>> Colunas(const Caixas &caixas);

// The boxes for a stored row; valor(column) gives the row's value (Null as an invalid QVariant).
Caixas CaixasDaLinha(const std::function<QVariant(const QString &)> &valor);

// The limit as its box shows it: "R$ 1.250,00"; "R$ 0,00" for none.
QString TextoLimite(const QVariant &limite);

// Stores a new client, or rewrites the stored client whose code is codigoAlterado, from Colunas().
// One statement of the same text every time. A client no longer on file (another user deleted
// it) raises EngineError 3167, and nothing is written.
void GravaCliente(db::Database &banco, const QList<QPair<QString, QVariant>> &colunas,
                  const std::optional<QString> &codigoAlterado);
// Deletes the client's row only: the cheques that name him stay in the register.
void ExcluiCliente(db::Database &banco, const QString &codigo);

// --- Codes ----------------------------------------------------------------------------

// The next client code: the highest eight-digit code found in CLIENTES.CODIGO or in
// CHEQUES_RECEBIDOS.RESPONSAVEL, plus one, so that a new client never inherits the cheques of a
// deleted one; 1 on an empty file. Nothing when the highest is 99999999.
std::optional<int> ProximoCodigo(db::Database &banco);
QString FormataCodigo(int codigo); // "00000001"

// --- Notes ----------------------------------------------------------------------------

// The notes with the stamp appended: two line ends, "26/dez/2026 - 13:05:07", a line end and 82 "-".
QString CarimboDataHora(const QString &anotacoes, const QDateTime &agora);

} // namespace clientes
