#include "platform/report/ReportPreview.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/widgets/MessageBox.h"

namespace report
{

// The pages one under the other on a grey ground, each painted when it comes into view (and kept
// while the zoom stays), so that a long report costs no more to show than its visible pages.
class PageView : public QAbstractScrollArea
{
  public:
    PageView(const ReportPages *pages, QWidget *parent) : QAbstractScrollArea(parent), m_pages(pages)
    {
        setObjectName(QStringLiteral("pageView"));
        viewport()->setAutoFillBackground(false);
        verticalScrollBar()->setSingleStep(24);
        horizontalScrollBar()->setSingleStep(24);
    }

    // More pages laid out, or all of them (then each page prints the count: painted again). The
    // view is painted again only when a new page comes into it.
    void pagesChanged()
    {
        bool repaint = m_pages->count() != m_shown && firstVisible() + visibleCount() > m_shown;
        if (m_pages->complete() != m_complete) {
            m_complete = m_pages->complete();
            m_cache.clear();
            repaint = true;
        }
        m_shown = m_pages->count();
        updateScrollBars();
        if (repaint) viewport()->update();
    }

    void fitWidth() { setFit(Fit::Width); }
    void fitPage() { setFit(Fit::Page); }
    void zoom(double factor)
    {
        m_free = std::clamp(pxPerMm() * factor, 0.5, 20.0);
        setFit(Fit::Free);
    }

    int currentPage() const
    {
        const double step = pageH() + Gap;
        const int page = int((verticalScrollBar()->value() + pageH() / 3) / step) + 1;
        return std::clamp(page, 1, std::max(1, m_pages->count()));
    }

    void setCurrentPage(int page)
    {
        page = std::clamp(page, 1, std::max(1, m_pages->count()));
        verticalScrollBar()->setValue(int(std::lround((page - 1) * (pageH() + Gap))));
    }

  protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        keepingPlace([] {});
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(viewport());
        p.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        const double w = pageW(), h = pageH();
        const double x0 =
            std::max(double(Gap), (viewport()->width() - w) / 2) - horizontalScrollBar()->value();
        const double top = Gap - verticalScrollBar()->value();
        const int first = std::max(0, int((event->rect().top() - top) / (h + Gap)));
        for (int i = first; i < m_pages->count(); ++i) {
            const QRectF page(x0, top + i * (h + Gap), w, h);
            if (page.top() > event->rect().bottom()) break;
            p.fillRect(page.translated(3, 3), QColor(0x50, 0x50, 0x50));
            p.drawImage(page.topLeft(), image(i));
        }
    }

  private:
    enum class Fit { Width, Page, Free };
    static constexpr int Gap = 14;

    int firstVisible() const { return int(std::max(0.0, (verticalScrollBar()->value() - Gap) / (pageH() + Gap))); }
    int visibleCount() const { return int(viewport()->height() / (pageH() + Gap)) + 2; }

    // The sheet's resolution on the screen, whole dots per inch, so that a page image maps pixel
    // for pixel onto its place.
    int dpi() const
    {
        const QSizeF mm = m_pages->pageSizeMm();
        const double room = viewport()->width() - 2.0 * Gap;
        double perMm = m_free;
        if (m_fit == Fit::Width) perMm = room / mm.width();
        if (m_fit == Fit::Page)
            perMm = std::min(room / mm.width(), (viewport()->height() - 2.0 * Gap) / mm.height());
        return std::max(12, int(std::lround(std::max(perMm, 0.5) * 25.4 * devicePixelRatioF())));
    }
    double pxPerMm() const { return dpi() / 25.4 / devicePixelRatioF(); }
    double pageW() const { return m_pages->pageSizeMm().width() * pxPerMm(); }
    double pageH() const { return m_pages->pageSizeMm().height() * pxPerMm(); }

    void setFit(Fit fit)
    {
        keepingPlace([&] { m_fit = fit; });
    }

    // Changes the zoom keeping the same part of the report at the top of the view.
    template <typename F> void keepingPlace(F change)
    {
        QScrollBar *v = verticalScrollBar();
        const double before = std::max(1, v->maximum() + v->pageStep());
        const double at = v->value() / before;
        change();
        m_cache.clear();
        updateScrollBars();
        v->setValue(int(std::lround(at * (v->maximum() + v->pageStep()))));
        viewport()->update();
    }

    void updateScrollBars()
    {
        const int n = std::max(1, m_pages->count());
        const int height = int(std::ceil(n * (pageH() + Gap) + Gap));
        const int width = int(std::ceil(pageW() + 2 * Gap));
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
        horizontalScrollBar()->setPageStep(viewport()->width());
        horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    }

    const QImage &image(int index)
    {
        auto found = m_cache.find(index);
        if (found != m_cache.end()) return *found;
        if (m_cache.size() >= 8) m_cache.clear(); // a page fitted to a wide screen is some 14 MB
        const int d = dpi();
        const QSizeF mm = m_pages->pageSizeMm();
        QImage img(int(std::lround(mm.width() * d / 25.4)), int(std::lround(mm.height() * d / 25.4)),
                   QImage::Format_RGB32);
        img.fill(Qt::white);
        img.setDotsPerMeterX(int(std::lround(d / 0.0254)));
        img.setDotsPerMeterY(int(std::lround(d / 0.0254)));
        {
            QPainter p(&img);
            m_pages->paintPage(p, index);
        }
        img.setDevicePixelRatio(devicePixelRatioF());
        return *m_cache.insert(index, img);
    }

    const ReportPages *m_pages;
    Fit m_fit = Fit::Width;
    double m_free = 4; // pixels a millimetre, when the user zooms
    bool m_complete = false;
    int m_shown = 0; // the pages laid out when the view last took them in
    QHash<int, QImage> m_cache;
};

ReportPreview::ReportPreview(const ReportDocument &document, QWidget *parent)
    : QDialog(parent), m_document(document), m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(900, 700);

    m_printer.setFullPage(true);
    m_printer.setPageLayout(document.pageLayout());
    m_printer.setDocName(document.data().definition.title);

    // Laid out on the printer, as it prints. The first page before the window shows; a short report
    // (a few dozen pages, laid out in some milliseconds) whole, so that its page count does not move.
    m_pages = std::make_unique<ReportPages>(document, &m_printer);
    const bool shortReport = document.data().rows.size() <= 2000;
    while (!m_pages->layOut(50) && (m_pages->count() < 1 || shortReport)) {
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);
    m_view = new PageView(m_pages.get(), this);
    layout->addWidget(m_view, 1);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updatePageLabel(); });

    // Printing, saving and closing carry their names; paging and zoom are icons with tooltips.
    auto add = [&](const QString &text, const QIcon &icon, const QKeySequence &key, auto slot,
                   bool named = false) {
        QAction *a = bar->addAction(icon, text);
        a->setShortcut(key);
        a->setToolTip(QString(text).remove(QLatin1Char('&')));
        connect(a, &QAction::triggered, this, slot);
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
        QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { m_view->setCurrentPage(1); });
    add(QStringLiteral("Anterior"), standard(QStyle::SP_MediaSeekBackward), QKeySequence(Qt::Key_PageUp),
        [this] { m_view->setCurrentPage(m_view->currentPage() - 1); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    add(QStringLiteral("Próxima"), standard(QStyle::SP_MediaSeekForward), QKeySequence(Qt::Key_PageDown),
        [this] { m_view->setCurrentPage(m_view->currentPage() + 1); });
    add(QStringLiteral("Última"), standard(QStyle::SP_MediaSkipForward), QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { m_view->setCurrentPage(m_pages->count()); });
    bar->addSeparator();
    add(
        QStringLiteral("Ajustar à largura"), QIcon::fromTheme(QStringLiteral("zoom-fit-width")),
        QKeySequence(), [this] { m_view->fitWidth(); }, true);
    add(
        QStringLiteral("Página inteira"), QIcon::fromTheme(QStringLiteral("zoom-fit-best")), QKeySequence(),
        [this] { m_view->fitPage(); }, true);
    add(
        QStringLiteral("Ampliar"), QIcon::fromTheme(QStringLiteral("zoom-in")), QKeySequence::ZoomIn,
        [this] { m_view->zoom(1.25); }, true);
    add(
        QStringLiteral("Reduzir"), QIcon::fromTheme(QStringLiteral("zoom-out")), QKeySequence::ZoomOut,
        [this] { m_view->zoom(0.8); }, true);
    bar->addSeparator();
    add(
        QStringLiteral("&Fechar"), standard(QStyle::SP_DialogCloseButton), QKeySequence(),
        [this] { reject(); }, true)
        ->setObjectName(QStringLiteral("actionClose"));

    m_layout = new QTimer(this);
    m_layout->setSingleShot(true);
    m_layout->setInterval(0);
    connect(m_layout, &QTimer::timeout, this, &ReportPreview::layOutMore);
    if (!m_pages->complete()) m_layout->start();
    m_view->pagesChanged();
    updatePageLabel();
}

ReportPreview::~ReportPreview()
{
    // The view paints from the pages: it goes first.
    m_layout->stop();
    delete m_view;
    m_view = nullptr;
}

void ReportPreview::layOutMore()
{
    // Slices short enough that keys, scrolling and closing are answered at once.
    QElapsedTimer slice;
    slice.start();
    try {
        while (!m_pages->layOut(100) && slice.elapsed() < 15) {
        }
    } catch (const std::exception &e) {
        ui::msgBox(QString::fromUtf8(e.what()), ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle());
        return;
    }
    m_view->pagesChanged();
    updatePageLabel();
    if (!m_pages->complete()) m_layout->start();
}

QAbstractScrollArea *ReportPreview::pageView() const
{
    return m_view;
}

int ReportPreview::pageCount() const
{
    return m_pages->count();
}

bool ReportPreview::layoutComplete() const
{
    return m_pages->complete();
}

int ReportPreview::currentPage() const
{
    return m_view->currentPage();
}

void ReportPreview::updatePageLabel()
{
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_view->currentPage()).arg(m_pages->count()));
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
