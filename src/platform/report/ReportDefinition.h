#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace report
{

// A report file (".rpt") is a UTF-8 JSON document:
//   format       "cheques-relatorio/1" (required)
//   title        the report's title, printed on every page
//   orientation  "portrait" (default) or "landscape"; the page is A4
//   showMessage  true: the caller's message is printed under the title
//   database     the database file beside the report file (default "dados.mdb")
//   source       fields [{name, sql, format}], from, where (optional), orderBy [sql, ...]
//   groups       [{key, sort, header, headerRight, footer, newPage}], outermost first
//   body         "table" (default), "card" or "labels"
//   columns      table: [{field, caption, width (relative), align, format, total}]
//   card         {lines, labelWidth (mm), gap (mm), newPage}
//   labels       {across, height (mm), lines}
//   grandTotal   caption of the final totals line (absent: none)
//   summary      lines printed after everything
//   emptyText    printed when no row is selected
// Texts may hold placeholders: {FIELD}, {FIELD:format}, {sum:FIELD}, {first:FIELD},
// {last:FIELD}, {count}; "{{" is a literal brace. Formats: "#,##0.00", "R$ #,##0.00",
// "000", "0", "dd/mm/yyyy", "dd/mm/yyyy hh:nn".

enum class Align { Left, Center, Right };
enum class Aggregate { None, Sum, Count, First, Last };
enum class Body { Table, Card, Labels };

struct FieldDef {
    QString name;
    QString sql;
    QString format;
};

struct ColumnDef {
    int field = -1; // index into fields
    QString caption;
    double width = 20;
    Align align = Align::Left;
    QString format;
    Aggregate total = Aggregate::None;
};

struct GroupDef {
    int key = -1;  // field that starts a new group when it changes
    int sort = -1; // field the groups are ordered by (the key when not given)
    QString header;
    QString headerRight;
    QString footer;
    bool newPage = false;
};

// One line of a card, a label, or the summary.
struct LineDef {
    QString text;
    QString label; // card: printed bold in the label column before the text
    bool bold = false;
    bool italic = false;
    double size = 9; // points
    Align align = Align::Left;
    bool wrap = false; // card: the text may take several lines
    bool rule = false; // a horizontal line instead of text
    double space = 0;  // extra space before the line, mm
};

struct ReportDefinition {
    QString title;
    bool landscape = false;
    bool showMessage = false;
    QString database = QStringLiteral("dados.mdb");

    QList<FieldDef> fields;
    QString from;
    QString where;
    QStringList orderBy;

    QList<GroupDef> groups;
    Body body = Body::Table;
    QList<ColumnDef> columns;

    QList<LineDef> cardLines;
    double cardLabelWidth = 35;
    double cardGap = 4;
    bool cardNewPage = false;

    QList<LineDef> labelLines;
    int labelsAcross = 2;
    double labelHeight = 36;

    QString grandTotal;
    QList<LineDef> summary;
    QString emptyText = QStringLiteral("Nenhum registro selecionado.");

    int fieldIndex(const QString &name) const; // -1 when absent; without regard to case

    // Reads a report file; a missing or malformed file raises ReportError.
    static ReportDefinition load(const QString &path);
    // origin names the file in error messages.
    static ReportDefinition parse(const QByteArray &json, const QString &origin);
};

} // namespace report
