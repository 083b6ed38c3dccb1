#pragma once

#include "platform/report/ReportDocument.h"

#include <QDialog>
#include <QPrinter>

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

  private:
    void updatePageLabel();

    const ReportDocument &m_document;
    QPrinter m_printer;
    QPrintPreviewWidget *m_preview = nullptr;
    QLabel *m_pageLabel = nullptr;
};

} // namespace report
