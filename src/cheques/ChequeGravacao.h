#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "platform/db/Currency.h"
#include "platform/widgets/MessageBox.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "cheques/ChequeCalculos.h"

namespace db
{
class Database;
}

// Saving, editing and deleting a cheque of the register: the look-ups and warnings of the entry
// face, the checks of a save and the rows they write. The window moves the texts of its boxes
// into these functions and their answers back into its boxes.
namespace cheques
{

// Status codes.
inline const QString StatusAberto = QStringLiteral("AB");
inline const QString StatusLiquidado = QStringLiteral("LI");

// --- Texts ----------------------------------------------------------------------------

inline const QString MsgInformeResponsavel = QStringLiteral("Informe um responsável!");
inline const QString MsgCpfInvalido = QStringLiteral("Número de CPF Inválido!");
inline const QString MsgCnpjInvalido = QStringLiteral("Número de CNPJ Inválido!");
inline const QString MsgInformeSacado = QStringLiteral("Informe o nome do sacado!");
inline const QString MsgInformeStatus = QStringLiteral("Informe um status para o cheque!");
inline const QString MsgInformeValor = QStringLiteral("Informe o valor do cheque!");
inline const QString MsgInformeVencimento = QStringLiteral("Informe a data de vencimento do cheque!");
inline const QString MsgResponsavelInvalido = QStringLiteral("Informe um responsável válido !");
inline const QString MsgDataInvalida = QStringLiteral("A data informada é inválida !");
inline const QString TxtCodigoNaoCadastrado = QStringLiteral("Código não cadastrado!");
inline const QString MsgSemCheques = QStringLiteral("Não há cheques cadastrados!");
inline const QString MsgSemChequesExclusao = QStringLiteral("Não há cheques cadatrados!");
inline const QString MsgSelecioneCheque = QStringLiteral("Selecione um cheque!");
// The list row's cheque is no longer in the file (another copy of the program deleted it).
inline const QString MsgChequeNaoEncontrado =
    QStringLiteral("O cheque selecionado não foi encontrado no arquivo. A lista será atualizada.");

// --- The entry face -------------------------------------------------------------------

// The boxes a message can send the focus to.
enum class Caixa {
    Nenhuma,
    txtCliente,
    txtCPF,
    txtNomeSacado,
    cboStatus,
    txtValorFace,
    txtVencimento,
    txtDataBase
};

// The boxes the deságio, IOF and net value were made from. The window records them whenever it
// fixes those values for the boxes as they then stand: a net value typed by the user (the rate
// worked back from it) or a cheque loaded for editing (its stored values).
struct EntradasValores {
    QString dataBase, vencimento, vencimentoReal, dMais, valorFace, taxa, despesa;
    bool operator==(const EntradasValores &) const = default;
};

// The texts of the entry face as the user sees them: the boxes the calculations read, and the rest.
struct CaixasCheque : CaixasCalculo {
    QString cliente;     // txtCliente
    QString nomeCliente; // txtNomeCliente
    bool cnpj = false;   // optCNPJ chosen (else optCPF)
    QString cpf;         // txtCPF, punctuation and any untyped mask position included
    QString sacado;      // txtNomeSacado
    QString banco;       // cboBanco
    QString agencia;     // cboAgência
    QString conta;       // cboConta
    QString cheque;      // txtCheque
    QString status;      // cboStatus ("AB - Aberto" or a typed code)
    QString vencimento;  // txtVencimento
    QString observacoes; // txtObservações
    // See EntradasValores; empty when the values were not fixed by the window.
    std::optional<EntradasValores> valoresDe;
};
EntradasValores entradasValores(const CaixasCheque &caixas);

// The first two characters of the status box, upper case: the code saved.
QString CodigoStatus(const QString &textoStatus);
// Whether a drawer's number with its punctuation is a CNPJ: a CPF has at most 14 characters.
bool EhCNPJ(const QString &cpf);
// The client code box rewritten with the format "00000000" (an empty box stays empty).
inline QString FormataCodigoCliente(const QString &texto)
{
    return Tessar::FormataCodigo(texto, 8);
}
// The message of a CPF or CNPJ box that fails those checks.
inline const QString &MsgDocumentoInvalido(bool cnpj)
{
    return cnpj ? MsgCnpjInvalido : MsgCpfInvalido;
}

// --- Look-ups while typing ------------------------------------------------------------

// Leaving the client code box (txtCliente_LostFocus).
struct ConsultaCliente {
    QString cliente;     // the box rewritten "00000000"
    QString nomeCliente; // name & " - " & limit, name & " - Limite não definido", or TxtCodigoNaoCadastrado
    // The new Tessar::LimiteCliente; empty when it keeps its value (no code, or not found).
    std::optional<db::Currency> limiteCliente;
};
ConsultaCliente ConsultaCodigoCliente(db::Database &banco, const QString &cliente);

// Leaving the CPF/CNPJ box (txtCPF_LostFocus).
struct ConsultaDocumento {
    QStringList avisos;            // critical-icon messages, in the order they are shown
    bool encontrado = false;       // some cheque has this CPF/CNPJ: the focus goes to txtCheque
    std::optional<QString> sacado; // the earlier cheque's drawer, when not Null
    std::optional<QString> banco, agencia, conta; // only when the three bank boxes were empty
};
ConsultaDocumento ConsultaCPF(db::Database &banco, const QString &cpf, const QString &bancoAtual,
                              const QString &agenciaAtual, const QString &contaAtual);

// The warnings that end txtValorFace_LostFocus (exclamation icon), in order; they only inform.
QStringList AvisosLimite(db::Database &banco, const QString &cpf, const QString &cliente,
                         const QString &valorFace, db::Currency limiteCliente, db::Currency limite);

// The quick search of a client (cmdBuscarCliente_Click): fills Tessar's search request.
void PreparaBuscaCliente();
// The whole client code of the search's answer; empty when nothing was chosen.
std::optional<QString> CodigoDaBuscaCliente(const QString &retorno);
// The quick search of a drawer (cmdBuscaSacado_Click). Its key column is as wide as a CNPJ
// whichever option is set, since the answer is cut to that width and sets the option itself.
void PreparaBuscaSacado();
struct SacadoEscolhido {
    QString cpf;
    bool cnpj = false; // the option its length calls for
};
std::optional<SacadoEscolhido> CpfDaBuscaSacado(const QString &retorno);

// --- The save's checks ----------------------------------------------------------------

// The row of CHEQUES_RECEBIDOS that the boxes give; an invalid QVariant is Null.
struct LinhaCheque {
    QString responsavel;
    QVariant cpf, sacado, banco, conta, agencia, cheque;
    QDate dtBase, vencimento, vencReal;
    db::Currency valor;
    QVariant observacao;
    QString status;
    int dMais = 0;
    double taxa = 0;
    db::Currency iof, despesa, liquido, vrDesagio;
    std::optional<db::Currency> desconto; // face − net; only when both boxes hold text
    int prazo = 0;                        // real due date − base date, in days
    QVariant nomeCliente;                 // CLIENTES.NOME of the client found
    QString numeroCheque;                 // the cheque-number box as text ("" when empty)
};

struct Verificacao {
    enum class Resultado {
        Aprovada,       // linha is ready to be written
        Recusada,       // show mensagem (icone), focus on foco, nothing saved
        SemResponsavel, // the client code is empty: the name box is emptied, nothing saved, no message
    };
    Resultado resultado = Resultado::Recusada;
    QString mensagem;
    ui::Icon icone = ui::Icon::Information;
    Caixa foco = Caixa::Nenhuma;
    // The boxes after the save's own rewrites, whatever the outcome: the padded client code and
    // the name box; when approved also the real due date, its caption, deságio, IOF and net
    // derived again from the boxes as they stand.
    CaixasCheque caixas;
    QString legendaVencimentoReal;
    std::optional<QString> prazo; // caption of txtPrazo, when the interest step wrote one
    LinhaCheque linha;
};

// The checks of "&Gravar" in their order, then the client look-up; the real due date, the
// period and the values derived again. A box that cannot be converted at all is an error
// (Tessar::ErroExecucao), reported by the window's trap. Nothing is written here.
Verificacao VerificaCheque(db::Database &banco, const CaixasCheque &caixas, db::Currency taxaIof);

// --- Writing --------------------------------------------------------------------------

// A new cheque (step 8 of the entry): its code is the highest stored one plus one, found and
// used in the same transaction. Returns the code. Posts nothing, whatever the status.
int GravaNovoCheque(db::Database &banco, const LinhaCheque &linha);

// The box texts of a stored cheque for the edit face; empty when the code is no longer stored.
std::optional<CaixasCheque> CaixasDoCheque(db::Database &banco, int codigo);
// The stored cheque number, for the delete question; empty when the code is no longer stored.
std::optional<QVariant> NumeroDoCheque(db::Database &banco, int codigo);
// "Tem certeza que deseja remover o cheque nº 123 ?"
QString PerguntaExclusao(const QVariant &cheque);

// The statement that removes the movements linked to a cheque.
QString SqlRemoveLancamentos(int codigo);

// The edit save, in one transaction: the held row rewritten (an empty text box clears its
// column; DESCONTO kept unless computed), then the side effect of the status saved: "AB" removes
// every movement linked to the cheque, "LI" with an account chosen posts its credit (the chooser
// is shown by the window before this runs). False when the row is no longer stored: nothing is
// written.
bool GravaAlteracao(db::Database &banco, int codigo, const LinhaCheque &linha, const QString &conta);

// Delete, in one transaction: the linked movements, then the cheque. False when the row is no
// longer stored (nothing is deleted).
bool ExcluiCheque(db::Database &banco, int codigo);

} // namespace cheques
