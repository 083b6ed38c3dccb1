#include "Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <list>
#include <utility>
#include <vector>

#include "platform/db/BackgroundJob.h"
#include "platform/db/DbInternal.h"
#include "platform/db/RecordsetPlan.h"

// How a record set reads its rows.
//
// Updatable sources (a table, or a SELECT whose first FROM item is one table, without
// DISTINCT, GROUP BY, aggregates or compound parts) are keysets: the rowids of the base
// table are read once, in the source's order, and rows are fetched by key, a page at a
// time, from the FROM clause alone (a row edited here so that it no longer meets the
// WHERE stays in the set until requery, and one deleted elsewhere shows as deleted).
//
// Other sources (saved aggregate queries, DISTINCT, GROUP BY, UNION) are snapshots: the
// result is copied once into a temporary table of the connection, in order, and paged by
// its rowid like a keyset. We chose the snapshot over re-running the query per page so
// that pages stay consistent with each other and FindFirst can run in SQL; the temporary
// table lives in SQLite's temporary store, not in memory held by the set.
//
// No statement stays open between calls: each read prepares, steps and finalizes.
//
// The keys of an ordered or filtered keyset are read when first needed. A grid asks for its first
// page first (loadInBackground): the keys of one page are read with a LIMIT over the key query, and
// the whole list on a second connection on a thread of its own. We chose a second connection over
// reading in chunks on the application's thread because an ORDER BY that no index serves sorts every
// row in its first step, which cannot be split.

namespace db
{

namespace
{

constexpr int PageRows = 200;
constexpr int MaxPages = 8;

// --- errors and statements ------------------------------------------------------------

[[noreturn]] void raise(int number, const QString &argument = {}, const QString &path = {})
{
    switch (number) {
    case err::RecordDeleted:
        throw EngineError(number, QStringLiteral("O registro foi excluído."), path);
    case err::InvalidBookmark:
        throw EngineError(number, QStringLiteral("Indicador inválido."), path);
    default:
        detail::raise(number, argument, path);
    }
}

using detail::Statement;

void runRaw(Connection &c, const QString &sql, const QVariantList &params = {})
{
    Statement st(c, sql);
    st.bind(params);
    while (st.step()) {
    }
}

[[noreturn]] void mismatch(const QString &field)
{
    raise(err::DataTypeMismatch, field);
}

std::optional<QVariant> parseUserDate(const QString &text)
{
    const QString t = text.trimmed();
    static const char *const dateForms[] = {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"};
    static const char *const dateTimeForms[] = {"dd/MM/yyyy HH:mm:ss", "d/M/yyyy H:mm:ss", "dd/MM/yyyy HH:mm",
                                                "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"};
    for (const char *f : dateForms) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) return QVariant(d);
    }
    for (const char *f : dateTimeForms) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid()) return QVariant(dt);
    }
    return std::nullopt;
}

// A value set into a column, turned into what the column stores (the binding does the rest).
QVariant toStorage(const QVariant &v, ColumnKind kind, const QString &field)
{
    if (!v.isValid() || v.isNull()) return {};
    const int type = v.metaType().id();
    const bool isCurrency = v.metaType() == QMetaType::fromType<Currency>();
    const bool isText = type == QMetaType::QString || type == QMetaType::QByteArray;
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo: {
        if (type == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (isCurrency) return v.value<Currency>().toSqlText();
        if (type == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
        if (QString t = v.toString(); !t.isNull()) return t;
        return QString(QLatin1String("")); // the empty text, which is not Null
    }
    case ColumnKind::Currency: {
        if (isText && v.toString().trimmed().isEmpty()) mismatch(field);
        const auto c = Currency::fromVariant(v);
        if (!c) mismatch(field);
        return c->toDouble();
    }
    case ColumnKind::Integer: {
        double d = 0;
        if (type == QMetaType::Bool) return qlonglong(v.toBool() ? -1 : 0);
        if (isCurrency) {
            d = v.value<Currency>().toDouble();
        } else if (isText) {
            const auto p = parseNumberText(v.toString());
            if (!p) mismatch(field);
            d = *p;
        } else {
            bool ok = false;
            d = v.toDouble(&ok);
            if (!ok) mismatch(field);
        }
        d = std::nearbyint(d); // halves to even, as the engine converts to a whole number
        if (!(d >= double(std::numeric_limits<qint32>::min()) &&
              d <= double(std::numeric_limits<qint32>::max())))
            mismatch(field);
        return qlonglong(d);
    }
    case ColumnKind::Double: {
        if (isCurrency) return v.value<Currency>().toDouble();
        if (isText) {
            const auto p = parseNumberText(v.toString());
            if (!p) mismatch(field);
            return *p;
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) mismatch(field);
        return d;
    }
    case ColumnKind::Date: {
        if (type == QMetaType::QDate || type == QMetaType::QDateTime) return v;
        if (isText) {
            const auto d = parseUserDate(v.toString());
            if (!d) mismatch(field);
            return *d;
        }
        bool ok = false;
        const double serial = v.toDouble(&ok); // days since 30/12/1899, as the engine counts dates
        if (!ok || !std::isfinite(serial) || std::fabs(serial) > 3e6) mismatch(field);
        const double whole = std::floor(serial);
        const QDate day = QDate(1899, 12, 30).addDays(qint64(whole));
        const int seconds = int(std::lround((serial - whole) * 86400.0));
        if (seconds == 0) return day;
        return QDateTime(day, QTime(0, 0)).addSecs(seconds);
    }
    case ColumnKind::Logical: {
        if (type == QMetaType::Bool) return qlonglong(v.toBool() ? 1 : 0);
        if (isText) {
            const QString t = v.toString().trimmed().toLower();
            static const QStringList yes = {"true", "verdadeiro", "sim", "1", "-1"};
            static const QStringList no = {"false", "falso", "não", "nao", "0"};
            if (yes.contains(t)) return qlonglong(1);
            if (no.contains(t)) return qlonglong(0);
            mismatch(field);
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) mismatch(field);
        return qlonglong(d != 0.0 ? 1 : 0);
    }
    case ColumnKind::Binary:
        if (type == QMetaType::QString) return v.toString().toUtf8();
        return v;
    case ColumnKind::Other:
        break;
    }
    return v;
}

using detail::sameName;
using detail::unquoteName;

QString bracket(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

std::atomic<int> snapshotCounter{0};

// The keys a key statement answers, in its order.
std::vector<qint64> readKeyColumn(Statement &st)
{
    std::vector<qint64> out;
    while (st.step())
        out.push_back(sqlite3_column_int64(st.get(), 0));
    return out;
}

// Keys in ascending order are found by a binary search.
bool strictlyAscending(const std::vector<qint64> &keys)
{
    return std::adjacent_find(keys.begin(), keys.end(), [](qint64 a, qint64 b) { return a >= b; }) ==
           keys.end();
}

} // namespace

// ---------------------------------------------------------------------------------------

struct Recordset::Impl {
    struct Column {
        QString name;   // as the result names it
        QString table;  // origin table, when the column is a plain column of one
        QString origin; // origin column
        ColumnKind kind = ColumnKind::Other;
        bool writable = false;
    };
    struct Row {
        QVariantList values;
        bool deleted = false;
    };
    struct Page {
        int index = 0;
        std::vector<Row> rows;
    };
    enum class EditMode { None, Edit, Add };

    Database db;
    QString source;
    QVariantList params;

    bool keyset = false;
    // The statements that read the set: planned over its base table, or over the snapshot's table.
    detail::KeysetPlan plan;
    QString snapshotName; // temporary table of a snapshot
    QString translatedSql;
    QList<Column> columns;

    // A plain table in the order its rows were added reads its keys a chunk at a time, as the
    // rows are reached: the count and the highest rowid are taken at open, so a million-row
    // table opens at once.
    mutable std::vector<qint64> keys;
    std::vector<qint64> added; // rows this set added, after those of the source
    mutable bool lazy = false;
    int lazyTotal = 0;
    qint64 lazyMax = 0;
    mutable bool keysAscending = true;
    mutable std::vector<int> byKey; // positions ordered by key, built when first needed
    mutable QSet<qint64> deletedKeys;
    mutable std::list<Page> pages; // most recently used first

    // Keys of an ordered or filtered keyset: read, not yet read, or one page read and the rest on the way.
    enum class Keys { Read, Pending, Provisional };
    mutable Keys keysState = Keys::Read;
    std::vector<qint64> firstKeys; // Provisional: the first page's keys
    std::unique_ptr<detail::BackgroundJob> job;
    std::shared_ptr<std::vector<qint64>> jobKeys; // what the job reads
    bool keptFirstPage = true;
    std::function<void()> whenComplete; // told once, by the job's notice or by a call that needed the keys
    QPointer<QObject> receiver;         // whenComplete is for it only while it lives

    int pos = -1; // -1 before the first row, keys.size() after the last
    bool noMatch = false;
    EditMode editMode = EditMode::None;
    QVariantList buffer;
    std::vector<bool> changed;
    qint64 editKey = 0;

    Connection &conn() const { return *detail::connectionOf(db); }
    sqlite3 *h() const { return detail::rawHandle(db); }
    QString path() const { return db.path(); }
    // The rows read from the source, then those this set added since.
    int baseCount() const
    {
        ensureKeys();
        return lazy ? lazyTotal : int(keys.size());
    }
    int count() const { return baseCount() + int(added.size()); }

    bool provisional() const { return keysState == Keys::Provisional; }
    bool inFirstPage(int p) const { return provisional() && p >= 0 && p < int(firstKeys.size()); }
    // A row of the set; within the first page it is known without the whole key list.
    bool within(int p) const { return inFirstPage(p) || (p >= 0 && p < count()); }

    void ensureKeys() const
    {
        if (keysState == Keys::Read) return;
        auto *self = const_cast<Impl *>(this);
        self->completeKeys();
        // The grid learns at once that the whole set is known, so that it can show the row a find reached.
        auto tell = std::exchange(self->whenComplete, {});
        if (tell && self->receiver) tell();
    }

    void completeKeys()
    {
        if (provisional() && job) {
            job->wait();
            // The job stays until the set is opened again, so that its notice still reaches the grid.
            if (!job->error()) return adoptKeys(std::move(*jobKeys));
        }
        readKeysNow();
    }

    void readKeysNow()
    {
        Statement st(conn(), plan.keySql);
        st.bind(plan.keyParams);
        adoptKeys(readKeyColumn(st));
    }

    void adoptKeys(std::vector<qint64> got)
    {
        keysAscending = strictlyAscending(got);
        if (provisional()) {
            // Rows that tie in the order may come in another order than the LIMIT gave them.
            keptFirstPage = got.size() >= firstKeys.size() && std::equal(firstKeys.begin(), firstKeys.end(), got.begin());
            if (!keptFirstPage) pages.clear();
        }
        keys = std::move(got);
        keys.shrink_to_fit();
        firstKeys = {};
        keysState = Keys::Read;
        const int n = count();
        pos = n == 0 ? -1 : std::min(pos, n - 1);
    }

    void cancelBackground()
    {
        whenComplete = {};
        job.reset();
        jobKeys.reset();
        firstKeys = {};
        keysState = Keys::Read;
    }

    qint64 key(int p) const
    {
        if (inFirstPage(p)) return firstKeys[size_t(p)];
        const int base = baseCount();
        if (p >= base) return added[size_t(p - base)];
        if (lazy && p >= int(keys.size())) loadKeysUntil(p);
        return keys[size_t(p)];
    }

    void loadAllKeys() const { loadKeysUntil(lazyTotal - 1); }

    // Reads chunks of keys until position p is known (or the table's end at open is reached).
    void loadKeysUntil(int p) const
    {
        constexpr int Chunk = 65536;
        while (lazy && int(keys.size()) <= p) {
            Statement st(conn(), plan.chunkSql);
            QVariantList ps;
            ps << (keys.empty() ? std::numeric_limits<qint64>::min() : keys.back()) << lazyMax << Chunk;
            st.bind(ps);
            int got = 0;
            while (st.step() && int(keys.size()) < lazyTotal) {
                keys.push_back(sqlite3_column_int64(st.get(), 0));
                ++got;
            }
            if (got < Chunk || int(keys.size()) >= lazyTotal) {
                // Rows deleted elsewhere since the count leave places that show as deleted.
                if (int(keys.size()) < lazyTotal) keysAscending = false;
                for (qint64 gone = std::numeric_limits<qint64>::min(); int(keys.size()) < lazyTotal; ++gone) {
                    keys.push_back(gone);
                    deletedKeys.insert(gone);
                }
                lazy = false;
            }
        }
    }

    void dropSnapshot()
    {
        if (snapshotName.isEmpty() || !db.isValid()) return;
        try {
            runRaw(conn(), QStringLiteral("DROP TABLE IF EXISTS temp.") + bracket(snapshotName));
        } catch (const EngineError &) {
            // a leftover temporary table goes with the connection
        }
        snapshotName.clear();
    }

    const detail::Names &names() const { return conn().names(); }
    QString translate(const QString &dialect) const { return detail::translate(dialect, &names()); }

    // The dialect's SQL that the source stands for.
    QString dialectSql() const
    {
        const QString trimmed = source.trimmed();
        int e = 0;
        while (e < trimmed.size() && trimmed[e].isLetter())
            ++e;
        const QString first = trimmed.left(e);
        if (trimmed.startsWith(QLatin1Char('(')) || sameName(first, QStringLiteral("SELECT")) ||
            sameName(first, QStringLiteral("TRANSFORM")) || sameName(first, QStringLiteral("WITH")))
            return trimmed;
        const QString name = unquoteName(trimmed);
        // A saved query opens on its own text, so that one over a single table can be edited.
        for (const QueryInfo &q : const_cast<Database &>(db).queries())
            if (sameName(q.name, name)) {
                QString text = q.sql.trimmed();
                if (text.endsWith(QLatin1Char(';'))) text.chop(1);
                return text;
            }
        const auto t = names().tables.constFind(detail::fold(name));
        if (t == names().tables.constEnd()) raise(err::NoSuchTable, name, path());
        return QStringLiteral("SELECT * FROM ") + bracket(t->stored);
    }

    void open()
    {
        if (!db.isValid()) raise(err::InvalidOperation, QStringLiteral("banco de dados fechado"));
        cancelBackground();
        dropSnapshot();
        keyset = false;
        // Not the whole plan: a set whose open fails reads on with the statements it had.
        plan.baseTable.clear();
        columns.clear();
        plan.chunkSql.clear();
        plan.countSql.clear();
        const QString translated = translate(dialectSql());
        translatedSql = translated;
        planSource(translated);
        if (keyset) {
            readColumns(plan.pageHead + QStringLiteral("(NULL)"), plan.pageParams);
        } else {
            makeSnapshot(translated);
        }
        readKeys();
    }

    // Copies the result, in order, into a temporary table whose text columns compare as the
    // dialect's texts do (case and accents aside), so FindFirst behaves as on a table.
    void makeSnapshot(const QString &translated)
    {
        QStringList defs, used;
        {
            Statement st(conn(), translated);
            const int total = sqlite3_column_count(st.get());
            for (int i = 0; i < total; ++i) {
                Column c = describe(st.get(), i);
                QString name = c.name;
                for (int k = 1; used.contains(name, Qt::CaseInsensitive); ++k)
                    name = c.name + QStringLiteral(":%1").arg(k);
                used << name;
                const char *decl = sqlite3_column_decltype(st.get(), i);
                defs << detail::quoteIdent(name) +
                            (decl ? QLatin1Char(' ') + QString::fromUtf8(decl) : QString()) +
                            QStringLiteral(" COLLATE PTBR");
                columns << c;
            }
        }
        snapshotName = QStringLiteral("~rs%1").arg(++snapshotCounter);
        const QString t = QStringLiteral("temp.") + bracket(snapshotName);
        runRaw(conn(), QStringLiteral("CREATE TEMP TABLE ") + bracket(snapshotName) + QStringLiteral(" (") +
                   defs.join(QStringLiteral(", ")) + QLatin1Char(')'));
        runRaw(conn(), QStringLiteral("INSERT INTO ") + t + QLatin1Char(' ') + translated, params);
        plan = {};
        plan.keyExpr = QStringLiteral("rowid");
        plan.keySql = QStringLiteral("SELECT rowid FROM ") + t + QStringLiteral(" ORDER BY rowid");
        plan.pageHead = QStringLiteral("SELECT rowid, * FROM ") + t + QStringLiteral(" WHERE rowid IN ");
        plan.findHead = QStringLiteral("SELECT rowid FROM ") + t + QStringLiteral(" WHERE ");
    }

    void remakeSnapshot()
    {
        const int saved = pos;
        snapshotName.clear();
        columns.clear();
        makeSnapshot(translatedSql);
        readKeys();
        pos = std::clamp(saved, -1, count());
    }

    Column describe(sqlite3_stmt *st, int i) const
    {
        Column c;
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        if (const char *tab = sqlite3_column_table_name(st, i)) c.table = QString::fromUtf8(tab);
        if (const char *org = sqlite3_column_origin_name(st, i)) c.origin = QString::fromUtf8(org);
        c.kind = detail::kindOfDeclared(sqlite3_column_decltype(st, i));
        c.writable = keyset && !c.origin.isEmpty() && sameName(c.table, plan.baseTable);
        return c;
    }

    // A condition in the dialect, translated in the context of the set's tables (their
    // stored names, text comparisons without regard to case, dates in the dialect's form).
    QString translateCondition(const QString &condition) const
    {
        QStringList tables;
        for (const Column &c : columns)
            if (!c.table.isEmpty() && !tables.contains(bracket(c.table))) tables << bracket(c.table);
        const QString prefix = tables.isEmpty()
                                   ? QStringLiteral("SELECT 1 WHERE ")
                                   : QStringLiteral("SELECT * FROM ") + tables.join(QStringLiteral(", ")) +
                                         QStringLiteral(" WHERE ");
        const QString translated = translate(prefix + condition);
        for (const detail::ClauseToken &t : detail::clauseTokens(translated))
            if (t.depth == 0 && t.kind == detail::ClauseToken::Word &&
                sameName(translated.mid(t.start, t.end - t.start), QStringLiteral("WHERE")))
                return translated.mid(t.end).trimmed();
        return translated;
    }

    // Leaves keyset false for a source read as a snapshot.
    void planSource(const QString &sql)
    {
        auto p = detail::planKeyset(conn(), sql, params);
        if (!p) return;
        keyset = true;
        plan = std::move(*p);
    }

    // Names and kinds of the result's columns, from a statement prepared but not run.
    void readColumns(const QString &sql, const QVariantList &ps)
    {
        Statement st(conn(), sql);
        const int total = sqlite3_column_count(st.get());
        for (int i = 1; i < total; ++i)
            columns << describe(st.get(), i);
    }

    void readKeys()
    {
        keys.clear();
        added.clear();
        byKey.clear();
        deletedKeys.clear();
        pages.clear();
        keysAscending = true;
        lazy = false;
        if (!plan.chunkSql.isEmpty()) {
            // One read of the count, the highest key and the first chunk, as one snapshot.
            runRaw(conn(), QStringLiteral("SAVEPOINT recordset_open"));
            try {
                Statement st(conn(), plan.countSql); // the chunks' statements have no parameters
                if (st.step()) {
                    lazyTotal = sqlite3_column_int(st.get(), 0);
                    lazyMax = sqlite3_column_int64(st.get(), 1);
                }
                lazy = lazyTotal > 0;
                loadKeysUntil(0);
            } catch (...) {
                try {
                    conn().exec(QStringLiteral("ROLLBACK TO recordset_open; RELEASE recordset_open"));
                } catch (const EngineError &) {
                    // the error that brought us here is the one to report
                }
                throw;
            }
            runRaw(conn(), QStringLiteral("RELEASE recordset_open"));
            if (!lazy) keys.resize(std::min(keys.size(), size_t(lazyTotal)));
            pos = count() > 0 ? 0 : -1;
            return;
        }
        if (keyset) {
            // Read when first needed, or by a grid's first page; the query's faults still show at open.
            Statement check(conn(), plan.keySql);
            keysState = Keys::Pending;
            pos = 0;
            return;
        }
        Statement st(conn(), plan.keySql);
        st.bind(plan.keyParams);
        keys = readKeyColumn(st);
        keysAscending = strictlyAscending(keys);
        keys.shrink_to_fit();
        pos = keys.empty() ? -1 : 0;
    }

    // The rows of the given keys, by key; keys that are gone are missing from the answer.
    QHash<qint64, QVariantList> fetch(const std::vector<qint64> &wanted) const
    {
        QHash<qint64, QVariantList> out;
        if (wanted.empty()) return out;
        // The keys are bound, so that a page of any keys is one cached statement per page size.
        QString in;
        in.reserve(int(wanted.size()) * 2 + 2);
        in += QLatin1Char('(');
        QVariantList ps = plan.pageParams;
        for (size_t i = 0; i < wanted.size(); ++i) {
            in += i ? QLatin1String(",?") : QLatin1String("?");
            ps << wanted[i];
        }
        in += QLatin1Char(')');
        std::unique_ptr<Statement> st;
        try {
            st = std::make_unique<Statement>(conn(), plan.pageHead + in);
        } catch (const EngineError &e) {
            // A snapshot made inside a transaction that was then rolled back went with it: made again.
            if (keyset || e.number() != err::NoSuchTable) throw;
            const_cast<Impl *>(this)->remakeSnapshot();
            st = std::make_unique<Statement>(conn(), plan.pageHead + in);
        }
        st->bind(ps);
        const int n = int(columns.size());
        while (st->step()) {
            const qint64 k = sqlite3_column_int64(st->get(), 0);
            if (out.contains(k)) continue; // a key joined to several rows shows its first
            QVariantList values;
            values.reserve(n);
            for (int i = 0; i < n; ++i)
                values << detail::readValue(st->get(), i + 1, columns[i].kind);
            out.insert(k, values);
        }
        return out;
    }

    const Page &page(int index) const
    {
        for (auto it = pages.begin(); it != pages.end(); ++it)
            if (it->index == index) {
                if (it != pages.begin()) pages.splice(pages.begin(), pages, it);
                return pages.front();
            }
        if (provisional() && index > 0) ensureKeys();
        const int first = index * PageRows;
        const int last = provisional() ? int(firstKeys.size()) : std::min(count(), first + PageRows);
        std::vector<qint64> wanted;
        wanted.reserve(size_t(last - first));
        for (int p = first; p < last; ++p)
            if (!deletedKeys.contains(key(p))) wanted.push_back(key(p));
        const QHash<qint64, QVariantList> got = fetch(wanted);
        Page pg;
        pg.index = index;
        pg.rows.resize(size_t(last - first));
        for (int p = first; p < last; ++p) {
            Row &r = pg.rows[size_t(p - first)];
            auto it = got.constFind(key(p));
            if (it == got.constEnd()) {
                r.deleted = true;
                deletedKeys.insert(key(p));
            } else {
                r.values = it.value();
            }
        }
        pages.push_front(std::move(pg));
        while (int(pages.size()) > MaxPages)
            pages.pop_back();
        return pages.front();
    }

    Row row(int p) const
    {
        if (deletedKeys.contains(key(p))) return Row{{}, true};
        const Page &pg = page(p / PageRows);
        return pg.rows[size_t(p % PageRows)];
    }

    // A row re-read after a write, replacing what the cache holds; a row that the joins no
    // longer reach (its client was changed, say) keeps what was written until the next requery.
    void reload(int p, const QVariantList &written)
    {
        page(p / PageRows);
        const qint64 k = key(p);
        const auto got = fetch({k});
        Row &r = pages.front().rows[size_t(p % PageRows)];
        if (got.contains(k))
            r.values = got.value(k);
        else
            r.values = written;
        r.deleted = false;
        deletedKeys.remove(k);
    }

    void markDeleted(int p)
    {
        deletedKeys.insert(key(p));
        for (Page &pg : pages)
            if (pg.index == p / PageRows) pg.rows[size_t(p % PageRows)].deleted = true;
    }

    int positionOfKey(qint64 k) const
    {
        ensureKeys();
        const int p = positionInBase(k);
        if (p >= 0) return p;
        const auto it = std::find(added.begin(), added.end(), k);
        return it == added.end() ? -1 : baseCount() + int(it - added.begin());
    }

    int positionInBase(qint64 k) const
    {
        ensureKeys();
        if (keysAscending) {
            if (lazy && (keys.empty() || k > keys.back()) && k <= lazyMax) {
                while (lazy && (keys.empty() || keys.back() < k))
                    loadKeysUntil(int(keys.size()));
            }
            auto it = std::lower_bound(keys.begin(), keys.end(), k);
            return it != keys.end() && *it == k ? int(it - keys.begin()) : -1;
        }
        loadAllKeys();
        if (byKey.size() != keys.size()) {
            byKey.resize(keys.size());
            for (size_t i = 0; i < keys.size(); ++i)
                byKey[i] = int(i);
            std::stable_sort(byKey.begin(), byKey.end(),
                             [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        }
        auto it = std::lower_bound(byKey.begin(), byKey.end(), k,
                                   [&](int p, qint64 key) { return keys[size_t(p)] < key; });
        return it != byKey.end() && keys[size_t(*it)] == k ? *it : -1;
    }

    void discardEdit()
    {
        editMode = EditMode::None;
        buffer.clear();
        changed.clear();
    }

    int requireField(const QString &field) const
    {
        const int i = indexOf(field);
        if (i < 0) raise(err::NoSuchField, field);
        return i;
    }

    int indexOf(const QString &field) const
    {
        const QString f = unquoteName(field.trimmed());
        for (int i = 0; i < columns.size(); ++i)
            if (sameName(columns[i].name, f)) return i;
        const int dot = int(f.lastIndexOf(QLatin1Char('.')));
        if (dot > 0) {
            const QString table = unquoteName(f.left(dot)), name = unquoteName(f.mid(dot + 1));
            for (int i = 0; i < columns.size(); ++i)
                if (sameName(columns[i].table, table) &&
                    (sameName(columns[i].origin, name) || sameName(columns[i].name, name)))
                    return i;
        }
        return -1;
    }

    void requireCurrent() const
    {
        if (inFirstPage(pos)) return;
        if (pos < 0 || pos >= count()) raise(err::NoCurrentRecord);
    }

    // What every write checks first, in this order; an edit left pending is dropped.
    void prepareWrite()
    {
        if (!keyset) raise(err::ReadOnly);
        ensureKeys(); // a row written now must not be read among the source's keys too
        discardEdit();
    }

    // The same for a write to the current row, whose key it answers.
    qint64 prepareRowWrite()
    {
        prepareWrite();
        requireCurrent();
        const qint64 k = key(pos);
        if (deletedKeys.contains(k)) raise(err::RecordDeleted);
        return k;
    }

    // Steps from p in direction dir past rows that are gone; returns -1 or count() at the ends.
    int skipDeleted(int p, int dir) const
    {
        while (within(p) && row(p).deleted)
            p += dir;
        return p;
    }
};

// ---------------------------------------------------------------------------------------

Recordset::Recordset(Database db, const QString &source, const QVariantList &params) : d(new Impl)
{
    d->db = std::move(db);
    d->source = source;
    d->params = params;
    d->open();
}

Recordset::~Recordset()
{
    d->dropSnapshot();
}

bool Recordset::bof() const
{
    if (d->provisional()) return d->pos < 0; // more rows than a page
    return d->count() == 0 || d->pos < 0;
}
bool Recordset::eof() const
{
    if (d->inFirstPage(d->pos) || (d->provisional() && d->pos < 0)) return false;
    return d->count() == 0 || d->pos >= d->count();
}
int Recordset::recordCount() const
{
    return d->count();
}
int Recordset::absolutePosition() const
{
    return bof() || eof() ? -1 : d->pos;
}

void Recordset::moveFirst()
{
    d->discardEdit();
    if (!d->provisional() && d->count() == 0) return;
    d->pos = d->skipDeleted(0, 1);
}

void Recordset::moveLast()
{
    d->discardEdit();
    if (d->count() == 0) return;
    d->pos = d->skipDeleted(d->count() - 1, -1);
}

void Recordset::moveNext()
{
    d->discardEdit();
    if (eof()) return;
    d->pos = d->skipDeleted(d->pos + 1, 1);
}

void Recordset::movePrevious()
{
    d->discardEdit();
    if (bof()) return;
    d->pos = d->skipDeleted(d->pos - 1, -1);
}

void Recordset::move(int absolutePosition)
{
    d->discardEdit();
    if (d->inFirstPage(absolutePosition) || (d->provisional() && absolutePosition == -1)) {
        d->pos = absolutePosition;
        return;
    }
    d->pos = std::clamp(absolutePosition, -1, d->count());
}

bool Recordset::findFirst(const QString &condition, const QVariantList &params)
{
    d->discardEdit();
    const QString cond = QLatin1Char('(') + d->translateCondition(condition) + QLatin1Char(')');
    // The condition names the set's fields; a name qualified by its table ("Clientes.Nome") is
    // only known inside the source's own FROM, which is tried when the first form fails.
    std::unique_ptr<Statement> st;
    QVariantList all;
    try {
        st = std::make_unique<Statement>(d->conn(), d->plan.findHead + cond);
        all = d->plan.findParams;
    } catch (const EngineError &) {
        if (d->plan.innerFindHead.isEmpty()) throw;
        try {
            st = std::make_unique<Statement>(d->conn(), d->plan.innerFindHead + cond);
            all = d->plan.innerFindParams;
        } catch (const EngineError &) {
            st.reset();
        }
        if (!st) throw;
    }
    all += params;
    st->bind(all);
    int best = -1;
    while (st->step()) {
        const int p = d->positionOfKey(sqlite3_column_int64(st->get(), 0));
        if (p < 0 || (best >= 0 && p >= best) || d->deletedKeys.contains(d->key(p))) continue;
        best = p;
        if (best == 0) break;
    }
    d->noMatch = best < 0;
    if (best >= 0) d->pos = best;
    return best >= 0;
}

bool Recordset::noMatch() const
{
    return d->noMatch;
}

QStringList Recordset::fieldNames() const
{
    QStringList out;
    for (const auto &c : d->columns)
        out << c.name;
    return out;
}

QVariant Recordset::value(const QString &field) const
{
    const int i = d->requireField(field);
    if (d->editMode != Impl::EditMode::None) return d->buffer.at(i);
    d->requireCurrent();
    const Impl::Row r = d->row(d->pos);
    if (r.deleted) raise(err::RecordDeleted);
    return r.values.at(i);
}

std::optional<Currency> Recordset::currency(const QString &field) const
{
    return Currency::fromVariant(value(field));
}

void Recordset::setValue(const QString &field, const QVariant &value)
{
    const int i = d->requireField(field);
    if (d->editMode == Impl::EditMode::None) raise(err::UpdateWithoutEdit);
    const Impl::Column &c = d->columns.at(i);
    if (!c.writable) raise(err::ReadOnly, c.name);
    QVariant stored = toStorage(value, c.kind, c.name);
    // What value() shows back is what a re-read would give.
    if (c.kind == ColumnKind::Logical && stored.isValid()) stored = stored.toLongLong() != 0;
    if (c.kind == ColumnKind::Date && stored.metaType().id() == QMetaType::QDateTime &&
        stored.toDateTime().time() == QTime(0, 0))
        stored = stored.toDateTime().date();
    d->buffer[i] = stored;
    d->changed[size_t(i)] = true;
}

void Recordset::addNew()
{
    d->prepareWrite();
    d->editMode = Impl::EditMode::Add;
    d->buffer = QVariantList(d->columns.size());
    d->changed.assign(size_t(d->columns.size()), false);
}

void Recordset::edit()
{
    const qint64 k = d->prepareRowWrite();
    // Edit starts from the row as it stands now, not as the page cache last saw it.
    const auto got = d->fetch({k});
    if (!got.contains(k)) {
        d->markDeleted(d->pos);
        raise(err::RecordDeleted);
    }
    d->buffer = got.value(k);
    d->changed.assign(size_t(d->columns.size()), false);
    d->editKey = k;
    d->editMode = Impl::EditMode::Edit;
}

void Recordset::update()
{
    if (d->editMode == Impl::EditMode::None) raise(err::UpdateWithoutEdit);
    QStringList names;
    QVariantList values;
    for (int i = 0; i < d->columns.size(); ++i)
        if (d->changed[size_t(i)]) {
            names << bracket(d->columns[i].origin);
            values << d->buffer.at(i);
        }
    const QString table = bracket(d->plan.baseTable);
    if (d->editMode == Impl::EditMode::Add) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                  names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                  marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        d->db.execute(sql, values); // a refusal leaves the new row pending, as it was
        const qint64 k = sqlite3_last_insert_rowid(d->h());
        const QVariantList written = d->buffer;
        d->discardEdit();
        // New rows join the set at its end, and the saved row becomes the current one.
        d->added.push_back(k);
        d->pos = d->count() - 1;
        const int pageIndex = d->pos / PageRows;
        d->pages.remove_if([&](const Impl::Page &p) { return p.index == pageIndex; });
        d->reload(d->pos, written);
        return;
    }
    if (!names.isEmpty()) {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral(" = ?");
        values << d->editKey;
        const int changedRows =
            d->db.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                              sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"),
                          values);
        if (changedRows == 0) {
            d->discardEdit();
            d->markDeleted(d->pos);
            raise(err::RecordDeleted);
        }
    }
    const QVariantList written = d->buffer;
    d->discardEdit();
    d->reload(d->pos, written);
}

void Recordset::cancelUpdate()
{
    if (d->editMode == Impl::EditMode::None) raise(err::UpdateWithoutEdit);
    d->discardEdit();
}

void Recordset::deleteCurrent()
{
    const qint64 k = d->prepareRowWrite();
    d->db.execute(QStringLiteral("DELETE FROM ") + bracket(d->plan.baseTable) +
                      QStringLiteral(" WHERE rowid = ?"),
                  {k});
    d->markDeleted(d->pos);
}

Recordset::Bookmark Recordset::bookmark() const
{
    d->requireCurrent();
    const qint64 k = d->key(d->pos);
    Bookmark b(8, '\0');
    for (int i = 0; i < 8; ++i)
        b[i] = char((quint64(k) >> (56 - 8 * i)) & 0xff);
    return b;
}

void Recordset::setBookmark(const Bookmark &b)
{
    if (b.size() != 8) raise(err::InvalidBookmark);
    quint64 u = 0;
    for (int i = 0; i < 8; ++i)
        u = (u << 8) | quint8(b[i]);
    const int p = d->positionOfKey(qint64(u));
    if (p < 0) raise(err::InvalidBookmark);
    d->discardEdit();
    d->pos = p;
}

void Recordset::requery()
{
    d->discardEdit();
    d->noMatch = false;
    d->open();
}

void Recordset::setSource(const QString &source, const QVariantList &params)
{
    d->source = source;
    d->params = params;
    requery();
}

QString Recordset::source() const
{
    return d->source;
}
bool Recordset::updatable() const
{
    return d->keyset;
}
Database Recordset::database() const
{
    return d->db;
}

int Recordset::fieldCount() const
{
    return int(d->columns.size());
}
int Recordset::fieldIndex(const QString &field) const
{
    return d->indexOf(field);
}

ColumnKind Recordset::fieldKind(int column) const
{
    if (column < 0 || column >= d->columns.size()) return ColumnKind::Other;
    return d->columns[column].kind;
}

int Recordset::fieldSize(int column) const
{
    if (column < 0 || column >= d->columns.size()) return 0;
    const Impl::Column &c = d->columns[column];
    if (c.table.isEmpty() || c.origin.isEmpty()) return 0;
    for (const FieldInfo &f : d->db.fields(c.table))
        if (sameName(f.name, c.origin)) return f.isText() ? f.size : 0;
    return 0;
}

QVariant Recordset::valueAt(int row, int column) const
{
    if (!d->within(row) || column < 0 || column >= d->columns.size()) return {};
    const Impl::Row r = d->row(row);
    return r.deleted ? QVariant() : r.values.at(column);
}

bool Recordset::isDeletedAt(int row) const
{
    if (!d->within(row)) return false;
    return d->row(row).deleted;
}

bool Recordset::isDeleted() const
{
    return !bof() && !eof() && isDeletedAt(d->pos);
}

bool Recordset::hasCurrentRow() const
{
    return !bof() && !eof() && !isDeletedAt(d->pos);
}
bool Recordset::editing() const
{
    return d->editMode != Impl::EditMode::None;
}

bool Recordset::loadInBackground(QObject *receiver, std::function<void()> whenComplete)
{
    if (d->keysState != Impl::Keys::Pending) return false;
    if (!receiver || !detail::canReadAside(d->h())) {
        d->readKeysNow();
        return false;
    }
    std::vector<qint64> first;
    {
        Statement st(d->conn(), d->plan.keySql + QStringLiteral(" LIMIT %1").arg(PageRows + 1));
        st.bind(d->plan.keyParams);
        first = readKeyColumn(st);
    }
    if (int(first.size()) <= PageRows) {
        d->adoptKeys(std::move(first));
        return false;
    }
    first.pop_back(); // it only told that more rows follow
    d->firstKeys = std::move(first);
    d->keysState = Impl::Keys::Provisional;
    d->keptFirstPage = true;
    auto keys = std::make_shared<std::vector<qint64>>();
    d->jobKeys = keys;
    Impl *impl = d.get();
    d->job = std::make_unique<detail::BackgroundJob>(
        d->h(), d->path(),
        [keys, sql = d->plan.keySql, params = d->plan.keyParams](Connection &c) {
            Statement st(c.db, sql, c.path);
            st.bind(params);
            *keys = readKeyColumn(st);
        },
        receiver,
        [impl](std::exception_ptr) {
            impl->ensureKeys(); // what the job read, or, when it failed, read here; the grid is told
        });
    d->whenComplete = std::move(whenComplete);
    d->receiver = receiver;
    return true;
}

bool Recordset::complete() const
{
    return d->keysState == Impl::Keys::Read;
}

int Recordset::rowsKnown() const
{
    return d->provisional() ? int(d->firstKeys.size()) : d->count();
}

bool Recordset::firstPageKept() const
{
    return d->keptFirstPage;
}

} // namespace db
