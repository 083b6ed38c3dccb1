#include "platform/backup/CopiaSeguranca.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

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

// Whether the engine opens the file and finds its structure sound.
QString checkDatabase(const QString &path, const QString &shownName)
{
    const QString damaged =
        QStringLiteral("O banco de dados %1 da cópia de segurança não é válido ou está danificado.")
            .arg(shownName);
    try {
        db::Database database = db::Database::open(path);
        const bool sound = database.integrityProblems(true).isEmpty();
        database.close();
        return sound ? QString() : damaged;
    } catch (const db::EngineError &) {
        return damaged;
    }
}

bool renameFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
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
        if (!isSideFile(fi.fileName()) && fi.absoluteFilePath() != target) names << fi.fileName();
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
        if (isDatabaseName(name)) {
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

Resultado CopiaSeguranca::restoreFrom(const QString &pastaDados, const QString &zipPath)
{
    const QDir dir(pastaDados);
    if (pastaDados.trimmed().isEmpty() || !dir.exists())
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("A pasta de dados não foi encontrada: %1").arg(native(pastaDados)));
    const QString refusal = openFilesRefusal(pastaDados);
    if (!refusal.isEmpty()) return result(Resultado::Estado::Recusado, refusal);

    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za)
        return result(Resultado::Estado::Recusado,
                      QStringLiteral("O arquivo %1 não é uma cópia de segurança válida: %2\n%3")
                          .arg(native(zipPath), zipOpenError(code), kNothingChanged));
    struct Closer {
        zip_t *za;
        ~Closer() { zip_discard(za); }
    } closer{za};
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count <= 0)
        return result(
            Resultado::Estado::Recusado,
            QStringLiteral("A cópia de segurança %1 está vazia.\n%2").arg(native(zipPath), kNothingChanged));

    // Every name is checked before anything is written: a name that leaves the folder
    // refuses the whole archive.
    QStringList names;
    QSet<QString> seen;
    quint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return result(Resultado::Estado::Recusado,
                          QStringLiteral("A cópia de segurança está danificada.\n%1").arg(kNothingChanged));
        const QString name = QString::fromUtf8(st.name);
        // A journal of its own would be played back over the archived database when it opens.
        if (!isSafeEntryName(name) || isSideFile(name) || seen.contains(name.toCaseFolded()))
            return result(
                Resultado::Estado::Recusado,
                QStringLiteral("A cópia de segurança contém um nome de arquivo inválido: \"%1\".\n%2")
                    .arg(name, kNothingChanged));
        seen.insert(name.toCaseFolded());
        names << name;
        if (st.valid & ZIP_STAT_SIZE) total += st.size;
    }
    const QStorageInfo storage(dir.absolutePath());
    if (storage.isValid() && storage.bytesAvailable() >= 0 && quint64(storage.bytesAvailable()) < total)
        return result(
            Resultado::Estado::Recusado,
            QStringLiteral("Não há espaço suficiente no disco para restaurar a cópia de segurança.\n%1")
                .arg(kNothingChanged));

    // Extract beside the data files (same disk, so the swap is a rename) and check there.
    QTemporaryDir staging(dir.filePath(QStringLiteral(".restauracao-XXXXXX")));
    if (!staging.isValid())
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("Não foi possível criar uma pasta temporária em %1.\n%2")
                          .arg(native(pastaDados), kNothingChanged));
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString &name = names[int(i)];
        const auto damaged = [&] {
            return result(Resultado::Estado::Recusado,
                          QStringLiteral("Não foi possível ler o arquivo %1 da cópia de segurança.\n%2")
                              .arg(name, kNothingChanged));
        };
        zip_file_t *zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!zf) return damaged();
        QFile out(staging.filePath(name));
        if (!out.open(QIODevice::WriteOnly)) {
            zip_fclose(zf);
            return result(Resultado::Estado::Falhou,
                          QStringLiteral("Não foi possível gravar o arquivo temporário %1.\n%2")
                              .arg(name, kNothingChanged));
        }
        char buffer[65536];
        zip_int64_t n = 0;
        bool ok = true;
        while ((n = zip_fread(zf, buffer, sizeof buffer)) > 0)
            if (out.write(buffer, n) != n) ok = false;
        zip_fclose(zf);
        out.close();
        if (n < 0 || !ok) return damaged();
    }
    for (const QString &name : names) {
        if (!isDatabaseName(name)) continue;
        const QString why = checkDatabase(staging.filePath(name), name);
        if (!why.isEmpty())
            return result(Resultado::Estado::Recusado, QStringLiteral("%1\n%2").arg(why, kNothingChanged));
    }

    // The swap: each current file (with its journal) goes into a keeping folder, then the new
    // one takes its place. A failure puts everything back; the kept files are removed only
    // after every file is in place.
    QTemporaryDir keeping(dir.filePath(QStringLiteral(".anterior-XXXXXX")));
    if (!keeping.isValid())
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("Não foi possível criar uma pasta temporária em %1.\n%2")
                          .arg(native(pastaDados), kNothingChanged));
    keeping.setAutoRemove(false);
    QList<QPair<QString, QString>> moved; // current path, kept path
    QStringList placed;
    bool swapped = true;
    for (const QString &name : names) {
        const std::optional<QString> existing = os::findFileNoCase(dir.absolutePath(), name);
        const QString target = existing ? *existing : dir.filePath(name);
        QStringList aside;
        if (existing) aside << *existing << *existing + QStringLiteral("-journal");
        for (const QString &path : aside) {
            if (!QFileInfo::exists(path)) continue;
            const QString kept = QDir(keeping.path()).filePath(QFileInfo(path).fileName());
            if (!renameFile(path, kept)) {
                swapped = false;
                break;
            }
            moved.append({path, kept});
        }
        if (!swapped) break;
        if (!renameFile(staging.filePath(name), target)) {
            swapped = false;
            break;
        }
        placed << target;
    }
    if (!swapped) {
        bool restored = true;
        for (const QString &path : placed)
            restored = QFile::remove(path) && restored;
        for (auto it = moved.crbegin(); it != moved.crend(); ++it)
            restored = renameFile(it->second, it->first) && restored;
        if (restored) {
            QDir(keeping.path()).removeRecursively();
            return result(Resultado::Estado::Falhou,
                          QStringLiteral("Não foi possível substituir os arquivos da pasta de dados %1.\n%2")
                              .arg(native(pastaDados), kNothingChanged));
        }
        return result(Resultado::Estado::Falhou,
                      QStringLiteral("A restauração falhou. Os arquivos anteriores estão guardados em %1.")
                          .arg(native(keeping.path())));
    }
    QDir(keeping.path()).removeRecursively();
    return result(Resultado::Estado::Feito, QStringLiteral("Cópia de segurança restaurada com sucesso.\n"
                                                           "%1 arquivo(s) restaurado(s) em %2.")
                                                .arg(names.size())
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
    // The suggested archive carries the system's name and the day, in the user's home folder.
    const QString base = sistema.trimmed().isEmpty() ? QStringLiteral("backup") : sistema.trimmed();
    const QString suggested = QDir::home().filePath(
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
    const QString path = choose(false, QDir::homePath());
    if (path.isEmpty()) return 1;
    const QString question =
        QStringLiteral("Os arquivos da pasta de dados %1 serão substituídos pelos da cópia de "
                       "segurança %2.\n\nDeseja continuar?")
            .arg(native(pastaDados), native(path));
    if (ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Question, title, 2, m_parent) != ui::Answer::Yes)
        return 1;
    return finish(restoreFrom(pastaDados, path), title);
}

} // namespace backup
