/*
 * Runs compaction and repair on real files in a temporary folder. One helper writes a sound file,
 * another spoils a page of it and hands back the exact bytes, and the tests compare those bytes
 * with what lies on disk after a repair that succeeds, one that refuses and one cut short. Thrown
 * engine errors are turned into numbers so that they can be compared like other results.
 */
#include "platform/db/Maintenance.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include "TempFolder.h"
#include "platform/db/Database.h"

using db::Database;
using db::EngineError;

namespace
{

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A file of about 60 pages: the catalogue, a table with an index and a saved query.
void build(const QString &path, int rows)
{
    Database db = Database::create(path);
    db.execute("CREATE TABLE CLIENTES (CODIGO TEXT (8))");
    db.execute("ALTER TABLE CLIENTES ADD COLUMN NOME TEXT (150)");
    db.execute("CREATE UNIQUE INDEX IDXCODIGO ON CLIENTES (CODIGO) WITH DISALLOW NULL");
    db.createQuery("QNOMES", "SELECT NOME FROM CLIENTES ORDER BY NOME;");
    db::inTransaction(db, [&] {
        // Row 7 gets the code 00000007 and a name of "CLIENTE 7 " ten times over. The zero padding
        // makes text order the same as number order, which the comparison CODIGO > '00000010' in
        // the compaction test relies on.
        for (int i = 0; i < rows; ++i)
            db.execute("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)",
                       {QString("%1").arg(i, 8, 10, QChar('0')), QString("CLIENTE %1 ").arg(i).repeated(10)});
    });
}

// A built file with a page in the middle of the table's rows overwritten; answers its bytes.
QByteArray buildDamaged(const QString &path)
{
    build(path, 1000);
    QByteArray bytes = readAll(path);
    const int page = 4096;
    // Page 30, bytes 122880 to 126975, is overwritten below, so the file must reach well past it.
    // An empty result tells the caller that the file was too short or could not be rewritten.
    if (bytes.size() <= 40 * page) return {};
    for (int i = 0; i < page; ++i)
        bytes[30 * page + i] = char(0xA5);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return bytes;
}

// Gives the number of the EngineError that body throws, or 0 when it throws nothing; other
// exceptions pass through to the test.
int errorOf(const std::function<void()> &body)
{
    try {
        body();
    } catch (const EngineError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class TestMaintenance : public QObject
{
    Q_OBJECT

  private slots:
    void compactShrinksAndRefusesAFileInUse();
    void repairRecoversIntoANewFileAndKeepsTheOriginal();
    void repairRefusesAFileThatIsNoDatabase();
    void repairKilledBetweenItsStepsLeavesTheFile_data();
    void repairKilledBetweenItsStepsLeavesTheFile();
};

void TestMaintenance::compactShrinksAndRefusesAFileInUse()
{
    TempFolder dir;
    const QString path = dir.file("dados.mdb");
    build(path, 1000);
    {
        Database db = Database::open(path);
        db.execute("DELETE FROM CLIENTES WHERE CODIGO > '00000010'");
        // db still has the file open here, so compaction must refuse. The block then ends db's
        // life before the compaction that has to succeed.
        QCOMPARE(errorOf([&] { db::compactDatabase(path); }), db::err::InUseExclusive);
    }
    const qint64 before = QFileInfo(path).size();
    db::compactDatabase(path);
    QVERIFY(QFileInfo(path).size() < before);
    Database db = Database::open(path);
    // Codes 00000000 to 00000010 survive the delete, hence 11 rows.
    QCOMPARE(db.scalar("SELECT count(*) FROM CLIENTES").toInt(), 11);
    QCOMPARE(db.queries().size(), 1);
    db.close();
    QCOMPARE(errorOf([&] { db::compactDatabase(dir.file("nada.mdb")); }), db::err::FileNotFound);
}

void TestMaintenance::repairRecoversIntoANewFileAndKeepsTheOriginal()
{
    TempFolder dir;
    const QString path = dir.file("dados.mdb");
    const QByteArray bytes = buildDamaged(path);
    QVERIFY(!bytes.isEmpty());
    const int damaged = errorOf([&] {
        Database db = Database::open(path);
        db.select("SELECT count(*) FROM CLIENTES WHERE NOME LIKE '*9*'");
        db.execute("PRAGMA integrity_check"); // some damage shows only to the check
        // The check reports damage as a result and not as an error, so it is thrown by hand to
        // give the same number as damage met while opening or reading.
        if (db.scalar("PRAGMA integrity_check").toString() != "ok") throw EngineError(3343, "damaged", path);
    });
    QCOMPARE(damaged, db::err::NotDatabase);

    const db::RepairResult r = db::repairDatabase(path);
    QVERIFY2(r.repaired, qPrintable(r.message));
    QVERIFY(r.damagedCopy.contains("dados.mdb.danificado-"));
    QCOMPARE(readAll(r.damagedCopy), bytes); // the original, untouched
    // The spoiled page takes its rows with it, so fewer than 1000 come back, but more than half
    // must.
    QVERIFY(r.rows > 500 && r.rows < 1000);
    Database db = Database::open(path);
    QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), QString("ok"));
    QVERIFY(db.scalar("SELECT count(*) FROM CLIENTES").toLongLong() <=
            r.rows); // the catalogue rows count too
    QCOMPARE(db.queries().size(), 1);
    QCOMPARE(db.indexes("CLIENTES").size(), 1);
    // The rebuilt index must keep its rule as well as its name: a row without a CODIGO is refused.
    QCOMPARE(errorOf([&] { db.execute("INSERT INTO CLIENTES (NOME) VALUES ('X')"); }), db::err::NullInIndex);
}

void TestMaintenance::repairRefusesAFileThatIsNoDatabase()
{
    TempFolder dir;
    const QByteArray bytes = QByteArray("Standard Jet DB", 15).repeated(500);
    const QString path = dir.write("dados.mdb", bytes);
    const db::RepairResult r = db::repairDatabase(path);
    QVERIFY(!r.repaired);
    QVERIFY(!r.message.isEmpty());
    QCOMPARE(readAll(path), bytes);
    // A refused repair leaves no working file or copy beside the original.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"dados.mdb"});
}


void TestMaintenance::repairKilledBetweenItsStepsLeavesTheFile_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("new file written") << 1;
    QTest::newRow("original kept") << 2;
    QTest::newRow("journal set aside") << 3;
}

// Killed anywhere in the swap, the name still holds the damaged original, which a second repair mends.
void TestMaintenance::repairKilledBetweenItsStepsLeavesTheFile()
{
    QFETCH(int, step);
    TempFolder dir;
    const QString path = dir.file("dados.mdb");
    const QByteArray bytes = buildDamaged(path);
    QVERIFY(!bytes.isEmpty());
    dir.write("dados.mdb-journal", "");
    // The callback answers true at the chosen step, which ends the repair there as a kill would.
    const db::RepairResult killed = db::repairDatabase(path, [&](int s) { return s == step; });
    QVERIFY(!killed.repaired);
    QCOMPARE(readAll(path), bytes);
    const QStringList kept = QDir(dir.path()).entryList({"dados.mdb.danificado-*"}, QDir::Files);
    // From step 2 on, a copy of the original is already beside it and must hold the same bytes;
    // after step 1 there must be none.
    if (step >= 2) {
        QVERIFY(!kept.isEmpty());
        QCOMPARE(readAll(dir.file(kept.first())), bytes);
    } else {
        QVERIFY(kept.isEmpty());
    }

    // The second run starts among the leftovers of the first and must still finish, leaving
    // neither the working file nor the journal.
    const db::RepairResult r = db::repairDatabase(path);
    QVERIFY2(r.repaired, qPrintable(r.message));
    QCOMPARE(readAll(r.damagedCopy), bytes);
    QVERIFY(!QFile::exists(path + ".reparando"));
    QVERIFY(!QFile::exists(path + "-journal"));
    Database db = Database::open(path);
    QCOMPARE(db.scalar("PRAGMA integrity_check").toString(), QString("ok"));
}

QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
