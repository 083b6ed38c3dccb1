/*
 * Runs reports through one shared control that can be replaced from outside. ImprimeRelatorio
 * stores the message in the database, hands message, formula and file name to the control, then
 * starts the preview. The control holds these settings between the steps, so the file name must be
 * set before ExibeRelatorio checks it. ExibeRelatorioDaJanela works on the control it is given
 * instead.
 */
#include "shell/services/Relatorio.h"

#include <QFileInfo>

#include "platform/os/Os.h"
#include "platform/report/ReportControl.h"
#include "platform/widgets/MessageBox.h"
#include "shell/services/ExecutaSQL.h"
#include "shell/services/Tessar.h"

namespace Tessar
{

namespace
{

// Returns a reference to the pointer so that DefineControleRelatorio can assign through it.
report::ReportControl *&controleDefinido()
{
    static report::ReportControl *controle = nullptr;
    return controle;
}

} // namespace

report::ReportControl &ControleRelatorio()
{
    static report::ReportControl proprio;
    return controleDefinido() ? *controleDefinido() : proprio;
}

// Only the pointer is kept: a control must be withdrawn with null before it is destroyed.
void DefineControleRelatorio(report::ReportControl *controle)
{
    controleDefinido() = controle;
}

void ImprimeRelatorio(const QString &nomeRelatorio, const QString &formula, QString &mensagem)
{
    if (mensagem.isEmpty()) mensagem = QStringLiteral(" ");
    GravaMensagemRelatorio(mensagem);
    ControleRelatorio().setMessage(mensagem);
    FormulaRelatorio(formula);
    ArquivoRelatorio(nomeRelatorio);
    ExibeRelatorio();
}

void ImprimeRelatorio(const QString &nomeRelatorio, const QString &formula, const QString &mensagem)
{
    // The copy is not const, so the call below picks the other overload instead of calling itself.
    QString copia = mensagem;
    ImprimeRelatorio(nomeRelatorio, formula, copia);
}

void GravaMensagemRelatorio(const QString &mensagem)
{
    // Emptying the table first leaves the new message as its one row.
    ExecutaSQL(QStringLiteral("DELETE FROM RELATORIOS"));
    // Bound, so that any message is stored character for character.
    ExecutaSQL(QStringLiteral("INSERT INTO RELATORIOS (MENSAGEM) VALUES (?)"), {mensagem});
}

void FormulaRelatorio(const QString &formula)
{
    ControleRelatorio().setSelectionFormula(formula);
}

void ArquivoRelatorio(const QString &nomeRelatorio)
{
    ControleRelatorio().setReportFileName(os::pathNoCase(PastaDados, nomeRelatorio + QStringLiteral(".rpt")));
}

void ExibeRelatorio()
{
    report::ReportControl &controle = ControleRelatorio();
    if (QFileInfo(controle.reportFileName()).isFile()) {
        controle.setWindowTitle(QStringLiteral("Visualização de Relatório"));
        controle.setWindowState(report::WindowMaximized);
        controle.setAction(report::RunToWindow);
    } else {
        ui::msgBox(QStringLiteral("Arquivo ") + controle.reportFileName() +
                       QStringLiteral(" não encontrado !"),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Arquivo não encontrado"));
    }
}

void ExibeRelatorioDaJanela(report::ReportControl &controle, QWidget *janela, const QString &titulo,
                            const QString &arquivo)
{
    // The file name must carry its extension, which ArquivoRelatorio would add. setAction comes
    // last because it starts the preview with the settings made before it.
    controle.setParentWidget(janela);
    controle.setWindowState(report::WindowMaximized);
    controle.setWindowTitle(titulo);
    controle.setReportFileName(os::pathNoCase(PastaDados, arquivo));
    controle.setAction(report::RunToWindow);
}

} // namespace Tessar
