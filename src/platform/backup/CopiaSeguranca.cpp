#include "platform/backup/CopiaSeguranca.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>
#include <zip.h>

#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"

namespace backup
{

namespace
{

const QString kOpenFiles = QStringLiteral("Os arquivos de dados estão abertos no momento.\r"
                                          "Feche todas as janelas do sistema e tente novamente.");
const QString kNothingChanged = QStringLiteral("Nenhum arquivo da pasta de dados foi alterado.");

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isDatabaseName(const QString &name)
{
    return name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive);
}

// SQLite's side files belong to their database and are never archived on their own.
bool isSideFile(const QString &name)
{
    return name.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral("-wal"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral("-shm"), Qt::CaseInsensitive);
}

Resultado result(Resultado::Estado estado, const QString &mensagem)
{
    return Resultado{estado, mensagem};
}

struct Sqlite {
    sqlite3 *db = nullptr;
    ~Sqlite()
    {
        if (db) sqlite3_close_v2(db);
    }
    int open(const QString &path, int flags)
    {
        const QByteArray p = QFile::encodeName(path);
        const int rc = sqlite3_open_v2(p.constData(), &db, flags, nullptr);
        if (db) sqlite3_busy_timeout(db, db::Database::busyTimeout());
        return rc;
    }
    QString error() const
    {
        return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("sem memória");
    }
};

// A consistent copy of a database file through the online backup: pages are read under the
// engine's own lock, so a write by another connection never leaves a torn copy.
QString snapshot(const QString &source, const QString &target)
{
    const QString name = QFileInfo(source).fileName();
    Sqlite src, dst;
    if (src.open(source, SQLITE_OPEN_READONLY) != SQLITE_OK)
        return QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(name, src.error());
    if (dst.open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK)
        return QStringLiteral("Não foi possível criar a cópia temporária de %1: %2").arg(name, dst.error());
    sqlite3_backup *b = sqlite3_backup_init(dst.db, "main", src.db, "main");
    if (!b) return QStringLiteral("Não foi possível copiar o arquivo %1: %2").arg(name, dst.error());
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 20; ++attempt) {
        rc = sqlite3_backup_step(b, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        QThread::msleep(250);
    }
    sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE) return {};
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
        return QStringLiteral("O arquivo %1 não é um banco de dados válido ou está danificado.").arg(name);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return QStringLiteral("O arquivo %1 está bloqueado por outro programa. Tente novamente.").arg(name);
    return QStringLiteral("Não foi possível copiar o arquivo %1: %2")
        .arg(name, QString::fromUtf8(sqlite3_errstr(rc)));
}

bool renameFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Names as the folder matches them: same letters in any case, composed or decomposed accents alike.
QString fold(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

// The restore's own files in the data folder, never archived nor taken from an archive.
bool isReservedName(const QString &name)
{
    return fold(name) == fold(CopiaSeguranca::journalName()) || fold(name) == fold(CopiaSeguranca::lockName());
}

// Held by the program that restores into the folder, so that a second copy of the program that
// starts meanwhile neither settles nor clears a restore still running. A killed program's lock is
// recognised by its process, not by its age.
struct RestoreLock {
    explicit RestoreLock(const QDir &dir) : file(dir.filePath(CopiaSeguranca::lockName()))
    {
        file.setStaleLockTime(0);
        held = file.tryLock(0);
    }
    // Only this error means that someone else holds the lock; any other is a lock never written.
    bool heldElsewhere() const { return !held && file.error() == QLockFile::LockFailedError; }
    QLockFile file;
    bool held = false;
};

enum class WriteFailure { None, NoSpace, Other };

WriteFailure writeFailureOf(int e)
{
    return (e == ENOSPC || e == EDQUOT || e == EFBIG) ? WriteFailure::NoSpace : WriteFailure::Other;
}

// QLockFile keeps no errno: why its file could not be written is found by writing a file like it.
WriteFailure whyLockFails(const QDir &dir, QString *cause)
{
    const QByteArray probe = QFile::encodeName(dir.filePath(CopiaSeguranca::lockName() + QStringLiteral(".teste")));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    int e = fd < 0 ? errno : 0;
    if (fd >= 0) {
        const char data[] = "0000000000\n";
        if (::write(fd, data, sizeof data - 1) != ssize_t(sizeof data - 1)) e = errno;
        ::close(fd);
        ::unlink(probe.constData());
    }
    *cause = e ? QString::fromLocal8Bit(std::strerror(e)) : QString();
    if (e == 0) return WriteFailure::None;
    return writeFailureOf(e);
}

QString noSpace()
{
    return QStringLiteral("Não há espaço suficiente no disco para restaurar a cópia de segurança.\n%1")
        .arg(kNothingChanged);
}

// Why the restore's lock could not be written, as the end of a sentence.
QString lockNotWritten(const QDir &dir, bool *full)
{
    QString cause;
    const WriteFailure w = whyLockFails(dir, &cause);
    *full = w == WriteFailure::NoSpace;
    if (*full) return QStringLiteral("não há espaço suficiente no disco");
    return QStringLiteral("não foi possível gravar o arquivo %1%2")
        .arg(CopiaSeguranca::lockName(), cause.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(cause));
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

enum class Extraction { Done, Unreadable, TooLarge, NoSpace, CannotWrite };

// One entry written out, never past the size the archive declares for it: an entry that holds
// more is a lie, and reading stops one buffer after the declared end. A durable one is on the
// disk before the answer (the databases: a power cut after the swap must not leave them empty).
Extraction extract(zip_t *za, zip_uint64_t index, quint64 declared, const QString &target, bool durable)
{
    zip_file_t *zf = zip_fopen_index(za, index, 0);
    if (!zf) return Extraction::Unreadable;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        zip_fclose(zf);
        return Extraction::CannotWrite;
    }
    static thread_local char buffer[65536];
    quint64 left = declared;
    Extraction outcome = Extraction::Done;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buffer, sizeof buffer);
        if (n == 0) {
            if (left != 0) outcome = Extraction::Unreadable;
            break;
        }
        if (n < 0) {
            outcome = Extraction::Unreadable;
            break;
        }
        if (quint64(n) > left) {
            outcome = Extraction::TooLarge;
            break;
        }
        left -= quint64(n);
        if (!writeAll(out.handle(), buffer, n)) {
            const int e = errno;
            outcome = writeFailureOf(e) == WriteFailure::NoSpace ? Extraction::NoSpace : Extraction::CannotWrite;
            break;
        }
    }
    zip_fclose(zf);
    if (outcome == Extraction::Done && durable && ::fdatasync(out.handle()) != 0)
        outcome = errno == ENOSPC ? Extraction::NoSpace : Extraction::CannotWrite;
    out.close();
    return outcome;
}

// The renames made in a folder reach the disk with the folder itself.
void syncFolder(const QDir &dir)
{
    const int fd = ::open(QFile::encodeName(dir.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The restore's journal: where the new files wait, where the old ones go, and for each file of
// the archive its name in the folder and the current files it puts aside.
struct Plano {
    QString novos;      // folder of the new files, inside the data folder
    QString anteriores; // folder of the old files, inside the data folder
    struct Arquivo {
        QString nome;          // in the archive and in the new files' folder
        QString destino;       // in the data folder
        QStringList guardados; // the current files put aside: the file and its journal
    };
    QList<Arquivo> arquivos;
};

bool writePlan(const QString &path, const Plano &plano)
{
    QJsonArray arquivos;
    for (const Plano::Arquivo &a : plano.arquivos)
        arquivos.append(QJsonObject{{QStringLiteral("nome"), a.nome},
                                    {QStringLiteral("destino"), a.destino},
                                    {QStringLiteral("guardados"), QJsonArray::fromStringList(a.guardados)}});
    const QJsonObject root{{QStringLiteral("novos"), plano.novos},
                           {QStringLiteral("anteriores"), plano.anteriores},
                           {QStringLiteral("arquivos"), arquivos}};
    // Written whole or not at all, and on the disk before the first rename.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QJsonDocument(root).toJson());
    return f.commit();
}

bool plainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

// Only what a restore writes is accepted: names that stay inside the data folder.
bool readPlan(const QString &path, Plano *plano)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    plano->novos = root.value(QStringLiteral("novos")).toString();
    plano->anteriores = root.value(QStringLiteral("anteriores")).toString();
    if (!plano->novos.startsWith(QLatin1String(".restauracao-")) || !plainName(plano->novos) ||
        !plano->anteriores.startsWith(QLatin1String(".anterior-")) || !plainName(plano->anteriores))
        return false;
    const QJsonValue list = root.value(QStringLiteral("arquivos"));
    if (!list.isArray()) return false;
    for (const QJsonValue &v : list.toArray()) {
        const QJsonObject o = v.toObject();
        Plano::Arquivo a;
        a.nome = o.value(QStringLiteral("nome")).toString();
        a.destino = o.value(QStringLiteral("destino")).toString();
        for (const QJsonValue &g : o.value(QStringLiteral("guardados")).toArray())
            a.guardados << g.toString();
        if (!plainName(a.nome) || !plainName(a.destino)) return false;
        for (const QString &g : std::as_const(a.guardados))
            if (!plainName(g)) return false;
        plano->arquivos << a;
    }
    return true;
}

// Puts the old files back, last file first: a new file in place goes back to its folder, then
// the old ones return. Safe to run again after it was itself interrupted. An empty answer when
// every old file is back, else what failed.
QString rollBack(const QDir &dir, const Plano &plano)
{
    const QDir novos(dir.filePath(plano.novos));
    const QDir anteriores(dir.filePath(plano.anteriores));
    for (auto a = plano.arquivos.crbegin(); a != plano.arquivos.crend(); ++a) {
        const QString placed = dir.filePath(a->destino);
        const QString waiting = novos.filePath(a->nome);
        if (!QFileInfo::exists(waiting) && QFileInfo::exists(placed)) {
            if (!novos.exists() && !QDir().mkpath(novos.path())) return native(novos.path());
            if (!renameFile(placed, waiting)) return a->destino;
        }
        for (auto g = a->guardados.crbegin(); g != a->guardados.crend(); ++g) {
            const QString kept = anteriores.filePath(*g);
            if (QFileInfo::exists(kept) && !renameFile(kept, dir.filePath(*g))) return *g;
        }
    }
    return {};
}

// After a finished swap the old files go first and the journal last, so that an interruption
// leaves a journal that still says "every new file is in place". After a rollback the journal
// goes first: what remains is the new files' folder, which the next start removes.
void removeFolders(const QDir &dir, const Plano &plano, bool rolledBack)
{
    if (rolledBack) QFile::remove(dir.filePath(CopiaSeguranca::journalName()));
    QDir(dir.filePath(plano.anteriores)).removeRecursively();
    QDir(dir.filePath(plano.novos)).removeRecursively();
    QFile::remove(dir.filePath(CopiaSeguranca::journalName()));
}

// What a restore killed before its journal leaves: extracted copies, and an empty folder for the
// old files (it only ever holds them while a journal exists).
void removeStrayFolders(const QDir &dir)
{
    const QStringList found =
        dir.entryList({QStringLiteral(".restauracao-*"), QStringLiteral(".anterior-*")},
                      QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : found) {
        if (name.startsWith(QLatin1String(".restauracao-")))
            QDir(dir.filePath(name)).removeRecursively();
        else
            dir.rmdir(name);
    }
}

QString zipError(zip_t *za)
{
    return QString::fromUtf8(zip_strerror(za));
}

QString zipOpenError(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString s = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return s;
}

} // namespace

CopiaSeguranca::CopiaSeguranca(OpenCheck isOpen) : m_isOpen(std::move(isOpen))
{
    if (!m_isOpen) m_isOpen = [](const QString &path) { return db::Database::isOpen(path); };
}

bool CopiaSeguranca::isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.size() > 255 || name.startsWith(QLatin1Char('.'))) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

const Exigencia *CopiaSeguranca::exigencia(const QString &name) const
{
    for (auto it = m_exigencias.cbegin(); it != m_exigencias.cend(); ++it)
        if (fold(it.key()) == fold(name)) return &it.value();
    return nullptr;
}

bool CopiaSeguranca::isDatabase(const QString &name) const
{
    return isDatabaseName(name) || exigencia(name);
}

// Whether the engine opens the file, finds its structure sound, and finds in it what the
// system asked of a file of that name.
QString CopiaSeguranca::checkDatabase(const QString &path, const QString &name) const
{
    const QString damaged =
        QStringLiteral("O banco de dados %1 da cópia de segurança não é válido ou está danificado.").arg(name);
    const Exigencia *req = exigencia(name);
    try {
        db::Database database = db::Database::open(path);
        if (!database.integrityProblems(true).isEmpty()) return damaged;
        if (!req) return {};
        QSet<QString> tables;
        for (const db::TableInfo &t : database.tables())
            tables.insert(fold(t.name));
        for (const QString &t : req->tabelas)
            if (!tables.contains(fold(t)))
                return QStringLiteral("O arquivo %1 da cópia de segurança não é um banco de dados do sistema: "
                                      "falta a tabela %2.")
                    .arg(name, t);
        for (const QString &t : req->comRegistros)
            if (database.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(t)).toLongLong() <= 0)
                return QStringLiteral("O arquivo %1 da cópia de segurança não contém nenhum registro na "
                                      "tabela %2.")
                    .arg(name, t);
        return {};
    } catch (const db::EngineError &) {
        return damaged;
    }
}

QString CopiaSeguranca::openFilesRefusal(const QString &pastaDados) const
{
    const QDir dir(pastaDados);
    const QStringList names =
        dir.entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        if (m_isOpen(path) || db::Database::isLockedElsewhere(path)) return kOpenFiles;
    }
    return {};
}

Resultado CopiaSeguranca::backupTo(const QString &pastaDados, const QString &zipPath, const QString &sistema,
                                   const QString &usuario)
{
    const QDir dir(pastaDados);
    if (pastaDados.trimmed().isEmpty() || !dir.exists())
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("A pasta de dados não foi encontrada: %1").arg(native(pastaDados)));
    const QString target = QFileInfo(zipPath).absoluteFilePath();
    // An archive written over a database or another file of the folder would destroy what it
    // is meant to keep; only an archive name is accepted inside the data folder.
    const QString folder = QFileInfo(dir.absolutePath()).canonicalFilePath();
    const QString targetFolder = QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath();
    if (!folder.isEmpty() && targetFolder == folder &&
        !target.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        return result(Resultado::Estado::Recusado,
                      QStringLiteral("A cópia de segurança não pode ser gravada como %1 dentro da pasta de "
                                     "dados.\nEscolha outro nome ou outra pasta.")
                          .arg(QFileInfo(target).fileName()));
    QStringList names;
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files, QDir::Name))
        if (!isSideFile(fi.fileName()) && !isReservedName(fi.fileName()) && fi.absoluteFilePath() != target)
            names << fi.fileName();
    if (names.isEmpty())
        return result(Resultado::Estado::Recusado,
                      QStringLiteral("A pasta de dados %1 não contém arquivos.").arg(native(pastaDados)));

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("Não foi possível criar uma pasta temporária."));
    // libzip writes the archive beside the target and renames it at the end, so an earlier
    // archive of the same name survives a failed backup.
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return result(Resultado::Estado::Falhou, QStringLiteral("Não foi possível criar o arquivo %1: %2")
                                                     .arg(native(target), zipOpenError(code)));
    auto fail = [&](const QString &why) {
        zip_discard(za);
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("A cópia de segurança não foi feita.\n%1").arg(why));
    };
    for (const QString &name : names) {
        QString source = dir.filePath(name);
        if (isDatabase(name)) {
            const QString copy = scratch.filePath(name);
            const QString why = snapshot(source, copy);
            if (!why.isEmpty()) return fail(why);
            source = copy;
        }
        zip_source_t *src = zip_source_file(za, QFile::encodeName(source).constData(), 0, 0);
        if (!src) return fail(QStringLiteral("%1: %2").arg(name, zipError(za)));
        const QByteArray entry = name.toUtf8();
        if (zip_file_add(za, entry.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            return fail(QStringLiteral("%1: %2").arg(name, zipError(za)));
        }
    }
    const QByteArray comment =
        QStringLiteral("Cópia de segurança %1 - %2 - %3")
            .arg(sistema, usuario, os::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
            .toUtf8();
    zip_set_archive_comment(za, comment.constData(), zip_uint16_t(qMin<qsizetype>(comment.size(), 0xFFFF)));
    if (zip_close(za) != 0) return fail(zipError(za));
    return result(Resultado::Estado::Feito,
                  QStringLiteral("Cópia de segurança gravada em %1.\n%2 arquivo(s) copiado(s).")
                      .arg(native(target))
                      .arg(names.size()));
}

// One restore in its steps, in order. Each step answers the result that ends the restore there,
// or nothing to go on; the archive stays open and the lock held until the restore ends.
struct Restauracao {
    Restauracao(const CopiaSeguranca &c, const QString &pasta, const QString &zip)
        : copia(c), pastaDados(pasta), zipPath(zip), dir(pasta)
    {
    }
    ~Restauracao()
    {
        if (za) zip_discard(za);
    }

    std::optional<Resultado> podeComecar();
    std::optional<Resultado> leEntradas();
    std::optional<Resultado> verificaEspaco();
    std::optional<Resultado> extrai();
    std::optional<Resultado> gravaPlano();
    Resultado troca(const CopiaSeguranca::FaultHook &fault);

    const CopiaSeguranca &copia;
    const QString pastaDados, zipPath;
    const QDir dir;
    std::optional<RestoreLock> lock;
    zip_t *za = nullptr;
    QStringList names; // the archive's entries, in its order, with their declared sizes
    QList<quint64> sizes;
    quint64 total = 0;
    std::unique_ptr<QTemporaryDir> staging, keeping;
    Plano plano;
};

// The folder is there, no earlier restore waits in it, no other restore runs and nothing holds its files.
std::optional<Resultado> Restauracao::podeComecar()
{
    if (pastaDados.trimmed().isEmpty() || !dir.exists())
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("A pasta de dados não foi encontrada: %1").arg(native(pastaDados)));
    if (QFileInfo::exists(dir.filePath(CopiaSeguranca::journalName())))
        return result(Resultado::Estado::Recusado,
                      QStringLiteral("Uma restauração anterior da pasta de dados %1 não terminou.\n"
                                     "Inicie o sistema novamente para concluí-la ou desfazê-la.")
                          .arg(native(pastaDados)));
    lock.emplace(dir);
    if (lock->heldElsewhere())
        return result(Resultado::Estado::Recusado,
                      QStringLiteral("Outra restauração da pasta de dados %1 está em andamento.\n%2")
                          .arg(native(pastaDados), kNothingChanged));
    if (!lock->held) {
        bool full = false;
        const QString why = lockNotWritten(dir, &full);
        if (full) return result(Resultado::Estado::Recusado, noSpace());
        return result(Resultado::Estado::Falhou, QStringLiteral("Na pasta de dados %1 %2.\n%3")
                                                     .arg(native(pastaDados), why, kNothingChanged));
    }
    const QString refusal = copia.openFilesRefusal(pastaDados);
    if (!refusal.isEmpty()) return result(Resultado::Estado::Recusado, refusal);
    return std::nullopt;
}

// The archive opens, and every name in it is checked before anything is written: a name that
// leaves the folder refuses the whole archive, and so does a required file it lacks.
std::optional<Resultado> Restauracao::leEntradas()
{
    int code = 0;
    za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za)
        return result(Resultado::Estado::Recusado,
                      QStringLiteral("O arquivo %1 não é uma cópia de segurança válida: %2\n%3")
                          .arg(native(zipPath), zipOpenError(code), kNothingChanged));
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count <= 0)
        return result(
            Resultado::Estado::Recusado,
            QStringLiteral("A cópia de segurança %1 está vazia.\n%2").arg(native(zipPath), kNothingChanged));
    QSet<QString> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            return result(Resultado::Estado::Recusado,
                          QStringLiteral("A cópia de segurança está danificada.\n%1").arg(kNothingChanged));
        const QString name = QString::fromUtf8(st.name);
        // A journal of its own would be played back over the archived database when it opens;
        // one named as the restore's own journal or lock would take its place during the swap.
        if (!CopiaSeguranca::isSafeEntryName(name) || isSideFile(name) || seen.contains(fold(name)) ||
            isReservedName(name))
            return result(
                Resultado::Estado::Recusado,
                QStringLiteral("A cópia de segurança contém um nome de arquivo inválido: \"%1\".\n%2")
                    .arg(name, kNothingChanged));
        seen.insert(fold(name));
        names << name;
        sizes << quint64(st.size);
        total += st.size;
    }
    for (auto it = copia.m_exigencias.cbegin(); it != copia.m_exigencias.cend(); ++it)
        if (it->obrigatorio && !seen.contains(fold(it.key())))
            return result(Resultado::Estado::Recusado,
                          QStringLiteral("A cópia de segurança %1 não contém o arquivo %2.\n%3")
                              .arg(native(zipPath), it.key(), kNothingChanged));
    return std::nullopt;
}

// The sizes declared are what the extraction allows each entry, so they can be trusted here.
std::optional<Resultado> Restauracao::verificaEspaco()
{
    const QStorageInfo storage(dir.absolutePath());
    if (storage.isValid() && storage.bytesAvailable() >= 0 && quint64(storage.bytesAvailable()) < total)
        return result(Resultado::Estado::Recusado, noSpace());
    return std::nullopt;
}

// Extracts beside the data files (same disk, so the swap is a rename) and checks the databases there.
std::optional<Resultado> Restauracao::extrai()
{
    staging = std::make_unique<QTemporaryDir>(dir.filePath(QStringLiteral(".restauracao-XXXXXX")));
    if (!staging->isValid())
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("Não foi possível criar uma pasta temporária em %1.\n%2")
                          .arg(native(pastaDados), kNothingChanged));
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        switch (extract(za, zip_uint64_t(i), sizes[i], staging->filePath(name), copia.isDatabase(name))) {
        case Extraction::Done:
            continue;
        case Extraction::Unreadable:
            return result(Resultado::Estado::Recusado,
                          QStringLiteral("Não foi possível ler o arquivo %1 da cópia de segurança.\n%2")
                              .arg(name, kNothingChanged));
        case Extraction::TooLarge:
            return result(Resultado::Estado::Recusado,
                          QStringLiteral("O arquivo %1 da cópia de segurança é maior do que o tamanho que a "
                                         "cópia declara: a cópia de segurança está danificada.\n%2")
                              .arg(name, kNothingChanged));
        case Extraction::NoSpace:
            return result(Resultado::Estado::Recusado, noSpace());
        case Extraction::CannotWrite:
            return result(Resultado::Estado::Falhou,
                          QStringLiteral("Não foi possível gravar o arquivo temporário %1.\n%2")
                              .arg(name, kNothingChanged));
        }
    }
    for (const QString &name : std::as_const(names)) {
        if (!copia.isDatabase(name)) continue;
        const QString why = copia.checkDatabase(staging->filePath(name), name);
        if (!why.isEmpty())
            return result(Resultado::Estado::Recusado, QStringLiteral("%1\n%2").arg(why, kNothingChanged));
    }
    return std::nullopt;
}

// The plan of the swap, in the journal before the first rename: each current file (with its
// journal) goes into a keeping folder, then the new one takes its place. The folder is read
// once; a name matches an existing file without regard to case.
std::optional<Resultado> Restauracao::gravaPlano()
{
    QHash<QString, QString> existing;
    QSet<QString> exact;
    for (const QString &e : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        exact.insert(e);
        if (!existing.contains(fold(e))) existing.insert(fold(e), e);
    }
    keeping = std::make_unique<QTemporaryDir>(dir.filePath(QStringLiteral(".anterior-XXXXXX")));
    if (!keeping->isValid())
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("Não foi possível criar uma pasta temporária em %1.\n%2")
                          .arg(native(pastaDados), kNothingChanged));
    plano.novos = QFileInfo(staging->path()).fileName();
    plano.anteriores = QFileInfo(keeping->path()).fileName();
    for (const QString &name : std::as_const(names)) {
        Plano::Arquivo a;
        a.nome = name;
        a.destino = exact.contains(name) ? name : existing.value(fold(name), name);
        if (exact.contains(a.destino)) {
            a.guardados << a.destino;
            const QString journal = a.destino + QStringLiteral("-journal");
            if (exact.contains(journal)) a.guardados << journal;
        }
        plano.arquivos << a;
    }
    if (!writePlan(dir.filePath(CopiaSeguranca::journalName()), plano))
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("Não foi possível gravar o arquivo %1 na pasta de dados %2.\n%3")
                          .arg(CopiaSeguranca::journalName(), native(pastaDados), kNothingChanged));
    syncFolder(dir);
    // From here the journal owns both folders: the start-up finishes what a killed restore left.
    staging->setAutoRemove(false);
    keeping->setAutoRemove(false);
    return std::nullopt;
}

// The swap itself, rolled back when a rename fails. From its first rename on, the folder's files
// may be other files than the program opened: every outcome says so.
Resultado Restauracao::troca(const CopiaSeguranca::FaultHook &fault)
{
    const auto alterada = [](Resultado r) {
        r.pastaAlterada = true;
        return r;
    };
    int renames = 0;
    bool swapped = true;
    for (const Plano::Arquivo &a : std::as_const(plano.arquivos)) {
        for (const QString &g : a.guardados) {
            if (!renameFile(dir.filePath(g), QDir(keeping->path()).filePath(g))) {
                swapped = false;
                break;
            }
            if (fault && fault(++renames)) return alterada(result(Resultado::Estado::Falhou, QString()));
        }
        if (!swapped) break;
        if (!renameFile(staging->filePath(a.nome), dir.filePath(a.destino))) {
            swapped = false;
            break;
        }
        if (fault && fault(++renames)) return alterada(result(Resultado::Estado::Falhou, QString()));
    }
    if (!swapped) {
        const QString why = rollBack(dir, plano);
        if (why.isEmpty()) {
            removeFolders(dir, plano, true);
            return result(Resultado::Estado::Falhou,
                          QStringLiteral("Não foi possível substituir os arquivos da pasta de dados %1.\n%2")
                              .arg(native(pastaDados), kNothingChanged));
        }
        return alterada(result(Resultado::Estado::Falhou,
                               QStringLiteral("A restauração falhou e os arquivos anteriores não puderam ser "
                                              "recolocados (%1).\nEles estão guardados em %2; o sistema tentará "
                                              "recolocá-los na próxima vez em que for iniciado.")
                                   .arg(why, native(keeping->path()))));
    }
    syncFolder(dir);
    removeFolders(dir, plano, false);
    return alterada(result(Resultado::Estado::Feito, QStringLiteral("Cópia de segurança restaurada com sucesso.\n"
                                                                    "%1 arquivo(s) restaurado(s) em %2.")
                                                         .arg(names.size())
                                                         .arg(native(pastaDados))));
}

Resultado CopiaSeguranca::restoreFrom(const QString &pastaDados, const QString &zipPath)
{
    Restauracao r(*this, pastaDados, zipPath);
    for (auto passo : {&Restauracao::podeComecar, &Restauracao::leEntradas, &Restauracao::verificaEspaco,
                       &Restauracao::extrai, &Restauracao::gravaPlano})
        if (auto fim = (r.*passo)()) return *fim;
    return r.troca(m_fault);
}

QString CopiaSeguranca::journalName()
{
    return QStringLiteral("restauracao.pendente");
}

QString CopiaSeguranca::lockName()
{
    return QStringLiteral("restauracao.lck");
}

std::optional<Resultado> CopiaSeguranca::retomaRestauracao(const QString &pastaDados)
{
    const QDir dir(pastaDados);
    if (pastaDados.trimmed().isEmpty() || !dir.exists()) return std::nullopt;
    const QString journal = dir.filePath(journalName());
    const RestoreLock lock(dir);
    if (!lock.held) {
        if (!QFileInfo::exists(journal)) return std::nullopt;
        if (!lock.heldElsewhere()) {
            bool full = false;
            const QString why = lockNotWritten(dir, &full);
            return result(Resultado::Estado::Falhou,
                          QStringLiteral("A pasta de dados %1 contém uma restauração de cópia de segurança "
                                         "interrompida, que não pode ser concluída nem desfeita agora: %2.\n"
                                         "Nenhum arquivo foi alterado. Resolva isso e inicie o sistema novamente.")
                              .arg(native(pastaDados), why));
        }
        // Another copy of the program is restoring into the folder right now.
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("Uma restauração de cópia de segurança está em andamento na pasta de "
                                     "dados %1.\nAguarde o seu fim e inicie o sistema novamente.")
                          .arg(native(pastaDados)));
    }
    if (!QFileInfo::exists(journal)) {
        removeStrayFolders(dir);
        return std::nullopt;
    }
    Plano plano;
    if (!readPlan(journal, &plano))
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("A pasta de dados %1 contém uma restauração de cópia de segurança "
                                     "interrompida, mas o arquivo %2 que a descreve não pode ser lido.\n"
                                     "Nenhum arquivo foi alterado. Verifique a pasta de dados antes de "
                                     "usar o sistema.")
                          .arg(native(pastaDados), journalName()));
    bool allPlaced = true;
    for (const Plano::Arquivo &a : std::as_const(plano.arquivos))
        if (QFileInfo::exists(QDir(dir.filePath(plano.novos)).filePath(a.nome)) ||
            !QFileInfo::exists(dir.filePath(a.destino)))
            allPlaced = false;
    if (allPlaced) {
        removeFolders(dir, plano, false);
        return result(Resultado::Estado::Feito,
                      QStringLiteral("A restauração da cópia de segurança foi interrompida depois de colocar "
                                     "todos os arquivos em seus lugares e foi concluída agora.\n"
                                     "A pasta de dados %1 contém os arquivos da cópia de segurança.")
                          .arg(native(pastaDados)));
    }
    const QString why = rollBack(dir, plano);
    if (!why.isEmpty())
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("A restauração da cópia de segurança foi interrompida e os arquivos "
                                     "anteriores não puderam ser recolocados (%1).\nEles estão guardados "
                                     "em %2.")
                          .arg(why, native(dir.filePath(plano.anteriores))));
    removeFolders(dir, plano, true);
    return result(Resultado::Estado::Feito,
                  QStringLiteral("A restauração da cópia de segurança foi interrompida antes de terminar e "
                                 "foi desfeita.\nA pasta de dados %1 contém os mesmos arquivos de antes "
                                 "da restauração.")
                      .arg(native(pastaDados)));
}

QString CopiaSeguranca::choose(bool save, const QString &suggested)
{
    if (m_chooser) return m_chooser(save, suggested);
    const QString filter = QStringLiteral("Cópias de segurança (*.zip);;Todos os arquivos (*)");
    if (save)
        return QFileDialog::getSaveFileName(m_parent, QStringLiteral("Cópia de Segurança"), suggested,
                                            filter);
    return QFileDialog::getOpenFileName(m_parent, QStringLiteral("Restaurar Backup"), suggested, filter);
}

int CopiaSeguranca::finish(const Resultado &r, const QString &title)
{
    switch (r.estado) {
    case Resultado::Estado::Feito:
        ui::msgBox(r.mensagem, ui::Buttons::Ok, ui::Icon::Information, title, 1, m_parent);
        return 0;
    case Resultado::Estado::Cancelado:
        return 1;
    case Resultado::Estado::Recusado:
        ui::msgBox(r.mensagem, ui::Buttons::Ok, ui::Icon::Information, title, 1, m_parent);
        return 1;
    case Resultado::Estado::Falhou:
        break;
    }
    ui::msgBox(r.mensagem, ui::Buttons::Ok, ui::Icon::Critical, title, 1, m_parent);
    return -1;
}

int CopiaSeguranca::Backup(const QString &sistema, const QString &pastaDados, const QString &usuario,
                           int opcoes)
{
    Q_UNUSED(opcoes);
    const QString title = QStringLiteral("Cópia de Segurança");
    // The suggested archive carries the system's name and the day; the dialog opens in the data
    // folder, where the user works, not in the home folder.
    const QString base = sistema.trimmed().isEmpty() ? QStringLiteral("backup") : sistema.trimmed();
    const QString suggested = QDir(pastaDados).filePath(
        QStringLiteral("%1_%2.zip").arg(base, os::today().toString(QStringLiteral("yyyy-MM-dd"))));
    QString path = choose(true, suggested);
    if (path.isEmpty()) return 1;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".zip");
    return finish(backupTo(pastaDados, path, sistema, usuario), title);
}

int CopiaSeguranca::Restaura(const QString &sistema, const QString &pastaDados, const QString &usuario,
                             int opcoes)
{
    Q_UNUSED(sistema);
    Q_UNUSED(usuario);
    Q_UNUSED(opcoes);
    const QString title = QStringLiteral("Restaurar Backup");
    const QString refusal = openFilesRefusal(pastaDados);
    if (!refusal.isEmpty()) return finish(result(Resultado::Estado::Recusado, refusal), title);
    const QString path = choose(false, pastaDados);
    if (path.isEmpty()) return 1;
    const QString question =
        QStringLiteral("Os arquivos da pasta de dados %1 serão substituídos pelos da cópia de "
                       "segurança %2.\n\nDeseja continuar?")
            .arg(native(pastaDados), native(path));
    if (ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Question, title, 2, m_parent) != ui::Answer::Yes)
        return 1;
    const Resultado r = restoreFrom(pastaDados, path);
    m_alterouPasta = r.pastaAlterada;
    return finish(r, title);
}

} // namespace backup
