#pragma once

#include "platform/report/ReportDefinition.h"

#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QVariant>

#include <memory>

class QPagedPaintDevice;

namespace report
{

// What one print shows: the layout, its rows (values in the order of the layout's fields,
// already selected and sorted) and the page header's texts.
struct ReportData {
    ReportDefinition definition;
    QList<QVariantList> rows;
    QString reportName; // printed in the page footer ("FLU001")
    QString company;
    QString message; // the caller's message; printed when the layout asks and it is not blank
    QDateTime printedAt;
};

// A report laid out on A4 pages and painted on any paged device: a PDF file, a printer,
// the preview window.
class ReportDocument
{
  public:
    explicit ReportDocument(ReportData data); // raises ReportError for a bad template
    ~ReportDocument();
    ReportDocument(ReportDocument &&) noexcept;
    ReportDocument &operator=(ReportDocument &&) noexcept;

    const ReportData &data() const;
    QPageLayout pageLayout() const; // A4 in the layout's orientation, margins drawn by the document

    // Paints every page on the device, which must already carry pageLayout(). Returns the page count.
    int paint(QPagedPaintDevice *device) const;
    // Writes the report to a PDF file; raises ReportError when the file cannot be written.
    int writePdf(const QString &path) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace report
