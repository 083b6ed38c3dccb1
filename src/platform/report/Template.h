#pragma once

#include "platform/report/ReportDefinition.h"

#include <QList>
#include <QString>

namespace report
{

// A text with placeholders, compiled against a report's fields.
struct Segment {
    QString literal;
    int field = -1; // -1: a literal (or {count})
    Aggregate aggregate = Aggregate::None;
    bool count = false;
    QString format; // empty: the field's own format
};

struct Template {
    QList<Segment> segments;
    bool isEmpty() const { return segments.isEmpty(); }
};

// Raises ReportError (BadReportFile) for an unknown field or an unclosed brace.
Template compileTemplate(const QString &text, const ReportDefinition &def, const QString &origin);

} // namespace report
