/*
 * Collects one cheque line from a CMC7 reader in a small modal dialog and hands the outcome back
 * through the shared Tessar::LeituraCMC. Loading puts the "no reading" mark there; a complete
 * reading or a cancel overwrites it just before the dialog ends, so the caller looks at it after
 * exec() returns. A text of the wrong length changes nothing there and keeps the dialog open for
 * another pass.
 */
#include "cheques/frmCMC.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/Controles.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Twips.h"
#include "cheques/CMC7.h"
#include "shell/services/Tessar.h"

frmCMC::frmCMC(QWidget *parent)
    : ui::Janela(QStringLiteral("frmCMC"), parent)
{
    ui::defineMoldura(this, ui::Moldura::Fixa);
    setWindowTitle(QStringLiteral("Leitura de Código de Barras"));
    setModal(true);
    setFixedSize(ui::twipsToPixels(9240), ui::twipsToPixels(1785));

    m_label1 =
        new QLabel(QStringLiteral("Passe o cheque através do leitor de códigos de barras padrão CMC7"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAlignment(Qt::AlignCenter);
    QFont negrito = m_label1->font();
    negrito.setBold(true);
    m_label1->setFont(negrito);

    m_txtCMC = new QLineEdit(this);
    m_txtCMC->setObjectName(QStringLiteral("txtCMC"));
    // The cap equals the length that cmdOk_Click demands, so surplus characters from the reader
    // are cut off here and a reading that fails the length test there is a short one.
    m_txtCMC->setMaxLength(cheques::TamanhoCMC7);
    QFont grande = m_txtCMC->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    m_txtCMC->setFont(grande);

    m_cmdFechar = ui::botao(this, "cmdFechar", "&Cancelar");
    m_cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Enter presses "&Ok", so a reader that ends its line with Enter confirms it.
    m_cmdOk->setDefault(true);

    ui::dispoeDialogo(this, {m_label1, m_txtCMC}, {m_cmdFechar, m_cmdOk});

    // Esc is "&Cancelar" (which marks the cheque "CANC"); only the close box leaves the reader armed.
    setBotaoCancelar(m_cmdFechar);

    connect(m_cmdOk, &QPushButton::clicked, this, &frmCMC::cmdOk_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmCMC::cmdFechar_Click);
}

void frmCMC::carrega()
{
    // Without this reset, leaving by the close box would hand back whatever an earlier reading had
    // left in the shared value.
    trata(QStringLiteral("Form_Load"), [&] { Tessar::LeituraCMC = Tessar::SemLeituraCMC; });
}

void frmCMC::cmdOk_Click()
{
    trata(QStringLiteral("cmdOk_Click"), [&] {
        const QString leitura = m_txtCMC->text();
        if (leitura.isEmpty()) {
            ui::msgBox(QStringLiteral("A leitura ainda não foi concluída !"), ui::Buttons::Ok,
                       ui::Icon::Exclamation, windowTitle(), 1, this);
            devolveFoco(m_txtCMC);
        } else if (leitura.size() == cheques::TamanhoCMC7) {
            Tessar::LeituraCMC = leitura;
            accept();
        } else {
            ui::msgBox(
                QStringLiteral("A leitura ainda não foi concluída corretamente, favor tentar novamente !"),
                ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle(), 1, this);
            // A partial reading is wiped, because the next pass would otherwise be appended to it
            // and fail as well.
            m_txtCMC->clear();
            devolveFoco(m_txtCMC);
        }
    });
}

void frmCMC::cmdFechar_Click()
{
    trata(QStringLiteral("cmdFechar_Click"), [&] {
        // The mark is set before reject() ends exec(), since the caller tests it right afterwards.
        Tessar::LeituraCMC = Tessar::LeituraCancelada;
        reject();
    });
}
