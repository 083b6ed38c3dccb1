/*
 * Turns a report's rows into bands placed on pages and paints those pages with QPainter. The
 * constructor compiles the definition's texts into templates; a ReportPages copies the document
 * and drives two steps over one shared Progress: layOutRows makes bands from rows, then paginate
 * gives each band a page and a height on it. Both steps can run in portions, so finished pages can
 * be painted while later rows still wait. Positions are kept in millimetres and scaled when
 * painted, so the page breaks found on the layout's device also hold on another one.
 * ReportDocument::paint and writePdf take the same path in one go.
 */
#include "platform/report/ReportDocument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/db/Currency.h"
#include "platform/report/Format.h"
#include "platform/report/ReportError.h"
#include "platform/report/Template.h"

namespace report
{

namespace
{

// Page geometry, in millimetres.
constexpr double MarginX = 12;
constexpr double MarginTop = 10;
constexpr double MarginBottom = 10;
// Height kept free above the bottom margin for the page's footer line; contentBottom subtracts it,
// so no band that fits its page reaches into it.
constexpr double FooterZone = 8;
constexpr double RowH = 4.6;
constexpr double CaptionH = 6.0;
constexpr double GroupH = 6.5;
constexpr double FooterH = 6.0;
constexpr double TotalH = 7.5;
constexpr double CellPad = 1.2;

const QColor Ink(0x20, 0x20, 0x20);
const QColor Muted(0x60, 0x60, 0x60);
const QColor CaptionFill(0xE4, 0xE7, 0xEB);
const QColor ZebraFill(0xF5, 0xF6, 0xF8);
const QColor GroupFill(0xDC, 0xE6, 0xF2);
const QColor RuleColor(0x40, 0x40, 0x40);

// Layout and painting both take their fonts from here with the same size and style, so a height
// measured in lineHeight matches the text drawn later in paintLines.
QFont reportFont(double points, bool bold = false, bool italic = false)
{
    QFont f;
    // Condensed first: business reports need many columns on a page; a TrueType face embeds
    // in the PDF with its text extractable.
    f.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans"),
                   QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("Arial")});
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setKerning(false);
    return f;
}

Qt::Alignment qtAlign(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// The CR LF pair is replaced first, so one line break gives one space and not two. Texts go
// through here when they are drawn on a single line of a height fixed at layout.
QString singleLine(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return s;
}

// A card or summary line with its texts filled in and its height measured. def points into the
// definition's own list, so that list must stay alive and unmodified as long as the band does.
struct PlacedLine {
    const LineDef *def = nullptr;
    QString label;
    QString text;
    double height = 0; // mm
};

// A horizontal strip of the report, as wide as the content; kind decides which of the text fields
// are filled. PageBreak and GroupEnd keep height 0 and are never placed on a page: they only steer
// paginate.
struct Band {
    enum Kind { GroupHeader, GroupEnd, Row, GroupFooter, GrandTotal, Lines, Card, Labels, Empty, PageBreak };
    Kind kind = Row;
    double height = 0; // mm
    int level = 0;
    bool shaded = false;
    QString left;
    QString right;
    QStringList cells;
    QList<PlacedLine> lines;
    QList<QStringList> labels; // Labels: the texts of each label of the strip
};

// A band's place on a page. It holds an index into Progress::bands and not a pointer, because that
// list keeps growing between portions. A group header carried to further pages has one entry for
// each, with continuation set on the repeated ones.
struct Placed {
    int band;
    double y;
    bool continuation;
};

// A layout in progress: the bands of the rows read so far and the pages they fill.
struct Progress {
    QList<Band> bands;
    // Starts with one empty page, so paginate can use pages.last() from its first band on.
    QList<QList<Placed>> pages = QList<QList<Placed>>(1);
    struct Group {
        // Half open: begin 10 and end 14 are the four rows 10 to 13.
        int begin, end; // its rows
    };
    QList<Group> groups; // open at `row`, outermost first
    int row = 0;         // the next row to lay out
    // Set once the closing bands are in, after which no band is added. It tells paginate to stop
    // waiting for a band to follow a header, and complete() depends on it.
    bool bandsDone = false;
    int nextBand = 0; // the next band to place on a page
    double y = 0;
    QList<int> open; // of each group level, the header band carried to a new page (-1: none)
};

} // namespace

// The document's data, its compiled texts and the code that lays out and paints them. The
// measuring and painting methods read the scale and page size from the members below, so
// setGeometry must have run for the right device before them.
struct ReportDocument::Impl {
    ReportData data;
    // Each list runs parallel to its list in the definition and is used with the same index:
    // groupHeaders[1] belongs to groups[1].
    QList<Template> groupHeaders, groupRights, groupFooters;
    QList<Template> cardLabels, cardTexts, labelTexts, summaryTexts;

    // Device geometry of the layout or paint in progress.
    double kx = 1, ky = 1;
    // A4 portrait until setGeometry reads the real paper; 210 less two side margins of 12 leaves
    // the 186 of contentW.
    double pageW = 210, pageH = 297;
    double contentW = 186;
    QList<double> columnX, columnW;

    // A snapshot of the members above, with which paintPage puts the layout's geometry back after
    // painting on another device.
    struct Geometry {
        double kx, ky, pageW, pageH, contentW;
        QList<double> columnX, columnW;
    };
    Geometry geometry() const { return {kx, ky, pageW, pageH, contentW, columnX, columnW}; }
    void setGeometry(const Geometry &g)
    {
        kx = g.kx;
        ky = g.ky;
        pageW = g.pageW;
        pageH = g.pageH;
        contentW = g.contentW;
        columnX = g.columnX;
        columnW = g.columnW;
    }

    const ReportDefinition &def() const { return data.definition; }

    // A row shorter than the field list reads as null in the missing places. The row index itself
    // is not checked, so callers pass one inside data.rows.
    QVariant value(int row, int field) const
    {
        const QVariantList &r = data.rows[row];
        return field < r.size() ? r[field] : QVariant();
    }

    // Works over the rows begin to end - 1. With no rows, Count and Sum give zero and First and
    // Last give null.
    QVariant aggregate(Aggregate a, int field, int begin, int end) const
    {
        switch (a) {
        // Counts the rows where the field is not null, unlike the count segment in eval, which
        // counts every row of the range.
        case Aggregate::Count: {
            int n = 0;
            for (int i = begin; i < end; ++i)
                if (!value(i, field).isNull()) ++n;
            return n;
        }
        case Aggregate::First:
            return begin < end ? value(begin, field) : QVariant();
        case Aggregate::Last:
            return begin < end ? value(end - 1, field) : QVariant();
        case Aggregate::Sum: {
            // Money adds exactly in ten-thousandths; only values beyond its range fall back to doubles.
            db::Currency sum;
            // A plain double total runs beside the exact one, so that a value the exact sum cannot
            // take does not force a second pass over the rows.
            double dsum = 0;
            bool exact = true;
            for (int i = begin; i < end; ++i) {
                const QVariant v = value(i, field);
                if (v.isNull()) continue;
                bool ok = false;
                const double d = v.toDouble(&ok);
                // Text that does not read as a number is left out of the sum, as a null is.
                if (!ok) continue;
                dsum += d;
                if (exact && std::isfinite(d) && std::fabs(d) < 1.0e14)
                    sum += db::Currency::fromVariant(v).value_or(db::Currency());
                else
                    exact = false;
            }
            // The total is tested as well as the single values: two amounts of 9e13 each pass the
            // test in the loop, but their 1.8e14 is returned as a double.
            if (exact && std::fabs(dsum) < 1.0e14) return QVariant::fromValue(sum);
            return dsum;
        }
        case Aggregate::None:
            break;
        }
        return {};
    }

    // Plain fields read the given row, while aggregates and the count cover begin to end. A row
    // outside the data, such as the -1 closingBands passes for an empty report, leaves plain
    // fields blank while the aggregates still work.
    QString eval(const Template &t, int row, int begin, int end) const
    {
        QString out;
        for (const Segment &s : t.segments) {
            if (s.count)
                out += QString::number(end - begin);
            else if (s.field < 0)
                out += s.literal;
            else if (s.aggregate == Aggregate::None)
                out += row >= 0 && row < data.rows.size() ? formatValue(value(row, s.field), s.format)
                                                          : QString();
            else
                out += formatValue(aggregate(s.aggregate, s.field, begin, end), s.format);
        }
        return out;
    }

    bool sameKey(int level, int a, int b) const
    {
        const int f = def().groups[level].key;
        const QVariant va = value(a, f), vb = value(b, f);
        // Two nulls belong to the same group, but a null and an empty text do not.
        if (va.isNull() || vb.isNull()) return va.isNull() == vb.isNull();
        // Groups follow the engine's order, which does not tell case apart.
        return va.toString().compare(vb.toString(), Qt::CaseInsensitive) == 0;
    }

    // One cell for every column, blank where the column has no total, so the cells stay lined up
    // with columnX. captionWidth looks for the first cell that is not blank.
    QStringList totalCells(int begin, int end) const
    {
        QStringList cells;
        for (const ColumnDef &c : def().columns)
            cells << (c.total == Aggregate::None
                          ? QString()
                          : formatValue(aggregate(c.total, c.field, begin, end), c.format));
        return cells;
    }

    bool hasTotals() const
    {
        for (const ColumnDef &c : def().columns)
            if (c.total != Aggregate::None) return true;
        return false;
    }

    double mmFromPx(double px) const { return px / ky; }

    // The height a line will take, in millimetres, with its leading space. paintLines advances by
    // the same amounts, so the two must change together: 1.5 for a rule, and a tenth added to the
    // text's height but not to the space. A text 4 mm high with a space of 2 gives 2 + 4.4 = 6.4.
    double lineHeight(const LineDef &l, const QString &label, const QString &text, double width,
                      QPaintDevice *device) const
    {
        if (l.rule) return l.space + 1.5;
        const QFont f = reportFont(l.size, l.bold, l.italic);
        const QFontMetricsF fm(f, device);
        double h = fm.height();
        if (l.wrap && !text.isEmpty()) {
            // The text wraps in what the label column leaves free, as in paintLines. This width is
            // in device units, hence kx, while the height found is turned back with ky.
            const double w = (width - (label.isEmpty() ? 0 : def().cardLabelWidth)) * kx;
            h = std::max(
                h, fm.boundingRect(QRectF(0, 0, std::max(w, 1.0), 1e7), Qt::TextWordWrap, text).height());
        }
        return l.space + mmFromPx(h) * 1.1;
    }

    // Plain fields are read from row and aggregates from begin to end: a card passes its own row
    // as the whole range, the summary passes the last row and all rows. An empty labels list means
    // no line has a label.
    QList<PlacedLine> placeLines(const QList<LineDef> &defs, const QList<Template> &labels,
                                 const QList<Template> &texts, int row, int begin, int end, double width,
                                 QPaintDevice *device) const
    {
        QList<PlacedLine> out;
        for (int i = 0; i < defs.size(); ++i) {
            PlacedLine p;
            p.def = &defs[i];
            p.label = labels.isEmpty() ? QString() : eval(labels[i], row, begin, end);
            p.text = eval(texts[i], row, begin, end);
            // Wrapped lines keep their line breaks, which the word-wrapped measuring and drawing
            // both follow.
            if (!defs[i].wrap) p.text = singleLine(p.text);
            p.height = lineHeight(defs[i], p.label, p.text, width, device);
            out << p;
        }
        return out;
    }

    // The bands of rows begin to end, in a group whose first row is groupBegin.
    void rowBands(QList<Band> &bands, int begin, int end, int groupBegin, QPaintDevice *device) const
    {
        const ReportDefinition &d = def();
        if (d.body == Body::Table) {
            for (int r = begin; r < end; ++r) {
                Band b;
                b.kind = Band::Row;
                b.height = RowH;
                // Counted from the group's first row and not from begin, because layOutRows hands
                // over one row at a time. Every group therefore starts unshaded, and its second
                // and fourth rows are shaded.
                b.shaded = (r - groupBegin) % 2 == 1;
                for (const ColumnDef &c : d.columns)
                    b.cells << singleLine(formatValue(value(r, c.field), c.format));
                bands << b;
            }
        } else if (d.body == Body::Card) {
            for (int r = begin; r < end; ++r) {
                // Tests the row's number in the whole report, not its place in this call, so every
                // card but the first starts a page.
                if (d.cardNewPage && r > 0) {
                    Band br;
                    br.kind = Band::PageBreak;
                    bands << br;
                }
                Band b;
                b.kind = Band::Card;
                b.lines = placeLines(d.cardLines, cardLabels, cardTexts, r, r, r + 1, contentW, device);
                for (const PlacedLine &l : b.lines)
                    b.height += l.height;
                b.height += d.cardGap;
                bands << b;
            }
        } else {
            // A strip never takes rows from beyond end: a group of five rows with two labels
            // across gives strips of two, two and one. labelsAcross must be at least 1 for the
            // loop to advance.
            for (int r = begin; r < end; r += d.labelsAcross) {
                Band b;
                b.kind = Band::Labels;
                b.height = d.labelHeight;
                for (int k = r; k < std::min(end, r + d.labelsAcross); ++k) {
                    QStringList texts;
                    for (const Template &t : labelTexts)
                        texts << singleLine(eval(t, k, k, k + 1));
                    b.labels << texts;
                }
                bands << b;
            }
        }
    }

    // The texts are worked out over the group's full range i to j, so a header can show the sum or
    // count of rows not yet laid out; this is why layOutRows finds the end first.
    void groupHeader(QList<Band> &bands, int level, int i, int j) const
    {
        if (def().groups[level].newPage && i > 0) {
            Band br;
            br.kind = Band::PageBreak;
            bands << br;
        }
        Band h;
        h.kind = Band::GroupHeader;
        h.level = level;
        h.height = GroupH;
        h.left = singleLine(eval(groupHeaders[level], i, i, j));
        h.right = singleLine(eval(groupRights[level], i, i, j));
        // With both texts blank no band is made, so paginate has no header to repeat for this
        // group on later pages.
        if (!h.left.isEmpty() || !h.right.isEmpty()) bands << h;
    }

    void groupFooter(QList<Band> &bands, int level, int i, int j) const
    {
        const QString footer = singleLine(eval(groupFooters[level], i, i, j));
        const bool totals = def().body == Body::Table && hasTotals();
        if (!footer.isEmpty() || totals) {
            Band f;
            f.kind = Band::GroupFooter;
            f.level = level;
            f.height = FooterH;
            f.left = footer;
            if (totals) f.cells = totalCells(i, j);
            bands << f;
        }
        // Added even when the group prints no footer: without it paginate would go on repeating
        // the closed group's header on the following pages.
        Band e;
        e.kind = Band::GroupEnd;
        e.level = level;
        bands << e;
    }

    // The report's closing bands, after every row.
    void closingBands(QList<Band> &bands, QPaintDevice *device) const
    {
        const ReportDefinition &d = def();
        const int n = int(data.rows.size());
        if (!d.grandTotal.isEmpty()) {
            Band t;
            t.kind = Band::GrandTotal;
            t.height = TotalH;
            t.left = d.grandTotal;
            if (d.body == Body::Table) t.cells = totalCells(0, n);
            bands << t;
        }
        if (!d.summary.isEmpty()) {
            Band s;
            s.kind = Band::Lines;
            // Plain fields in the summary show the last row's values; with no rows the index is -1
            // and they stay blank.
            s.lines = placeLines(d.summary, {}, summaryTexts, n > 0 ? n - 1 : -1, 0, n, contentW, device);
            // The 2 mm that paintBand leaves above the first line.
            s.height = 2;
            for (const PlacedLine &l : s.lines)
                s.height += l.height;
            bands << s;
        }
    }

    // Lays out about `budget` more rows in order: each group opened with its header where its first
    // row comes and closed with its footer after its last, a group's end found by reading ahead.
    void layOutRows(Progress &pr, int budget, QPaintDevice *device) const
    {
        const ReportDefinition &d = def();
        const int n = int(data.rows.size());
        const int levels = int(d.groups.size());
        // A report without rows skips the loop below and goes straight on to the closing bands, so
        // its totals line and summary still follow the empty text.
        if (n == 0 && !pr.bandsDone) {
            Band b;
            b.kind = Band::Empty;
            b.height = 10;
            b.left = d.emptyText;
            pr.bands << b;
        }
        while (pr.row < n && budget > 0) {
            // Opens whatever levels are not open at this row, outermost first. An inner group
            // cannot run past its parent: with outer keys A, A, B and inner keys X, X, X, the
            // first inner group ends at row 2 although the key goes on.
            while (pr.groups.size() < levels) {
                const int level = int(pr.groups.size());
                const int parentEnd = level == 0 ? n : pr.groups.last().end;
                const int i = pr.row;
                int j = i + 1;
                while (j < parentEnd && sameKey(level, i, j))
                    ++j;
                groupHeader(pr.bands, level, i, j);
                pr.groups.append({i, j});
            }
            const int begin = levels ? pr.groups.last().begin : 0;
            const int end = levels ? pr.groups.last().end : n;
            // A strip of labels is laid out whole.
            const int next = d.body == Body::Labels ? std::min(end, pr.row + d.labelsAcross) : pr.row + 1;
            rowBands(pr.bands, pr.row, next, begin, device);
            // A strip counts all its labels, so the budget can go below zero and a call can lay
            // out a few rows more than asked.
            budget -= next - pr.row;
            pr.row = next;
            // Closes from the innermost level out, so footers come in the reverse order of their
            // headers. Several levels can end at the same row, and outer ones stay open until
            // their own end is reached.
            while (!pr.groups.isEmpty() && pr.groups.last().end == pr.row) {
                groupFooter(pr.bands, int(pr.groups.size()) - 1, pr.groups.last().begin,
                            pr.groups.last().end);
                pr.groups.removeLast();
            }
        }
        if (pr.row >= n && !pr.bandsDone) {
            closingBands(pr.bands, device);
            pr.bandsDone = true;
        }
    }

    bool showsMessage() const { return def().showMessage && !data.message.trimmed().isEmpty(); }

    // The first free height under the page header. The steps repeat those of paintHeader and must
    // change with them: a table without a message starts at 10 + 5 + 8 + 2 + 6 + 1 = 32 mm, and at
    // 37 with one.
    double headerBottom() const
    {
        double y = MarginTop + 5 + 8;
        if (showsMessage()) y += 5;
        y += 2;
        if (def().body == Body::Table) y += CaptionH;
        return y + 1;
    }

    // On A4 portrait this is 297 - 10 - 8 = 279 mm. A table starting at 32 has 247 mm left, room
    // for 53 rows of 4.6.
    double contentBottom() const { return pageH - MarginBottom - FooterZone; }

    // Places the bands laid out so far on pages; a group header waits for the band it keeps with.
    void paginate(Progress &pr) const
    {
        const double top = headerBottom();
        const double bottom = contentBottom();
        const QList<Band> &bands = pr.bands;
        // Sets up the first call. Later calls carry on from the y and the open headers that the
        // previous portion left.
        if (pr.nextBand == 0 && pr.open.isEmpty()) {
            pr.y = top;
            pr.open = QList<int>(def().groups.size(), -1);
        }
        // Starts a page and repeats on it the open headers of the levels outside upToLevel, marked
        // as continued.
        auto newPage = [&](int upToLevel) {
            pr.pages.append(QList<Placed>());
            pr.y = top;
            for (int l = 0; l < upToLevel && l < pr.open.size(); ++l)
                if (pr.open[l] >= 0) {
                    pr.pages.last().append({pr.open[l], pr.y, true});
                    pr.y += bands[pr.open[l]].height;
                }
        };
        for (; pr.nextBand < bands.size(); ++pr.nextBand) {
            const int i = pr.nextBand;
            const Band &b = bands[i];
            if (b.kind == Band::PageBreak) {
                // A break that meets an empty page is dropped, so it leaves no blank page. A
                // forced page begins without any repeated header.
                if (!pr.pages.last().isEmpty()) newPage(0);
                continue;
            }
            if (b.kind == Band::GroupEnd) {
                for (int l = b.level; l < pr.open.size(); ++l)
                    pr.open[l] = -1;
                continue;
            }
            double need = b.height;
            if (b.kind == Band::GroupHeader) {
                bool found = false;
                // A header needs room for itself and the next band that has a height, so it does
                // not end a page alone. With a row next that is 6.5 + 4.6 = 11.1 mm: at y 270 it
                // would reach 281.1, past 279, and the header moves to the next page.
                for (int k = i + 1; k < bands.size() && !found; ++k)
                    if (bands[k].height > 0) {
                        need += bands[k].height;
                        found = true;
                    }
                // The band to keep with is not laid out yet. Leaving nextBand where it is makes
                // the next call try this header again; once bandsDone is set nothing can follow,
                // and the header is placed.
                if (!found && !pr.bandsDone) break;
            }
            // The room is tested once for each band, so one taller than a page is still placed and
            // the loop goes on. A header moving to a new page repeats just the levels outside its
            // own, as it is about to be printed there itself; other bands repeat every open level.
            if (pr.y + need > bottom && !pr.pages.last().isEmpty())
                newPage(b.kind == Band::GroupHeader ? b.level : int(pr.open.size()));
            pr.pages.last().append({i, pr.y, false});
            pr.y += b.height;
            if (b.kind == Band::GroupHeader) {
                pr.open[b.level] = i;
                for (int l = b.level + 1; l < pr.open.size(); ++l)
                    pr.open[l] = -1;
            }
        }
    }

    static bool complete(const Progress &pr) { return pr.bandsDone && pr.nextBand == pr.bands.size(); }

    QRectF px(double x, double y, double w, double h) const { return QRectF(x * kx, y * ky, w * kx, h * ky); }

    // The painter must already have the font that fm measures, as the painter's own font does the
    // drawing. A text wider than its box is cut with an ellipsis and stays out of the next column.
    void drawText(QPainter &p, const QFontMetricsF &fm, const QRectF &mm, const QString &text,
                  Qt::Alignment a) const
    {
        if (text.isEmpty()) return;
        const QRectF r = px(mm.x(), mm.y(), mm.width(), mm.height());
        QString s = text;
        if (fm.horizontalAdvance(s) > r.width()) s = fm.elidedText(s, Qt::ElideRight, r.width());
        p.drawText(r, int(a | Qt::AlignVCenter | Qt::TextSingleLine), s);
    }

    void hline(QPainter &p, double x1, double x2, double y, double widthMm, const QColor &c) const
    {
        p.setPen(QPen(c, widthMm * ky));
        p.drawLine(QPointF(x1 * kx, y * ky), QPointF(x2 * kx, y * ky));
    }

    void fill(QPainter &p, double x, double y, double w, double h, const QColor &c) const
    {
        p.fillRect(px(x, y, w, h), c);
    }

    void paintHeader(QPainter &p, int page, int pages) const
    {
        const ReportDefinition &d = def();
        const double right = pageW - MarginX;
        double y = MarginTop;
        p.setPen(Ink);
        const QFont company = reportFont(10, true);
        p.setFont(company);
        drawText(p, QFontMetricsF(company, p.device()), QRectF(MarginX, y, contentW * 0.7, 5), data.company,
                 Qt::AlignLeft);
        const QFont small = reportFont(7.5);
        p.setFont(small);
        p.setPen(Muted);
        drawText(p, QFontMetricsF(small, p.device()), QRectF(MarginX + contentW * 0.6, y, contentW * 0.4, 5),
                 QStringLiteral("Emissão: ") + data.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                 Qt::AlignRight);
        y += 5;
        const QFont title = reportFont(14, true);
        p.setFont(title);
        p.setPen(Ink);
        drawText(p, QFontMetricsF(title, p.device()), QRectF(MarginX, y, contentW, 8), d.title,
                 Qt::AlignHCenter);
        y += 8;
        if (showsMessage()) {
            const QFont msg = reportFont(9, false, true);
            p.setFont(msg);
            drawText(p, QFontMetricsF(msg, p.device()), QRectF(MarginX, y, contentW, 5),
                     data.message.trimmed(), Qt::AlignHCenter);
            y += 5;
        }
        // This 1.5 and the 0.5 below are the 2 mm that headerBottom adds between the titles and
        // the captions.
        y += 1.5;
        hline(p, MarginX, right, y, 0.5, RuleColor);
        y += 0.5;
        if (d.body == Body::Table) {
            fill(p, MarginX, y, contentW, CaptionH, CaptionFill);
            const QFont cap = reportFont(8, true);
            p.setFont(cap);
            p.setPen(Ink);
            const QFontMetricsF fm(cap, p.device());
            // The same columns and padding as paintCells, so each caption stands over its values.
            for (int c = 0; c < d.columns.size(); ++c)
                drawText(p, fm, QRectF(columnX[c] + CellPad, y, columnW[c] - 2 * CellPad, CaptionH),
                         d.columns[c].caption, qtAlign(d.columns[c].align));
            hline(p, MarginX, right, y + CaptionH, 0.25, RuleColor);
        }
        // Footer.
        const double fy = pageH - MarginBottom - FooterZone + 2;
        hline(p, MarginX, right, fy, 0.2, Muted);
        p.setFont(small);
        p.setPen(Muted);
        const QFontMetricsF fm(small, p.device());
        drawText(p, fm, QRectF(MarginX, fy + 0.5, contentW / 2, 5),
                 data.reportName.isEmpty() ? d.title : data.reportName + QStringLiteral(" - ") + d.title,
                 Qt::AlignLeft);
        // While the rest of the report is still being laid out (pages 0), a page gives its number only.
        drawText(p, fm, QRectF(MarginX + contentW / 2, fy + 0.5, contentW / 2, 5),
                 pages > 0 ? QStringLiteral("Página %1 de %2").arg(page).arg(pages)
                           : QStringLiteral("Página %1").arg(page),
                 Qt::AlignRight);
    }

    void paintCells(QPainter &p, const QFontMetricsF &fm, double y, double h, const QStringList &cells) const
    {
        for (int c = 0; c < cells.size() && c < columnX.size(); ++c)
            drawText(p, fm, QRectF(columnX[c] + CellPad, y, columnW[c] - 2 * CellPad, h), cells[c],
                     qtAlign(def().columns[c].align));
    }

    // The caption of a totals line, across the columns before the first total.
    double captionWidth(const QStringList &cells) const
    {
        // The caption runs up to the first column that shows a total, but gets at least a quarter
        // of the content, 46.5 mm of 186. With no totals it may use the full width.
        for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty()) return std::max(columnX[c] - MarginX, contentW * 0.25);
        return contentW;
    }

    void paintLines(QPainter &p, double y, const QList<PlacedLine> &lines) const
    {
        for (const PlacedLine &l : lines) {
            y += l.def->space;
            if (l.def->rule) {
                hline(p, MarginX, MarginX + contentW, y + 0.75, 0.25, Muted);
                y += 1.5;
                continue;
            }
            // The height without the leading space, which y has already passed. Dividing it by 1.1
            // below takes off the extra tenth from lineHeight, so a single line is centred on its
            // own text height.
            const double h = l.height - l.def->space;
            double x = MarginX;
            double w = contentW;
            if (!l.label.isEmpty()) {
                const QFont lf = reportFont(l.def->size, true, l.def->italic);
                p.setFont(lf);
                drawText(p, QFontMetricsF(lf, p.device()), QRectF(x, y, def().cardLabelWidth, h / 1.1),
                         l.label, Qt::AlignLeft);
                x += def().cardLabelWidth;
                w -= def().cardLabelWidth;
            }
            const QFont f = reportFont(l.def->size, l.def->bold, l.def->italic);
            p.setFont(f);
            // Drawn directly because drawText would put the text on one line and cut it; the box
            // has the height lineHeight measured for the wrapped text.
            if (l.def->wrap)
                p.drawText(px(x, y, w, h), int(qtAlign(l.def->align) | Qt::AlignTop | Qt::TextWordWrap),
                           l.text);
            else
                drawText(p, QFontMetricsF(f, p.device()), QRectF(x, y, w, h / 1.1), l.text,
                         qtAlign(l.def->align));
            y += h;
        }
    }

    // y comes from paginate and is not changed here. The body font and its metrics are made once a
    // page by paintPage and passed in, so the table rows share them.
    void paintBand(QPainter &p, const Band &b, double y, bool continuation, const QFont &body,
                   const QFontMetricsF &bodyFm) const
    {
        const double right = MarginX + contentW;
        switch (b.kind) {
        case Band::Row:
            if (b.shaded) fill(p, MarginX, y, contentW, b.height, ZebraFill);
            p.setFont(body);
            p.setPen(Ink);
            paintCells(p, bodyFm, y, b.height, b.cells);
            break;
        case Band::GroupHeader: {
            // Each level moves in by 3 mm, so a third-level header (level 2) starts 6 mm from the
            // margin.
            const double indent = 3.0 * b.level;
            fill(p, MarginX + indent, y + 0.6, contentW - indent, b.height - 1.0, GroupFill);
            const QFont f = reportFont(8.5, true);
            p.setFont(f);
            p.setPen(Ink);
            const QFontMetricsF fm(f, p.device());
            const QString left = continuation ? b.left + QStringLiteral(" (continuação)") : b.left;
            drawText(p, fm, QRectF(MarginX + indent + CellPad, y, (contentW - indent) * 0.65, b.height), left,
                     Qt::AlignLeft);
            // The right-hand text tells of the group as a whole (an opening balance): only on its first page.
            if (!continuation)
                drawText(p, fm, QRectF(MarginX + contentW * 0.6, y, contentW * 0.4 - CellPad, b.height),
                         b.right, Qt::AlignRight);
            break;
        }
        case Band::GroupFooter:
        case Band::GrandTotal: {
            const bool grand = b.kind == Band::GrandTotal;
            hline(p, MarginX, right, y + 0.4, grand ? 0.5 : 0.25, RuleColor);
            if (grand) hline(p, MarginX, right, y + 1.1, 0.25, RuleColor);
            const QFont f = reportFont(grand ? 8.5 : 8, true);
            p.setFont(f);
            // Set after the rules, because hline leaves its own colour in the painter's pen.
            p.setPen(Ink);
            const QFontMetricsF fm(f, p.device());
            const double top = y + (grand ? 1.0 : 0.4);
            drawText(p, fm,
                     QRectF(MarginX + CellPad, top, captionWidth(b.cells) - 2 * CellPad, b.height - 1.0),
                     b.left, Qt::AlignLeft);
            paintCells(p, fm, top, b.height - 1.0, b.cells);
            break;
        }
        case Band::Card:
            p.setPen(Ink);
            paintLines(p, y, b.lines);
            // The dividing line falls in the middle of the gap that rowBands added under the card:
            // with a gap of 4 it is 2 mm above the band's end.
            if (!def().cardNewPage) hline(p, MarginX, right, y + b.height - def().cardGap / 2, 0.15, Muted);
            break;
        case Band::Lines:
            p.setPen(Ink);
            paintLines(p, y + 2, b.lines);
            break;
        case Band::Labels: {
            // Two labels across 186 mm are 93 each; with 2 mm kept free on both sides the text
            // gets 89.
            const double w = contentW / def().labelsAcross;
            p.setPen(Ink);
            for (int k = 0; k < b.labels.size(); ++k) {
                double ly = y + 2;
                const double x = MarginX + k * w + 2;
                for (int i = 0; i < b.labels[k].size(); ++i) {
                    const LineDef &l = def().labelLines[i];
                    ly += l.space;
                    const QFont f = reportFont(l.size, l.bold, l.italic);
                    p.setFont(f);
                    const QFontMetricsF fm(f, p.device());
                    const double h = mmFromPx(fm.height()) * 1.1;
                    // The strip's height is fixed, so the lines that no longer fit in a label are
                    // left out and the next strip keeps its place.
                    if (ly + h > y + b.height) break;
                    drawText(p, fm, QRectF(x, ly, w - 4, h), b.labels[k][i], qtAlign(l.align));
                    ly += h;
                }
            }
            break;
        }
        case Band::Empty: {
            const QFont f = reportFont(9, false, true);
            p.setFont(f);
            p.setPen(Muted);
            drawText(p, QFontMetricsF(f, p.device()), QRectF(MarginX, y, contentW, b.height), b.left,
                     Qt::AlignHCenter);
            break;
        }
        case Band::GroupEnd:
        case Band::PageBreak:
            break;
        }
    }

    void setGeometry(QPagedPaintDevice *device)
    {
        // The device's paper, so that a sheet or orientation chosen in the print dialog is filled.
        setGeometry(device, device->pageLayout().fullRect(QPageLayout::Millimeter).size());
    }

    // Takes the page size apart from the device, so that paintPage can keep the layout's page in
    // millimetres and change just the scale. At 600 dots per inch a millimetre is about 23.6
    // units.
    void setGeometry(const QPaintDevice *device, const QSizeF &size)
    {
        kx = device->logicalDpiX() / 25.4;
        ky = device->logicalDpiY() / 25.4;
        pageW = size.width();
        pageH = size.height();
        contentW = pageW - 2 * MarginX;
        double total = 0;
        for (const ColumnDef &c : def().columns)
            total += c.width;
        columnX.clear();
        columnW.clear();
        double x = MarginX;
        for (const ColumnDef &c : def().columns) {
            // Column widths are relative: 20, 20 and 40 share 186 mm as 46.5, 46.5 and 93. The
            // test avoids a division by zero when the widths add up to nothing.
            const double w = total > 0 ? c.width * contentW / total : 0;
            columnX << x;
            columnW << w;
            x += w;
        }
    }
};

// The data is moved in first and the templates are compiled against the definition where it now
// lies, since the parameter is empty of it by then.
ReportDocument::ReportDocument(ReportData data) : d(std::make_unique<Impl>())
{
    d->data = std::move(data);
    const ReportDefinition &def = d->data.definition;
    const QString origin = d->data.reportName;
    for (const GroupDef &g : def.groups) {
        d->groupHeaders << compileTemplate(g.header, def, origin);
        d->groupRights << compileTemplate(g.headerRight, def, origin);
        d->groupFooters << compileTemplate(g.footer, def, origin);
    }
    for (const LineDef &l : def.cardLines) {
        d->cardLabels << compileTemplate(l.label, def, origin);
        d->cardTexts << compileTemplate(l.text, def, origin);
    }
    for (const LineDef &l : def.labelLines)
        d->labelTexts << compileTemplate(l.text, def, origin);
    for (const LineDef &l : def.summary)
        d->summaryTexts << compileTemplate(l.text, def, origin);
}

ReportDocument::~ReportDocument() = default;
ReportDocument::ReportDocument(ReportDocument &&) noexcept = default;
ReportDocument &ReportDocument::operator=(ReportDocument &&) noexcept = default;

const ReportData &ReportDocument::data() const
{
    return d->data;
}

// No device margins: the layout draws its own inside the full sheet, and setGeometry measures that
// full sheet too.
QPageLayout ReportDocument::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       d->data.definition.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Lays out every row before painting starts, so each page can print the total number of pages. The
// device must already have its resolution and page layout, because the texts are measured on it.
int ReportDocument::paint(QPagedPaintDevice *device) const
{
    ReportPages pages(*this, device);
    pages.layOut(std::numeric_limits<int>::max());
    QPainter p;
    if (!p.begin(device))
        throw ReportError(err::CannotWrite,
                          QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    for (int i = 0; i < pages.count(); ++i) {
        // The device begins on its first page, so a new one is asked for just between pages;
        // otherwise a blank sheet would come first.
        if (i > 0) device->newPage();
        pages.paintPage(p, i);
    }
    p.end();
    return pages.count();
}

struct ReportPages::State {
    ReportDocument::Impl doc; // a copy of its own (the rows shared), with this layout's geometry
    // Not owned; it must outlive this object while layOut can still be called, since each portion
    // measures its texts on it.
    QPaintDevice *device;
    Progress progress;
};

ReportPages::ReportPages(const ReportDocument &document, QPagedPaintDevice *device)
    : s(std::make_unique<State>(State{*document.d, device, {}}))
{
    s->doc.setGeometry(device);
}

ReportPages::~ReportPages() = default;

// Lays out about the given number of rows more and answers whether the report is complete. It can
// be called again until it is, and after that does nothing. Bands are made before paging, because
// a waiting header needs the bands that follow it.
bool ReportPages::layOut(int rows)
{
    if (!complete()) {
        s->doc.layOutRows(s->progress, rows, s->device);
        s->doc.paginate(s->progress);
    }
    return complete();
}

bool ReportPages::complete() const
{
    return ReportDocument::Impl::complete(s->progress);
}

// Until the layout is complete the last page can still receive bands, so it is held back: with
// three pages started the answer is 2, and before any layout it is 0.
int ReportPages::count() const
{
    const int pages = int(s->progress.pages.size());
    return complete() ? pages : pages - 1;
}

QSizeF ReportPages::pageSizeMm() const
{
    return QSizeF(s->doc.pageW, s->doc.pageH);
}

// The painter's device may differ from the one measured on. The scale is taken from the painter
// while the page stays the layout's size in millimetres, so every band falls where paginate put
// it. The index must be that of an existing page.
void ReportPages::paintPage(QPainter &p, int index) const
{
    ReportDocument::Impl &d = s->doc;
    const ReportDocument::Impl::Geometry layout = d.geometry();
    d.setGeometry(p.device(), QSizeF(layout.pageW, layout.pageH));
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFont body = reportFont(8);
    const QFontMetricsF bodyFm(body, p.device());
    d.paintHeader(p, index + 1, complete() ? count() : 0);
    for (const Placed &pl : s->progress.pages[index])
        d.paintBand(p, s->progress.bands[pl.band], pl.y, pl.continuation, body, bodyFm);
    // Put back so that the next portion of layOut measures with its own device's scale; with the
    // painter's scale left in, the line heights would come out wrong.
    d.setGeometry(layout);
}

// Writes through QSaveFile, so an existing file at path stays as it was unless the whole PDF is
// written; an error thrown while painting leaves it untouched too. Returns the number of pages.
int ReportDocument::writePdf(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(
            err::CannotWrite,
            QStringLiteral("Não foi possível gravar o arquivo '%1': %2.").arg(path, file.errorString()),
            path);
    int pages = 0;
    {
        // The writer lives in its own block, so it is done with the file before commit closes and
        // renames it. Resolution and page layout are set before paint, which measures with them.
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setPageLayout(pageLayout());
        writer.setTitle(d->data.definition.title);
        writer.setCreator(QStringLiteral("Cheques"));
        pages = paint(&writer);
    }
    // Also fails when an earlier write did, such as on a full disk, so the writes made while
    // painting need no check of their own.
    if (!file.commit())
        throw ReportError(
            err::CannotWrite,
            QStringLiteral("Não foi possível gravar o arquivo '%1': %2.").arg(path, file.errorString()),
            path);
    return pages;
}

} // namespace report
