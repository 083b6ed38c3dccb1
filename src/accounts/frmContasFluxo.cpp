/*
 * Shows the movements of one chosen account in a modal window where they are entered, changed,
 * deleted, reconciled, filtered and printed beside the account's balances. carrega opens the
 * database, cmdOk_Click fixes the account and its base query, and from then on Carrega points the
 * one record set, m_base, at whatever list is wanted. The grid's model only borrows that record
 * set, so it must be detached before m_base goes. Adding and changing take two clicks of the same
 * button: the first turns to the entry face, the second checks the boxes and writes through
 * m_base. Balances are read in the background and arrive later, so their handlers test the mode
 * again.
 */
#include "accounts/frmContasFluxo.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/access/ControleAcesso.h"
#include "platform/db/Background.h"
#include "platform/db/Currency.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/os/Os.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Grade.h"
#include "platform/widgets/Leitura.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Acesso.h"
#include "shell/services/Relatorio.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "accounts/Contas.h"
#include "accounts/frmFiltroFluxos.h"

namespace
{

const QString Area = QStringLiteral("Arquivo de Fluxo de Contas");
// Stands for "no date given". While both ends of m_intervalo hold it, Form_Activate asks for the
// interval.
const QDate NaoInformada(1900, 1, 1);

// The handlers ask with "C" for a new movement, "A" for a change, "E" for a delete and "R" for the
// statement, before they do anything else.
bool pode(const QString &letra)
{
    return Tessar::ObjAcesso().TemPermissao(Area, letra);
}

// The grid's columns, left to right.
const ui::ColunaGrade Colunas[] = {{"DATA", "Data", 1305},       {"CONCILIA", "Concilia", 660},
                                   {"CHEQUE", "Nº Cheque", 960}, {"DESCRICAO", "Descrição", 4335},
                                   {"VALOR", "Valor", 1140},     {"DC", "Tipo", 420}};

// The name goes through fromUtf8 because "txtdiferença" is not plain ASCII. The parent widget owns
// the box.
QLineEdit *caixaMoeda(QWidget *pai, const char *nome)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(QString::fromUtf8(nome));
    Tessar::FormataNumerico(c, 0);
    return c;
}

// Text that is no amount counts as zero instead of raising an error, which is why ChecaEntrada
// questions a value of zero or less before it is saved.
db::Currency valorDe(const QLineEdit *caixa)
{
    return db::Currency::fromText(caixa->text()).value_or(db::Currency{});
}

// Turns Null into an empty string, so callers can treat a Null column and an empty one alike with
// a single isEmpty test.
QString texto(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

// Builds widgets only; the database is opened later, in carrega.
frmContasFluxo::frmContasFluxo(QWidget *parent)
    : ui::Janela(QStringLiteral("frmContasFluxo"), parent), m_leitura(std::make_unique<db::BackgroundRead>())
{
    ui::defineMoldura(this, ui::Moldura::Minimizavel);
    setWindowTitle(QStringLiteral("Movimentação Financeira"));
    setModal(true);

    QHBoxLayout *topo = montaTopo();
    QWidget *frSaldo = montaSaldos();
    montaGrade();
    montaEntrada();
    QHBoxLayout *baixo = montaComandos();
    auto *meio = new QHBoxLayout;
    meio->addWidget(frSaldo);
    // The list and the entry face share this space with equal stretch; aplicaModo shows one and
    // hides the other.
    meio->addWidget(m_Frame1, 1);
    meio->addWidget(m_frPagar, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(meio, 1);
    layout->addLayout(baixo);
    // Comes last because it connects widgets that the steps above create.
    ligaEventos();
}

// The title and the account chooser.
QHBoxLayout *frmContasFluxo::montaTopo()
{
    auto *lblTit = new QLabel(QStringLiteral("Movimentação da Conta"), this);
    lblTit->setObjectName(QStringLiteral("lblTit"));
    QFont grande = lblTit->font();
    grande.setBold(true);
    lblTit->setFont(grande);
    m_cboConta = new QComboBox(this);
    m_cboConta->setObjectName(QStringLiteral("cboConta"));
    m_cboConta->setMinimumWidth(ui::twipsToPixels(4500));
    m_cmdOk = ui::botao(this, QStringLiteral("cmdOk"), QStringLiteral("Selecionar"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(lblTit);
    topo->addWidget(m_cboConta, 1);
    topo->addWidget(m_cmdOk);
    return topo;
}

// The four balances of the chosen account, at the left of the list.
QWidget *frmContasFluxo::montaSaldos()
{
    auto *frSaldo = new QGroupBox(this);
    frSaldo->setObjectName(QStringLiteral("frSaldo"));
    m_txtSaldo = caixaMoeda(frSaldo, "txtSaldo");
    m_txtParcial = caixaMoeda(frSaldo, "txtParcial");
    m_txtbancario = caixaMoeda(frSaldo, "txtbancario");
    m_txtdiferenca = caixaMoeda(frSaldo, "txtdiferença");
    // The bank balance is left out: it is the one figure of the four that the user types, and
    // leaving its box stores it.
    for (QLineEdit *c : {m_txtSaldo, m_txtParcial, m_txtdiferenca})
        ui::caixaCalculada(c);
    auto *saldos = new QVBoxLayout(frSaldo);
    for (const auto &[t, c] : {std::pair{"Saldo Processado", m_txtSaldo}, std::pair{"Saldo Conciliado", m_txtParcial},
                               std::pair{"Saldo Bancário", m_txtbancario}, std::pair{"Valor em Fluxo", m_txtdiferenca}}) {
        saldos->addWidget(ui::rotulo(frSaldo, QString::fromUtf8(t), c));
        saldos->addWidget(c);
    }
    saldos->addStretch();
    return frSaldo;
}

// The account's movements, and the balances that follow its row once the moves pause.
void frmContasFluxo::montaGrade()
{
    m_Frame1 = new QFrame(this);
    m_Frame1->setObjectName(QStringLiteral("Frame1"));
    // Starts without a record set; Carrega attaches one when the first account is selected.
    m_modelo = new db::RecordsetModel(nullptr, this);
    m_Grid1 = new ui::Grade(m_Frame1, QStringLiteral("Grid1"), m_modelo);
    m_Grid1->setAlternatingRowColors(false);
    m_Grid1->setMinimumSize(ui::twipsToPixels(9200), ui::twipsToPixels(4500));
    auto *lGrade = new QVBoxLayout(m_Frame1);
    lGrade->setContentsMargins(0, 0, 0, 0);
    lGrade->addWidget(m_Grid1);
    // The balances do not follow the row: while the user moves through the grid they are read once
    // the moves pause.
    m_relogioSaldos = new QTimer(this);
    m_relogioSaldos->setSingleShot(true);
    // Starting a running timer restarts it, so moves at 0, 100 and 200 ms lead to a single read at
    // 350 ms.
    m_relogioSaldos->setInterval(150);
    connect(m_relogioSaldos, &QTimer::timeout, this, &frmContasFluxo::Base_Reposition);
    connect(m_modelo, &db::RecordsetModel::currentRowChanged, m_relogioSaldos, qOverload<>(&QTimer::start));
    connect(m_Grid1, &QTableView::doubleClicked, this, &frmContasFluxo::cmdConciliar_Click);
}

// The entry face of a movement, hidden until an entry starts.
void frmContasFluxo::montaEntrada()
{
    m_frPagar = new QGroupBox(this);
    m_frPagar->setObjectName(QStringLiteral("frPagar"));
    m_txtConta = new QLineEdit(m_frPagar);
    m_txtConta->setObjectName(QStringLiteral("txtConta"));
    m_txtConta->setMaxLength(3);
    m_txtConta->setFixedWidth(ui::twipsToPixels(700));
    m_txtNome = new QLineEdit(m_frPagar);
    m_txtNome->setObjectName(QStringLiteral("txtNome"));
    ui::caixaCalculada(m_txtConta);
    ui::caixaCalculada(m_txtNome);
    m_txtData = ui::caixaData(m_frPagar, QStringLiteral("txtData"));
    m_txtHora = new ui::MaskedEdit(QStringLiteral("##:##:##"), m_frPagar);
    m_txtHora->setObjectName(QStringLiteral("txtHora"));
    m_txtHora->setFixedWidth(ui::twipsToPixels(1100));
    m_txtDescricao = new QLineEdit(m_frPagar);
    m_txtDescricao->setObjectName(QStringLiteral("txtDescrição"));
    m_txtDescricao->setMaxLength(50);
    m_cboTipo = new QComboBox(m_frPagar);
    m_cboTipo->setObjectName(QStringLiteral("cboTipo"));
    // The order and the first letters both matter: cmdAlterar_Click selects index 1 for "D" and 0
    // otherwise, and GravaEntrada stores the first letter of the text, "C" or "D", in DC.
    m_cboTipo->addItems({QStringLiteral("Crédito"), QStringLiteral("Débito")});
    m_txtValor = caixaMoeda(m_frPagar, "txtValor");
    m_txtCheque = new QLineEdit(m_frPagar);
    m_txtCheque->setObjectName(QStringLiteral("txtCheque"));
    // Six characters, the width to which FormataCheque pads a number.
    m_txtCheque->setMaxLength(6);
    auto *pagar = new QGridLayout(m_frPagar);
    auto *conta = new QHBoxLayout;
    conta->addWidget(m_txtConta);
    conta->addWidget(m_txtNome, 1);
    pagar->addWidget(ui::rotulo(m_frPagar, "&Conta", m_txtConta), 0, 0);
    pagar->addLayout(conta, 0, 1, 1, 3);
    using enum ui::Legenda;
    ui::linhaDeCampos(pagar, AoLado, 1, {{"&Data Entrada", m_txtData}, {"&Hora", m_txtHora}});
    ui::linhaDeCampos(pagar, AoLado, 2, {{"&Descrição", m_txtDescricao, 3}});
    ui::linhaDeCampos(pagar, AoLado, 3, {{"&Tipo", m_cboTipo}, {"&Valor Total", m_txtValor}});
    ui::linhaDeCampos(pagar, AoLado, 4, {{"&Número Cheque", m_txtCheque}});
    pagar->setRowStretch(5, 1);
    pagar->setColumnStretch(4, 1);
    m_frPagar->hide();
}

// The commands, the captions they take in each mode and the order options, as the bottom bar.
QHBoxLayout *frmContasFluxo::montaComandos()
{
    // Fills the button members, so it must run before anything below, or ligaEventos, uses them.
    ui::botoes(this, {{m_cmdNovo, "cmdNovo", "&Novo"},
                      {m_cmdAlterar, "cmdAlterar", "&Alterar"},
                      {m_cmdExcluir, "cmdExcluir", "&Excluir"},
                      {m_cmdOpcoes, "cmdOpções", "&Filtrar"},
                      {m_cmdConciliar, "cmdConciliar", "&Conciliar"},
                      {m_cmdLista, "cmdLista", "&Extrato"},
                      {m_cmdFechar, "cmdFechar", "&Fechar", "[ESC] Fechar esta janela"}});
    legendasRegistro(m_cmdNovo, m_cmdAlterar, m_cmdFechar);
    setBotaoCancelar(m_cmdFechar);
    setFechoEmEdicao(ui::FechoEmEdicao::Pergunta);

    m_Frame3 = new QGroupBox(QStringLiteral("Ordenar por"), this);
    m_Frame3->setObjectName(QStringLiteral("Frame3"));
    // Both options have the same parent, which is what makes Qt treat them as mutually exclusive.
    m_optdata = new QRadioButton(QStringLiteral("&Data Lançamento"), m_Frame3);
    m_optdata->setObjectName(QStringLiteral("optdata"));
    m_optcheque = new QRadioButton(QStringLiteral("Nº C&heque"), m_Frame3);
    m_optcheque->setObjectName(QStringLiteral("optcheque"));
    auto *ordem = new QHBoxLayout(m_Frame3);
    ordem->addWidget(m_optdata);
    ordem->addWidget(m_optcheque);

    auto *baixo = new QHBoxLayout;
    for (QPushButton *b : {m_cmdNovo, m_cmdAlterar, m_cmdExcluir, m_cmdOpcoes, m_cmdConciliar, m_cmdLista})
        baixo->addWidget(b);
    baixo->addWidget(m_Frame3);
    baixo->addStretch();
    baixo->addWidget(m_cmdFechar);
    return baixo;
}

// Each box's leaving and each command's click to their handlers.
void frmContasFluxo::ligaEventos()
{
    ui::installEnterAsTab(this);
    aoPerderFoco(m_txtData, [this] { trata(QStringLiteral("txtData_LostFocus"), [&] { txtData_LostFocus(); }); });
    maiusculasAoSair(m_txtDescricao);
    aoPerderFoco(m_txtCheque, [this] {
        trata(QStringLiteral("txtCheque_LostFocus"),
              [&] { m_txtCheque->setText(contas::FormataCheque(m_txtCheque->text())); });
    });
    // Called bare because the handler wraps itself in trata; the date and cheque handlers above
    // are wrapped here.
    aoPerderFoco(m_txtbancario, [this] { txtbancario_LostFocus(); });
    connect(m_cmdOk, &QPushButton::clicked, this, &frmContasFluxo::cmdOk_Click);
    connect(m_cmdNovo, &QPushButton::clicked, this, &frmContasFluxo::cmdNovo_Click);
    connect(m_cmdAlterar, &QPushButton::clicked, this, &frmContasFluxo::cmdAlterar_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &frmContasFluxo::cmdExcluir_Click);
    connect(m_cmdConciliar, &QPushButton::clicked, this, &frmContasFluxo::cmdConciliar_Click);
    connect(m_cmdOpcoes, &QPushButton::clicked, this, &frmContasFluxo::cmdOpcoes_Click);
    connect(m_cmdLista, &QPushButton::clicked, this, &frmContasFluxo::cmdLista_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmContasFluxo::cmdFechar_Click);
    // The clicked signal, unlike toggled, is not sent by setChecked, so the preset made in carrega
    // does not start a load.
    connect(m_optdata, &QRadioButton::clicked, this, &frmContasFluxo::optdata_Click);
    connect(m_optcheque, &QRadioButton::clicked, this, &frmContasFluxo::optChe_Click);
}

// The model is a child object, deleted by the QObject base after the members are gone. Without the
// detach it would still point at a record set that m_base had already destroyed.
frmContasFluxo::~frmContasFluxo()
{
    m_leitura->cancel();
    m_modelo->setRecordset(nullptr);
}

void frmContasFluxo::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        // Must precede aplicaModo, which reads the flag to disable the commands that need an
        // account.
        m_contaSelecionada = false;
        aplicaModo(ui::Modo::Consulta);
        m_banco = db::Database::open(Tessar::ArquivoDados());
        const db::Rows contas =
            m_banco.select(QStringLiteral("Select CODIGO, NOME From Contas_Tipos Order By Codigo"));
        for (const QVariantList &linha : contas.values) {
            const QString codigo = texto(linha.at(0));
            const QString nome = texto(linha.at(1));
            // An account lacking a code or a name is left out of the chooser.
            if (codigo.isEmpty() || nome.isEmpty()) continue;
            bool numero = false;
            const int n = codigo.toInt(&numero);
            // cmdOk_Click cuts this text by position, so the three-character code and the
            // three-character separator are a fixed format: "001 - CONTA MOVIMENTO" gives back
            // "001" and "CONTA MOVIMENTO".
            m_cboConta->addItem((numero ? contas::FormataCodigo(n) : codigo) + QStringLiteral(" - ") + nome);
        }
        // Adding the first item to an empty combo box selects it; clearing that makes the user
        // choose an account before "Selecionar" goes ahead.
        m_cboConta->setCurrentIndex(-1);
        m_optdata->setChecked(true);
        // Both ends unset make the next activation ask for the interval.
        m_intervalo = {NaoInformada, NaoInformada};
    });
}

void frmContasFluxo::Form_Activate()
{
    // The flag swallows one activation. A later one tests the dates again, so an interval still
    // unset is asked for once more.
    if (m_voltaDoIntervalo) {
        // The return from the interval dialog itself is no new activation.
        m_voltaDoIntervalo = false;
        return;
    }
    // One end other than the placeholder is enough to count as answered.
    if (m_intervalo.Data_Fim != NaoInformada || m_intervalo.Data_Ini != NaoInformada) return;
    // Once the window is on screen, so that the dialog stands over it.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) return; // closed in the meantime
        trata(QStringLiteral("Form_Activate"), [&] {
            frmIntervalo intervalo(m_intervalo, this);
            intervalo.exec();
            m_voltaDoIntervalo = true;
        });
    });
}

// Sets what can be used in each mode. With an account chosen, the list enables every command; a
// new entry leaves cmdNovo enabled and cmdAlterar disabled, and a change does the reverse, because
// the button that began the entry also saves it.
void frmContasFluxo::aplicaModo(ui::Modo modo)
{
    const bool lista = modo == ui::Modo::Consulta;
    const bool conta = lista && m_contaSelecionada;
    m_cboConta->setEnabled(lista);
    m_cmdOk->setEnabled(lista);
    m_cmdNovo->setEnabled(modo == ui::Modo::Novo || conta);
    m_cmdAlterar->setEnabled(modo == ui::Modo::Alteracao || conta);
    // A braced list needs one element type, and the buttons and the group box share only QWidget,
    // hence the casts.
    for (QWidget *w : {static_cast<QWidget *>(m_cmdExcluir), static_cast<QWidget *>(m_cmdConciliar),
                       static_cast<QWidget *>(m_cmdOpcoes), static_cast<QWidget *>(m_cmdLista),
                       static_cast<QWidget *>(m_Frame3)})
        w->setEnabled(conta);
    m_Frame1->setVisible(lista);
    m_frPagar->setVisible(!lista);
}

// False before the first Carrega, when there is no record set, and on an empty list. Handlers test
// it before they read, edit or delete the current row.
bool frmContasFluxo::linhaAtual() const
{
    return m_base && !m_base->bof() && !m_base->eof();
}

// Shows the list that the given SQL selects. The record set is created on the first call and given
// a new source on later ones; with ultima the list ends on its last row, otherwise on the first.
void frmContasFluxo::Carrega(const QString &fonte, bool ultima)
{
    // Drops a jump to the last row still pending from the previous list; otherwise it would fire
    // for this one, even when the first row was asked for.
    QObject::disconnect(m_aoCarregar);
    if (m_base)
        m_base->setSource(fonte);
    else
        m_base = std::make_unique<db::Recordset>(m_banco, fonte);
    // The first page is shown at once; the rest of the keys are read aside.
    m_modelo->setRecordset(m_base.get());
    m_Grid1->mostraSomente(Colunas);
    // The column is looked up by name after the source is set, because its index depends on the
    // query.
    m_modelo->setColumnFormat(m_base->fieldIndex(QStringLiteral("VALOR")), db::RecordsetModel::Format::Money);
    m_base->moveFirst();
    if (ultima && m_modelo->loading()) {
        // The last row is known once every key has arrived: the list stands on it then.
        m_aoCarregar = connect(m_modelo, &db::RecordsetModel::loaded, this, [this] {
            QObject::disconnect(m_aoCarregar);
            trata(QStringLiteral("Base_Reposition"), [&] {
                // The user may have started an entry while the keys were arriving. Moving now
                // would change the row that a save in Alteracao writes to.
                if (emEdicao()) return;
                m_base->moveLast();
                MostraLinhaAtual();
            });
        });
    } else if (ultima) {
        // Nothing is still loading, so the last row can be reached at once.
        m_base->moveLast();
    }
    // Runs even when the jump is still pending, so the first row and the balances do not wait for
    // the remaining keys.
    MostraLinhaAtual();
}

// For moves made by the program: the balances are read right away, and stopping the timer that the
// move may have started avoids a second read 150 ms later.
void frmContasFluxo::MostraLinhaAtual()
{
    m_Grid1->mostraLinhaAtual();
    m_relogioSaldos->stop();
    trata(QStringLiteral("Base_Reposition"), [&] { Saldos(); });
}

// Runs when the timer expires after the user's moves. An empty list is skipped here, but
// MostraLinhaAtual calls Saldos without that test, so an account with no movements still gets its
// balances.
void frmContasFluxo::Base_Reposition()
{
    trata(QStringLiteral("Base_Reposition"), [&] {
        if (modo() == ui::Modo::Novo || !linhaAtual()) return;
        Saldos();
    });
}

// Requests the balances and returns without them; one of the two callbacks below runs later with
// the row or the error.
void frmContasFluxo::Saldos()
{
    if (!m_contaSelecionada || modo() == ui::Modo::Novo) return;
    m_leitura->select(
        m_banco, contas::SqlSaldos(), contas::ParametrosSaldos(m_conta), this,
        [this](const db::Rows &linha) {
            trata(QStringLiteral("AuxiliarSQL"), [&] {
                // Tested again because a new entry may have begun between the request and its
                // answer.
                if (modo() != ui::Modo::Novo) MostraSaldos(contas::SaldosDe(linha));
            });
        },
        [this](const db::EngineError &erro) { trata(QStringLiteral("AuxiliarSQL"), [&] { throw erro; }); });
}

void frmContasFluxo::MostraSaldos(const contas::Saldos &s)
{
    m_txtSaldo->setText(s.processado.format());
    m_txtParcial->setText(s.conciliado.format());
    // A Null bank balance leaves the box as it is, which is why the difference below is taken from
    // the box and not from s.
    if (s.bancario) m_txtbancario->setText(s.bancario->format());
    // An empty box becomes nullopt, which EmFluxo counts as zero. With 500,00 reconciled, an empty
    // box gives 500,00 in flow and a box of 120,00 gives 380,00.
    const std::optional<db::Currency> bancario =
        m_txtbancario->text().trimmed().isEmpty() ? std::nullopt : std::optional(valorDe(m_txtbancario));
    m_txtdiferenca->setText(contas::EmFluxo(s.conciliado, bancario).format());
}

void frmContasFluxo::txtbancario_LostFocus()
{
    trata(QStringLiteral("txtbancario_LostFocus"), [&] {
        // An empty or unreadable box becomes zero here, and that zero is what is displayed and
        // stored.
        const db::Currency bancario = valorDe(m_txtbancario);
        m_txtbancario->setText(bancario.format());
        // Uses the reconciled balance already on screen, so the difference follows the typed
        // figure without another read.
        m_txtdiferenca->setText(contas::EmFluxo(valorDe(m_txtParcial), bancario).format());
        // Before "Selecionar" there is no account: nothing is stored.
        if (m_contaSelecionada) contas::GravaBancario(m_banco, m_conta, bancario);
    });
}

void frmContasFluxo::cmdOk_Click()
{
    trata(QStringLiteral("cmdOk_Click"), [&] {
        if (m_cboConta->currentIndex() < 0) {
            corrige(m_cboConta, QStringLiteral("Informe uma conta para movimentação !"), ui::Icon::Information);
            return;
        }
        const ui::Ampulheta ampulheta;
        // MostraSaldos does not touch this box when the new account's bank balance is Null, so the
        // previous account's figure would otherwise stay.
        m_txtbancario->clear();
        const QString entrada = m_cboConta->currentText();
        // Reverses the fixed format built in carrega: three characters of code, then the name from
        // position 6.
        m_conta = entrada.left(3);
        m_nomeConta = entrada.mid(6);
        m_sqlConta = contas::SqlConta(m_conta);
        // The old filter and formula both name the previous account, so neither may carry over.
        m_sqlFiltro.clear();
        m_xCry.clear();
        // Must be set before the next two calls: aplicaModo enables the account commands by it,
        // and Saldos returns at once without it.
        m_contaSelecionada = true;
        aplicaModo(modo());
        Carrega(m_sqlConta + QStringLiteral(" Order By DATA, HORA"), true);
    });
}

// Reorders the list while keeping the current filter, and starts from the first row. During an
// entry it does nothing, since a reload would move the record set from the row being edited.
void frmContasFluxo::optdata_Click()
{
    if (!m_contaSelecionada || emEdicao()) return;
    trata(QStringLiteral("optdata_Click"),
          [&] { Carrega(contas::SqlLista(m_sqlConta, m_sqlFiltro, false), false); });
}

void frmContasFluxo::optChe_Click()
{
    if (!m_contaSelecionada || emEdicao()) return;
    trata(QStringLiteral("optChe_Click"), [&] { Carrega(contas::SqlLista(m_sqlConta, m_sqlFiltro, true), false); });
}

// Rewrites a valid date as dd/MM/yyyy and sends the focus back for an invalid one. An empty box
// passes, so the user can leave it; ChecaEntrada refuses it on saving.
void frmContasFluxo::txtData_LostFocus()
{
    if (m_txtData->isEmpty()) return;
    if (const auto data = Tessar::ConverteData(m_txtData->text())) {
        m_txtData->setText(data->toString(QStringLiteral("dd/MM/yyyy")));
        return;
    }
    devolveFoco(m_txtData);
}

// The answer starts as false and is set last, so an invalid date or an error on the way counts as
// outside. Both end days belong to the interval: 1 to 31 March accepts 31 March and refuses 1
// April.
bool frmContasFluxo::TestaIntervalo(const QDate &data)
{
    bool dentro = false;
    trata(QStringLiteral("TestaIntervalo"), [&] {
        if (!Tessar::ValidaData(QVariant(data))) return;
        dentro = contas::DentroIntervalo(data, m_intervalo.Data_Ini, m_intervalo.Data_Fim);
    });
    return dentro;
}

void frmContasFluxo::cmdNovo_Click()
{
    trata(QStringLiteral("cmdNovo_Click"), [&] {
        if (!pode(QStringLiteral("C"))) return;
        // Without an account the command acts as "Selecionar" and stops there.
        if (!m_contaSelecionada) {
            cmdOk_Click();
            return;
        }
        // The second click, made while the entry face is open, saves; ChecaEntrada answers nullopt
        // when a box needs correcting, and the face stays open.
        if (modo() == ui::Modo::Novo) {
            const std::optional<QDate> data = ChecaEntrada(true);
            if (data) GravaEntrada(true, *data);
            return;
        }
        m_base->requery();
        m_modelo->refresh();
        setModo(ui::Modo::Novo);
        // Date and time come from one reading of the clock, so they cannot fall on either side of
        // midnight.
        const QDateTime agora = os::now();
        m_txtConta->setText(m_conta);
        m_txtNome->setText(m_nomeConta);
        m_txtData->setText(agora.date().toString(QStringLiteral("dd/MM/yyyy")));
        m_txtHora->setText(agora.time().toString(QStringLiteral("HH:mm:ss")));
        m_txtDescricao->clear();
        m_txtCheque->clear();
        m_cboTipo->setCurrentIndex(0);
        m_txtValor->setText(QStringLiteral("0,00"));
        m_txtDescricao->setFocus();
    });
}

// The first click copies the current row into the boxes, the second saves them back to that row.
// m_base must not move in between, because GravaEntrada edits whatever row is current.
void frmContasFluxo::cmdAlterar_Click()
{
    trata(QStringLiteral("cmdAlterar_Click"), [&] {
        if (!pode(QStringLiteral("A"))) return;
        if (!m_contaSelecionada) {
            cmdOk_Click();
            return;
        }
        if (!linhaAtual()) return;
        if (modo() == ui::Modo::Alteracao) {
            const std::optional<QDate> data = ChecaEntrada(false);
            if (data) GravaEntrada(false, *data);
            return;
        }
        setModo(ui::Modo::Alteracao);
        // Used only where the row has no date or no time of its own.
        const QDateTime agora = os::now();
        const QVariant data = m_base->value(QStringLiteral("DATA"));
        const QString hora = texto(m_base->value(QStringLiteral("HORA")));
        const QVariant valor = m_base->value(QStringLiteral("VALOR"));
        m_txtConta->setText(m_conta);
        m_txtNome->setText(m_nomeConta);
        m_txtData->setText((data.isValid() && !data.isNull() ? data.toDate() : agora.date())
                               .toString(QStringLiteral("dd/MM/yyyy")));
        m_txtHora->setText(hora.isEmpty() ? agora.time().toString(QStringLiteral("HH:mm:ss")) : hora);
        m_txtDescricao->setText(texto(m_base->value(QStringLiteral("DESCRICAO"))));
        // Anything other than "D", Null included, is shown as a credit.
        m_cboTipo->setCurrentIndex(texto(m_base->value(QStringLiteral("DC"))) == QLatin1String("D") ? 1 : 0);
        m_txtValor->setText(db::Currency::fromVariant(valor).value_or(db::Currency{}).format());
        m_txtCheque->setText(texto(m_base->value(QStringLiteral("CHEQUE"))));
        m_txtDescricao->setFocus();
    });
}

// Checks the boxes in turn and stops at the first that fails, with the focus sent there. The
// answer is the parsed date, ready for GravaEntrada.
std::optional<QDate> frmContasFluxo::ChecaEntrada(bool novo)
{
    // F2 and the button shortcuts can save without the focus leaving a box, so what happens on
    // leaving is repeated here before the tests.
    txtData_LostFocus();
    m_txtDescricao->setText(m_txtDescricao->text().toUpper());
    m_txtCheque->setText(contas::FormataCheque(m_txtCheque->text()));
    if (m_txtDescricao->text().isEmpty()) {
        corrige(m_txtDescricao, QStringLiteral("Informe a descrição !"), ui::Icon::Information);
        return std::nullopt;
    }
    if (m_txtData->isEmpty()) {
        corrige(m_txtData, QStringLiteral("Informe a data de lançamento !"), ui::Icon::Information);
        return std::nullopt;
    }
    // Parsed again because txtData_LostFocus returns nothing and leaves an invalid text in the
    // box.
    const std::optional<QDate> data = Tessar::ConverteData(m_txtData->text());
    if (!data) {
        devolveFoco(m_txtData);
        return std::nullopt;
    }
    // The interval binds new movements only; a change may keep or take a date outside it.
    if (novo && !TestaIntervalo(*data)) {
        corrige(m_txtData, contas::MsgForaIntervalo(m_intervalo.Data_Ini, m_intervalo.Data_Fim),
                ui::Icon::Information);
        return std::nullopt;
    }
    // The time orders the movements of a day and the column refuses Null: an empty box takes the
    // clock's time, a half-typed one is refused.
    if (!m_txtHora->isEmpty() && !QTime::fromString(m_txtHora->text(), QStringLiteral("HH:mm:ss")).isValid()) {
        corrige(m_txtHora, QStringLiteral("Informe a hora do lançamento !"), ui::Icon::Information);
        return std::nullopt;
    }
    // Zero and negative amounts are allowed, but only after a Yes; any other answer returns to the
    // value box.
    if (valorDe(m_txtValor) <= db::Currency{}) {
        Corrigindo corrigindo(this);
        if (ui::msgBox(QStringLiteral("O valor informado pode estar incorreto !\rDeseja gravar assim mesmo ?"),
                       ui::Buttons::YesNo, ui::Icon::Information, windowTitle(), 1, this) != ui::Answer::Yes) {
            devolveFoco(m_txtValor);
            return std::nullopt;
        }
    }
    return data;
}

// Writes the boxes to a new row or to the current one. CONCILIA is not among the fields set, so
// changing a movement leaves its reconciliation mark alone.
void frmContasFluxo::GravaEntrada(bool novo, const QDate &data)
{
    const ui::Ampulheta ampulheta;
    if (novo)
        m_base->addNew();
    else
        m_base->edit();
    const QString hora =
        m_txtHora->isEmpty() ? os::now().time().toString(QStringLiteral("HH:mm:ss")) : m_txtHora->text();
    m_base->setValue(QStringLiteral("CONTA"), m_conta);
    m_base->setValue(QStringLiteral("DATA"), data);
    m_base->setValue(QStringLiteral("HORA"), hora);
    m_base->setValue(QStringLiteral("DESCRICAO"), m_txtDescricao->text());
    m_base->setValue(QStringLiteral("VALOR"), QVariant::fromValue(valorDe(m_txtValor)));
    m_base->setValue(QStringLiteral("CHEQUE"), m_txtCheque->text());
    m_base->setValue(QStringLiteral("DC"), m_cboTipo->currentText().left(1));
    try {
        m_base->update();
    } catch (...) {
        // Withdraws the pending row before passing the error on. The mode has not changed yet, so
        // the entry face keeps what was typed and the user can save again.
        m_base->cancelUpdate();
        throw;
    }
    // Must come before the reload: Saldos does nothing in Novo, and the delayed jump to the last
    // row is skipped during an entry.
    setModo(ui::Modo::Consulta);
    if (novo) {
        // Reloads with the same order and filter and goes to the last row, which is the new
        // movement only when it sorts last.
        Carrega(m_base->source(), true);
        return;
    }
    // Noted before the refresh so that the list can return to the same position afterwards.
    const int linha = m_base->absolutePosition();
    m_modelo->refresh();
    m_base->move(linha);
    MostraLinhaAtual();
}

// Leaves the entry without saving and reloads the list, which then stands on its last row and not
// on the one being changed. There may be no record set yet, hence the test.
void frmContasFluxo::VoltaLista()
{
    setModo(ui::Modo::Consulta);
    if (m_base) Carrega(m_base->source(), true);
}

// Asks nothing, unlike cmdFechar_Click, which confirms before it drops an entry.
void frmContasFluxo::abandonaEdicao()
{
    trata(QStringLiteral("Form_Unload"), [&] { VoltaLista(); });
}

void frmContasFluxo::cmdExcluir_Click()
{
    trata(QStringLiteral("cmdExcluir_Click"), [&] {
        if (!pode(QStringLiteral("E"))) return;
        if (!m_contaSelecionada) {
            cmdOk_Click();
            return;
        }
        if (!linhaAtual()) return;
        if (!confirma(QStringLiteral("Deseja excluir este lançamento ?"))) return;
        m_base->deleteCurrent();
        // The record set's own source is reused, so the order and filter in force survive the
        // delete.
        Carrega(m_base->source(), true);
    });
}

// Switches the mark between "C" and Null; only removing it asks first. Marking a credit of 100,00
// raises the reconciled balance by 100,00 and leaves the processed one unchanged, so the balances
// are read again at the end.
void frmContasFluxo::cmdConciliar_Click()
{
    trata(QStringLiteral("cmdConciliar_Click"), [&] {
        if (emEdicao() || !linhaAtual()) return;
        const bool conciliado = contas::Conciliado(m_base->value(QStringLiteral("CONCILIA")));
        if (conciliado &&
            !confirma(QStringLiteral("Deseja realmente tirar a conciliação deste lançamento ?")))
            return;
        const int linha = m_base->absolutePosition();
        m_base->edit();
        m_base->setValue(QStringLiteral("CONCILIA"), conciliado ? QVariant() : QVariant(QStringLiteral("C")));
        m_base->update();
        m_modelo->refresh();
        m_base->move(linha);
        MostraLinhaAtual();
    });
}

// The dialog leaves its criteria in the shared Tessar::Filtro, which is read after the dialog has
// closed. The inner block destroys the dialog before the list is reloaded.
void frmContasFluxo::cmdOpcoes_Click()
{
    trata(QStringLiteral("cmdOpções_Click"), [&] {
        if (!m_contaSelecionada || emEdicao()) return;
        {
            frmFiltroFluxos filtro(this);
            filtro.exec();
        }
        // Only criteria the movement filter confirmed: the cheque filter's are none of this list's.
        if (!Tessar::Filtro.Ativo || Tessar::OrigemDoFiltro != Tessar::OrigemFiltro::Fluxos) return;
        const ui::Ampulheta ampulheta;
        const contas::Filtro f = contas::MontaFiltro(Tessar::Filtro, m_conta);
        // Kept so that the order options can rebuild the list with the same filter; the formula
        // kept beside it gives the statement the same selection.
        m_sqlFiltro = f.sql;
        m_xCry = f.formula;
        Carrega(contas::SqlFiltrada(m_sqlConta, m_sqlFiltro), true);
    });
}

void frmContasFluxo::cmdLista_Click()
{
    trata(QStringLiteral("cmdLista_Click"), [&] {
        if (!pode(QStringLiteral("R"))) return;
        if (!confirma(QStringLiteral("Confirma a impressão do extrato do período selecionado ?"))) return;
        if (!m_contaSelecionada) return;
        {
            const ui::Ampulheta ampulheta;
            // With no filter the statement covers the whole account. The formula stays in m_xCry
            // until another filter or account replaces it.
            if (m_xCry.isEmpty()) m_xCry = contas::FormulaConta(m_conta);
            // Must precede the printing, so that the stored balances are up to date. It covers the
            // whole account even under a filter: credits of 10,25 and 11,25 and a debit of 12,25
            // store 0,00/10,25, 10,25/21,50 and 21,50/9,25 as before/after.
            contas::GravaSaldosCorrentes(m_banco, m_conta);
        }
        Tessar::ImprimeRelatorio(QStringLiteral("FLU001"), m_xCry, QString());
    });
}

// Closes the window only from the list; during an entry the same button cancels it, after a
// confirmation, and goes back to the list.
void frmContasFluxo::cmdFechar_Click()
{
    if (!emEdicao()) {
        fecha();
        return;
    }
    trata(QStringLiteral("cmdFechar_Click"), [&] {
        if (confirmaCancelar()) VoltaLista();
    });
}

// Takes things down in order of dependence: first the timer, the background read and the pending
// jump that could still use the list, then the model's hold on the record set, the record set
// itself, and last the database it reads from.
void frmContasFluxo::fecha()
{
    m_contaSelecionada = false;
    m_relogioSaldos->stop();
    m_leitura->cancel();
    QObject::disconnect(m_aoCarregar);
    m_modelo->setRecordset(nullptr);
    m_base.reset();
    m_banco.close();
    ui::Janela::fecha();
}

void frmContasFluxo::keyPressEvent(QKeyEvent *event)
{
    // The command keys act on the list; while an entry face is shown only F2 acts: the click of
    // "&Alterar", which saves while it reads "&Gravar" (a new entry keeps it disabled).
    switch (event->key()) {
    case Qt::Key_F2:
        // F2 calls the handler directly, without looking at the button's state; the handler makes
        // its own tests of permission, account and row.
        if (!emEdicao())
            cmdAlterar_Click();
        else if (m_cmdAlterar->isEnabled())
            m_cmdAlterar->click();
        return;
    case Qt::Key_F3:
        if (!emEdicao()) cmdNovo_Click();
        return;
    case Qt::Key_F4:
        if (!emEdicao()) cmdExcluir_Click();
        return;
    default:
        // Keys not handled above go on to the base window.
        ui::Janela::keyPressEvent(event);
    }
}
