/*
 * Drives a list window whose source, captions and report come from a Descricao, while derived
 * windows supply the dialog, the field writing and the search condition. A command checks that it
 * may run, lets the dialog edit, writes through the one recordset m_Data1 and then brings model
 * and grid up to date. The flag releAposEntrada decides whether an entry ends in a full reread or
 * keeps the place in the open recordset. carrega() opens that recordset; if it fails, m_Data1
 * stays null and the handlers test for it.
 */
#include "mailing/JanelaLista.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Grade.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Relatorio.h"
#include "shell/services/Tessar.h"
#include "mailing/FonteAberta.h"

namespace mailing
{

JanelaLista::JanelaLista(const Descricao &descricao, QWidget *parent)
    : ui::Janela(descricao.nome, parent), m_descricao(descricao)
{
    setWindowTitle(descricao.titulo);
    ui::defineMoldura(this, ui::Moldura::Livre);
    resize(ui::twipsToPixels(9120), ui::twipsToPixels(5865));

    auto *quadroGrade = new QGroupBox(this);
    m_modelo = new db::RecordsetModel(nullptr, this);
    m_DBGrid1 = new ui::Grade(quadroGrade, QStringLiteral("DBGrid1"), m_modelo);
    m_DBGrid1->setAlternatingRowColors(false);
    (new QVBoxLayout(quadroGrade))->addWidget(m_DBGrid1);

    ui::botoes(this, {{m_cmdNovo, "cmdNovo", "&Novo"},
                      {m_cmdAlterar, "cmdAlterar", "&Alterar"},
                      {m_cmdExcluir, "cmdExcluir", "&Excluir"},
                      {m_cmdLista, "cmdLista", descricao.legendaImpressao},
                      {m_cmdFechar, "cmdFechar", "&Fechar"}});
    auto *quadroLoc = new QGroupBox(this);
    m_txtLoc = new QLineEdit(quadroLoc);
    m_txtLoc->setObjectName(QStringLiteral("txtLoc"));
    m_txtLoc->setMaxLength(50);
    m_txtLoc->setFont(QFont(QStringLiteral("Verdana"), 8));
    QLabel *lblLoc = ui::rotulo(quadroLoc, QStringLiteral("F4 - &Localizar"), m_txtLoc);
    lblLoc->setObjectName(QStringLiteral("Label2"));
    auto *vLoc = new QVBoxLayout(quadroLoc);
    vLoc->addWidget(lblLoc);
    vLoc->addWidget(m_txtLoc);

    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {m_cmdNovo, m_cmdAlterar, m_cmdExcluir, m_cmdLista})
        botoes->addWidget(b);
    botoes->addWidget(quadroLoc, 1);
    botoes->addWidget(m_cmdFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(quadroGrade, 1);
    layout->addLayout(botoes);
    setBotaoCancelar(m_cmdFechar);

    connect(m_cmdNovo, &QPushButton::clicked, this, &JanelaLista::cmdNovo_Click);
    connect(m_cmdAlterar, &QPushButton::clicked, this, &JanelaLista::cmdAlterar_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &JanelaLista::cmdExcluir_Click);
    connect(m_cmdLista, &QPushButton::clicked, this, &JanelaLista::cmdLista_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &JanelaLista::cmdFechar_Click);
    // Searches at each change of the text, without waiting for Enter.
    connect(m_txtLoc, &QLineEdit::textChanged, this, &JanelaLista::txtLoc_Change);
}

JanelaLista::~JanelaLista()
{
    // The model is a child of the window and is destroyed after the members, so it must let go of
    // the recordset before m_Data1 is freed.
    m_modelo->setRecordset(nullptr);
}

void JanelaLista::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        m_banco = db::Database::open(Tessar::ArquivoDados());
        m_Data1 = std::make_unique<db::Recordset>(m_banco, m_descricao.fonte);
        m_modelo->setRecordset(m_Data1.get());
        AtzGrid();
        mostraAtual();
    });
}

void JanelaLista::mostraAtual()
{
    m_DBGrid1->mostraLinhaAtual(m_colunaAtual);
}

// False also when the load failed, so callers need no null test of their own.
bool JanelaLista::haLinhaAtual() const
{
    return m_Data1 && m_Data1->hasCurrentRow();
}

// The caller must have called addNew() or edit() first. If writing the fields or the update
// throws, the pending edit is cancelled, so the recordset is not left half edited, and the error
// goes on to the command's trata.
void JanelaLista::gravaLinha(bool novo)
{
    try {
        escreveCampos(novo);
        m_Data1->update();
    } catch (...) {
        m_Data1->cancelUpdate();
        throw;
    }
}

void JanelaLista::acrescentaLinha()
{
    // No bookmark is kept on this path, since terminaEntrada() rereads the source anyway.
    if (m_descricao.releAposEntrada) {
        m_Data1->addNew();
        gravaLinha(true);
        return;
    }
    // The new row shows at the end of the list; the row current before stays current.
    const bool haviaAtual = haLinhaAtual();
    const db::Recordset::Bookmark antes = haviaAtual ? m_Data1->bookmark() : db::Recordset::Bookmark();
    m_Data1->addNew();
    gravaLinha(true);
    // With no row current before, as in an empty list, there is no bookmark to return to and the
    // first row becomes current.
    if (haviaAtual)
        m_Data1->setBookmark(antes);
    else
        m_Data1->moveFirst();
}

// With releAposEntrada the list is reread even after a cancelled dialog; without it, a cancelled
// dialog leaves the grid untouched.
void JanelaLista::terminaEntrada(bool gravou)
{
    if (m_descricao.releAposEntrada) {
        m_Data1->requery();
        m_modelo->refresh();
        mostraAtual();
    } else if (gravou) {
        m_modelo->refresh();
        mostraAtual();
    }
}

void JanelaLista::cmdNovo_Click()
{
    trata(QStringLiteral("cmdNovo_Click"), [&] {
        // Called only for its error when the load failed; the reference it returns is not used.
        mailing::Aberta(m_Data1);
        if (!preparaNovo()) return;
        const bool gravou = editaNoDialogo();
        if (gravou) acrescentaLinha();
        terminaEntrada(gravou);
    });
}

void JanelaLista::cmdAlterar_Click()
{
    trata(QStringLiteral("cmdAlterar_Click"), [&] {
        if (!guarda(Acao::Alterar)) return;
        preparaAlteracao();
        const bool gravou = editaNoDialogo();
        if (gravou) {
            // The row is located again after the dialog, because edit() acts on whichever row is
            // current. If it is not found, nothing is written and the list is not refreshed.
            if (!achaAlterada()) return;
            m_Data1->edit();
            gravaLinha(false);
        }
        terminaEntrada(gravou);
    });
}

void JanelaLista::cmdExcluir_Click()
{
    trata(QStringLiteral("cmdExcluir_Click"), [&] {
        if (!guarda(Acao::Excluir)) return;
        if (!confirma(perguntaExclusao())) return;
        // Noted before the deletion and the reread, which lose the place; aposExclusao() receives
        // it to choose the next current row.
        const int posicao = m_Data1->absolutePosition();
        m_Data1->deleteCurrent();
        m_Data1->requery();
        m_modelo->refresh();
        aposExclusao(posicao);
        mostraAtual();
    });
}

void JanelaLista::cmdLista_Click()
{
    trata(QStringLiteral("cmdLista_Click"), [&] {
        if (!guarda(Acao::Imprimir)) return;
        m_Report.setSelectionFormula(formulaRelatorio());
        Tessar::ExibeRelatorioDaJanela(m_Report, this, windowTitle(), m_descricao.relatorio);
    });
}

void JanelaLista::cmdFechar_Click()
{
    // The qualified name calls QDialog's own version directly, passing over an override of
    // reject().
    QDialog::reject();
}

void JanelaLista::txtLoc_Change()
{
    trata(QStringLiteral("txtLoc_Change"), [&] {
        if (!m_Data1) return;
        // No criterion for the typed text means no search, and the current row stays.
        const std::optional<mailing::Criterio> criterio = criterioBusca(m_txtLoc->text());
        // A search that finds nothing leaves the current row where it was.
        if (criterio && m_Data1->findFirst(criterio->condicao, criterio->parametros)) mostraAtual();
    });
}

} // namespace mailing
