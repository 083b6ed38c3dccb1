/*
 * Carries a report from the settings kept in the control to a window or a PDF. Both run() and
 * printToPdf() go through prepare(), which finds the file, loads its definition, turns formula and
 * sort fields into one SELECT and reads the rows from the database beside the file. Formula errors
 * are turned into ReportError on the way. The default company name and the preview handler are
 * shared by every control in the program.
 */
#include "platform/report/ReportControl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "platform/db/Database.h"
#include "platform/os/Os.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"

namespace report
{

namespace
{

// Created on first use, so it does not depend on the initialization order of other source files.
QString &defaultCompany()
{
    static QString name;
    return name;
}

ReportControl::PreviewHandler &previewHandler()
{
    static ReportControl::PreviewHandler handler;
    return handler;
}

// The report file as named, else the one whose name differs only in case.
QString resolveReportFile(const QString &path)
{
    if (path.trimmed().isEmpty())
        throw ReportError(err::FileNotFound, QStringLiteral("Nenhum arquivo de relatório foi indicado."));
    // The exact name wins; the folder is searched without regard to case only when that name is
    // not a file.
    if (QFileInfo(path).isFile()) return path;
    const QFileInfo info(path);
    if (const auto found = os::findFileNoCase(info.absolutePath(), info.fileName())) return *found;
    throw ReportError(
        err::FileNotFound,
        QStringLiteral("Não foi possível abrir o relatório: o arquivo '%1' não existe.").arg(path), path);
}

SqlCondition parseFormula(const QString &formula)
{
    try {
        return formulaToSql(formula);
    } catch (const FormulaError &e) {
        const QString where =
            e.position() > 0 ? QStringLiteral(" (posição %1)").arg(e.position()) : QString();
        // The three texts are substituted in one pass, so a "%1" inside the formula itself is
        // shown literally.
        throw ReportError(
            err::BadFormula,
            QStringLiteral("Erro na fórmula de seleção%1: %2. Fórmula: %3").arg(where, e.message(), formula));
    }
}

} // namespace

ReportControl::ReportControl() = default;

void ReportControl::setSortField(int index, const QString &field)
{
    if (index < 0) return;
    // Setting index 2 on an empty list creates entries 0 and 1 as blanks, which buildQuery()
    // skips.
    while (m_sortFields.size() <= index)
        m_sortFields << QString();
    m_sortFields[index] = field;
}

void ReportControl::setAction(int action)
{
    // Stored before running, so a preview handler that asks for action() sees the new value.
    m_action = action;
    if (action == RunToWindow) run();
}

QString ReportControl::companyName() const
{
    return m_company.isEmpty() ? defaultCompany() : m_company;
}

void ReportControl::setDefaultCompanyName(const QString &name)
{
    defaultCompany() = name;
}

// Passing an empty function brings the preview window back.
void ReportControl::setPreviewHandler(PreviewHandler handler)
{
    previewHandler() = std::move(handler);
}

QString buildQuery(const ReportDefinition &def, const SqlCondition &condition, const QStringList &sortFields)
{
    QStringList select;
    // The SELECT list follows def.fields, so result column i is field i.
    for (const FieldDef &f : def.fields)
        select << f.sql + QStringLiteral(" AS [") + f.name + QLatin1Char(']');
    QString sql =
        QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + def.from;
    QStringList where;
    // The parentheses keep an OR in the report's own condition from mixing with the AND that joins
    // the formula.
    if (!def.where.trimmed().isEmpty()) where << QLatin1Char('(') + def.where + QLatin1Char(')');
    if (!condition.isEmpty()) where << condition.sql;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    QStringList order;
    for (const GroupDef &g : def.groups) {
        order << def.fields[g.sort].sql;
        // When groups sort by another field, two keys may share a sort value; adding the key keeps
        // the rows of each group together.
        if (g.sort != g.key) order << def.fields[g.key].sql;
    }
    for (const QString &s : sortFields) {
        const QString term = sortFieldToSql(s);
        if (!term.isEmpty()) order << term;
    }
    order << def.orderBy;
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

// Keeps nothing between calls: each one reads the report file and the rows again.
ReportData ReportControl::prepare() const
{
    const QString file = resolveReportFile(m_file);
    ReportData data;
    data.definition = ReportDefinition::load(file);
    data.reportName = QFileInfo(file).completeBaseName();
    data.company = companyName();
    data.printedAt = os::now();

    // Parsed before the database is opened, so a bad formula fails without touching it.
    const SqlCondition condition = parseFormula(m_formula);
    QString sql;
    try {
        sql = buildQuery(data.definition, condition, m_sortFields);
    } catch (const FormulaError &e) {
        throw ReportError(err::BadFormula, QStringLiteral("Erro no campo de ordenação: %1. Campos: %2")
                                               .arg(e.message(), m_sortFields.join(QStringLiteral(", "))));
    }

    const QString folder = QFileInfo(file).absolutePath();
    db::Database database = db::Database::open(os::pathNoCase(folder, data.definition.database));
    // buildQuery() adds no values of its own, so the formula's params go in as they are.
    data.rows = database.select(sql, condition.params).values;
    if (data.definition.showMessage) data.message = m_message;
    return data;
}

void ReportControl::run()
{
    // Prepared first, so errors are raised before any window appears.
    ReportDocument document(prepare());
    if (previewHandler()) {
        previewHandler()(*this, document);
        return;
    }
    // m_parent turns null by itself if the widget has been destroyed, and the active window then
    // takes its place.
    QWidget *parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    ReportPreview preview(document, parent);
    preview.setWindowTitle(m_title.isEmpty() ? document.data().definition.title : m_title);
    if (m_state == WindowMaximized)
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    else if (m_state == WindowMinimized)
        preview.setWindowState(preview.windowState() | Qt::WindowMinimized);
    preview.exec();
}

int ReportControl::printToPdf(const QString &pdfPath) const
{
    const ReportDocument document(prepare());
    return document.writePdf(pdfPath);
}

QStringList installMissingReports(const QString &sourceFolder, const QString &dataFolder)
{
    QStringList copied;
    const QDir source(sourceFolder);
    const QStringList names =
        source.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // The second test covers source names that differ only in case: the first is copied, the
        // other skipped.
        if (os::existsNoCase(dataFolder, name) || copied.contains(name, Qt::CaseInsensitive)) continue;
        // A failed copy raises nothing; the name is just absent from the result.
        if (QFile::copy(source.filePath(name), QDir(dataFolder).filePath(name))) copied << name;
    }
    return copied;
}

} // namespace report
