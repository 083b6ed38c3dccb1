/*
 * Asks for a start and an end date and writes them into an interval that belongs to the caller.
 * The constructor lays out the boxes and keeps a reference to that interval; carrega fills the
 * boxes with proposed dates. Confirming validates both texts, then their order, and only then
 * writes the two ends together. Cancelling also writes, but only the end date.
 */
#include "accounts/frmIntervalo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

#include "platform/os/Os.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Rotinas.h"
#include "accounts/Contas.h"

// The interval is held by reference, so it must outlive the dialog.
frmIntervalo::frmIntervalo(IntervaloDatas &intervalo, QWidget *parent)
    : ui::Janela(QStringLiteral("frmIntervalo"), parent), m_intervalo(intervalo)
{
    ui::defineMoldura(this, ui::Moldura::Fixa);
    setWindowTitle(QStringLiteral("Intervalo de Datas"));
    setModal(true);

    auto *quadro = new QGroupBox(this);
    quadro->setObjectName(QStringLiteral("Frame1"));
    m_txtDesde = ui::caixaData(quadro, QStringLiteral("txtDesde"));
    m_txtAte = ui::caixaData(quadro, QStringLiteral("txtAté"));
    auto *grade = new QGridLayout(quadro);
    ui::linhaDeCampos(grade, ui::Legenda::AoLado, 0, {{"&Desde:", m_txtDesde}, {"&Até:", m_txtAte}});
    grade->setColumnStretch(4, 1);

    std::tie(m_cmdCancelar, m_cmdOk) = ui::botoesCancelaConfirma(this);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_cmdCancelar);
    botoes->addStretch();
    botoes->addWidget(m_cmdOk);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(quadro);
    layout->addLayout(botoes);
    // The size comes from the layout's minimum, so this must follow the adding of the widgets.
    // Width is at least 4500 twips; the height of 0 lets the layout's own height win.
    setFixedSize(layout->totalMinimumSize().expandedTo(QSize(ui::twipsToPixels(4500), 0)));

    setBotaoCancelar(m_cmdCancelar);
    ui::installEnterAsTab(this);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmIntervalo::cmdOk_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmIntervalo::cmdCancelar_Click);
}

void frmIntervalo::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        // The date is read once, so both ends are worked out from the same day even around
        // midnight.
        const QDate hoje = os::today();
        m_txtDesde->setText(contas::PrimeiroDia(hoje).toString(QStringLiteral("dd/MM/yyyy")));
        m_txtAte->setText(contas::UltimoDia(hoje).toString(QStringLiteral("dd/MM/yyyy")));
    });
}

void frmIntervalo::cmdOk_Click()
{
    trata(QStringLiteral("cmdOk_Click"), [&] {
        // A wrong date keeps the dialog open on its box, and nothing is written until both pass.
        for (ui::MaskedEdit *caixa : {m_txtDesde, m_txtAte}) {
            Corrigindo corrigindo(this);
            if (!Tessar::ValidaData(caixa->text())) {
                devolveFoco(caixa);
                return;
            }
        }
        // Both dereferences rely on the loop above having passed these texts through ValidaData.
        const QDate inicio = *Tessar::ConverteData(m_txtDesde->text());
        const QDate fim = *Tessar::ConverteData(m_txtAte->text());
        // Equal dates pass, which gives an interval of a single day; only a start after the end is
        // refused.
        if (inicio > fim) {
            corrige(m_txtDesde, QStringLiteral("A data inicial não pode ser posterior à data final !"),
                    ui::Icon::Information);
            return;
        }
        m_intervalo.Data_Ini = inicio;
        m_intervalo.Data_Fim = fim;
        accept();
    });
}

void frmIntervalo::cmdCancelar_Click()
{
    trata(QStringLiteral("cmdCancelar_Click"), [&] {
        // Data_Ini keeps the value the caller had. The dialog answers Rejected although the
        // interval has changed, so a caller must not take that answer to mean that nothing was
        // written.
        m_intervalo.Data_Fim = QDate(9999, 1, 1);
        done(QDialog::Rejected);
    });
}
