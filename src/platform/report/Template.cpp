/*
 * Turns a report text with placeholders in braces into a list of segments: literal runs, the
 * record count, and fields with an optional aggregate and format. One pass reads the text,
 * collecting literal characters until a placeholder closes the run. Field names are resolved to
 * indexes here, so an unknown name fails at compile time.
 */
#include "platform/report/Template.h"

#include "platform/report/ReportError.h"

namespace report
{

namespace
{

[[noreturn]] void bad(const QString &origin, const QString &what)
{
    throw ReportError(err::BadReportFile,
                      QStringLiteral("Arquivo de relatório inválido '%1': %2.").arg(origin, what), origin);
}

// The match is exact and case-sensitive. None tells the caller that the word is not an aggregate
// and must be read as a field name.
Aggregate aggregateWord(const QString &w)
{
    if (w == QLatin1String("sum")) return Aggregate::Sum;
    if (w == QLatin1String("first")) return Aggregate::First;
    if (w == QLatin1String("last")) return Aggregate::Last;
    return Aggregate::None;
}

} // namespace

// For example, "Total: {sum:valor:0.00}" gives the literal "Total: " and then a segment with the
// index of field valor, Aggregate::Sum and the format "0.00".
Template compileTemplate(const QString &text, const ReportDefinition &def, const QString &origin)
{
    Template t;
    QString literal;
    // Closes the current literal run; an empty run adds no segment, so adjacent placeholders have
    // nothing between them.
    auto flush = [&] {
        if (!literal.isEmpty()) {
            Segment s;
            s.literal = literal;
            t.segments << s;
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Doubled braces stand for one: "{{a}}" yields the literal "{a}". A single closing brace
        // outside a placeholder is kept as text.
        if (c == QLatin1Char('}') && i + 1 < text.size() && text[i + 1] == QLatin1Char('}')) {
            literal += c;
            ++i;
            continue;
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
        if (close < 0) bad(origin, QStringLiteral("texto \"%1\" com '{' sem '}'").arg(text));
        QStringList parts = text.mid(i + 1, close - i - 1).split(QLatin1Char(':'));
        // The loop's own increment then steps past the closing brace.
        i = close;
        flush();
        Segment s;
        // Only the word alone is the counter; "{count:x}" goes on below and is looked up as a
        // field named count.
        if (parts.size() == 1 && parts[0].trimmed() == QLatin1String("count")) {
            s.count = true;
            t.segments << s;
            continue;
        }
        s.aggregate = aggregateWord(parts[0].trimmed());
        if (s.aggregate != Aggregate::None) {
            parts.removeFirst();
            if (parts.isEmpty()) bad(origin, QStringLiteral("texto \"%1\": total sem campo").arg(text));
        }
        const QString name = parts.takeFirst().trimmed();
        s.field = def.fieldIndex(name);
        if (s.field < 0)
            bad(origin, QStringLiteral("texto \"%1\" cita o campo desconhecido '%2'").arg(text, name));
        // Splitting also cut any colons inside the format, and the join restores them:
        // "{hora:HH:mm}" gives the format "HH:mm". Without a format the field's own is used.
        s.format = parts.isEmpty() ? def.fields[s.field].format : parts.join(QLatin1Char(':'));
        t.segments << s;
    }
    // Text after the last placeholder is still pending here.
    flush();
    return t;
}

} // namespace report
