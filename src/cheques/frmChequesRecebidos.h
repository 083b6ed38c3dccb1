#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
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
class QTableView;
class QTimer;

namespace db
{
class Recordset;
class RecordsetModel;
} // namespace db

namespace ui
{
class MaskedEdit;
class ToggleButton;
class ToggleTabs;
} // namespace ui

// "Arquivo de Cheques": the register of received cheques, shown modally by the main window.
// A list face (the cheques of the pressed status tab, in the chosen order, narrowed by the
// shared filter record, with their total, the filter caption and today's totals) and an entry
// face for one cheque, in the same place: hiding the grid's frame uncovers the entry frame.
//
// Handlers report a failure through ui::trap under "frmChequesRecebidos - <routine>"; Trata()
// runs a handler's body so, and an error already reported by AuxiliarSQL stops the caller's
// body quietly instead of being reported twice.
class frmChequesRecebidos : public QDialog
{
    Q_OBJECT
  public:
    explicit frmChequesRecebidos(QWidget *parent = nullptr);
    ~frmChequesRecebidos() override;

    // Area and letters of the user rights that guard the register's commands.
    static inline const QString AreaAcesso = QStringLiteral("Arquivo de Cheques Recebidos");

    // --- Window variables ------------------------------------------------------------
    const QString &sqlBase() const { return SQLBase; }
    const QString &sqlLista() const { return SQLLista; }
    const QString &formulaLista() const { return FormulaLista; }
    const QString &whereLista() const { return WhereLista; }
    const QString &statusAba() const { return StatusAba; }
    // The report selection formula of the list on screen (FormulaLista, else the tab's status).
    QString formulaRelatorio() const;
    cheques::OrdemLista ordem() const;

    // --- Data sources ------------------------------------------------------------------
    db::Database &banco() { return m_banco; }
    db::Recordset *dtCheque() const { return m_dtCheque.get(); } // null until loaded
    db::Recordset &dtBase();                                     // opened on its first use
    db::Recordset *dtAux() const { return m_dtAux.get(); }
    report::ReportControl &rptCheques() { return m_rptCheques; }

    // --- List face ---------------------------------------------------------------------
    ui::ToggleTabs *abas() const { return m_abas; }
    ui::ToggleButton *cmdAberto() const { return m_cmdAberto; }
    ui::ToggleButton *cmdLiquidados() const { return m_cmdLiquidados; }
    ui::ToggleButton *cmdProrrogados() const { return m_cmdProrrogados; }
    ui::ToggleButton *cmdRetornos() const { return m_cmdRetornos; }
    ui::ToggleButton *cmdArquivado() const { return m_cmdArquivado; }
    ui::ToggleButton *cmdTodos() const { return m_cmdTodos; }
    QLabel *lblTotal() const { return m_lblTotal; }
    QFrame *frGridCheque() const { return m_frGridCheque; }
    QTableView *dgrCheques() const { return m_dgrCheques; }
    db::RecordsetModel *modeloCheques() const { return m_modelo; }
    QLabel *lblFiltro() const { return m_lblFiltro; }
    QRadioButton *optCli() const { return m_optCli; }
    QRadioButton *optVen() const { return m_optVen; }
    QRadioButton *optChe() const { return m_optChe; }
    QRadioButton *optValor() const { return m_optValor; }
    QLineEdit *txtHojeLan() const { return m_txtHojeLan; }
    QLineEdit *txtHojeLiq() const { return m_txtHojeLiq; }
    QLineEdit *txtLoc() const { return m_txtLoc; }

    QPushButton *cmdNovo() const { return m_cmdNovo; }
    QPushButton *cmdAlterar() const { return m_cmdAlterar; }
    QPushButton *cmdDuplicar() const { return m_cmdDuplicar; }
    QPushButton *cmdExcluir() const { return m_cmdExcluir; }
    QPushButton *cmdOpcoes() const { return m_cmdOpcoes; }
    QPushButton *cmdLista() const { return m_cmdLista; }
    QPushButton *cmdSoma() const { return m_cmdSoma; }
    QPushButton *cmdClientes() const { return m_cmdClientes; }
    QPushButton *cmdAltSituacao() const { return m_cmdAltSituacao; }
    QPushButton *cmdBaixarTodos() const { return m_cmdBaixarTodos; }
    QPushButton *cmdFechar() const { return m_cmdFechar; }

    // --- Entry face --------------------------------------------------------------------
    QFrame *frEditCheque() const { return m_frEditCheque; }
    QLineEdit *txtCliente() const { return m_txtCliente; }
    QPushButton *cmdBuscarCliente() const { return m_cmdBuscarCliente; }
    QLineEdit *txtNomeCliente() const { return m_txtNomeCliente; }
    QRadioButton *optCPF() const { return m_optCPF; }
    QRadioButton *optCNPJ() const { return m_optCNPJ; }
    ui::MaskedEdit *txtCPF() const { return m_txtCPF; }
    QPushButton *cmdBuscaSacado() const { return m_cmdBuscaSacado; }
    QLineEdit *txtNomeSacado() const { return m_txtNomeSacado; }
    QComboBox *cboBanco() const { return m_cboBanco; }
    QComboBox *cboAgencia() const { return m_cboAgencia; }
    QComboBox *cboConta() const { return m_cboConta; }
    ui::MaskedEdit *txtCheque() const { return m_txtCheque; }
    QComboBox *cboStatus() const { return m_cboStatus; }
    ui::MaskedEdit *txtDataBase() const { return m_txtDataBase; }
    ui::MaskedEdit *txtVencimento() const { return m_txtVencimento; }
    QLineEdit *txtVencimentoReal() const { return m_txtVencimentoReal; }
    QLabel *lblVencimentoReal() const { return m_lblVencimentoReal; }
    QLineEdit *txtDMais() const { return m_txtDMais; }
    QLineEdit *txtValorFace() const { return m_txtValorFace; }
    QLineEdit *txtTaxa() const { return m_txtTaxa; }
    QLineEdit *txtDesagio() const { return m_txtDesagio; }
    QLineEdit *txtDespesa() const { return m_txtDespesa; }
    QLineEdit *txtIof() const { return m_txtIof; }
    QLineEdit *txtLiquido() const { return m_txtLiquido; }
    QLineEdit *txtObservacoes() const { return m_txtObservacoes; }
    QLabel *txtPrazo() const { return m_txtPrazo; }

    // True in entry and edit mode: the close command reads "&Cancelar".
    bool emEdicao() const;

  public slots:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(); // the close request: closes in list mode, asks in entry or edit mode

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
    void txtCliente_LostFocus();
    void cmdBuscarCliente_Click();
    void cmdBuscaSacado_Click();
    void txtCPF_GotFocus();
    void txtCPF_LostFocus();

  public:
    // --- Routines shared by the register's commands ------------------------------------
    // Reads an SQL text into dtAux and answers it; a failure is reported here, under
    // "AuxiliarSQL", and then stops the calling handler's body (see Trata).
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
    // The grid's current row follows dtCheque's, and today's totals are read again.
    void MostraLinhaAtual();
    // Runs a handler's body under the trap "frmChequesRecebidos - <rotina>"; true when it ran to its end.
    bool Trata(const QString &rotina, const std::function<void()> &corpo);

  protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void montaFaceLista();
    void montaFaceEntrada();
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
    // The due-date step; false when it sent the focus back to the due-date box.
    bool vencimentoReal();
    bool corrigindo() const { return m_corrigindo; }
    // The entry face's part of the commands.
    void abreEntrada();
    bool gravaNovo();
    void entraEdicao(bool soSituacao);
    void gravaEdicao();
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

    QString SQLBase;
    QString SQLLista;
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
    bool m_sincronizando = false; // the grid is being moved to dtCheque's row by code
    bool m_corrigindo = false;    // a box is taking the focus back for correction
    bool m_ativado = false;       // the window has been shown
    bool m_combosPreenchidos = false;
    int m_codigoEditado = 0; // the held row of edit mode
    // The boxes the deságio, IOF and net were last fixed for (a typed net, a loaded cheque).
    std::optional<cheques::EntradasValores> m_valoresDe;
    QTimer *m_relogioHoje = nullptr; // today's totals after the user's moves through the grid

    ui::ToggleTabs *m_abas = nullptr;
    ui::ToggleButton *m_cmdAberto = nullptr;
    ui::ToggleButton *m_cmdLiquidados = nullptr;
    ui::ToggleButton *m_cmdProrrogados = nullptr;
    ui::ToggleButton *m_cmdRetornos = nullptr;
    ui::ToggleButton *m_cmdArquivado = nullptr;
    ui::ToggleButton *m_cmdTodos = nullptr;
    QLabel *m_lblTotal = nullptr;
    QFrame *m_frGridCheque = nullptr;
    QTableView *m_dgrCheques = nullptr;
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
