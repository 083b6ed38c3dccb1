#include "mailing/frmTabelas.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/os/Os.h"
#include "platform/widgets/Ampulheta.h"
#include "platform/widgets/Grade.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"
#include "mailing/FonteAberta.h"
#include "mailing/Localizar.h"
#include "mailing/TabelaFeriados.h"
#include "mailing/frmTabelaInserir.h"

frmTabelas::frmTabelas(QWidget *parent)
    : mailing::JanelaLista(QStringLiteral("frmTabelas"), QStringLiteral("Tabela de Feriados"),
                           QStringLiteral("&Listagem"), parent)
{
    m_DBGrid1->horizontalHeader()->hide(); // the list has no header row
    ui::installKeyPreview(this, [this](QKeyEvent *tecla) { return Form_KeyDown(tecla); });
    connect(m_DBGrid1, &QTableView::doubleClicked, this, &frmTabelas::cmdAlterar_Click);
    connect(m_cmdNovo, &QPushButton::clicked, this, &frmTabelas::cmdNovo_Click);
    connect(m_cmdAlterar, &QPushButton::clicked, this, &frmTabelas::cmdAlterar_Click);
    connect(m_cmdExcluir, &QPushButton::clicked, this, &frmTabelas::cmdExcluir_Click);
    connect(m_cmdLista, &QPushButton::clicked, this, &frmTabelas::cmdLista_Click);
    connect(m_cmdFechar, &QPushButton::clicked, this, &frmTabelas::cmdFechar_Click);
    connect(m_txtLoc, &QLineEdit::textChanged, this, &frmTabelas::txtLoc_Change);
}

void frmTabelas::carrega()
{
    ui::Ampulheta ampulheta;
    trata(QStringLiteral("Form_Load"), [&] {
        abreLista(QStringLiteral("Feriados"));
        AtzGrid();
        mostraAtual();
    });
}

void frmTabelas::AtzGrid()
{
    trata(QStringLiteral("AtzGrid"), [&] {
        if (m_modelo->columnCount() < 2) return;
        m_modelo->setCaptions({QStringLiteral("Data"), QStringLiteral("Motivo")});
        m_DBGrid1->setColumnWidth(0, ui::twipsToPixels(1300));
        m_DBGrid1->setColumnWidth(1, ui::twipsToPixels(5400));
    });
}

bool frmTabelas::Form_KeyDown(QKeyEvent *tecla)
{
    if (tecla->modifiers() & ~Qt::KeypadModifier) return false;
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

bool frmTabelas::editaNoDialogo()
{
    frmTabelaInserir dialogo(this);
    dialogo.exec();
    return Tessar::Feriado.Data != Tessar::FeriadoCancelado;
}

void frmTabelas::gravaLinha()
{
    // A row the engine refused is not left pending: nothing of it is written.
    try {
        const std::optional<QDate> data = Tessar::ConverteData(Tessar::Feriado.Data);
        m_Data1->setValue(QStringLiteral("DATA"), data ? QVariant(*data) : QVariant());
        m_Data1->setValue(QStringLiteral("MOTIVO"), Tessar::Feriado.Motivo);
        m_Data1->update();
    } catch (...) {
        m_Data1->cancelUpdate();
        throw;
    }
    m_modelo->refresh();
}

void frmTabelas::cmdNovo_Click()
{
    trata(QStringLiteral("cmdNovo_Click"), [&] {
        mailing::Aberta(m_Data1);
        Tessar::Feriado = {};
        if (!editaNoDialogo()) return;
        // The new row shows at the end of the list; the row current before stays current.
        const bool haviaAtual = haLinhaAtual();
        const db::Recordset::Bookmark antes = haviaAtual ? m_Data1->bookmark() : db::Recordset::Bookmark();
        m_Data1->addNew();
        gravaLinha();
        if (haviaAtual)
            m_Data1->setBookmark(antes);
        else
            m_Data1->moveFirst();
        mostraAtual();
    });
}

void frmTabelas::cmdAlterar_Click()
{
    trata(QStringLiteral("cmdAlterar_Click"), [&] {
        if (!haLinhaAtual()) return;
        Tessar::Feriado.Data = m_Data1->value(QStringLiteral("DATA")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
        Tessar::Feriado.Motivo = m_Data1->value(QStringLiteral("MOTIVO")).toString();
        if (!editaNoDialogo()) return;
        m_Data1->edit();
        gravaLinha();
        mostraAtual();
    });
}

void frmTabelas::cmdExcluir_Click()
{
    trata(QStringLiteral("cmdExcluir_Click"), [&] {
        if (!haLinhaAtual()) return;
        const QString pergunta = mailing::PerguntaExclusao(m_Data1->value(QStringLiteral("DATA")).toDate(),
                                                            m_Data1->value(QStringLiteral("MOTIVO")).toString());
        if (ui::msgBox(pergunta, ui::Buttons::YesNo, ui::Icon::Question, windowTitle(), 1, this) != ui::Answer::Yes)
            return;
        m_Data1->deleteCurrent();
        m_Data1->requery();
        m_modelo->refresh();
        AtzGrid();
        mostraAtual();
    });
}

void frmTabelas::cmdLista_Click()
{
    trata(QStringLiteral("cmdLista_Click"), [&] {
        m_Report.setReportFileName(os::pathNoCase(Tessar::PastaDados, QStringLiteral("feriados.rpt")));
        m_Report.setWindowState(report::WindowMaximized);
        m_Report.setWindowTitle(QStringLiteral("Tabela de Feriados"));
        m_Report.setParentWidget(this);
        m_Report.setAction(report::RunToWindow);
    });
}

void frmTabelas::cmdFechar_Click()
{
    QDialog::reject();
}

void frmTabelas::txtLoc_Change()
{
    trata(QStringLiteral("txtLoc_Change"), [&] {
        const auto criterio = mailing::Feriado(m_txtLoc->text());
        if (!criterio || !m_Data1) return;
        // A search that finds nothing leaves the current row where it was.
        if (m_Data1->findFirst(criterio->condicao, criterio->parametros)) mostraAtual();
    });
}
