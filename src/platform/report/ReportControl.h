#pragma once

#include "platform/report/Formula.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace report
{

// The window states and the action the callers set, by the numbers they use.
enum WindowState { WindowNormal = 0, WindowMinimized = 1, WindowMaximized = 2 };
constexpr int RunToWindow = 1;

// The report control a window owns. It keeps its settings from one print to the next.
class ReportControl
{
  public:
    ReportControl();

    // Full path of the ".rpt" file; the database it reads lies beside it.
    QString reportFileName() const { return m_file; }
    void setReportFileName(const QString &path) { m_file = path; }
    // Empty: every row.
    QString selectionFormula() const { return m_formula; }
    void setSelectionFormula(const QString &formula) { m_formula = formula; }
    // "+{TABLE.COLUMN}" ascending, "-{TABLE.COLUMN}" descending, first one first.
    QStringList sortFields() const { return m_sortFields; }
    void setSortFields(const QStringList &fields) { m_sortFields = fields; }
    void setSortField(int index, const QString &field); // SortFields(index) = field; the list grows as needed
    QString windowTitle() const { return m_title; }
    void setWindowTitle(const QString &title) { m_title = title; }
    int windowState() const { return m_state; }
    void setWindowState(int state) { m_state = state; }
    int action() const { return m_action; }
    // 1 runs the report into its preview window, as run() does; other values are only kept.
    void setAction(int action);

    // The company printed on every page; empty: the program-wide default.
    QString companyName() const;
    void setCompanyName(const QString &name) { m_company = name; }
    // The message a layout may print under its title; the caller's, kept between prints.
    void setMessage(const QString &message) { m_message = message; }
    static void setDefaultCompanyName(const QString &name);

    // The window the preview belongs to (the active window when none).
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    // Reads the report file and the rows it selects. A missing file, a formula or sort field
    // the engine cannot read, a malformed report file: ReportError; database failures: EngineError.
    ReportData prepare() const;
    // Shows the report in its preview window, modally, in the window state set.
    void run();
    // Writes the report straight to a PDF file, with no window; returns the page count.
    int printToPdf(const QString &pdfPath) const;

    // Test seam: when set, run() hands the prepared document here instead of showing the window.
    using PreviewHandler = std::function<void(const ReportControl &, const ReportDocument &)>;
    static void setPreviewHandler(PreviewHandler handler);

  private:
    QString m_file;
    QString m_formula;
    QStringList m_sortFields;
    QString m_title;
    int m_state = WindowNormal;
    int m_action = 0;
    QString m_company;
    QString m_message;
    QPointer<QWidget> m_parent;
};

// The report's SELECT: its fields, its tables, its own condition and the formula's, ordered by
// its groups, then the sort fields, then its own order. Raises FormulaError for a bad sort field.
QString buildQuery(const ReportDefinition &def, const SqlCondition &condition, const QStringList &sortFields);

// Copies the ".rpt" files of sourceFolder that the data folder lacks (names compared without
// regard to case); existing files are never replaced. Returns the names copied.
QStringList installMissingReports(const QString &sourceFolder, const QString &dataFolder);

} // namespace report
