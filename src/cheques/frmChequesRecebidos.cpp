/*
 * Runs the cheque register, a fixed modal window with two faces in one layout cell: the grid of
 * cheques and the entry form. On the list side the status tab, the order option and the filter all
 * lead to AtivaFiltro, which rebuilds the query, reloads the grid and starts the total's reading.
 * On the entry side caixasCheque gathers the boxes as texts, functions of the cheques namespace
 * calculate, check and store, and the results are written back into the boxes. The new and edit
 * buttons open an entry on one click and save it on the next, as modo() tells; after a save
 * ModoLista uncovers the grid and a tab's handler reads it again. Database and list exist only
 * once carrega has run.
 */
#include "cheques/frmChequesRecebidos.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "platform/os/Os.h"
#include "platform/db/Background.h"
#include "platform/db/Currency.h"
#include "platform/db/EngineError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/ComboItems.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Grade.h"
#include "platform/widgets/Leitura.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/NumericBox.h"
#include "platform/widgets/ToggleTabs.h"
#include "platform/widgets/Trap.h"
#include "platform/widgets/Twips.h"
#include "platform/access/ControleAcesso.h"
#include "shell/services/Acesso.h"
#include "shell/services/Documentos.h"
#include "shell/services/Relatorio.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "shell/services/frmBusca.h"
#include "cheques/CMC7.h"
#include "cheques/ChequeLiquidacao.h"
#include "cheques/frmCMC.h"
#include "cheques/frmEscolhaConta.h"
#include "cheques/frmFiltroCheques.h"
#include "discount/frmDesagio.h"

namespace
{

const QString NomeJanela = QStringLiteral("frmChequesRecebidos");
const QString Titulo = QStringLiteral("Arquivo de Cheques");
const QString MascaraCPF = QStringLiteral("###.###.###-##");
const QString MascaraCNPJ = QStringLiteral("##.###.###/####-##");

// The status tabs, left to right: control, caption, code in StatusAba, tooltip, handler's name.
struct Aba {
    const char *nome;
    const char *legenda;
    const char *codigo;
    const char *dica;
    // The name under which clicaAba runs the tab's work through trata.
    const char *rotina;
};
const std::array<Aba, 6> Abas = {{
    {"cmdAberto", "Abertos", "AB", "Exibir cheques em aberto (em carteira)", "cmdAberto_Click"},
    {"cmdLiquidados", "Liqüidados", "LI", "Exibir cheques liqüidados (baixados)", "cmdLiquidados_Click"},
    {"cmdProrrogados", "Prorrogados", "PR", "Exibir cheques em aberto com data de vencimento prorrogada",
     "cmdProrrogados_Click"},
    {"cmdRetornos", "Retornados", "RE", "Exibir cheques retornados (devolvidos)", "cmdRetornos_Click"},
    {"cmdArquivado", "Retornados Arquivados", "RA", "Exibir cheques retornados e já arquivados",
     "cmdArquivado_Click"},
    {"cmdTodos", "Todos", nullptr, nullptr, "cmdTodos_Click"},
}};
// These positions index both Abas and m_abas, since montaFaceLista adds the tabs in the table's
// order. pressionaAbaDoStatus also counts on AB, LI, PR, RE and RA standing at 0 to 4, so moving a
// row means changing all three places.
constexpr int AbaAbertos = 0, AbaLiquidados = 1, AbaProrrogados = 2, AbaRetornos = 3, AbaArquivado = 4,
              AbaTodos = 5;

QString codigoAba(int indice)
{
    const char *codigo = Abas[size_t(indice)].codigo;
    return codigo ? QString::fromLatin1(codigo) : cheques::TodosStatus;
}

// The grid's columns 0 to 14; column 15, the cheque's code, keeps the grid's own caption and width.
// Money columns are right-aligned in the program's money format.
const ui::ColunaPosicional Colunas[] = {
    {"Código", 1000},        {"Responsável", 3500}, {"CPF/CNPJ", 1900},    {"Sacado", 3500},
    {"Banco", 800},          {"Agência", 1000},     {"Conta", 1000},       {"Cheque", 1000},
    {"Dt. Base", 1100},      {"Vencimento", 1100},  {"Venc. Real", 1100},  {"Valor", 1500, true},
    {"Líquido", 1500, true}, {"Status", 700},       {"Observações", 2500},
};

// A caption above its box, as the entry face shows every field.
QVBoxLayout *campo(const QString &texto, QWidget *caixa, QWidget *pai)
{
    // The layout is made without a parent: the caller has to add it to another layout, which then
    // owns it.
    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    v->addWidget(ui::rotulo(pai, texto, caixa));
    v->addWidget(caixa);
    return v;
}

QFont negrito(QFont f)
{
    f.setBold(true);
    return f;
}

QComboBox *comboLivre(const char *nome, int maximo, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    // The box must be editable before lineEdit() is used below, because a combo that is not
    // editable has none. With NoInsert a typed value stays in the box without joining its list.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(15);
    c->lineEdit()->setMaxLength(maximo);
    return c;
}

} // namespace

// ------------------------------------------------------------------------------------------

frmChequesRecebidos::frmChequesRecebidos(QWidget *parent)
    : ui::Janela(NomeJanela, parent)
{
    ui::defineMoldura(this, ui::Moldura::FixaComMenu);
    setWindowTitle(Titulo);
    setModal(true);

    // The three builders create the widgets that the rest of the constructor lays out and
    // connects, so they come first.
    montaFaceLista();
    montaFaceEntrada();
    montaBotoes();

    m_frEditCheque->hide();
    // "&Fechar" abandons an entry (no check of the box left), but Esc neither closes the register
    // nor drops an entry; the close box during one asks the cancel question.
    setBotaoCancelar(m_cmdFechar, TeclaEsc::Ignora);
    setFechoEmEdicao(ui::FechoEmEdicao::Pergunta);
    legendasRegistro(m_cmdNovo, m_cmdAlterar, m_cmdFechar);
    // Hiding the grid's frame uncovers the entry face, and showing it covers the entry face again.
    m_frGridCheque->installEventFilter(this);

    // Both faces share cell 0,0 and so take the same space; eventFilter keeps one of them hidden.
    auto *area = new QGridLayout;
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(m_frGridCheque, 0, 0);
    area->addWidget(m_frEditCheque, 0, 0);

    auto *abas = new QHBoxLayout;
    abas->setSpacing(2);
    for (int i = 0; i < m_abas->count(); ++i)
        abas->addWidget(m_abas->tab(i));
    abas->addStretch();
    abas->addWidget(m_lblTotal);

    // Order, today's totals and the search, under the grid's frame.
    auto *ordem = new QGroupBox(QStringLiteral("Ordem:"), this);
    ordem->setObjectName(QStringLiteral("frOrdem"));
    auto *gOrdem = new QGridLayout(ordem);
    gOrdem->addWidget(m_optCli, 0, 0);
    gOrdem->addWidget(m_optVen, 0, 1);
    gOrdem->addWidget(m_optChe, 1, 0);
    gOrdem->addWidget(m_optValor, 1, 1);

    // Read-only boxes rather than a disabled frame: the figures stay legible.
    auto *hoje = new QGroupBox(this);
    hoje->setObjectName(QStringLiteral("frHoje"));
    auto *gHoje = new QGridLayout(hoje);
    gHoje->addLayout(campo(QStringLiteral("Lançados Hoje:"), m_txtHojeLan, hoje), 0, 0);
    gHoje->addLayout(campo(QStringLiteral("Líquido Lançado Hoje:"), m_txtHojeLiq, hoje), 0, 1);

    auto *localizar = new QGroupBox(this);
    localizar->setObjectName(QStringLiteral("frLocalizar"));
    auto *gLoc = new QVBoxLayout(localizar);
    gLoc->addLayout(campo(QStringLiteral("Localizar Cheque nº"), m_txtLoc, localizar));

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(ordem, 3);
    rodape->addWidget(hoje, 4);
    rodape->addWidget(localizar, 2);

    // The row holds the hidden discount button too; a hidden widget takes no room in a box layout.
    auto *botoes = new QHBoxLayout;
    botoes->setSpacing(4);
    for (QPushButton *b : {m_cmdNovo, m_cmdAlterar, m_cmdDuplicar, m_cmdExcluir, m_cmdOpcoes, m_cmdLista,
                           m_cmdSoma, m_cmdClientes, m_cmdAltSituacao, m_cmdBaixarTodos, m_cmdDesagio, m_cmdFechar})
        botoes->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(abas);
    layout->addLayout(area, 1);
    layout->addLayout(rodape);
    layout->addLayout(botoes);

    // A fixed window, as large as its layout needs and never smaller than the old one.
    const QSize tamanho = layout->totalSizeHint().expandedTo(QSize(1010, 650));
    setFixedSize(tamanho);
    // The window is centred on the parent's screen, or on the primary one without a parent, and is
    // not moved when there is no screen. On a free area of 1920 by 1080 starting at 0,0, a window
    // of 1010 by 650 gets its corner at 959 - 504 = 455 and 539 - 324 = 215.
    if (const QScreen *tela = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

}

frmChequesRecebidos::~frmChequesRecebidos()
{

    // The grid's model goes with the window's children, after the record sets it reads.
    m_modelo->setRecordset(nullptr);
}

// Builds and connects the list side without reading any data: the model starts with no record set,
// and carrega gives it one later.
void frmChequesRecebidos::montaFaceLista()
{
    m_abas = new ui::ToggleTabs(this);
    m_abas->setObjectName(QStringLiteral("abas"));
    // The order of adding fixes the index that tabClicked reports and executaAba interprets.
    for (size_t i = 0; i < Abas.size(); ++i) {
        auto *aba = new ui::ToggleButton(QString::fromUtf8(Abas[i].legenda), this);
        aba->setObjectName(QString::fromLatin1(Abas[i].nome));
        if (Abas[i].dica) aba->setToolTip(QString::fromUtf8(Abas[i].dica));
        aba->setMinimumHeight(30);
        aba->setMinimumWidth(aba->sizeHint().width() + 12);
        m_abas->addTab(aba);
    }
    connect(m_abas, &ui::ToggleTabs::tabClicked, this, [this](int indice) { executaAba(indice); });

    m_lblTotal = new QLabel(QStringLiteral("R$ 0,00"), this);
    m_lblTotal->setObjectName(QStringLiteral("lblTotal"));
    m_lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont grande = negrito(font());
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    m_lblTotal->setFont(grande);
    QPalette azul = m_lblTotal->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_lblTotal->setPalette(azul);
    m_lblTotal->setMinimumWidth(220);

    m_frGridCheque = new QFrame(this);
    m_frGridCheque->setObjectName(QStringLiteral("frGridCheque"));
    m_frGridCheque->setFrameShape(QFrame::StyledPanel);
    m_modelo = new db::RecordsetModel(nullptr, this);
    m_dgrCheques = new ui::Grade(m_frGridCheque, QStringLiteral("dgrCheques"), m_modelo);
    // Today's totals do not depend on the row: while the user moves through the grid they are read
    // once the moves pause, so that holding an arrow key on a large file never lags behind.
    m_relogioHoje = new QTimer(this);
    // Each start() begins the 150 ms again. Ten row changes 30 ms apart therefore cause one
    // reading, 150 ms after the last of them.
    m_relogioHoje->setSingleShot(true);
    m_relogioHoje->setInterval(150);
    connect(m_relogioHoje, &QTimer::timeout, this, &frmChequesRecebidos::dtCheque_Reposition);
    // qOverload picks the start() that takes no argument, so nothing the signal carries can be
    // taken for an interval in milliseconds.
    connect(m_modelo, &db::RecordsetModel::currentRowChanged, m_relogioHoje, qOverload<>(&QTimer::start));
    connect(m_dgrCheques, &QTableView::doubleClicked, this, &frmChequesRecebidos::dgrCheques_DblClick);

    m_lblFiltro = new QLabel(QStringLiteral(" "), m_frGridCheque);
    m_lblFiltro->setObjectName(QStringLiteral("lblFiltro"));
    QPalette vermelho = m_lblFiltro->palette();
    vermelho.setColor(QPalette::WindowText, QColor(128, 0, 0));
    m_lblFiltro->setPalette(vermelho);
    m_lblFiltro->setFont(negrito(font()));
    auto *vGrade = new QVBoxLayout(m_frGridCheque);
    vGrade->setContentsMargins(4, 4, 4, 4);
    vGrade->setSpacing(3);
    vGrade->addWidget(m_dgrCheques, 1);
    vGrade->addWidget(m_lblFiltro);

    m_optCli = new QRadioButton(QStringLiteral("&Clientes"), this);
    m_optCli->setObjectName(QStringLiteral("optCli"));
    m_optVen = new QRadioButton(QStringLiteral("&Vencimento"), this);
    m_optVen->setObjectName(QStringLiteral("optVen"));
    m_optChe = new QRadioButton(QStringLiteral("Nº C&heque"), this);
    m_optChe->setObjectName(QStringLiteral("optChe"));
    m_optValor = new QRadioButton(QStringLiteral("&Valor"), this);
    m_optValor->setObjectName(QStringLiteral("optValor"));
    // toggled fires for the option that loses the mark as well as for the one that gains it;
    // testing marcado rebuilds the list once per change. Unlike clicked, it also fires when code
    // sets the option, as carrega does.
    connect(m_optCli, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) optCli_Click();
    });
    connect(m_optVen, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) optVen_Click();
    });
    connect(m_optChe, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) optChe_Click();
    });
    connect(m_optValor, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) optValor_Click();
    });

    // The loop goes over the addresses of the two members, so that the new boxes are stored in the
    // members themselves.
    for (QLineEdit **caixa : {&m_txtHojeLan, &m_txtHojeLiq}) {
        *caixa = new QLineEdit(this);
        (*caixa)->setAlignment(Qt::AlignRight);
        (*caixa)->setFont(negrito(font()));
        ui::caixaCalculada(*caixa);
    }
    m_txtHojeLan->setObjectName(QStringLiteral("txtHojeLan"));
    m_txtHojeLiq->setObjectName(QStringLiteral("txtHojeLiq"));

    m_txtLoc = new QLineEdit(this);
    m_txtLoc->setObjectName(QStringLiteral("txtLoc"));
    m_txtLoc->setMaxLength(15);
    // textChanged makes the search incremental: the list moves with each character typed or
    // erased.
    connect(m_txtLoc, &QLineEdit::textChanged, this, &frmChequesRecebidos::txtLoc_Change);
}

// The three group builders run first, because the loop below, ordenaEntrada and ligaEntrada use
// the pointers they set.
void frmChequesRecebidos::montaFaceEntrada()
{
    m_frEditCheque = new QFrame(this);
    m_frEditCheque->setObjectName(QStringLiteral("frEditCheque"));
    m_frEditCheque->setFrameShape(QFrame::StyledPanel);

    QGroupBox *frCliente = montaResponsavel();
    QGroupBox *frCheque = montaDadosCheque();
    QGroupBox *frCalculo = montaCalculos();
    for (QPushButton *b : {m_cmdBuscarCliente, m_cmdBuscaSacado}) {
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        b->setFixedWidth(ui::twipsToPixels(450));
        // Out of the Enter/Tab path: Enter on a focused button would open the search every time.
        b->setFocusPolicy(Qt::NoFocus);
    }

    auto *v = new QVBoxLayout(m_frEditCheque);
    v->setContentsMargins(8, 8, 8, 8);
    v->addWidget(frCliente);
    v->addWidget(frCheque);
    v->addWidget(frCalculo);
    v->addStretch();

    ordenaEntrada();
    ligaEntrada();
}

// "Responsável pelo Cheque": the client's code, its search and its name.
QGroupBox *frmChequesRecebidos::montaResponsavel()
{
    auto *frCliente = new QGroupBox(QStringLiteral("Responsável pelo Cheque"), m_frEditCheque);
    frCliente->setObjectName(QStringLiteral("frResponsavel"));
    m_txtCliente = new QLineEdit(frCliente);
    m_txtCliente->setObjectName(QStringLiteral("txtCliente"));
    m_txtCliente->setMaxLength(8);
    m_txtCliente->setFixedWidth(ui::twipsToPixels(1300));
    m_cmdBuscarCliente = ui::botao(frCliente, "cmdBuscarCliente", {}, "Localizar Cliente");
    m_txtNomeCliente = new QLineEdit(frCliente);
    m_txtNomeCliente->setObjectName(QStringLiteral("txtNomeCliente"));
    ui::caixaCalculada(m_txtNomeCliente);
    auto *hCliente = new QHBoxLayout(frCliente);
    hCliente->addWidget(m_txtCliente);
    hCliente->addWidget(m_cmdBuscarCliente);
    hCliente->addWidget(m_txtNomeCliente, 1);
    return frCliente;
}

// "Dados do Cheque": the drawer's document and name, the bank, branch, account, number and status.
QGroupBox *frmChequesRecebidos::montaDadosCheque()
{
    auto *frCheque = new QGroupBox(QStringLiteral("Dados do Cheque"), m_frEditCheque);
    frCheque->setObjectName(QStringLiteral("frDadosCheque"));
    m_optCPF = new QRadioButton(QStringLiteral("&CPF"), frCheque);
    m_optCPF->setObjectName(QStringLiteral("optCPF"));
    // The option checked here has to agree with the mask given to the document box below. Later
    // changes keep the pair together in optCPF_Click, optCNPJ_Click and escolheDocumento.
    m_optCPF->setChecked(true);
    m_optCNPJ = new QRadioButton(QStringLiteral("C&NPJ"), frCheque);
    m_optCNPJ->setObjectName(QStringLiteral("optCNPJ"));
    m_txtCPF = new ui::MaskedEdit(MascaraCPF, frCheque);
    m_txtCPF->setObjectName(QStringLiteral("txtCPF"));
    m_txtCPF->setFixedWidth(ui::twipsToPixels(2300));
    m_cmdBuscaSacado = ui::botao(frCheque, "cmdBuscaSacado", {}, "Localizar Sacado");
    m_txtNomeSacado = new QLineEdit(frCheque);
    m_txtNomeSacado->setObjectName(QStringLiteral("txtNomeSacado"));
    m_txtNomeSacado->setMaxLength(50);
    // Turns the name into capitals as it is typed. textEdited reports user edits only, so the
    // setText below does not call this handler again. That setText sends the cursor to the end, so
    // its place is saved first and restored after; otherwise a letter typed in the middle would
    // throw the user to the end of the name.
    connect(m_txtNomeSacado, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo == texto) return;
        const int cursor = m_txtNomeSacado->cursorPosition();
        m_txtNomeSacado->setText(maiusculo);
        m_txtNomeSacado->setCursorPosition(cursor);
    });
    m_cboBanco = comboLivre("cboBanco", 15, frCheque);
    m_cboBanco->setFixedWidth(ui::twipsToPixels(1500));
    m_cboAgencia = comboLivre("cboAgencia", 15, frCheque);
    m_cboAgencia->setFixedWidth(ui::twipsToPixels(1700));
    m_cboConta = comboLivre("cboConta", 15, frCheque);
    m_cboConta->setFixedWidth(ui::twipsToPixels(2500));
    m_txtCheque = new ui::MaskedEdit(QStringLiteral("######"), frCheque);
    m_txtCheque->setObjectName(QStringLiteral("txtCheque"));
    m_txtCheque->setFixedWidth(ui::twipsToPixels(1200));
    m_cboStatus = comboLivre("cboStatus", 30, frCheque);
    // The first two letters of each item are the status code, which entraEdicao compares to find
    // the item. abreEntrada picks the first item by its position, so "AB - Aberto" has to stay at
    // the top.
    m_cboStatus->addItems({QStringLiteral("AB - Aberto"), QStringLiteral("LI - Liqüidado"),
                           QStringLiteral("PR - Prorrogado"), QStringLiteral("RE - Retornado"),
                           QStringLiteral("RA - Retornado Arquivado")});
    m_cboStatus->setCurrentIndex(-1);
    m_cboStatus->setMinimumWidth(ui::twipsToPixels(3000));

    auto *gCheque = new QGridLayout(frCheque);
    auto *tipo = new QHBoxLayout;
    tipo->addWidget(m_optCPF);
    tipo->addWidget(m_optCNPJ);
    tipo->addStretch();
    auto *numero = new QHBoxLayout;
    numero->addWidget(m_txtCPF);
    numero->addWidget(m_cmdBuscaSacado);
    numero->addStretch(); // the box stands under its options, in line with the bank below
    auto *vDoc = new QVBoxLayout;
    vDoc->setSpacing(2);
    vDoc->addLayout(tipo);
    vDoc->addLayout(numero);
    gCheque->addLayout(vDoc, 0, 0, 1, 2);
    gCheque->addLayout(campo(QStringLiteral("Nome do &Sacado"), m_txtNomeSacado, frCheque), 0, 2, 1, 3);
    gCheque->addLayout(campo(QStringLiteral("&Banco"), m_cboBanco, frCheque), 1, 0);
    gCheque->addLayout(campo(QStringLiteral("&Agência"), m_cboAgencia, frCheque), 1, 1);
    gCheque->addLayout(campo(QStringLiteral("&Conta"), m_cboConta, frCheque), 1, 2);
    gCheque->addLayout(campo(QStringLiteral("Cheque &Nº"), m_txtCheque, frCheque), 1, 3);
    gCheque->addLayout(campo(QStringLiteral("&Status"), m_cboStatus, frCheque), 1, 4);
    gCheque->setColumnStretch(4, 1);
    return frCheque;
}

// "Dados e Cálculos do Lançamento": the dates, the amounts and the notes.
QGroupBox *frmChequesRecebidos::montaCalculos()
{
    auto *frCalculo = new QGroupBox(QStringLiteral("Dados e Cálculos do Lançamento"), m_frEditCheque);
    frCalculo->setObjectName(QStringLiteral("frCalculos"));
    m_txtDataBase = ui::caixaData(frCalculo, QStringLiteral("txtDataBase"), 1400);
    m_txtVencimento = ui::caixaData(frCalculo, QStringLiteral("txtVencimento"), 1400);
    // Stays hidden and carries the calculated real due date between methods: vencimentoReal writes
    // it and caixasCheque reads it. The user sees the label below instead.
    m_txtVencimentoReal = new QLineEdit(frCalculo);
    m_txtVencimentoReal->setObjectName(QStringLiteral("txtVencimentoReal"));
    m_txtVencimentoReal->hide();
    m_lblVencimentoReal = new QLabel(frCalculo);
    m_lblVencimentoReal->setObjectName(QStringLiteral("lblVencimentoReal"));
    m_lblVencimentoReal->setFont(negrito(font()));
    m_txtDMais = new QLineEdit(QStringLiteral("0"), frCalculo);
    m_txtDMais->setObjectName(QStringLiteral("txtDMais"));
    m_txtDMais->setAlignment(Qt::AlignRight);
    // Typing is limited to at most four digits, so the box holds nothing or a number from 0 to
    // 9999, without sign or decimals.
    m_txtDMais->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_txtDMais));
    m_txtValorFace = new QLineEdit(QStringLiteral("R$ 0,00"), frCalculo);
    m_txtValorFace->setObjectName(QStringLiteral("txtValorFace"));
    m_txtTaxa = new QLineEdit(frCalculo);
    m_txtTaxa->setObjectName(QStringLiteral("txtTaxa"));
    ui::setupNumericBox(m_txtTaxa, 4); // a worked-back rate keeps its decimals when read again
    m_txtTaxa->setText(QStringLiteral("0,00"));
    m_txtDesagio = new QLineEdit(frCalculo);
    m_txtDesagio->setObjectName(QStringLiteral("txtDesagio"));
    m_txtDespesa = new QLineEdit(frCalculo);
    m_txtDespesa->setObjectName(QStringLiteral("txtDespesa"));
    ui::setupMoneyBox(m_txtDespesa);
    m_txtDespesa->setText(QStringLiteral("R$ 0,00"));
    m_txtIof = new QLineEdit(frCalculo);
    m_txtIof->setObjectName(QStringLiteral("txtIof"));
    m_txtLiquido = new QLineEdit(frCalculo);
    m_txtLiquido->setObjectName(QStringLiteral("txtLiquido"));
    // The net, unlike the discount and the IOF below, can be typed: txtLiquido_LostFocus then
    // works the rate back from it.
    ui::setupMoneyBox(m_txtLiquido);
    m_txtLiquido->setText(QStringLiteral("R$ 0,00"));
    m_txtLiquido->setFont(negrito(font()));
    for (QLineEdit *c : {m_txtDesagio, m_txtIof}) {
        c->setAlignment(Qt::AlignRight);
        ui::caixaCalculada(c);
    }
    m_txtObservacoes = new QLineEdit(frCalculo);
    m_txtObservacoes->setObjectName(QStringLiteral("txtObservacoes"));
    m_txtPrazo = new QLabel(frCalculo);
    m_txtPrazo->setObjectName(QStringLiteral("txtPrazo"));
    m_txtPrazo->setFont(negrito(font()));
    m_txtDMais->setFixedWidth(ui::twipsToPixels(1400));
    for (QLineEdit *c : {m_txtValorFace, m_txtTaxa, m_txtDesagio, m_txtDespesa, m_txtIof, m_txtLiquido})
        c->setMinimumWidth(ui::twipsToPixels(1800));

    auto *gCalculo = new QGridLayout(frCalculo);
    gCalculo->addLayout(campo(QStringLiteral("Data &Base"), m_txtDataBase, frCalculo), 0, 0);
    gCalculo->addLayout(campo(QStringLiteral("&Vencimento"), m_txtVencimento, frCalculo), 0, 1);
    gCalculo->addLayout(campo(QStringLiteral("&D+"), m_txtDMais, frCalculo), 0, 2);
    gCalculo->addWidget(m_lblVencimentoReal, 0, 3, 1, 3, Qt::AlignBottom);
    gCalculo->addLayout(campo(QStringLiteral("&Valor Face"), m_txtValorFace, frCalculo), 1, 0);
    gCalculo->addLayout(campo(QStringLiteral("&Taxa (%)"), m_txtTaxa, frCalculo), 1, 1);
    gCalculo->addLayout(campo(QStringLiteral("Deságio"), m_txtDesagio, frCalculo), 1, 2);
    gCalculo->addLayout(campo(QStringLiteral("D&espesa"), m_txtDespesa, frCalculo), 1, 3);
    gCalculo->addLayout(campo(QStringLiteral("&IOF"), m_txtIof, frCalculo), 1, 4);
    gCalculo->addLayout(campo(QStringLiteral("Líquido"), m_txtLiquido, frCalculo), 1, 5);
    gCalculo->addWidget(m_txtPrazo, 2, 0, 1, 6);
    gCalculo->addLayout(campo(QStringLiteral("&Observações"), m_txtObservacoes, frCalculo), 3, 0, 1, 6);
    gCalculo->addWidget(m_txtVencimentoReal, 4, 0);
    return frCalculo;
}

// The focus moves through the fields in reading order.
void frmChequesRecebidos::ordenaEntrada()
{
    // Each pair continues the chain of the pair before, so the links must be made from first to
    // last. The calculated boxes for client name, discount and IOF have no place in this path.
    QWidget *ordem[] = {m_txtCliente,  m_optCPF,        m_optCNPJ,       m_txtCPF,       m_txtNomeSacado,
                        m_cboBanco,    m_cboAgencia,    m_cboConta,      m_txtCheque,    m_cboStatus,
                        m_txtDataBase, m_txtVencimento, m_txtDMais,      m_txtValorFace, m_txtTaxa,
                        m_txtDespesa,  m_txtLiquido,    m_txtObservacoes};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

// Each box's arrival and leaving, and each command's click, to their handlers.
void frmChequesRecebidos::ligaEntrada()
{
    // clicked is used rather than toggled, so that setChecked from carrega or escolheDocumento
    // does not run these handlers, which would move the focus into the document box.
    connect(m_optCPF, &QRadioButton::clicked, this, &frmChequesRecebidos::optCPF_Click);
    connect(m_optCNPJ, &QRadioButton::clicked, this, &frmChequesRecebidos::optCNPJ_Click);
    filtraTeclas(m_txtCliente, Tessar::FiltroTecla(QStringLiteral("N")));
    aoPerderFoco(m_txtDataBase, [this] { txtDataBase_LostFocus(); });
    aoPerderFoco(m_txtVencimento, [this] { txtVencimento_LostFocus(); });
    aoGanharFoco(m_txtDMais, [this] { txtDMais_GotFocus(); });
    aoPerderFoco(m_txtDMais, [this] { txtDMais_LostFocus(); });
    aoPerderFoco(m_txtTaxa, [this] { txtTaxa_LostFocus(); });
    aoPerderFoco(m_txtDespesa, [this] { txtDespesa_LostFocus(); });
    aoPerderFoco(m_txtValorFace, [this] { txtValorFace_LostFocus(); });
    aoPerderFoco(m_txtLiquido, [this] {
        // Only a net the user typed works the rate back: passing through the box on the way to the
        // notes must not set D+ to 0 and rework the rate of every cheque entered.
        if (m_txtLiquido->isModified()) txtLiquido_LostFocus();
    });
    aoPerderFoco(m_txtCliente, [this] { txtCliente_LostFocus(); });
    aoPerderFoco(m_txtCPF, [this] { txtCPF_LostFocus(); });
    aoGanharFoco(m_txtCPF, [this] {
        // The reader is offered once the focus has settled, outside the focus change.
        QTimer::singleShot(0, this, [this] {
            // The focus may have moved on before the timer's turn comes, and then the reader must
            // not open. With the window as the timer's context, the call is dropped if the window
            // is destroyed first.
            if (m_txtCPF->hasFocus()) txtCPF_GotFocus();
        });
    });
    connect(m_cmdBuscarCliente, &QPushButton::clicked, this, &frmChequesRecebidos::cmdBuscarCliente_Click);
    connect(m_cmdBuscaSacado, &QPushButton::clicked, this, &frmChequesRecebidos::cmdBuscaSacado_Click);
}

void frmChequesRecebidos::montaBotoes()
{
    m_cmdNovo = ui::botao(this, "cmdNovo", "&Novo", "Cadastrar novo cheque");
    m_cmdAlterar = ui::botao(this, "cmdAlterar", "&Alterar", "Alterar o cheque selecionado");
    m_cmdDuplicar =
        ui::botao(this, "cmdDuplicar", "&Duplicar", "Cadastrar vários cheques com dados semelhantes.");
    m_cmdExcluir = ui::botao(this, "cmdExcluir", "&Excluir", "Excluir o cheque selecionado");
    m_cmdOpcoes = ui::botao(this, "cmdOpcoes", "&Filtrar", "Filtrar o arquivo");
    m_cmdLista = ui::botao(this, "cmdLista", "&Listagem", "Imprimir um relatório");
    m_cmdSoma = ui::botao(this, "cmdSoma", "&Somatória", "Imprimir um relatório");
    m_cmdClientes = ui::botao(this, "cmdClientes", "Por &Clientes", "Imprimir um relatório");
    m_cmdAltSituacao = ui::botao(this, "cmdAltSituacao", "&Situação", "Alterar o cheque selecionado");
    m_cmdBaixarTodos =
        ui::botao(this, "cmdBaixarTodos", "&Liquidar Todos", "Liquidar todos os cheques em aberto");
    // The discount window's command, kept hidden as the register's form keeps it.
    m_cmdDesagio = ui::botao(this, "cmdDesagio", "&Deságio", "Deságio dos cheques em aberto");
    // Though hidden, the button stays connected and follows ModoLista and modoEdicao like its
    // neighbours.
    m_cmdDesagio->hide();
    m_cmdFechar = ui::botao(this, "cmdFechar", "&Fechar", "Fechar a tela atual");
    for (QPushButton *b : {m_cmdNovo, m_cmdAlterar, m_cmdDuplicar, m_cmdExcluir, m_cmdOpcoes, m_cmdLista,
                           m_cmdSoma, m_cmdClientes, m_cmdAltSituacao, m_cmdBaixarTodos, m_cmdFechar})
        b->setMinimumHeight(34);

    connect(m_cmdNovo, &QPushButton::clicked, this, &frmChequesRecebidos::cmdNovo_Click);
    connect(m_cmdAlterar, &QPushButton::clicked, this, &frmChequesRecebidos::cmdAlterar_Click);
    connect(m_cmdDuplicar, &QPushButton::clicked, this, &frmChequesRecebidos::cmdDuplicar_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &frmChequesRecebidos::cmdExcluir_Click);
    connect(m_cmdAltSituacao, &QPushButton::clicked, this, &frmChequesRecebidos::cmdAltSituacao_Click);
    connect(m_cmdBaixarTodos, &QPushButton::clicked, this, &frmChequesRecebidos::cmdBaixarTodos_Click);
    connect(m_cmdDesagio, &QPushButton::clicked, this, &frmChequesRecebidos::cmdDesagio_Click);
    connect(m_cmdOpcoes, &QPushButton::clicked, this, &frmChequesRecebidos::cmdOpcoes_Click);
    connect(m_cmdLista, &QPushButton::clicked, this, &frmChequesRecebidos::cmdLista_Click);
    connect(m_cmdSoma, &QPushButton::clicked, this, &frmChequesRecebidos::cmdSoma_Click);
    connect(m_cmdClientes, &QPushButton::clicked, this, &frmChequesRecebidos::cmdClientes_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmChequesRecebidos::cmdFechar_Click);
}

// --- Helpers ---------------------------------------------------------------------------

db::Recordset &frmChequesRecebidos::AuxiliarSQL(const QString &sql)
{
    // One helper record set serves the calls in turn: the first creates it, later ones give it a
    // new source. The reference returned is therefore good only until the next call. When the
    // reading fails, ErroInformado stops the caller, so it does not go on with a record set that
    // was not read.
    const bool lido = ui::trap(contexto(QStringLiteral("AuxiliarSQL")), [&] {
        if (m_dtAux)
            m_dtAux->setSource(sql);
        else
            m_dtAux = std::make_unique<db::Recordset>(m_banco, sql);
    });
    if (!lido) throw ui::ErroInformado{};
    return *m_dtAux;
}

// Starts a background reading and stops the caller with ErroInformado if the start itself fails.
// Errors that turn up later, while the reading runs, come through its callback to relataLeitura
// instead.
void frmChequesRecebidos::iniciaLeitura(const std::function<void()> &inicio)
{
    if (!ui::trap(contexto(QStringLiteral("AuxiliarSQL")), inicio)) throw ui::ErroInformado{};
}

// A background error arrives as a value, with no exception under way. Throwing it inside trap
// sends it through the same handling as an error from a direct reading.
void frmChequesRecebidos::relataLeitura(const db::EngineError &erro)
{
    ui::trap(contexto(QStringLiteral("AuxiliarSQL")), [&] { throw erro; });
}

// Gives the list's record set or throws, so callers need no null test. It exists from the moment
// carrega opens it.
db::Recordset &frmChequesRecebidos::lista() const
{
    if (!m_dtCheque)
        throw db::EngineError(db::err::InvalidOperation,
                              QStringLiteral("O arquivo de cheques não foi aberto."));
    return *m_dtCheque;
}

db::Recordset &frmChequesRecebidos::dtBase()
{
    // Read when the entry face first needs it rather than at every opening: on a large file the
    // keys of every cheque cost a noticeable moment that a user who only looks never uses.
    if (!m_dtBase)
        m_dtBase = std::make_unique<db::Recordset>(m_banco, SQLBase + QStringLiteral(" Order By Codigo"));
    return *m_dtBase;
}

// The options exclude each other, so the order of these tests does not matter. Nenhuma is the
// answer while none is checked, as before carrega checks the first.
cheques::OrdemLista frmChequesRecebidos::ordem() const
{
    if (m_optCli->isChecked()) return cheques::OrdemLista::Clientes;
    if (m_optChe->isChecked()) return cheques::OrdemLista::Cheque;
    if (m_optValor->isChecked()) return cheques::OrdemLista::Valor;
    if (m_optVen->isChecked()) return cheques::OrdemLista::Vencimento;
    return cheques::OrdemLista::Nenhuma;
}

// --- Life cycle ------------------------------------------------------------------------

void frmChequesRecebidos::carrega()
{
    // The steps below build on each other: the database, the configuration, an empty list record
    // set, the options, and last the tab whose handler reads the real list. The hourglass lasts
    // until the method returns.
    const ui::Ampulheta ampulheta;

    trata(QStringLiteral("Form_Load"), [&] {
        m_banco = db::Database::open(Tessar::ArquivoDados());

        // The configuration row: created empty when missing; Null values keep the settings in memory.
        {
            db::Recordset config(m_banco, QStringLiteral("CONFIG"));
            if (config.recordCount() == 0) {
                config.addNew();
                config.update();
            }
            // After a row has been added the record set is put on the first row, so that the
            // values below are read from a current row.
            config.moveFirst();
            if (const auto iof = db::Currency::fromVariant(config.value(QStringLiteral("IOF"))))
                Tessar::IOF = *iof;
            // Null has to be ruled out by hand here: toInt() turns Null into 0, which would
            // overwrite the setting in memory.
            if (const QVariant dMais = config.value(QStringLiteral("DMAIS"));
                dMais.isValid() && !dMais.isNull())
                Tessar::DMais = std::int16_t(dMais.toInt());
            const QVariant limpar = config.value(QStringLiteral("LIMPARFILTROCHEQUES"));
            // A true value clears the filter's active flag; false or Null sets it, so the filter
            // record in memory then applies from the opening on.
            Tessar::Filtro.Ativo = !(limpar.isValid() && !limpar.isNull() && limpar.toBool());
        }

        ui::installEnterAsTab(this);
        Tessar::FormataNumerico(m_txtValorFace, 0);

        // The list is read once, by the status tab below; reading the base list first would only be
        // thrown away a moment later.
        SQLLista = cheques::SqlBaseLista();
        // The condition is false for each row, so this gives the columns of the list without rows.
        // The record set has to exist before the options and the tab below, because AtivaFiltro
        // only changes its source.
        m_dtCheque = std::make_unique<db::Recordset>(m_banco, SQLLista + QStringLiteral(" WHERE 1 = 0"));
        m_modelo->setRecordset(m_dtCheque.get());
        SQLBase =
            QStringLiteral("Select Responsavel, CPF, Sacado, Banco, Agencia, Conta, Cheque, DtBase, "
                           "Vencimento, Venc_Real, Valor, Status, Observacao, Codigo, DMAIS, VRDESAGIO, "
                           "IOF, DESPESA, LIQUIDO, TAXA, DESCONTO, PRAZO From Cheques_Recebidos");

        m_optCPF->setChecked(true);
        // Checking the option from code fires optCli_Click, which rebuilds the list only if some
        // tab is already pressed.
        m_optCli->setChecked(true);

        AtzGrid();

        // The tab is pressed before its handler runs, because clicaAba takes a new status only
        // from a tab that it finds pressed.
        m_abas->tab(AbaAbertos)->setPressed(true);
        cmdAberto_Click();

        // Duplicating belongs to the entry of a new cheque; modoEdicao enables it there.
        m_cmdDuplicar->setEnabled(false);
    });
}

// Also called by imprime after a preview. A return to the window repeats the list's query, so that
// changes made elsewhere show, while tab, order and filter stay as they were.
void frmChequesRecebidos::Form_Activate()
{
    trata(QStringLiteral("Form_Activate"), [&] {
        SoSituacao = false;
        // On the first showing the load has just read the list and stands on its first row, so
        // reading it again would only repeat the same rows.
        if (!primeiraAtivacao() && m_dtCheque) RelerLista();
        AtzGrid();
        // The grid takes the focus at the first showing only; later returns leave it where the
        // user had it.
        if (primeiraAtivacao()) m_dgrCheques->setFocus();
    });
}

void frmChequesRecebidos::cmdFechar_Click()
{
    close();
}

// Leaves an entry without storing it. The boxes keep their texts behind the grid, and LimparCampos
// empties them when abreEntrada or entraEdicao opens the next entry.
void frmChequesRecebidos::abandonaEdicao()
{
    trata(QStringLiteral("Form_Unload"), [&] {
        if (m_dtBase) m_dtBase->requery();
        ModoLista();
        RelerLista();
        AtzGrid();
    });
}

// Undoes modoEdicao and uncovers the grid. The buttons enabled here must include those that
// modoEdicao disables, or one of them would stay dead after the first entry.
void frmChequesRecebidos::ModoLista()
{
    for (QPushButton *b :
         {m_cmdNovo, m_cmdAltSituacao, m_cmdAlterar, m_cmdExcluir, m_cmdOpcoes, m_cmdLista, m_cmdBaixarTodos,
          m_cmdDesagio})
        b->setEnabled(true);
    m_abas->setEnabled(true);
    setModo(ui::Modo::Consulta);
    m_cmdDuplicar->setEnabled(false);
    // Showing the frame is what hides the entry face, through eventFilter.
    m_frGridCheque->show();
}

// Ties the entry face to the grid's frame, so the other methods show or hide the frame alone and
// the two faces cannot drift apart.
bool frmChequesRecebidos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_frGridCheque && (event->type() == QEvent::Hide || event->type() == QEvent::Show)) {
        // isHidden() tells whether the frame itself was hidden. Hiding or minimising the whole
        // window also sends the frame a Hide event, but isHidden() stays false then and the entry
        // face does not come up.
        m_frEditCheque->setHidden(!m_frGridCheque->isHidden());
        // The combos are filled once per opening, before the entry face first shows them: on a
        // large file their three queries cost seconds that a user who only looks never needs.
        if (m_frGridCheque->isHidden() && !m_combosPreenchidos) PreencheCombos();
    }
    return ui::Janela::eventFilter(watched, event);
}

// --- The list ----------------------------------------------------------------------------

void frmChequesRecebidos::executaAba(int indice)
{
    // Serves the user's clicks and the methods that repeat or choose a tab from code. An index
    // outside the table does nothing.
    switch (indice) {
    case AbaAbertos:
        return cmdAberto_Click();
    case AbaLiquidados:
        return cmdLiquidados_Click();
    case AbaProrrogados:
        return cmdProrrogados_Click();
    case AbaRetornos:
        return cmdRetornos_Click();
    case AbaArquivado:
        return cmdArquivado_Click();
    case AbaTodos:
        return cmdTodos_Click();
    default:
        return;
    }
}

// Does the work of the six tab handlers: settles which status applies and rebuilds the list.
void frmChequesRecebidos::clicaAba(int indice)
{
    trata(QString::fromLatin1(Abas[size_t(indice)].rotina), [&] {
        ui::ToggleButton *aba = m_abas->tab(indice);
        // The click has already changed the button when this runs. A first click on "Abertos"
        // finds it pressed and sets StatusAba to "AB". A second click finds it released, presses
        // it again and leaves StatusAba at "AB". The list is read again in both cases, so clicking
        // the current tab refreshes it.
        if (aba->isPressed()) {
            m_abas->setIndex(indice);
            StatusAba = codigoAba(indice);
        } else {
            aba->setPressed(true); // one tab is always pressed
        }
        AtivaFiltro();
    });
}

void frmChequesRecebidos::cmdAberto_Click()
{
    clicaAba(AbaAbertos);
}
void frmChequesRecebidos::cmdLiquidados_Click()
{
    clicaAba(AbaLiquidados);
}
void frmChequesRecebidos::cmdProrrogados_Click()
{
    clicaAba(AbaProrrogados);
}
void frmChequesRecebidos::cmdRetornos_Click()
{
    clicaAba(AbaRetornos);
}
void frmChequesRecebidos::cmdArquivado_Click()
{
    clicaAba(AbaArquivado);
}
void frmChequesRecebidos::cmdTodos_Click()
{
    clicaAba(AbaTodos);
}

// A change of order runs the pressed tab's handler again, which ends in AtivaFiltro and reads the
// new option through ordem(). With no tab pressed nothing happens.
void frmChequesRecebidos::repeteAba(const char *rotina)
{
    trata(QString::fromLatin1(rotina), [&] {
        for (int i : {AbaAbertos, AbaProrrogados, AbaRetornos, AbaArquivado, AbaLiquidados, AbaTodos})
            if (m_abas->tab(i)->isPressed()) return executaAba(i);
    });
}

void frmChequesRecebidos::optCli_Click()
{
    repeteAba("optCli_Click");
}
void frmChequesRecebidos::optVen_Click()
{
    repeteAba("optven_Click");
}
void frmChequesRecebidos::optChe_Click()
{
    repeteAba("optChe_Click");
}
void frmChequesRecebidos::optValor_Click()
{
    repeteAba("optValor_Click");
}

// Rebuilds the list from StatusAba, the order option and the filter record, so callers set those
// first. cheques::AtivaFiltro composes the texts, and this method stores and runs them: the
// formula is kept for the reports and the total's query for later readings.
void frmChequesRecebidos::AtivaFiltro()
{
    trata(QStringLiteral("AtivaFiltro"), [&] {
        // Only criteria that the cheque filter confirmed are cheque criteria: those of the movement
        // filter (a movement type, a reconciliation text) would empty the list under a client called
        // "Crédito". Otherwise the record counts as unset, its flag as the opening set it.
        Tessar::RegistroFiltro filtro;
        if (Tessar::OrigemDoFiltro == Tessar::OrigemFiltro::Cheques) filtro = Tessar::Filtro;
        // The active flag comes from the shared record in both cases, even where its criteria are
        // set aside.
        filtro.Ativo = Tessar::Filtro.Ativo;
        const cheques::Lista l = cheques::AtivaFiltro(filtro, StatusAba, ordem());
        WhereLista = l.whereLista;
        FormulaLista = l.formulaLista;
        // As far as the total, the list query holds the base query and the filter's WHERE clause.
        SQLLista = cheques::SqlBaseLista() + (filtro.Ativo ? QStringLiteral(" ") + WhereLista : QString());
        m_lblFiltro->setText(l.legendaFiltro);

        // The total follows the first screen of the list: read aside, shown when it comes.
        m_sqlTotal = l.sqlTotal;
        leTotal();
        // The label stays empty until the reading delivers, so the sum of the previous list does
        // not stand beside the new rows.
        m_lblTotal->clear();

        SQLLista = l.sqlLista;
        // The order counts: the record set gets its new rows, the model is told of them, and only
        // then is the current row shown and the columns set.
        lista().setSource(SQLLista);
        m_modelo->refresh();
        MostraLinhaAtual();
        AtzGrid();
    });
}

// Repeats the query already in force, so tab, order and filter stay. A change of one of those
// needs AtivaFiltro, which writes a new query.
void frmChequesRecebidos::RelerLista()
{
    lista().requery();
    m_modelo->refresh();
    MostraLinhaAtual();
    // The rows were written under the list (a save, the discount window, settle-all): their sum too.
    leTotal();
}

void frmChequesRecebidos::leTotal()
{
    // The query is empty until AtivaFiltro has run once, and there is then nothing to add up.
    if (m_sqlTotal.isEmpty()) return;
    iniciaLeitura([&] {
        m_leituraTotal.select(
            m_banco, m_sqlTotal, {}, this,
            [this](const db::Rows &total) {
                // A sum over no cheques comes as one row holding Null, and a result without rows
                // is turned into a Null here; legendaTotal shows both as "R$ 0,00".
                m_lblTotal->setText(
                    cheques::legendaTotal(total.count() > 0 ? total.at(0, QStringLiteral("Total")) : QVariant()));
            },
            [this](const db::EngineError &e) { relataLeitura(e); });
    });
}

// Shows the current row and reads today's totals at once. The timer is stopped because the change
// of row may have started it, and it would repeat the same reading 150 ms later.
void frmChequesRecebidos::MostraLinhaAtual()
{
    m_dgrCheques->mostraLinhaAtual();
    m_relogioHoje->stop();
    dtCheque_Reposition();
}

void frmChequesRecebidos::AtzGrid()
{
    trata(QStringLiteral("AtzGrid"), [&] {
        // The list has 16 columns; a model with two or fewer does not hold it, and the positions
        // in Colunas would not apply.
        if (m_modelo->columnCount() <= 2) return;
        m_dgrCheques->defineColunas(Colunas);
    });
}

void frmChequesRecebidos::PreencheCombos()
{
    // Marked before the readings start, so a failure is reported once and not again at each
    // opening of the entry face.
    m_combosPreenchidos = true;
    trata(QStringLiteral("PreencheCombos"), [&] {
        // Grouping gives each value once, and the condition keeps Null out of the lists.
        const std::pair<QComboBox *, QString> consultas[] = {
            {m_cboBanco, QStringLiteral("Select Banco From Cheques_Recebidos Where IsNull(Banco)=False Group "
                                        "By Banco Order By Banco")},
            {m_cboAgencia, QStringLiteral("Select Agencia From Cheques_Recebidos Where IsNull(Agencia)=False "
                                          "Group By Agencia Order by Agencia")},
            {m_cboConta, QStringLiteral("Select Conta From Cheques_Recebidos Where IsNull(Conta)=False Group "
                                        "By Conta Order By Conta")},
        };
        // Read aside, each on its own: the entry face is usable at once, and each list joins its box
        // when it comes, leaving alone what the user typed meanwhile.
        for (size_t i = 0; i < std::size(consultas); ++i) {
            // The callback runs after this loop has ended, so it takes its own copy of the pointer
            // and not a reference to the loop's variable.
            QComboBox *combo = consultas[i].first;
            iniciaLeitura([&] {
                m_leituraCombos[i].texts(
                    m_banco, consultas[i].second, {}, this,
                    [combo](const QStringList &valores) { ui::setComboItems(combo, valores); },
                    [this](const db::EngineError &e) { relataLeitura(e); });
            });
        }
    });
}

void frmChequesRecebidos::txtLoc_Change()
{
    trata(QStringLiteral("txtLoc_Change"), [&] {
        // Each change searches again from the start of the list, so typing 1, then 12, then 123
        // stops at the first number beginning with each text. "First" follows the order of the
        // list now shown. When no cheque matches, the display is not updated.
        const cheques::Condicao c = cheques::CondicaoLocalizarCheque(m_txtLoc->text());
        if (lista().findFirst(c.sql, c.parametros)) MostraLinhaAtual();
    });
}

// Reads the sums of face value and net over the cheques whose base date is today. The tab, the
// filter and the selected row play no part in the sums.
void frmChequesRecebidos::dtCheque_Reposition()
{
    trata(QStringLiteral("dtCheque_Reposition"), [&] {
        // An empty list or a position outside the rows starts no reading, and the two boxes keep
        // what they show.
        if (!m_dtCheque || m_dtCheque->bof() || m_dtCheque->eof()) return;
        m_leituraHoje.select(
            m_banco,
            QStringLiteral("select sum(valor) as TVALOR, SUM(LIQUIDO) AS TLIQUIDO "
                           "FROM CHEQUES_RECEBIDOS WHERE DTBASE = ?"),
            {os::today()}, this,
            [this](const db::Rows &hoje) {
                // Both boxes are emptied first: on a day without cheques the sums are Null, and
                // yesterday's figures would otherwise stay in a window left open overnight.
                m_txtHojeLan->clear();
                m_txtHojeLiq->clear();
                if (hoje.count() > 0) {
                    if (const auto v = db::Currency::fromVariant(hoje.at(0, QStringLiteral("TVALOR"))))
                        m_txtHojeLan->setText(v->format());
                    if (const auto v = db::Currency::fromVariant(hoje.at(0, QStringLiteral("TLIQUIDO"))))
                        m_txtHojeLiq->setText(v->format());
                }
            },
            [this](const db::EngineError &e) {
                // The error is thrown again inside trata, because the handler that started the
                // reading has long returned when it arrives.
                trata(QStringLiteral("dtCheque_Reposition"), [&] { throw e; });
            });
    });
}

void frmChequesRecebidos::dgrCheques_DblClick()
{
    // The edit command of the current row, through its button, so that its own checks apply.
    trata(QStringLiteral("dgrCheques_DblClick"), [&] {
        if (m_cmdAlterar->isEnabled()) m_cmdAlterar->click();
    });
}

void frmChequesRecebidos::cmdOpcoes_Click()
{
    trata(QStringLiteral("cmdOpções_Click"), [&] {
        {
            // The inner block destroys the dialog before the list is rebuilt.
            frmFiltroCheques filtro(this);
            filtro.exec();
        }
        SoSituacao = false;
        // Confirmed or cancelled, the list follows the record as the dialog left it; the rebuilt
        // list stands on its first row, which is all that the activation would do again.
        AtivaFiltro();
    });
}

// --- Reports -----------------------------------------------------------------------------

QString frmChequesRecebidos::formulaRelatorio() const
{
    if (!FormulaLista.isEmpty()) return FormulaLista;
    for (int i : {AbaAbertos, AbaLiquidados, AbaRetornos, AbaProrrogados, AbaArquivado})
        if (m_abas->tab(i)->isPressed())
            return QStringLiteral("{Cheques_Recebidos.Status}='%1'").arg(codigoAba(i));
    return {};
}

void frmChequesRecebidos::imprime(const char *rotina, const QString &pergunta, const QString &arquivo,
                                  const QString &ordenacao, bool ordena)
{
    // Common path of the three report commands: permission, question, selection formula, sort
    // field if asked for, preview. The mark stays false when the permission is missing, the user
    // declines or an error stops the work, and the list is then not read again.
    bool mostrado = false;
    trata(QString::fromLatin1(rotina), [&] {
        if (!Tessar::ObjAcesso().TemPermissao(AreaAcesso, QStringLiteral("R"))) return;
        if (ui::msgBox(pergunta, ui::Buttons::YesNo, ui::Icon::Question, Titulo, 1, this) != ui::Answer::Yes)
            return;
        // Read, never changed: every print of the same list selects the same rows.
        m_rptCheques.setSelectionFormula(formulaRelatorio());
        if (ordena) m_rptCheques.setSortField(0, ordenacao);
        Tessar::ExibeRelatorioDaJanela(m_rptCheques, this, Titulo, arquivo);
        mostrado = true;
    });
    // The preview window it opened has closed.
    if (mostrado) Form_Activate();
}

void frmChequesRecebidos::cmdLista_Click()
{
    // The cheque number is the default, used for "Nº Cheque" or when no option is checked. Under
    // "Clientes" the report goes by the client's name, whereas the grid follows the cheque's own
    // code.
    QString campo = QStringLiteral("+{CHEQUES_RECEBIDOS.CHEQUE}");
    if (m_optCli->isChecked())
        campo = QStringLiteral("+{CLIENTES.NOME}");
    else if (m_optVen->isChecked())
        campo = QStringLiteral("+{CHEQUES_RECEBIDOS.VENC_REAL}");
    else if (m_optValor->isChecked())
        campo = QStringLiteral("+{CHEQUES_RECEBIDOS.VALOR}");
    imprime("cmdLista_Click", QStringLiteral("Deseja visualizar/imprimir a listagem de cheques?"),
            QStringLiteral("che002.rpt"), campo, true);
}

void frmChequesRecebidos::cmdSoma_Click()
{
    QString campo = QStringLiteral("+{CHEQUES_RECEBIDOS.CHEQUE}");
    if (m_optCli->isChecked())
        campo = QStringLiteral("+{CLIENTES.NOME}");
    else if (m_optVen->isChecked())
        campo = QStringLiteral("+{CHEQUES_RECEBIDOS.VENC_REAL}");
    // The settled tab has a report of its own; the other five tabs share che004.rpt.
    const QString arquivo =
        m_abas->tab(AbaLiquidados)->isPressed() ? QStringLiteral("che005.rpt") : QStringLiteral("che004.rpt");
    imprime("cmdSoma_Click", QStringLiteral("Deseja visualizar/imprimir a somatória de cheques?"), arquivo,
            campo, true);
}

void frmChequesRecebidos::cmdClientes_Click()
{
    // This report gets the selection formula only: with false as the last argument the empty sort
    // text is not used.
    imprime("cmdClientes_Click", QStringLiteral("Deseja visualizar/imprimir a somatória de cheques?"),
            QStringLiteral("che006.rpt"), QString(), false);
}

// --- Entry face --------------------------------------------------------------------------

void frmChequesRecebidos::optCPF_Click()
{
    trata(QStringLiteral("optCPF_Click"), [&] {
        m_txtCPF->setMask(MascaraCPF);
        // The limit is the length of the mask with its punctuation: 3 + 1 + 3 + 1 + 3 + 1 + 2 =
        // 14. Moving the focus into the box afterwards may bring up the reader, through
        // txtCPF_GotFocus.
        m_txtCPF->setMaxLength(14);
        m_txtCPF->setFocus();
    });
}

void frmChequesRecebidos::optCNPJ_Click()
{
    trata(QStringLiteral("optCNPJ_Click"), [&] {
        m_txtCPF->setMask(MascaraCNPJ);
        // Counted as for the CPF, with the punctuation: 2 + 1 + 3 + 1 + 3 + 1 + 4 + 1 + 2 = 18.
        m_txtCPF->setMaxLength(18);
        m_txtCPF->setFocus();
    });
}

cheques::TesteFeriado frmChequesRecebidos::feriado()
{
    // The calculations receive this test instead of the database. It holds a pointer to the window
    // and asks m_banco at each call, so it must not outlive the window.
    return [this](const QDate &dia) { return Tessar::ExisteFeriado(m_banco, dia); };
}

cheques::CaixasCalculo frmChequesRecebidos::caixas() const
{
    return caixasCheque();
}

// Writes only the values that the calculation filled in; a value left out keeps its box as it was.
// A calculation that failed halfway can thus still show what it reached.
void frmChequesRecebidos::escreve(const cheques::Calculo &calculo)
{
    if (calculo.dMais) m_txtDMais->setText(*calculo.dMais);
    if (calculo.taxa) m_txtTaxa->setText(*calculo.taxa);
    if (calculo.prazo) m_txtPrazo->setText(*calculo.prazo);
    if (calculo.desagio) m_txtDesagio->setText(*calculo.desagio);
    if (calculo.iof) m_txtIof->setText(*calculo.iof);
    if (calculo.liquido) m_txtLiquido->setText(*calculo.liquido);
}

// Throws the failure inside trap, so it is reported under the name of the routine that it carries
// and not under the handler that called.
void frmChequesRecebidos::informaFalha(const cheques::ErroCalculo &falha)
{
    ui::trap(contexto(falha.rotina()), [&] { throw falha; });
}

// Works out the real due date from the due date, the base date and the holidays. True means the
// caller may go on, and that includes an empty due date, which changes nothing. False means the
// user was told and the focus goes back to the due date, while the hidden real date still holds
// its earlier value.
bool frmChequesRecebidos::vencimentoReal()
{
    const cheques::VencimentoReal r =
        cheques::CalculaVencimentoReal(m_txtVencimento->text(), m_txtDataBase->text(), feriado());
    using S = cheques::VencimentoReal::Situacao;
    if (r.situacao == S::Vazio) return true;
    // The due date is written back as the calculation returns it, even when it is refused for
    // lying before the base date. A text that is no date stays as typed, for the user to correct.
    if (r.situacao != S::DataInvalida) m_txtVencimento->setText(r.vencimento);
    if (r.situacao == S::Calculado) {
        m_txtVencimentoReal->setText(r.vencimentoReal);
        m_lblVencimentoReal->setText(r.legenda);
        return true;
    }
    // The date check shows its own message for a text that is no date.
    if (r.situacao == S::DataInvalida) {
        Tessar::ValidaData(m_txtVencimento->text());
        focaliza(m_txtVencimento);
    } else {
        corrige(m_txtVencimento, cheques::MsgVencimentoAnterior, ui::Icon::Information);
    }
    return false;
}

// m_valoresDe remembers the inputs for which the amounts were typed or loaded. If the boxes still
// give the same inputs, those amounts stand. Changing one of these inputs makes the answer false,
// and typing the old value back makes it true again.
bool frmChequesRecebidos::valoresFixados() const
{
    return m_valoresDe && *m_valoresDe == cheques::entradasValores(caixasCheque());
}

void frmChequesRecebidos::mostraValoresDoVencimento()
{
    // The save derives the values again from a changed due date (a duplicated cheque's above
    // all): the boxes show them now, unless they were fixed for exactly these boxes.
    if (vencimentoReal() && !valoresFixados()) Calc_Desagio();
}

void frmChequesRecebidos::txtVencimento_LostFocus()
{
    trata(QStringLiteral("txtVencimento_LostFocus"), [&] { mostraValoresDoVencimento(); });
}

void frmChequesRecebidos::txtDataBase_LostFocus()
{
    trata(QStringLiteral("txtDataBase_LostFocus"), [&] {
        // An empty box is the save's to report; a text that is no date gets the date check's own
        // message here, and the box back.
        if (m_txtDataBase->isEmpty()) return;
        if (!Tessar::ValidaData(m_txtDataBase->text())) {
            // ValidaData has shown its message by now, so this only returns the focus and leaves
            // the amounts alone.
            focaliza(m_txtDataBase);
            return;
        }
        // The period runs from the base date.
        mostraValoresDoVencimento();
    });
}

void frmChequesRecebidos::txtDMais_GotFocus()
{
    trata(QStringLiteral("txtDMais_GotFocus"), [&] {
        // After the click that brought the focus has placed the cursor.
        QTimer::singleShot(0, m_txtDMais, [caixa = m_txtDMais] {
            if (caixa->hasFocus()) caixa->selectAll();
        });
    });
}

void frmChequesRecebidos::txtDMais_LostFocus()
{
    trata(QStringLiteral("txtDMais_LostFocus"), [&] {
        // A due date sent back for correction leaves a stale real due date: nothing to recompute from.
        if (vencimentoReal()) Calc_Desagio();
    });
}

// Recomputes the amounts from the boxes as they stand. It does not work out the real due date
// itself, so handlers that depend on a changed date call vencimentoReal first.
void frmChequesRecebidos::Calc_Desagio()
{
    trata(QStringLiteral("Calc_Desagio"), [&] {
        const cheques::Calculo r = cheques::Calc_Desagio(caixas(), Tessar::IOF, feriado());
        // What was calculated is shown before a failure is reported, so the boxes match the point
        // where the calculation stopped.
        escreve(r);
        if (r.falha) informaFalha(*r.falha);
    });
}

void frmChequesRecebidos::txtTaxa_LostFocus()
{
    trata(QStringLiteral("txtTaxa_LostFocus"), [&] { Calc_Desagio(); });
}

void frmChequesRecebidos::txtDespesa_LostFocus()
{
    // The expense enters the same calculation as the rate, so leaving its box recomputes
    // everything in the same way.
    txtTaxa_LostFocus();
}

void frmChequesRecebidos::txtValorFace_LostFocus()
{
    trata(QStringLiteral("txtValorFace_LostFocus"), [&] {
        // The net is brought up to date before the limit warnings, which may hold the user in
        // message boxes.
        Calc_Desagio();
        limiteDoValorFace();
    });
}

void frmChequesRecebidos::txtLiquido_LostFocus()
{
    trata(QStringLiteral("txtLíquido_LostFocus"), [&] {
        // The presence of this file in the data folder is the switch, whatever it contains. It is
        // looked up each time, so adding or removing it takes effect without a restart.
        const bool lume = os::existsNoCase(Tessar::PastaDados, QStringLiteral("lumeveiculos.cfg"));
        const cheques::Calculo r = cheques::TaxaDoLiquido(caixas(), lume, Tessar::IOF, feriado());
        // With a warning nothing is written: the typed net and the earlier rate both stay in their
        // boxes.
        if (!r.aviso.isEmpty()) {
            ui::msgBox(r.aviso, ui::Buttons::Ok, ui::Icon::Information, Titulo, 1, this);
            return;
        }
        escreve(r);
        // Returning here leaves m_valoresDe as it was, so a net whose rate could not be worked out
        // is not recorded as fixed.
        if (r.falha) {
            informaFalha(*r.falha);
            return;
        }
        // The net stands as typed for exactly these boxes; the save derives it again once one changes.
        if (r.liquido) m_valoresDe = cheques::entradasValores(caixasCheque());
    });
}

// --- New cheque, edit, delete and settlement ------------------------------------------------

namespace
{

QString textoOuVazio(const std::optional<QString> &v)
{
    return v.value_or(QString());
}

// Shows a text that need not be in the list. The selection is dropped first because that also
// empties the edit field; in the reverse order it could wipe the text just set.
void poeTexto(QComboBox *c, const QString &texto)
{
    c->setCurrentIndex(-1);
    c->setEditText(texto);
}

} // namespace

// Turns the box named by a refused check into its widget; Nenhuma gives null. The switch has no
// default, so a compiler can warn when a new value of the enumeration is not handled.
QWidget *frmChequesRecebidos::caixa(cheques::Caixa qual) const
{
    using C = cheques::Caixa;
    switch (qual) {
    case C::txtCliente:
        return m_txtCliente;
    case C::txtCPF:
        return m_txtCPF;
    case C::txtNomeSacado:
        return m_txtNomeSacado;
    case C::cboStatus:
        return m_cboStatus;
    case C::txtValorFace:
        return m_txtValorFace;
    case C::txtVencimento:
        return m_txtVencimento;
    case C::txtDataBase:
        return m_txtDataBase;
    case C::Nenhuma:
        break;
    }
    return nullptr;
}

void frmChequesRecebidos::focaliza(QWidget *caixa)
{
    devolveFoco(caixa);
}

void frmChequesRecebidos::mostraMensagem(const QString &texto, ui::Icon icone)
{
    ui::msgBox(texto, ui::Buttons::Ok, icone, Titulo, 1, this);
}

// Sets option, mask and length together for a document that comes from the program and not from
// the keyboard. Callers put the number into the box afterwards, so that it meets the mask it
// belongs to.
void frmChequesRecebidos::escolheDocumento(bool cnpj)
{
    // The option's own handler would also move the focus into the box, which offers the reader.
    (cnpj ? m_optCNPJ : m_optCPF)->setChecked(true);
    m_txtCPF->setMask(cnpj ? MascaraCNPJ : MascaraCPF);
    m_txtCPF->setMaxLength(cnpj ? 18 : 14);
}

// Takes the boxes as plain texts, without converting or checking; that is left to the functions
// that receive them. The same snapshot feeds the calculations, the comparison in valoresFixados
// and the checks before a save.
cheques::CaixasCheque frmChequesRecebidos::caixasCheque() const
{
    cheques::CaixasCheque c;
    c.cliente = m_txtCliente->text();
    c.nomeCliente = m_txtNomeCliente->text();
    c.cnpj = m_optCNPJ->isChecked();
    c.cpf = m_txtCPF->text();
    c.sacado = m_txtNomeSacado->text();
    c.banco = m_cboBanco->currentText();
    c.agencia = m_cboAgencia->currentText();
    c.conta = m_cboConta->currentText();
    c.cheque = m_txtCheque->text();
    c.status = m_cboStatus->currentText();
    c.dataBase = m_txtDataBase->text();
    c.vencimento = m_txtVencimento->text();
    c.vencimentoReal = m_txtVencimentoReal->text();
    c.dMais = m_txtDMais->text();
    c.valorFace = m_txtValorFace->text();
    c.taxa = m_txtTaxa->text();
    c.despesa = m_txtDespesa->text();
    c.desagio = m_txtDesagio->text();
    c.iof = m_txtIof->text();
    c.liquido = m_txtLiquido->text();
    c.observacoes = m_txtObservacoes->text();
    // Sent along so that the check before a save can tell amounts fixed by the user from amounts
    // it has to derive again.
    c.valoresDe = m_valoresDe;
    return c;
}

// The D+ box and the CPF or CNPJ option are not touched here. abreEntrada and entraEdicao both
// fill D+ afterwards, and entraEdicao also sets the option.
void frmChequesRecebidos::LimparCampos()
{
    trata(QStringLiteral("LimparCampos"), [&] {
        // The casts give the elements one common type, without which the compiler could not deduce
        // the type of the braced list.
        for (QLineEdit *c :
             {static_cast<QLineEdit *>(m_txtCheque), m_txtCliente, static_cast<QLineEdit *>(m_txtCPF),
              static_cast<QLineEdit *>(m_txtDataBase), m_txtNomeCliente, m_txtNomeSacado, m_txtObservacoes,
              m_txtValorFace, static_cast<QLineEdit *>(m_txtVencimento), m_txtVencimentoReal, m_txtDesagio,
              m_txtTaxa, m_txtLiquido, m_txtIof, m_txtDespesa})
            c->clear();
        for (QComboBox *c : {m_cboAgencia, m_cboBanco, m_cboConta, m_cboStatus})
            poeTexto(c, QString());
        m_txtPrazo->clear();
        m_lblVencimentoReal->clear();
        // The inputs remembered for the previous cheque must not make the next one's amounts count
        // as fixed.
        m_valoresDe.reset();
    });
}

// Locks the tabs and the commands that need the list, and leaves one button as the save: "Novo"
// for a new cheque, "Alterar" for an edit.
void frmChequesRecebidos::modoEdicao(bool novo)
{
    for (QPushButton *b :
         {m_cmdAlterar, m_cmdExcluir, m_cmdOpcoes, m_cmdLista, m_cmdAltSituacao, m_cmdBaixarTodos, m_cmdDesagio})
        b->setEnabled(false);
    m_abas->setEnabled(false);
    setModo(novo ? ui::Modo::Novo : ui::Modo::Alteracao);
    if (novo) {
        // "Novo" is not among the buttons disabled above, so it stays ready to save, and
        // duplicating becomes possible.
        m_cmdDuplicar->setEnabled(true);
    } else {
        m_cmdNovo->setEnabled(false);
        // Disabled in the loop above with the others, it is enabled again because its next click
        // stores the changes.
        m_cmdAlterar->setEnabled(true);
    }
}

// After a save the list opens on the tab where the cheque now belongs.
void frmChequesRecebidos::pressionaAbaDoStatus(const QString &status)
{
    static const QStringList codigos{QStringLiteral("AB"), QStringLiteral("LI"), QStringLiteral("PR"),
                                     QStringLiteral("RE"), QStringLiteral("RA")};
    const int i = codigos.indexOf(status);
    const int indice = i >= 0 ? i : AbaTodos;
    m_abas->tab(indice)->setPressed(true);
    executaAba(indice);
}

// Reads the list again under the current tab, for callers that found it out of date or have just
// deleted a cheque.
void frmChequesRecebidos::repeteAbaPressionada()
{
    for (int i : {AbaAbertos, AbaLiquidados, AbaProrrogados, AbaRetornos, AbaArquivado, AbaTodos})
        if (m_abas->tab(i)->isPressed()) return executaAba(i);
}

// Puts the outcome of VerificaCheque into the window. It stores nothing; the callers test the
// result again and stop there if the cheque was refused.
void frmChequesRecebidos::aplicaVerificacao(const cheques::Verificacao &v)
{
    // Client code and name are written even when the cheque is refused, so the user corrects the
    // entry with the client as the check looked it up.
    m_txtCliente->setText(v.caixas.cliente);
    m_txtNomeCliente->setText(v.caixas.nomeCliente);
    if (v.resultado != cheques::Verificacao::Resultado::Aprovada) {
        // A refusal may come without a text; then only the focus moves to the box concerned.
        if (!v.mensagem.isEmpty()) mostraMensagem(v.mensagem, v.icone);
        focaliza(caixa(v.foco));
        return;
    }
    // What the save derived from the boxes is what is stored: the boxes show it.
    m_txtVencimento->setText(v.caixas.vencimento);
    m_txtVencimentoReal->setText(v.caixas.vencimentoReal);
    m_lblVencimentoReal->setText(v.legendaVencimentoReal);
    m_txtDesagio->setText(v.caixas.desagio);
    m_txtIof->setText(v.caixas.iof);
    m_txtLiquido->setText(v.caixas.liquido);
    if (v.prazo) m_txtPrazo->setText(*v.prazo);
}

// "&Novo" / "&Gravar"
void frmChequesRecebidos::cmdNovo_Click()
{
    // The first click opens an entry and the next one saves it, as the mode decides. The
    // permission is tested on both clicks, and cmdDuplicar_Click comes through here too.
    trata(QStringLiteral("cmdNovo_Click"), [&] {
        if (!Tessar::ObjAcesso().TemPermissao(AreaAcesso, QStringLiteral("C"))) return;
        if (modo() != ui::Modo::Novo)
            abreEntrada();
        else
            gravaNovo();
    });
}

void frmChequesRecebidos::abreEntrada()
{
    // Every write goes through the statements of the save, so the entry record set needs no re-read.
    Tessar::LeituraCMC = Tessar::SemLeituraCMC;
    // Hiding the grid brings up the entry face, and at the first entry of this window it also
    // starts filling the combos. It comes before the focus is set below, because a hidden box
    // cannot take the focus.
    m_frGridCheque->hide();
    modoEdicao(true);
    // Clearing comes before the starting values below, which it would otherwise erase.
    LimparCampos();
    m_txtDataBase->setText(os::today().toString(QStringLiteral("dd/MM/yyyy")));
    m_txtDMais->setText(QString::number(Tessar::DMais));
    m_txtTaxa->clear();
    // The first item is "AB - Aberto", so a new cheque starts as open.
    m_cboStatus->setCurrentIndex(0);
    focaliza(m_txtCliente);
}

// Checks the boxes, shows what the check derived and stores the cheque. A refused check returns
// false before anything is written and leaves the entry open.
bool frmChequesRecebidos::gravaNovo()
{
    const cheques::Verificacao v = cheques::VerificaCheque(m_banco, caixasCheque(), Tessar::IOF);
    aplicaVerificacao(v);
    if (v.resultado != cheques::Verificacao::Resultado::Aprovada) return false;
    cheques::GravaNovoCheque(m_banco, v.linha);
    // While duplicating, the entry stays open and the list is not rebuilt; the cheques entered
    // appear when the list is next read.
    if (!Duplicando) {
        ModoLista();
        // The tab's handler rebuilds the list from the file, the new cheque included.
        pressionaAbaDoStatus(v.linha.status);
    }
    // Lowering the mark also tells cmdDuplicar_Click that the cheque was stored, so it must happen
    // only after the write.
    Duplicando = false;
    return true;
}

void frmChequesRecebidos::cmdDuplicar_Click()
{
    trata(QStringLiteral("cmdDuplicar_Click"), [&] {
        if (!Tessar::ObjAcesso().TemPermissao(AreaAcesso, QStringLiteral("C"))) return;
        // Works only on a new entry that is on screen, since the save below goes through "Novo"
        // and would otherwise open an empty entry.
        if (modo() != ui::Modo::Novo || !m_frGridCheque->isHidden()) return;
        // cmdNovo_Click returns no result, so this mark carries it: gravaNovo lowers it after a
        // successful write, and if it is still up afterwards nothing was stored.
        Duplicando = true;
        cmdNovo_Click();
        if (Duplicando) {
            // The save stopped at a check: a later "&Gravar" goes back to the list as usual.
            Duplicando = false;
            return;
        }
        // Number and due date are emptied because they differ from cheque to cheque; client,
        // drawer, bank, face value and the rest stay for the next one. After storing number 000123
        // the user types only the new number and date.
        m_txtCheque->clear();
        m_txtVencimento->clear();
        focaliza(m_txtCheque);
    });
}

// Gives the code of the list's current cheque. An empty list and a list without a current row each
// get their own message here, so a caller that receives nothing just returns. The parameter only
// chooses the wording for the empty list.
std::optional<int> frmChequesRecebidos::chequeSelecionado(bool exclusao)
{
    db::Recordset &l = lista();
    if (l.recordCount() == 0) {
        mostraMensagem(exclusao ? cheques::MsgSemChequesExclusao : cheques::MsgSemCheques,
                       ui::Icon::Information);
        return std::nullopt;
    }
    if (!l.hasCurrentRow()) {
        mostraMensagem(cheques::MsgSelecioneCheque, ui::Icon::Information);
        return std::nullopt;
    }
    return l.value(QStringLiteral("Codigo")).toInt();
}

// "&Alterar" / "&Gravar"
void frmChequesRecebidos::cmdAlterar_Click()
{
    // The mark is copied and lowered before any test, so a missing permission or an empty list
    // cannot leave it up for a later plain "Alterar".
    const bool soSituacao = SoSituacao;
    SoSituacao = false; // for the one click that "&Situação" hands over
    trata(QStringLiteral("cmdAlterar_Click"), [&] {
        if (!Tessar::ObjAcesso().TemPermissao(AreaAcesso, QStringLiteral("A"))) return;
        const std::optional<int> codigo = chequeSelecionado(false);
        if (!codigo) return;
        if (modo() != ui::Modo::Alteracao)
            entraEdicao(soSituacao);
        else
            gravaAlteracao();
    });
}

void frmChequesRecebidos::cmdAltSituacao_Click()
{
    trata(QStringLiteral("cmdAltSituação_Click"), [&] {
        // The mark stands in for an argument, which the shared click handler does not have.
        // modoEdicao disables this button during an entry, so the call below opens an edit and
        // does not save one.
        SoSituacao = true;
        cmdAlterar_Click();
        SoSituacao = false;
    });
}

// Opens the selected cheque for editing, with the focus on the client or, when only the status is
// to change, on the status box.
void frmChequesRecebidos::entraEdicao(bool soSituacao)
{
    const int codigo = lista().value(QStringLiteral("Codigo")).toInt();
    // The cheque is read afresh from the database by its code; the row in the grid may be older
    // and holds only the grid's columns.
    const std::optional<cheques::CaixasCheque> c = cheques::CaixasDoCheque(m_banco, codigo);
    if (!c) {
        // Deleted by another copy of the program since the list was read.
        mostraMensagem(cheques::MsgChequeNaoEncontrado, ui::Icon::Information);
        repeteAbaPressionada();
        return;
    }
    modoEdicao(false);
    // Clearing comes first, so that a box the cheque leaves empty does not show the previous one's
    // text.
    LimparCampos();
    m_frGridCheque->hide();

    m_txtCliente->setText(c->cliente);
    // Setting the text from code does not fire the focus handler, so it is called here to fetch
    // the client's name and limit.
    txtCliente_LostFocus();
    // The mask has to suit the document before the number is put in the box.
    escolheDocumento(c->cnpj);
    m_txtCPF->setText(c->cpf);
    // Its warnings count this cheque too; what it proposes is replaced right below.
    txtCPF_LostFocus();
    m_txtCheque->setText(c->cheque);
    poeTexto(m_cboStatus, c->status);
    m_txtDataBase->setText(c->dataBase);
    m_txtVencimento->setText(c->vencimento);
    m_txtVencimentoReal->setText(c->vencimentoReal);
    m_txtValorFace->setText(c->valorFace);
    m_txtObservacoes->setText(c->observacoes);
    m_txtNomeSacado->setText(c->sacado);
    poeTexto(m_cboBanco, c->banco);
    poeTexto(m_cboAgencia, c->agencia);
    poeTexto(m_cboConta, c->conta);
    m_txtDMais->setText(c->dMais);
    m_txtTaxa->setText(c->taxa);
    m_txtLiquido->setText(c->liquido);
    m_txtDesagio->setText(c->desagio);
    m_txtIof->setText(c->iof);
    m_txtDespesa->setText(c->despesa);
    // The stored values belong to the stored boxes, as the boxes show them.
    m_valoresDe = cheques::entradasValores(caixasCheque());
    // The save writes to this code and not to the list's current row, since a return to the window
    // reads the list again while the entry is open.
    m_codigoEditado = codigo;

    // LimparCampos emptied the label of the real due date, and this fills it again from the loaded
    // dates.
    vencimentoReal();

    if (soSituacao) {
        // Only the two letters of the code are compared, so a stored "LI" selects "LI -
        // Liqüidado". Without a match the box keeps the stored text.
        const QString codigoStatus = c->status.left(2);
        for (int i = 0; i < m_cboStatus->count(); ++i)
            if (m_cboStatus->itemText(i).left(2) == codigoStatus) {
                m_cboStatus->setCurrentIndex(i);
                break;
            }
        focaliza(m_cboStatus);
    } else {
        focaliza(m_txtCliente);
    }
}

// Stores an edited cheque in a fixed order: check, account, write, then the list. A refused check
// ends it with the entry still open.
void frmChequesRecebidos::gravaAlteracao()
{
    const cheques::Verificacao v = cheques::VerificaCheque(m_banco, caixasCheque(), Tessar::IOF);
    aplicaVerificacao(v);
    if (v.resultado != cheques::Verificacao::Resultado::Aprovada) return;

    // The account is chosen before anything is written, so that the cheque and its credit are
    // stored together or not at all.
    QString conta;
    // Only a cheque that ends up settled asks for an account; for the other statuses the account
    // passed on is empty.
    if (v.linha.status == cheques::StatusLiquidado) {
        frmEscolhaConta escolha(this);
        escolha.StrDescricao = cheques::TxtEscolhaLiquidacao;
        escolha.exec();
        conta = escolha.Conta;
    }
    // False means that the cheque was no longer there to change. The user is told and still goes
    // back to the list, since there is nothing left to edit.
    const bool gravado = cheques::GravaAlteracao(m_banco, m_codigoEditado, v.linha, conta);
    if (!gravado) mostraMensagem(cheques::MsgChequeNaoEncontrado, ui::Icon::Information);
    // Comes before the tab is pressed below, because the tabs are disabled during an entry.
    ModoLista();
    if (m_dtBase) m_dtBase->requery();
    // The tab's handler rebuilds the list after the commit.
    pressionaAbaDoStatus(v.linha.status);
}

void frmChequesRecebidos::cmdExcluir_Click()
{
    trata(QStringLiteral("cmdExcluir_Click"), [&] {
        if (!Tessar::ObjAcesso().TemPermissao(AreaAcesso, QStringLiteral("E"))) return;
        const std::optional<int> codigo = chequeSelecionado(true);
        if (!codigo) return;
        // The number is read from the database and not from the grid. If it is missing, the cheque
        // was deleted since the list was read, and the list is refreshed instead of asking about a
        // cheque that is gone.
        const std::optional<QVariant> numero = cheques::NumeroDoCheque(m_banco, *codigo);
        if (!numero) {
            mostraMensagem(cheques::MsgChequeNaoEncontrado, ui::Icon::Information);
            repeteAbaPressionada();
            return;
        }
        if (ui::msgBox(cheques::PerguntaExclusao(*numero), ui::Buttons::YesNo, ui::Icon::Question, Titulo, 1,
                       this) != ui::Answer::Yes)
            return;
        // The code taken before the question is used again here, so a change of row meanwhile
        // cannot redirect the deletion.
        cheques::ExcluiCheque(m_banco, *codigo);
        if (m_dtBase) m_dtBase->requery();
        repeteAbaPressionada();
    });
}

void frmChequesRecebidos::cmdBaixarTodos_Click()
{
    trata(QStringLiteral("cmdBaixarTodos_Click"), [&] {
        if (!Tessar::ObjAcesso().TemPermissao(AreaAcesso, QStringLiteral("A"))) return;
        if (ui::msgBox(cheques::MsgConfirmaLiquidarTodos, ui::Buttons::YesNo, ui::Icon::Question, Titulo, 1,
                       this) != ui::Answer::Yes)
            return;
        // One reading of the list feeds both the total shown and the cheques written.
        const cheques::LiquidacaoTodos todos =
            cheques::PreparaLiquidarTodos(cheques::FotografaLista(lista()));
        // The account window shows the total of the same snapshot that is written below. It is
        // closed and destroyed before the writing starts.
        QString conta;
        {
            frmEscolhaConta escolha(this);
            escolha.StrDescricao = cheques::TextoEscolhaLiquidarTodos(todos.total);
            escolha.exec();
            conta = escolha.Conta;
        }
        cheques::LiquidaTodos(m_banco, todos, conta);
        // A chosen account blanks the old sum at once; without one it stays in view. RelerLista
        // starts a new reading of the total in both cases.
        if (!conta.isEmpty()) m_lblTotal->clear();
        RelerLista();
        AtzGrid();
    });
}

// Looks the typed code up and writes back code and name as the lookup returns them. It is also
// called from code, after a search or when a cheque is loaded, because setting the text does not
// move the focus.
void frmChequesRecebidos::txtCliente_LostFocus()
{
    trata(QStringLiteral("txtCliente_LostFocus"), [&] {
        const cheques::ConsultaCliente r = cheques::ConsultaCodigoCliente(m_banco, m_txtCliente->text());
        m_txtCliente->setText(r.cliente);
        m_txtNomeCliente->setText(r.nomeCliente);
        // The limit is shared state that limiteDoValorFace reads later. A lookup that brings no
        // limit leaves the earlier value in place.
        if (r.limiteCliente) Tessar::LimiteCliente = *r.limiteCliente;
    });
}

void frmChequesRecebidos::cmdBuscarCliente_Click()
{
    trata(QStringLiteral("cmdBuscarCliente_Click"), [&] {
        // The search window is shared: it is prepared for clients first, then opened, and its
        // answer is read from Tessar::RetornoBusca. An answer without a code leaves the boxes as
        // they were.
        cheques::PreparaBuscaCliente();
        busca::Abre()(this);
        const std::optional<QString> codigo = cheques::CodigoDaBuscaCliente(Tessar::RetornoBusca);
        if (!codigo) return;
        m_txtCliente->setText(*codigo);
        txtCliente_LostFocus();
    });
}

void frmChequesRecebidos::cmdBuscaSacado_Click()
{
    trata(QStringLiteral("cmdBuscaSacado_Click"), [&] {
        // Works like the client search, with the drawer's kind of document set before the number
        // so that the mask fits. The lookup called at the end fills in name and bank details as if
        // the number had been typed.
        cheques::PreparaBuscaSacado();
        busca::Abre()(this);
        const std::optional<cheques::SacadoEscolhido> s = cheques::CpfDaBuscaSacado(Tessar::RetornoBusca);
        if (!s) return;
        escolheDocumento(s->cnpj);
        m_txtCPF->setText(s->cpf);
        txtCPF_LostFocus();
    });
}

// Looks the document up together with the bank details now in the boxes and proposes the drawer's
// data. Besides the user leaving the box, the drawer search and entraEdicao call it.
void frmChequesRecebidos::txtCPF_LostFocus()
{
    trata(QStringLiteral("txtCPF_LostFocus"), [&] {
        const cheques::ConsultaDocumento r =
            cheques::ConsultaCPF(m_banco, m_txtCPF->text(), m_cboBanco->currentText(),
                                 m_cboAgencia->currentText(), m_cboConta->currentText());
        // The warnings come before the test for a match, so they are shown even when there is
        // nothing to propose.
        for (const QString &aviso : r.avisos)
            mostraMensagem(aviso, ui::Icon::Critical);
        if (!r.encontrado) return;
        if (r.sacado) m_txtNomeSacado->setText(*r.sacado);
        // One value found is enough to replace all three boxes, and a missing one is emptied.
        // Keeping the old text would mix details of two accounts: if bank and account come without
        // a branch, the old branch must not stay beside them.
        if (r.banco || r.agencia || r.conta) {
            poeTexto(m_cboBanco, textoOuVazio(r.banco));
            poeTexto(m_cboAgencia, textoOuVazio(r.agencia));
            poeTexto(m_cboConta, textoOuVazio(r.conta));
        }
        // The boxes before the cheque number have had their proposals, so the user goes on from
        // there.
        focaliza(m_txtCheque);
    });
}

// Offers the CMC7 reader when the focus reaches the document box, and fills the entry from the
// line read. OfereceLeitorCMC decides from the setting, the last result and the bank boxes whether
// to offer it.
void frmChequesRecebidos::txtCPF_GotFocus()
{
    trata(QStringLiteral("txtCPF_GotFocus"), [&] {
        if (!cheques::OfereceLeitorCMC(Tessar::CMC7, Tessar::LeituraCMC, m_txtCheque->text(),
                                       m_cboConta->currentText(), m_cboAgencia->currentText(),
                                       m_cboBanco->currentText()))
            return;
        // The last result is reset before the dialog opens, so that the test below judges this
        // reading and not an earlier one.
        Tessar::LeituraCMC = Tessar::SemLeituraCMC;
        {
            frmCMC leitor(this);
            leitor.exec();
        }
        // After a cancel or a close there is nothing to take over, and the boxes stay as they are.
        // The result remains in Tessar::LeituraCMC, where the next offer takes it into account.
        if (!cheques::HaLeituraCMC(Tessar::LeituraCMC)) return;
        const cheques::LeituraCMC7 l = cheques::LeCMC7(Tessar::LeituraCMC);
        poeTexto(m_cboBanco, l.banco);
        poeTexto(m_cboAgencia, l.agencia);
        poeTexto(m_cboConta, l.conta);
        m_txtCheque->setText(l.cheque);
        // The line read is used to look for an earlier cheque that can supply the drawer's
        // document and name. Without one, the bank details stay filled in and the user types the
        // document.
        const std::optional<cheques::SacadoAnterior> anterior = cheques::BuscaSacadoAnterior(m_banco, l);
        if (!anterior) {
            focaliza(m_txtCPF);
            return;
        }
        escolheDocumento(anterior->cnpj());
        m_txtCPF->setText(anterior->cpf);
        m_txtNomeSacado->setText(anterior->sacado);
        // A real move: leaving the CPF/CNPJ box runs its own handling.
        m_txtVencimento->setFocus(Qt::TabFocusReason);
    });
}

// Compares the face value with the client's limit and the general one and shows the warnings. They
// only inform: nothing is undone, and the entry goes on. The client's limit is the one kept by the
// last lookup in txtCliente_LostFocus.
void frmChequesRecebidos::limiteDoValorFace()
{
    for (const QString &aviso :
         cheques::AvisosLimite(m_banco, m_txtCPF->text(), m_txtCliente->text(), m_txtValorFace->text(),
                               Tessar::LimiteCliente, Tessar::Limite))
        mostraMensagem(aviso, ui::Icon::Exclamation);
}

void frmChequesRecebidos::cmdDesagio_Click()
{
    trata(QStringLiteral("cmdDesagio_Click"), [&] {
        {
            frmDesagio desagio(this);
            desagio.exec();
        }
        // The discount window writes into the cheques: the list shows it, even where the window
        // system hands the activation back without a return being seen.
        RelerLista();
        AtzGrid();
    });
}
