/*
 * Checks, compacts and rebuilds SQLite database files that this process does not have open.
 * Compacting tests the file under an exclusive lock and then vacuums it in place, reporting
 * trouble by raising errors. Repair reports through its result instead: it opens the damaged file
 * read-only, copies what can be read into a new file beside it, checks that file, keeps the
 * damaged one under another name and renames the new one into place. Until that last rename the
 * original name still leads to the old bytes.
 */
#include "platform/db/Maintenance.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>
#include <limits>
#include <memory>

#include <unistd.h>

#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"
#include "platform/os/Os.h"

namespace db
{

using namespace detail;

namespace
{

// A raw connection of this file alone, outside the shared ones, closed when it goes.
struct Raw {
    sqlite3 *db = nullptr;
    ~Raw()
    {
        if (db) sqlite3_close_v2(db);
    }
};

// An engine error during the check counts as damage, so a file too broken to be examined gives
// false instead of an exception.
bool integrityOk(sqlite3 *db, const QString &path)
{
    try {
        return integrityProblems(db, path, false).isEmpty();
    } catch (const EngineError &) {
        return false;
    }
}

// Tests the 16-byte header that opens a SQLite file. A zero-length file also passes, with *empty
// set, because SQLite accepts it as a database without tables.
bool looksLikeSqlite(const QString &path, bool *empty)
{
    QFile f(path);
    *empty = false;
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(16);
    if (head.isEmpty() && f.size() == 0) {
        *empty = true;
        return true;
    }
    // The explicit \0 is the sixteenth byte of the header; the length is passed because a plain C
    // string would stop before it.
    return head == QByteArray("SQLite format 3\0", 16);
}

struct Copier {
    sqlite3 *from;
    sqlite3 *to;
    // Counts the rows of all tables copied through this object, so one Copier must serve the whole
    // repair for the total to be right.
    qint64 rows = 0;

    // Copies the rows of one table, stepping past pages that cannot be read.
    bool copyTable(const QString &table)
    {
        const QString q = quoteIdent(table);
        QStringList cols;
        try {
            Statement st(from, QStringLiteral("SELECT name FROM pragma_table_info(%1)").arg(sqlString(table)), {});
            while (st.step())
                cols << quoteIdent(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0))));
        } catch (const EngineError &) {
            return false;
        }
        // Without column names neither statement below can be built.
        if (cols.isEmpty()) return false;
        QStringList marks;
        // Runs to cols.size() inclusive because the rowid takes the first place: columns a and b
        // need three marks. The binding loop below counts the same way.
        for (int i = 0; i <= cols.size(); ++i)
            marks << QStringLiteral("?");
        const QString ins = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (%3)")
                                .arg(q, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        // Ordering by rowid is what makes resuming possible: the last rowid read tells exactly
        // where the next attempt starts.
        const QString sel = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ?1 ORDER BY rowid")
                                .arg(cols.join(QStringLiteral(", ")), q);
        std::unique_ptr<Statement> put;
        try {
            put = std::make_unique<Statement>(to, ins, QString());
        } catch (const EngineError &) {
            return false;
        }
        // Starting from the smallest integer lets negative rowids be copied too.
        qint64 last = std::numeric_limits<qint64>::min();
        qint64 jump = 1;
        // Each pass resumes the scan after the previous failure. The limit of 200 bounds the work
        // on a badly damaged table; running out still returns true, so a table copied in part is
        // counted as recovered.
        for (int attempts = 0; attempts < 200; ++attempts) {
            std::unique_ptr<Statement> get;
            try {
                get = std::make_unique<Statement>(from, sel, QString());
            } catch (const EngineError &) {
                break;
            }
            sqlite3_bind_int64(get->get(), 1, last);
            bool done = false;
            try {
                while (get->step()) {
                    for (int i = 0; i <= cols.size(); ++i)
                        sqlite3_bind_value(put->get(), i + 1, sqlite3_column_value(get->get(), i));
                    // This inner try keeps a failed insert apart from a failed read: the first
                    // loses one row, the second ends the pass and triggers a jump.
                    try {
                        put->step();
                        ++rows;
                    } catch (const EngineError &) {
                        // a row the new file refuses stays behind
                    }
                    // SQLite refuses new bindings on a statement that has been stepped and not
                    // reset, so this must happen after a failed insert as well.
                    put->reset();
                    // Moves on even when the row was refused, so a later pass does not read it
                    // again.
                    last = sqlite3_column_int64(get->get(), 0);
                    jump = 1;
                }
                done = true;
            } catch (const EngineError &) {
            }
            if (done) break;
            // A page that cannot be read: go on after it, further each time it fails again.
            if (last == std::numeric_limits<qint64>::min()) last = 0;
            // Stops before the addition below would pass the largest rowid. With last at 100,
            // repeated failures resume after 101, 103 and 107; one row read brings the jump back
            // to 1.
            if (last > std::numeric_limits<qint64>::max() - jump) break;
            last += jump;
            jump *= 2;
        }
        return true;
    }
};

// Every statement of sql on a connection of the repair; false when one fails.
bool run(sqlite3 *db, const QString &sql)
{
    try {
        QString rest = sql;
        while (!rest.trimmed().isEmpty()) {
            Statement st(db, rest, {});
            // A piece holding no statement, such as a trailing comment, has nothing to step.
            if (!st.empty())
                while (st.step()) {
                }
            rest = st.tail();
        }
        return true;
    } catch (const EngineError &) {
        return false;
    }
}

RepairResult failure(const QString &message)
{
    RepairResult r;
    r.message = message;
    return r;
}

} // namespace

void compactDatabase(const QString &path)
{
    if (!QFileInfo::exists(path)) raise(err::FileNotFound, path, path);
    if (Database::isOpen(path)) raise(err::InUseExclusive, path, path);
    Database d = Database::open(path);
    Connection &c = *connectionOf(d);
    // Another program holding the file keeps it from being reorganised.
    try {
        // Holding the lock during the check keeps other connections from writing meanwhile.
        c.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    } catch (const EngineError &) {
        raise(err::InUseExclusive, path, path);
    }
    const bool ok = integrityOk(c.db, path);
    // VACUUM cannot run inside a transaction, so the lock is given up first, even when the check
    // failed.
    c.exec(QStringLiteral("COMMIT"));
    if (!ok) raise(err::NotDatabase, path, path);
    try {
        c.exec(QStringLiteral("VACUUM"));
    } catch (const EngineError &e) {
        // Another program may take the file between the COMMIT and the VACUUM; that is reported
        // like a lock held from the start.
        if (e.number() == err::FileInUse || e.number() == err::CannotLock) raise(err::InUseExclusive, path, path);
        throw;
    }
}

RepairResult repairDatabase(const QString &path, const RepairFault &fault)
{
    if (path.isEmpty() || !QFileInfo::exists(path)) return failure(engineMessage(err::FileNotFound, path));
    if (Database::isOpen(path)) return failure(engineMessage(err::InUseExclusive, path));
    bool empty = false;
    if (!looksLikeSqlite(path, &empty))
        return failure(
            QStringLiteral("O arquivo '%1' não é um banco de dados e não pode ser reparado.").arg(path));
    if (empty) {
        RepairResult r;
        r.repaired = true;
        r.message = QStringLiteral("O banco de dados '%1' está vazio e íntegro.").arg(path);
        return r;
    }

    Raw old;
    // Read-only, so that reading the damaged file cannot change it.
    if (sqlite3_open_v2(path.toUtf8().constData(), &old.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return failure(engineMessage(err::CannotOpen, path));
    sqlite3_busy_timeout(old.db, Database::busyTimeout());
    registerDialect(old.db);
    if (integrityOk(old.db, path)) {
        RepairResult r;
        r.repaired = true;
        r.message = QStringLiteral("O banco de dados '%1' está íntegro; nada foi alterado.").arg(path);
        return r;
    }

    struct Object {
        QString type, name, table, sql;
    };
    // The whole schema is read before anything is written; if it cannot be read, the repair ends
    // with no new file made.
    QList<Object> objects;
    try {
        Statement st(old.db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY rowid"),
                     path);
        auto col = [&](int i) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), i)));
        };
        while (st.step())
            objects << Object{col(0), col(1), col(2), col(3)};
    } catch (const EngineError &) {
        return failure(QStringLiteral("A estrutura do banco de dados '%1' não pode ser lida.").arg(path));
    }

    const QString fresh = path + QStringLiteral(".reparando");
    // Remains of an interrupted repair must go, the journal too: SQLite could otherwise roll an
    // old journal back into the new file.
    QFile::remove(fresh);
    QFile::remove(fresh + QStringLiteral("-journal"));
    RepairResult result;
    {
        Raw neu;
        if (sqlite3_open_v2(fresh.toUtf8().constData(), &neu.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            return failure(engineMessage(err::CannotOpen, fresh));
        registerDialect(neu.db);
        // One transaction covers the schema and all rows, sparing a commit for each insert.
        run(neu.db, QStringLiteral("BEGIN"));
        Copier copier{old.db, neu.db};
        QSet<QString> droppedIndexes;
        for (const Object &o : objects) {
            // Tables named sqlite_ belong to the engine, which refuses a CREATE TABLE for them.
            if (o.type != QLatin1String("table") || o.name.startsWith(QLatin1String("sqlite_")) ||
                o.sql.isEmpty())
                continue;
            if (!run(neu.db, o.sql)) continue;
            if (copier.copyTable(o.name)) ++result.tables;
        }
        // Indexes, views and triggers after the rows, so that the triggers judge no recovered row again.
        for (const Object &o : objects) {
            // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no SQL; they came
            // back with their table.
            if (o.sql.isEmpty() || o.type == QLatin1String("table")) continue;
            if (!run(neu.db, o.sql) && o.type == QLatin1String("index")) droppedIndexes.insert(o.name);
        }
        // An index that the recovered rows no longer satisfy is left out, and so is its catalogue row.
        for (const QString &ix : droppedIndexes)
            run(neu.db, QStringLiteral("DELETE FROM \"MSysCatalogo\" WHERE TIPO='I' AND NOME_INTERNO=%1")
                            .arg(sqlString(ix)));
        if (!run(neu.db, QStringLiteral("COMMIT")) || !integrityOk(neu.db, fresh)) {
            // Closed before the file is removed, and set to null so that the destructor does not
            // close it a second time.
            sqlite3_close_v2(neu.db);
            neu.db = nullptr;
            QFile::remove(fresh);
            return failure(QStringLiteral("Não foi possível reparar o banco de dados '%1'.").arg(path));
        }
        result.rows = copier.rows;
    }
    sqlite3_close_v2(old.db);
    old.db = nullptr;

    // The fault callback, when given, is asked at three points: before the copy is kept, before
    // the journal moves and before the final rename. Stopping here leaves the new file on disk,
    // and the next repair removes it.
    if (fault && fault(1)) return failure(QString());

    // The damaged original is kept under another name first (a second link to its bytes, else a
    // whole copy); then one rename puts the new file over the original, so that the name never
    // stands empty.
    const QString stamp = os::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString kept = path + QStringLiteral(".danificado-") + stamp;
    // Two repairs within the same second would share a stamp; the later one gets "-2", then "-3",
    // so no earlier copy is overwritten.
    for (int k = 2; QFileInfo::exists(kept); ++k)
        kept = path + QStringLiteral(".danificado-") + stamp + QLatin1Char('-') + QString::number(k);
    // The link works as a backup because the final rename replaces only the directory entry: the
    // kept name goes on pointing to the old bytes. The copy is tried only when linking fails.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) != 0 &&
        !QFile::copy(path, kept)) {
        QFile::remove(fresh);
        return failure(
            QStringLiteral("Não foi possível guardar uma cópia do banco de dados '%1'.").arg(path));
    }
    if (fault && fault(2)) return failure(QString());
    // A journal left beside the damaged file belongs to it, never to the new one.
    const QString journal = path + QStringLiteral("-journal");
    // SQLite finds a journal by the database name plus "-journal", so renaming it after the kept
    // copy keeps the pair together.
    if (QFileInfo::exists(journal) && !QFile::rename(journal, kept + QStringLiteral("-journal"))) {
        QFile::remove(fresh);
        return failure(QStringLiteral("Não foi possível substituir o banco de dados '%1'.").arg(path));
    }
    if (fault && fault(3)) return failure(QString());
    // std::rename replaces an existing target in one step on POSIX, whereas QFile::rename refuses
    // when the target exists.
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(fresh);
        return failure(QStringLiteral("Não foi possível substituir o banco de dados '%1'.").arg(path));
    }
    result.repaired = true;
    result.damagedCopy = kept;
    result.message =
        QStringLiteral("O banco de dados '%1' foi reparado: %2 tabela(s), %3 registro(s) recuperados. "
                       "O arquivo danificado foi guardado como '%4'.")
            .arg(path)
            .arg(result.tables)
            .arg(result.rows)
            .arg(kept);
    return result;
}

} // namespace db
