/*
 * Runs SQL for database handles that share one SQLite connection per file, found through a
 * registry of weak pointers keyed by the file's canonical path. A statement from a handle is first
 * offered to the definition code. Otherwise postponed triggers are written, the text is translated
 * using the schema's names, and a compiled statement is borrowed from the connection's cache.
 * Making a statement on a connection compares the file's schema version with the remembered one
 * and drops names, translations and compiled statements when it differs. Transactions nest by a
 * depth kept in the connection, so handles on one file share it too.
 */
#include "platform/db/Database.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <mutex>

#include "platform/db/Currency.h"
#include "platform/db/DbInternal.h"

namespace db
{

namespace
{

// Milliseconds, read once as each connection is prepared: a change reaches only connections opened
// afterwards.
std::atomic<int> g_busyTimeout{3000};

// Guards the registry. It is built on first use, so it does not depend on the order in which
// static objects are constructed.
std::mutex &registryMutex()
{
    static std::mutex m;
    return m;
}

// Weak pointers, so the registry keeps no file open: the connection closes with its last handle.
// The dead entry stays until open replaces it or closeShared removes it, hence readers must test
// it with lock() or expired(). Use only with registryMutex held.
QHash<QString, std::weak_ptr<Connection>> &registry()
{
    static QHash<QString, std::weak_ptr<Connection>> r;
    return r;
}

// The existing file a path names; the file name is matched without regard to case when the exact
// name is missing ("DADOS.MDB" finds "dados.mdb"). Empty when none exists.
QString existingFile(const QString &path)
{
    QFileInfo fi(path);
    // True for a folder as well, which is why open turns directories down itself.
    if (fi.exists()) return fi.absoluteFilePath();
    QDir dir = fi.absoluteDir();
    if (!dir.exists()) return {};
    const QString want = fi.fileName().toUpper();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries)
        if (e.toUpper() == want) return dir.absoluteFilePath(e);
    return {};
}

// The canonical path gives one key to a file reached through links or different spellings. It is
// empty for a file that does not exist, and the absolute path then stands in.
QString registryKey(const QString &existing)
{
    const QString c = QFileInfo(existing).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(existing).absoluteFilePath() : c;
}

// The connection settings of the layer, then a first read that tells a database from any other file.
void prepareConnection(sqlite3 *h, const QString &path)
{
    sqlite3_extended_result_codes(h, 1);
    // Set before the first read below, so that a file locked by another program is waited for
    // rather than refused at once.
    sqlite3_busy_timeout(h, g_busyTimeout.load());
    detail::registerDialect(h);
    // sqlite3_open_v2 does not read the file, so a file of another kind only shows itself when the
    // schema is queried. These statements use the bare handle because no Connection exists yet.
    for (const char *sql : {"PRAGMA journal_mode=DELETE", "SELECT count(*) FROM sqlite_schema"}) {
        detail::Statement st(h, QString::fromLatin1(sql), path);
        while (st.step()) {
        }
    }
}

} // namespace

// ---- Connection ------------------------------------------------------------------------------

Connection::Connection(sqlite3 *handle, const QString &p) : db(handle), path(p) {}

Connection::~Connection()
{
    close();
}

// A second call returns at once, so the destructor may follow a closeShared. A null db is the mark
// by which the rest of the code recognises a closed connection.
void Connection::close()
{
    if (!db) return;
    // Statements go before the connection: sqlite3_close_v2 keeps the file open while one of them
    // is not finalized. Clearing also raises the cache's generation, so a Statement still in use
    // finalizes its own later.
    statements.clear();
    sqlite3_finalize(m_versionStmt);
    m_versionStmt = nullptr;
    sqlite3_close_v2(db); // an open transaction is rolled back
    db = nullptr;
    depth = 0;
    pendingTriggers.clear();
    m_names = detail::Names();
    m_namesRead = false;
    m_schemaVersion = -1;
    m_translated.clear();
}

// Keeps a raw prepared statement of its own: a detail::Statement on this connection would call
// syncSchema, which calls this method, without end. Answers -2 when the version cannot be read,
// apart from the -1 that means none is remembered.
int Connection::schemaVersion()
{
    if (!m_versionStmt && sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &m_versionStmt, nullptr) != SQLITE_OK)
        return -2;
    int v = -2;
    if (sqlite3_step(m_versionStmt) == SQLITE_ROW) v = sqlite3_column_int(m_versionStmt, 0);
    // Ends the read; a statement left on its row would keep a shared lock on the file.
    sqlite3_reset(m_versionStmt);
    return v;
}

// Forgets the version so that the next syncSchema reads names and translations anew. Needed after
// a rollback, which may have undone schema changes.
void Connection::schemaChanged()
{
    m_schemaVersion = -1;
    statements.clear();
}

void Connection::syncSchema()
{
    // A connection closed under its handles (Database::closeShared) has nothing left to read.
    if (!db) detail::raise(err::InvalidOperation, QStringLiteral("banco de dados fechado"), path);
    const int v = schemaVersion();
    const int codes = detail::codeColumnsGeneration();
    // With 7 remembered and 7 read, everything is kept; once another program creates a table the
    // file shows a new number and all that was derived from the old schema goes. An unreadable
    // version (-2) discards it every time, and so does a change in the set of code columns.
    if (v != m_schemaVersion || v == -2 || codes != m_codeGeneration) {
        m_codeGeneration = codes;
        m_names = detail::Names();
        m_translated.clear();
        statements.clear();
        m_namesRead = false;
        m_schemaVersion = v;
    }
}

// Filled on first need after syncSchema has marked the names unread. The reference is into the
// connection, and its content is replaced when the schema changes.
const detail::Names &Connection::names()
{
    syncSchema();
    if (m_namesRead) return m_names;
    const auto objects = query(QStringLiteral("SELECT name, type FROM sqlite_schema WHERE type IN "
                                              "('table','view') AND substr(name,1,7) <> 'sqlite_'"));
    for (const QVariantList &o : objects) {
        detail::TableName t;
        t.stored = o[0].toString();
        t.view = o[1].toString() == QLatin1String("view");
        try {
            detail::Statement st(*this, QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
            st.bind({t.stored});
            while (st.step()) {
                detail::ColumnName c;
                c.stored = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
                c.kind = detail::kindOfDeclared(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1)));
                c.code = (c.kind == ColumnKind::Text || c.kind == ColumnKind::Memo) &&
                         detail::isCodeColumn(t.stored, c.stored);
                const QString f = detail::fold(c.stored);
                t.order << c.stored;
                // The first spelling met for a folded name is kept when several tables have the
                // column.
                if (!m_names.anyColumn.contains(f)) m_names.anyColumn.insert(f, c.stored);
                t.columns.insert(f, c);
            }
        } catch (const EngineError &) {
            // a view over a missing table has no columns to tell
        }
        m_names.tables.insert(detail::fold(t.stored), t);
    }
    // Set last, so that a failure to list the tables leaves the names unread and the next call
    // tries again.
    m_namesRead = true;
    return m_names;
}

QString Connection::translated(const QString &sql)
{
    // Must come before the lookup: names() runs syncSchema, which empties m_translated when the
    // schema has changed.
    const detail::Names &n = names();
    auto it = m_translated.constFind(sql);
    if (it != m_translated.constEnd()) return it.value();
    const QString t = detail::translate(sql, &n);
    // A crude bound on memory: with 513 texts held, the next new one empties the map before it is
    // stored.
    if (m_translated.size() > 512) m_translated.clear();
    m_translated.insert(sql, t);
    return t;
}

// The first significant token alone decides: "CREATE TABLE x" answers true, "SELECT 1" false.
// Texts that answer false are remembered, which spares tokenizing them at each run; the answer
// depends on the text only, so schema changes do not touch that set.
bool Connection::mayDefine(const QString &sql)
{
    if (m_plainTexts.contains(sql)) return false;
    for (const detail::Token &t : detail::tokenize(sql)) {
        if (!t.significant()) continue;
        if (t.isWord("CREATE") || t.isWord("ALTER") || t.isWord("DROP")) return true;
        break;
    }
    if (m_plainTexts.size() > 512) m_plainTexts.clear();
    m_plainTexts.insert(sql);
    return false;
}

// Runs SQLite's own SQL, without translation, one statement after another. A failure throws and
// leaves the earlier statements done, unless a transaction surrounds them.
void Connection::exec(const QString &sql, const QVariantList &params)
{
    QString rest = sql;
    int used = 0;
    while (!rest.trimmed().isEmpty()) {
        detail::Statement st(*this, rest);
        // A stretch holding only a comment compiles to no statement; the tail still moves past it.
        if (!st.empty()) {
            const int count = sqlite3_bind_parameter_count(st.get());
            // The values are dealt out in order: with two placeholders in the first statement and
            // one in the second, the first takes values 0 and 1, the second value 2.
            st.bind(params.mid(used, count));
            used += count;
            while (st.step()) {
            }
        }
        rest = st.tail();
    }
}

// Runs the first statement of the text only. Kind Other makes readValue look up the declared type
// for every value, which suits the small internal reads made here.
QList<QVariantList> Connection::query(const QString &sql, const QVariantList &params)
{
    QList<QVariantList> rows;
    detail::Statement st(*this, sql);
    if (st.empty()) return rows;
    st.bind(params);
    const int cols = sqlite3_column_count(st.get());
    while (st.step()) {
        QVariantList r;
        r.reserve(cols);
        for (int i = 0; i < cols; ++i)
            r << detail::readValue(st.get(), i, ColumnKind::Other);
        rows << r;
    }
    return rows;
}

namespace detail
{

// ---- statements --------------------------------------------------------------------------------

Statement::Statement(sqlite3 *db, const QString &sql, const QString &path) : m_db(db), m_path(path)
{
    prepare(sql);
}

// Borrows a compiled statement by its exact text. Taking it removes it from the cache, so two live
// Statements with the same text never share one: the second compiles its own. The connection must
// outlive the Statement.
Statement::Statement(Connection &c, const QString &sql) : m_db(c.db), m_path(c.path), m_key(sql)
{
    // A handle whose shared connection was closed under it (Database::closeShared).
    if (!c.db) raise(err::InvalidOperation, QStringLiteral("banco de dados fechado"), c.path);
    m_conn = &c;
    // Before the generation is noted and the cache asked, since it may clear the cache and raise
    // the generation.
    c.syncSchema();
    m_generation = c.statements.generation();
    StatementCache::Entry e;
    if (c.statements.take(sql, &e)) {
        m_stmt = e.stmt;
        m_tail = e.tail;
        sqlite3_reset(m_stmt); // given back reset already; once more costs nothing
        return;
    }
    prepare(sql);
}

void Statement::prepare(const QString &sql)
{
    // A handle whose shared connection was closed under it (Database::closeShared).
    if (!m_db) raise(err::InvalidOperation, QStringLiteral("banco de dados fechado"), m_path);
    // SQLite leaves tail pointing into these bytes, so they must live until the rest is copied
    // into m_tail.
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_conn = nullptr;
        raiseSqlite(m_db, rc, m_path, false);
    }
    // "DELETE FROM a; DELETE FROM b" compiles the first statement and leaves " DELETE FROM b" for
    // the caller's loop.
    if (tail && tail < utf8.constData() + utf8.size())
        m_tail = QString::fromUtf8(tail, int(utf8.constData() + utf8.size() - tail));
}

// A statement made on a bare handle is finalized; one made on a connection goes back to its cache
// with the generation noted at the start, by which give can tell that the schema moved on
// meanwhile.
Statement::~Statement()
{
    if (!m_conn || !m_stmt) {
        sqlite3_finalize(m_stmt);
        return;
    }
    // Ready for its next use whatever this one left: a row half read, a step that threw, values bound.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_conn->statements.give(m_key, {m_stmt, m_tail}, m_generation);
}

void Statement::reset()
{
    // sqlite3_reset keeps the bound values, so they are cleared separately.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

QStringList integrityProblems(sqlite3 *db, const QString &path, bool quick)
{
    Statement st(db, quick ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA integrity_check"),
                 path);
    QStringList lines;
    while (st.step())
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
    // A sound file answers the single row "ok", which becomes the empty list. No row at all is
    // reported as a problem, so that silence does not pass for soundness.
    if (lines == QStringList{QStringLiteral("ok")}) return {};
    if (lines.isEmpty()) lines << QStringLiteral("sem resposta");
    return lines;
}

// ---- the statement cache -------------------------------------------------------------------------

bool StatementCache::take(const QString &sql, Entry *out)
{
    std::lock_guard lock(m_mutex);
    auto it = m_index.find(sql);
    if (it == m_index.end()) return false;
    *out = it.value()->second;
    // The list node goes first, while the index entry that holds its iterator is still valid.
    m_lru.erase(it.value());
    m_index.erase(it);
    return true;
}

// Takes over the statement in every case. It is finalized when the cache was cleared since it was
// taken, or when another with the same text came back first; otherwise it becomes the newest
// entry, and the oldest leaves once Capacity is exceeded.
void StatementCache::give(const QString &sql, Entry e, quint64 generation)
{
    std::unique_lock lock(m_mutex);
    if (generation != m_generation || m_index.contains(sql)) {
        lock.unlock();
        sqlite3_finalize(e.stmt);
        return;
    }
    m_lru.emplace_front(sql, e);
    m_index.insert(sql, m_lru.begin());
    sqlite3_stmt *dropped = nullptr;
    if (int(m_lru.size()) > Capacity) {
        dropped = m_lru.back().second.stmt;
        // The key is read from the list node, so the index entry must go before the node does.
        m_index.remove(m_lru.back().first);
        m_lru.pop_back();
    }
    lock.unlock();
    // Outside the lock, so that nobody waits for the cache while SQLite works; null, when nothing
    // was dropped, does nothing.
    sqlite3_finalize(dropped);
}

void StatementCache::clear()
{
    std::list<Item> gone;
    {
        std::lock_guard lock(m_mutex);
        gone.swap(m_lru);
        m_index.clear();
        // Statements out in use are not in the list; the new generation makes give finalize them
        // when they return.
        ++m_generation;
    }
    for (Item &i : gone)
        sqlite3_finalize(i.second.stmt);
}

void Statement::bind(const QVariantList &params)
{
    const int count = sqlite3_bind_parameter_count(m_stmt);
    // Checked before anything is bound. Values beyond the count are ignored, which lets callers
    // pass more than a statement uses.
    if (params.size() < count) raise(err::TooFewParameters, QStringLiteral("?"), m_path);
    for (int i = 0; i < count; ++i)
        bindValue(m_stmt, i + 1, params[i]);
}

// True while there is a row, false at the end; other results go to raiseSqlite, so the empty loops
// around step need no check of their own.
bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const bool writing = !sqlite3_stmt_readonly(m_stmt);
    raiseSqlite(m_db, rc, m_path, writing);
}

QVariant Statement::value(int column, ColumnKind kind) const
{
    return readValue(m_stmt, column, kind);
}

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    auto bindText = [&](const QString &s) {
        const QByteArray b = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which die with this call.
        sqlite3_bind_text(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    // Tested ahead of the switch because a custom type has no constant id to use as a case. A raw
    // count of 12345 is bound as 1.2345.
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        sqlite3_bind_double(stmt, index, value.value<Currency>().toDouble());
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, index, qint64(value.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QDate:
        bindText(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        return;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight is written as the date alone, so 2024-03-05 00:00:00 becomes "2024-03-05", the
        // same text as a bound QDate, and the two compare equal in SQL.
        bindText(dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("yyyy-MM-dd"))
                                          : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return;
    }
    case QMetaType::QTime:
        // A time alone is stored on a fixed day: 14:30 becomes "1899-12-30 14:30:00", and a Date
        // column gives it back as a QDateTime.
        bindText(QStringLiteral("1899-12-30 ") + value.toTime().toString(QStringLiteral("HH:mm:ss")));
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        bindText(value.toString());
        return;
    }
}

namespace
{

// Gives a QDate for "2024-03-05", a QDateTime for "2024-03-05 14:30:00", and the text itself when
// nothing matches, so readers of a Date column must expect all three.
QVariant dateValue(const QString &text)
{
    if (text.size() == 10) {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) return d;
    }
    QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid()) return dt;
    const QString iso = isoFromDayMonthText(text);
    if (!iso.isEmpty()) return dateValue(iso);
    return text; // not a date: shown as stored
}

} // namespace

// SQLite may store any type in a column, so the declared kind is applied only where the stored
// type suits it; the rest falls to the second switch.
QVariant readValue(sqlite3_stmt *stmt, int column, ColumnKind kind)
{
    // Asked before any value is fetched, because fetching as text may convert the value and leave
    // its type undefined.
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL) return QVariant();
    if (kind == ColumnKind::Other) kind = kindOfDeclared(sqlite3_column_decltype(stmt, column));
    auto text = [&] {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    };
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo:
        return text();
    case ColumnKind::Currency:
        // Passing through Currency takes off binary noise: 0.30000000000000004 becomes 3000
        // ten-thousandths and returns as 0.3.
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return Currency::fromDouble(sqlite3_column_double(stmt, column)).toDouble();
        if (auto c = Currency::fromText(text())) return c->toDouble();
        return text();
    case ColumnKind::Logical:
        // Any number but zero is true, so 1 and -1 both are.
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_column_double(stmt, column) != 0.0;
        return text();
    case ColumnKind::Date:
        if (type == SQLITE_TEXT) return dateValue(text());
        break;
    case ColumnKind::Integer:
        if (type == SQLITE_INTEGER) {
            const qint64 v = sqlite3_column_int64(stmt, column);
            // An int where it fits; 3000000000 stays a 64-bit value.
            if (v >= INT32_MIN && v <= INT32_MAX) return int(v);
            return v;
        }
        break;
    case ColumnKind::Double:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_column_double(stmt, column);
        break;
    default:
        break;
    }
    // Values whose stored type did not suit the kind, such as text in a Double column, keep the
    // type they were stored with.
    switch (type) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_BLOB: {
        const void *p = sqlite3_column_blob(stmt, column);
        return QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(stmt, column));
    }
    default:
        return text();
    }
}

// ---- transactions ------------------------------------------------------------------------------

namespace
{
// Undoes the open transaction where undoing is all that is left to do: the error that led here is the
// one the caller reports, and SQLite may have rolled back already.
void rollbackQuietly(Connection &c)
{
    // Autocommit is on when no transaction is open; a ROLLBACK would then be an error.
    if (sqlite3_get_autocommit(c.db)) return;
    try {
        c.exec(QStringLiteral("ROLLBACK"));
    } catch (const EngineError &) {
    }
}
} // namespace

// The outermost level takes the write lock at once, so a conflict with another writer shows here
// rather than halfway through the work. Inner levels are savepoints named by depth: the second
// begin makes nivel1, the third nivel2. The depth grows only after SQLite has agreed.
void txBegin(Connection &c)
{
    if (c.depth == 0) {
        c.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        c.exec(QStringLiteral("SAVEPOINT nivel%1").arg(c.depth));
    }
    ++c.depth;
}

void txCommit(Connection &c)
{
    if (c.depth == 0) raise(err::NoTransaction, {}, c.path);
    if (sqlite3_get_autocommit(c.db)) { // SQLite rolled it back already (a full disk, for one)
        c.depth = 0;
        c.pendingTriggers.clear();
        raise(err::Unexpected, QStringLiteral("a transação foi desfeita pelo banco de dados"), c.path);
    }
    if (c.depth == 1) {
        try {
            // The last moment at which postponed triggers can still be saved or undone together
            // with the schema changes they belong to.
            flushTriggers(c);
            c.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            // All or nothing: a commit that cannot be made leaves nothing behind.
            rollbackQuietly(c);
            // The level is gone even though the commit failed: a rollback called after it would
            // raise NoTransaction.
            c.depth = 0;
            c.pendingTriggers.clear();
            c.schemaChanged();
            throw;
        }
        c.depth = 0;
    } else {
        // From depth 3 this releases nivel2, the savepoint the third begin made. Its changes still
        // hang on the outer COMMIT.
        --c.depth;
        c.exec(QStringLiteral("RELEASE nivel%1").arg(c.depth));
    }
}

void txRollback(Connection &c)
{
    if (c.depth == 0) raise(err::NoTransaction, {}, c.path);
    // SQLite has undone everything already, which is what the caller asks for, so unlike in
    // txCommit this is no error.
    if (sqlite3_get_autocommit(c.db)) {
        c.depth = 0;
        c.pendingTriggers.clear();
        return;
    }
    if (c.depth == 1) {
        c.depth = 0;
        c.pendingTriggers.clear(); // the schema changes they were for are undone too
        rollbackQuietly(c);
    } else {
        --c.depth;
        // ROLLBACK TO undoes the changes but leaves the savepoint standing; RELEASE takes it away
        // so that its name can be used again.
        c.exec(QStringLiteral("ROLLBACK TO nivel%1; RELEASE nivel%1").arg(c.depth));
    }
    c.schemaChanged();
}

} // namespace detail

// ---- Rows --------------------------------------------------------------------------------------

int Rows::columnIndex(const QString &column) const
{
    const QString f = detail::fold(column);
    for (int i = 0; i < columns.size(); ++i)
        if (detail::fold(columns[i]) == f) return i;
    return -1;
}

// Null stands for an unknown column or a row out of range as well as for a stored Null. The column
// is searched at each call, so a loop over many rows does better to ask columnIndex once.
QVariant Rows::at(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= values.size() || c >= values[row].size()) return QVariant();
    return values[row][c];
}

// ---- Database ----------------------------------------------------------------------------------

Database::Database() = default;
Database::~Database() = default;
// A copy points at the same Connection: a transaction begun through one handle is open in the
// other.
Database::Database(const Database &) = default;
Database &Database::operator=(const Database &) = default;
Database::Database(Database &&) noexcept = default;
Database &Database::operator=(Database &&) noexcept = default;

void Database::setBusyTimeout(int milliseconds)
{
    g_busyTimeout = milliseconds;
}

// A new SQLite connection on the file, with the dialect and settings every handle has.
std::shared_ptr<Connection> detail::connectFile(const QString &file, int flags, const QString &path)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &h, flags | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        // SQLite may hand out a handle even when opening fails, and it must be closed as well.
        sqlite3_close_v2(h);
        detail::raise(err::CannotOpen, path, path);
    }
    try {
        // Until the Connection is made nothing owns h, so a failure here has to close it.
        prepareConnection(h, path);
    } catch (...) {
        sqlite3_close_v2(h);
        throw;
    }
    return std::make_shared<Connection>(h, path);
}

int Database::busyTimeout()
{
    return g_busyTimeout.load();
}

namespace
{
// Refuses an empty handle and one whose connection closeShared has closed. The reference lasts no
// longer than the shared pointer behind it.
Connection &need(const std::shared_ptr<Connection> &c)
{
    if (!c || !c->db) detail::raise(err::InvalidOperation, QStringLiteral("banco de dados fechado"));
    return *c;
}
} // namespace

Database Database::open(const QString &path)
{
    const QString file = path.isEmpty() ? QString() : existingFile(path);
    if (file.isEmpty()) detail::raise(err::FileNotFound, path, path);
    if (QFileInfo(file).isDir()) detail::raise(err::CannotOpen, path, path);
    const QString key = registryKey(file);
    // Held from the lookup to the insertion, so that two threads opening the same file cannot each
    // make a connection.
    std::lock_guard lock(registryMutex());
    if (auto live = registry().value(key).lock()) {
        Database d;
        d.m_conn = live;
        return d;
    }
    // Read-write, never create: a missing file is an error, not a new database.
    auto conn = detail::connectFile(key, SQLITE_OPEN_READWRITE, path);
    registry().insert(key, conn);
    Database d;
    d.m_conn = conn;
    return d;
}

Database Database::create(const QString &path)
{
    QFileInfo fi(path);
    // existingFile also finds a name that differs only in case, which open would take for the same
    // database.
    if (path.isEmpty() || fi.exists() || !existingFile(path).isEmpty())
        detail::raise(err::DatabaseExists, path, path);
    if (!fi.absoluteDir().exists()) detail::raise(err::CannotOpen, path, path);
    auto conn = detail::connectFile(fi.absoluteFilePath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path);
    // The catalogue at once, so that the new file is a database file and not an empty one.
    detail::ensureCatalogue(*conn);
    std::lock_guard lock(registryMutex());
    // The key is computed now that the file exists: before, it had no canonical path, and the
    // entry might not match the key open looks for.
    registry().insert(registryKey(fi.absoluteFilePath()), conn);
    Database d;
    d.m_conn = conn;
    return d;
}

// Counts registered connections with a living handle; the private ones Probe makes are not seen.
bool Database::isOpen(const QString &path)
{
    const QString file = existingFile(path);
    if (file.isEmpty()) return false;
    std::lock_guard lock(registryMutex());
    return !registry().value(registryKey(file)).expired();
}

// Closes the connection under the handles still pointing at it: they turn invalid and their
// statements raise InvalidOperation. With the entry removed, the next open connects afresh.
void Database::closeShared(const QString &path)
{
    const QString file = existingFile(path);
    const QString key = registryKey(file.isEmpty() ? QFileInfo(path).absoluteFilePath() : file);
    std::lock_guard lock(registryMutex());
    if (auto live = registry().value(key).lock()) live->close();
    registry().remove(key);
}

bool Database::isValid() const
{
    return m_conn && m_conn->db;
}

QString Database::path() const
{
    return m_conn ? m_conn->path : QString();
}

// Gives up this handle's share only. The lock keeps a close by the last handle from overlapping an
// open of the same file.
void Database::close()
{
    std::lock_guard lock(registryMutex());
    m_conn.reset();
}

Connection *detail::connectionOf(const Database &d)
{
    return d.m_conn.get();
}

sqlite3 *detail::rawHandle(const Database &d)
{
    return d.m_conn ? d.m_conn->db : nullptr;
}

QStringList Database::integrityProblems(bool quick)
{
    return detail::integrityProblems(need(m_conn).db, m_conn->path, quick);
}

namespace
{
// A connection of its own on the file, outside the shared ones: a lock it takes is a lock against every
// other connection, this program's included.
struct Probe {
    std::shared_ptr<Connection> conn;
    explicit Probe(const QString &path)
    {
        const QString file = existingFile(path);
        // A missing file or a failed connection leaves conn null, which callers must test before
        // lock().
        if (!file.isEmpty()) try {
                conn = detail::connectFile(file, SQLITE_OPEN_READWRITE, path);
            } catch (const EngineError &) {
            }
    }
    // BEGIN EXCLUSIVE within the busy timeout; false when another program reads or writes the file.
    bool lock()
    {
        try {
            conn->exec(QStringLiteral("BEGIN EXCLUSIVE"));
            return true;
        } catch (const EngineError &) {
            return false;
        }
    }
    void unlock()
    {
        try {
            conn->exec(QStringLiteral("ROLLBACK"));
        } catch (const EngineError &) {
            // nothing was written; closing the connection lets the lock go as well
        }
    }
};
} // namespace

// Any open transaction that stands in the way counts, this program's own included, and the answer
// may take the whole busy timeout. A file that is missing or cannot be opened answers false.
bool Database::isLockedElsewhere(const QString &path)
{
    Probe p(path);
    if (!p.conn) return false;
    if (!p.lock()) return true;
    p.unlock();
    return false;
}

// False may mean that the file could not be opened, that the lock was not obtained or that body
// said so. While body runs, the program's shared connection finds the file locked too.
bool Database::whileLockedExclusive(const QString &path, const std::function<bool()> &body)
{
    Probe p(path);
    if (!p.conn || !p.lock()) return false;
    bool ok = false;
    try {
        ok = body();
    } catch (...) {
        p.unlock();
        throw;
    }
    p.unlock();
    return ok;
}

int Database::transactionDepth() const
{
    return m_conn ? m_conn->depth : 0;
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    Connection &c = need(m_conn);
    // Asked with the text as written, before translation; a definition handled there answers 0
    // changes.
    if (c.mayDefine(sql) && detail::executeDefinition(c, sql)) return 0;
    if (!c.pendingTriggers.isEmpty()) detail::flushTriggers(c);
    QString rest = c.translated(sql);
    int changes = 0, used = 0;
    while (!rest.trimmed().isEmpty()) {
        detail::Statement st(c, rest);
        if (!st.empty()) {
            const int count = sqlite3_bind_parameter_count(st.get());
            st.bind(params.mid(used, count));
            used += count;
            while (st.step()) {
            }
            // The count is that of the last statement able to write, not a sum: a DELETE of 5 rows
            // followed by an UPDATE of 2 answers 2, and a SELECT after them leaves it at 2.
            if (!sqlite3_stmt_readonly(st.get())) changes = sqlite3_changes(c.db);
        }
        rest = st.tail();
    }
    return changes;
}

Rows Database::select(const QString &sql, const QVariantList &params)
{
    Connection &c = need(m_conn);
    Rows rows;
    if (c.mayDefine(sql) && detail::executeDefinition(c, sql)) return rows;
    if (!c.pendingTriggers.isEmpty()) detail::flushTriggers(c);
    // Only the first statement of the text runs; the tail is not looked at.
    detail::Statement st(c, c.translated(sql));
    if (st.empty()) return rows;
    st.bind(params);
    return detail::readRows(st);
}

Rows detail::readRows(Statement &st)
{
    Rows rows;
    const int cols = sqlite3_column_count(st.get());
    std::vector<ColumnKind> kinds(static_cast<size_t>(cols));
    for (int i = 0; i < cols; ++i) {
        rows.columns << QString::fromUtf8(sqlite3_column_name(st.get(), i));
        // Settled once per column instead of once per value. The column names are filled in even
        // when no row follows.
        kinds[size_t(i)] = detail::kindOfDeclared(sqlite3_column_decltype(st.get(), i));
    }
    while (st.step()) {
        QVariantList r;
        r.reserve(cols);
        for (int i = 0; i < cols; ++i)
            r << detail::readValue(st.get(), i, kinds[size_t(i)]);
        rows.values << r;
    }
    return rows;
}

// No row and a stored Null give the same null answer. The whole result is read first, so the
// statement should yield few rows.
QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    const Rows r = select(sql, params);
    if (r.values.isEmpty() || r.values.first().isEmpty()) return QVariant();
    return r.values.first().first();
}

void Database::beginTransaction()
{
    detail::txBegin(need(m_conn));
}

void Database::commit()
{
    detail::txCommit(need(m_conn));
}

void Database::rollback()
{
    detail::txRollback(need(m_conn));
}

// Keeps a reference, so the handle must outlive it. If the begin throws, the destructor does not
// run and an outer transaction is left alone.
Transaction::Transaction(Database &db) : m_db(db)
{
    m_db.beginTransaction();
}

Transaction::~Transaction()
{
    if (!m_done) {
        // An exception leaving a destructor would end the program, most likely while another error
        // is on its way up.
        try {
            m_db.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    // Set before the attempt: a failed commit has already given up its level, and a rollback from
    // the destructor would then hit the level outside or none.
    m_done = true;
    m_db.commit();
}

// When body throws, the destructor of t rolls back and the exception goes on to the caller. Inside
// another transaction only this level's work is undone.
void inTransaction(Database &db, const std::function<void()> &body)
{
    Transaction t(db);
    body();
    t.commit();
}

} // namespace db
