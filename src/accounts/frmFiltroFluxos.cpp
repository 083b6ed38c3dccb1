/*
 * Collects the criteria for a movements filter in a modal dialog and hands them over through
 * shared state in Tessar. The constructor builds the boxes and wires their events; carrega then
 * clears the shared filter and puts both combos on their first entry. AjustaData checks a date box
 * each time it is called, on focus loss and again at confirmation. Only cmdOk_Click fills the
 * shared record, so a cancelled dialog leaves the filter as the loading cleared it.
 */
#include "accounts/frmFiltroFluxos.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <tuple>

#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"

frmFiltroFluxos::frmFiltroFluxos(QWidget *parent) : ui::Janela(QStringLiteral("frmFiltroFluxos"), parent)
{
    ui::defineMoldura(this, ui::Moldura::Fixa);
    setWindowTitle(QStringLiteral("Filtragem de Movimento"));
    setModal(true);

    // The geometry the movements window gives the dialog before showing it, in twips.
    auto *quadro = new QGroupBox(this);
    quadro->setObjectName(QStringLiteral("Frame1"));
    quadro->setGeometry(ui::twipsToPixels(120), ui::twipsToPixels(60), ui::twipsToPixels(7095),
                        ui::twipsToPixels(1400));
    m_txtDesde = ui::caixaData(quadro, QStringLiteral("txtDesde"));
    m_txtAte = ui::caixaData(quadro, QStringLiteral("txtAté"));
    m_cboTipo = new QComboBox(quadro);
    m_cboTipo->setObjectName(QStringLiteral("cboTipo"));
    m_cboTipo->addItems({QStringLiteral("(Todos!)"), QStringLiteral("Crédito"), QStringLiteral("Débito")});
    m_cboConcilia = new QComboBox(quadro);
    m_cboConcilia->setObjectName(QStringLiteral("cboConcilia"));
    m_cboConcilia->addItems(
        {QStringLiteral("(Todos!)"), QStringLiteral("Conciliado"), QStringLiteral("Não-Conciliado")});
    auto *grade = new QGridLayout(quadro);
    using enum ui::Legenda;
    ui::linhaDeCampos(grade, AoLado, 0, {{"&Desde:", m_txtDesde}, {"&Até:", m_txtAte}});
    ui::linhaDeCampos(grade, AoLado, 1, {{"&Tipo", m_cboTipo}, {"&Conciliação", m_cboConcilia}});
    grade->setColumnStretch(4, 1);

    // The buttons start 120 twips below the frame, and the window's fixed height is taken from the
    // bottom of the confirm button plus the same margin. A taller frame therefore moves everything
    // beneath it.
    const int topo = quadro->geometry().bottom() + ui::twipsToPixels(120);
    // The pair comes back with the cancel button first; the order in the tie must match it.
    std::tie(m_cmdCancelar, m_cmdOk) = ui::botoesCancelaConfirma(this);
    m_cmdCancelar->setGeometry(ui::twipsToPixels(3840), topo, ui::twipsToPixels(1635),
                               ui::twipsToPixels(420));
    m_cmdOk->setGeometry(ui::twipsToPixels(5580), topo, ui::twipsToPixels(1635), ui::twipsToPixels(420));
    setFixedSize(ui::twipsToPixels(7395), m_cmdOk->geometry().bottom() + ui::twipsToPixels(120));
    // Each call links one pair, so the five calls must stay in this order to form a single chain.
    setTabOrder(m_txtDesde, m_txtAte);
    setTabOrder(m_txtAte, m_cboTipo);
    setTabOrder(m_cboTipo, m_cboConcilia);
    setTabOrder(m_cboConcilia, m_cmdCancelar);
    setTabOrder(m_cmdCancelar, m_cmdOk);

    setBotaoCancelar(m_cmdCancelar);
    ui::installEnterAsTab(this);
    aoPerderFoco(m_txtDesde, [this] { DataPerdeFoco(m_txtDesde, QStringLiteral("txtDesde_LostFocus")); });
    aoPerderFoco(m_txtAte, [this] { DataPerdeFoco(m_txtAte, QStringLiteral("txtAté_LostFocus")); });
    connect(m_cmdOk, &QPushButton::clicked, this, &frmFiltroFluxos::cmdOk_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmFiltroFluxos::cmdCancelar_Click);
}

void frmFiltroFluxos::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        Tessar::LimpaFiltro();
        m_cboTipo->setCurrentIndex(0);
        m_cboConcilia->setCurrentIndex(0);
        m_txtDesde->setFocus();
    });
}

bool frmFiltroFluxos::AjustaData(ui::MaskedEdit *caixa)
{
    if (caixa->isEmpty()) return true;
    if (const auto data = Tessar::ConverteData(caixa->text())) {
        caixa->setText(data->toString(QStringLiteral("dd/MM/yyyy")));
        return true;
    }
    corrige(caixa, QStringLiteral("Data inválida !"), ui::Icon::Exclamation);
    return false;
}

void frmFiltroFluxos::DataPerdeFoco(ui::MaskedEdit *caixa, const QString &rotina)
{
    // Towards "&Confirmar" the confirmation checks the box, so its message shows once.
    if (QApplication::focusWidget() == m_cmdOk) return;
    // The result is dropped because AjustaData has already shown the message, and losing focus has
    // nothing further to stop.
    trata(rotina, [&] { AjustaData(caixa); });
}

void frmFiltroFluxos::cmdOk_Click()
{
    trata(QStringLiteral("cmdOk_Click"), [&] {
        // The test stops at the first wrong box, so one message shows at a time. The return leaves
        // only the lambda: accept is not reached, the dialog stays open and the shared filter is
        // untouched.
        if (!AjustaData(m_txtDesde) || !AjustaData(m_txtAte)) return;
        Tessar::RegistroFiltro filtro; // every field unset, as the loading left the record
        // The dereference relies on AjustaData having just converted this same text. An empty box
        // also passes that check, so it is tested again here and leaves its bound unset.
        if (!m_txtDesde->isEmpty()) filtro.Desde1 = *Tessar::ConverteData(m_txtDesde->text());
        if (!m_txtAte->isEmpty()) filtro.Ate1 = *Tessar::ConverteData(m_txtAte->text());
        // The filter receives the text shown, not the index: the entry at index 1 gives "Crédito".
        // Rewording a combo entry therefore changes the value that readers of the filter get.
        if (m_cboTipo->currentIndex() > 0) filtro.Texto1 = m_cboTipo->currentText();
        if (m_cboConcilia->currentIndex() > 0) filtro.Texto2 = m_cboConcilia->currentText();
        filtro.Ativo = true;
        // The record is assigned whole, replacing earlier criteria, and before accept, so that it
        // is ready when the dialog closes.
        Tessar::Filtro = filtro;
        Tessar::OrigemDoFiltro = Tessar::OrigemFiltro::Fluxos;
        accept();
    });
}

void frmFiltroFluxos::cmdCancelar_Click()
{
    trata(QStringLiteral("cmdCancelar_Click"), [&] { done(QDialog::Rejected); });
}
