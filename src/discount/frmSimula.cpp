/*
 * Keeps a scratch list of cheques in SIMULA behind two faces, a grid and an entry form, which
 * share one cell of the window and are swapped by the mode. The text of the boxes is the working
 * state: leaving a box gathers them through caixas(), passes them to the functions of the discount
 * namespace and writes the resulting strings back. Saving sends the same texts through MontaLinha
 * to an insert or an update, then rereads the list. The list commands use the recordset directly,
 * so carrega() has to succeed before them. The total in the heading travels apart, through a timer
 * and a background read.
 */
#include "discount/frmSimula.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/widgets/Grade.h"
#include "platform/os/Os.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/Leitura.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Documentos.h"
#include "shell/services/ExecutaSQL.h"
#include "shell/services/Relatorio.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "discount/JanelaDesconto.h"

namespace
{

using discount::TituloSimula;

// Grid columns, in the list query's order.
enum Coluna { DtBase, Vencimento, VencReal, Valor, VrDesagio, Iof, Liquido, Taxa, Prazo, PrazoD, Id };

} // namespace

// Builds the controls only. The database and the recordset come later, in carrega(), so until then
// the grid shows a model with no source.
frmSimula::frmSimula(QWidget *parent) : ui::Janela(QStringLiteral("frmSimula"), parent)
{
    setWindowTitle(TituloSimula);
    criaControles();
}

// Defaulted here and not in the header, where db::Recordset is only declared: unique_ptr needs the
// complete type to delete it.
frmSimula::~frmSimula() = default;

void frmSimula::criaControles()
{
    // Sizes are given in twips, 1440 to the inch. At 15 twips to the pixel the window measures 788
    // by 536.
    setFixedSize(ui::twipsToPixels(11820), ui::twipsToPixels(8040));
    auto *geral = new QVBoxLayout(this);
    geral->setContentsMargins(0, 0, 0, 6);
    m_lblTotal = discount::criaFaixaTitulo(this, geral, QStringLiteral("Cálculo Rápido de Deságio"), false);

    auto *meio = new QGridLayout;
    meio->setContentsMargins(8, 0, 8, 0);
    geral->addLayout(meio, 1);

    m_frGridCheque = new QFrame(this);
    m_frGridCheque->setObjectName(QStringLiteral("frGridCheque"));
    m_modelo = new db::RecordsetModel(nullptr, this);
    m_dgrCheques = new ui::Grade(m_frGridCheque, QStringLiteral("dgrCheques"), m_modelo);
    (new QVBoxLayout(m_frGridCheque))->addWidget(m_dgrCheques);
    // A double click takes the same path as the alter button, with the same checks for an empty
    // list or no current row.
    connect(m_dgrCheques, &QTableView::doubleClicked, this, [this] { cmdAlterar_Click(); });
    // The sum of the face values follows each move of the list, once the grid has painted.
    m_relogioTotal = new QTimer(this);
    m_relogioTotal->setSingleShot(true);
    // A zero interval fires on the next pass of the event loop, and start() on a pending timer
    // restarts it. Several row moves inside one handler therefore end in a single call of
    // dtCheque_Reposition().
    m_relogioTotal->setInterval(0);
    connect(m_relogioTotal, &QTimer::timeout, this, &frmSimula::dtCheque_Reposition);
    // The empty qOverload picks the start() without arguments, which keeps the interval set above;
    // the other overloads would take one from the caller.
    connect(m_modelo, &db::RecordsetModel::currentRowChanged, m_relogioTotal, qOverload<>(&QTimer::start));
    meio->addWidget(m_frGridCheque, 0, 0);

    m_frEditCheque = new QFrame(this);
    m_frEditCheque->setObjectName(QStringLiteral("frEditCheque"));
    m_frEditCheque->setFrameShape(QFrame::StyledPanel);
    auto *campos = new QGridLayout(m_frEditCheque);
    campos->setContentsMargins(16, 16, 16, 16);
    campos->setHorizontalSpacing(10);
    campos->setRowStretch(4, 1);
    // Places a box under its caption and hands it back as a plain QLineEdit. The date boxes are
    // created and stored first because their members need the MaskedEdit type, which this return
    // value no longer carries.
    auto caixa = [&](QLineEdit *c, const char *nome, const QString &rotulo, int linha, int coluna, bool calculada) {
        c->setParent(m_frEditCheque);
        c->setObjectName(QLatin1String(nome));
        ui::campo(campos, ui::Legenda::Acima, linha * 2, coluna, rotulo, c);
        if (calculada) ui::fundoCinza(c);
        return c;
    };
    m_txtDataBase = ui::caixaData(m_frEditCheque, "txtDataBase", 0);
    caixa(m_txtDataBase, "txtDataBase", QStringLiteral("Data &Base"), 0, 0, false);
    m_txtVencimento = ui::caixaData(m_frEditCheque, "txtVencimento", 0);
    caixa(m_txtVencimento, "txtVencimento", QStringLiteral("&Vencimento"), 0, 1, false);
    m_txtVencimentoReal = ui::caixaData(m_frEditCheque, "txtVencimentoReal", 0);
    caixa(m_txtVencimentoReal, "txtVencimentoReal", QStringLiteral("Vencimento Real"), 0, 2, true);
    ui::caixaCalculada(m_txtVencimentoReal);
    m_txtVencimentoReal->setAlignment(Qt::AlignCenter);
    m_txtPrazo = caixa(new QLineEdit, "txtPrazo", QStringLiteral("Prazo"), 0, 3, true);
    ui::caixaCalculada(m_txtPrazo);
    m_txtPrazo->setAlignment(Qt::AlignCenter);
    // This 0 stands until cmdNovo_Click() puts in Tessar::DMais or cmdAlterar_Click() puts in the
    // stored value.
    m_txtD = caixa(new QLineEdit(QStringLiteral("0")), "txtD", QStringLiteral("&D+"), 0, 4, false);
    m_txtD->setMaxLength(8);
    m_txtD->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    filtraTeclas(m_txtD, Tessar::FiltroTecla(QStringLiteral("N")));

    m_txtValorFace = caixa(new QLineEdit(QStringLiteral("0,00")), "txtValorFace", QStringLiteral("&Valor Face"), 1, 0, false);
    m_txtValorFace->setMaxLength(14);
    m_txtTaxa = caixa(new QLineEdit(QStringLiteral("0,00")), "txtTaxa", QStringLiteral("&Taxa (%)"), 1, 1, false);
    m_txtTaxa->setMaxLength(8);
    m_txtTaxa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    filtraTeclas(m_txtTaxa, Tessar::FiltroTecla(QStringLiteral("M")));
    m_txtDesagio = caixa(new QLineEdit, "txtDesagio", QStringLiteral("Deságio"), 1, 2, true);
    ui::caixaCalculada(m_txtDesagio);
    m_txtIof = caixa(new QLineEdit, "txtIof", QStringLiteral("IOF"), 1, 3, true);
    m_txtIof->setReadOnly(true);
    m_txtLiquido = caixa(new QLineEdit, "txtLiquido", QStringLiteral("Líquido"), 1, 4, true);
    m_txtLiquido->setReadOnly(true);
    QFont negrito = m_txtLiquido->font();
    negrito.setBold(true);
    m_txtLiquido->setFont(negrito);
    for (QLineEdit *c : {m_txtDesagio, m_txtIof, m_txtLiquido})
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The same cell as the grid's frame: aplicaModo() must keep exactly one of the two visible, or
    // they would overlap.
    meio->addWidget(m_frEditCheque, 0, 0);

    // D+ shares the due date's handler, so a change in either box works out the real due date
    // again. The rate leaves the dates alone and goes straight to Calc_Desagio().
    aoPerderFoco(m_txtDataBase, [this] { txtDataBase_LostFocus(); });
    aoPerderFoco(m_txtVencimento, [this] { txtVencimento_LostFocus(); });
    aoPerderFoco(m_txtD, [this] { txtVencimento_LostFocus(); });
    aoPerderFoco(m_txtTaxa, [this] { Calc_Desagio(); });
    aoPerderFoco(m_txtValorFace, [this] { txtValorFace_LostFocus(); });
    // The real due date is filled by code, so the term hangs on textChanged, which setText() and
    // clear() also emit when the text differs, and not on the loss of focus.
    connect(m_txtVencimentoReal, &QLineEdit::textChanged, this, &frmSimula::txtVencimentoReal_Change);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(8, 0, 8, 0);
    geral->addLayout(botoes);
    for (QPushButton *b :
         ui::botoes(this, {{m_cmdNovo, "cmdNovo", {}, "Cadastrar novo cheque"},
                           {m_cmdAlterar, "cmdAlterar", {}, "Alterar o cheque selecionado"},
                           {m_cmdExcluir, "cmdExcluir", "&Excluir", "Excluir o cheque selecionado"},
                           {m_cmdOpcoes, "cmdOpcoes", "&Limpar"},
                           {m_cmdLista, "cmdLista", "&Listagem", "Imprimir um relatório"},
                           {m_cmdSoma, "cmdSoma", "&Somatória", "Imprimir um relatório"},
                           {m_cmdFechar, "cmdFechar", {}, "Fechar a tela atual"}})) {
        b->setMinimumWidth(ui::twipsToPixels(1300));
        if (b == m_cmdFechar) botoes->addStretch(); // the close command stands apart, at the right
        botoes->addWidget(b);
    }
    legendasRegistro(m_cmdNovo, m_cmdAlterar, m_cmdFechar);
    connect(m_cmdNovo, &QPushButton::clicked, this, &frmSimula::cmdNovo_Click);
    connect(m_cmdAlterar, &QPushButton::clicked, this, &frmSimula::cmdAlterar_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &frmSimula::cmdExcluir_Click);
    connect(m_cmdOpcoes, &QPushButton::clicked, this, &frmSimula::cmdOpcoes_Click);
    connect(m_cmdLista, &QPushButton::clicked, this, &frmSimula::cmdLista_Click);
    connect(m_cmdSoma, &QPushButton::clicked, this, &frmSimula::cmdSoma_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmSimula::cmdFechar_Click);
    setBotaoCancelar(m_cmdFechar);
    ui::installEnterAsTab(this);
    // Comes last because aplicaModo() reaches into both frames and the buttons, which must all
    // exist by now.
    aplicaModo(ui::Modo::Consulta);
}

void frmSimula::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        ui::Ampulheta ampulheta;
        m_banco = db::Database::open(Tessar::ArquivoDados());
        discount::CarregaTaxas(m_banco);
        Tessar::FormataNumerico(m_txtValorFace, 0);
        // The query's column order must agree with the Coluna enum: AtzGrid() sets widths and
        // hides columns by position, not by name.
        m_dtCheque = std::make_unique<db::Recordset>(m_banco, discount::SqlListaSimula + discount::OrdemListaSimula);
        // The model gets a bare pointer; the recordset still belongs to m_dtCheque.
        m_modelo->setRecordset(m_dtCheque.get());
        m_rptCheques.setParentWidget(this);
        // The rate offered to a new cheque starts from the default value at load and then follows
        // the last one saved, in grava().
        m_ultimaTaxa = db::Currency();
    });
}

// The first activation places the window and dresses the grid; later ones reread the list, so rows
// changed elsewhere in the meantime show up.
void frmSimula::Form_Activate()
{
    trata(QStringLiteral("Form_Activate"), [&] {
        if (primeiraAtivacao()) {
            if (const QScreen *tela = screen()) {
                const QRect area = tela->availableGeometry();
                // Centres the window, then lifts it by 240 twips. On a 1920 by 1080 area, centred
                // at (959, 539), a window of 788 by 536 has its own centre at (393, 267), so it
                // goes to (566, 272) and, 16 pixels higher, to (566, 256).
                move(area.center() - rect().center() - QPoint(0, ui::twipsToPixels(240)));
            }
            // The load has just read the list: reading it again would only repeat the same rows.
            AtzGrid();
            m_dgrCheques->mostraLinhaAtual();
            m_relogioTotal->start();
            return;
        }
        atualizaLista();
    });
}

void frmSimula::aplicaModo(ui::Modo modo)
{
    const bool lista = modo == ui::Modo::Consulta;
    m_frGridCheque->setVisible(lista);
    m_frEditCheque->setVisible(!lista);
    // The button that opened an entry is also the one that saves it, so it stays enabled in its
    // own mode while the opposite one is disabled. In list mode both are open.
    m_cmdNovo->setEnabled(modo != ui::Modo::Alteracao);
    m_cmdAlterar->setEnabled(modo != ui::Modo::Novo);
    for (QPushButton *b : {m_cmdExcluir, m_cmdOpcoes, m_cmdLista, m_cmdSoma})
        b->setEnabled(lista);
}

// Handed as a callback to the due date and interest calculations, which can then ask about
// holidays without holding this window's database.
bool frmSimula::ehFeriado(const QDate &data)
{
    return Tessar::ExisteFeriado(m_banco, data);
}

// Takes the texts as they stand, with no parsing. The computed boxes go along, so MontaLinha
// receives the figures shown on the screen.
discount::CaixasSimula frmSimula::caixas() const
{
    discount::CaixasSimula c;
    c.dataBase = m_txtDataBase->text();
    c.vencimento = m_txtVencimento->text();
    c.vencimentoReal = m_txtVencimentoReal->text();
    c.prazo = m_txtPrazo->text();
    c.dMais = m_txtD->text();
    c.valorFace = m_txtValorFace->text();
    c.taxa = m_txtTaxa->text();
    c.desagio = m_txtDesagio->text();
    c.iof = m_txtIof->text();
    c.liquido = m_txtLiquido->text();
    return c;
}

// --- The entry boxes --------------------------------------------------------------------

void frmSimula::txtDataBase_LostFocus()
{
    trata(QStringLiteral("txtDataBase_LostFocus"), [&] {
        // An empty message means the date was accepted. Otherwise the calculation is skipped and
        // the result boxes keep their earlier figures.
        const QString aviso = discount::ChecaDataBase(m_txtDataBase->text());
        if (!aviso.isEmpty()) {
            corrige(m_txtDataBase, aviso, ui::Icon::Information);
            return;
        }
        Calc_Desagio();
    });
}

// Serves the due date box, the D+ box and the loading of a row in cmdAlterar_Click(). An empty due
// date ends it with the other boxes untouched.
void frmSimula::txtVencimento_LostFocus()
{
    trata(QStringLiteral("txtVencimento_LostFocus"), [&] {
        using S = discount::PassoVencimento::Situacao;
        const auto feriado = [this](const QDate &d) { return ehFeriado(d); };
        const discount::PassoVencimento p = discount::CalculaVencimento(caixas(), feriado);
        switch (p.situacao) {
        case S::Vazio:
            return;
        case S::DataInvalida: {
            // Lives to the end of this block, so it spans both the validation and the return of
            // the focus.
            Corrigindo corrigindo(this);
            Tessar::ValidaData(m_txtVencimento->text());
            devolveFoco(m_txtVencimento);
            return;
        }
        case S::AnteriorDataBase:
            // The date as CalculaVencimento returned it is shown before the warning, so the user
            // corrects the date that was actually compared.
            m_txtVencimento->setText(p.vencimento);
            corrige(m_txtVencimento, Tessar::MsgVencimentoAnterior, ui::Icon::Information);
            return;
        case S::Calculado:
            m_txtVencimento->setText(p.vencimento);
            // The D+ box keeps what the user typed or the row stored: only "&Novo" puts the default.
            m_txtVencimentoReal->setText(p.vencimentoReal);
            // Must follow the setText() above: that call runs txtVencimentoReal_Change() at once
            // when the text changes, so txtPrazo already holds the new term when Calc_Desagio()
            // gathers the boxes.
            Calc_Desagio();
            return;
        }
    });
}

void frmSimula::txtVencimentoReal_Change()
{
    trata(QStringLiteral("txtVencimentoReal_Change"), [&] {
        // With no term to give, for example while a date is blank, the box keeps its old text.
        // LimparCampos() therefore has to empty it on its own.
        if (const auto prazo = discount::Prazo(m_txtVencimentoReal->text(), m_txtDataBase->text()))
            m_txtPrazo->setText(*prazo);
    });
}

void frmSimula::txtValorFace_LostFocus()
{
    trata(QStringLiteral("txtValorFace_LostFocus"), [&] {
        using discount::ValorFace;
        // The check also receives the base date, because one outcome sends the user there, without
        // a message, instead of calculating.
        switch (discount::ChecaValorFace(m_txtValorFace->text(), m_txtDataBase->text())) {
        case ValorFace::Vazio:
            corrige(m_txtValorFace, QStringLiteral("Informe um valor !"), ui::Icon::Information);
            return;
        case ValorFace::Invalido:
            corrige(m_txtValorFace, QStringLiteral("Informe um valor válido !"), ui::Icon::Information);
            return;
        case ValorFace::VaiDataBase:
            devolveFoco(m_txtDataBase);
            return;
        case ValorFace::Calcula:
            Calc_Desagio();
            return;
        }
    });
}

void frmSimula::Calc_Desagio()
{
    trata(QStringLiteral("Calc_Desagio"), [&] {
        const auto feriado = [this](const QDate &d) { return ehFeriado(d); };
        // The discount:: prefix is needed: the bare name would find this method and not the
        // function that does the arithmetic.
        const discount::ResultadoSimula r = discount::Calc_Desagio(caixas(), Tessar::IOF, feriado);
        // The three results are optional one by one; a missing one leaves its box as it was.
        if (r.desagio) m_txtDesagio->setText(*r.desagio);
        if (r.iof) m_txtIof->setText(*r.iof);
        if (r.liquido) m_txtLiquido->setText(*r.liquido);
    });
}

void frmSimula::LimparCampos()
{
    trata(QStringLiteral("LimparCampos"), [&] {
        // The casts give the list a single element type. Prazo comes after the real due date,
        // whose clearing runs the handler that may write a term. D+, rate and IOF are not emptied:
        // both entry commands fill them afterwards.
        for (QLineEdit *c : {static_cast<QLineEdit *>(m_txtDataBase), m_txtValorFace,
                             static_cast<QLineEdit *>(m_txtVencimento), static_cast<QLineEdit *>(m_txtVencimentoReal),
                             m_txtLiquido, m_txtDesagio, m_txtPrazo})
            c->clear();
    });
}

// --- The list -----------------------------------------------------------------------------

void frmSimula::AtzGrid()
{
    trata(QStringLiteral("AtzGrid"), [&] {
        // A model without the list's columns has nothing to size or hide.
        if (m_modelo->columnCount() <= 2) return;
        // DtBase to Prazo, in the list query's order.
        static const ui::ColunaPosicional colunas[] = {
            {"Dt. Base", 1300},      {"Vencimento", 1300},     {"Venc. Real", 1300},
            {"Valor", 1200, true},   {"Deságio", 1200, true},  {"IOF", 1000, true},
            {"Líquido", 1200, true}, {"Taxa (%)", 1000, true}, {"Prazo", 850},
        };
        m_dgrCheques->defineColunas(colunas, ui::Grade::Cabecalhos::DepoisDasLarguras);
        // The nine entries above dress columns 0 to 8. PrazoD is 9 and Id is 10; Id is hidden but
        // must stay in the query, since the commands read it from the current row.
        m_dgrCheques->setColumnHidden(PrazoD, true);
        m_dgrCheques->setColumnHidden(Id, true);
    });
}

// The order matters: the recordset is read again first, the model then takes up the new rows, and
// only then are columns and current row set on the grid.
void frmSimula::atualizaLista()
{
    m_dtCheque->requery();
    m_modelo->refresh();
    AtzGrid();
    m_dgrCheques->mostraLinhaAtual();
    // Started by hand because the sum may have changed even when the current row has not moved.
    m_relogioTotal->start();
}

// Returns at once; the heading changes when the read ends. No rows gives LegendaTotal an empty
// QVariant. A failure arrives in a callback, outside the handler that asked, so it is thrown again
// inside trata to be reported like the others.
void frmSimula::dtCheque_Reposition()
{
    // Read aside, so that a large table never holds the window up.
    m_leituraTotal.select(
        m_banco, discount::SqlTotalSimula, {}, this,
        [this](const db::Rows &r) { m_lblTotal->setText(discount::LegendaTotal(r.count() ? r.at(0, QStringLiteral("total")) : QVariant())); },
        [this](const db::EngineError &e) { trata(QStringLiteral("dtCheque_Reposition"), [&] { throw e; }); });
}

// --- Commands -----------------------------------------------------------------------------

void frmSimula::cmdNovo_Click()
{
    trata(QStringLiteral("cmdNovo_Click"), [&] {
        // The first click opens an empty entry and the second, with the entry open, saves it.
        if (modo() == ui::Modo::Novo) {
            grava(true);
            return;
        }
        setModo(ui::Modo::Novo);
        LimparCampos();
        m_txtDataBase->setText(os::today().toString(QStringLiteral("dd/MM/yyyy")));
        m_txtD->setText(QString::number(Tessar::DMais));
        m_txtValorFace->setText(QStringLiteral("0,00"));
        m_txtIof->setText(QStringLiteral("0"));
        // Offers the rate of the last cheque saved since the load, as a run of cheques often
        // shares it.
        m_txtTaxa->setText(Tessar::textoSimplesMoeda(m_ultimaTaxa));
        // The base date already holds today, so typing starts at the due date.
        m_txtVencimento->setFocus(Qt::OtherFocusReason);
    });
}

void frmSimula::grava(bool novo)
{
    // Without a row, the result names the box at fault and the message for it. The box is looked
    // up by object name, so the names given in criaControles() must match those MontaLinha uses.
    // Nothing is written and the entry stays open.
    const discount::Gravacao g = discount::MontaLinha(caixas(), novo);
    if (!g.linha) {
        corrige(findChild<QWidget *>(g.campo), g.aviso, ui::Icon::Information);
        return;
    }
    int id = m_idAlteracao;
    if (novo)
        id = discount::InsereSimula(m_banco, *g.linha);
    else
        discount::AlteraSimula(m_banco, id, *g.linha);
    // An empty or unreadable rate leaves the remembered one alone.
    if (const auto taxa = Tessar::caixaVazia(m_txtTaxa->text()) ? std::nullopt
                                                                 : db::Currency::fromText(m_txtTaxa->text()))
        m_ultimaTaxa = *taxa;
    setModo(ui::Modo::Consulta);
    atualizaLista();
    // After the reread a new cheque leaves the list on its last row, while an altered one is found
    // again by id, as it may now stand at another place.
    if (novo)
        m_dtCheque->moveLast();
    else
        m_dtCheque->findFirst(QStringLiteral("id = ?"), {id});
    m_dgrCheques->mostraLinhaAtual();
    m_relogioTotal->start();
}

void frmSimula::cmdAlterar_Click()
{
    trata(QStringLiteral("cmdAlterar_Click"), [&] {
        // Two separate refusals: the first message is for an empty list, the second for a list
        // with no current row.
        if (!haLinhaPara(m_dtCheque->recordCount() != 0, !m_dtCheque->bof() && !m_dtCheque->eof(),
                         QStringLiteral("Não registros para alteração!"),
                         QStringLiteral("Selecione um registro para alteração!")))
            return;
        if (modo() == ui::Modo::Alteracao) {
            grava(false);
            return;
        }
        if (modo() != ui::Modo::Consulta) return;
        const int id = m_dtCheque->value(QStringLiteral("id")).toInt();
        // Reads the row from the table itself, so that CaixasDaLinha can ask for its columns by
        // name and a row deleted since the list was read is noticed here.
        const db::Rows linha = m_banco.select(QStringLiteral("SELECT * FROM SIMULA WHERE ID = ?"), {id});
        if (linha.count() == 0) {
            informa(QStringLiteral("Selecione um registro para alteração!"));
            return;
        }
        // Kept in a member because the save happens on a later click, in grava().
        m_idAlteracao = id;
        setModo(ui::Modo::Alteracao);
        LimparCampos();
        const discount::CaixasSimula c =
            discount::CaixasDaLinha([&](const QString &coluna) { return linha.at(0, coluna); });
        // The base date goes in before the real due date, whose change handler works out Prazo
        // from both. That is why Prazo is not set here.
        m_txtDataBase->setText(c.dataBase);
        m_txtVencimento->setText(c.vencimento);
        m_txtVencimentoReal->setText(c.vencimentoReal);
        m_txtValorFace->setText(c.valorFace);
        m_txtDesagio->setText(c.desagio);
        m_txtLiquido->setText(c.liquido);
        m_txtD->setText(c.dMais);
        m_txtTaxa->setText(c.taxa);
        m_txtIof->setText(c.iof);
        // setText() causes no loss of focus, so the handler is called directly. The stored figures
        // can thus be replaced by ones worked out with the present holidays and IOF.
        txtVencimento_LostFocus();
    });
}

void frmSimula::cmdExcluir_Click()
{
    trata(QStringLiteral("cmdExcluir_Click"), [&] {
        if (!haLinhaPara(m_dtCheque->recordCount() != 0, !m_dtCheque->bof() && !m_dtCheque->eof(),
                         QStringLiteral("Não há registros para exclusão !"),
                         QStringLiteral("Selecione um registro para exclusão !")))
            return;
        // Taken before the question, so the row deleted is the one that was current at the click.
        const int id = m_dtCheque->value(QStringLiteral("id")).toInt();
        if (!confirma(QStringLiteral("Confirma a exclusão deste registro ?"))) return;
        Tessar::ExecutaSQL(QStringLiteral("DELETE * FROM SIMULA WHERE ID = ?"), {id});
        atualizaLista();
    });
}

// Empties the whole table, so it asks only that the list have rows; no current row is needed.
void frmSimula::cmdOpcoes_Click()
{
    trata(QStringLiteral("cmdOpções_Click"), [&] {
        if (m_dtCheque->recordCount() == 0) {
            informa(QStringLiteral("Não há registros para exclusão !"));
            return;
        }
        if (!confirma(QStringLiteral("Confirma a exclusão de TODOS os registros da simulação ?"))) return;
        Tessar::ExecutaSQL(QStringLiteral("DELETE * FROM SIMULA"));
        atualizaLista();
    });
}

void frmSimula::imprime(const QString &pergunta, const QString &arquivo)
{
    if (!confirma(pergunta)) return;
    // Both reports share one control, which would keep a formula or sort order set earlier;
    // clearing them leaves the choice of rows to the report file.
    m_rptCheques.setSelectionFormula(QString());
    m_rptCheques.setSortFields({});
    Tessar::ExibeRelatorioDaJanela(m_rptCheques, this, TituloSimula, arquivo);
}

void frmSimula::cmdLista_Click()
{
    trata(QStringLiteral("cmdLista_Click"), [&] {
        imprime(QStringLiteral("Deseja visualizar a listagem dos cheques ?"), QStringLiteral("che007.rpt"));
    });
}

void frmSimula::cmdSoma_Click()
{
    trata(QStringLiteral("cmdSoma_Click"), [&] {
        imprime(QStringLiteral("Deseja visualizar a somatória dos cheques ?"), QStringLiteral("che008.rpt"));
    });
}

void frmSimula::cmdFechar_Click()
{
    fechaOuAbandona();
}

// Drops the entry without writing it: back to the list, boxes emptied, base date set to today
// again and the first row made current.
void frmSimula::abandonaEdicao()
{
    trata(QStringLiteral("Form_Unload"), [&] {
        setModo(ui::Modo::Consulta);
        atualizaLista();
        LimparCampos();
        m_txtDataBase->setText(os::today().toString(QStringLiteral("dd/MM/yyyy")));
        m_dtCheque->moveFirst();
        m_dgrCheques->mostraLinhaAtual();
    });
}
