#include "data/CopiaSegura.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sqlite3.h>
#include <unistd.h>

#include "platform/db/Database.h"

namespace AtzMdb
{

namespace
{

// A writer that is finishing gets this long to let go of the file before the copy is refused.
constexpr int EsperaPeloBloqueioMs = 500;

bool gravaConferido(const QString &gemeo, const QByteArray &bytes, QFileDevice::Permissions permissoes)
{
    {
        QFile f(gemeo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        if (f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) return false;
        f.setPermissions(permissoes);
    }
    QFile f(gemeo);
    return f.open(QIODevice::ReadOnly) && f.readAll() == bytes;
}

} // namespace

bool copiaIdaEVolta(const QString &arquivo, const QString &gemeo)
{
    // This program's own handles count as users of the file too.
    if (db::Database::isOpen(arquivo)) return false;
    // Opened before the lock is taken and closed after it is released: closing any descriptor
    // of a file drops every lock this process holds on it.
    QFile original(arquivo);
    if (!original.open(QIODevice::ReadOnly)) return false;

    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(h);
        return false;
    }
    sqlite3_busy_timeout(h, EsperaPeloBloqueioMs);
    bool ok = sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        const QByteArray bytes = original.readAll();
        ok = original.error() == QFileDevice::NoError && bytes.size() == original.size() &&
             gravaConferido(gemeo, bytes, original.permissions()) &&
             std::rename(QFile::encodeName(gemeo).constData(), QFile::encodeName(arquivo).constData()) == 0;
        if (!ok) QFile::remove(gemeo);
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(h);
    original.close();
    return ok;
}

} // namespace AtzMdb
