/*
 * Builds a fixed-size dialog that takes a start code, an end code, an order and a report type, and
 * turns them into a sort field, a selection formula and a report file. The constructor creates the
 * controls and connects them, while carrega sets the defaults and opens the database that the
 * later look-ups read. A code can be typed or picked in the search window, and both ways end in
 * procura, which rewrites the code box and fills the name beside it. OK fills blank ends from the
 * client table, checks the range and only then shows the report.
 */
#include "clients/frmRelClientes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <tuple>

#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Leitura.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Relatorio.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "shell/services/frmBusca.h"
#include "clients/RelClientes.h"

namespace
{

using ui::twipsRect;
using ui::twipsToPixels;

// A caption at a point given in twips.
QLabel *rotulo(const QString &texto, QWidget *pai, int x, int y, QWidget *caixa = nullptr)
{
    QLabel *l = ui::rotulo(pai, texto, caixa);
    l->move(twipsToPixels(x), twipsToPixels(y));
    return l;
}

// The object name equals the member's name without its m_ prefix, so findChild can reach the box
// by it.
QLineEdit *caixa(const char *nome, QWidget *pai, QRect onde)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(onde);
    return c;
}

// One end of the range: under its caption at `topo` (twips), the code box, its look-up button and the
// name the code finds.
std::tuple<QLineEdit *, QPushButton *, QLineEdit *> pontaDaFaixa(QWidget *faixa, int topo, const char *codigo,
                                                                 const char *busca, const char *nome)
{
    rotulo(QStringLiteral("Código"), faixa, 120, topo);
    // Everything in a row hangs from topo: the caption sits on it and the boxes 240 twips lower.
    // With topo 240 the code box spans 480 to 840, and with 1200 it spans 1440 to 1800, inside the
    // frame's height of 1935.
    QLineEdit *txtCodigo = caixa(codigo, faixa, twipsRect(120, topo + 240, 1095, 360));
    // The same width that procura passes to FormataCodigo.
    txtCodigo->setMaxLength(8);
    QPushButton *cmdBusca = ui::botao(faixa, busca, {}, QStringLiteral("Buscar cliente"));
    cmdBusca->setGeometry(twipsRect(1260, topo + 240, 255, 360));
    QLineEdit *txtNome = caixa(nome, faixa, twipsRect(1560, topo + 240, 4215, 375));
    ui::caixaCalculada(txtNome);
    return {txtCodigo, cmdBusca, txtNome};
}

} // namespace

frmRelClientes::frmRelClientes(QWidget *parent) : ui::Janela(QStringLiteral("frmRelClientes"), parent)
{
    setWindowTitle(clientes::TituloRelatorio);
    ui::defineMoldura(this, ui::Moldura::Livre);
    setFixedSize(twipsToPixels(6120), twipsToPixels(3975));

    auto *faixa = new QGroupBox(this);
    faixa->setGeometry(twipsRect(120, 0, 5895, 1935));
    // The tuple's order is code box, button, name box. Both boxes have the same type, so swapping
    // them would still compile and would send the name into the code box.
    std::tie(m_txtini, m_cmdbuscaini, m_txtNomeIni) =
        pontaDaFaixa(faixa, 240, "txtini", "cmdbuscaini", "txtNomeIni");
    rotulo(QStringLiteral("a"), faixa, 120, 840);
    std::tie(m_txtfim, m_cmdbuscafim, m_txtNomeFim) =
        pontaDaFaixa(faixa, 1200, "txtfim", "cmdbuscafim", "txtNomeFim");

    auto *ordem = new QGroupBox(this);
    ordem->setGeometry(twipsRect(120, 1920, 5895, 1335));
    // Radio buttons with the same parent exclude each other, so reading m_optNumerico alone is
    // enough to know the order.
    m_optAlfabetico = new QRadioButton(QStringLiteral("&Alfabético"), ordem);
    m_optAlfabetico->setObjectName(QStringLiteral("optAlfabetico"));
    // The 4 is in pixels, subtracted after the conversion: the buttons start slightly above the
    // caption that shares their 240 twips.
    m_optAlfabetico->move(twipsToPixels(1680), twipsToPixels(240) - 4);
    m_optNumerico = new QRadioButton(QStringLiteral("&Numérico"), ordem);
    m_optNumerico->setObjectName(QStringLiteral("optNumerico"));
    m_optNumerico->move(twipsToPixels(3240), twipsToPixels(240) - 4);
    QLabel *lblOrdem = rotulo(QStringLiteral("&Ordenamento:"), ordem, 165, 240, m_optAlfabetico);
    QPalette azul = lblOrdem->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    lblOrdem->setPalette(azul);
    rotulo(QStringLiteral("Tipo Relatório"), ordem, 165, 600);
    m_cboRel = new QComboBox(ordem);
    m_cboRel->setObjectName(QStringLiteral("cboRel"));
    // The item's text, not its index, later selects the report file, so these texts also serve as
    // keys for ArquivoDoTipo.
    m_cboRel->addItems(clientes::Tipos);
    m_cboRel->setGeometry(twipsToPixels(180), twipsToPixels(840), twipsToPixels(5535), m_cboRel->sizeHint().height());

    m_cmdFechar = ui::botao(this, "cmdFechar", "&Cancelar");
    m_cmdFechar->setGeometry(twipsRect(3240, 3360, 1335, 495));
    m_cmdOk = ui::botao(this, "cmdOk", "&Ok         ", "Selecionar o registro");
    m_cmdOk->setGeometry(twipsRect(4680, 3360, 1335, 495));
    setBotaoCancelar(m_cmdFechar);

    aoPerderFoco(m_txtini, [this] { txtIni_LostFocus(); });
    aoPerderFoco(m_txtfim, [this] { txtFim_LostFocus(); });
    connect(m_cmdbuscaini, &QPushButton::clicked, this, &frmRelClientes::cmdbuscaini_Click);
    connect(m_cmdbuscafim, &QPushButton::clicked, this, &frmRelClientes::cmdbuscafim_Click);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmRelClientes::cmdOk_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmRelClientes::cmdFechar_Click);

    // Centring uses rect(), so it has to follow setFixedSize. Without a parent the primary screen
    // is used, and with no screen at all the window is not moved.
    if (const QScreen *tela = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

frmRelClientes::~frmRelClientes() = default;

void frmRelClientes::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        // The choices are made before the file is opened, so they are in place even when opening
        // fails.
        m_cboRel->setCurrentIndex(0);
        m_optNumerico->setChecked(true);
        m_banco = db::Database::open(Tessar::ArquivoDados());
    });
}

void frmRelClientes::procura(QLineEdit *codigo, QLineEdit *nome)
{
    // The box is rewritten first because the name is looked up by the formatted code, not by what
    // was typed.
    codigo->setText(Tessar::FormataCodigo(codigo->text(), 8));
    nome->setText(clientes::NomeDoCodigo(m_banco, codigo->text()));
}

void frmRelClientes::txtIni_LostFocus()
{
    trata(QStringLiteral("txtIni_LostFocus"), [&] { procura(m_txtini, m_txtNomeIni); });
}

void frmRelClientes::txtFim_LostFocus()
{
    trata(QStringLiteral("txtFim_LostFocus"), [&] { procura(m_txtfim, m_txtNomeFim); });
}

void frmRelClientes::busca(QLineEdit *codigo, QLineEdit *nome)
{
    busca::Prepara({{QStringLiteral("Cliente"), QStringLiteral("Nome"), QStringLiteral("60")},
                    {QStringLiteral("Código"), QStringLiteral("Codigo"), QStringLiteral("8")}},
                   QStringLiteral("CLIENTES"));
    busca::Abre()(this);
    // RetornoBusca is shared state outside this window, so it is read right after the search
    // returns. When nothing was chosen, both boxes keep their contents.
    if (Tessar::RetornoBusca == Tessar::NadaEscolhido) return;
    // The whole code of the chosen client, not its last six digits.
    codigo->setText(busca::ValorRetorno(Tessar::RetornoBusca));
    // Setting the text by code causes no loss of focus, so the name has to be refreshed here.
    procura(codigo, nome);
}

void frmRelClientes::cmdbuscaini_Click()
{
    trata(QStringLiteral("cmdbuscaini_Click"), [&] { busca(m_txtini, m_txtNomeIni); });
}

void frmRelClientes::cmdbuscafim_Click()
{
    trata(QStringLiteral("cmdbuscafim_Click"), [&] { busca(m_txtfim, m_txtNomeFim); });
}

void frmRelClientes::cmdOk_Click()
{
    ui::Ampulheta a;
    trata(QStringLiteral("cmdOk_Click"), [&] {
        // A box holding only blanks counts as empty. The table's first and last codes are fetched
        // only when at least one end is missing.
        if (m_txtini->text().trimmed().isEmpty() || m_txtfim->text().trimmed().isEmpty()) {
            const auto ends = clientes::PrimeiroEUltimo(m_banco);
            if (!ends) {
                informa(clientes::MsgSemClientes);
                // Leaves only the lambda, but nothing follows it in the slot, so no report is
                // shown.
                return;
            }
            // Each end is tested again on its own: with a start typed and the end blank, the start
            // stays and only the end receives ends->second.
            if (m_txtini->text().trimmed().isEmpty()) {
                m_txtini->setText(ends->first);
                procura(m_txtini, m_txtNomeIni);
            }
            if (m_txtfim->text().trimmed().isEmpty()) {
                m_txtfim->setText(ends->second);
                procura(m_txtfim, m_txtNomeFim);
            }
        }
        const auto formula = clientes::Formula(m_txtini->text(), m_txtfim->text());
        if (!formula) {
            // Finds which box to correct by building a formula from the start code paired with
            // itself. If that works, the start is acceptable and the end is at fault; otherwise
            // the start is corrected first, even if both are wrong.
            corrige(clientes::Formula(m_txtini->text(), m_txtini->text()) ? m_txtfim : m_txtini,
                    clientes::MsgCodigoInvalido, ui::Icon::Information);
            return;
        }
        // The report control is a member reused by each OK, so order and selection are both set
        // again before every display and nothing carries over from the previous report.
        m_rptRel.setSortFields({clientes::CampoOrdem(m_optNumerico->isChecked())});
        m_rptRel.setSelectionFormula(*formula);
        Tessar::ExibeRelatorioDaJanela(m_rptRel, this, windowTitle(),
                                       clientes::ArquivoDoTipo(m_cboRel->currentText()));
    });
}

void frmRelClientes::cmdFechar_Click()
{
    fecha();
}
