/*
 * Lists the open cheques, marks or unmarks them for discount and settles the marked ones. One
 * record set, m_dtCheque, feeds the grid model and the navigator; marks are written straight to
 * the database by the discount functions, after which recarrega reads the list again. The rate and
 * D+ come from a panel that takes the grid's place, and cmdConfig_Click switches between the two.
 * The total is a separate query, started through a timer after moves and reloads.
 */
#include "discount/frmDesagio.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Grade.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Navegador.h"
#include "platform/widgets/NumericBox.h"
#include "platform/widgets/Trap.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Documentos.h"
#include "shell/services/Relatorio.h"
#include "shell/services/Tessar.h"
#include "discount/JanelaDesconto.h"

namespace
{

// Both captions belong to the same button, cmdConfig: the first while the grid shows, the second
// while the panel is open and a click saves it.
const QString LegendaConfigurar = QStringLiteral("Con&figurar Deságio");
const QString LegendaGravar = QStringLiteral("&Gravar Configuração");

// Grid columns, in the list query's order; the twentieth, Codigo, keeps the grid's defaults.
const ui::ColunaPosicional Colunas[] = {
    {"Deságio", 1000, false},     {"Valor", 1000, true},        {"Vr. Atual", 1000, true},
    {"Prazo", 800, false},        {"Desconto", 1000, true},     {"CPMF", 700, true},
    {"Código", 1000, false},      {"Responsável", 3000, false}, {"CPF/CNPJ", 1900, false},
    {"Sacado", 3000, false},      {"Banco", 800, false},        {"Agência", 950, false},
    {"Conta", 1000, false},       {"Cheque", 1000, false},      {"Dt. Base", 1100, false},
    {"Vencimento", 1100, false},  {"Venc. Real", 1100, false},  {"Status", 700, false},
    {"Observações", 2500, false},
};

} // namespace

frmDesagio::frmDesagio(QWidget *parent) : ui::Janela(QStringLiteral("frmDesagio"), parent)
{
    setWindowTitle(discount::TituloDesagio);
    ui::defineMoldura(this, ui::Moldura::FixaComMenu);
    criaControles();
}

// Defined here because destroying the record set held by m_dtCheque needs the complete type, which
// Recordset.h brings in.
frmDesagio::~frmDesagio() = default;

// The handlers run their bodies through here. An exception ends the body at the point where it was
// raised, so the steps after it do not run; the order of steps inside a body therefore decides
// what a failure leaves behind.
bool frmDesagio::trataSemLugar(const std::function<void()> &corpo)
{
    return ui::trap(QString(), corpo);
}

void frmDesagio::criaControles()
{
    setFixedSize(ui::twipsToPixels(14000), ui::twipsToPixels(7800));
    auto *geral = new QVBoxLayout(this);
    geral->setContentsMargins(0, 0, 0, 6);
    m_lblTotal = discount::criaFaixaTitulo(this, geral, QStringLiteral("Deságio de Cheques Recebidos"), true);

    auto *frGridCheque = new QFrame(this);
    frGridCheque->setObjectName(QStringLiteral("frGridCheque"));
    auto *lugar = new QGridLayout(frGridCheque);
    lugar->setContentsMargins(8, 0, 8, 0);
    geral->addWidget(frGridCheque, 1);

    // Text2, the grid and the configuration panel all sit in cell 0,0 of this layout. Text2 is
    // created first and so lies beneath the grid as its backdrop; cmdConfig_Click hides both when
    // the panel shows.
    m_text2 = new QLineEdit(frGridCheque);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setEnabled(false);
    m_text2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lugar->addWidget(m_text2, 0, 0);
    // The model starts without a record set; carrega attaches one once the database is open.
    m_modelo = new db::RecordsetModel(nullptr, this);
    m_dgrCheques = new ui::Grade(frGridCheque, QStringLiteral("dgrCheques"), m_modelo);
    lugar->addWidget(m_dgrCheques, 0, 0);
    connect(m_dgrCheques, &QTableView::doubleClicked, this, [this] { cmdDesagio_Click(); });
    // The total does not depend on the row: it follows the moves once the grid has painted.
    m_relogioTotal = new QTimer(this);
    // A zero-interval single shot fires when the event loop is free again. Starting it anew while
    // it is pending only restarts it, so a burst of row changes ends in one query for the total.
    m_relogioTotal->setSingleShot(true);
    m_relogioTotal->setInterval(0);
    connect(m_relogioTotal, &QTimer::timeout, this, &frmDesagio::dtCheque_Reposition);
    connect(m_modelo, &db::RecordsetModel::currentRowChanged, m_relogioTotal, qOverload<>(&QTimer::start));

    m_frConfig = new QFrame(frGridCheque);
    m_frConfig->setObjectName(QStringLiteral("frConfig"));
    auto *painel = new QGridLayout(m_frConfig);
    painel->setColumnStretch(3, 1);
    painel->setRowStretch(3, 1);
    auto *explica = new QLabel(QStringLiteral("Informe a taxa mensal e o número de dias para o sistema calcular o "
                                              "valor do deságio dos cheques marcados."),
                               m_frConfig);
    explica->setWordWrap(true);
    QPalette destaque = explica->palette();
    destaque.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    explica->setPalette(destaque);
    painel->addWidget(explica, 0, 0, 1, 4);
    m_txtTxMensal = new QLineEdit(QStringLiteral("0,00%"), m_frConfig);
    m_txtTxMensal->setObjectName(QStringLiteral("txtTxMensal"));
    m_txtTxMensal->setMaxLength(6);
    ui::setupNumericBox(m_txtTxMensal, 2);
    // The box always ends in its percent sign: the rate is its text without the last character.
    connect(m_txtTxMensal, &QLineEdit::editingFinished, this, [this] {
        // Typing "2,5" leaves "2,50%" in the box. A text that is no number stays as typed.
        if (const auto t = discount::TextoTaxaMensal(m_txtTxMensal->text())) m_txtTxMensal->setText(*t);
    });
    m_txtDias = new QLineEdit(m_frConfig);
    m_txtDias->setObjectName(QStringLiteral("txtDias"));
    filtraTeclas(m_txtDias, Tessar::FiltroTecla(QStringLiteral("N")));
    ui::linhaDeCampos(painel, ui::Legenda::Acima, 1, {{"&Taxa Mensal", m_txtTxMensal}, {"&D+", m_txtDias}});
    lugar->addWidget(m_frConfig, 0, 0);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(8, 0, 8, 0);
    geral->addLayout(botoes);
    m_navegacao = new ui::Navegador(this);
    m_navegacao->setObjectName(QStringLiteral("dtCheque"));
    // The navigator moves the record set itself, so the grid has to be told to follow.
    connect(m_navegacao, &ui::Navegador::reposicionado, this, [this] {
        m_dgrCheques->mostraLinhaAtual();
        m_relogioTotal->start();
    });
    botoes->addWidget(m_navegacao);
    botoes->addStretch();
    for (QPushButton *b : ui::botoes(this, {{m_cmdDesagio, "cmdDesagio", "&Deságio"},
                                            {m_cmdDesagioTodos, "cmdDesagioTodos", "Calcular &Todos"},
                                            {m_cmdConfig, "cmdConfig", LegendaConfigurar},
                                            {m_cmdRelatorio, "cmdRelatorio", "Gerar &Relatório"}}))
        botoes->addWidget(b);
    m_cmdDesagio->hide(); // never shown: its click is the mark toggle
    // The pair is unpacked by position: the cancel button first, then the confirming one.
    std::tie(m_cmdCancelar, m_cmdOk) = ui::botoesCancelaConfirma(this);
    botoes->addWidget(m_cmdCancelar);
    botoes->addWidget(m_cmdOk);
    connect(m_cmdDesagio, &QPushButton::clicked, this, &frmDesagio::cmdDesagio_Click);
    connect(m_cmdDesagioTodos, &QPushButton::clicked, this, &frmDesagio::cmdDesagioTodos_Click);
    connect(m_cmdConfig, &QPushButton::clicked, this, &frmDesagio::cmdConfig_Click);
    connect(m_cmdRelatorio, &QPushButton::clicked, this, &frmDesagio::cmdRelatorio_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmDesagio::cmdCancelar_Click);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmDesagio::cmdOk_Click);
    setBotaoCancelar(m_cmdCancelar);
    // F2, a double click on the grid and the hidden button all lead to the same toggle.
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, &frmDesagio::cmdDesagio_Click);
    ui::installEnterAsTab(this);
    m_frConfig->hide();
}

// The order matters: the database is opened before the record set that reads from it, and the
// record set exists before the model and the navigator get its plain pointer. Ownership stays with
// m_dtCheque.
void frmDesagio::carrega()
{
    trataSemLugar([&] {
        ui::Ampulheta ampulheta;
        m_banco = db::Database::open(Tessar::ArquivoDados());
        m_dtCheque =
            std::make_unique<db::Recordset>(m_banco, discount::SqlListaDesagio + discount::OrdemListaDesagio);
        m_modelo->setRecordset(m_dtCheque.get());
        m_navegacao->setRecordset(m_dtCheque.get());
        AtzGrid();
        m_dgrCheques->mostraLinhaAtual();
        m_relogioTotal->start();
        // These stay hidden until the panel is closed for the first time; cmdConfig_Click shows
        // them again.
        for (QWidget *w : {static_cast<QWidget *>(m_cmdDesagioTodos), static_cast<QWidget *>(m_cmdRelatorio),
                           static_cast<QWidget *>(m_cmdOk), static_cast<QWidget *>(m_navegacao)})
            w->hide();
    });
}

// The click is a toggle, so this opens the panel when it is closed.
void frmDesagio::Form_Activate()
{
    cmdConfig_Click();
}

void frmDesagio::AtzGrid()
{
    trataSemLugar([&] {
        // Without the list's columns there is nothing to lay out, and the headings and widths are
        // left alone.
        if (m_modelo->columnCount() <= 2) return;
        m_dgrCheques->defineColunas(Colunas, ui::Grade::Cabecalhos::DepoisDasLarguras);
    });
}

// The query runs again before the model refreshes, so that the grid shows the new rows. The row
// the user was on is not kept here: callers that care about it position the set afterwards.
void frmDesagio::recarrega()
{
    m_dtCheque->requery();
    m_modelo->refresh();
    AtzGrid();
    m_dgrCheques->mostraLinhaAtual();
    m_relogioTotal->start();
}

void frmDesagio::dtCheque_Reposition()
{
    // Read aside, so that a large register never holds the window up.
    m_leituraTotal.select(
        m_banco, discount::SqlTotalDesagio, {}, this,
        [this](const db::Rows &r) {
            // With no marked cheque the sum still answers one row, holding Null; that and an
            // answer without rows both reach the caption as an empty value and show as "R$ 0,00".
            m_lblTotal->setText(discount::LegendaTotalDesagio(r.count() ? r.at(0, QStringLiteral("Total")) : QVariant()));
        },
        [this](const db::EngineError &e) { trataSemLugar([&] { throw e; }); });
}

// The first click opens the panel and the next one saves it. Saving touches only m_config: cheques
// already marked keep the interest and term written at the time, until they are unmarked and
// marked again.
void frmDesagio::cmdConfig_Click()
{
    trataSemLugar([&] {
        if (!m_painel) {
            m_painel = true;
            m_frConfig->show();
            m_dgrCheques->hide();
            m_text2->hide();
            m_cmdConfig->setText(LegendaGravar);
            return;
        }
        m_painel = false;
        for (QWidget *w : {static_cast<QWidget *>(m_cmdDesagioTodos), static_cast<QWidget *>(m_cmdRelatorio),
                           static_cast<QWidget *>(m_cmdOk), static_cast<QWidget *>(m_navegacao)})
            w->show();
        m_frConfig->hide();
        m_text2->show();
        m_dgrCheques->show();
        m_cmdConfig->setText(LegendaConfigurar);
        // Last on purpose of order: a D+ that is refused raises an error here, and by then the
        // grid and the buttons are already back. The new rate stands in that case, with the
        // previous D+.
        discount::GravaConfig(m_config, m_txtTxMensal->text(), m_txtDias->text());
    });
}

// The rate of the configuration as a number; one that is no number is reported and counts as 0.
double frmDesagio::taxaOuZero()
{
    double taxa = 0;
    // When TaxaMensal raises, the assignment never happens and the rate keeps its initial 0.
    trataSemLugar([&] { taxa = discount::TaxaMensal(m_config); });
    return taxa;
}

// Toggles the mark of the current cheque. Removing a mark asks first; setting one does not.
void frmDesagio::cmdDesagio_Click()
{
    trataSemLugar([&] {
        // Left true by an earlier toggle whose cheque was not found again in the reloaded list;
        // cmdDesagioTodos_Click sets it back to false.
        if (m_buscaFalhou) {
            informa(QStringLiteral("Não cheques em aberto para deságio!"));
            return;
        }
        if (m_dtCheque->bof() || m_dtCheque->eof()) {
            informa(QStringLiteral("Selecione um cheque para deságio!"));
            return;
        }
        if (!m_config.informada()) {
            informa(QStringLiteral("Informe a configuração do deságio!"));
            cmdConfig_Click();
            return;
        }
        // Read before anything is written, because the reload further down loses the current row
        // and the code is what finds it again.
        const int codigo = m_dtCheque->value(QStringLiteral("Codigo")).toInt();
        bool achou = false;
        if (m_dtCheque->value(QStringLiteral("Desagio")).toString() == QLatin1String("*")) {
            if (!confirma(QStringLiteral("Deseja remover o deságio do cheque selecionado?"))) return;
            achou = discount::DesmarcaCheque(m_banco, codigo);
        } else {
            // A Null face value counts as 0 and so bears no interest.
            const auto valor = m_dtCheque->currency(QStringLiteral("Valor")).value_or(db::Currency());
            const auto base = discount::DataOuNada(m_dtCheque->value(QStringLiteral("DtBase")));
            const auto real = discount::DataOuNada(m_dtCheque->value(QStringLiteral("Venc_Real")));
            // For a face value of 1.000,00, 30 days between the dates, D+ 2 and 3 % a month: 32 x
            // (0,03 / 30 x 1.000) = 32,00 of interest. The mark then holds 32,00 as discount,
            // 968,00 as value after discount and 32 as term.
            const double juros = discount::JurosDesagio(valor, base, real, taxaOuZero(), m_config.dMais);
            achou = discount::MarcaCheque(m_banco, codigo,
                                          discount::CalculaMarca(valor, juros, base, real, m_config.dMais));
        }
        // No open cheque had the code at the moment of writing, for instance because it was
        // settled after the list was read. The list is not reloaded here.
        if (!achou) {
            informa(QStringLiteral("Ocorreu um erro no banco de dados!"));
            return;
        }
        recarrega();
        // Puts the user back on the cheque just toggled, and notes whether it is still listed.
        m_buscaFalhou = !m_dtCheque->findFirst(QStringLiteral("CODIGO = ?"), {codigo});
        m_dgrCheques->mostraLinhaAtual();
        m_relogioTotal->start();
    });
}

// Marks the cheques that have no mark yet; those already marked are passed over and keep their
// values. An empty list ends it without a message, before the configuration is asked for.
void frmDesagio::cmdDesagioTodos_Click()
{
    trataSemLugar([&] {
        ui::Ampulheta ampulheta;
        if (m_dtCheque->recordCount() == 0) return;
        if (!m_config.informada()) {
            informa(QStringLiteral("Informe a configuração do deságio!"));
            cmdConfig_Click();
            return;
        }
        // One batch in place of the toggle per row: the same marks, in one transaction.
        discount::MarcaTodos(m_banco, taxaOuZero(), m_config.dMais);
        recarrega();
        // There is no single cheque to return to after a batch, so the list starts again at its
        // first row.
        m_dtCheque->moveFirst();
        m_buscaFalhou = false;
        m_dgrCheques->mostraLinhaAtual();
    });
}

void frmDesagio::cmdRelatorio_Click()
{
    trataSemLugar([&] {
        if (!confirma(QStringLiteral("Confirma a impressão dos cheques em deságio ?"))) return;
        // The formula selects marked open cheques, the same condition as the query behind the
        // total.
        Tessar::ImprimeRelatorio(QStringLiteral("CHE003"), discount::FormulaDesagio, QString());
    });
}

void frmDesagio::cmdOk_Click()
{
    trataSemLugar([&] {
        if (!confirma(QStringLiteral("Deseja Confirmar o Deságio?") + QChar(13) +
                      QStringLiteral("Atenção: Os cheques serão liqüidados com o valor após o deságio!")))
            return;
        ui::Ampulheta ampulheta;
        // All marked cheques or, on an error, none: the error is reported and the window stays open.
        discount::ConfirmaDesagio(m_banco, discount::TaxaMensal(m_config));
        fecha();
    });
}

// Closing undoes nothing: marks were written to the database when they were set and are still
// there at the next opening. Only the settlement is left undone.
void frmDesagio::cmdCancelar_Click()
{
    fecha();
}
