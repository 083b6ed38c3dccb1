#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace db
{

class Connection;

// A SQLite file that a component keeps for itself, outside the engine's dialect and catalogue (the
// user-access file): SQLite's own SQL, values bound to "?", run through the layer's one statement
// wrapper and its cache, with the layer's busy timeout. Failures are EngineErrors.
class SqliteFile
{
  public:
    SqliteFile();
    ~SqliteFile();
    SqliteFile(SqliteFile &&) noexcept;
    SqliteFile &operator=(SqliteFile &&) noexcept;

    // Opens the file read-write, creating it when missing.
    static SqliteFile openOrCreate(const QString &path);
    bool isValid() const;
    QString path() const;

    // Every statement of sql in turn; returns the rows changed by the last one.
    int execute(const QString &sql, const QVariantList &params = {});
    QList<QVariantList> query(const QString &sql, const QVariantList &params = {});
    // Takes the write lock at once (BEGIN IMMEDIATE), so two programs cannot both check and then write.
    void beginTransaction();
    void commit();
    void rollback();

  private:
    std::shared_ptr<Connection> m_conn;
};

} // namespace db
