#pragma once

#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "platform/db/Background.h"
#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
#include "platform/widgets/Janela.h"
#include "cheques/ChequeCalculos.h"
#include "cheques/ChequeGravacao.h"
#include "cheques/ChequeLista.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace db
{
class Recordset;
class RecordsetModel;
} // namespace db

namespace ui
{
class Grade;
class MaskedEdit;
class ToggleTabs;
} // namespace ui

// "Arquivo de Cheques": the register of received cheques, shown modally by the main window.
// A list face (the cheques of the pressed status tab, in the chosen order, narrowed by the
// shared filter record, with their total, the filter caption and today's totals) and an entry
// face for one cheque, in the same place: hiding the grid's frame uncovers the entry frame.
//
// Handlers run under the window base's trata() ("frmChequesRecebidos - <routine>"); an error
// already reported by AuxiliarSQL stops the caller's body quietly instead of being reported twice.
// Esc does nothing here; the close box during an entry asks the cancel question.
class frmChequesRecebidos : public ui::Janela
{
    Q_OBJECT
  public:
    explicit frmChequesRecebidos(QWidget *parent = nullptr);
    ~frmChequesRecebidos() override;

    // Area and letters of the user rights that guard the register's commands.
    static inline const QString AreaAcesso = QStringLiteral("Arquivo de Cheques Recebidos");

    // The pressed status tab's code, and the report selection formula of the list on screen
    // (FormulaLista, else the tab's status).
    const QString &statusAba() const { return StatusAba; }
    QString formulaRelatorio() const;
    cheques::OrdemLista ordem() const;

  public slots:
    // The first showing and each real return: the list read again (but for the first showing,
    // just read by the load) and the grid laid out.
    void Form_Activate() override;

    void cmdAberto_Click();
    void cmdLiquidados_Click();
    void cmdProrrogados_Click();
    void cmdRetornos_Click();
    void cmdArquivado_Click();
    void cmdTodos_Click();

    void optCli_Click();
    void optVen_Click();
    void optChe_Click();
    void optValor_Click();
    void optCPF_Click();
    void optCNPJ_Click();

    void cmdOpcoes_Click();
    void cmdLista_Click();
    void cmdSoma_Click();
    void cmdClientes_Click();
    void cmdFechar_Click();

    void txtLoc_Change();
    void dgrCheques_DblClick();
    void dtCheque_Reposition();

    void txtDataBase_LostFocus();
    void txtVencimento_LostFocus();
    void txtDMais_GotFocus();
    void txtDMais_LostFocus();
    void txtTaxa_LostFocus();
    void txtDespesa_LostFocus();
    void txtValorFace_LostFocus();
    void txtLiquido_LostFocus();

    // New cheque, edit, status change, delete and settlement.
    void cmdNovo_Click();
    void cmdDuplicar_Click();
    void cmdAlterar_Click();
    void cmdAltSituacao_Click();
    void cmdExcluir_Click();
    void cmdBaixarTodos_Click();
    void cmdDesagio_Click();
    void txtCliente_LostFocus();
    void cmdBuscarCliente_Click();
    void cmdBuscaSacado_Click();
    void txtCPF_GotFocus();
    void txtCPF_LostFocus();

  public:
    // --- Routines shared by the register's commands ------------------------------------
    // Reads an SQL text into dtAux and answers it; a failure is reported here, under
    // "AuxiliarSQL", and then stops the calling handler's body (ui::ErroInformado).
    db::Recordset &AuxiliarSQL(const QString &sql);
    void AtzGrid();
    void AtivaFiltro();
    void PreencheCombos();
    void Calc_Desagio();
    // Empties the entry face but for D+ and the CPF/CNPJ choice.
    void LimparCampos();
    // The texts of the entry face.
    cheques::CaixasCheque caixasCheque() const;
    // Back to the list face: grid shown, list commands and tabs enabled, the captions "&Fechar",
    // "&Alterar" and "&Novo", "&Duplicar" disabled.
    void ModoLista();
    // dtCheque re-read with its current query, the grid on its first row.
    void RelerLista();
    void leTotal(); // the sum of the list's query, read aside
    // The grid's current row follows dtCheque's, and today's totals are read again.
    void MostraLinhaAtual();

  protected:
    void carrega() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The close box's Yes to the cancel question: back to the list, read again.
    void abandonaEdicao() override;

  private:
    void montaFaceLista();
    void montaFaceEntrada();
    // The entry face in its parts, built in this order.
    QGroupBox *montaResponsavel();
    QGroupBox *montaDadosCheque();
    QGroupBox *montaCalculos();
    void ordenaEntrada();
    void ligaEntrada();
    void montaBotoes();
    void clicaAba(int indice);
    void repeteAba(const char *rotina);
    void executaAba(int indice);
    void imprime(const char *rotina, const QString &pergunta, const QString &arquivo,
                 const QString &ordenacao, bool ordena);
    db::Recordset &lista() const;
    cheques::CaixasCalculo caixas() const;
    void escreve(const cheques::Calculo &calculo);
    void informaFalha(const cheques::ErroCalculo &falha);
    cheques::TesteFeriado feriado();
    db::Recordset &dtBase(); // opened on its first use
    // The due-date step; false when it sent the focus back to the due-date box.
    bool vencimentoReal();
    // The due-date step, then the values derived again unless fixed for these very boxes.
    void mostraValoresDoVencimento();
    // The deságio, IOF and net stand for exactly the boxes as they are (a typed net, a loaded cheque).
    bool valoresFixados() const;
    // The entry face's part of the commands.
    void abreEntrada();
    bool gravaNovo();
    void entraEdicao(bool soSituacao);
    void gravaAlteracao();
    // The common start of edit and delete: the list has a current row. The row's code, or nothing
    // after the message.
    std::optional<int> chequeSelecionado(bool exclusao);
    // Entry or edit mode: the list commands and tabs disabled, the captions "&Gravar" and "&Cancelar".
    void modoEdicao(bool novo);
    // The status tab of a saved status pressed and its handler run.
    void pressionaAbaDoStatus(const QString &status);
    // The tab that is pressed run again, the first in the order of the tabs.
    void repeteAbaPressionada();
    void aplicaVerificacao(const cheques::Verificacao &v);
    void mostraMensagem(const QString &texto, ui::Icon icone);
    // Puts the focus on a box without running the handling of the box that loses it.
    void focaliza(QWidget *caixa);
    QWidget *caixa(cheques::Caixa qual) const;
    void escolheDocumento(bool cnpj); // the option and the mask, without moving the focus
    void limiteDoValorFace();
    // Reads aside report their failures where the reads made at once (AuxiliarSQL) reported them: a
    // statement refused at the start also stops the caller's body; one that fails later is reported.
    void iniciaLeitura(const std::function<void()> &inicio);
    void relataLeitura(const db::EngineError &erro);

    QString SQLBase;
    QString SQLLista;
    QString m_sqlTotal;
    QString FormulaLista;
    QString WhereLista;
    QString StatusAba;

  public:
    bool SoSituacao = false;
    bool Duplicando = false;

  private:
    db::Database m_banco;
    std::unique_ptr<db::Recordset> m_dtCheque;
    std::unique_ptr<db::Recordset> m_dtBase;
    std::unique_ptr<db::Recordset> m_dtAux;
    report::ReportControl m_rptCheques;
    bool m_combosPreenchidos = false;
    int m_codigoEditado = 0; // the held row of edit mode
    // The boxes the deságio, IOF and net were last fixed for (a typed net, a loaded cheque).
    std::optional<cheques::EntradasValores> m_valoresDe;
    QTimer *m_relogioHoje = nullptr; // today's totals after the user's moves through the grid
    // What the first screen does not wait for: the list's total, today's totals, the entry face's lists.
    db::BackgroundRead m_leituraTotal, m_leituraHoje;
    std::array<db::BackgroundRead, 3> m_leituraCombos;

    ui::ToggleTabs *m_abas = nullptr;
    QLabel *m_lblTotal = nullptr;
    QFrame *m_frGridCheque = nullptr;
    ui::Grade *m_dgrCheques = nullptr;
    db::RecordsetModel *m_modelo = nullptr;
    QLabel *m_lblFiltro = nullptr;
    QRadioButton *m_optCli = nullptr;
    QRadioButton *m_optVen = nullptr;
    QRadioButton *m_optChe = nullptr;
    QRadioButton *m_optValor = nullptr;
    QLineEdit *m_txtHojeLan = nullptr;
    QLineEdit *m_txtHojeLiq = nullptr;
    QLineEdit *m_txtLoc = nullptr;

    QPushButton *m_cmdNovo = nullptr;
    QPushButton *m_cmdAlterar = nullptr;
    QPushButton *m_cmdDuplicar = nullptr;
    QPushButton *m_cmdExcluir = nullptr;
    QPushButton *m_cmdOpcoes = nullptr;
    QPushButton *m_cmdLista = nullptr;
    QPushButton *m_cmdSoma = nullptr;
    QPushButton *m_cmdClientes = nullptr;
    QPushButton *m_cmdAltSituacao = nullptr;
    QPushButton *m_cmdBaixarTodos = nullptr;
    QPushButton *m_cmdDesagio = nullptr;
    QPushButton *m_cmdFechar = nullptr;

    QFrame *m_frEditCheque = nullptr;
    QLineEdit *m_txtCliente = nullptr;
    QPushButton *m_cmdBuscarCliente = nullptr;
    QLineEdit *m_txtNomeCliente = nullptr;
    QRadioButton *m_optCPF = nullptr;
    QRadioButton *m_optCNPJ = nullptr;
    ui::MaskedEdit *m_txtCPF = nullptr;
    QPushButton *m_cmdBuscaSacado = nullptr;
    QLineEdit *m_txtNomeSacado = nullptr;
    QComboBox *m_cboBanco = nullptr;
    QComboBox *m_cboAgencia = nullptr;
    QComboBox *m_cboConta = nullptr;
    ui::MaskedEdit *m_txtCheque = nullptr;
    QComboBox *m_cboStatus = nullptr;
    ui::MaskedEdit *m_txtDataBase = nullptr;
    ui::MaskedEdit *m_txtVencimento = nullptr;
    QLineEdit *m_txtVencimentoReal = nullptr;
    QLabel *m_lblVencimentoReal = nullptr;
    QLineEdit *m_txtDMais = nullptr;
    QLineEdit *m_txtValorFace = nullptr;
    QLineEdit *m_txtTaxa = nullptr;
    QLineEdit *m_txtDesagio = nullptr;
    QLineEdit *m_txtDespesa = nullptr;
    QLineEdit *m_txtIof = nullptr;
    QLineEdit *m_txtLiquido = nullptr;
    QLineEdit *m_txtObservacoes = nullptr;
    QLabel *m_txtPrazo = nullptr;
};
