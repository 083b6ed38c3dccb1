#include "data/CopiaSegura.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <unistd.h>

#include "platform/db/Database.h"

namespace AtzMdb
{

namespace
{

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

    const bool ok = db::Database::whileLockedExclusive(arquivo, [&] {
        const QByteArray bytes = original.readAll();
        const bool copiado =
            original.error() == QFileDevice::NoError && bytes.size() == original.size() &&
            gravaConferido(gemeo, bytes, original.permissions()) &&
            std::rename(QFile::encodeName(gemeo).constData(), QFile::encodeName(arquivo).constData()) == 0;
        if (!copiado) QFile::remove(gemeo);
        return copiado;
    });
    original.close();
    return ok;
}

} // namespace AtzMdb
