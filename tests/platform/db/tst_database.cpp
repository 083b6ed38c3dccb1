/*
 * Runs the database layer against real files in temporary folders and checks what it returns, what
 * it leaves on disk and which error number it raises. A test makes its own folder and file, sends
 * SQL through execute, select or scalar, and compares the outcome; errorOf turns a raised
 * EngineError into a number so that refusals can be compared like values. RawConnection plays
 * another program that uses the same file straight through SQLite. Two things are shared beyond
 * one handle: the connection behind handles on the same file, and the static busy timeout, which
 * lockedFile changes and puts back. The statement cache tests go below the public interface, to
 * prepared statements and the raw SQLite handle.
 */
#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <sqlite3.h>

#include "TempFolder.h"
#include "platform/db/Currency.h"
#include "platform/db/Recordset.h"

using db::Currency;
using db::Database;
using db::EngineError;
namespace err = db::err;

namespace
{

// Runs body and returns the engine error number it raised, 0 when none.
int errorOf(const std::function<void()> &body)
{
    try {
        // An exception of another type is not turned into a number: it leaves this function, so it
        // cannot pass for an engine refusal or for success.
        body();
    } catch (const EngineError &e) {
        return e.number();
    }
    return 0;
}

// A file that cannot be opened reads as an empty array, so a comparison with bytes that are not
// empty still fails.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A second program's connection, without the layer.
struct RawConnection {
    sqlite3 *h = nullptr;
    explicit RawConnection(const QString &path)
    {
        // The create flag is left out, so the file has to exist already. No busy timeout is set
        // either: a conflict comes back from exec at once instead of being waited for.
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    }
    // Closing rolls back a transaction that is still open, so a test that returns early does not
    // leave its lock behind. A null handle is accepted.
    ~RawConnection() { sqlite3_close_v2(h); }
    // Runs several statements parted by semicolons and stops at the first that fails. The lock
    // texts such as "BEGIN IMMEDIATE; INSERT ..." depend on this.
    int exec(const char *sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }
};

} // namespace

// The class has no fields, so tests share nothing through the object. QtTest runs the private
// slots in the order declared here.
class TestDatabase : public QObject
{
    Q_OBJECT

  private slots:
    void openMissingFileIsNotCreated();
    void openEmptyFileIsAnEmptyDatabase();
    void openNonDatabaseIsRefusedAndKept();
    // QtTest calls a slot with the _data ending first, then runs the slot of the same name without
    // it once for each row that was added.
    void lockedFile_data();
    void lockedFile();
    void createRefusesAnExistingFile();
    void oneSharedConnectionPerFile();
    void closingTheSharedConnectionInvalidatesEveryHandle();
    void typeTextsKeepTheirKinds_data();
    void typeTextsKeepTheirKinds();
    void refusalsCarryTheirNumbers_data();
    void refusalsCarryTheirNumbers();
    void currencyTextAndRoundingInSql();
    void zeroLengthOnExistingColumn();
    void indexNamesArePerTable();
    void enumeration();
    void namesMatchWithoutCaseAndAccents();
    void quotedTextKeepsEveryCharacter();
    void textComparesWithoutCaseAndSortsAccentsWithBase();
    void queryTextRoundTripAndReplace();
    void renamesIncludingCaseOnly();
    void schemaChangeAndCatalogueAreAtomic();
    void transactionsNestAndRollBack();
    void moneySumIsExact();
    void cachedStatementSeesTheNewSchema_data();
    void cachedStatementSeesTheNewSchema();
    void cachedStatementStartsAfreshAfterAFailure();
    void statementCacheIsBoundedAndEmptiedBySchemaChanges();
    void shellCanStillReadTheFile();
};

void TestDatabase::openMissingFileIsNotCreated()
{
    TempFolder dir;
    const QString path = dir.file("dados.mdb");
    try {
        Database::open(path);
        // Without this line an open that succeeds would skip the checks in the catch block, and
        // the test could pass without having seen a refusal.
        QFAIL("opened a missing file");
    } catch (const EngineError &e) {
        QCOMPARE(e.number(), err::FileNotFound);
        QCOMPARE(e.path(), path);
    }
    // SQLite makes a missing file when it is opened with its create flag, so the folder is checked
    // again after the failed open.
    QVERIFY(!QFile::exists(path));
}

void TestDatabase::openEmptyFileIsAnEmptyDatabase()
{
    TempFolder dir;
    // To SQLite a file of zero bytes is a valid database without tables, so opening it has to
    // succeed.
    dir.touch("dados.mdb");
    // The name is found without regard to case.
    Database db = Database::open(dir.file("DADOS.MDB"));
    // Passes with no tables at all as well as with system tables; what it rules out is a user
    // table in a new file.
    for (const auto &t : db.tables())
        QVERIFY(t.system);
    db.execute("CREATE TABLE CONFIG (CPMF CURRENCY) ;");
    QCOMPARE(db.tables().size(), 2); // CONFIG and the catalogue
    QCOMPARE(db.tableName("config").value(), QString("CONFIG"));
}

void TestDatabase::openNonDatabaseIsRefusedAndKept()
{
    TempFolder dir;
    // The length is given because a QByteArray built from a plain C string stops at the first zero
    // byte: 15 letters and 4 zeros make 19. Repeated 200 times that is 3800 bytes, so the refusal
    // is for the content and not for an empty file.
    const QByteArray bytes = QByteArray("Standard Jet DB\0\0\0\0", 19).repeated(200);
    const QString path = dir.write("dados.mdb", bytes);
    try {
        Database::open(path);
        QFAIL("opened a file that is no database");
    } catch (const EngineError &e) {
        QCOMPARE(e.number(), err::NotDatabase);
        // The error reporter reads the path between the description's apostrophes.
        QVERIFY(e.description().endsWith("'" + path + "'."));
    }
    QCOMPARE(readAll(path), bytes);
    // A failed open must not leave a shared connection registered under the path, or a later open
    // would find it.
    QVERIFY(!Database::isOpen(path));
}

void TestDatabase::lockedFile_data()
{
    QTest::addColumn<QString>("lock");   // what the other program holds
    QTest::addColumn<bool>("openFirst"); // our handle was open before the lock was taken
    QTest::addColumn<QString>("action"); // open (and read), read, write, begin
    QTest::addColumn<int>("number");     // 0: it works
    // An exclusive lock keeps readers out as well as writers, so opening, reading and writing all
    // expect FileInUse here. The weaker locks further down let readers in, and a write or
    // transaction refused under them is CannotLock.
    QTest::newRow("held exclusively, opened") << "BEGIN EXCLUSIVE" << false << "open" << err::FileInUse;
    QTest::newRow("held exclusively, read") << "BEGIN EXCLUSIVE" << true << "read" << err::FileInUse;
    QTest::newRow("held exclusively, written") << "BEGIN EXCLUSIVE" << true << "write" << err::FileInUse;
    QTest::newRow("being written, written")
        << "BEGIN IMMEDIATE; INSERT INTO T VALUES (9)" << true << "write" << err::CannotLock;
    QTest::newRow("being written, transaction") << "BEGIN IMMEDIATE" << true << "begin" << err::CannotLock;
    // A plain BEGIN takes no lock yet. The SELECT takes the read lock, and the open transaction
    // keeps it after the rows have been read, which is what blocks the writer.
    QTest::newRow("being read, written") << "BEGIN; SELECT * FROM T" << true << "write" << err::CannotLock;
    // The handle is opened while the other write is pending. Its row 9 is not committed, so the
    // read must succeed and still count 0 rows.
    QTest::newRow("being written, read")
        << "BEGIN IMMEDIATE; INSERT INTO T VALUES (9)" << false << "read" << 0;
    QTest::newRow("being read, opened") << "BEGIN; SELECT * FROM T" << false << "open" << 0;
}

void TestDatabase::lockedFile()
{
    QFETCH(QString, lock);
    QFETCH(bool, openFirst);
    QFETCH(QString, action);
    QFETCH(int, number);
    TempFolder dir;
    const QString path = dir.file("dados.mdb");
    // The temporary handle ends with this statement, so in the rows where openFirst is false no
    // handle of ours exists when the lock is taken.
    Database::create(path).execute("CREATE TABLE T (A LONG)");
    // Shortens the wait, so the rows that are meant to be refused do not hold up the run for the
    // full timeout.
    Database::setBusyTimeout(200);
    // QCOMPARE and QVERIFY leave the test with a return when they fail, so a destructor puts the
    // timeout back on that path too. The setting is static and would otherwise stay at 200 for the
    // tests that follow.
    struct Restore {
        ~Restore() { Database::setBusyTimeout(3000); }
    } restore;
    // Declared before the other program's connection, so it is destroyed after it: the foreign
    // lock is gone by the time this handle closes.
    Database mine;
    if (openFirst) mine = Database::open(path);
    RawConnection other(path);
    // Proves that the lock was really taken. Without it a row that expects 0 would pass against an
    // unlocked file.
    QCOMPARE(other.exec(lock.toUtf8().constData()), SQLITE_OK);
    int got = 0;
    QString where;
    try {
        // Rows with openFirst false open here, under the lock, so that a refusal by open itself is
        // caught below like one from a statement.
        if (!mine.isValid()) mine = Database::open(path);
        // The open action reads as well, because SQLite puts off touching the file: a bare open
        // could succeed and meet the lock at the first read.
        if (action == "open" || action == "read") QCOMPARE(mine.select("SELECT * FROM T").count(), 0);
        if (action == "write") mine.execute("INSERT INTO T (A) VALUES (1)");
        if (action == "begin") mine.beginTransaction();
    } catch (const EngineError &e) {
        got = e.number();
        where = e.path();
        // Both numbers used in the table, FileInUse and CannotLock, describe a passing state, so
        // the caller must be told that trying again makes sense.
        QVERIFY(e.isRetryable());
    }
    QCOMPARE(got, number);
    if (number) QCOMPARE(where, path);
    // Matters above all for the begin action: a refused beginTransaction that still counted a
    // level would make later writes look as if they belonged to a transaction.
    QCOMPARE(mine.transactionDepth(), 0);
    // Gives up the lock and drops the pending row 9 where one was inserted, so the count below
    // does not depend on the row of the table.
    other.exec("ROLLBACK");
    // Once the other program lets go, the same handle (or a new one) works, and nothing was written.
    if (!mine.isValid()) mine = Database::open(path);
    // Zero proves two things: the other program's row 9 was rolled back, and the refused INSERT of
    // 1 left no trace.
    QCOMPARE(mine.scalar("SELECT count(*) FROM T").toInt(), 0);
    // A read alone would not show that the write lock is free again, so the test ends with a
    // write.
    mine.execute("INSERT INTO T (A) VALUES (2)");
}

void TestDatabase::createRefusesAnExistingFile()
{
    TempFolder dir;
    // The content is no database on purpose: create has to refuse because the file exists, and it
    // must do so before changing a byte.
    const QString path = dir.write("USER.MDB", "not empty");
    QCOMPARE(errorOf([&] { Database::create(path); }), err::DatabaseExists);
    QCOMPARE(readAll(path), QByteArray("not empty"));
    const QString fresh = dir.file("NOVO.MDB");
    Database::create(fresh).close();
    // SQLite leaves a new file at zero bytes until something is written, so a size above zero
    // shows that create itself writes to the file.
    QVERIFY(QFileInfo(fresh).size() > 0);
    Database db = Database::open(fresh);
    QVERIFY(db.isValid());
}

void TestDatabase::oneSharedConnectionPerFile()
{
    TempFolder dir;
    const QString path = dir.file("dados.mdb");
    Database a = Database::create(path);
    // A detour through "/./" and another letter case name the same file. The lookup of shared
    // connections has to see through both, or two connections would lock each other out.
    Database b = Database::open(dir.path() + "/./DADOS.mdb");
    QCOMPARE(db::detail::rawHandle(a), db::detail::rawHandle(b));
    a.beginTransaction();
    a.execute("CREATE TABLE T (A LONG)");
    // The other handle works inside the same transaction rather than waiting on it.
    b.execute("INSERT INTO T (A) VALUES (1)");
    // The depth belongs to the connection and not to the handle, so b reports the transaction that
    // a began.
    QCOMPARE(b.transactionDepth(), 1);
    // Commits the row written through b as well, since both handles stand in one transaction.
    a.commit();
    a.close();
    // Closing a gives up one of two handles. The connection has to stay until b, the last one, is
    // closed too.
    QVERIFY(Database::isOpen(path));
    b.close();
    QVERIFY(!Database::isOpen(path));
}

// Closed under its handles (for the repair of the file), each one fails harmlessly, the file
// is no longer held, and a new open reaches the file again.
void TestDatabase::closingTheSharedConnectionInvalidatesEveryHandle()
{
    TempFolder dir;
    const QString path = dir.file("dados.mdb");
    Database a = Database::create(path);
    a.execute("CREATE TABLE T (A LONG)");
    a.execute("INSERT INTO T (A) VALUES (1)");
    a.execute("INSERT INTO T (A) VALUES (2)");
    Database b = Database::open(path);
    // A recordset standing on a row and a transaction with an uncommitted insert are the awkward
    // state in which the connection is about to be closed.
    db::Recordset rs(b, "T");
    rs.moveFirst();
    b.beginTransaction();
    b.execute("INSERT INTO T (A) VALUES (3)");

    // The path is spelled in another case than at creation, so the close has to find the
    // connection by the same rule that open uses.
    Database::closeShared(dir.path() + "/DADOS.MDB");
    QVERIFY(!Database::isOpen(path));
    QVERIFY(!a.isValid());
    QVERIFY(!b.isValid());
    // A handle without a connection reports depth 0 instead of failing, although its transaction
    // was never committed or rolled back by the caller.
    QCOMPARE(b.transactionDepth(), 0);
    QCOMPARE(errorOf([&] { a.execute("INSERT INTO T (A) VALUES (4)"); }), err::InvalidOperation);
    QCOMPARE(errorOf([&] { b.tables(); }), err::InvalidOperation);
    QCOMPARE(errorOf([&] { b.commit(); }), err::InvalidOperation);
    QCOMPARE(errorOf([&] { rs.requery(); }), err::InvalidOperation);
    // The numbers of these two calls are not compared: either answer will do as long as the dead
    // recordset neither crashes nor raises something other than an EngineError.
    errorOf([&] { rs.moveNext(); });
    errorOf([&] { rs.value("A"); });

    // The uncommitted row went with the connection; the new one is the program's again.
    Database c = Database::open(path);
    QVERIFY(c.isValid());
    QVERIFY(Database::isOpen(path));
    // Rows 1 and 2 were committed before the close. Row 3 was in the open transaction and row 4
    // was refused, so 2 remain.
    QCOMPARE(c.scalar("SELECT COUNT(*) FROM T").toInt(), 2);
    // Opening the file again makes a new connection; it does not bring the old handles back to
    // life.
    QVERIFY(!a.isValid());
    // Closing a handle that has lost its connection has to be harmless. The file is released once
    // c, the one live handle, is closed after it.
    a.close();
    c.close();
    QVERIFY(!Database::isOpen(path));
}

void TestDatabase::typeTextsKeepTheirKinds_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("stored");
    // Compared by type as well as by value, so the QVariant given here also fixes which C++ type
    // the layer hands back for the column.
    QTest::addColumn<QVariant>("expected");
    // The declared width of a TEXT column; the other types in this table have none and report 0.
    QTest::addColumn<int>("size");
    // Code numbers are text: turned into a number, 00000012 would come back as 12.
    QTest::newRow("TEXT (8)") << "TEXT (8)" << QVariant("00000012") << QVariant("00000012") << 8;
    QTest::newRow("TEXT(50)") << "TEXT(50)" << QVariant("D'ÁVILA") << QVariant("D'ÁVILA") << 50;
    // SQLite gives a column declared as MEMO numeric affinity, which would store "0123" as 123.
    // The layer has to keep such a column as text.
    QTest::newRow("MEMO keeps leading zero") << "MEMO" << QVariant("0123") << QVariant("0123") << 0;
    // SQLite reports integers as 64-bit values. The expected QVariant holds an int, so the layer
    // must narrow them for a LONG column.
    QTest::newRow("LONG") << "LONG" << QVariant(-2147483647) << QVariant(-2147483647) << 0;
    QTest::newRow("INTEGER") << "INTEGER" << QVariant(7) << QVariant(7) << 0;
    QTest::newRow("DOUBLE") << "DOUBLE" << QVariant(2.75) << QVariant(2.75) << 0;
    // The raw value counts ten-thousandths: 123456 stands for 12.3456, and reading the column
    // gives a double, not a Currency.
    QTest::newRow("CURRENCY from Currency")
        << "CURRENCY" << QVariant::fromValue(Currency::fromRaw(123456)) << QVariant(12.3456) << 0;
    // As doubles, 0.1 + 0.2 is 0.30000000000000004. Rounding to four decimal places on the way in
    // turns it into 0.3.
    QTest::newRow("CURRENCY from double") << "CURRENCY" << QVariant(0.1 + 0.2) << QVariant(0.3) << 0;
    QTest::newRow("DATE from QDate") << "DATE" << QVariant(QDate(2024, 2, 29)) << QVariant(QDate(2024, 2, 29))
                                     << 0;
    QTest::newRow("DATE with time") << "DATE" << QVariant(QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9)))
                                    << QVariant(QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9))) << 0;
    // A date with the time 00:00 comes back as a plain QDate, so the time part is lost as a type
    // when it is midnight. The row above shows that another time keeps the QDateTime.
    QTest::newRow("DATE at midnight")
        << "DATE" << QVariant(QDateTime(QDate(2024, 3, 1), QTime(0, 0))) << QVariant(QDate(2024, 3, 1)) << 0;
    QTest::newRow("LOGICAL true") << "LOGICAL" << QVariant(true) << QVariant(true) << 0;
    // True may arrive as -1, as 1 or as a bool, and all three have to read back as the bool true.
    QTest::newRow("LOGICAL -1") << "LOGICAL" << QVariant(-1) << QVariant(true) << 0;
    QTest::newRow("BIT false") << "BIT" << QVariant(false) << QVariant(false) << 0;
    QTest::newRow("YESNO") << "YESNO" << QVariant(1) << QVariant(true) << 0;
    // The length 6 is needed for the zero byte in the middle: a C string would end before it, and
    // so would storage that treated the column as text.
    QTest::newRow("LONG BINARY") << "LONG BINARY" << QVariant(QByteArray("\x89PNG\0\1", 6))
                                 << QVariant(QByteArray("\x89PNG\0\1", 6)) << 0;
}

void TestDatabase::typeTextsKeepTheirKinds()
{
    QFETCH(QString, type);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    QFETCH(int, size);
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    db.execute("CREATE TABLE T (K LONG)");
    db.execute("ALTER TABLE T ADD COLUMN [V] " + type + ";");
    // The value is bound, so the test covers storage and reading back without the spelling of SQL
    // literals getting in the way.
    db.execute("INSERT INTO T (K, V) VALUES (1, ?)", {stored});
    const QVariant v = db.scalar("SELECT V FROM T");
    // QVariant equality converts between number types, so an int and a 64-bit integer of the same
    // value compare equal. The types are therefore compared on their own first.
    QCOMPARE(v.metaType(), expected.metaType());
    QCOMPARE(v, expected);
    const auto f = db.fields("t");
    // K and V, in the order they were added, which makes f[1] the column under test. The table is
    // looked up as "t" to cover the case rule as well.
    QCOMPARE(f.size(), 2);
    // The type text comes back as it was written, blank included: "TEXT (8)" and "TEXT(50)" stay
    // different.
    QCOMPARE(f[1].typeText, type);
    QCOMPARE(f[1].size, size);
}

void TestDatabase::refusalsCarryTheirNumbers_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("number");
    // NOME is TEXT (8) and the value has 9 characters, one too many.
    QTest::newRow("text over width") << "INSERT INTO CLIENTES (CODIGO, NOME) VALUES ('1', '123456789')"
                                     << err::TextTooLong;
    QTest::newRow("update over width") << "UPDATE CLIENTES SET NOME = '123456789'" << err::TextTooLong;
    // FOTO has the default rule and refuses empty text. NOME would accept it, because the test
    // allows zero length there.
    QTest::newRow("empty where refused")
        << "INSERT INTO CLIENTES (CODIGO, FOTO) VALUES ('2', '')" << err::ZeroLength;
    // CODIGO is left out and so becomes Null, which its index forbids. The statement names NOME
    // only, so the refusal has to come from a column it does not mention.
    QTest::newRow("Null in index") << "INSERT INTO CLIENTES (NOME) VALUES ('X')" << err::NullInIndex;
    QTest::newRow("duplicate code") << "INSERT INTO CLIENTES (CODIGO) VALUES ('00000001')" << err::Duplicate;
    QTest::newRow("table exists") << "CREATE TABLE clientes (X LONG)" << err::ObjectExists;
    QTest::newRow("column exists") << "ALTER TABLE CLIENTES ADD COLUMN [nome] TEXT (5);" << err::FieldExists;
    QTest::newRow("missing table") << "SELECT * FROM NADA" << err::NoSuchTable;
    QTest::newRow("add to missing table") << "ALTER TABLE NADA ADD COLUMN X LONG" << err::NoSuchTable;
    QTest::newRow("bad type text") << "ALTER TABLE CLIENTES ADD COLUMN X TEXTO (5)" << err::InvalidFieldType;
    // Both rows of the fixture hold 'A' in NOME, so the unique index cannot be built over them.
    QTest::newRow("unique index over duplicates")
        << "CREATE UNIQUE INDEX IDXNOME ON CLIENTES (NOME)" << err::Duplicate;
    // The existing index is IDXCODIGO. Names are compared without case, so the clash is found
    // although another column is indexed.
    QTest::newRow("index name taken on table")
        << "CREATE INDEX idxcodigo ON CLIENTES (NOME)" << err::IndexExists;
    QTest::newRow("money that is no number")
        << "UPDATE CLIENTES SET LIMITE = 'muito'" << err::DataTypeMismatch;
    QTest::newRow("money with a sign inside")
        << "UPDATE CLIENTES SET LIMITE = '1-2'" << err::DataTypeMismatch;
    QTest::newRow("money with two commas") << "UPDATE CLIENTES SET LIMITE = '1,2,3'" << err::DataTypeMismatch;
    // The point groups thousands and the comma marks decimals. After 1.029,50 the second comma
    // leaves no valid amount, and it must be refused rather than cut short.
    QTest::newRow("money with two decimal marks")
        << "UPDATE CLIENTES SET LIMITE = '1.029,50,1'" << err::DataTypeMismatch;
    QTest::newRow("money that is a sign") << "UPDATE CLIENTES SET LIMITE = '-'" << err::DataTypeMismatch;
    QTest::newRow("CDate of no date") << "SELECT CDate('31/02/2024')" << err::DataTypeMismatch;
    QTest::newRow("syntax") << "SELEC * FROM CLIENTES" << err::Syntax;
}

void TestDatabase::refusalsCarryTheirNumbers()
{
    QFETCH(QString, sql);
    QFETCH(int, number);
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    db.execute("CREATE TABLE CLIENTES (CODIGO TEXT (8)) ;");
    db.execute("ALTER TABLE CLIENTES ADD COLUMN [NOME] TEXT (8);");
    db.execute("ALTER TABLE CLIENTES ADD COLUMN [FOTO] TEXT (200);");
    db.execute("ALTER TABLE CLIENTES ADD COLUMN [LIMITE] CURRENCY;");
    // Makes the two text columns differ, so that the case of refused empty text proves the rule is
    // kept per column.
    db.setAllowZeroLength("CLIENTES", "NOME", true);
    db.execute("CREATE UNIQUE INDEX IDXCODIGO ON CLIENTES (CODIGO) WITH DISALLOW NULL;");
    // Equal names under different codes: the unique index on CODIGO accepts them, while a unique
    // index on NOME has to fail.
    db.execute("INSERT INTO CLIENTES (CODIGO, NOME) VALUES ('00000001', 'A'), ('00000002', 'A')");
    // Taken before the statement so that a change made halfway, such as one row updated before the
    // refusal, would show up afterwards.
    const auto before = db.select("SELECT * FROM CLIENTES").values;
    const int tables = db.tables().size();
    // Inserts, updates and schema changes go through select as well, so one call serves all the
    // rows of the table, including the SELECT whose error may come up when a row is fetched.
    const int got = errorOf([&] { db.select(sql); });
    QCOMPARE(got, number);
    // A refusal leaves the file as it was.
    QCOMPARE(db.select("SELECT * FROM CLIENTES").values, before);
    QCOMPARE(db.tables().size(), tables);
    QCOMPARE(db.indexes("CLIENTES").size(), 1);
    QCOMPARE(db.fields("CLIENTES").size(), 4);
}

void TestDatabase::currencyTextAndRoundingInSql()
{
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    db.execute("CREATE TABLE CONTAS_TIPOS (CODIGO TEXT (3))");
    db.execute("ALTER TABLE CONTAS_TIPOS ADD COLUMN BANCARIO CURRENCY");
    db.execute("INSERT INTO CONTAS_TIPOS (CODIGO) VALUES ('001')");
    // The statement writes the amount as plain pt_BR text; the engine makes it money again.
    QCOMPARE(db.execute("UPDATE CONTAS_TIPOS SET BANCARIO='1029,50' where CODIGO='001'"), 1);
    QCOMPARE(db.scalar("SELECT BANCARIO FROM CONTAS_TIPOS").toDouble(), 1029.5);
    // The points are dropped as grouping and the comma becomes the decimal mark: 1.234.567,891 is
    // 1234567.891.
    db.execute("UPDATE CONTAS_TIPOS SET BANCARIO='1.234.567,891'");
    QCOMPARE(db.scalar("SELECT BANCARIO FROM CONTAS_TIPOS").toDouble(), 1234567.891);
    db.execute("UPDATE CONTAS_TIPOS SET BANCARIO='-12,5'");
    QCOMPARE(db.scalar("SELECT BANCARIO FROM CONTAS_TIPOS").toDouble(), -12.5);
    // With points alone and more than one of them, none can be a decimal mark, so 1.029.000 is
    // 1029000.
    db.execute("UPDATE CONTAS_TIPOS SET BANCARIO='1.029.000'");
    QCOMPARE(db.scalar("SELECT BANCARIO FROM CONTAS_TIPOS").toDouble(), 1029000.0);
    // A number that is computed rather than written as text follows the money rule too: 3.33333...
    // is stored as 3.3333.
    db.execute("UPDATE CONTAS_TIPOS SET BANCARIO = 10 / 3.0");
    QCOMPARE(db.scalar("SELECT BANCARIO FROM CONTAS_TIPOS").toDouble(), 3.3333);
    // The amount is kept in the file as a floating-point number, neither as the text that was
    // written nor as a scaled integer. Other programs that read the file rely on this form.
    QCOMPARE(db.scalar("SELECT typeof(BANCARIO) FROM CONTAS_TIPOS").toString(), QString("real"));
}

void TestDatabase::zeroLengthOnExistingColumn()
{
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    db.execute("CREATE TABLE RELATORIOS (MENSAGEM TEXT (150))");
    // Refusing empty text is the default for a TEXT column; it has to be allowed column by column.
    QVERIFY(!db.fields("RELATORIOS")[0].allowZeroLength);
    QCOMPARE(errorOf([&] { db.execute("INSERT INTO RELATORIOS (MENSAGEM) VALUES ('')"); }), err::ZeroLength);
    db.execute("INSERT INTO RELATORIOS (MENSAGEM) VALUES (NULL)"); // Null is accepted
    db.setAllowZeroLength("relatorios", "mensagem", true);
    QVERIFY(db.fields("RELATORIOS")[0].allowZeroLength);
    db.execute("INSERT INTO RELATORIOS (MENSAGEM) VALUES ('')");
    // A row with empty text is in the table by now. Turning the rule on again must succeed and
    // applies to later writes.
    db.setAllowZeroLength("RELATORIOS", "MENSAGEM", false);
    // The condition picks the row that was inserted with Null. Without that row nothing would be
    // updated, and no rule could be broken.
    QCOMPARE(errorOf([&] { db.execute("UPDATE RELATORIOS SET MENSAGEM = '' WHERE MENSAGEM IS NULL"); }),
             err::ZeroLength);
    // The width rule survives the change of the zero-length rule.
    QCOMPARE(
        errorOf([&] { db.execute("INSERT INTO RELATORIOS (MENSAGEM) VALUES (?)", {QString(151, 'x')}); }),
        err::TextTooLong);
    // The width counts letters and not bytes, so exactly 150 accented letters still fit TEXT
    // (150).
    db.execute("INSERT INTO RELATORIOS (MENSAGEM) VALUES (?)",
               {QString(150, QChar(0xC1))}); // 150 letters, 300 bytes
    db.execute("CREATE TABLE CONFIG (CMC7 LOGICAL)");
    // Empty text has no meaning for a LOGICAL column, so the setting is refused there. A column
    // that does not exist gets a different number.
    QCOMPARE(errorOf([&] { db.setAllowZeroLength("CONFIG", "CMC7", true); }), err::InvalidOperation);
    QCOMPARE(errorOf([&] { db.setAllowZeroLength("CONFIG", "NADA", true); }), err::NoSuchField);
}

void TestDatabase::indexNamesArePerTable()
{
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    for (const char *t : {"CHEQUES_RECEBIDOS", "CLIENTES", "CONTAS_TIPOS"})
        db.execute(QString("CREATE TABLE %1 (CODIGO TEXT (8))").arg(t));
    // SQLite wants index names to be unique in the whole database. The same name on three tables
    // works only if the layer stores them under other names and translates both ways.
    db.execute("CREATE UNIQUE INDEX IDXCODIGO ON CHEQUES_RECEBIDOS (CODIGO) WITH DISALLOW NULL;");
    db.execute("CREATE UNIQUE INDEX IDXCODIGO ON CLIENTES (CODIGO) WITH DISALLOW NULL;");
    db.execute("CREATE INDEX IDXCODIGO ON CONTAS_TIPOS (CODIGO) WITH DISALLOW NULL;");
    for (const char *t : {"CHEQUES_RECEBIDOS", "CLIENTES", "CONTAS_TIPOS"}) {
        const auto idx = db.indexes(t);
        QCOMPARE(idx.size(), 1);
        QCOMPARE(idx[0].name, QString("IDXCODIGO"));
        QCOMPARE(idx[0].columns, QStringList{"CODIGO"});
        QVERIFY(idx[0].disallowNull);
        // The first two tables were given a unique index and CONTAS_TIPOS a plain one, so the flag
        // has to be kept per table and not per index name.
        QCOMPARE(idx[0].unique, QString(t) != "CONTAS_TIPOS");
    }
    // Non-unique: repeats are fine; Null still refused.
    db.execute("INSERT INTO CONTAS_TIPOS (CODIGO) VALUES ('001'), ('001')");
    QCOMPARE(errorOf([&] { db.execute("INSERT INTO CONTAS_TIPOS (CODIGO) VALUES (NULL)"); }),
             err::NullInIndex);
    // The table in the statement decides which of the three indexes goes; the other tables keep
    // theirs.
    db.execute("DROP INDEX IDXCODIGO ON CLIENTES;");
    QCOMPARE(db.indexes("CLIENTES").size(), 0);
    QCOMPARE(db.indexes("CHEQUES_RECEBIDOS").size(), 1);
    // With the index gone its Null rule is gone too, so this insert succeeds. It also leaves the
    // Null that the next step needs.
    db.execute("INSERT INTO CLIENTES (CODIGO) VALUES (NULL)");
    // An index over rows that hold Null is refused and not made.
    QCOMPARE(errorOf([&] { db.execute("CREATE INDEX IDXCODIGO ON CLIENTES (CODIGO) WITH DISALLOW NULL"); }),
             err::NullInIndex);
    QCOMPARE(db.indexes("CLIENTES").size(), 0);
    QCOMPARE(errorOf([&] { db.indexes("NADA"); }), err::NoSuchTable);
}

// What the upgrade reads: tables with their attribute word (0 for a plain table, never one of the linked
// table values), columns in order, a long binary column made through the object interface.
void TestDatabase::enumeration()
{
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    db.execute("CREATE TABLE SIMULA (CODIGO LONG)");
    for (const char *c : {"DTBASE DATE", "VALOR CURRENCY", "TAXA DOUBLE", "ID LONG"})
        db.execute(QString("ALTER TABLE SIMULA ADD COLUMN %1").arg(c));
    db.addLongBinaryField("simula", "FOTO");
    db.createQuery("QSIMULA", "SELECT ID, VALOR FROM SIMULA;");
    const auto tables = db.tables();
    QCOMPARE(tables.size(), 2); // the saved query is no table
    for (const db::TableInfo &t : tables) {
        // The catalogue is the one system table, so the flag has to agree with the name in both
        // directions.
        QCOMPARE(t.system, t.name == "MSysCatalogo");
        QCOMPARE(t.attributes == 0, !t.system);
        QVERIFY(t.attributes != 65536 && t.attributes != 1073741824);
    }
    QStringList names, types;
    for (const db::FieldInfo &f : db.fields("SIMULA")) {
        names << f.name;
        types << f.typeText;
    }
    QCOMPARE(names, (QStringList{"CODIGO", "DTBASE", "VALOR", "TAXA", "ID", "FOTO"}));
    QCOMPARE(types, (QStringList{"LONG", "DATE", "CURRENCY", "DOUBLE", "LONG", "LONG BINARY"}));
    // The query selects ID and VALOR, hence 2, and it is found although its name is written in
    // lower case.
    QCOMPARE(db.fields("qsimula").size(), 2); // a saved query's columns can be read too
    QCOMPARE(errorOf([&] { db.fields("SIMULADA"); }), err::NoSuchTable);
    QCOMPARE(errorOf([&] { db.addLongBinaryField("SIMULA", "foto"); }), err::FieldExists);
}

void TestDatabase::namesMatchWithoutCaseAndAccents()
{
    TempFolder dir;
    Database db = Database::create(dir.file("USER.MDB"));
    // SQLite folds case for the letters A to Z only. Names with Á or Ç in them match in another
    // case only because the layer does its own folding.
    db.execute("CREATE TABLE USUÁRIO (USU_NOME TEXT(50)) ;");
    db.execute("ALTER TABLE USUÁRIO ADD COLUMN [USU_ENDEREÇO] TEXT(50);");
    db.setAllowZeroLength("usuário", "usu_endereço", true);
    // SQLite itself does not accept the star in DELETE * FROM, so the statement has to be
    // translated before it is prepared.
    db.execute("DELETE * FROM usuário");
    // The second value is empty text, which is accepted because zero length was allowed for that
    // column just above, under a name in another case.
    db.execute("INSERT INTO Usuário (usu_nome, [Usu_Endereço]) VALUES (?, ?)", {"D'ÁVILA LTDA", ""});
    // The stored value is in upper case and the search text in lower case, so Á has to match á in
    // data just as it does in names.
    const db::Rows r =
        db.select("select Usu_Nome, usu_endereço from usuário where usu_nome = " + db::quote("d'ávila ltda"));
    QCOMPARE(r.count(), 1);
    QCOMPARE(r.at(0, "USU_ENDEREÇO").toString(), QString(""));
    QCOMPARE(db.tableName("usuário").value(), QString("USUÁRIO"));
    QCOMPARE(db.fields("Usuário").size(), 2);
    QCOMPARE(errorOf([&] { db.fields("usuario"); }), err::NoSuchTable); // accents matter, case does not
}

// A quoted text reads back as itself whatever it holds; a NUL, which no statement can hold, is
// refused with a message that says so instead of a broken statement.
void TestDatabase::quotedTextKeepsEveryCharacter()
{
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    // Holds what could be mistaken for syntax inside a literal: apostrophes, date marks, brackets,
    // wildcards, comment openers and a statement end. Control characters, an emoji beyond 16 bits
    // and a null QString are added.
    const QStringList textos{"D'ÁVILA",      "''",   "#01/02/2020#", "[NOME]", "*?%_", "\"a\"", "a & b",
                             "\t\r\n\x01\x1f", "-- nada", "/* x */", "; DROP", "\\", "😀 ÇÃ", QString()};
    for (const QString &t : textos) {
        // The statement passes through the translation of dialect SQL on its way, which must leave
        // the inside of a quoted text alone: #01/02/2020# has to stay text and not become a date.
        const QVariant lido = db.scalar("SELECT " + db::quote(t));
        QCOMPARE(lido.toString(), t.isNull() ? QString("") : t);
        // The quoted and the bound form must be the same value to the engine. For the null QString
        // this means that it is bound as empty text, because a comparison with Null would count 0.
        QCOMPARE(db.scalar("SELECT COUNT(*) WHERE " + db::quote(t) + " = ?", {t}).toInt(), 1);
    }
    // Joined from parts because a literal with a zero inside could end there. The result has 8
    // characters: 3, the NUL and 4.
    const QString nulo = QStringLiteral("CLI") + QChar(0) + QStringLiteral("ENTE");
    try {
        db::quote(nulo);
        QFAIL("a NUL was quoted");
    } catch (const EngineError &e) {
        QCOMPARE(e.number(), err::Syntax);
        QVERIFY2(e.description().contains("caractere nulo"), qPrintable(e.description()));
    }
    db.execute("CREATE TABLE T (A TEXT(20))");
    db.execute("INSERT INTO T (A) VALUES (?)", {nulo}); // bound, it is stored whole
    QCOMPARE(db.scalar("SELECT A FROM T WHERE A = ?", {nulo}).toString(), nulo);
}

void TestDatabase::textComparesWithoutCaseAndSortsAccentsWithBase()
{
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    db.execute("CREATE TABLE CLIENTES (NOME TEXT (50))");
    // Pairs that differ by accent (alvaro, ÁLVARO) or nearly so (CARLA, çarlos) are mixed in case
    // and out of order, so that a sort by character code would give another result.
    const QStringList names{"ZÉLIA", "Érica",  "bruno",   "ÁLVARO", "çarlos",
                            "Ana",   "alvaro", "Eduardo", "CARLA"};
    for (const QString &n : names)
        db.execute("INSERT INTO CLIENTES (NOME) VALUES (?)", {n});
    QStringList sorted;
    for (const auto &row : db.select("SELECT Nome FROM Clientes ORDER BY Nome").values)
        sorted << row[0].toString();
    // Base letters decide first and case is ignored: çarlos follows CARLA because o comes after a,
    // not because of the cedilla. Where the base letters are equal, as in alvaro and ÁLVARO, the
    // one without the accent goes first.
    QCOMPARE(sorted, (QStringList{"alvaro", "ÁLVARO", "Ana", "bruno", "CARLA", "çarlos", "Eduardo", "Érica",
                                  "ZÉLIA"}));
    QCOMPARE(db.select("SELECT * FROM CLIENTES WHERE NOME = 'ANA'").count(), 1);
    QCOMPARE(db.select("SELECT * FROM CLIENTES WHERE NOME = ?", {"zélia"}).count(), 1);
    QCOMPARE(db.select("SELECT * FROM CLIENTES WHERE NOME = 'ALVARO'").count(), 1); // accents count
    // The star is the wildcard here, and the accent counts: Érica matches, Eduardo does not.
    QCOMPARE(db.select("SELECT * FROM CLIENTES WHERE NOME LIKE 'É*'").count(), 1);
    // The five are ÁLVARO, alvaro, çarlos, CARLA and Eduardo.
    QCOMPARE(db.select("SELECT * FROM CLIENTES WHERE NOME LIKE '*AR*'").count(), 5);
    db.execute("INSERT INTO CLIENTES (NOME) VALUES ('ANA')");
    // Ten rows are stored, but Ana and ANA fall into one group, which leaves the nine names of the
    // list.
    QCOMPARE(db.select("SELECT NOME FROM CLIENTES GROUP BY NOME").count(),
             names.size()); // Ana and ANA: one group
}

void TestDatabase::queryTextRoundTripAndReplace()
{
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    db.execute("CREATE TABLE CONTAS_FLUXO (CONTA TEXT (3))");
    db.execute("ALTER TABLE CONTAS_FLUXO ADD COLUMN [DC] TEXT (1);");
    db.execute("ALTER TABLE CONTAS_FLUXO ADD COLUMN [VALOR] CURRENCY;");
    // The double blanks and the closing semicolon are part of the test: the stored text has to
    // come back exactly as it was given.
    const QString creditos =
        "SELECT CONTAS_FLUXO.CONTA AS CONTA, SUM(CONTAS_FLUXO.VALOR) AS CREDITOS, COUNT(*) AS "
        "LANCAMENTOS  FROM CONTAS_FLUXO  WHERE CONTAS_FLUXO.DC='C'  GROUP BY CONTAS_FLUXO.CONTA;";
    db.createQuery("CONTAS_CREDITOS", creditos);
    QCOMPARE(db.queries().size(), 1);
    QCOMPARE(db.queries()[0].sql, creditos);
    QCOMPARE(errorOf([&] { db.createQuery("contas_creditos", "SELECT 1;"); }), err::QueryExists);
    // Two credits and one debit for account 001. The query picks the credits, so it must give 0.3
    // and a count of 2; the debit of 5 is kept for the replaced query.
    db.execute(
        "INSERT INTO CONTAS_FLUXO (CONTA, DC, VALOR) VALUES ('001','C',0.1), ('001','C',0.2), ('001','D',5)");
    const db::Rows r = db.select("Select * From Contas_Creditos Where Conta='001'");
    QCOMPARE(r.count(), 1);
    QCOMPARE(r.at(0, "CREDITOS").toDouble(), 0.3);
    QCOMPARE(r.at(0, "lancamentos").toInt(), 2);
    // The name lookup covers saved queries as well as tables.
    QCOMPARE(db.tableName("contas_creditos").value(), QString("CONTAS_CREDITOS"));
    // Lower-casing turns 'C' into 'c', which is then replaced by 'd'. The rows hold 'D', so the
    // sum of 5 further down also shows that the filter ignores case.
    const QString debitos = creditos.toLower().replace("'c'", "'d'");
    db.replaceQuery("CONTAS_CREDITOS", debitos);
    QCOMPARE(db.queries()[0].sql, debitos);
    QCOMPARE(db.select("Select * From Contas_Creditos").at(0, "creditos").toDouble(), 5.0);
    // A replacement that does not compile leaves the old query in place.
    QVERIFY(errorOf([&] { db.replaceQuery("CONTAS_CREDITOS", "SELECT FROM WHERE;"); }) != 0);
    QCOMPARE(db.queries()[0].sql, debitos);
    db.deleteQuery("Contas_Creditos");
    QVERIFY(db.queries().isEmpty());
    // A query that is already gone is reported as NoSuchField, not as NoSuchTable.
    QCOMPARE(errorOf([&] { db.deleteQuery("CONTAS_CREDITOS"); }), err::NoSuchField);
}

void TestDatabase::renamesIncludingCaseOnly()
{
    TempFolder dir;
    Database db = Database::create(dir.file("USER.MDB"));
    db.execute("CREATE TABLE Usuário (Usu_Nome TEXT(50))");
    db.execute("CREATE UNIQUE INDEX IdxNome ON Usuário (Usu_Nome) WITH DISALLOW NULL");
    db.createQuery("qUsuarios", "select usu_nome from usuário order by usu_nome;");
    db.execute("INSERT INTO Usuário (Usu_Nome) VALUES ('Tessar')");
    // The upper-casing renames every table, column and query to its upper case.
    db.renameTable("Usuário", "USUÁRIO");
    // Old and new name are equal when case is ignored, so the check for a name that is already
    // taken must not trip over the column itself.
    db.renameField("USUÁRIO", "Usu_Nome", "USU_NOME");
    db.renameQuery("qUsuarios", "QUSUARIOS");
    db.replaceQuery("QUSUARIOS", "SELECT USU_NOME FROM USUÁRIO ORDER BY USU_NOME;");
    QCOMPARE(db.tables().last().name, QString("USUÁRIO"));
    QCOMPARE(db.fields("usuário")[0].name, QString("USU_NOME"));
    // The width and the column list of the index are looked up under the new names; both have to
    // move with the rename.
    QCOMPARE(db.fields("usuário")[0].size, 50);
    QCOMPARE(db.indexes("USUÁRIO")[0].columns, QStringList{"USU_NOME"});
    QCOMPARE(db.queries()[0].name, QString("QUSUARIOS"));
    QCOMPARE(db.scalar("SELECT * FROM qusuarios").toString(), QString("Tessar"));
    // The rules follow the renamed column.
    QCOMPARE(errorOf([&] { db.execute("INSERT INTO USUÁRIO (USU_NOME) VALUES (NULL)"); }), err::NullInIndex);
    // One character more than the width of 50. The rule has to be enforced by the engine and not
    // merely still be listed by fields.
    QCOMPARE(errorOf([&] { db.execute("INSERT INTO USUÁRIO (USU_NOME) VALUES (?)", {QString(51, 'x')}); }),
             err::TextTooLong);
    // A change to a really different name has to keep the rows too; the one row is counted next.
    db.renameTable("USUÁRIO", "EMPRESA");
    QCOMPARE(db.select("SELECT * FROM EMPRESA").count(), 1);
    QCOMPARE(errorOf([&] { db.renameTable("NADA", "X"); }), err::NoSuchTable);
    db.execute("CREATE TABLE OUTRA (A LONG)");
    // The clash is found without regard to case, as it is when a table is created.
    QCOMPARE(errorOf([&] { db.renameTable("OUTRA", "empresa"); }), err::ObjectExists);
    QCOMPARE(errorOf([&] { db.renameField("EMPRESA", "NADA", "X"); }), err::NoSuchField);
}

void TestDatabase::schemaChangeAndCatalogueAreAtomic()
{
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    db.execute("CREATE TABLE T (A TEXT (5))");
    db.execute("INSERT INTO T (A) VALUES ('x'), ('x')");
    // The index fails on the duplicates: neither it nor its catalogue row remains.
    QCOMPARE(errorOf([&] { db.execute("CREATE UNIQUE INDEX IDXA ON T (A)"); }), err::Duplicate);
    QVERIFY(db.indexes("T").isEmpty());
    QCOMPARE(db.scalar("SELECT count(*) FROM MSysCatalogo WHERE TIPO='I'").toInt(), 0);
    // A schema change inside a transaction that is rolled back leaves neither table nor catalogue rows.
    db.beginTransaction();
    db.execute("CREATE TABLE U (B TEXT (2))");
    db.rollback();
    // A table that is not found gives an empty result here rather than an error.
    QVERIFY(!db.tableName("U"));
    QCOMPARE(db.scalar("SELECT count(*) FROM MSysCatalogo WHERE TABELA='U'").toInt(), 0);
    // Succeeds only if the rollback removed both the table and its catalogue rows; leftovers of
    // either would stand in the way of the same name.
    db.execute("CREATE TABLE U (B TEXT (2))");
    QCOMPARE(db.fields("U")[0].size, 2);
}

void TestDatabase::transactionsNestAndRollBack()
{
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    db.execute("CREATE TABLE T (A LONG)");
    // The first insert works and the second names a missing table. inTransaction has to undo the
    // first and still let the exception through to the caller.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, db::inTransaction(db, [&] {
                                 db.execute("INSERT INTO T (A) VALUES (1)");
                                 db.execute("INSERT INTO NADA (A) VALUES (1)");
                             }));
    QCOMPARE(db.scalar("SELECT count(*) FROM T").toInt(), 0);
    QCOMPARE(db.transactionDepth(), 0);
    db::inTransaction(db, [&] {
        db.execute("INSERT INTO T (A) VALUES (1)");
        // Catches the exception inside the outer transaction, so that the inner level alone is
        // undone and the outer one carries on.
        try {
            db::inTransaction(db, [&] {
                db.execute("INSERT INTO T (A) VALUES (2)");
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error &) {
        }
        // The inner failure must take back one level, not the whole transaction: a depth of 0
        // would mean that row 1 was lost as well.
        QCOMPARE(db.transactionDepth(), 1);
        db::inTransaction(db, [&] { db.execute("INSERT INTO T (A) VALUES (3)"); });
    });
    // Row 1 comes from the outer level and row 3 from the second inner one. Row 2 went with the
    // inner failure.
    QCOMPARE(db.scalar("SELECT group_concat(A) FROM T").toString(), QString("1,3"));
    QCOMPARE(errorOf([&] { db.commit(); }), err::NoTransaction);
}

void TestDatabase::moneySumIsExact()
{
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    db.execute("CREATE TABLE CHEQUES_RECEBIDOS (VALOR CURRENCY)");
    // Goes through the raw handle as one statement, which SQLite runs as one transaction, so a
    // million rows are made without a million calls.
    sqlite3_exec(db::detail::rawHandle(db),
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                 "INSERT INTO CHEQUES_RECEBIDOS (VALOR) SELECT 0.01 FROM n",
                 nullptr, nullptr, nullptr);
    const QVariant total = db.scalar("Select Sum(Valor) as Total From Cheques_Recebidos");
    // A million times 0.01 is 10000, or 100000000 ten-thousandths. Adding 0.01 as a double that
    // often drifts away from the exact total, so the sum has to be built from whole units.
    QCOMPARE(Currency::fromVariant(total)->raw(), 100000000);
    QCOMPARE(total.toDouble(), 10000.0);
    // Integers stay integers; doubles that are no money are added as doubles.
    QCOMPARE(db.scalar("SELECT sum(x) FROM (SELECT 1 AS x UNION ALL SELECT 2)").metaType().id(),
             QMetaType::LongLong);
    // These values are far below the fourth decimal place. Added up as money they would come to 0.
    QCOMPARE(db.scalar("SELECT sum(x) FROM (SELECT 1e-9 AS x UNION ALL SELECT 2e-9)").toDouble(), 3e-9);
    // A sum over no rows is Null and not 0, and Null arrives as an invalid QVariant.
    QVERIFY(!db.scalar("SELECT sum(VALOR) FROM CHEQUES_RECEBIDOS WHERE 0").isValid());
}

void TestDatabase::shellCanStillReadTheFile()
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty()) QSKIP("no sqlite3 shell on this machine");
    TempFolder dir;
    const QString path = dir.file("dados.mdb");
    {
        // The block closes the database before the shell starts, so the shell meets a finished
        // file that this process does not hold.
        Database db = Database::create(path);
        db.execute("CREATE TABLE CLIENTES (CODIGO TEXT (8))");
        db.execute("ALTER TABLE CLIENTES ADD COLUMN [NOME] TEXT (150)");
        db.execute("ALTER TABLE CLIENTES ADD COLUMN [LIMITE] CURRENCY");
        db.execute("ALTER TABLE CLIENTES ADD COLUMN [NASCIMENTO] DATE");
        db.execute("CREATE UNIQUE INDEX IDXCODIGO ON CLIENTES (CODIGO) WITH DISALLOW NULL");
        db.createQuery("QNOMES", "SELECT NOME FROM CLIENTES ORDER BY NOME;");
        // The engine's own index: readable by the shell, outside the catalogue and the system's index list.
        db.ensureEngineIndex("clientes", {"Nome", "limite"});
        // The same columns in another case have to lead to the index that is already there. The
        // count of 1 in sqlite_schema below proves that no second one was made.
        db.ensureEngineIndex("CLIENTES", {"NOME", "LIMITE"});
        QCOMPARE(db.indexes("CLIENTES").size(), 1);
        QCOMPARE(db.indexes("CLIENTES")[0].name, QString("IDXCODIGO"));
        // Indexes made for speed alone stay out of the catalogue, so they do not appear as indexes
        // of the user's table.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM MSysCatalogo WHERE NOME_INTERNO LIKE 'motor*'").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'motor!CLIENTES!NOME+LIMITE'").toInt(),
                 1);
        QCOMPARE(errorOf([&] { db.ensureEngineIndex("CLIENTES", {"NADA"}); }), err::NoSuchField);
        // The code is a hash taken modulo 100000000, which has at most 8 digits and therefore fits
        // TEXT (8).
        for (const char *n : {"ÁLVARO", "ana", "Érica", "BRUNO"})
            db.execute(
                "INSERT INTO CLIENTES (CODIGO, NOME, LIMITE, NASCIMENTO) VALUES (?, ?, 10.5, #12/31/1999#)",
                {QString::number(qHash(QString(n)) % 100000000), QString::fromUtf8(n)});
    }
    QProcess p;
    // The shell knows nothing but SQLite's built-in functions and collations. If the table, its
    // indexes or its rules needed one registered by the layer, these statements would end in a
    // message on the error output, which has to stay empty.
    p.start(shell,
            {path, "PRAGMA integrity_check; SELECT count(*) FROM CLIENTES WHERE NOME > 'A' ORDER BY NOME; "
                   "SELECT * FROM MSysCatalogo ORDER BY NOME; "
                   "INSERT INTO CLIENTES (CODIGO, NOME, LIMITE) VALUES ('9', 'SHELL', '1,5');"});
    QVERIFY(p.waitForFinished(20000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    // The first line is the answer of the integrity check. The 4 counts the names above 'A', which
    // all four inserted ones are, with or without accent.
    QVERIFY2(out.startsWith("ok\n4\n"), qPrintable(out));
    Database db = Database::open(path);
    // The shell wrote the amount as the text '1,5'. It has to be the number 1.5 when read here,
    // although the insert did not go through the layer.
    QCOMPARE(db.scalar("SELECT LIMITE FROM CLIENTES WHERE CODIGO = '9'").toDouble(), 1.5);
}

// Makes a main function with a QCoreApplication, so the tests need no display. The class
// declaration is enough for it, which is why test bodies can follow.
QTEST_GUILESS_MAIN(TestDatabase)
// A statement prepared before a schema change, by this connection or another program's, must never run
// its old plan: the same text afterwards reads the new columns.
void TestDatabase::cachedStatementSeesTheNewSchema_data()
{
    QTest::addColumn<bool>("otherProgram");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("columns");
    const QString add = "ALTER TABLE T ADD COLUMN B TEXT (5)";
    // Puts a new column in front of A. A plan kept from before would still read the first column
    // as A and give one column instead of two.
    const QString recreate = "DROP TABLE T;CREATE TABLE T (C LONG, A TEXT (5))";
    QTest::newRow("added column") << false << add << QStringList{"A", "B"};
    QTest::newRow("table made again") << false << recreate << QStringList{"C", "A"};
    // This change bypasses the layer, so the column has no entry in the catalogue. It has to show
    // up in the result all the same.
    QTest::newRow("added by another program") << true << "ALTER TABLE T ADD COLUMN B TEXT" << QStringList{"A", "B"};
}

void TestDatabase::cachedStatementSeesTheNewSchema()
{
    QFETCH(bool, otherProgram);
    QFETCH(QString, change);
    QFETCH(QStringList, columns);
    TempFolder dir;
    const QString path = dir.file("dados.mdb");
    Database db = Database::create(path);
    db.execute("CREATE TABLE T (A TEXT (5))");
    db.execute("INSERT INTO T (A) VALUES ('x')");
    const QString sql = "SELECT * FROM T";
    QCOMPARE(db.select(sql).columns, QStringList{"A"});
    QCOMPARE(db.select(sql).columns, QStringList{"A"}); // now from the cache
    if (otherProgram) {
        // Lives in this block only, so the other program's connection is closed again before our
        // handle reads.
        RawConnection other(path);
        QCOMPARE(other.exec(change.toUtf8().constData()), SQLITE_OK);
    } else {
        // The layer is handed one statement at a time, whereas the raw connection above can take a
        // whole list.
        for (const QString &s : change.split(';'))
            db.execute(s);
    }
    // The text is the same as in the two calls before the change, so the cached statement is the
    // one that would be found.
    QCOMPARE(db.select(sql).columns, columns);
    // Writing has to follow the new schema as well: in the table that was made again, A is the
    // second column.
    db.execute("INSERT INTO T (A) VALUES ('y')");
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM T WHERE A = 'y'").toInt(), 1);
}

// A statement that threw in the middle of its rows, or was left with values bound, is reset before its
// next use: it starts from the first row and binds nothing left over.
void TestDatabase::cachedStatementStartsAfreshAfterAFailure()
{
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    db.execute("CREATE TABLE T (N LONG, D TEXT (20))");
    // Row 2 holds no date. CDate therefore succeeds for row 1 and fails for row 2, which stops the
    // statement in the middle of its rows.
    db.execute("INSERT INTO T VALUES (1, '01/02/2020'), (2, 'nada'), (3, '03/04/2020')");
    const QString sql = "SELECT N, CDate(D) FROM T WHERE N >= ? ORDER BY N";
    QVERIFY(errorOf([&] { db.select(sql, {1}); }) != 0);
    // Starting at 3 leaves out the bad row. If the old value 1 were still bound or the statement
    // went on from where it stopped, the result would not be row 3 alone.
    const db::Rows r = db.select(sql, {3});
    QCOMPARE(r.count(), 1);
    QCOMPARE(r.values[0][0].toInt(), 3);
    // Failing once more after a success shows that the new value is bound and that the rows are
    // read from the start again.
    QVERIFY(errorOf([&] { db.select(sql, {1}); }) != 0);

    db::Connection &c = *db::detail::connectionOf(db);
    const QString bound = "SELECT ?";
    {
        // Leaves the block with 42 bound and its row only just fetched, which is the state in
        // which the statement goes back to the cache.
        db::detail::Statement st(c, bound);
        st.bind({42});
        QVERIFY(st.step());
    }
    // The same text should get the prepared statement just given back. SQLite keeps bound values
    // across a reset, so they have to be cleared separately; an unbound parameter then reads as
    // Null.
    db::detail::Statement again(c, bound);
    QVERIFY(again.step());
    QCOMPARE(sqlite3_column_type(again.get(), 0), SQLITE_NULL);
}

void TestDatabase::statementCacheIsBoundedAndEmptiedBySchemaChanges()
{
    TempFolder dir;
    Database db = Database::create(dir.file("dados.mdb"));
    db.execute("CREATE TABLE T (N LONG)");
    db::Connection &c = *db::detail::connectionOf(db);
    // The number in the text makes each statement a different one, so three times as many are
    // asked for as the cache can hold.
    for (int i = 0; i < 3 * db::detail::StatementCache::Capacity; ++i)
        db.scalar(QString("SELECT %1 FROM T").arg(i));
    QCOMPARE(c.statements.size(), db::detail::StatementCache::Capacity);
    // Counts the statements that SQLite itself still holds for the connection. This catches one
    // that was dropped from the cache but never finalized, which the size of the cache cannot
    // show.
    auto prepared = [&] {
        int n = 0;
        for (sqlite3_stmt *s = sqlite3_next_stmt(db::detail::rawHandle(db), nullptr); s;
             s = sqlite3_next_stmt(db::detail::rawHandle(db), s))
            ++n;
        return n;
    };
    QVERIFY(prepared() <= db::detail::StatementCache::Capacity + 1); // the cache's and the schema probe's
    // A schema change makes the cached plans outdated, so the cache has to be emptied and the
    // statements in it released.
    db.execute("CREATE INDEX IX ON T (N)");
    // What the index's own catalogue change prepared after the schema changed, at most.
    QVERIFY(c.statements.size() < 20);
    // What SQLite holds has to be the cached statements and the schema probe, with nothing left
    // over from before the change.
    QCOMPARE(prepared(), c.statements.size() + 1);
}

#include "tst_database.moc"
