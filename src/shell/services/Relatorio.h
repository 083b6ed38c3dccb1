#pragma once

#include <QString>

class QWidget;

namespace report
{
class ReportControl;
}

namespace Tessar
{

// The main window's report control, through which ImprimeRelatorio prints. Until the main window
// hands over its own, a control of this module serves.
report::ReportControl &ControleRelatorio();
// The main window's control (null: back to the module's own).
void DefineControleRelatorio(report::ReportControl *controle);

// Stores the message for the report, sets the formula and the report file "<data folder>/<name>.rpt"
// and shows the report maximised in its preview window. An empty message becomes " ", also in the
// caller's variable.
void ImprimeRelatorio(const QString &nomeRelatorio, const QString &formula, QString &mensagem);
void ImprimeRelatorio(const QString &nomeRelatorio, const QString &formula,
                      const QString &mensagem = QString());

// The steps of ImprimeRelatorio, in its order.
void GravaMensagemRelatorio(const QString &mensagem);
void FormulaRelatorio(const QString &formula);
void ArquivoRelatorio(const QString &nomeRelatorio);
void ExibeRelatorio();

// A window's own report, in the maximised preview over that window with the given caption: the
// file of that name in the data folder; the formula and sort fields are the control's as the
// window left them.
void ExibeRelatorioDaJanela(report::ReportControl &controle, QWidget *janela, const QString &titulo,
                            const QString &arquivo);

} // namespace Tessar
