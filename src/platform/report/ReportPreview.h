#pragma once

#include "platform/report/ReportDocument.h"

#include <QDialog>
#include <QPrinter>

class QGraphicsView;
class QLabel;
class QPrintPreviewWidget;

namespace report
{

// The print preview window: the report's pages, from which the user prints or saves a PDF.
class ReportPreview : public QDialog
{
    Q_OBJECT
  public:
    explicit ReportPreview(const ReportDocument &document, QWidget *parent = nullptr);

    QPrintPreviewWidget *previewWidget() const { return m_preview; }
    int pageCount() const;

  public slots:
    void printReport();
    void savePdf();

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void updatePageLabel();
    // The view at the top of the first page, where the report's title is.
    void showFirstPageTop();

    const ReportDocument &m_document;
    QPrinter m_printer;
    QPrintPreviewWidget *m_preview = nullptr;
    QLabel *m_pageLabel = nullptr;
    QGraphicsView *m_view = nullptr; // the preview's own view of the pages
    bool m_userMoved = false;        // the user has scrolled, paged or zoomed: the view is his
};

} // namespace report
