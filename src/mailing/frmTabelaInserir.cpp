/*
 * Asks for the date and the reason of one holiday and exchanges them with the caller as text in
 * the shared Tessar::Feriado. carrega() takes the values over and at once puts the cancel marker
 * in the date, so the caller sees a save only if Command1_Click() has replaced it. The date is
 * normalised when its box loses the focus and again just before the check. Writing to the table is
 * left to the caller.
 */
#include "mailing/frmTabelaInserir.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/Controles.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/MaskedEdit.h"
#include "shell/services/Documentos.h"
#include "shell/services/Tessar.h"
#include "mailing/TabelaFeriados.h"

frmTabelaInserir::frmTabelaInserir(QWidget *parent) : ui::Janela(QStringLiteral("frmTabelaInserir"), parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Feriado"));
    ui::defineMoldura(this, ui::Moldura::Fixa);
    const QFont verdana(QStringLiteral("Verdana"), 10);

    auto *quadro = new QGroupBox(this);
    quadro->setObjectName(QStringLiteral("Frame1"));
    m_txtCodigo = ui::caixaData(quadro, "txtCódigo", 0);
    m_txtCodigo->setFont(verdana);
    m_txtNome = new QLineEdit(quadro);
    m_txtNome->setObjectName(QStringLiteral("txtNome"));
    m_txtNome->setMaxLength(50);
    m_txtNome->setFont(verdana);
    m_txtNome->setMinimumWidth(340);
    auto *grade = new QGridLayout(quadro);
    ui::linhaDeCampos(grade, ui::Legenda::Acima, 0, {{"&Data", m_txtCodigo}, {"&Motivo", m_txtNome}});
    grade->setColumnStretch(1, 1);

    m_Command1 = ui::botao(this, "Command1", "F2 - &Gravar");
    m_Command2 = ui::botao(this, "Command2", "&Cancelar");
    QVBoxLayout *layout = ui::dispoeDialogo(this, {quadro}, {m_Command2, m_Command1});
    // The window keeps the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(m_txtCodigo, m_txtNome);
    setTabOrder(m_txtNome, m_Command1);
    setTabOrder(m_Command1, m_Command2);

    setBotaoCancelar(m_Command2);
    filtraTeclas(m_txtCodigo, Tessar::FiltroTecla(QStringLiteral("D")));
    aoPerderFoco(m_txtCodigo, [this] { txtCodigo_LostFocus(); });
    normalizaAoSair(m_txtNome, [this] { txtNome_LostFocus(); });
    ui::installEnterAsTab(this);
    ui::installKeyPreview(this, [this](QKeyEvent *tecla) { return Form_KeyDown(tecla); });
    connect(m_Command1, &QPushButton::clicked, this, &frmTabelaInserir::Command1_Click);
    connect(m_Command2, &QPushButton::clicked, this, &frmTabelaInserir::Command2_Click);
}

void frmTabelaInserir::carrega()
{
    trata(QStringLiteral("Form_Load"), [&] {
        m_txtNome->setText(Tessar::Feriado.Motivo);
        // Both boxes must be filled before the marker is stored below; the other way round the
        // date box would show the marker. Afterwards the original date exists only in the box.
        m_txtCodigo->setText(Tessar::Feriado.Data);
        // From here every way out but a save hands back the marker.
        Tessar::Feriado.Data = Tessar::FeriadoCancelado;
        m_txtCodigo->setFocus();
    });
}

bool frmTabelaInserir::Form_KeyDown(QKeyEvent *tecla)
{
    // Only F2 on its own saves; with Shift, Ctrl or another modifier the key is left alone. The
    // method returns true even when the entry is refused, since the key has been dealt with.
    if (tecla->key() != Qt::Key_F2 || tecla->modifiers() != Qt::NoModifier) return false;
    trata(QStringLiteral("Form_KeyDown"), [&] { Command1_Click(); });
    return true;
}

void frmTabelaInserir::txtCodigo_LostFocus()
{
    trata(QStringLiteral("txtCódigo_LostFocus"), [&] {
        // A partly typed year ("25/12/24__") is read as the two digits typed.
        const QString texto = m_txtCodigo->text().remove(QLatin1Char('_'));
        const QString formatado = mailing::FormataData(texto);
        // The comparison is with the stripped text, not with what the box holds. If FormataData()
        // gives the text back unchanged, the box is not rewritten and keeps the mask's blanks, so
        // an unfinished date can be continued.
        if (formatado != texto) m_txtCodigo->setText(formatado);
    });
}

void frmTabelaInserir::txtNome_LostFocus()
{
    trata(QStringLiteral("txtNome_LostFocus"), [&] { ui::maiusculas(m_txtNome); });
}

void frmTabelaInserir::Command1_Click()
{
    trata(QStringLiteral("Command1_Click"), [&] {
        // F2 can arrive while the date box still has the focus, before its focus handler has run.
        // The call brings the date into its final form first, and the text is read only after it.
        txtCodigo_LostFocus();
        const QString data = m_txtCodigo->text();
        if (const auto falha = mailing::ConfereFeriado(data, m_txtNome->text())) {
            // The cast gives both branches the common type QWidget *, as the two boxes are of
            // different classes. The box at fault is handed over with the message, and the return
            // leaves the dialog open with Tessar::Feriado still holding the marker.
            corrige(falha->campo == mailing::FalhaFeriado::Motivo ? static_cast<QWidget *>(m_txtNome) : m_txtCodigo,
                    falha->mensagem, ui::Icon::Information);
            return;
        }
        // Replacing the marker is what tells frmTabelas::editaNoDialogo() that the user saved. The
        // date stays text here and is converted when the row is written.
        Tessar::Feriado.Data = data;
        Tessar::Feriado.Motivo = m_txtNome->text();
        accept();
    });
}

void frmTabelaInserir::Command2_Click()
{
    trata(QStringLiteral("Command2_Click"), [&] {
        // The marker is there since carrega(); setting it again keeps the cancelled answer
        // independent of what ran before. Unlike the receipt dialog, no question is asked.
        Tessar::Feriado.Data = Tessar::FeriadoCancelado;
        QDialog::reject();
    });
}
