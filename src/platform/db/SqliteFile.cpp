/*
 * Wraps one shared Connection and forwards statements and transaction calls to it. An object that
 * is default-constructed or moved from holds no connection: isValid() and path() still answer, the
 * latter with an empty string, while the other members pass through need(), which raises
 * InvalidOperation before anything reaches SQLite.
 */
#include "platform/db/SqliteFile.h"

#include "platform/db/DbInternal.h"

namespace db
{

SqliteFile::SqliteFile() = default;
SqliteFile::~SqliteFile() = default;
SqliteFile::SqliteFile(SqliteFile &&) noexcept = default;
SqliteFile &SqliteFile::operator=(SqliteFile &&) noexcept = default;

SqliteFile SqliteFile::openOrCreate(const QString &path)
{
    SqliteFile f;
    f.m_conn = detail::connectFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path);
    return f;
}

bool SqliteFile::isValid() const
{
    return bool(m_conn);
}

QString SqliteFile::path() const
{
    return m_conn ? m_conn->path : QString();
}

namespace
{
Connection &need(const std::shared_ptr<Connection> &c)
{
    if (!c) detail::raise(err::InvalidOperation, QStringLiteral("arquivo fechado"));
    return *c;
}
} // namespace

int SqliteFile::execute(const QString &sql, const QVariantList &params)
{
    Connection &c = need(m_conn);
    c.exec(sql, params);
    // Read straight after exec, because the next INSERT, UPDATE or DELETE on this connection
    // replaces the count.
    return sqlite3_changes(c.db);
}

QList<QVariantList> SqliteFile::query(const QString &sql, const QVariantList &params)
{
    return need(m_conn).query(sql, params);
}

void SqliteFile::beginTransaction()
{
    detail::txBegin(need(m_conn));
}

void SqliteFile::commit()
{
    detail::txCommit(need(m_conn));
}

void SqliteFile::rollback()
{
    detail::txRollback(need(m_conn));
}

} // namespace db
