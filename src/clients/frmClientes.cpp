#include "clients/frmClientes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/os/Os.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Leitura.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Navegador.h"
#include "platform/widgets/NumericBox.h"
#include "platform/widgets/Twips.h"
#include "platform/access/ControleAcesso.h"
#include "shell/services/Acesso.h"
#include "shell/services/Documentos.h"
#include "shell/services/Relatorio.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "shell/services/frmBusca.h"
#include "clients/Foto.h"
#include "clients/frmBusca_Foto.h"
#include "clients/frmRelClientes.h"

namespace
{

// Ten digit places, 14 characters with the punctuation. The four telephone boxes of the first tab
// and the three of the contact frame share it, so a change here reaches all seven.
const QString MascaraTelefone = QStringLiteral("(##) ####-####");

// A maximo of zero or less leaves QLineEdit's own limit of 32767 characters in place.
QLineEdit *caixaTexto(const char *nome, int maximo, QWidget *pai)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(QString::fromUtf8(nome));
    if (maximo > 0) c->setMaxLength(maximo);
    return c;
}

// The mask may be empty: txtCNPJ starts that way and gets its mask later from cboTipo_Change.
ui::MaskedEdit *caixaMascarada(const char *nome, const QString &mascara, QWidget *pai)
{
    auto *c = new ui::MaskedEdit(mascara, pai);
    c->setObjectName(QString::fromUtf8(nome));
    return c;
}

// A caption above its box at a place of the grid.
void poe(QGridLayout *grade, int linha, int coluna, QLabel *legenda, QWidget *caixa, int colunas = 1)
{
    // Created without a parent on purpose: addLayout hands it over to the grid, which then owns
    // it.
    auto *v = new QVBoxLayout;
    v->setSpacing(1);
    v->addWidget(legenda);
    v->addWidget(caixa);
    grade->addLayout(v, linha, coluna, 1, colunas);
}

} // namespace

frmClientes::frmClientes(QWidget *parent) : ui::Janela(QStringLiteral("frmClientes"), parent)
{
    setWindowTitle(clientes::Titulo);
    ui::defineMoldura(this, ui::Moldura::Minimizavel);

    m_SSTab1 = new QTabWidget(this);
    m_SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *dados = new QWidget;
    auto *adicionais = new QWidget;
    m_SSTab1->addTab(dados, QStringLiteral("Dados Cadastrais"));
    m_SSTab1->addTab(adicionais, QStringLiteral("Informações Adicionais"));
    montaDados(dados);
    montaAdicionais(adicionais);

    const ui::QuadroOrdem ordem = ui::quadroOrdem(this, QStringLiteral("fraOrdem"),
                                                  QStringLiteral("&Numérico"), QStringLiteral("&Alfabético"));
    m_fraOrdem = ordem.quadro;
    m_Option1 = ordem.opcao1;
    m_Option2 = ordem.opcao2;
    ordem.disposicao->setContentsMargins(8, 2, 8, 2);
    connect(m_Option1, &QRadioButton::clicked, this, &frmClientes::Option1_Click);
    connect(m_Option2, &QRadioButton::clicked, this, &frmClientes::Option2_Click);

    m_navegador = new ui::Navegador(this);
    m_navegador->setObjectName(QStringLiteral("Data1"));
    connect(m_navegador, &ui::Navegador::reposicionado, this, &frmClientes::Data1_Reposition);

    ui::botoes(this, {{m_cmdNovo, "cmdNovo", "&Novo"},
                      {m_cmdAlterar, "cmdAlterar", "&Alterar"},
                      {m_cmdExcluir, "cmdExcluir", "&Excluir"},
                      {m_cmdBuscar, "cmdBuscar", "&Buscar"},
                      {m_cmdFicha, "cmdFicha", "&Ficha"},
                      {m_cmdRelatorio, "cmdRelatorio", "&Relatório"},
                      {m_cmdCheques, "cmdCheques", "&Cheques"},
                      {m_cmdFechar, "cmdFechar", "&Fechar"}});
    connect(m_cmdNovo, &QPushButton::clicked, this, &frmClientes::cmdNovo_Click);
    connect(m_cmdAlterar, &QPushButton::clicked, this, &frmClientes::cmdAlterar_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &frmClientes::cmdExcluir_Click);
    connect(m_cmdBuscar, &QPushButton::clicked, this, &frmClientes::cmdBuscar_Click);
    connect(m_cmdFicha, &QPushButton::clicked, this, &frmClientes::cmdFicha_Click);
    connect(m_cmdRelatorio, &QPushButton::clicked, this, &frmClientes::cmdRelatorio_Click);
    connect(m_cmdCheques, &QPushButton::clicked, this, &frmClientes::cmdCheques_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmClientes::cmdFechar_Click);
    legendasRegistro(m_cmdNovo, m_cmdAlterar, m_cmdFechar);
    setBotaoCancelar(m_cmdFechar);
    // The close box during an entry first runs the checks of "&Gravar": a client with an empty
    // name or an invalid CPF is never stored, and the window stays open on a refusal.
    setFechoEmEdicao(ui::FechoEmEdicao::GravaAntes);
    setPerguntaCancelar(clientes::PerguntaCancelar);

    auto *baixo = new QHBoxLayout;
    baixo->setSpacing(4);
    baixo->addWidget(m_navegador, 2);
    for (QPushButton *b : {m_cmdNovo, m_cmdAlterar, m_cmdExcluir, m_cmdBuscar, m_cmdFicha, m_cmdRelatorio,
                           m_cmdCheques})
        baixo->addWidget(b);
    baixo->addSpacing(12);
    baixo->addWidget(m_cmdFechar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_SSTab1, 1);
    layout->addWidget(m_fraOrdem);
    layout->addLayout(baixo);

    const QSize tamanho =
        layout->totalSizeHint().expandedTo(QSize(ui::twipsToPixels(11550), ui::twipsToPixels(6945)));
    setFixedSize(tamanho);
    if (const QScreen *tela = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    // Enter moves to the next field, except in the notes, where it starts a new line.
    ui::installEnterAsTab(this);
    ui::keepEnter(m_txtAnotacoes);

}

// Defined here, where db::Recordset is a complete type, as the smart pointer m_Data1 needs in
// order to delete it.
frmClientes::~frmClientes() = default;

void frmClientes::montaDados(QWidget *aba)
{
    m_fraCadastro = new QGroupBox(aba);
    m_fraCadastro->setObjectName(QStringLiteral("fraCadastro"));
    auto *g = new QGridLayout(m_fraCadastro);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    QWidget *f = m_fraCadastro;

    m_txtCodigo = caixaTexto("txtCodigo", 8, f);
    ui::caixaCalculada(m_txtCodigo);
    m_txtCodigo->setFixedWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("000000000")) + 12);
    m_cboTipo = new QComboBox(f);
    m_cboTipo->setObjectName(QStringLiteral("cboTipo"));
    m_cboTipo->setEditable(true);
    m_cboTipo->addItems({QStringLiteral("F"), QStringLiteral("J")});
    m_cboTipo->setCurrentIndex(-1);
    m_cboTipo->setFixedWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("MM")) + 40);
    m_txtNome = caixaTexto("txtNome", 60, f);
    m_lblNome = ui::rotulo(f, QStringLiteral("&Nome / Razão Social"), m_txtNome);
    m_lblNome->setObjectName(QStringLiteral("lblNome"));
    poe(g, 0, 0, ui::rotulo(f, QStringLiteral("&Código"), m_txtCodigo), m_txtCodigo);
    poe(g, 0, 1, ui::rotulo(f, QStringLiteral("&Tipo"), m_cboTipo), m_cboTipo);
    poe(g, 0, 2, m_lblNome, m_txtNome, 4);

    m_txtCNPJ = caixaMascarada("txtCNPJ", QString(), f);
    m_lblCNPJ = ui::rotulo(f, QStringLiteral("CPF / CNPJ"), m_txtCNPJ);
    m_lblCNPJ->setObjectName(QStringLiteral("lblCNPJ"));
    m_txtIE = caixaTexto("txtIE", 25, f);
    m_lblIE = ui::rotulo(f, QStringLiteral("Identidade nº"), m_txtIE);
    m_lblIE->setObjectName(QStringLiteral("lblIE"));
    m_txtNascimento = ui::caixaData(f, "txtNascimento", 0);
    m_lblNascimento = ui::rotulo(f, QStringLiteral("&Nascimento"), m_txtNascimento);
    m_lblNascimento->setObjectName(QStringLiteral("lblNascimento"));
    poe(g, 1, 0, m_lblCNPJ, m_txtCNPJ, 2);
    poe(g, 1, 2, m_lblIE, m_txtIE, 2);
    poe(g, 1, 4, m_lblNascimento, m_txtNascimento, 2);

    m_txtEndereco = caixaTexto("txtEndereco", 50, f);
    m_txtNumero = caixaTexto("txtNumero", 10, f);
    m_txtComplemento = caixaTexto("txtComplemento", 10, f);
    poe(g, 2, 0, ui::rotulo(f, QStringLiteral("&Endereço"), m_txtEndereco), m_txtEndereco, 3);
    poe(g, 2, 3, ui::rotulo(f, QStringLiteral("&Nº"), m_txtNumero), m_txtNumero);
    poe(g, 2, 4, ui::rotulo(f, QStringLiteral("&Complemento"), m_txtComplemento), m_txtComplemento, 2);

    m_txtBairro = caixaTexto("txtBairro", 50, f);
    m_txtValorFace = caixaTexto("txtValorFace", 14, f);
    ui::setupNumericBox(m_txtValorFace, 2);
    QFont negrito = m_txtValorFace->font();
    negrito.setBold(true);
    m_txtValorFace->setFont(negrito);
    m_txtValorFace->setText(QStringLiteral("R$ 0,00"));
    poe(g, 3, 0, ui::rotulo(f, QStringLiteral("&Bairro"), m_txtBairro), m_txtBairro, 4);
    poe(g, 3, 4, ui::rotulo(f, QStringLiteral("&Limite de Crédito"), m_txtValorFace), m_txtValorFace, 2);

    m_txtCidade = caixaTexto("txtCidade", 50, f);
    m_txtCEP = caixaMascarada("txtCEP", QStringLiteral("#####-###"), f);
    m_txtEstado = caixaTexto("txtEstado", 2, f);
    poe(g, 4, 0, ui::rotulo(f, QStringLiteral("&Cidade"), m_txtCidade), m_txtCidade, 3);
    poe(g, 4, 3, ui::rotulo(f, QStringLiteral("&CEP"), m_txtCEP), m_txtCEP, 2);
    poe(g, 4, 5, ui::rotulo(f, QStringLiteral("&Estado"), m_txtEstado), m_txtEstado);

    m_txtTelefone = caixaMascarada("txtTelefone", MascaraTelefone, f);
    m_txtComercial = caixaMascarada("txtComercial", MascaraTelefone, f);
    m_txtCelular = caixaMascarada("txtCelular", MascaraTelefone, f);
    m_txtfax = caixaMascarada("txtfax", MascaraTelefone, f);
    auto *fones = new QHBoxLayout;
    for (auto [texto, caixa] : {std::pair{"Telefone &Residencial", m_txtTelefone},
                                std::pair{"&Telefone Comercial", m_txtComercial},
                                std::pair{"&Celular", m_txtCelular}, std::pair{"&Fax", m_txtfax}}) {
        auto *v = new QVBoxLayout;
        v->setSpacing(1);
        v->addWidget(ui::rotulo(f, QString::fromUtf8(texto), caixa));
        v->addWidget(caixa);
        fones->addLayout(v);
    }
    g->addLayout(fones, 5, 0, 1, 6);
    // The wide boxes (name, address, city) take the spare width; number and state stay narrow.
    int coluna = 0;
    for (int peso : {1, 1, 5, 1, 2, 1})
        g->setColumnStretch(coluna++, peso);

    montaFoto(aba);
    auto *linha = new QHBoxLayout(aba);
    linha->addWidget(m_fraCadastro, 1);
    linha->addWidget(m_fraFoto, 0, Qt::AlignTop);

    // Upper case on leaving; the complement at every change.
    for (QLineEdit *c : {m_txtNome, m_txtIE, m_txtEndereco, m_txtBairro, m_txtCidade, m_txtEstado})
        maiusculasAoSair(c);
    connect(m_txtComplemento, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = m_txtComplemento->cursorPosition();
        m_txtComplemento->setText(t.toUpper());
        m_txtComplemento->setCursorPosition(pos);
    });
    connect(m_cboTipo, &QComboBox::currentTextChanged, this, &frmClientes::cboTipo_Change);
    aoPerderFoco(m_cboTipo, [this] { cboTipo_LostFocus(); });
    aoPerderFoco(m_txtCNPJ, [this] { txtCNPJ_LostFocus(); });
    aoGanharFoco(m_txtNome, [this] { m_SSTab1->setCurrentIndex(0); });
    filtraTeclas(m_txtCNPJ, Tessar::FiltroTecla(QStringLiteral("CGC")));
}

void frmClientes::montaAdicionais(QWidget *aba)
{
    m_fraContato = new QGroupBox(aba);
    m_fraContato->setObjectName(QStringLiteral("fraContato"));
    auto *g = new QGridLayout(m_fraContato);
    QWidget *f = m_fraContato;
    m_txtContato = caixaTexto("txtContato", 40, f);
    m_ActiveText3 = caixaMascarada("ActiveText3", MascaraTelefone, f);
    m_ActiveText4 = caixaMascarada("ActiveText4", MascaraTelefone, f);
    m_ActiveText6 = caixaMascarada("ActiveText6", MascaraTelefone, f);
    m_Text1 = caixaTexto("Text1", 50, f);
    poe(g, 0, 0, ui::rotulo(f, QStringLiteral("&Nome do Contato"), m_txtContato), m_txtContato, 3);
    poe(g, 1, 0, ui::rotulo(f, QStringLiteral("&Telefone"), m_ActiveText3), m_ActiveText3);
    poe(g, 1, 1, ui::rotulo(f, QStringLiteral("&Fax"), m_ActiveText4), m_ActiveText4);
    poe(g, 1, 2, ui::rotulo(f, QStringLiteral("&Celular"), m_ActiveText6), m_ActiveText6);
    poe(g, 2, 0, ui::rotulo(f, QStringLiteral("&E-mail"), m_Text1), m_Text1, 3);
    aoGanharFoco(m_txtContato, [this] { m_SSTab1->setCurrentIndex(1); });

    m_fraAnotacoes = new QGroupBox(QStringLiteral("Anotações"), aba);
    m_fraAnotacoes->setObjectName(QStringLiteral("fraAnotacoes"));
    m_txtAnotacoes = ui::caixaNotas(m_fraAnotacoes, QStringLiteral("txtAnotacoes"));
    m_cmdInserirDataHora = ui::botao(m_fraAnotacoes, "cmdInserirDataHora", "&Inserir Data e Hora");
    connect(m_cmdInserirDataHora, &QPushButton::clicked, this, &frmClientes::cmdInserirDataHora_Click);
    aoGanharFoco(m_txtAnotacoes, [this] { m_anotacoesComFoco = true; });
    aoPerderFoco(m_txtAnotacoes, [this] { m_anotacoesComFoco = false; });
    auto *v = new QVBoxLayout(m_fraAnotacoes);
    v->addWidget(m_txtAnotacoes, 1);
    v->addWidget(m_cmdInserirDataHora, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(m_fraContato);
    layout->addWidget(m_fraAnotacoes, 1);
}

void frmClientes::montaFoto(QWidget *pai)
{
    using ui::twipsToPixels;
    m_fraFoto = new QGroupBox(pai);
    m_fraFoto->setObjectName(QStringLiteral("fraFoto"));
    m_fraFoto->setFixedSize(twipsToPixels(1935), twipsToPixels(2775) + 40);
    m_imgfoto = new QLabel(m_fraFoto);
    m_imgfoto->setObjectName(QStringLiteral("imgfoto"));
    m_imgfoto->setGeometry(twipsToPixels(240), twipsToPixels(240), twipsToPixels(1455), twipsToPixels(1815));
    m_imgfoto->hide();
    m_lblstatusfoto = new QLabel(m_fraFoto);
    m_lblstatusfoto->setObjectName(QStringLiteral("lblstatusfoto"));
    m_lblstatusfoto->setAlignment(Qt::AlignCenter);
    m_lblstatusfoto->setWordWrap(true);
    m_lblstatusfoto->setGeometry(twipsToPixels(360), twipsToPixels(960), twipsToPixels(1215), twipsToPixels(855));
    m_lblstatusfoto->hide();
    auto *padrao = new QLabel(QStringLiteral("Padrão: 96x120 px"), m_fraFoto);
    padrao->setAlignment(Qt::AlignCenter);
    m_cmdfoto = ui::botao(m_fraFoto, "cmdfoto", "&Localizar Foto");
    const int largura = m_fraFoto->width() - 2 * twipsToPixels(120);
    m_cmdfoto->setGeometry(twipsToPixels(120), m_fraFoto->height() - 32, largura, 28);
    padrao->setGeometry(twipsToPixels(120), m_fraFoto->height() - 52, largura, 18);
    m_imgfoto->lower();
    // The path is held, never typed: the picker writes it.
    m_txtfoto = new QLineEdit(m_fraFoto);
    m_txtfoto->setObjectName(QStringLiteral("txtfoto"));
    m_txtfoto->setMaxLength(clientes::TamanhoCaminho);
    m_txtfoto->hide();
    connect(m_txtfoto, &QLineEdit::textChanged, this, &frmClientes::txtfoto_Change);
    connect(m_cmdfoto, &QPushButton::clicked, this, &frmClientes::cmdfoto_Click);
}

void frmClientes::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        m_banco = db::Database::open(Tessar::ArquivoDados());
        m_Data1 = std::make_unique<db::Recordset>(m_banco, QStringLiteral("Clientes"));
        m_navegador->setRecordset(m_Data1.get());
        m_Option2->setChecked(true);
        Option2_Click();
        m_SSTab1->setCurrentIndex(0);
        setModo(ui::Modo::Consulta);
    });
}

void frmClientes::aplicaModo(ui::Modo modo)
{
    const bool consulta = modo == ui::Modo::Consulta;
    m_cmdNovo->setEnabled(modo != ui::Modo::Alteracao);
    m_cmdAlterar->setEnabled(modo != ui::Modo::Novo);
    for (QPushButton *b : {m_cmdExcluir, m_cmdBuscar, m_cmdFicha, m_cmdRelatorio})
        b->setEnabled(consulta);
    for (QGroupBox *f : {m_fraCadastro, m_fraContato, m_fraFoto})
        ui::somenteLeitura(f, consulta);
    m_txtAnotacoes->setReadOnly(consulta);
    m_fraOrdem->setEnabled(consulta);
    // Moving to another row would leave the pending entry behind.
    m_navegador->setEnabled(consulta);
}

bool frmClientes::temLinhaAtual() const
{
    return m_Data1 && m_Data1->hasCurrentRow();
}

// Replaces the whole query, so the position is lost and the first client in the new order is
// shown.
void frmClientes::ordena(const QString &sql)
{
    m_Data1->setSource(sql);
    releia();
}

// Picks the row after setSource or requery, which the caller must already have run, and redraws
// the boxes. With a code it looks for that client; without one it goes to the first row.
void frmClientes::releia(const std::optional<QString> &codigo)
{
    if (!codigo) {
        // The first client is shown from the first page; the rest of the keys follow, and the
        // navigator's count with them.
        m_Data1->loadInBackground(this, [this] { legendaNavegador(); });
        m_Data1->moveFirst();
    } else if (!m_Data1->findFirst(QStringLiteral("Codigo = ?"), {*codigo})) {
        // The code is no longer in the set, so the first client is shown instead.
        m_Data1->moveFirst();
    }
    Data1_Reposition();
}

// Writes the position, and the total once all keys are loaded. absolutePosition counts from zero:
// position 4 of 120 rows reads "5 de 120", or just "5" while loading goes on. It runs at each
// repositioning and again when the background load reports back.
void frmClientes::legendaNavegador()
{
    if (!temLinhaAtual()) {
        m_navegador->setCaption(QString());
        return;
    }
    const QString posicao = QString::number(m_Data1->absolutePosition() + 1);
    m_navegador->setCaption(m_Data1->complete() ? posicao + QStringLiteral(" de ") +
                                                      QString::number(m_Data1->recordCount())
                                                : posicao);
}

void frmClientes::Option1_Click()
{
    trata(QStringLiteral("Option1_Click"), [&] { ordena(clientes::SqlPorCodigo); });
}

void frmClientes::Option2_Click()
{
    trata(QStringLiteral("Option2_Click"), [&] { ordena(clientes::SqlPorNome); });
}

// Redraws every box from the current row. Without a row it shows empty boxes and the text for no
// credit limit, so a client just deleted does not stay on screen. abandonaEdicao relies on it to
// overwrite what was typed.
void frmClientes::Data1_Reposition()
{
    clientes::Caixas c;
    if (temLinhaAtual())
        c = clientes::CaixasDaLinha([this](const QString &coluna) { return m_Data1->value(coluna); });
    else
        c.limite = clientes::TextoLimite({});
    mostra(c);
    legendaNavegador();
}

// Fills the widgets from one set of texts; caixas() is its counterpart, and a new field has to be
// added to both. The photograph needs the two branches below because setText with an unchanged
// path sends no textChanged, and the picture would not be read again.
void frmClientes::mostra(const clientes::Caixas &c)
{
    m_txtCodigo->setText(c.codigo);
    m_cboTipo->setEditText(c.tipo);
    // The mask must fit the type before the document is set below. Going from an "F" client to a
    // "J" one, the 18 characters of a CNPJ would otherwise meet the 14-place CPF mask.
    cboTipo_Change();
    m_txtNome->setText(c.nome);
    m_txtCNPJ->setText(c.cpf);
    m_txtIE->setText(c.rg);
    m_txtNascimento->setText(c.nascimento);
    m_txtEndereco->setText(c.endereco);
    m_txtNumero->setText(c.numero);
    m_txtComplemento->setText(c.complemento);
    m_txtBairro->setText(c.bairro);
    m_txtValorFace->setText(c.limite);
    m_txtCidade->setText(c.cidade);
    m_txtCEP->setText(c.cep);
    m_txtEstado->setText(c.estado);
    m_txtTelefone->setText(c.telefone);
    m_txtComercial->setText(c.comercial);
    m_txtCelular->setText(c.celular);
    m_txtfax->setText(c.fax);
    m_txtContato->setText(c.contato);
    m_ActiveText3->setText(c.cTelefone);
    m_ActiveText4->setText(c.cFax);
    m_ActiveText6->setText(c.cCelular);
    m_Text1->setText(c.internet);
    m_txtAnotacoes->setPlainText(c.anotacoes);
    // The picture follows the row even when its path is the previous row's.
    if (m_txtfoto->text() == c.foto)
        txtfoto_Change();
    else
        m_txtfoto->setText(c.foto);
    setWindowTitle(clientes::Legenda(c.codigo, c.nome));
}

// Takes the texts just as they stand in the boxes, with no checking or conversion; that is left to
// VerificaCliente and Colunas.
clientes::Caixas frmClientes::caixas() const
{
    clientes::Caixas c;
    c.codigo = m_txtCodigo->text();
    c.tipo = m_cboTipo->currentText();
    c.nome = m_txtNome->text();
    c.cpf = m_txtCNPJ->text();
    c.rg = m_txtIE->text();
    c.nascimento = m_txtNascimento->text();
    c.endereco = m_txtEndereco->text();
    c.numero = m_txtNumero->text();
    c.complemento = m_txtComplemento->text();
    c.bairro = m_txtBairro->text();
    c.limite = m_txtValorFace->text();
    c.cidade = m_txtCidade->text();
    c.cep = m_txtCEP->text();
    c.estado = m_txtEstado->text();
    c.telefone = m_txtTelefone->text();
    c.comercial = m_txtComercial->text();
    c.celular = m_txtCelular->text();
    c.fax = m_txtfax->text();
    c.contato = m_txtContato->text();
    c.cTelefone = m_ActiveText3->text();
    c.cFax = m_ActiveText4->text();
    c.cCelular = m_ActiveText6->text();
    c.internet = m_Text1->text();
    c.anotacoes = m_txtAnotacoes->toPlainText();
    c.foto = m_txtfoto->text();
    // A CNPJ as 00.000.000/0000-00 has 18 characters and a CPF has 14. The length of the mask
    // therefore tells which document the box accepted, whatever the type box says now.
    c.cnpj = m_txtCNPJ->mask().size() == 18;
    return c;
}

// Adapts the mask and four captions to the type. For a text without captions of its own, such as a
// half-typed one, nothing changes and the previous mask stays. The mask is set again just when it
// differs, so repeated calls with the same type leave the box alone.
void frmClientes::cboTipo_Change()
{
    const auto r = clientes::RotulosDoTipo(m_cboTipo->currentText());
    if (!r) return;
    if (m_txtCNPJ->mask() != r->mascara) {
        m_txtCNPJ->setMask(r->mascara);
        m_txtCNPJ->setMaxLength(int(r->mascara.size()));
    }
    m_lblCNPJ->setText(r->cnpj);
    m_lblIE->setText(r->ie);
    m_lblNascimento->setText(r->nascimento);
    m_lblNome->setText(r->nome);
}

void frmClientes::cboTipo_LostFocus()
{
    trata(QStringLiteral("cboTipo_LostFocus"), [&] {
        const QString t = m_cboTipo->currentText();
        if (t.isEmpty()) return;
        m_cboTipo->setEditText(clientes::TipoAoSair(t));
        // TipoAoSair may return the text already in the box, which sends no signal, so the
        // captions are brought up to date here in any case.
        cboTipo_Change();
    });
}

// Checks the document on leaving the box. An empty one passes, so the user can move on without
// filling it in.
void frmClientes::txtCNPJ_LostFocus()
{
    trata(QStringLiteral("txtCNPJ_LostFocus"), [&] {
        if (m_txtCNPJ->isEmpty()) return;
        const bool cnpj = m_txtCNPJ->mask().size() == 18;
        QString texto = m_txtCNPJ->text();
        // Underscores become spaces so that trimmed can drop the unfilled places at the end:
        // "123.___" turns into "123." before the check.
        texto.replace(QLatin1Char('_'), QLatin1Char(' '));
        if (!Tessar::DocumentoValido(texto.trimmed(), cnpj))
            corrige(m_txtCNPJ, cnpj ? clientes::MsgCnpjInvalido : clientes::MsgCpfInvalido, ui::Icon::Information);
    });
}

void frmClientes::cmdNovo_Click()
{
    if (modo() == ui::Modo::Novo) {
        ui::Ampulheta a;
        if (grava()) m_cmdNovo->setFocus();
        return;
    }
    ui::Ampulheta a;
    trata(QStringLiteral("cmdNovo_Click"), [&] {
        m_Data1->requery();
        releia();
        const auto codigo = clientes::ProximoCodigo(m_banco);
        if (!codigo) {
            informa(clientes::MsgSemCodigo);
            return;
        }
        setModo(ui::Modo::Novo);
        clientes::Caixas vazio;
        vazio.codigo = clientes::FormataCodigo(*codigo);
        vazio.tipo = QStringLiteral("F");
        vazio.limite = clientes::TextoLimite({});
        mostra(vazio);
        setWindowTitle(clientes::Titulo);
        m_SSTab1->setCurrentIndex(0);
        m_txtNome->setFocus();
    });
}

void frmClientes::cmdAlterar_Click()
{
    if (modo() == ui::Modo::Alteracao) {
        if (grava()) m_cmdAlterar->setFocus();
        return;
    }
    trata(QStringLiteral("cmdAlterar_Click"), [&] {
        if (!haLinhaPara(m_Data1->recordCount() != 0, temLinhaAtual(), clientes::MsgSemRegistroAlteracao,
                         clientes::MsgSelecioneAlteracao))
            return;
        setModo(ui::Modo::Alteracao);
        m_SSTab1->setCurrentIndex(0);
        m_txtNome->setFocus();
    });
}

// Turns the field named by a refusal into its widget, for grava to pass to corrige. Nenhum gives
// null. The switch has no default, so compilers can warn when a new Campo lacks its case.
QWidget *frmClientes::campo(clientes::Campo qual) const
{
    switch (qual) {
    case clientes::Campo::cboTipo:
        return m_cboTipo;
    case clientes::Campo::txtNome:
        return m_txtNome;
    case clientes::Campo::txtCNPJ:
        return m_txtCNPJ;
    case clientes::Campo::txtNascimento:
        return m_txtNascimento;
    case clientes::Campo::txtValorFace:
        return m_txtValorFace;
    case clientes::Campo::Nenhum:
        break;
    }
    return nullptr;
}

// Checks and stores the entry for both "&Gravar" buttons and for gravaEdicao. The result is true
// just when everything up to the reload went through; after a refusal the mode and the typed texts
// are unchanged.
bool frmClientes::grava()
{
    const bool novo = modo() == ui::Modo::Novo;
    return trata(novo ? QStringLiteral("cmdNovo_Click") : QStringLiteral("cmdAlterar_Click"), [&] {
        const clientes::Caixas c = caixas();
        const clientes::Verificacao v = clientes::VerificaCliente(c);
        if (!v.aprovada) {
            m_SSTab1->setCurrentIndex(0); // every box a refusal names is on the first tab
            corrige(campo(v.foco), v.mensagem, ui::Icon::Information);
            // The user has already seen the message. The exception leaves the block before
            // anything is stored and makes trata report failure to the caller.
            throw ui::ErroInformado{};
        }
        // The type as corrected by the check goes back into its box first, and caixas() is read
        // again on the next line, so the stored columns hold the corrected type and not the one in
        // c.
        m_cboTipo->setEditText(v.tipo);
        clientes::GravaCliente(m_banco, clientes::Colunas(caixas()),
                               novo ? std::nullopt : std::optional<QString>(c.codigo));
        // Reached just when the write did not throw, so a failed one leaves the entry open for
        // another try. The reload then looks up the same code to keep the stored client on screen.
        setModo(ui::Modo::Consulta);
        m_Data1->requery();
        releia(c.codigo);
    });
}

bool frmClientes::gravaEdicao()
{
    return grava();
}

// Nothing has been written at this point, so redrawing from the current row is enough to discard
// the entry.
void frmClientes::abandonaEdicao()
{
    setModo(ui::Modo::Consulta);
    Data1_Reposition();
    m_cmdFechar->setFocus();
}

void frmClientes::cmdFechar_Click()
{
    ui::Ampulheta a;
    fechaOuAbandona();
}

void frmClientes::cmdExcluir_Click()
{
    ui::Ampulheta a;
    trata(QStringLiteral("cmdExcluir_Click"), [&] {
        if (haLinhaPara(m_Data1->recordCount() != 0, temLinhaAtual(), clientes::MsgSemRegistroExclusao,
                        clientes::MsgSelecioneExclusao)) {
            const QString codigo = m_txtCodigo->text();
            if (confirma(clientes::PerguntaExclusao(codigo, m_txtNome->text()))) {
                clientes::ExcluiCliente(m_banco, codigo);
                m_Data1->requery();
                releia();
            }
        }
        m_cmdExcluir->setFocus();
    });
}

void frmClientes::cmdBuscar_Click()
{
    trata(QStringLiteral("cmdBuscar_Click"), [&] {
        // Must run before Abre, as it describes the search. Each entry gives a caption, a column
        // of Clientes and a length; the lengths match the boxes here: 60 for the name, 8 for the
        // code, 18 for a CNPJ, 14 for a telephone.
        busca::Prepara({{QStringLiteral("Cliente"), QStringLiteral("Nome"), QStringLiteral("60")},
                        {QStringLiteral("Código"), QStringLiteral("Codigo"), QStringLiteral("8")},
                        {QStringLiteral("CPF/CNPJ"), QStringLiteral("CPF"), QStringLiteral("18")},
                        {QStringLiteral("Telefone"), QStringLiteral("Telefone"), QStringLiteral("14")}},
                       QStringLiteral("Clientes"));
        busca::Abre()(this);
        // The choice comes back through this shared variable, not as a return value. The boxes are
        // redrawn just when the chosen code is found in the present record set.
        if (Tessar::RetornoBusca != Tessar::NadaEscolhido) {
            if (m_Data1->findFirst(QStringLiteral("Codigo = ?"), {busca::ValorRetorno(Tessar::RetornoBusca)}))
                Data1_Reposition();
        }
        m_cmdBuscar->setFocus();
    });
}

void frmClientes::relatorio(const QString &arquivo, const QString &formula)
{
    m_rptClientes.setSelectionFormula(formula);
    Tessar::ExibeRelatorioDaJanela(m_rptClientes, this, windowTitle(), arquivo);
}

void frmClientes::cmdFicha_Click()
{
    trata(QStringLiteral("cmdFicha_Click"), [&] {
        const QString codigo = m_txtCodigo->text();
        // No code means no client on screen, and without one the selection would match nothing
        // useful.
        if (codigo.isEmpty()) return;
        relatorio(QStringLiteral("cli001.rpt"), QStringLiteral("{CLIENTES.CODIGO}= ") + db::quote(codigo));
    });
}

void frmClientes::cmdCheques_Click()
{
    trata(QStringLiteral("cmdCheques_Click"), [&] {
        const QString codigo = m_txtCodigo->text();
        if (codigo.isEmpty()) return;
        if (!Tessar::ObjAcesso().TemPermissao(clientes::AreaCheques, QStringLiteral("R"))) return;
        if (!confirma(clientes::PerguntaCheques)) return;
        relatorio(QStringLiteral("che006.rpt"), QStringLiteral("{CHEQUES_RECEBIDOS.RESPONSAVEL}=") + db::quote(codigo));
    });
}

void frmClientes::cmdRelatorio_Click()
{
    frmRelClientes relatorios(this);
    relatorios.exec();
}

void frmClientes::cmdInserirDataHora_Click()
{
    trata(QStringLiteral("cmdInserirDataHora_Click"), [&] {
        if (!emEdicao()) return;
        // setPlainText replaces the whole text, drops the undo history and puts the cursor at the
        // start. The move to the end on the next line lets the user go on typing there.
        m_txtAnotacoes->setPlainText(clientes::CarimboDataHora(m_txtAnotacoes->toPlainText(), os::now()));
        m_txtAnotacoes->moveCursor(QTextCursor::End);
    });
}

// --- Photograph -----------------------------------------------------------------------

void frmClientes::StatusFoto()
{
    trata(QStringLiteral("StatusFoto"), [&] {
        const QString caminho = m_txtfoto->text();
        if (caminho.isEmpty()) {
            m_lblstatusfoto->setText(clientes::TxtSemFoto);
            m_lblstatusfoto->show();
            m_imgfoto->hide();
            return;
        }
        // The picture box holds a picture only when it loaded from this path (txtfoto_Change).
        // A file that exists shows its picture box, even empty when the file is no readable
        // picture (that goes to the error reporter): "not found" is for a missing file only.
        if (m_imgfoto->property("caminho").toString() == caminho || QFileInfo(caminho).isFile()) {
            m_lblstatusfoto->hide();
            m_imgfoto->show();
        } else {
            m_lblstatusfoto->setText(clientes::TxtNaoEncontrado);
            m_lblstatusfoto->show();
            m_imgfoto->hide();
        }
    });
}

bool frmClientes::focusNextPrevChild(bool next)
{
    // During an entry Tab and Enter turn the tabs: when the next box in the order stands on the
    // hidden tab, that tab is shown and the box takes the focus (Qt skips the boxes of a hidden page).
    QWidget *atual = QApplication::focusWidget();
    // Hiding the page left moves the focus on by itself: that move is Qt's own.
    for (QWidget *w = atual; emEdicao() && w && isAncestorOf(w) && atual->isVisible();) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == atual) break;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || w->focusProxy()) continue;
        if (w->isVisible()) break;
        for (int aba = 0; aba < m_SSTab1->count(); ++aba) {
            QWidget *pagina = m_SSTab1->widget(aba);
            if (aba == m_SSTab1->currentIndex() || !pagina->isAncestorOf(w) || !w->isVisibleTo(pagina)) continue;
            m_SSTab1->setCurrentIndex(aba);
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return ui::Janela::focusNextPrevChild(next);
}

void frmClientes::txtfoto_Change()
{
    ui::Ampulheta a;
    trata(QStringLiteral("txtfoto_Change"), [&] {
        const QString caminho = m_txtfoto->text();
        const clientes::Foto f = clientes::Carrega(caminho);
        // Never the previous client's picture: the box is emptied before anything else.
        m_imgfoto->clear();
        m_imgfoto->setProperty("caminho", QString());
        if (f.estado == clientes::Estado::Carregada) {
            const QSize tamanho = clientes::TamanhoNoCadastro(f.imagem.size());
            m_imgfoto->setScaledContents(tamanho != f.imagem.size());
            m_imgfoto->resize(tamanho);
            m_imgfoto->setPixmap(QPixmap::fromImage(f.imagem));
            m_imgfoto->setProperty("caminho", caminho);
        }
        StatusFoto();
        if (f.estado == clientes::Estado::Ilegivel) throw clientes::ImagemIlegivel(f);
    });
}

void frmClientes::cmdfoto_Click()
{
    ui::Ampulheta a;
    trata(QStringLiteral("cmdfoto_Click"), [&] {
        StatusFoto();
        frmBusca_Foto picker(this);
        // Copied before abreEm, since selecting a file in the picker writes into txtfoto. The copy
        // keeps the path the client had when the button was pressed.
        const QString caminho = m_txtfoto->text();
        if (!caminho.isEmpty()) {
            const QFileInfo info(caminho);
            // If the folder no longer exists, the picker opens where it starts by default instead.
            if (info.absoluteDir().exists()) picker.abreEm(info.absolutePath(), info.fileName());
        }
        // Has to be set before exec: the picker overwrites txtfoto with each preview, and its
        // "&Cancelar" restores the path remembered here.
        Caminho = caminho;
        picker.exec();
        StatusFoto();
    });
}
