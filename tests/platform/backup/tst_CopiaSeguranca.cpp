/*
 * Tests the backup of a data folder into a zip archive and its restore, working on temporary
 * folders with real SQLite and zip files. A typical test fills a folder, takes a snapshot of its
 * bytes, calls backupTo or restoreFrom and compares again, because a refused restore has to leave
 * the folder exactly as it was. Backup and Restaura, the calls with a user in front of them, are
 * driven through a file chooser and queued answers. Interrupted restores leave a journal, a lock
 * file and hidden folders in the data folder, and retomaRestauracao settles them at the next
 * start. A fault hook and a file-size limit produce the interruptions and the full disk.
 */
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QMap>
#include <QTest>

#include <csignal>
#include <limits>

#include <sys/resource.h>

#include <sqlite3.h>
#include <zip.h>

#include "TempFolder.h"
#include "platform/backup/CopiaSeguranca.h"
#include "platform/db/Database.h"
#include "platform/widgets/MessageBox.h"

using backup::CopiaSeguranca;
using backup::Resultado;

namespace
{

// Compared in full, with the carriage return between the two sentences.
const QString kOpenFiles = QStringLiteral("Os arquivos de dados estão abertos no momento.\r"
                                          "Feche todas as janelas do sistema e tente novamente.");

// Runs statements over a plain SQLite connection. It does not go through db::Database, so it adds
// nothing to that layer's count of open handles, which a restore consults by default. A failed
// check in here marks the test as failed and returns from the helper only; the caller goes on.
void sql(const QString &path, const char *statements)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, statements, nullptr, nullptr, &error);
    // Copied before sqlite3_free releases SQLite's buffer. The check itself comes last, since it
    // returns on failure and would otherwise skip the close.
    const QString why = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(why));
}

// Customer names in code order. A file that does not open or lacks the table gives an empty list,
// so the failure shows up in the caller's comparison.
QStringList names(const QString &path)
{
    sqlite3 *db = nullptr;
    // Read-only, so that looking at a file can neither create nor change it.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    QStringList out;
    if (sqlite3_prepare_v2(db, "SELECT NOME FROM CLIENTES ORDER BY CODIGO", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    // Before the close, because sqlite3_close refuses a connection that still has statements.
    // Finalizing a null statement does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Every file of a folder with its bytes, hidden ones included.
QMap<QString, QByteArray> contents(const QString &folder)
{
    // The map is ordered by name, so two snapshots compare independently of the order in which the
    // folder lists its files.
    QMap<QString, QByteArray> out;
    for (const QString &name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile f(QDir(folder).filePath(name));
        // A sub-folder cannot be read as a file and gets a marker instead. It is compared by name
        // alone; changes inside it do not show.
        out[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<pasta>");
    }
    return out;
}

// A file-size limit stands in for a full disk while it lives: a write beyond it fails.
struct DiscoCheio {
    // SIGXFSZ is ignored because its default action ends the process; with it ignored, the write
    // just returns an error. The limit is in bytes per file and holds for the whole process, so an
    // object of this type should live for one call and no longer.
    explicit DiscoCheio(rlim_t limite) : previous(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without privileges.
        small.rlim_cur = limite;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~DiscoCheio()
    {
        // The limit goes back before the signal handler, so that no write can meet the small limit
        // while the signal is deadly again.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    rlimit saved{};
    void (*previous)(int);
};

// Entry names in sorted order, or an empty list when the archive does not open. The sort goes by
// character code, which puts USER.MDB ahead of che002.rpt.
QStringList zipEntries(const QString &path)
{
    QStringList out;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!za) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        out << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
    // Closes the archive without writing anything back.
    zip_discard(za);
    out.sort();
    return out;
}

// Every entry of an archive with its bytes.
QMap<QString, QByteArray> zipContents(const QString &path)
{
    QMap<QString, QByteArray> out;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!za) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        // Sized by what the entry declares, so this suits archives made by backupTo and not the
        // ones from makeLyingZip.
        QByteArray bytes(qsizetype(st.size), '\0');
        zip_file_t *zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        zip_fread(zf, bytes.data(), st.size);
        zip_fclose(zf);
        out[QString::fromUtf8(st.name)] = bytes;
    }
    zip_discard(za);
    return out;
}

// Builds an archive with exactly the given names and bytes, including names that a backup would
// not produce. An archive already at that path is replaced. Two entries of identical name would
// fail here, while names differing in case are accepted.
void makeZip(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    QVERIFY(za);
    for (const auto &e : entries) {
        // The final 0 leaves the buffer with the caller. libzip reads it only at zip_close, so the
        // entries have to live until then.
        zip_source_t *src = zip_source_buffer(za, e.second.constData(), zip_uint64_t(e.second.size()), 0);
        QVERIFY(zip_file_add(za, e.first.constData(), src, ZIP_FL_ENC_UTF_8) >= 0);
    }
    // The file is written at this point, so errors in the data or the path show up here.
    QCOMPARE(zip_close(za), 0);
}

// An unreadable file and an empty one both give an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file of a folder as archive entries.
QList<QPair<QByteArray, QByteArray>> entriesOf(const QString &folder)
{
    QList<QPair<QByteArray, QByteArray>> out;
    // Without the Hidden flag, files starting with a dot are left out, and so are sub-folders.
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        out.append({name.toUtf8(), fileBytes(QDir(folder).filePath(name))});
    return out;
}

// Works on its own copy of the list, so the caller's entries stay as they are. The name must match
// exactly, case included; without a match the list comes back unchanged.
QList<QPair<QByteArray, QByteArray>> replaced(QList<QPair<QByteArray, QByteArray>> entries,
                                              const QByteArray &name, const QByteArray &bytes)
{
    for (auto &e : entries)
        if (e.first == name) e.second = bytes;
    return entries;
}

// Overwrites four bytes with the number, lowest byte first, as zip headers store it: 16 becomes 10
// 00 00 00 in hexadecimal.
void putLe32(QByteArray &bytes, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((v >> (8 * i)) & 0xff);
}

// An archive whose one entry holds more than its headers declare.
void makeLyingZip(const QString &path, const QByteArray &name, const QByteArray &bytes, quint32 declared)
{
    // Starts from a valid archive and then changes the uncompressed size in both places where the
    // zip format keeps it, so that the two headers agree with each other and only the data
    // contradicts them.
    makeZip(path, {{name, bytes}});
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray zip = f.readAll();
    QVERIFY(zip.startsWith("PK\x03\x04"));
    // With a single entry its local header starts at byte 0, and the uncompressed size sits 22
    // bytes into it.
    putLe32(zip, 22, declared);
    // The central directory is found by its signature, so the entry's data must not contain these
    // four bytes. The same size field is 24 bytes into this header.
    const qsizetype central = zip.indexOf("PK\x01\x02");
    QVERIFY(central > 0);
    putLe32(zip, central + 24, declared);
    // The patched bytes are as many as before, so writing from the start covers the whole file.
    f.seek(0);
    f.write(zip);
}

} // namespace

// The function that most tests pass to CopiaSeguranca answers whether a file is open, here with no
// for any path. Tests that leave files alone compare contents() before and after, which also
// catches leftovers such as hidden folders.
class TestCopiaSeguranca : public QObject
{
    Q_OBJECT

    // What the system asks of its databases, in the fixture's terms.
    static backup::Exigencias exigencias()
    {
        // For each file: the tables it must have, the tables that must hold at least one row, and
        // whether the archive must contain it. acesso.db may be absent, but when present it needs
        // a user.
        return {{"dados.mdb", {{"CLIENTES"}, {}, true}},
                {"USER.MDB", {{"USUARIO"}, {}, true}},
                {"acesso.db", {{"usuarios"}, {"usuarios"}, false}}};
    }

    // A database whose later pages are garbage: it opens, and reading it fails as damaged.
    static QByteArray damagedDatabase(const TempFolder &scratch)
    {
        const QString path = scratch.file("danificado.mdb");
        sql(path, "CREATE TABLE CLIENTES (CODIGO TEXT PRIMARY KEY, NOME TEXT);");
        // Thirty rounds of five rows with 400-character names make about 60,000 characters, so the
        // file spreads over many pages and its middle lies far from the first.
        for (int i = 0; i < 30; ++i)
            sql(path, "INSERT INTO CLIENTES SELECT hex(randomblob(8)), hex(randomblob(200)) "
                      "FROM (SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5);");
        QByteArray bytes = fileBytes(path);
        // Replaces 4096 bytes in the middle, keeping the length. The header and the table's
        // definition at the start stay readable, which is why the file still opens.
        bytes.replace(bytes.size() / 2, 4096, QByteArray(4096, '\x5a'));
        return bytes;
    }

    // A data folder as the system leaves it: the two databases with rows, a report file, the
    // background picture.
    void fill(const TempFolder &data)
    {
        // The doubled apostrophe is SQL's way of writing one, so the stored name is D'ÁVILA.
        sql(data.file("dados.mdb"),
            "CREATE TABLE CLIENTES (CODIGO TEXT PRIMARY KEY, NOME TEXT);"
            "INSERT INTO CLIENTES VALUES ('00000001', 'D''ÁVILA'), ('00000002', 'JOÃO');");
        sql(data.file("USER.MDB"),
            "CREATE TABLE USUARIO (USU_NOME TEXT); INSERT INTO USUARIO VALUES ('EMPRESA');");
        data.write("che002.rpt", "relatório 1\n");
        // The length is given because the bytes include a zero, which would otherwise end the text
        // after BM.
        data.write("fundo.bmp", QByteArray("BM\0\1\2", 5));
    }

  private slots:
    // Qt Test calls this before each test and each data row. Answers and messages are global, so
    // an answer left over from one test could otherwise reply to a question in the next.
    void init()
    {
        ui::queueAnswers({});
        ui::clearShownMessages();
    }

    // Full circle: back up, damage the folder in several ways, restore, and compare with the first
    // state.
    void backupThenRestoreRoundTrip()
    {
        TempFolder data, out;
        fill(data);
        // A SQLite journal is not a data file of its own; the list of entries below shows that the
        // backup leaves it out.
        data.write("dados.mdb-journal", "");
        const QString zip = out.file("copia.zip");
        CopiaSeguranca component([](const QString &) { return false; });
        const Resultado made = component.backupTo(data.path(), zip, "TESSAR", "MARIA");
        QVERIFY2(made.ok(), qPrintable(made.mensagem));
        QCOMPARE(zipEntries(zip), (QStringList{"USER.MDB", "che002.rpt", "dados.mdb", "fundo.bmp"}));

        // The user then loses rows, edits a report and deletes the picture.
        sql(data.file("dados.mdb"), "DELETE FROM CLIENTES WHERE CODIGO = '00000001';"
                                    "INSERT INTO CLIENTES VALUES ('00000003', 'NOVO');");
        data.write("che002.rpt", "estragado");
        QFile::remove(data.file("fundo.bmp"));
        QFile::remove(data.file("dados.mdb-journal"));
        data.write("outro.txt", "fica");

        const Resultado back = component.restoreFrom(data.path(), zip);
        QVERIFY2(back.ok(), qPrintable(back.mensagem));
        // Both original names and no NOVO: the database is replaced as a whole and not merged.
        QCOMPARE(names(data.file("dados.mdb")), (QStringList{"D'ÁVILA", "JOÃO"}));
        QCOMPARE(fileBytes(data.file("che002.rpt")), QByteArray("relatório 1\n"));
        QCOMPARE(fileBytes(data.file("fundo.bmp")), QByteArray("BM\0\1\2", 5));
        // A file that the archive does not hold stays; nothing of the swap is left behind.
        QCOMPARE(contents(data.path()).keys(),
                 (QStringList{"USER.MDB", "che002.rpt", "dados.mdb", "fundo.bmp", "outro.txt"}));
    }

    // Makes a backup while a second connection has a transaction open.
    void backupIsAConsistentCopyWhileAnotherConnectionWrites()
    {
        TempFolder data, out;
        fill(data);
        sqlite3 *writer = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(data.file("dados.mdb")).constData(), &writer), SQLITE_OK);
        // The transaction stays open during the backup, so the archive has to be readable at that
        // moment and must hold the last committed state.
        QCOMPARE(sqlite3_exec(writer, "BEGIN; INSERT INTO CLIENTES VALUES ('00000009', 'PENDENTE');", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        CopiaSeguranca component([](const QString &) { return false; });
        const Resultado made = component.backupTo(data.path(), out.file("copia.zip"));
        // Committed after the backup: the row then exists in the source, but the archive was made
        // before it.
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(writer);
        QVERIFY2(made.ok(), qPrintable(made.mensagem));

        TempFolder restored;
        fill(restored);
        QVERIFY(component.restoreFrom(restored.path(), out.file("copia.zip")).ok());
        QCOMPARE(names(restored.file("dados.mdb")),
                 (QStringList{"D'ÁVILA", "JOÃO"})); // the uncommitted row is not in it
    }

    // Each row is an entry name that must not be accepted beside a valid dados.mdb.
    void archiveEntryLeavingTheFolderIsRefused_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("parent") << QByteArray("../x");
        QTest::newRow("deeper parent") << QByteArray("a/../../x");
        // The real path is known only once the temporary folder exists, so the test replaces this
        // marker.
        QTest::newRow("absolute") << QByteArray("<fora>"); // an absolute path into the scratch folder
        // This row and the next use Windows path forms, which are refused even where a backslash
        // or a colon is an ordinary character in a file name.
        QTest::newRow("backslash") << QByteArray("..\\x");
        QTest::newRow("drive") << QByteArray("C:x");
        QTest::newRow("sub-folder") << QByteArray("sub/x");
        QTest::newRow("hidden") << QByteArray(".x");
        // Names are matched without regard to case, so this entry and dados.mdb would both claim
        // the same file.
        QTest::newRow("twice in another case") << QByteArray("DADOS.MDB");
        // SQLite may roll back a journal it finds beside a database, so an archived one could
        // change the restored data.
        QTest::newRow("a journal of its own") << QByteArray("dados.mdb-journal");
    }

    void archiveEntryLeavingTheFolderIsRefused()
    {
        QFETCH(QByteArray, entry);
        TempFolder data, out;
        fill(data);
        TempFolder source;
        fill(source);
        const QByteArray db = fileBytes(source.file("dados.mdb"));
        const QString outside = out.file("fora");
        if (entry == "<fora>") entry = outside.toUtf8();
        const QString zip = out.file("mau.zip");
        // The database is a good one, which leaves the second entry's name as the only reason to
        // refuse.
        makeZip(zip, {{"dados.mdb", db}, {entry, "conteúdo"}});
        const auto before = contents(data.path());

        CopiaSeguranca component([](const QString &) { return false; });
        const Resultado r = component.restoreFrom(data.path(), zip);
        QCOMPARE(r.estado, Resultado::Estado::Recusado);
        QVERIFY2(r.mensagem.contains("nome de arquivo inválido"), qPrintable(r.mensagem));
        QCOMPARE(contents(data.path()), before);
        // The snapshot covers the inside of the folder only, so the places that a bad name points
        // to outside it are checked separately.
        QVERIFY(!QFile::exists(outside));
        QVERIFY(!QFile::exists(QDir(data.path()).filePath("../x")));
    }

    void archiveWithADamagedDatabaseIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a database")
            << QByteArray("isto não é um banco de dados, só texto qualquer..........");
        // The signature is 16 bytes long including its final zero, hence the explicit length.
        QByteArray header("SQLite format 3\0", 16);
        // The signature is right and the 200 bytes after it are garbage, so a check of the first
        // bytes alone would let it pass.
        QTest::newRow("truncated header") << header + QByteArray(200, '\x7f');
    }

    void archiveWithADamagedDatabaseIsRefused()
    {
        QFETCH(QByteArray, bytes);
        TempFolder data, out;
        fill(data);
        // The valid report comes before the bad database and must not reach the folder either: an
        // archive is taken whole or not at all.
        makeZip(out.file("mau.zip"), {{"che002.rpt", "novo"}, {"dados.mdb", bytes}});
        const auto before = contents(data.path());
        CopiaSeguranca component([](const QString &) { return false; });
        const Resultado r = component.restoreFrom(data.path(), out.file("mau.zip"));
        QCOMPARE(r.estado, Resultado::Estado::Recusado);
        QCOMPARE(contents(data.path()), before);
    }

    void notAnArchiveIsRefused()
    {
        TempFolder data, out;
        fill(data);
        const QString fake = out.write("copia.zip", "não é zip");
        const auto before = contents(data.path());
        CopiaSeguranca component([](const QString &) { return false; });
        QCOMPARE(component.restoreFrom(data.path(), fake).estado, Resultado::Estado::Recusado);
        // A path with no file behind it gets the same refusal as a file that is not a zip.
        QCOMPARE(component.restoreFrom(data.path(), out.file("nao-existe.zip")).estado,
                 Resultado::Estado::Recusado);
        QCOMPARE(contents(data.path()), before);
    }

    void restoreRefusedWhileAFileIsOpen()
    {
        TempFolder data, out;
        fill(data);
        CopiaSeguranca plain([](const QString &) { return false; });
        QVERIFY(plain.backupTo(data.path(), out.file("copia.zip")).ok());
        // Empties the table after the backup, so that the restore at the end has a visible effect.
        sql(data.file("dados.mdb"), "DELETE FROM CLIENTES;");

        // The database layer's own count of open handles is the default check.
        db::Database held = db::Database::open(data.file("dados.mdb"));
        const auto before = contents(data.path());
        // Built without a function of its own, so the open handle in held is what makes it refuse.
        CopiaSeguranca component;
        const Resultado r = component.restoreFrom(data.path(), out.file("copia.zip"));
        QCOMPARE(r.estado, Resultado::Estado::Recusado);
        QCOMPARE(r.mensagem, kOpenFiles);
        QCOMPARE(contents(data.path()), before);

        // Through the call the system makes: refused before any file is asked for.
        bool asked = false;
        // Records whether the system got as far as asking for a file.
        component.setFileChooser([&](bool, const QString &) {
            asked = true;
            return out.file("copia.zip");
        });
        // Restaura returns 1 when nothing was restored and 0 after a restore.
        QCOMPARE(component.Restaura("TESSAR", data.path(), "MARIA", 0), 1);
        QVERIFY(!asked);
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages().first().text, kOpenFiles);
        QCOMPARE(contents(data.path()), before);

        // Closed: the same call restores.
        held.close();
        ui::clearShownMessages();
        // The answer to the confirmation that comes before the files are replaced.
        ui::queueAnswers({ui::Answer::Yes});
        QCOMPARE(component.Restaura("TESSAR", data.path(), "MARIA", 0), 0);
        QVERIFY(asked);
        QCOMPARE(names(data.file("dados.mdb")), (QStringList{"D'ÁVILA", "JOÃO"}));
    }

    void restoreAsksForConfirmation()
    {
        TempFolder data, out;
        fill(data);
        CopiaSeguranca component([](const QString &) { return false; });
        QVERIFY(component.backupTo(data.path(), out.file("copia.zip")).ok());
        sql(data.file("dados.mdb"), "DELETE FROM CLIENTES;");
        const auto before = contents(data.path());
        // The first argument is true when a backup asks where to save and false when a restore
        // asks what to open.
        component.setFileChooser(
            [&](bool save, const QString &) { return save ? QString() : out.file("copia.zip"); });
        ui::queueAnswers({ui::Answer::No});
        QCOMPARE(component.Restaura("TESSAR", data.path(), "MARIA", 0), 1);
        QCOMPARE(ui::shownMessages().size(), 1);
        // The single message shown is the question itself; after No nothing more is reported.
        QCOMPARE(ui::shownMessages().first().buttons, ui::Buttons::YesNo);
        QCOMPARE(contents(data.path()), before);
    }

    void backupCallAddsTheExtensionAndCancelWritesNothing()
    {
        TempFolder data, out;
        fill(data);
        CopiaSeguranca component([](const QString &) { return false; });
        QString suggested;
        component.setFileChooser([&](bool save, const QString &s) {
            suggested = s;
            // The chosen name has no extension, so the archive is expected as semana.zip.
            return save ? out.file("semana") : QString();
        });
        QCOMPARE(component.Backup("TESSAR", data.path(), "MARIA", 0), 0);
        QVERIFY2(QFileInfo(suggested).fileName().startsWith("TESSAR_"), qPrintable(suggested));
        QCOMPARE(QFileInfo(suggested).absoluteDir(), QDir(data.path())); // opens in the data folder
        QCOMPARE(zipEntries(out.file("semana.zip")).size(), 4);
        QCOMPARE(ui::shownMessages().last().icon, ui::Icon::Information);

        // An empty path from the chooser means that the user cancelled.
        component.setFileChooser([](bool, const QString &) { return QString(); });
        QCOMPARE(component.Backup("TESSAR", data.path(), "MARIA", 0), 1);
        // The archive from the first call is still the only file, so the cancelled one wrote
        // nothing.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"semana.zip"});
    }

    // Targets inside the data folder that are refused, whether or not a file of that name exists
    // yet.
    void backupIsNeverWrittenOverAFileOfTheDataFolder_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("the database") << "dados.mdb";
        // Refused even on a file system that would treat this as a separate file from dados.mdb.
        QTest::newRow("the database in another case") << "DADOS.MDB";
        QTest::newRow("a report file") << "che002.rpt";
        QTest::newRow("a new name without .zip") << "copia.bak";
    }

    void backupIsNeverWrittenOverAFileOfTheDataFolder()
    {
        QFETCH(QString, target);
        TempFolder data;
        fill(data);
        const auto before = contents(data.path());
        CopiaSeguranca component([](const QString &) { return false; });
        const Resultado r = component.backupTo(data.path(), data.file(target));
        QCOMPARE(r.estado, Resultado::Estado::Recusado);
        QCOMPARE(contents(data.path()), before);
        QCOMPARE(names(data.file("dados.mdb")), (QStringList{"D'ÁVILA", "JOÃO"}));

        // An archive's name in the folder is taken, and the archive leaves itself out.
        QVERIFY(component.backupTo(data.path(), data.file("copia.zip")).ok());
        QCOMPARE(zipEntries(data.file("copia.zip")).size(), 4);
    }

    // A backup that fails halfway must not cost the user the previous archive under the same name.
    void backupOfAFolderWithADamagedDatabaseFailsAndKeepsTheOldArchive()
    {
        TempFolder data, out;
        fill(data);
        CopiaSeguranca component([](const QString &) { return false; });
        const QString zip = out.file("copia.zip");
        QVERIFY(component.backupTo(data.path(), zip).ok());
        const QByteArray good = fileBytes(zip);
        // 3000 letters are no database, so copying it fails and the message has to name the file.
        data.write("USER.MDB", QByteArray(3000, 'x'));
        const Resultado r = component.backupTo(data.path(), zip);
        QCOMPARE(r.estado, Resultado::Estado::Falhou);
        QVERIFY2(r.mensagem.contains("USER.MDB"), qPrintable(r.mensagem));
        // Byte for byte the old archive, so the target is not touched before the new one is
        // complete.
        QCOMPARE(fileBytes(zip), good);
    }
    // Each database is checked for what it must be before anything is swapped.
    void restoreRefusesADatabaseThatIsNotTheSystems_data()
    {
        // The first column names the file to be swapped in the archive, the second tells the test
        // how to make its replacement.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("empty dados.mdb") << QByteArray("dados.mdb") << QByteArray("empty");
        QTest::newRow("foreign dados.mdb") << QByteArray("dados.mdb") << QByteArray("foreign");
        QTest::newRow("damaged dados.mdb") << QByteArray("dados.mdb") << QByteArray("damaged");
        QTest::newRow("no dados.mdb") << QByteArray("dados.mdb") << QByteArray("missing");
        QTest::newRow("foreign USER.MDB") << QByteArray("USER.MDB") << QByteArray("foreign");
        QTest::newRow("user store without users") << QByteArray("acesso.db") << QByteArray("no users");
        QTest::newRow("user store of another program") << QByteArray("acesso.db") << QByteArray("foreign");
    }

    void restoreRefusesADatabaseThatIsNotTheSystems()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, kind);
        TempFolder data, source, scratch, out;
        fill(data);
        fill(source);
        // fill() does not create the user store, so it is added here with one user, enough to meet
        // the requirements.
        sql(source.file("acesso.db"), "CREATE TABLE usuarios (chave TEXT PRIMARY KEY, nome TEXT);"
                                      "INSERT INTO usuarios VALUES ('a', 'ADMIN');");
        // Stays empty for the kinds empty and missing. SQLite opens a file of zero bytes as a
        // valid database without tables, so the empty one has to be caught by its missing table.
        QByteArray bytes;
        if (kind == "foreign") {
            sql(scratch.file("outro.db"), "CREATE TABLE FOTOS (ID INTEGER, IMAGEM BLOB);");
            bytes = fileBytes(scratch.file("outro.db"));
        } else if (kind == "damaged") {
            bytes = damagedDatabase(scratch);
        } else if (kind == "no users") {
            sql(scratch.file("vazio.db"), "CREATE TABLE usuarios (chave TEXT PRIMARY KEY, nome TEXT);");
            bytes = fileBytes(scratch.file("vazio.db"));
        }
        auto entries = replaced(entriesOf(source.path()), file, bytes);
        // Here the entry is removed altogether, after its bytes were replaced.
        if (kind == "missing") entries.removeIf([&](const auto &e) { return e.first == file; });
        makeZip(out.file("mau.zip"), entries);
        const auto before = contents(data.path());

        CopiaSeguranca component([](const QString &) { return false; });
        component.setExigencias(exigencias());
        const Resultado r = component.restoreFrom(data.path(), out.file("mau.zip"));
        QCOMPARE(r.estado, Resultado::Estado::Recusado);
        QVERIFY2(r.mensagem.contains(QString::fromUtf8(file)), qPrintable(r.mensagem));
        QVERIFY2(r.mensagem.contains("Nenhum arquivo da pasta de dados foi alterado."), qPrintable(r.mensagem));
        QCOMPARE(contents(data.path()), before);

        // The sound archive of the same folder is taken.
        makeZip(out.file("bom.zip"), entriesOf(source.path()));
        // The same component and folder now accept the archive, which shows that the swapped file
        // caused the refusal and that a refusal does not stand in the way of a later restore.
        const Resultado good = component.restoreFrom(data.path(), out.file("bom.zip"));
        QVERIFY2(good.ok(), qPrintable(good.mensagem));
        QCOMPARE(fileBytes(data.file("acesso.db")), fileBytes(source.file("acesso.db")));
    }

    // The restore killed after each of its renames: the next start leaves either the whole old
    // set of files or the whole new one, says which, and leaves nothing of the swap behind.
    void restoreKilledAfterEachRenameIsRecoveredAtStartUp()
    {
        // Counts how the interrupted restores end. Each round stops one rename later than the
        // round before, on fresh folders.
        int rolledBack = 0, completed = 0;
        // Has no upper bound: the loop ends in the round where the restore finishes before rename
        // number kill comes up, so the number of renames need not be known here.
        for (int kill = 1;; ++kill) {
            TempFolder data, source, out;
            fill(data);
            data.write("outro.txt", "fica");
            // Part of the old set only. A rollback has to bring this journal back, while a
            // completed restore must not leave it beside the new database.
            data.write("dados.mdb-journal", "");
            fill(source);
            sql(source.file("dados.mdb"), "DELETE FROM CLIENTES WHERE CODIGO = '00000001';");
            source.write("che002.rpt", "relatório novo\n");
            // Exists only in the archive, so a rollback has to take it away again.
            source.write("novo.rpt", "só na cópia\n");
            CopiaSeguranca plain([](const QString &) { return false; });
            QVERIFY(plain.backupTo(source.path(), out.file("copia.zip")).ok());
            const auto oldSet = contents(data.path());
            auto newSet = zipContents(out.file("copia.zip"));
            // The archive does not hold outro.txt, and a restore keeps such files, so it belongs
            // to the expected new set.
            newSet["outro.txt"] = "fica";

            CopiaSeguranca component([](const QString &) { return false; });
            component.setExigencias(exigencias());
            bool killed = false;
            // The hook receives the number of the rename just done and stops the restore by
            // returning true. The assignment also notes that this happened, which is how the last
            // round is recognised.
            component.setFaultHook([&](int rename) { return killed = rename == kill; });
            const Resultado r = component.restoreFrom(data.path(), out.file("copia.zip"));
            if (!killed) {
                QVERIFY2(r.ok(), qPrintable(r.mensagem));
                QCOMPARE(contents(data.path()), newSet);
                QVERIFY(!CopiaSeguranca::retomaRestauracao(data.path()));
                // The first round to run through is at least the sixth, so a restore of this
                // folder makes five renames or more.
                QVERIFY(kill > 5);
                break;
            }
            // Present even after the first rename, so the journal is written before any file is
            // moved.
            QVERIFY(QFile::exists(data.file(CopiaSeguranca::journalName())));
            // A second restore waits for the start-up to settle the first.
            QCOMPARE(component.restoreFrom(data.path(), out.file("copia.zip")).estado,
                     Resultado::Estado::Recusado);

            const std::optional<Resultado> start = CopiaSeguranca::retomaRestauracao(data.path());
            QVERIFY(start);
            QVERIFY2(start->ok(), qPrintable(start->mensagem));
            const auto now = contents(data.path());
            // The folder must equal one of the two sets exactly; a mixture fails the comparison in
            // the other branch.
            if (now == oldSet) {
                ++rolledBack;
                QVERIFY2(start->mensagem.contains("desfeita"), qPrintable(start->mensagem));
            } else {
                QCOMPARE(now, newSet);
                ++completed;
                QVERIFY2(start->mensagem.contains("concluída"), qPrintable(start->mensagem));
            }
            // Settled: a later start has nothing to do.
            QVERIFY(!CopiaSeguranca::retomaRestauracao(data.path()));
        }
        QCOMPARE(completed, 1); // only after the last rename is every new file in place
        QVERIFY(rolledBack > 4);
    }

    // The folder is looked up once, not once per entry.
    void restoreOfManyEntriesIsQuick()
    {
        // 2000 archive entries meet 2000 existing files whose names differ only in case, so a
        // folder listing per entry would show up in the time.
        TempFolder source, out;
        fill(source);
        for (int i = 0; i < 2000; ++i)
            source.write(QString("rel%1.rpt").arg(i, 4, 10, QChar('0')), QByteArray::number(i));
        CopiaSeguranca component([](const QString &) { return false; });
        QVERIFY(component.backupTo(source.path(), out.file("copia.zip")).ok());
#if defined(__SANITIZE_ADDRESS__)
        const qint64 budget = 6000; // the sanitizers make file work about three times slower
#else
        const qint64 budget = 2000;
#endif
        // The best of a few runs, so that a busy machine does not pass for a slow restore.
        qint64 best = std::numeric_limits<qint64>::max();
        // Stops at the first run within the budget and repeats only after a slow one, three times
        // at most.
        for (int attempt = 0; attempt < 3 && best >= budget; ++attempt) {
            // A new folder for each run, because a restored one would already hold the new bytes.
            TempFolder data;
            fill(data);
            for (int i = 0; i < 2000; ++i)
                data.write(QString("REL%1.RPT").arg(i, 4, 10, QChar('0')), "antigo");
            QElapsedTimer timer;
            timer.start();
            const Resultado r = component.restoreFrom(data.path(), out.file("copia.zip"));
            // Read straight after the restore, so that the checks below are not part of the time.
            best = qMin(best, timer.elapsed());
            QVERIFY2(r.ok(), qPrintable(r.mensagem));
            // Matched without regard to case: the existing names are kept, with the new bytes.
            QCOMPARE(fileBytes(data.file("REL1999.RPT")), QByteArray("1999"));
            QVERIFY(!QFile::exists(data.file("rel1999.rpt")));
            // The 2000 reports and the four files from fill(); duplicates in another case would
            // raise the number.
            QCOMPARE(contents(data.path()).size(), 2004);
        }
        QVERIFY2(best < budget, qPrintable(QString("%1 ms").arg(best)));
    }

    // An entry holding more than it declares is stopped at once and the archive refused.
    void lyingArchiveIsRefused()
    {
        TempFolder data, out;
        fill(data);
        // Two megabytes of data behind headers that declare 16 bytes. The real length has to be
        // watched during extraction, since the headers cannot reveal it.
        makeLyingZip(out.file("mentira.zip"), "che002.rpt", QByteArray(2 * 1024 * 1024, 'x'), 16);
        const auto before = contents(data.path());
        CopiaSeguranca component([](const QString &) { return false; });
        const Resultado r = component.restoreFrom(data.path(), out.file("mentira.zip"));
        QCOMPARE(r.estado, Resultado::Estado::Recusado);
        QVERIFY2(r.mensagem.contains("che002.rpt") && r.mensagem.contains("maior do que o tamanho"),
                 qPrintable(r.mensagem));
        QCOMPARE(contents(data.path()), before);
    }

    // A disk that fills during the extraction gives the no-space message, not a damaged archive.
    void diskFullDuringRestoreSaysSo()
    {
        TempFolder data, source, out;
        fill(data);
        fill(source);
        // One megabyte, four times the limit set below, so extracting this picture is what fails.
        source.write("grande.bmp", QByteArray(1024 * 1024, 'g'));
        CopiaSeguranca component([](const QString &) { return false; });
        QVERIFY(component.backupTo(source.path(), out.file("copia.zip")).ok());
        const auto before = contents(data.path());

        // The lambda ends the limit before the checks run, so they work under normal conditions.
        const Resultado r = [&] {
            const DiscoCheio cheio(256 * 1024);
            return component.restoreFrom(data.path(), out.file("copia.zip"));
        }();

        // The disk fills while files are still being extracted beside the old ones. Nothing has
        // been replaced yet, so this counts as refused and not as failed.
        QCOMPARE(r.estado, Resultado::Estado::Recusado);
        QVERIFY2(r.mensagem.startsWith("Não há espaço suficiente no disco"), qPrintable(r.mensagem));
        QCOMPARE(contents(data.path()), before);
    }
    // What a restore killed before its journal leaves is cleared at start-up; a journal that does
    // not read as one (or names a place outside the folder) stops the start-up and changes nothing.
    void startUpClearsStrayFoldersAndDistrustsABadJournal()
    {
        // First the leftovers of a restore that never got to its journal, then three journals that
        // must not be followed.
        TempFolder data;
        fill(data);
        QDir(data.path()).mkpath(".restauracao-abc123");
        data.write(".restauracao-abc123/dados.mdb", "extraído");
        QDir(data.path()).mkpath(".anterior-abc123");
        // This one gets a file and is therefore kept, while the empty .anterior folder is removed:
        // a file in there could be the last copy of the user's data.
        QDir(data.path()).mkpath(".anterior-def456");
        data.write(".anterior-def456/dados.mdb", "não é nosso para apagar");
        // Clearing leftovers is not reported, so there is no result.
        QVERIFY(!CopiaSeguranca::retomaRestauracao(data.path()));
        QVERIFY(!QFileInfo::exists(data.file(".restauracao-abc123")));
        QVERIFY(!QFileInfo::exists(data.file(".anterior-abc123")));
        QVERIFY(QFileInfo::exists(data.file(".anterior-def456/dados.mdb")));

        // The first is not JSON; the second names a folder for the old files outside the data
        // folder, the third a destination outside it.
        for (const QByteArray &bad :
             {QByteArray("{ não é json"),
              QByteArray(R"({"novos": ".restauracao-x", "anteriores": "../fora",
                            "arquivos": [{"nome": "dados.mdb", "destino": "dados.mdb", "guardados": []}]})"),
              QByteArray(R"({"novos": ".restauracao-x", "anteriores": ".anterior-x",
                            "arquivos": [{"nome": "dados.mdb", "destino": "../dados.mdb", "guardados": []}]})")}) {
            data.write(CopiaSeguranca::journalName(), bad);
            // Taken after the journal is written, so the comparison also requires the journal
            // itself to stay.
            const auto before = contents(data.path());
            const std::optional<Resultado> r = CopiaSeguranca::retomaRestauracao(data.path());
            QVERIFY(r);
            QCOMPARE(r->estado, Resultado::Estado::Falhou);
            QVERIFY2(r->mensagem.contains(CopiaSeguranca::journalName()), qPrintable(r->mensagem));
            QCOMPARE(contents(data.path()), before);
        }
    }
    // While another copy of the program holds the restore's lock, neither a second restore nor
    // the start-up touches the folder; a journal then stops the start-up.
    void aRestoreRunningElsewhereIsLeftAlone()
    {
        TempFolder data, out;
        fill(data);
        CopiaSeguranca component([](const QString &) { return false; });
        QVERIFY(component.backupTo(data.path(), out.file("copia.zip")).ok());
        QDir(data.path()).mkpath(".restauracao-abc123");
        data.write(".restauracao-abc123/dados.mdb", "extraindo");
        QLockFile other(data.file(CopiaSeguranca::lockName()));
        // This test plays the other program by holding the lock itself; 0 means that it does not
        // wait for it.
        QVERIFY(other.tryLock(0));
        const auto before = contents(data.path());

        QCOMPARE(component.restoreFrom(data.path(), out.file("copia.zip")).estado, Resultado::Estado::Recusado);
        // No result and no clearing: the hidden folder may belong to the restore that is running.
        QVERIFY(!CopiaSeguranca::retomaRestauracao(data.path()));
        QCOMPARE(contents(data.path()), before);
        // With a journal present the start-up can no longer pass over the matter in silence,
        // because the folder may be halfway through a swap.
        data.write(CopiaSeguranca::journalName(), "{}");
        const std::optional<Resultado> r = CopiaSeguranca::retomaRestauracao(data.path());
        QVERIFY(r);
        QCOMPARE(r->estado, Resultado::Estado::Falhou);
        QVERIFY2(r->mensagem.contains("em andamento"), qPrintable(r->mensagem));

        // Its program gone, the lock no longer counts.
        other.unlock();
        // {} is not a usable journal and would stop the start-up by itself, so it goes before the
        // next call.
        QFile::remove(data.file(CopiaSeguranca::journalName()));
        QVERIFY(!CopiaSeguranca::retomaRestauracao(data.path()));
        // With the lock free, the same leftover folder is cleared.
        QVERIFY(!QFileInfo::exists(data.file(".restauracao-abc123")));
        QVERIFY(component.restoreFrom(data.path(), out.file("copia.zip")).ok());
    }
    // A lock that cannot be written on a full disk says so, at a restore and at the start-up,
    // and is never taken for another restore running.
    void aLockNotWrittenGivesItsCause()
    {
        TempFolder data, out;
        fill(data);
        CopiaSeguranca component([](const QString &) { return false; });
        QVERIFY(component.backupTo(data.path(), out.file("copia.zip")).ok());
        const auto before = contents(data.path());
        const Resultado r = [&] {
            // With a limit of zero no file can take a single byte, so writing the lock is the
            // first thing to fail.
            const DiscoCheio cheio(0);
            return component.restoreFrom(data.path(), out.file("copia.zip"));
        }();
        QCOMPARE(r.estado, Resultado::Estado::Recusado);
        QVERIFY2(r.mensagem.startsWith("Não há espaço suficiente no disco"), qPrintable(r.mensagem));
        // Tells the caller that the data folder was not changed.
        QVERIFY(!r.pastaAlterada);
        QCOMPARE(contents(data.path()), before);

        // The journal gives the start-up a restore to settle, so that it has to report the lock it
        // could not write.
        data.write(CopiaSeguranca::journalName(), "{}");
        const auto pending = contents(data.path());
        const std::optional<Resultado> s = [&] {
            const DiscoCheio cheio(0);
            return CopiaSeguranca::retomaRestauracao(data.path());
        }();
        QVERIFY(s);
        QCOMPARE(s->estado, Resultado::Estado::Falhou);
        // Both halves matter: the cause is named, and the message for a restore running elsewhere
        // does not appear.
        QVERIFY2(s->mensagem.contains("não há espaço suficiente no disco") && !s->mensagem.contains("em andamento"),
                 qPrintable(s->mensagem));
        QCOMPARE(contents(data.path()), pending);
    }
};

// The QApplication that this main() creates serves the message boxes behind Backup and Restaura.
QTEST_MAIN(TestCopiaSeguranca)
#include "tst_CopiaSeguranca.moc"
