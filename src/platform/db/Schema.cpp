// The catalogue of the layer and every change of structure: tables, columns, indexes, saved queries,
// renames and the triggers that keep the engine's rules (width, zero length, Null in an index).

#include "platform/db/Currency.h"
#include "platform/db/DbInternal.h"

#include <QSet>

#include <utility>

namespace db
{

namespace detail
{

// The catalogue statements below spell this table's name out in their own text, so a change here
// must be repeated in each of them.
const char *const CatalogueTable = "MSysCatalogo";

namespace
{

const QString Cat = QString::fromLatin1(CatalogueTable);

// One row per column ('C'), per index ('I') and per saved query ('Q').
const char *const CatalogueDefinition =
    "CREATE TABLE IF NOT EXISTS \"MSysCatalogo\" ("
    "TIPO TEXT NOT NULL, TABELA TEXT, NOME TEXT NOT NULL, TEXTO_TIPO TEXT, TAMANHO INTEGER, "
    "PERMITE_VAZIO INTEGER, COLUNAS TEXT, UNICO INTEGER, PROIBE_NULO INTEGER, NOME_INTERNO TEXT, SQL TEXT)";

// An index has two names: name is unique within its table and is what callers use, while internal
// is the one SQLite knows and is unique in the file. columns keeps the order of the index key.
struct IndexRow {
    QString name, internal;
    QStringList columns;
    bool unique = false, disallowNull = false;
};

// view is empty when the text is not a select; such a query exists as a catalogue row alone, with
// no SQLite view. rowid identifies the row for later updates and deletes and stays 0 in a row not
// yet inserted.
struct QueryRow {
    qint64 rowid = 0;
    QString name, sql, view;
};

// TABELA is compared exactly, so table must be the stored spelling that requireTable returns. A
// file without a catalogue gives an empty list, and rowid order puts the oldest index first, which
// regenerateTriggers relies on when it picks the index to name in a refusal.
QList<IndexRow> catalogueIndexes(Connection &c, const QString &table)
{
    QList<IndexRow> out;
    if (!hasCatalogue(c)) return out;
    const auto rows = c.query(QStringLiteral("SELECT NOME, NOME_INTERNO, COLUNAS, UNICO, PROIBE_NULO FROM "
                                             "\"MSysCatalogo\" WHERE TIPO='I' AND TABELA=?1 ORDER BY rowid"),
                              {table});
    for (const auto &r : rows) {
        IndexRow i;
        i.name = r[0].toString();
        i.internal = r[1].toString();
        // Column names are joined by tabs, since a name may hold spaces or commas. Skipping empty
        // parts turns a Null or empty value into an empty list instead of one nameless column.
        i.columns = r[2].toString().split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        i.unique = r[3].toInt() != 0;
        i.disallowNull = r[4].toInt() != 0;
        out << i;
    }
    return out;
}

// Returns copies in rowid order. The renames read this list before they touch the schema and hand
// the same list to dropViews and recreateViews.
QList<QueryRow> catalogueQueries(Connection &c)
{
    QList<QueryRow> out;
    if (!hasCatalogue(c)) return out;
    const auto rows = c.query(QStringLiteral(
        "SELECT rowid, NOME, SQL, NOME_INTERNO FROM \"MSysCatalogo\" WHERE TIPO='Q' ORDER BY rowid"));
    for (const auto &r : rows)
        out << QueryRow{r[0].toLongLong(), r[1].toString(), r[2].toString(), r[3].toString()};
    return out;
}

// The comparison is made here on folded names rather than in SQL, so it follows the same case rule
// as the table lookups. The result is a copy that stays usable after the row is deleted or
// changed.
std::optional<QueryRow> findQuery(Connection &c, const QString &anyCase)
{
    const QString f = fold(anyCase.trimmed());
    for (const QueryRow &q : catalogueQueries(c))
        if (fold(q.name) == f) return q;
    return std::nullopt;
}

// The stored spelling of a column of a table; empty when the table lacks it.
QString findColumn(Connection &c, const QString &table, const QString &anyCase)
{
    const auto &n = c.names();
    auto t = n.tables.constFind(fold(table));
    if (t == n.tables.constEnd()) return {};
    auto col = t->columns.constFind(fold(anyCase.trimmed()));
    return col == t->columns.constEnd() ? QString() : col->stored;
}

// The catalogue's type text wins over the kind read from the SQLite schema, which serves as the
// fallback. Both names must be in their stored spelling for the catalogue to match; a column found
// in neither place gives Other.
ColumnKind columnKind(Connection &c, const QString &table, const QString &column)
{
    const CatalogueColumn cc = catalogueColumn(c, table, column);
    if (cc.found) return kindOfTypeText(cc.typeText);
    const auto &n = c.names();
    auto t = n.tables.constFind(fold(table));
    if (t == n.tables.constEnd()) return ColumnKind::Other;
    auto col = t->columns.constFind(fold(column));
    return col == t->columns.constEnd() ? ColumnKind::Other : col->kind;
}

// Decides whether a saved query gets a view. The first significant token settles it, so "(SELECT
// ...)" and "WITH ..." count as selects, while an UPDATE or an empty text does not.
bool isSelect(const QString &sql)
{
    for (const Token &t : tokenize(sql)) {
        if (!t.significant()) continue;
        return t.isWord("SELECT") || t.isWord("WITH") || t.isOp("(");
    }
    return false;
}

// The text is placed after CREATE VIEW ... AS, where a semicolon would end the statement. Trimming
// inside the loop uncovers a semicolon that stood before blanks: "SELECT 1 ; ;" becomes "SELECT
// 1".
QString viewBody(const QString &sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.left(s.size() - 1).trimmed();
    return s;
}

// Returns the name already quoted: table Pedidos with suffix "bi" gives MSysT_Pedidos_bi. Because
// the table's name is part of it, a rename has to drop the triggers under the old name first.
QString triggerName(const QString &table, const char *suffix)
{
    return quoteIdent(QStringLiteral("MSysT_%1_%2").arg(table, QLatin1String(suffix)));
}

// "bi" and "bu" are the checks before insert and update, "ai" and "au" the conversions after them.
// A table may have just one of the pairs, or neither, hence IF EXISTS.
void dropTriggers(Connection &c, const QString &table)
{
    for (const char *s : {"bi", "bu", "ai", "au"})
        c.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(triggerName(table, s)));
}

// RAISE carries nothing but a message, so the error number travels inside it, between two # signs
// ahead of the engine's text.
QString raiseText(int number, const QString &argument)
{
    return QStringLiteral("RAISE(ABORT, %1)")
        .arg(sqlString(QStringLiteral("#%1#").arg(number) + engineMessage(number, argument)));
}

// The triggers of a table, from the catalogue: refusals before a row is written, conversions after.
// Only built-in SQL functions are used, so that the standard sqlite3 shell can still write the file.
void regenerateTriggers(Connection &c, const QString &table)
{
    // The old triggers go before any early return, so a table whose catalogue has disappeared ends
    // with none. It also frees the names, as the CREATE TRIGGER statements below have no IF NOT
    // EXISTS and would fail on a second run.
    dropTriggers(c, table);
    if (!hasCatalogue(c)) return;
    const auto found = c.names().tables.constFind(fold(table));
    // The table may have been dropped between scheduling and this call. Views are left out because
    // SQLite accepts no BEFORE or AFTER triggers on them.
    if (found == c.names().tables.constEnd() || found->view) return;
    const TableName tn = found.value(); // a copy: the names are reread when the schema changes
    const TableName *t = &tn;
    QSet<QString> notNull;
    QHash<QString, QString> notNullIndex;
    for (const IndexRow &i : catalogueIndexes(c, table))
        if (i.disallowNull)
            for (const QString &col : i.columns) {
                notNull.insert(fold(col));
                // When two indexes forbid Null in the same column, the older one keeps its place
                // and is the one named in the error.
                if (!notNullIndex.contains(fold(col))) notNullIndex.insert(fold(col), i.name);
            }
    // The checks become the branches of one CASE, so the first condition that holds decides the
    // error. The three convert lists grow together, one entry for each column that needs a
    // conversion.
    QStringList insertChecks, updateChecks, convertWhen, convertSet, convertCols;
    for (const QString &col : t->order) {
        const QString q = quoteIdent(col);
        const QString nw = QStringLiteral("NEW.") + q;
        const CatalogueColumn cc = catalogueColumn(c, table, col);
        const ColumnKind kind = cc.found ? kindOfTypeText(cc.typeText) : t->columns.value(fold(col)).kind;
        // Condition and refusal are kept apart because the update trigger puts a further test in
        // front of the condition.
        QList<QPair<QString, QString>> checks; // condition, raise
        // A width of 0 means no limit. length() counts characters, so with a width of 50 the 51st
        // character is refused. For Null the comparison yields Null, the branch does not fire, and
        // the value passes on to the Null check.
        if (kind == ColumnKind::Text && cc.found && cc.width > 0)
            checks << qMakePair(QStringLiteral("length(%1) > %2").arg(nw).arg(cc.width),
                                raiseText(err::TextTooLong, col));
        if ((kind == ColumnKind::Text || kind == ColumnKind::Memo) && cc.found && !cc.allowZeroLength)
            checks << qMakePair(QStringLiteral("%1 = ''").arg(nw),
                                raiseText(err::ZeroLength, table + QLatin1Char('.') + col));
        if (notNull.contains(fold(col)))
            checks << qMakePair(QStringLiteral("%1 IS NULL").arg(nw),
                                raiseText(err::NullInIndex, notNullIndex.value(fold(col))));
        if (kind == ColumnKind::Currency) {
            // Text must be one number as the engine's number reader reads it (db::readNumberText): digits,
            // a sign only in front, grouping points, at most one decimal comma with no point after it.
            // "1-2" or "1,2,3" would otherwise be stored as 1 or 1.2. Text SQLite already read as a
            // number by the column's affinity never reaches here. Kept short: every schema change
            // reparses it.
            const QString t = QStringLiteral("trim(%1)").arg(nw);
            // The tests run in turn: a foreign character, no digit at all, a sign after the first
            // character, a comma followed by another comma or a point, and a magnitude at or above
            // the limit. "1.234,56" passes them and is measured as 1234.56, while an empty text
            // fails for lack of a digit. The limit is written with 17 significant digits, enough
            // to give back the same double.
            checks << qMakePair(QStringLiteral("typeof(%1)='text' AND (%2 GLOB '*[^0-9.,+-]*' OR NOT %2 GLOB "
                                               "'*[0-9]*' OR substr(%2, 2) GLOB '*[+-]*' OR %2 GLOB '*,*[,.]*' OR "
                                               "abs(CAST(replace(replace(%2, '.', ''), ',', '.') AS REAL)) >= %3)")
                                    .arg(nw, t, QString::number(MaxMagnitude, 'g', 17)),
                                raiseText(err::DataTypeMismatch, col));
        }
        for (const auto &[cond, r] : checks) {
            insertChecks << QStringLiteral("WHEN %1 THEN %2").arg(cond, r);
            // An update is checked just for columns whose value really changes. A row already
            // holding 60 characters in a column of width 50 can still have its other columns
            // edited. IS NOT is used instead of <> because it also gives a true or false answer
            // when one side is Null.
            updateChecks << QStringLiteral("WHEN %1 IS NOT OLD.%2 AND %3 THEN %4").arg(nw, q, cond, r);
        }
        // Conversions: money typed as pt_BR text or with more than four decimals, dates typed
        // dd/mm/yyyy or at midnight, and truth values other than 1 and 0.
        if (kind == ColumnKind::Currency) {
            // Decides whether the conversion runs at all: for text, or for a real number that
            // rounding to four decimals would change. After the conversion neither holds, so the
            // value is not converted again.
            convertWhen
                << QStringLiteral("typeof(%1)='text' OR (typeof(%1)='real' AND %1 <> round(%1, 4))").arg(nw);
            // Text loses its grouping points, then its comma becomes a point: "1.234,56" goes
            // through "1234,56" and "1234.56" to the number 1234.56. A real 2.34567 becomes
            // 2.3457. The checks before the write have already refused text that CAST would read
            // only in part.
            convertSet
                << QStringLiteral(
                       "%1 = CASE WHEN typeof(%1)='text' THEN round(CAST(replace(replace(trim(%1), '.', ''), "
                       "',', '.') AS REAL), 4) WHEN typeof(%1)='real' THEN round(%1, 4) ELSE %1 END")
                       .arg(q);
            convertCols << q;
        } else if (kind == ColumnKind::Date) {
            // The closing * lets a time follow the date, so "31/12/2024 14:30" matches too. The
            // midnight pattern has no such ending and matches a time of exactly 00:00:00.
            const QString dm = QStringLiteral("'[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9]*'");
            const QString midnight = QStringLiteral("'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] 00:00:00'");
            convertWhen
                << QStringLiteral("typeof(%1)='text' AND (%1 GLOB %2 OR %1 GLOB %3)").arg(nw, dm, midnight);
            // Reorders the day-first form by position: from "31/12/2024 14:30" it takes 2024, 12
            // and 31, then appends everything from the 11th character, giving "2024-12-31 14:30".
            // Any other text passes unchanged.
            const QString iso =
                QStringLiteral(
                    "(CASE WHEN %1 GLOB %2 THEN substr(%1,7,4)||'-'||substr(%1,4,2)||'-'||substr(%1,1,2)||"
                    "substr(%1,11) ELSE %1 END)")
                    .arg(q, dm);
            // The midnight test is applied to the reordered text, so both steps happen in one
            // assignment: "31/12/2024 00:00:00" becomes "2024-12-31 00:00:00" and is then cut to
            // "2024-12-31".
            convertSet << QStringLiteral("%1 = CASE WHEN %2 GLOB %3 THEN substr(%2,1,10) ELSE %2 END")
                              .arg(q, iso, midnight);
            convertCols << q;
        } else if (kind == ColumnKind::Logical) {
            // A number other than 0 becomes 1, so a stored -1 turns into 1. Text and Null are left
            // as they are.
            convertWhen << QStringLiteral("typeof(%1) IN ('integer','real') AND %1 NOT IN (0, 1)").arg(nw);
            convertSet << QStringLiteral(
                              "%1 = CASE WHEN typeof(%1) IN ('integer','real') THEN (%1 <> 0) ELSE %1 END")
                              .arg(q);
            convertCols << q;
        }
    }
    const QString tq = quoteIdent(table);
    // The two check lists are filled in step, so testing one is enough for both triggers. When no
    // branch matches, the CASE yields Null and the write goes on.
    if (!insertChecks.isEmpty()) {
        c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN SELECT CASE %3 END; END")
                   .arg(triggerName(table, "bi"), tq, insertChecks.join(QLatin1Char(' '))));
        c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 BEGIN SELECT CASE %3 END; END")
                   .arg(triggerName(table, "bu"), tq, updateChecks.join(QLatin1Char(' '))));
    }
    // A SQLite trigger cannot assign to NEW, so conversions are a second UPDATE of the row just
    // written, found by its rowid. One matching condition makes the body set all the converted
    // columns, which is why the expressions above hand back a value that needs no change.
    if (!convertSet.isEmpty()) {
        const QString when = convertWhen.join(QStringLiteral(" OR "));
        const QString body = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;")
                                 .arg(tq, convertSet.join(QStringLiteral(", ")));
        c.exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN %3 BEGIN %4 END")
                   .arg(triggerName(table, "ai"), tq, when, body));
        // UPDATE OF keeps this trigger out of updates that do not name a converted column. The
        // UPDATE inside the insert trigger can reach it as well, but by then the values are in
        // their final form and the WHEN condition is false.
        c.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END")
                   .arg(triggerName(table, "au"), convertCols.join(QStringLiteral(", ")), tq, when, body));
    }
}

// The text is translated at this moment, so it resolves names against the schema as it stands now.
// An error reaches the caller: createQuery and renameQuery let it leave before their commit,
// whereas recreateViews catches it.
void createView(Connection &c, const QueryRow &q)
{
    if (q.view.isEmpty()) return;
    const QString body = c.translated(viewBody(q.sql));
    c.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteIdent(q.view), body));
}

// Saved queries are kept as their own text and rebuilt from it after a rename, so that they resolve
// names as the text reads them.
void dropViews(Connection &c, const QList<QueryRow> &qs)
{
    // IF EXISTS covers a query whose view could not be rebuilt earlier and which therefore has a
    // row but no view.
    for (const QueryRow &q : qs)
        if (!q.view.isEmpty()) c.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(quoteIdent(q.view)));
}

// Expects the views to have been dropped already, since CREATE VIEW fails on a name in use.
void recreateViews(Connection &c, const QList<QueryRow> &qs)
{
    for (const QueryRow &q : qs) {
        if (q.view.isEmpty()) continue;
        // A savepoint for each view confines a failure to that view, and the rest of the caller's
        // transaction survives. ROLLBACK TO undoes the work but leaves the savepoint open, so the
        // failing path has to release it as well.
        c.exec(QStringLiteral("SAVEPOINT vista"));
        try {
            createView(c, q);
            c.exec(QStringLiteral("RELEASE vista"));
        } catch (const EngineError &) {
            // A query that no longer compiles stays in the catalogue with its text, as before.
            c.exec(QStringLiteral("ROLLBACK TO vista; RELEASE vista"));
        }
    }
}

// Tables and views share one set of names in SQLite. The catalogue is asked too, because a saved
// query that is not a select has no view and would otherwise go unnoticed.
bool nameTaken(Connection &c, const QString &name)
{
    return c.names().tables.contains(fold(name.trimmed())) || findQuery(c, name).has_value();
}

// typeText is the type as written and goes into the catalogue; type.declared is what the SQLite
// table is created with.
struct ColumnDef {
    QString name;
    QString typeText;
    ColumnType type;
};

// syntaxError is the number raised for an empty name, so that CREATE TABLE and ALTER TABLE each
// report their own. A type text that does not parse raises InvalidFieldType from either.
ColumnDef columnDef(const QString &name, const QString &typeText, int syntaxError)
{
    if (name.trimmed().isEmpty()) raise(syntaxError, typeText);
    const auto t = parseTypeText(typeText);
    if (!t) raise(err::InvalidFieldType, typeText.trimmed());
    return ColumnDef{name.trimmed(), typeText.trimmed(), *t};
}

// The catalogue must exist before this is called, and table must be in its stored spelling.
// TAMANHO and PERMITE_VAZIO written here become the length and empty-text checks at the next
// trigger rebuild.
void insertColumnRow(Connection &c, const QString &table, const ColumnDef &d)
{
    // Columns made through the dialect's data definition refuse the empty text until told otherwise.
    const bool textual = d.type.kind == ColumnKind::Text || d.type.kind == ColumnKind::Memo;
    // The catalogue has no unique key, so a leftover row for the same column is removed first;
    // otherwise the column would have two rows and catalogueColumn would take whichever came
    // first.
    c.exec(QStringLiteral("DELETE FROM \"MSysCatalogo\" WHERE TIPO='C' AND TABELA=?1 AND NOME=?2"),
           {table, d.name});
    c.exec(QStringLiteral(
               "INSERT INTO \"MSysCatalogo\" (TIPO, TABELA, NOME, TEXTO_TIPO, TAMANHO, PERMITE_VAZIO) "
               "VALUES ('C', ?1, ?2, ?3, ?4, ?5)"),
           {table, d.name, d.typeText, d.type.width, textual ? 0 : 1});
}

// Names are checked before the transaction starts. The table, its catalogue rows and the request
// for triggers then belong to one transaction, so the catalogue does not describe a table that
// failed to be created.
void createTable(Connection &c, const QString &name, const QList<ColumnDef> &cols)
{
    if (nameTaken(c, name)) raise(err::ObjectExists, name);
    QSet<QString> seen;
    QStringList defs;
    for (const ColumnDef &d : cols) {
        // Compared folded, so columns that differ in case alone count as duplicates.
        if (seen.contains(fold(d.name))) raise(err::FieldExists, d.name);
        seen.insert(fold(d.name));
        defs << quoteIdent(d.name) + QLatin1Char(' ') + d.type.declared;
    }
    Tx tx(c);
    ensureCatalogue(c);
    c.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(name), defs.join(QStringLiteral(", "))));
    for (const ColumnDef &d : cols)
        insertColumnRow(c, name, d);
    scheduleTriggers(c, name);
    tx.commit();
}

// Rows already in the table get Null in the new column; the triggers look at later writes and do
// not revisit those rows.
void addColumn(Connection &c, const QString &anyTable, const ColumnDef &d)
{
    const QString table = requireTable(c, anyTable);
    if (!findColumn(c, table, d.name).isEmpty()) raise(err::FieldExists, d.name);
    Tx tx(c);
    ensureCatalogue(c);
    c.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
               .arg(quoteIdent(table), quoteIdent(d.name), d.type.declared));
    insertColumnRow(c, table, d);
    scheduleTriggers(c, table);
    tx.commit();
}

// directions runs parallel to anyColumns, with an empty entry for ascending and " DESC" for
// descending. A list that is too short is read as ascending, because value(i) returns an empty
// string past the end.
void createIndex(Connection &c, const QString &name, const QString &anyTable, const QStringList &anyColumns,
                 const QStringList &directions, bool unique, bool disallowNull)
{
    const QString table = requireTable(c, anyTable);
    QStringList cols, parts, nullTests;
    for (int i = 0; i < anyColumns.size(); ++i) {
        // The stored spelling goes into COLUNAS, and renameField depends on it: it compares those
        // names exactly.
        const QString col = findColumn(c, table, anyColumns[i]);
        if (col.isEmpty()) raise(err::NoSuchField, anyColumns[i]);
        cols << col;
        parts << quoteIdent(col) + directions.value(i);
        nullTests << quoteIdent(col) + QStringLiteral(" IS NULL");
    }
    for (const IndexRow &i : catalogueIndexes(c, table))
        if (fold(i.name) == fold(name)) raise(err::IndexExists, name);
    // Index names are per table; SQLite's are per file, so the index is stored under a name of its own.
    QString internal = table + QLatin1Char('_') + name;
    // Index "Data" on "Pedidos" is stored as Pedidos_Data, then Pedidos_Data_2, _3 and so on while
    // the name is in use. Clashes can come from different tables: "A_B" with index "C" and "A"
    // with index "B_C" both start from A_B_C. Tables and views are checked as well, as SQLite does
    // not let an index share their names.
    for (int k = 2;
         c.names().tables.contains(fold(internal)) ||
         !c.query(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE"), {internal})
              .isEmpty();
         ++k)
        internal = table + QLatin1Char('_') + name + QLatin1Char('_') + QString::number(k);
    Tx tx(c);
    ensureCatalogue(c);
    // SQLite's own index would accept Nulls, so rows already in the table have to be searched
    // here; one row with a Null in any indexed column is enough to refuse. Later writes are
    // covered by the triggers.
    if (disallowNull && !c.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                     .arg(quoteIdent(table), nullTests.join(QStringLiteral(" OR "))))
                             .isEmpty())
        raise(err::NullInIndex, name);
    // For a unique index SQLite itself refuses existing duplicates here, before the catalogue row
    // is written.
    c.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
               .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdent(internal), quoteIdent(table),
                    parts.join(QStringLiteral(", "))));
    c.exec(QStringLiteral(
               "INSERT INTO \"MSysCatalogo\" (TIPO, TABELA, NOME, COLUNAS, UNICO, PROIBE_NULO, NOME_INTERNO) "
               "VALUES ('I', ?1, ?2, ?3, ?4, ?5, ?6)"),
           {table, name, cols.join(QLatin1Char('\t')), unique ? 1 : 0, disallowNull ? 1 : 0, internal});
    scheduleTriggers(c, table);
    tx.commit();
}

// Looks in the catalogue first, by the name callers use, and then among SQLite's own indexes on
// the table.
void dropIndex(Connection &c, const QString &name, const QString &anyTable)
{
    const QString table = requireTable(c, anyTable);
    for (const IndexRow &i : catalogueIndexes(c, table)) {
        if (fold(i.name) != fold(name)) continue;
        Tx tx(c);
        c.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoteIdent(i.internal)));
        c.exec(QStringLiteral("DELETE FROM \"MSysCatalogo\" WHERE TIPO='I' AND TABELA=?1 AND NOME=?2"),
               {table, i.name});
        // Runs after the catalogue row is gone, so the Null checks are worked out from the indexes
        // that remain. A column covered by another index that forbids Null stays protected.
        regenerateTriggers(c, table);
        tx.commit();
        return;
    }
    // An index the catalogue does not know, made by other means.
    const auto rows =
        c.query(QStringLiteral("SELECT name FROM sqlite_schema WHERE type='index' AND tbl_name=?1"), {table});
    for (const auto &r : rows)
        if (fold(r[0].toString()) == fold(name)) {
            // No trigger rebuild is needed here, since the Null checks come from catalogue rows
            // and this index has none.
            c.exec(QStringLiteral("DROP INDEX %1").arg(quoteIdent(r[0].toString())));
            return;
        }
    raise(err::NoSuchField, name);
}

// SQLite removes the table's indexes and triggers along with it, but not the catalogue rows. Left
// behind, the index rows would attach themselves to a later table of the same name. Saved queries
// keep their rows, even if they read this table.
void dropTable(Connection &c, const QString &anyTable)
{
    const QString table = requireTable(c, anyTable);
    Tx tx(c);
    c.exec(QStringLiteral("DROP TABLE %1").arg(quoteIdent(table)));
    if (hasCatalogue(c))
        c.exec(QStringLiteral("DELETE FROM \"MSysCatalogo\" WHERE TIPO IN ('C','I') AND TABELA=?1"), {table});
    tx.commit();
}

QString nameOf(const Token &t)
{
    return t.text;
}

} // namespace

// With no transaction open the rebuild happens at once. Otherwise the table is noted once, however
// many of its columns and indexes change, and flushTriggers rebuilds it a single time.
void scheduleTriggers(Connection &c, const QString &table)
{
    if (c.depth == 0) {
        regenerateTriggers(c, table);
    } else if (!c.pendingTriggers.contains(table, Qt::CaseInsensitive)) {
        c.pendingTriggers << table;
    }
}

void flushTriggers(Connection &c)
{
    // Taken first: the rebuild runs statements of its own. A table dropped meanwhile is skipped by
    // the rebuild itself.
    const QStringList tables = std::exchange(c.pendingTriggers, {});
    for (const QString &t : tables)
        regenerateTriggers(c, t);
}

// Asks the connection's list of names instead of the file, which makes it cheap enough for the
// catalogue readers to call on each use.
bool hasCatalogue(Connection &c)
{
    return c.names().tables.contains(fold(Cat));
}

void ensureCatalogue(Connection &c)
{
    if (!hasCatalogue(c)) c.exec(QString::fromLatin1(CatalogueDefinition));
}

// Turns whatever spelling the caller has into the stored one, and the exact comparisons on TABELA
// depend on that. Unless allowViews is set, a view is reported as a missing table.
QString requireTable(Connection &c, const QString &anyCase, bool allowViews)
{
    const auto &n = c.names();
    auto t = n.tables.constFind(fold(anyCase.trimmed()));
    if (t == n.tables.constEnd() || (t->view && !allowViews)) raise(err::NoSuchTable, anyCase, c.path);
    return t->stored;
}

// found stays false both when there is no catalogue and when the column has no row in it; callers
// then fall back to what SQLite declares. The names are matched exactly and must be in stored
// spelling.
CatalogueColumn catalogueColumn(Connection &c, const QString &table, const QString &column)
{
    CatalogueColumn out;
    if (!hasCatalogue(c)) return out;
    const auto rows =
        c.query(QStringLiteral("SELECT TEXTO_TIPO, TAMANHO, PERMITE_VAZIO FROM \"MSysCatalogo\" WHERE "
                               "TIPO='C' AND TABELA=?1 AND NOME=?2"),
                {table, column});
    if (rows.isEmpty()) return out;
    out.typeText = rows[0][0].toString();
    out.width = rows[0][1].toInt();
    out.allowZeroLength = rows[0][2].toInt() != 0;
    out.found = true;
    return out;
}

// Returns true when the statement was a definition and has been carried out, and false when it is
// not one of the forms handled here, leaving it to the caller. A recognised form with a malformed
// remainder raises an error instead of returning false.
bool executeDefinition(Connection &c, const QString &sql)
{
    std::vector<Token> all = tokenize(sql);
    std::vector<Token> t;
    for (Token &x : all)
        if (x.significant()) t.push_back(x);
    // The checks below test the last token and the exact token count, so closing semicolons have
    // to go first.
    while (!t.empty() && t.back().isOp(";"))
        t.pop_back();
    if (t.size() < 2) return false;
    const int n = int(t.size());
    auto word = [&](int i, const char *w) { return i < n && t[i].isWord(w); };
    auto op = [&](int i, const char *o) { return i < n && t[i].isOp(o); };
    auto name = [&](int i) { return i < n && t[i].isName(); };
    auto sourceFrom = [&](int i, int j) { // text of tokens i..j-1 as written
        if (i >= j) return QString();
        return sql.mid(t[i].begin, t[j - 1].end - t[i].begin);
    };

    // Reads columns as name plus type text, split at the commas outside inner brackets. In "CREATE
    // TABLE T (A TEXT (50), B LONG)" the brackets around 50 raise and lower depth, so the first
    // comma seen at depth 0 ends column A with type "TEXT (50)".
    if (word(0, "CREATE") && word(1, "TABLE")) {
        if (!name(2) || !op(3, "(") || !op(n - 1, ")")) raise(err::SyntaxCreateTable, sql.trimmed());
        QList<ColumnDef> cols;
        int i = 4, depth = 0, start = 4;
        for (; i < n; ++i) {
            if (op(i, "(")) ++depth;
            // At depth 0 a closing bracket ends the column list; deeper down it closes a width
            // such as (50). The decrement happens in both cases but matters only in the second,
            // because the first leaves the loop.
            if (op(i, ")") && depth-- == 0) {
                // A column needs a name and at least one token of type, so "(A)" and "(A LONG,)"
                // are both refused.
                if (i - start < 2) raise(err::SyntaxCreateTable, sql.trimmed());
                cols << columnDef(nameOf(t[start]), sourceFrom(start + 1, i), err::SyntaxCreateTable);
                break;
            }
            if (op(i, ",") && depth == 0) {
                if (i - start < 2) raise(err::SyntaxCreateTable, sql.trimmed());
                cols << columnDef(nameOf(t[start]), sourceFrom(start + 1, i), err::SyntaxCreateTable);
                start = i + 1;
            }
        }
        // The bracket that closes the list must be the last token. If it never came, i equals n
        // and the same test catches it.
        if (i != n - 1) raise(err::SyntaxCreateTable, sql.trimmed());
        createTable(c, nameOf(t[2]), cols);
        return true;
    }
    // The one change accepted is ADD, with or without the word COLUMN, for a single column;
    // everything after its name is taken as the type.
    if (word(0, "ALTER") && word(1, "TABLE")) {
        if (!name(2)) raise(err::SyntaxAlterTable, sql.trimmed());
        int i = 3;
        if (!word(i, "ADD")) raise(err::SyntaxAlterTable, sql.trimmed());
        ++i;
        if (word(i, "COLUMN")) ++i;
        if (!name(i) || i + 1 >= n) raise(err::SyntaxAlterTable, sql.trimmed());
        addColumn(c, nameOf(t[2]), columnDef(nameOf(t[i]), sourceFrom(i + 1, n), err::SyntaxAlterTable));
        return true;
    }
    // UNIQUE shifts the remaining words by one position, so it is looked for before the INDEX
    // test.
    const bool unique = word(1, "UNIQUE");
    if (word(0, "CREATE") && word(unique ? 2 : 1, "INDEX")) {
        int i = unique ? 3 : 2;
        if (!name(i) || !word(i + 1, "ON") || !name(i + 2) || !op(i + 3, "("))
            raise(err::Syntax, sql.trimmed());
        const QString index = nameOf(t[i]), table = nameOf(t[i + 2]);
        QStringList cols, dirs;
        i += 4;
        while (i < n && !op(i, ")")) {
            if (!name(i)) raise(err::Syntax, sql.trimmed());
            cols << nameOf(t[i++]);
            QString dir;
            if (word(i, "ASC"))
                ++i;
            else if (word(i, "DESC")) {
                dir = QStringLiteral(" DESC");
                ++i;
            }
            // One entry is added for each column, empty when ASC or nothing was written, to keep
            // the list in step with cols.
            dirs << dir;
            if (op(i, ",")) ++i;
        }
        if (!op(i, ")") || cols.isEmpty()) raise(err::Syntax, sql.trimmed());
        ++i;
        bool disallowNull = false, primary = false;
        // The options may come in any order. PRIMARY stands for both a unique index and one that
        // refuses Null, as the call below shows.
        if (word(i, "WITH")) {
            ++i;
            while (i < n) {
                if (word(i, "PRIMARY")) {
                    primary = true;
                    ++i;
                } else if (word(i, "DISALLOW") && word(i + 1, "NULL")) {
                    disallowNull = true;
                    i += 2;
                } else if (word(i, "IGNORE") && word(i + 1, "NULL")) {
                    i += 2; // SQLite's indexes already let Nulls repeat in a unique index
                } else {
                    raise(err::Syntax, sql.trimmed());
                }
            }
        }
        if (i != n) raise(err::Syntax, sql.trimmed());
        createIndex(c, index, table, cols, dirs, unique || primary, disallowNull || primary);
        return true;
    }
    if (word(0, "DROP") && word(1, "INDEX") && name(2)) {
        if (word(3, "ON") && name(4) && n == 5) {
            dropIndex(c, nameOf(t[2]), nameOf(t[4]));
            return true;
        }
        // DROP INDEX without a table is not handled here, because index names are unique only
        // within a table.
        return false;
    }
    if (word(0, "DROP") && word(1, "TABLE") && name(2) && n == 3) {
        dropTable(c, nameOf(t[2]));
        return true;
    }
    return false;
}

} // namespace detail

using namespace detail;

namespace
{
// Raises InvalidOperation when the connection is gone or its handle has been closed, so the
// members below can use the reference without a further test.
Connection &conn(const std::shared_ptr<Connection> &c)
{
    if (!c || !c->db) raise(err::InvalidOperation, QStringLiteral("banco de dados fechado"));
    return *c;
}
} // namespace

// ---- enumeration ---------------------------------------------------------------------------------

QList<TableInfo> Database::tables()
{
    Connection &c = conn(m_conn);
    QList<TableInfo> out;
    for (const TableName &t : c.names().tables) {
        if (t.view) continue;
        TableInfo i;
        i.name = t.stored;
        // The catalogue and any table named "MSys..." are system tables; their attribute word carries the
        // system flag (hexadecimal 80000002) and never equals the linked-table values.
        i.system = t.stored.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
        i.attributes = i.system ? qint64(0x80000002LL) : 0;
        out << i;
    }
    // ptbrCompare takes UTF-8 bytes with their lengths, so both names are converted for each
    // comparison. This sets the order in which the list is returned.
    std::sort(out.begin(), out.end(), [](const TableInfo &a, const TableInfo &b) {
        const QByteArray x = a.name.toUtf8(), y = b.name.toUtf8();
        return ptbrCompare(int(x.size()), x.constData(), int(y.size()), y.constData()) < 0;
    });
    return out;
}

// Views are accepted as well, so the columns of a saved query can be listed. What a field reports
// comes from the catalogue if it has a row there, and otherwise from the type SQLite declares.
QList<FieldInfo> Database::fields(const QString &table)
{
    Connection &c = conn(m_conn);
    const QString stored = requireTable(c, table, true);
    // A reference is enough here because the loop only reads; regenerateTriggers takes a copy
    // since it changes the schema while it works.
    const TableName &t = c.names().tables[fold(stored)];
    QList<FieldInfo> out;
    for (const QString &col : t.order) {
        FieldInfo f;
        f.name = col;
        const CatalogueColumn cc = catalogueColumn(c, stored, col);
        if (cc.found) {
            f.typeText = cc.typeText;
            f.size = cc.width;
            f.allowZeroLength = cc.allowZeroLength;
            f.kind = kindOfTypeText(cc.typeText);
        } else {
            // A column the catalogue lacks (made by other means, or a query's column).
            f.kind = t.columns.value(fold(col)).kind;
            const auto rows = c.query(QStringLiteral("SELECT type FROM pragma_table_info(?1) WHERE name=?2"),
                                      {stored, col});
            const QString declared = rows.isEmpty() ? QString() : rows[0][0].toString();
            // The type text is then rebuilt from the kind. For text, a width of 40 gives "TEXT
            // (40)"; a width of 0 gives "TEXT (255)" while size itself stays 0.
            f.size = widthOfDeclared(declared);
            switch (f.kind) {
            case ColumnKind::Text:
                f.typeText = QStringLiteral("TEXT (%1)").arg(f.size ? f.size : 255);
                break;
            case ColumnKind::Memo:
                f.typeText = QStringLiteral("MEMO");
                break;
            case ColumnKind::Integer:
                f.typeText = QStringLiteral("LONG");
                break;
            case ColumnKind::Double:
                f.typeText = QStringLiteral("DOUBLE");
                break;
            case ColumnKind::Currency:
                f.typeText = QStringLiteral("CURRENCY");
                break;
            case ColumnKind::Date:
                f.typeText = QStringLiteral("DATE");
                break;
            case ColumnKind::Logical:
                f.typeText = QStringLiteral("LOGICAL");
                break;
            case ColumnKind::Binary:
                f.typeText = QStringLiteral("LONG BINARY");
                break;
            case ColumnKind::Other:
                f.typeText = declared;
                break;
            }
            // Matches the triggers, which put no empty-text check on a column without a catalogue
            // row.
            f.allowZeroLength = true;
        }
        out << f;
    }
    return out;
}

// Catalogue indexes come first, under the names callers know. Their internal names are collected
// so that the same indexes are not listed again from SQLite's side.
QList<IndexInfo> Database::indexes(const QString &table)
{
    Connection &c = conn(m_conn);
    const QString stored = requireTable(c, table);
    QList<IndexInfo> out;
    QSet<QString> internal;
    for (const IndexRow &r : catalogueIndexes(c, stored)) {
        out << IndexInfo{r.name, r.columns, r.unique, r.disallowNull};
        internal.insert(r.internal);
    }
    const auto list =
        c.query(QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?1)"), {stored});
    for (const auto &r : list) {
        const QString name = r[0].toString();
        // Origin "c" marks an index made by CREATE INDEX; those SQLite makes itself for UNIQUE or
        // PRIMARY KEY constraints are left out, and so are the engine's own.
        if (internal.contains(name) || r[2].toString() != QLatin1String("c") || isEngineIndexName(name))
            continue;
        IndexInfo i;
        i.name = name;
        i.unique = r[1].toInt() != 0;
        // seqno gives the key order. An expression in the index has no column name and shows up as
        // an empty string.
        for (const auto &col :
             c.query(QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"), {name}))
            i.columns << col[0].toString();
        out << i;
    }
    return out;
}

namespace
{
// A name of the dialect never holds "!", so no index of the system ("<table>_<name>") can take this one.
const QLatin1String EngineIndexPrefix("motor!");
} // namespace

bool Database::isEngineIndexName(const QString &internalName)
{
    return internalName.startsWith(EngineIndexPrefix, Qt::CaseInsensitive);
}

// Makes a helper index that gets no catalogue row and that indexes() hides. It may be called
// repeatedly, as the name is derived from the table and columns and IF NOT EXISTS skips one
// already there.
void Database::ensureEngineIndex(const QString &table, const QStringList &columns)
{
    Connection &c = conn(m_conn);
    const QString stored = requireTable(c, table);
    const detail::TableName &t = c.names().tables.value(fold(stored));
    QStringList cols, quoted;
    for (const QString &col : columns) {
        const auto it = t.columns.constFind(fold(col));
        if (it == t.columns.constEnd()) raise(err::NoSuchField, col, c.path);
        cols << it->stored;
        quoted << quoteIdent(it->stored);
    }
    // Columns Cliente and Data of Pedidos give "motor!Pedidos!Cliente+Data". Stored spellings make
    // the name independent of the caller's case, while another column order gives another index.
    const QString name = EngineIndexPrefix + stored + QLatin1Char('!') + cols.join(QLatin1Char('+'));
    c.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
               .arg(quoteIdent(name), quoteIdent(stored), quoted.join(QStringLiteral(", "))));
}

// Lists the catalogue's queries with their own text, including those that are not selects, and
// then the views that have no catalogue row.
QList<QueryInfo> Database::queries()
{
    Connection &c = conn(m_conn);
    QList<QueryInfo> out;
    QSet<QString> known;
    for (const QueryRow &q : catalogueQueries(c)) {
        out << QueryInfo{q.name, q.sql};
        known.insert(fold(q.view.isEmpty() ? q.name : q.view));
    }
    // Views made by other means count as saved queries too.
    for (const auto &r :
         c.query(QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type='view' ORDER BY rowid"))) {
        const QString name = r[0].toString();
        if (known.contains(fold(name))) continue;
        QString sql = r[1].toString();
        // Keeps what follows the first " AS ": "CREATE VIEW V AS SELECT A FROM T" becomes "SELECT
        // A FROM T". If that separator is not found, the whole statement is returned.
        const int as = sql.indexOf(QLatin1String(" AS "), 0, Qt::CaseInsensitive);
        if (as >= 0) sql = sql.mid(as + 4).trimmed();
        out << QueryInfo{name, sql};
    }
    return out;
}

// Gives the stored spelling of a table or saved query, or nothing if neither exists. For a view
// the query's name is preferred; one without a catalogue row answers with the view's own name.
std::optional<QString> Database::tableName(const QString &anyCase)
{
    Connection &c = conn(m_conn);
    const auto &n = c.names();
    auto t = n.tables.constFind(fold(anyCase.trimmed()));
    if (t != n.tables.constEnd()) {
        if (t->view)
            if (auto q = findQuery(c, anyCase)) return q->name;
        return t->stored;
    }
    if (auto q = findQuery(c, anyCase)) return q->name;
    return std::nullopt;
}

// ---- saved queries ---------------------------------------------------------------------------------

void Database::createQuery(const QString &name, const QString &sql)
{
    Connection &c = conn(m_conn);
    const QString n = name.trimmed();
    if (n.isEmpty()) raise(err::InvalidOperation, name);
    if (nameTaken(c, n)) raise(err::QueryExists, n, c.path);
    Tx tx(c);
    ensureCatalogue(c);
    // The view takes the query's name. For text that is not a select it stays empty, and
    // createView then returns without doing anything.
    QueryRow q{0, n, sql, isSelect(sql) ? n : QString()};
    c.exec(QStringLiteral(
               "INSERT INTO \"MSysCatalogo\" (TIPO, NOME, SQL, NOME_INTERNO) VALUES ('Q', ?1, ?2, ?3)"),
           {q.name, q.sql, q.view});
    // Comes before the commit, so a select that SQLite refuses leaves no catalogue row behind.
    createView(c, q);
    tx.commit();
}

void Database::deleteQuery(const QString &name)
{
    Connection &c = conn(m_conn);
    const auto q = findQuery(c, name);
    if (!q) {
        // A view made by other means.
        const auto &n = c.names();
        auto t = n.tables.constFind(fold(name.trimmed()));
        if (t == n.tables.constEnd() || !t->view) raise(err::NoSuchField, name, c.path);
        c.exec(QStringLiteral("DROP VIEW %1").arg(quoteIdent(t->stored)));
        return;
    }
    // The view and its row go in one transaction, so a query is not left half deleted.
    Tx tx(c);
    if (!q->view.isEmpty()) c.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(quoteIdent(q->view)));
    c.exec(QStringLiteral("DELETE FROM \"MSysCatalogo\" WHERE rowid=?1"), {q->rowid});
    tx.commit();
}

void Database::replaceQuery(const QString &name, const QString &sql)
{
    Connection &c = conn(m_conn);
    // The outer transaction spans the deletion and the new creation, so an error in the new text
    // leaves before this commit. A name that belongs to a table is not deleted; createQuery then
    // raises QueryExists. The new row goes to the end of the rowid order.
    Tx tx(c);
    if (findQuery(c, name) ||
        (c.names().tables.contains(fold(name.trimmed())) && c.names().tables[fold(name.trimmed())].view))
        deleteQuery(name);
    createQuery(name, sql);
    tx.commit();
}

void Database::renameQuery(const QString &from, const QString &to)
{
    Connection &c = conn(m_conn);
    const auto q = findQuery(c, from);
    if (!q) raise(err::NoSuchField, from, c.path);
    const QString target = to.trimmed();
    if (target.isEmpty()) raise(err::InvalidOperation, to);
    // A change of case alone finds the query itself under the new name, so the test for a taken
    // name is skipped then.
    if (fold(target) != fold(q->name) && nameTaken(c, target)) raise(err::QueryExists, target, c.path);
    Tx tx(c);
    // The old view must go first: in a change of case SQLite would take the new name for the old
    // one and refuse it. The texts of other queries that mention the old name are not altered.
    if (!q->view.isEmpty()) c.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(quoteIdent(q->view)));
    QueryRow renamed = *q;
    renamed.name = target;
    renamed.view = q->view.isEmpty() ? QString() : target;
    c.exec(QStringLiteral("UPDATE \"MSysCatalogo\" SET NOME=?1, NOME_INTERNO=?2 WHERE rowid=?3"),
           {renamed.name, renamed.view, q->rowid});
    createView(c, renamed);
    tx.commit();
}

// ---- renames and column properties -------------------------------------------------------------------

void Database::renameTable(const QString &from, const QString &to)
{
    Connection &c = conn(m_conn);
    const QString old = requireTable(c, from);
    const QString target = to.trimmed();
    if (target.isEmpty()) raise(err::InvalidOperation, to);
    if (target == old) return;
    if (fold(target) != fold(old) && nameTaken(c, target)) raise(err::ObjectExists, target, c.path);
    // Read before anything changes, because the views are dropped and then rebuilt from this list
    // once the table has its new name.
    const QList<QueryRow> qs = catalogueQueries(c);
    Tx tx(c);
    dropViews(c, qs);
    // Must happen under the old name. The rebuild further down drops triggers named after the new
    // table and would not find these, whose names and messages still carry the old one.
    dropTriggers(c, old);
    // SQLite compares names without regard to ASCII case: a change of case alone goes through a name of its
    // own.
    if (fold(target) == fold(old) || target.compare(old, Qt::CaseInsensitive) == 0) {
        const QString temp = QStringLiteral("MSysRenomeando");
        c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(old), quoteIdent(temp)));
        c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(temp), quoteIdent(target)));
    } else {
        c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(old), quoteIdent(target)));
    }
    // Has to come before the trigger rebuild, which looks up columns and indexes under the new
    // name. NOME_INTERNO is not touched: the index keeps its SQLite name, old table included, and
    // dropIndex finds it through that column.
    if (hasCatalogue(c))
        c.exec(QStringLiteral("UPDATE \"MSysCatalogo\" SET TABELA=?1 WHERE TIPO IN ('C','I') AND TABELA=?2"),
               {target, old});
    regenerateTriggers(c, target);
    recreateViews(c, qs);
    tx.commit();
}

void Database::renameField(const QString &table, const QString &from, const QString &to)
{
    Connection &c = conn(m_conn);
    const QString t = requireTable(c, table);
    const QString old = findColumn(c, t, from);
    if (old.isEmpty()) raise(err::NoSuchField, from, c.path);
    const QString target = to.trimmed();
    if (target.isEmpty()) raise(err::InvalidOperation, to);
    if (target == old) return;
    if (fold(target) != fold(old) && !findColumn(c, t, target).isEmpty())
        raise(err::FieldExists, target, c.path);
    const QList<QueryRow> qs = catalogueQueries(c);
    // Taken before the rename so that the column lists can be rewritten afterwards. SQLite adjusts
    // its own indexes when a column is renamed, but not the copy of their columns in the
    // catalogue.
    const QList<IndexRow> idx = catalogueIndexes(c, t);
    Tx tx(c);
    dropViews(c, qs);
    dropTriggers(c, t);
    if (fold(target) == fold(old) || target.compare(old, Qt::CaseInsensitive) == 0) {
        const QString temp = QStringLiteral("MSysRenomeando");
        c.exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                   .arg(quoteIdent(t), quoteIdent(old), quoteIdent(temp)));
        c.exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                   .arg(quoteIdent(t), quoteIdent(temp), quoteIdent(target)));
    } else {
        c.exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                   .arg(quoteIdent(t), quoteIdent(old), quoteIdent(target)));
    }
    if (hasCatalogue(c)) {
        c.exec(QStringLiteral("UPDATE \"MSysCatalogo\" SET NOME=?1 WHERE TIPO='C' AND TABELA=?2 AND NOME=?3"),
               {target, t, old});
        // Rewrites the tab-separated list of each index: with Nome renamed to Cliente, the columns
        // Nome and Data become Cliente and Data. Without this, the rebuilt triggers would lose the
        // Null check on the renamed column.
        for (const IndexRow &i : idx) {
            QStringList cols = i.columns;
            for (QString &col : cols)
                if (col == old) col = target;
            c.exec(QStringLiteral(
                       "UPDATE \"MSysCatalogo\" SET COLUNAS=?1 WHERE TIPO='I' AND TABELA=?2 AND NOME=?3"),
                   {cols.join(QLatin1Char('\t')), t, i.name});
        }
    }
    regenerateTriggers(c, t);
    recreateViews(c, qs);
    tx.commit();
}

// The flag lives in the catalogue and takes effect through the triggers, so existing empty texts
// stay as they are. Kinds other than text and memo are refused.
void Database::setAllowZeroLength(const QString &table, const QString &field, bool allow)
{
    Connection &c = conn(m_conn);
    const QString t = requireTable(c, table);
    const QString col = findColumn(c, t, field);
    if (col.isEmpty()) raise(err::NoSuchField, field, c.path);
    const ColumnKind kind = columnKind(c, t, col);
    if (kind != ColumnKind::Text && kind != ColumnKind::Memo) raise(err::InvalidOperation, col, c.path);
    Tx tx(c);
    ensureCatalogue(c);
    // A column made by other means gets its catalogue row here, as the UPDATE below would
    // otherwise change nothing. A text column with no declared width is entered as 255, and from
    // the next trigger rebuild that width is enforced too.
    if (!catalogueColumn(c, t, col).found) {
        const auto rows =
            c.query(QStringLiteral("SELECT type FROM pragma_table_info(?1) WHERE name=?2"), {t, col});
        // The chained value(0) calls yield an empty value when the query returns no row, where
        // indexing would go out of range.
        const int width = widthOfDeclared(rows.value(0).value(0).toString());
        const QString typeText = kind == ColumnKind::Memo
                                     ? QStringLiteral("MEMO")
                                     : QStringLiteral("TEXT (%1)").arg(width ? width : 255);
        c.exec(QStringLiteral(
                   "INSERT INTO \"MSysCatalogo\" (TIPO, TABELA, NOME, TEXTO_TIPO, TAMANHO, PERMITE_VAZIO) "
                   "VALUES ('C', ?1, ?2, ?3, ?4, 1)"),
               {t, col, typeText, kind == ColumnKind::Memo ? 0 : (width ? width : 255)});
    }
    c.exec(QStringLiteral(
               "UPDATE \"MSysCatalogo\" SET PERMITE_VAZIO=?1 WHERE TIPO='C' AND TABELA=?2 AND NOME=?3"),
           {allow ? 1 : 0, t, col});
    scheduleTriggers(c, t);
    tx.commit();
}

// Takes the same path as ALTER TABLE ... ADD, so the column gets its catalogue row and its table a
// trigger rebuild.
void Database::addLongBinaryField(const QString &table, const QString &field)
{
    Connection &c = conn(m_conn);
    addColumn(c, table, columnDef(field, QStringLiteral("LONG BINARY"), err::SyntaxAlterTable));
}

} // namespace db
