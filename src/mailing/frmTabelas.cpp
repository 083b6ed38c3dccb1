/*
 * Maintains the holiday table by filling in the steps that mailing::JanelaLista leaves to each
 * list. A new or changed holiday passes through the shared Tessar::Feriado to frmTabelaInserir and
 * back, and escreveCampos() then puts it into the current row. The usual commands can also be
 * reached by key or double click, through the same handlers as the buttons.
 */
#include "mailing/frmTabelas.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/Grade.h"
#include "platform/widgets/KeyPreview.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "mailing/Localizar.h"
#include "mailing/TabelaFeriados.h"
#include "mailing/frmTabelaInserir.h"

frmTabelas::frmTabelas(QWidget *parent)
    : mailing::JanelaLista({QStringLiteral("frmTabelas"), QStringLiteral("Tabela de Feriados"),
                            QStringLiteral("&Listagem"), QStringLiteral("Feriados"), QStringLiteral("feriados.rpt"),
                            false},
                           parent)
{
    m_DBGrid1->horizontalHeader()->hide(); // the list has no header row
    ui::installKeyPreview(this, [this](QKeyEvent *tecla) { return Form_KeyDown(tecla); });
    connect(m_DBGrid1, &QTableView::doubleClicked, this, &frmTabelas::cmdAlterar_Click);
}

void frmTabelas::carrega()
{
    // Stays alive until the base class has finished loading, as it is destroyed at the end of this
    // method.
    ui::Ampulheta ampulheta;
    JanelaLista::carrega();
}

void frmTabelas::AtzGrid()
{
    trata(QStringLiteral("AtzGrid"), [&] {
        // The two definitions go by position, so they are applied only once the model has both
        // columns.
        if (m_modelo->columnCount() < 2) return;
        static const ui::ColunaPosicional colunas[] = {{"Data", 1300}, {"Motivo", 5400}};
        m_DBGrid1->defineColunas(colunas);
    });
}

bool frmTabelas::Form_KeyDown(QKeyEvent *tecla)
{
    // Qt reports the keypad's Enter, Insert and Delete with KeypadModifier, so that one is
    // tolerated. Ctrl+Delete or Shift+Enter is not taken here.
    if (tecla->modifiers() & ~Qt::KeypadModifier) return false;
    // The switch only picks the handler, so that the single call below runs whichever was chosen
    // inside trata().
    void (frmTabelas::*acao)() = nullptr;
    switch (tecla->key()) {
    case Qt::Key_Insert:
        acao = &frmTabelas::cmdNovo_Click;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        acao = &frmTabelas::cmdAlterar_Click;
        break;
    case Qt::Key_Delete:
        acao = &frmTabelas::cmdExcluir_Click;
        break;
    default:
        return false;
    }
    trata(QStringLiteral("Form_KeyDown"), [&] { (this->*acao)(); });
    return true;
}

bool frmTabelas::guarda(Acao acao)
{
    // Without a current row nothing happens and nothing is shown; the list prints without one.
    return acao == Acao::Imprimir || haLinhaAtual();
}

bool frmTabelas::preparaNovo()
{
    // Also removes the marker a cancelled entry leaves in the date; otherwise the dialog would
    // show it in the date box.
    Tessar::Feriado = {};
    return true;
}

void frmTabelas::preparaAlteracao()
{
    // The shared date is text because it also carries the cancel marker. A row without a date
    // gives an empty string.
    Tessar::Feriado.Data = m_Data1->value(QStringLiteral("DATA")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    Tessar::Feriado.Motivo = m_Data1->value(QStringLiteral("MOTIVO")).toString();
}

bool frmTabelas::editaNoDialogo()
{
    frmTabelaInserir dialogo(this);
    dialogo.exec();
    // The date tells a save from a cancel; the result of exec() is not used.
    return Tessar::Feriado.Data != Tessar::FeriadoCancelado;
}

void frmTabelas::escreveCampos(bool)
{
    // The text goes back to a real date for the column, and text that does not convert is stored
    // as null. New and changed rows are filled alike, so the parameter is ignored.
    const std::optional<QDate> data = Tessar::ConverteData(Tessar::Feriado.Data);
    m_Data1->setValue(QStringLiteral("DATA"), data ? QVariant(*data) : QVariant());
    m_Data1->setValue(QStringLiteral("MOTIVO"), Tessar::Feriado.Motivo);
}

QString frmTabelas::perguntaExclusao() const
{
    // Reads the current row, so it has to be called while the holiday is still there.
    return mailing::PerguntaExclusao(m_Data1->value(QStringLiteral("DATA")).toDate(),
                                     m_Data1->value(QStringLiteral("MOTIVO")).toString());
}

void frmTabelas::aposExclusao(int)
{
    AtzGrid(); // the first row is current, as the list was read again
}

std::optional<mailing::Criterio> frmTabelas::criterioBusca(const QString &digitado) const
{
    return mailing::Feriado(digitado);
}
