#pragma once

#include "platform/report/ReportDocument.h"

#include <QDialog>
#include <QPrinter>

#include <memory>

class QAbstractScrollArea;
class QLabel;
class QTimer;

namespace report
{

class PageView;

// The print preview window: the report's pages, from which the user prints or saves a PDF. It shows
// the first page as soon as it is laid out and lays out the rest a slice at a time between the
// window's events, the page count following; printing and PDF lay out every page first.
class ReportPreview : public QDialog
{
    Q_OBJECT
  public:
    explicit ReportPreview(const ReportDocument &document, QWidget *parent = nullptr);
    ~ReportPreview() override;

    QAbstractScrollArea *pageView() const;
    int pageCount() const;       // the pages laid out so far
    bool layoutComplete() const; // every page laid out
    int currentPage() const;     // from 1

  public slots:
    void printReport();
    void savePdf();

  private:
    void layOutMore();
    void updatePageLabel();

    const ReportDocument &m_document;
    QPrinter m_printer;
    std::unique_ptr<ReportPages> m_pages;
    PageView *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QTimer *m_layout = nullptr; // lays out the next slice once the window's events are handled
};

} // namespace report
