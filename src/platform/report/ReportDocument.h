#pragma once

#include "platform/report/ReportDefinition.h"

#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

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

    // Lays out every page, then paints them on the device, which must already carry pageLayout().
    // Returns the page count.
    int paint(QPagedPaintDevice *device) const;
    // Writes the report to a PDF file; raises ReportError when the file cannot be written.
    int writePdf(const QString &path) const;

  private:
    friend class ReportPages;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A report's pages laid out for a device (its paper and font metrics) a slice of rows at a time, so
// that a preview shows the first pages while the rest are still being laid out. It keeps what it
// needs of the document (the document may go before it); the device must outlive it.
class ReportPages
{
  public:
    ReportPages(const ReportDocument &document, QPagedPaintDevice *device);
    ~ReportPages();
    ReportPages(const ReportPages &) = delete;
    ReportPages &operator=(const ReportPages &) = delete;

    // Lays out about `rows` more of the report's rows; answers whether every page is laid out.
    bool layOut(int rows);
    bool complete() const;
    // The pages laid out whole so far: every page once complete.
    int count() const;
    QSizeF pageSizeMm() const;
    // Paints page `index` (from 0, below count()) on the painter's device, which stands for one whole
    // sheet at its own resolution. Until the layout is complete a page does not print the page count.
    void paintPage(QPainter &painter, int index) const;

  private:
    struct State;
    std::unique_ptr<State> s;
};

} // namespace report
