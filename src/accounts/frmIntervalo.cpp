#include "accounts/frmIntervalo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/os/Os.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/MaskedEdit.h"
#include "shell/services/Rotinas.h"
#include "accounts/Caixas.h"
#include "accounts/Contas.h"

frmIntervalo::frmIntervalo(IntervaloDatas &intervalo, QWidget *parent)
    : ui::Janela(QStringLiteral("frmIntervalo"), parent), m_intervalo(intervalo)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Intervalo de Datas"));
    setModal(true);

    auto *quadro = new QGroupBox(this);
    quadro->setObjectName(QStringLiteral("Frame1"));
    m_txtDesde = contas::caixaData(quadro, "txtDesde");
    m_txtAte = contas::caixaData(quadro, "txtAté");
    auto *grade = new QGridLayout(quadro);
    auto *l1 = new QLabel(QStringLiteral("&Desde:"), quadro);
    l1->setBuddy(m_txtDesde);
    auto *l2 = new QLabel(QStringLiteral("&Até:"), quadro);
    l2->setBuddy(m_txtAte);
    grade->addWidget(l1, 0, 0);
    grade->addWidget(m_txtDesde, 0, 1);
    grade->addWidget(l2, 0, 2);
    grade->addWidget(m_txtAte, 0, 3);
    grade->setColumnStretch(4, 1);

    m_cmdCancelar = new QPushButton(QStringLiteral("[ESC]  &Cancelar"), this);
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cmdCancelar->setToolTip(QStringLiteral("Fechar esta tela"));
    m_cmdOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdOk->setToolTip(QStringLiteral("Selecionar o registro"));
    for (QPushButton *b : {m_cmdCancelar, m_cmdOk})
        b->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_cmdCancelar);
    botoes->addStretch();
    botoes->addWidget(m_cmdOk);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(quadro);
    layout->addLayout(botoes);
    setFixedSize(layout->totalMinimumSize().expandedTo(QSize(ui::twipsToPixels(4500), 0)));

    setBotaoCancelar(m_cmdCancelar);
    ui::installEnterAsTab(this);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmIntervalo::cmdOk_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmIntervalo::cmdCancelar_Click);
}

void frmIntervalo::Form_Load()
{
    trata(QStringLiteral("Form_Load"), [&] {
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
        const QDate inicio = *Tessar::ConverteData(m_txtDesde->text());
        const QDate fim = *Tessar::ConverteData(m_txtAte->text());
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
        m_intervalo.Data_Fim = QDate(9999, 1, 1);
        done(QDialog::Rejected);
    });
}
