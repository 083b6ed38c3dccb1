/*
 * Offers the classifications in use and leaves the choice in two static members, which outlive the
 * dialog object. carrega resets them and puts the "all" entry at index 0; cmdOk_Click relies on
 * that position to tell "all" from a real classification. Cancelling leaves the reset values, so
 * to a caller it is the same as choosing all.
 */
#include "mailing/frmFiltroMala.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

#include "platform/db/Database.h"
#include "platform/widgets/Controles.h"
#include "shell/services/Tessar.h"

frmFiltroMala::frmFiltroMala(QWidget *parent) : ui::Janela(QStringLiteral("frmFiltroMala"), parent)
{
    setWindowTitle(QStringLiteral("Filtragem de Mala Direta"));
    ui::defineMoldura(this, ui::Moldura::Fixa);
    auto *quadro = new QGroupBox(this);
    quadro->setObjectName(QStringLiteral("Frame1"));
    m_cboclassif = new QComboBox(quadro);
    m_cboclassif->setObjectName(QStringLiteral("cboclassif"));
    m_cboclassif->setEditable(false);
    m_cboclassif->setMinimumWidth(200);
    QLabel *rotulo = ui::rotulo(quadro, QStringLiteral("Classificação"), m_cboclassif);
    auto *v = new QVBoxLayout(quadro);
    v->addWidget(rotulo);
    v->addWidget(m_cboclassif);

    // The pair is unpacked as cancel first, confirm second; swapping the members here would swap
    // the handlers connected below.
    std::tie(m_cmdCancelar, m_cmdOk) = ui::botoesCancelaConfirma(this);
    QVBoxLayout *layout = ui::dispoeDialogo(this, {quadro}, {m_cmdCancelar, m_cmdOk});
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setBotaoCancelar(m_cmdCancelar);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmFiltroMala::cmdOk_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmFiltroMala::cmdCancelar_Click);
}

void frmFiltroMala::carrega()
{
    // Reset before anything can fail: a failed load never hands back an earlier choice.
    classif.clear();
    Ativo = false;
    trata(QStringLiteral("Form_Load"), [&] {
        db::Database banco = db::Database::open(Tessar::ArquivoDados());
        const db::Rows rows = banco.select(QStringLiteral(
            "Select CLASSIFICAÇÃO From MALADIRETA Group by CLASSIFICAÇÃO Order by CLASSIFICAÇÃO"));
        // Emptied first so that loading again does not list the classifications twice.
        m_cboclassif->clear();
        m_cboclassif->addItem(QStringLiteral("(Todas Classificações)"));
        // Rows never given a classification have no text to show: they are listed under all.
        for (const QVariantList &linha : rows.values)
            if (linha.value(0).isValid() && !linha.value(0).isNull()) m_cboclassif->addItem(linha.value(0).toString());
        m_cboclassif->setCurrentIndex(0);
    });
}

void frmFiltroMala::cmdOk_Click()
{
    trata(QStringLiteral("cmdOk_Click"), [&] {
        // Index 0 is the "all" entry and -1 an empty box, as after a load that failed before
        // filling it. Both mean no filter.
        if (m_cboclassif->currentIndex() > 0) {
            classif = m_cboclassif->currentText();
            Ativo = true;
        } else {
            Ativo = false;
        }
        accept();
    });
}

void frmFiltroMala::cmdCancelar_Click()
{
    // The qualified call goes straight to QDialog, past any override of reject.
    trata(QStringLiteral("cmdCancelar_Click"), [&] { QDialog::reject(); });
}
