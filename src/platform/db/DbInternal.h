#pragma once

// What the files of this folder share and no caller needs: the shared connection, the name
// catalogue used by the translator, type texts, error mapping and the SQLite helpers.

#include "platform/db/Database.h"
#include "platform/db/EngineError.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace db
{
class Connection;
}

namespace db::detail
{

// ---- type texts ----------------------------------------------------------------------------
struct ColumnType {
    ColumnKind kind = ColumnKind::Other;
    int width = 0;    // text width; 0 for every other kind
    QString declared; // the type declared to SQLite: carries the kind and the affinity
};
// A dialect type text ("TEXT (8)", "CURRENCY", ...); nullopt when it names no type.
std::optional<ColumnType> parseTypeText(const QString &typeText);
// The kind carried by a declared SQLite type ("CURRENCY REAL", "TEXT(8)", ...).
ColumnKind kindOfDeclared(const char *declared);
int widthOfDeclared(const QString &declared);

// ---- names ---------------------------------------------------------------------------------
QString fold(const QString &name); // names match without regard to case, accented letters included

struct ColumnName {
    QString stored;
    ColumnKind kind = ColumnKind::Other;
    bool code = false; // declared a code column: compared as stored
};
struct TableName {
    QString stored;
    bool view = false;
    QHash<QString, ColumnName> columns; // by folded name
    QStringList order;                  // stored spellings in order
};
struct Names {
    QHash<QString, TableName> tables;  // tables and views by folded name
    QHash<QString, QString> anyColumn; // folded column name -> a stored spelling
};

// Whether a column was declared a code column (declareCodeColumns); the generation counts the declarations.
bool isCodeColumn(const QString &table, const QString &column);
int codeColumnsGeneration();

// The dialect translated; names resolved to their stored spelling and text comparisons given the
// PTBR collation when names is given.
QString translate(const QString &sql, const Names *names);

// ---- tokens (shared by the translator and the data-definition parser) ---------------------
struct Token {
    enum Type { Space, Word, Bracket, DoubleQuoted, String, Number, DateLiteral, Op, Param, Comment };
    Type type;
    QString text;  // Word, Number, Op, Param, Comment, Space: as written; String: with its quotes;
                   // Bracket, DoubleQuoted: the name inside; DateLiteral: the text between the #
    int begin = 0; // position in the source
    int end = 0;
    bool significant() const { return type != Space && type != Comment; }
    bool isWord(const char *upper) const;
    bool isOp(const char *op) const { return type == Op && text == QLatin1String(op); }
    bool isName() const { return type == Word || type == Bracket || type == DoubleQuoted; }
};
std::vector<Token> tokenize(const QString &sql);
// The ISO text of a #date# literal (month first) or of a 'dd/mm/yyyy' text; empty when not a date.
QString isoFromJetLiteral(const QString &inside);
QString isoFromDayMonthText(const QString &text);
QString quoteIdent(const QString &name);
QString sqlString(const QString &text); // 'text' with quotes doubled

// ---- errors --------------------------------------------------------------------------------
QString engineMessage(int number, const QString &argument = {});
[[noreturn]] void raise(int number, const QString &argument = {}, const QString &path = {});
// Maps a SQLite failure (result code and the connection's message) to the engine's error.
[[noreturn]] void raiseSqlite(sqlite3 *db, int rc, const QString &path, bool writing);
int numberForSqlite(int rc, const QString &message, bool writing, QString *argument, QString *description);

// ---- SQLite functions, collation and aggregates of the dialect ----------------------------
void registerDialect(sqlite3 *db);
int ptbrCompare(int lenA, const void *a, int lenB, const void *b);
bool jetLike(const QString &pattern, const QString &value); // for tests and the bench

// ---- statements ----------------------------------------------------------------------------
// The one wrapper of a prepared statement. On a connection of the layer it comes from the
// connection's cache (prepared once per SQL text) and goes back to it, reset and with its
// bindings cleared, when the wrapper ends, also when a step threw; a schema change or the
// connection's close finalises what the cache holds. On a bare SQLite connection (a file
// being repaired or checked outside the layer) it is prepared and finalised by itself.
class Statement
{
  public:
    Statement(Connection &c, const QString &sql);
    Statement(sqlite3 *db, const QString &sql, const QString &path);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }
    bool empty() const { return m_stmt == nullptr; }
    void bind(const QVariantList &params);
    bool step(); // true: a row is ready
    void reset(); // for another run: bindings cleared
    QString tail() const { return m_tail; }
    QVariant value(int column, ColumnKind kind) const;

  private:
    void prepare(const QString &sql);
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_path;
    QString m_tail;
    Connection *m_conn = nullptr; // set when the statement belongs to the connection's cache
    QString m_key;
    quint64 m_generation = 0;
};

// Prepared statements of one connection by SQL text, least recently used dropped first.
class StatementCache
{
  public:
    static constexpr int Capacity = 96;
    struct Entry {
        sqlite3_stmt *stmt = nullptr;
        QString tail;
    };
    StatementCache() = default;
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;
    // Takes the statement of sql out of the cache (a nested use of the same text prepares its own).
    bool take(const QString &sql, Entry *out);
    // Gives back a statement taken or prepared in generation; finalised when the cache was cleared since.
    void give(const QString &sql, Entry e, quint64 generation);
    void clear(); // finalises every statement held
    quint64 generation() const { return m_generation; }
    int size() const { return int(m_index.size()); }

  private:
    using Item = std::pair<QString, Entry>;
    std::list<Item> m_lru; // most recently used first
    QHash<QString, std::list<Item>::iterator> m_index;
    quint64 m_generation = 1;
    std::mutex m_mutex;
};

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value);
// Every row of a statement bound and not yet stepped, with the values Database::select gives.
Rows readRows(Statement &st);
QVariant readValue(sqlite3_stmt *stmt, int column, ColumnKind kind);

} // namespace db::detail

namespace db
{

class Connection
{
  public:
    Connection(sqlite3 *handle, const QString &path);
    ~Connection();
    // Closes the SQLite connection now; the object stays for the handles that share it, with db null.
    void close();
    sqlite3 *db = nullptr;
    QString path;
    int depth = 0;

    // The names of the file, reread when the schema changed (also by another program).
    const detail::Names &names();
    QString translated(const QString &sql);
    // Whether a text may be a statement of data definition (it opens with CREATE, ALTER or DROP): its
    // tokens are read once, and a text known to be no definition is not read again.
    bool mayDefine(const QString &sql);
    // Forgets the names and finalises the cached statements: the schema changed.
    void schemaChanged();
    // Clears the caches when the schema changed since they were filled (also by another program).
    void syncSchema();
    detail::StatementCache statements;
    // Tables whose triggers wait for the end of the transaction (or the next statement that writes rows):
    // rebuilding them after every column of a long upgrade cost most of its time.
    QStringList pendingTriggers;

    // Runs a statement that returns nothing; no translation.
    void exec(const QString &sql, const QVariantList &params = {});
    QList<QVariantList> query(const QString &sql, const QVariantList &params = {});

  private:
    int schemaVersion();
    sqlite3_stmt *m_versionStmt = nullptr;
    detail::Names m_names;
    bool m_namesRead = false;
    int m_schemaVersion = -1;
    int m_codeGeneration = -1;
    QHash<QString, QString> m_translated;
    QSet<QString> m_plainTexts; // texts that are no data definition
};

namespace detail
{
// A new SQLite connection on file, with the dialect and the layer's settings; path names it in errors.
std::shared_ptr<Connection> connectFile(const QString &file, int flags, const QString &path);
// SQLite's check of a file's structure: empty when sound, otherwise the problems it lists.
// quick: PRAGMA quick_check (no index contents). A failure to run it raises the engine's error.
QStringList integrityProblems(sqlite3 *db, const QString &path, bool quick);
// The connection behind a handle; nullptr for a closed one. For the layer, its tests and the bench.
Connection *connectionOf(const Database &d);
sqlite3 *rawHandle(const Database &d);
// Transactions by depth on the shared connection: the outermost is BEGIN IMMEDIATE, inner ones savepoints.
void txBegin(Connection &c);
// Rebuilds the triggers of a table now, or, inside a transaction, before its next statement on rows.
void scheduleTriggers(Connection &c, const QString &table);
void flushTriggers(Connection &c);
void txCommit(Connection &c);
void txRollback(Connection &c);
struct Tx {
    explicit Tx(Connection &c) : conn(c) { txBegin(c); }
    ~Tx()
    {
        if (!done) try {
                txRollback(conn);
            } catch (...) {
            }
    }
    void commit()
    {
        done = true;
        txCommit(conn);
    }
    Connection &conn;
    bool done = false;
};

// The catalogue of what SQLite has no place for.
extern const char *const CatalogueTable;
bool hasCatalogue(Connection &c);
void ensureCatalogue(Connection &c);
// A statement of data definition in the dialect, carried out with its catalogue change; false when sql is
// not one (it then runs as any other statement).
bool executeDefinition(Connection &c, const QString &sql);
// The stored spelling of a table (views too when allowViews); raises 3078 when there is none.
QString requireTable(Connection &c, const QString &anyCase, bool allowViews = false);
struct CatalogueColumn {
    QString typeText;
    int width = 0;
    bool allowZeroLength = true;
    bool found = false;
};
CatalogueColumn catalogueColumn(Connection &c, const QString &table, const QString &column);
} // namespace detail

} // namespace db
