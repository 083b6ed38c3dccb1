#include "cheques/frmEscolhaConta.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/os/Os.h"
#include "platform/widgets/Controles.h"
#include "shell/services/Tessar.h"

frmEscolhaConta::frmEscolhaConta(QWidget *parent)
    : ui::Janela(QStringLiteral("frmEscolhaConta"), parent)
{
    ui::defineMoldura(this, ui::Moldura::Fixa);
    setWindowTitle(QStringLiteral("Escolher Conta de Destino"));
    setModal(true);

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));

    QPalette destaque = palette();
    destaque.setColor(QPalette::WindowText, destaque.color(QPalette::Highlight));

    // Both callers always pass an explanation; a blank one leaves the label empty.
    m_label2 = new QLabel(m_frame);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setWordWrap(true);
    m_label2->setPalette(destaque);
    m_label2->setMinimumWidth(360);

    m_label1 = new QLabel(QStringLiteral("Escolha uma Conta"), m_frame);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont negrito = m_label1->font();
    negrito.setBold(true);
    m_label1->setFont(negrito);
    m_label1->setPalette(destaque);

    m_cboConta = new QComboBox(m_frame);
    m_cboConta->setObjectName(QStringLiteral("cboConta"));
    m_cboConta->setEditable(false);
    m_label1->setBuddy(m_cboConta);

    auto *noQuadro = new QVBoxLayout(m_frame);
    noQuadro->addWidget(m_label2);
    noQuadro->addWidget(m_label1);
    noQuadro->addWidget(m_cboConta);

    // No default button: Enter in the list chooses nothing by accident, as the dialog has none.
    m_cmdFechar = ui::botao(this, "cmdFechar", "&Cancelar");
    m_cmdOk = ui::botao(this, "cmdOk", "     &OK     ", "Selecionar o registro");

    QVBoxLayout *layout = ui::dispoeDialogo(this, {m_frame}, {m_cmdFechar, m_cmdOk});
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setBotaoCancelar(m_cmdFechar);

    connect(m_cmdOk, &QPushButton::clicked, this, &frmEscolhaConta::cmdOk_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmEscolhaConta::cmdFechar_Click);
}

void frmEscolhaConta::Form_Activate()
{
    // Every showing reads the accounts again, not only the first: the same chooser may be shown
    // once more after an account was chosen.
    if (primeiraAtivacao()) leContas();
}

// Reported under the load's name, which it is on each showing.
void frmEscolhaConta::leContas()
{
    // Emptied before anything can fail, so that a failed load never hands back an earlier show's account.
    Conta.clear();
    trata(QStringLiteral("Form_Load"), [&] {
        if (!StrDescricao.trimmed().isEmpty()) m_label2->setText(StrDescricao);
        m_cboConta->clear();
        db::Database banco =
            db::Database::open(Tessar::ArquivoDados());
        db::Recordset rs(banco, QStringLiteral("Select * From Contas_Tipos Order By Nome"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            m_cboConta->addItem(rs.value(QStringLiteral("CODIGO")).toString() + QStringLiteral(" - ") +
                                rs.value(QStringLiteral("NOME")).toString());
        if (m_cboConta->count() > 0) m_cboConta->setCurrentIndex(0);
    });
}

void frmEscolhaConta::cmdOk_Click()
{
    trata(QStringLiteral("cmdOk_Click"), [&] {
        // From "001 - Nome" this keeps "001". With an empty list the current text is empty, so the
        // dialog is accepted with Conta still "", and the caller has to look at Conta as well as
        // at the result.
        Conta = m_cboConta->currentText().left(3);
        accept();
    });
}

void frmEscolhaConta::cmdFechar_Click()
{
    // Conta is left as Form_Load set it, that is, empty.
    reject();
}
