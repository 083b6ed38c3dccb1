/*
 * Reads a report file, which is JSON, into a ReportDefinition and checks it along the way. The
 * small readers at the top share one convention: an absent or null key gives a fallback, and a
 * value of the wrong type stops the load through bad(). The source fields must be read first,
 * because groups, columns and templates refer to them by name and are resolved against the list
 * already built. A definition is returned only after the whole parse has succeeded.
 */
#include "platform/report/ReportDefinition.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "platform/report/Format.h"
#include "platform/report/ReportError.h"
#include "platform/report/Template.h"

namespace report
{

namespace
{

// Must match in full; a text with a different ending is refused as well.
const QString FormatMarker = QStringLiteral("cheques-relatorio/1");

// Never returns, which is what lets align() and aggregate() end with a call to it instead of a
// value.
[[noreturn]] void bad(const QString &origin, const QString &what)
{
    throw ReportError(err::BadReportFile,
                      QStringLiteral("Arquivo de relatório inválido '%1': %2.").arg(origin, what), origin);
}

// buildQuery() puts the name between brackets as a column alias, so the permitted characters must
// not include a closing bracket.
bool isIdentifier(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// An empty string that is present is returned as it is, without the fallback. So a missing
// 'database' takes the default, while an empty one is refused in parse().
QString text(const QJsonObject &o, const char *key, const QString &origin, const QString &fallback = {})
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return fallback;
    if (!v.isString()) bad(origin, QStringLiteral("'%1' deve ser um texto").arg(QLatin1String(key)));
    return v.toString();
}

// Both limits are allowed values. The fallback is returned without a range check, so callers must
// pass a sensible one.
double number(const QJsonObject &o, const char *key, const QString &origin, double fallback, double min,
              double max)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return fallback;
    if (!v.isDouble() || v.toDouble() < min || v.toDouble() > max)
        bad(origin, QStringLiteral("'%1' deve ser um número entre %2 e %3")
                        .arg(QLatin1String(key))
                        .arg(min)
                        .arg(max));
    return v.toDouble();
}

// Only JSON true and false count; 1 or "true" is an error.
bool flag(const QJsonObject &o, const char *key, const QString &origin)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return false;
    if (!v.isBool()) bad(origin, QStringLiteral("'%1' deve ser true ou false").arg(QLatin1String(key)));
    return v.toBool();
}

// A missing list reads as empty, and the caller decides whether that is acceptable: fields,
// columns and card or label lines are required, while groups, summary and orderBy may be left out.
QJsonArray array(const QJsonObject &o, const char *key, const QString &origin)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return {};
    if (!v.isArray()) bad(origin, QStringLiteral("'%1' deve ser uma lista").arg(QLatin1String(key)));
    return v.toArray();
}

// Unlike the other readers it has no fallback: an absent value is not an object, so 'source' and
// the section of the chosen card or labels body are mandatory.
QJsonObject object(const QJsonValue &v, const QString &origin, const QString &what)
{
    if (!v.isObject()) bad(origin, QStringLiteral("%1 deve ser um objeto").arg(what));
    return v.toObject();
}

// Names are matched in lower case exactly; "Right" is refused as unknown.
Align align(const QString &s, Align fallback, const QString &origin)
{
    if (s.isEmpty()) return fallback;
    if (s == QLatin1String("left")) return Align::Left;
    if (s == QLatin1String("center")) return Align::Center;
    if (s == QLatin1String("right")) return Align::Right;
    bad(origin, QStringLiteral("alinhamento desconhecido '%1'").arg(s));
}

Aggregate aggregate(const QString &s, const QString &origin)
{
    if (s.isEmpty()) return Aggregate::None;
    if (s == QLatin1String("sum")) return Aggregate::Sum;
    if (s == QLatin1String("count")) return Aggregate::Count;
    if (s == QLatin1String("first")) return Aggregate::First;
    if (s == QLatin1String("last")) return Aggregate::Last;
    bad(origin, QStringLiteral("total desconhecido '%1'").arg(s));
}

// Turns a name into an index into def.fields, so the fields must be complete before the first
// call. A missing name arrives as empty text and fails too, since no field may have an empty name.
int fieldRef(const ReportDefinition &def, const QString &name, const QString &origin, const QString &where)
{
    const int i = def.fieldIndex(name);
    if (i < 0) bad(origin, QStringLiteral("%1 cita o campo desconhecido '%2'").arg(where, name));
    return i;
}

// Shared by card, labels and summary. A bad line stops the whole load; none is skipped.
QList<LineDef> lines(const QJsonArray &a, const ReportDefinition &def, const QString &origin,
                     const QString &what)
{
    QList<LineDef> out;
    for (const QJsonValue &v : a) {
        const QJsonObject o = object(v, origin, what);
        LineDef l;
        l.text = text(o, "text", origin);
        l.label = text(o, "label", origin);
        l.bold = flag(o, "bold", origin);
        l.italic = flag(o, "italic", origin);
        // Absent means 9; values outside 4 to 48 are refused, not clamped.
        l.size = number(o, "size", origin, 9, 4, 48);
        l.align = align(text(o, "align", origin), Align::Left, origin);
        l.wrap = flag(o, "wrap", origin);
        l.rule = flag(o, "rule", origin);
        l.space = number(o, "space", origin, 0, 0, 200);
        // The compiled result is dropped, and the line keeps its text and label as written.
        compileTemplate(l.text, def, origin);
        compileTemplate(l.label, def, origin);
        out << l;
    }
    return out;
}

} // namespace

// Ignores case. parse() refuses a second field whose name differs only in case, so in a loaded
// definition at most one field can match.
int ReportDefinition::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

ReportDefinition ReportDefinition::load(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        throw ReportError(
            err::FileNotFound,
            QStringLiteral("Não foi possível abrir o relatório: o arquivo '%1' não existe.").arg(path), path);
    // A file that exists but cannot be opened is reported as a bad report file, with the system's
    // reason, and not as a missing one.
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(err::BadReportFile,
                          QStringLiteral("Não foi possível ler o arquivo de relatório '%1': %2.")
                              .arg(path, f.errorString()),
                          path);
    return parse(f.readAll(), path);
}

// origin serves only to name the source in error messages; nothing is read from it.
ReportDefinition ReportDefinition::parse(const QByteArray &json, const QString &origin)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError)
        bad(origin, QStringLiteral("%1 (posição %2)").arg(pe.errorString()).arg(pe.offset));
    if (!doc.isObject()) bad(origin, QStringLiteral("o conteúdo deve ser um objeto"));
    const QJsonObject o = doc.object();
    // Checked before any other key, so unrelated JSON fails with this message and not with one
    // about a missing section. An absent 'format' reads as empty and is refused as well.
    if (text(o, "format", origin) != FormatMarker)
        bad(origin, QStringLiteral("'format' deve ser \"%1\"").arg(FormatMarker));

    ReportDefinition d;
    d.title = text(o, "title", origin);
    const QString orientation = text(o, "orientation", origin, QStringLiteral("portrait"));
    if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
        bad(origin, QStringLiteral("'orientation' deve ser \"portrait\" ou \"landscape\""));
    d.landscape = orientation == QLatin1String("landscape");
    d.showMessage = flag(o, "showMessage", origin);
    // The fallback is the default already set in the definition; the same pattern is used below
    // for the card and label sizes and the empty text.
    d.database = text(o, "database", origin, d.database);
    // Must be a bare file name, because prepare() looks for it in the folder of the report file.
    // Both kinds of slash are refused on every platform.
    if (d.database.isEmpty() || d.database.contains(QLatin1Char('/')) ||
        d.database.contains(QLatin1Char('\\')))
        bad(origin, QStringLiteral("'database' deve ser o nome de um arquivo da pasta do relatório"));

    const QJsonObject src = object(o.value(QLatin1String("source")), origin, QStringLiteral("'source'"));
    for (const QJsonValue &v : array(src, "fields", origin)) {
        const QJsonObject fo = object(v, origin, QStringLiteral("um campo"));
        FieldDef fd;
        fd.name = text(fo, "name", origin);
        fd.sql = text(fo, "sql", origin);
        fd.format = text(fo, "format", origin);
        if (!isIdentifier(fd.name)) bad(origin, QStringLiteral("nome de campo inválido '%1'").arg(fd.name));
        // Tested before the field is added, otherwise it would find itself. "Valor" and "VALOR"
        // count as repeated.
        if (d.fieldIndex(fd.name) >= 0) bad(origin, QStringLiteral("campo '%1' repetido").arg(fd.name));
        if (fd.sql.trimmed().isEmpty())
            bad(origin, QStringLiteral("o campo '%1' não tem 'sql'").arg(fd.name));
        d.fields << fd;
    }
    if (d.fields.isEmpty()) bad(origin, QStringLiteral("'source' não tem campos"));
    d.from = text(src, "from", origin);
    if (d.from.trimmed().isEmpty()) bad(origin, QStringLiteral("'source' não tem 'from'"));
    d.where = text(src, "where", origin);
    for (const QJsonValue &v : array(src, "orderBy", origin)) {
        if (!v.isString() || v.toString().trimmed().isEmpty())
            bad(origin, QStringLiteral("'orderBy' deve ser uma lista de textos"));
        d.orderBy << v.toString();
    }

    for (const QJsonValue &v : array(o, "groups", origin)) {
        const QJsonObject go = object(v, origin, QStringLiteral("um grupo"));
        GroupDef g;
        g.key = fieldRef(d, text(go, "key", origin), origin, QStringLiteral("um grupo"));
        const QString sort = text(go, "sort", origin);
        // Without 'sort' the group sorts by its key, and buildQuery() then writes a single ORDER
        // BY term for it.
        g.sort = sort.isEmpty() ? g.key : fieldRef(d, sort, origin, QStringLiteral("um grupo"));
        g.header = text(go, "header", origin);
        g.headerRight = text(go, "headerRight", origin);
        g.footer = text(go, "footer", origin);
        g.newPage = flag(go, "newPage", origin);
        compileTemplate(g.header, d, origin);
        compileTemplate(g.headerRight, d, origin);
        compileTemplate(g.footer, d, origin);
        d.groups << g;
    }

    // Only the section belonging to the chosen body is read. A file may hold 'columns' next to a
    // card body, and they are neither checked nor kept.
    const QString body = text(o, "body", origin, QStringLiteral("table"));
    if (body == QLatin1String("table")) {
        d.body = Body::Table;
        for (const QJsonValue &v : array(o, "columns", origin)) {
            const QJsonObject co = object(v, origin, QStringLiteral("uma coluna"));
            ColumnDef c;
            c.field = fieldRef(d, text(co, "field", origin), origin, QStringLiteral("uma coluna"));
            c.caption = text(co, "caption", origin);
            c.width = number(co, "width", origin, 20, 1, 1000);
            // The column inherits its field's format only when the key is absent or null; an
            // explicit "" turns formatting off for that column.
            c.format = text(co, "format", origin, d.fields[c.field].format);
            // Depends on the final format, so it must come after the line above: a column that
            // inherits "#,##0.00" goes right unless 'align' says otherwise.
            c.align = align(text(co, "align", origin), isNumberFormat(c.format) ? Align::Right : Align::Left,
                            origin);
            c.total = aggregate(text(co, "total", origin), origin);
            d.columns << c;
        }
        if (d.columns.isEmpty()) bad(origin, QStringLiteral("um relatório em tabela precisa de 'columns'"));
    } else if (body == QLatin1String("card")) {
        d.body = Body::Card;
        const QJsonObject co = object(o.value(QLatin1String("card")), origin, QStringLiteral("'card'"));
        d.cardLines = lines(array(co, "lines", origin), d, origin, QStringLiteral("uma linha"));
        d.cardLabelWidth = number(co, "labelWidth", origin, d.cardLabelWidth, 0, 150);
        d.cardGap = number(co, "gap", origin, d.cardGap, 0, 100);
        d.cardNewPage = flag(co, "newPage", origin);
        if (d.cardLines.isEmpty()) bad(origin, QStringLiteral("'card' não tem linhas"));
    } else if (body == QLatin1String("labels")) {
        d.body = Body::Labels;
        const QJsonObject lo = object(o.value(QLatin1String("labels")), origin, QStringLiteral("'labels'"));
        d.labelLines = lines(array(lo, "lines", origin), d, origin, QStringLiteral("uma linha"));
        // The fraction is cut after the range check: 2.7 gives 2, and the result still lies
        // between 1 and 6.
        d.labelsAcross = int(number(lo, "across", origin, d.labelsAcross, 1, 6));
        d.labelHeight = number(lo, "height", origin, d.labelHeight, 10, 280);
        if (d.labelLines.isEmpty()) bad(origin, QStringLiteral("'labels' não tem linhas"));
    } else {
        // Any other body name is refused, so d.body always matches the section that was read.
        bad(origin, QStringLiteral("'body' deve ser \"table\", \"card\" ou \"labels\""));
    }

    d.grandTotal = text(o, "grandTotal", origin);
    // Optional, unlike the card and label lines: an absent summary gives an empty list and no
    // error.
    d.summary = lines(array(o, "summary", origin), d, origin, QStringLiteral("uma linha do resumo"));
    d.emptyText = text(o, "emptyText", origin, d.emptyText);
    return d;
}

} // namespace report
