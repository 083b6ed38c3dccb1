/*
 * Shows a laid-out report in a window with a toolbar for paging, zooming, printing and saving as
 * PDF. The preview widget asks for its pages through a signal, and the handler paints the document
 * on the printer object it passes. The print command paints on that same kind of path through
 * m_printer, while saving hands a file path to the document itself. The scroll bars and toolbar
 * actions set one flag, m_userMoved, and the resize and show handling reads it to decide whether
 * the view may still be moved to the top. Paint and save failures end here as message boxes.
 */
#include "platform/report/ReportPreview.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "platform/widgets/MessageBox.h"

namespace report
{

// The document is kept by reference, not copied, so the caller must keep it alive as long as this
// dialog. The printer is a member because the preview widget holds a pointer to it.
ReportPreview::ReportPreview(const ReportDocument &document, QWidget *parent)
    : QDialog(parent), m_document(document), m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(900, 700);

    m_printer.setFullPage(true);
    // ReportDocument::paint() requires a device that already carries the document's page layout,
    // so it is set before the preview widget is built on this printer.
    m_printer.setPageLayout(document.pageLayout());
    m_printer.setDocName(document.data().definition.title);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    layout->addWidget(m_preview, 1);

    // Exceptions must not travel through Qt's signal delivery, so a failed paint is caught inside
    // the handler and shown to the user.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        try {
            m_document.paint(printer);
        } catch (const std::exception &e) {
            ui::msgBox(QString::fromUtf8(e.what()), ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle());
        }
    });
    // The widget changes state by itself too, for instance when scrolling brings another page
    // forward, so the label follows this signal as well as the paging buttons.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] { updatePageLabel(); });
    // Fitting the page to the width keeps the view's centre when the window grows (a window
    // manager maximises it after the show), which scrolls past the report's title: until the
    // user scrolls or pages, the view stays at the first page's top.
    if ((m_view = m_preview->findChild<QGraphicsView *>())) {
        // When no inner view is found, m_view stays null, no filter is installed and
        // showFirstPageTop() does nothing.
        m_view->installEventFilter(this);
        // actionTriggered comes from the user's handling of a scroll bar and not from setValue(),
        // so the moves made by showFirstPageTop() do not count as the user's.
        for (QScrollBar *bar : {m_view->verticalScrollBar(), m_view->horizontalScrollBar()})
            connect(bar, &QAbstractSlider::actionTriggered, this, [this] { m_userMoved = true; });
    }

    // Printing, saving and closing carry their names; paging and zoom are icons with tooltips.
    auto add = [&](const QString &text, const QIcon &icon, const QKeySequence &key, auto slot,
                   bool named = false) {
        QAction *a = bar->addAction(icon, text);
        a->setShortcut(key);
        // The ampersand marks the mnemonic in the button's text and would show literally in a
        // tooltip: "&Salvar PDF..." becomes "Salvar PDF...".
        a->setToolTip(QString(text).remove(QLatin1Char('&')));
        // Slots run in the order they were connected, so the flag is already set when the action's
        // own slot changes the view.
        connect(a, &QAction::triggered, this, [this] { m_userMoved = true; }); // the user's view from now on
        connect(a, &QAction::triggered, this, slot);
        // An icon missing from the desktop theme is null; such a button falls back to its text, or
        // it would be blank.
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
            button->setToolButtonStyle(named || icon.isNull() ? Qt::ToolButtonTextBesideIcon
                                                              : Qt::ToolButtonIconOnly);
        return a;
    };
    const auto standard = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
    add(
        QStringLiteral("&Imprimir..."), QIcon::fromTheme(QStringLiteral("document-print")),
        QKeySequence::Print, [this] { printReport(); }, true)
        ->setObjectName(QStringLiteral("actionPrint"));
    add(
        QStringLiteral("&Salvar PDF..."),
        QIcon::fromTheme(QStringLiteral("document-save-as"), standard(QStyle::SP_DialogSaveButton)),
        QKeySequence::Save, [this] { savePdf(); }, true)
        ->setObjectName(QStringLiteral("actionSavePdf"));
    bar->addSeparator();
    add(QStringLiteral("Primeira"), standard(QStyle::SP_MediaSkipBackward),
        QKeySequence(Qt::CTRL | Qt::Key_Home), [this] {
            m_preview->setCurrentPage(1);
            updatePageLabel();
        });
    add(QStringLiteral("Anterior"), standard(QStyle::SP_MediaSeekBackward), QKeySequence(Qt::Key_PageUp),
        [this] {
            // Pages count from 1. On the first page this asks for page 0, which the widget
            // ignores, so no bounds test is needed; the next-page action relies on the same at the
            // other end.
            m_preview->setCurrentPage(m_preview->currentPage() - 1);
            updatePageLabel();
        });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    add(QStringLiteral("Próxima"), standard(QStyle::SP_MediaSeekForward), QKeySequence(Qt::Key_PageDown),
        [this] {
            m_preview->setCurrentPage(m_preview->currentPage() + 1);
            updatePageLabel();
        });
    add(QStringLiteral("Última"), standard(QStyle::SP_MediaSkipForward), QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] {
            m_preview->setCurrentPage(m_preview->pageCount());
            updatePageLabel();
        });
    bar->addSeparator();
    add(
        QStringLiteral("Ajustar à largura"), QIcon::fromTheme(QStringLiteral("zoom-fit-width")),
        QKeySequence(), [this] { m_preview->fitToWidth(); }, true);
    add(
        QStringLiteral("Página inteira"), QIcon::fromTheme(QStringLiteral("zoom-fit-best")), QKeySequence(),
        [this] { m_preview->fitInView(); }, true);
    add(
        QStringLiteral("Ampliar"), QIcon::fromTheme(QStringLiteral("zoom-in")), QKeySequence::ZoomIn,
        [this] { m_preview->zoomIn(); }, true);
    add(
        QStringLiteral("Reduzir"), QIcon::fromTheme(QStringLiteral("zoom-out")), QKeySequence::ZoomOut,
        [this] { m_preview->zoomOut(); }, true);
    bar->addSeparator();
    // Closing goes through reject(), the same way out as the Esc key.
    add(
        QStringLiteral("&Fechar"), standard(QStyle::SP_DialogCloseButton), QKeySequence(),
        [this] { reject(); }, true)
        ->setObjectName(QStringLiteral("actionClose"));

    m_preview->fitToWidth();
    // This emits paintRequested at once and so runs the handler connected above. The page count
    // exists only after that paint, which is why the label is written last.
    m_preview->updatePreview();
    updatePageLabel();
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore from the task bar, and
    // must leave the scroll position alone. The zero timer waits for the event loop, when the
    // layout of the new window has taken effect.
    if (!event->spontaneous()) QTimer::singleShot(0, this, [this] { showFirstPageTop(); });
}

// Only observes the pages' view and leaves the answer to the base class. The flag is tested here
// and again when the timer fires, because the user may scroll in between.
bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // After the view's own handling of the resize has fitted the page again.
    if (watched == m_view && event->type() == QEvent::Resize && !m_userMoved)
        QTimer::singleShot(0, this, [this] { showFirstPageTop(); });
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::showFirstPageTop()
{
    if (m_userMoved || !m_view) return;
    // The range of a graphics view's scroll bars follows its scene and need not begin at 0, so the
    // top is minimum() and not a fixed value.
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->minimum());
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum());
}

// Counts the pages of the widget's last preview paint; it does not lay the report out again.
int ReportPreview::pageCount() const
{
    return m_preview->pageCount();
}

void ReportPreview::updatePageLabel()
{
    m_pageLabel->setText(
        QStringLiteral("Página %1 de %2").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
}

void ReportPreview::printReport()
{
    // The dialog works on m_printer itself, so the user's choices are stored there and the paint
    // below uses them.
    QPrintDialog dialog(&m_printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir relatório"));
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        m_document.paint(&m_printer);
    } catch (const std::exception &e) {
        ui::msgBox(QString::fromUtf8(e.what()), ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle());
    }
}

void ReportPreview::savePdf()
{
    // The suggested file is in the user's home folder: a report named "FLU001" offers
    // "FLU001.pdf", one without a name "relatorio.pdf".
    const QString name =
        m_document.data().reportName.isEmpty() ? QStringLiteral("relatorio") : m_document.data().reportName;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar relatório em PDF"),
                                                QDir::home().filePath(name + QStringLiteral(".pdf")),
                                                QStringLiteral("Arquivos PDF (*.pdf)"));
    // An empty path means that the user cancelled.
    if (path.isEmpty()) return;
    // suffix() is the text after the last dot, compared without regard to case: "mes.PDF" stays as
    // it is, "mes.2" becomes "mes.2.pdf".
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    try {
        m_document.writePdf(path);
    } catch (const std::exception &e) {
        ui::msgBox(QString::fromUtf8(e.what()), ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle());
    }
}

} // namespace report
