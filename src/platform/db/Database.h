#pragma once

#include "platform/db/EngineError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace db
{

// The kind of a column, from its type text (or, for a column the catalogue lacks, its declared type).
enum class ColumnKind { Text, Memo, Integer, Double, Currency, Date, Logical, Binary, Other };

// The kind a dialect type text names ("TEXT (8)", "TEXT(8)", "MEMO", "LONG", "INTEGER", "DOUBLE", "CURRENCY",
// "DATE", "LOGICAL", "BIT", "YESNO", "LONG BINARY", ...); Other when the text names no type.
ColumnKind kindOfTypeText(const QString &typeText);

// A column as the catalogue knows it.
struct FieldInfo {
    QString name; // stored spelling
    QString
        typeText; // the dialect's type text as created: "TEXT (8)", "CURRENCY", "MEMO", "LONG BINARY", ...
    int size = 0; // width of a text column, 0 otherwise
    bool allowZeroLength = false; // only meaningful for text and memo columns
    bool isText() const;          // TEXT (n) or MEMO
    ColumnKind kind = ColumnKind::Other;
};

struct IndexInfo {
    QString name; // unique per table, not per file
    QStringList columns;
    bool unique = false;
    bool disallowNull = false;
};

struct TableInfo {
    QString name;
    qint64 attributes = 0; // 0 for a plain table; system tables carry the system flag
    bool system = false;
};

struct QueryInfo {
    QString name;
    QString sql; // the text exactly as it was saved, final ";" included
};

// The rows of one statement, read at once.
struct Rows {
    QStringList columns;
    QList<QVariantList> values;
    int count() const { return int(values.size()); }
    QVariant at(int row, const QString &column) const; // column matched without regard to case
    int columnIndex(const QString &column) const;      // -1 when absent
};

class Connection; // the shared, counted SQLite connection of one file
class Database;
namespace detail
{
Connection *connectionOf(const Database &d);
sqlite3 *rawHandle(const Database &d);
} // namespace detail

// A handle on a database file. Every handle on the same file inside the program
// shares one connection; the file counts as open while any handle lives.
class Database
{
  public:
    Database();
    ~Database();
    Database(const Database &);
    Database &operator=(const Database &);
    Database(Database &&) noexcept;
    Database &operator=(Database &&) noexcept;

    // Opens an existing file read-write. Missing: 3024; not a database: 3343 (the file is left alone);
    // a 0-byte file is an empty database.
    static Database open(const QString &path);
    // Whether any handle of the program holds the file.
    static bool isOpen(const QString &path);
    // Closes the program's shared connection on the file, so that another routine (the repair of a
    // damaged file) can have it alone: every handle on it, record sets included, stays harmless but
    // invalid (each use raises 3219, isValid() is false), and the next open() makes a new connection.
    static void closeShared(const QString &path);
    // Creates a new, empty database file and opens it; an existing file is refused (3204) and left alone.
    static Database create(const QString &path);
    // How long a statement waits for another program's lock before failing (3045/3050); default 3000 ms.
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();
    // Whether another program reads or writes the file now: an exclusive lock cannot be had within the
    // busy timeout. A missing file is not locked.
    static bool isLockedElsewhere(const QString &path);
    // Runs body while an exclusive lock on the file, taken on a connection of its own, proves that no other
    // connection reads or writes it; false, body not run, when the lock cannot be had.
    static bool whileLockedExclusive(const QString &path, const std::function<bool()> &body);

    bool isValid() const;
    QString path() const;
    void close(); // releases this handle

    // Statements in the engine's dialect, translated; values bound to "?" in order.
    // Returns the number of rows changed.
    // True and False in the SQL text are 1 and 0, as LOGICAL columns store them (a bool binds as 1/0
    // and a LOGICAL column reads back as bool). QDate/QDateTime bind as ISO text, db::Currency as a
    // REAL of four decimals. Values read follow the column's kind: TEXT/MEMO QString, LONG/INTEGER int,
    // CURRENCY double of four decimals, DATE QDate (QDateTime when it has a time), Null an invalid QVariant.
    // The data-definition forms (CREATE TABLE, ALTER TABLE ... ADD COLUMN, CREATE [UNIQUE] INDEX ...
    // WITH DISALLOW NULL, DROP INDEX ... ON, DROP TABLE) keep the catalogue with them, in one transaction.
    int execute(const QString &sql, const QVariantList &params = {});
    Rows select(const QString &sql, const QVariantList &params = {});
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // Catalogue.
    QList<TableInfo> tables();
    QList<FieldInfo> fields(const QString &table);  // a missing table: 3078
    QList<IndexInfo> indexes(const QString &table); // a missing table: 3078
    QList<QueryInfo> queries();
    std::optional<QString> tableName(const QString &anyCase); // stored spelling of a table or query
    void createQuery(const QString &name, const QString &sql);
    void deleteQuery(const QString &name);
    void replaceQuery(const QString &name, const QString &sql); // one transaction
    void renameTable(const QString &from, const QString &to);   // also a change of case only
    void renameField(const QString &table, const QString &from, const QString &to);
    void renameQuery(const QString &from, const QString &to);
    void setAllowZeroLength(const QString &table, const QString &field, bool allow);
    void addLongBinaryField(const QString &table, const QString &field);

    // SQLite's check of the file's structure: empty when sound, otherwise its problems. quick: no index
    // contents. A file another program is writing raises 3045/3050.
    QStringList integrityProblems(bool quick = false);

    // An index of the engine's own, for speed where a query scans: outside the catalogue, left out of
    // indexes(), named so that no index of the system can take its name, BINARY collation only (the
    // file stays readable by the stock sqlite3 shell). Created when missing; a missing table: 3078.
    void ensureEngineIndex(const QString &table, const QStringList &columns);
    static bool isEngineIndexName(const QString &internalName);

    // Transactions nest by depth on the shared connection; only the outermost commits.
    void beginTransaction();
    void commit();
    void rollback();

    // The number of open transaction levels on the shared connection.
    int transactionDepth() const;

  private:
    friend Connection *detail::connectionOf(const Database &d);
    friend sqlite3 *detail::rawHandle(const Database &d);
    std::shared_ptr<Connection> m_conn;
};

// All or nothing: commits at commit(), rolls back when destroyed before that.
class Transaction
{
  public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

  private:
    Database &m_db;
    bool m_done = false;
};

// Runs body inside one transaction on db: committed when it returns, rolled back when it throws.
void inTransaction(Database &db, const std::function<void()> &body);

// The one quoting routine for a value written into SQL text: 'D''ÁVILA'. Every character is kept as
// it is except the NUL, which no statement can hold: a text with one is refused (3075) with a
// Portuguese message. Where the engine takes a parameter, bind the value instead.
QString quote(const QString &text);

// A typed text as a LIKE pattern that matches only itself: the wildcards "*", "?", "#" and "["
// become one-character classes ("[*]"), so a search for "50%*" finds exactly that text.
QString likeLiteral(const QString &text);

// The text columns that hold codes: digits only, never a letter ("00000123"), named by the system's
// schema before it reads its files. A code column is compared as it is stored, byte for byte, which its
// index serves; holding no letter, it meets a value under the case- and accent-blind rule exactly where
// it meets it byte for byte, and sorts the same. A new list replaces the last.
struct CodeColumn {
    QString table;
    QString column;
};
void declareCodeColumns(const QList<CodeColumn> &columns);

// The dialect's SQL text turned into SQLite's (exposed for its own tests).
QString translateSql(const QString &dialectSql);

} // namespace db
