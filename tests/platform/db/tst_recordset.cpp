/*
 * Exercises db::Recordset, and the grid model built on it, against real database files: moving,
 * searching, bookmarks, edits, refusals, and changes made by a second connection while a set is
 * open. Tests that only read share one database of 100,000 cheques, filled once; tests that write
 * build a small one of their own. Both come from createSchema followed by fillCheques, which
 * derives a cheque's values from its code, so the expected results can be worked out by
 * arithmetic. Errors are compared by number through engineError, where 0 means that nothing was
 * thrown.
 */
#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <sqlite3.h>

#include <functional>
#include <memory>

#include "TempFolder.h"

using db::Currency;
using db::Database;
using db::EngineError;
using db::Recordset;

namespace
{

// The cheques the tests read: CODIGO 1..n; every fifth is open ("AB"), SACADO alternates
// SILVA/SOUZA with the code, VALOR is code + 0.5, the client is one of three.
void createSchema(Database &db)
{
    db.execute("CREATE TABLE CLIENTES (CODIGO TEXT (8), NOME TEXT (150), INTERNET TEXT (50))");
    db.execute("CREATE UNIQUE INDEX IDXCODIGO ON CLIENTES (CODIGO) WITH DISALLOW NULL");
    // INTERNET is left without this permission on purpose: the "zero length" refusal needs a text
    // column that rejects the empty text.
    db.setAllowZeroLength("CLIENTES", "CODIGO", true);
    db.setAllowZeroLength("CLIENTES", "NOME", true);
    db.execute("CREATE TABLE CHEQUES_RECEBIDOS (CODIGO LONG, RESPONSAVEL TEXT (8), SACADO TEXT (50), "
               "CHEQUE TEXT (15), VENC_REAL DATE, VALOR CURRENCY, STATUS TEXT (2))");
    db.execute("CREATE UNIQUE INDEX IDXCODIGO ON CHEQUES_RECEBIDOS (CODIGO) WITH DISALLOW NULL");
    // The edit tests store an empty text in SACADO, which needs this permission.
    for (const char *f : {"RESPONSAVEL", "SACADO", "CHEQUE", "STATUS"})
        db.setAllowZeroLength("CHEQUES_RECEBIDOS", f, true);
    // The code is padded to eight digits, 1 becoming '00000001', to match the printf('%08d') that
    // fillCheques uses for RESPONSAVEL. If the two differed, the inner join in BaseList would find
    // no client.
    for (int i = 1; i <= 3; ++i)
        db.execute("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)",
                   {QString("%1").arg(i, 8, 10, QChar('0')), QString("CLIENTE %1").arg(i)});
}

// One recursive statement makes the rows 1 to rows. The formulas are what the tests count on: code
// 5 gets client 5 % 3 + 1 = 3 and status AB, and code 366 gets the date 366 % 365 = 1 day after 1
// January. The client and date formulas use the remainder, so they repeat every 3 and every 365
// codes. createSchema must have run first.
void fillCheques(Database &db, int rows)
{
    db::inTransaction(db, [&] {
        char *msg = nullptr;
        const QByteArray sql =
            QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, SACADO, CHEQUE, VENC_REAL, VALOR, "
                    "STATUS) "
                    "SELECT i, printf('%08d', i % 3 + 1), CASE i % 2 WHEN 0 THEN 'SILVA ' ELSE 'SOUZA ' END "
                    "|| i, "
                    "printf('%06d', i), date('2024-01-01', '+' || (i % 365) || ' days'), i + 0.5, "
                    "CASE i % 5 WHEN 0 THEN 'AB' WHEN 1 THEN 'LI' WHEN 2 THEN 'PR' WHEN 3 THEN 'RE' ELSE "
                    "'RA' END "
                    "FROM n")
                .arg(rows)
                .toUtf8();
        // Goes straight to SQLite on the raw handle, so the SQL is in SQLite's own form and does
        // not pass through the dialect.
        const int rc = sqlite3_exec(db::detail::rawHandle(db), sql.constData(), nullptr, nullptr, &msg);
        // The message is copied before it is freed, as it belongs to SQLite; sqlite3_free accepts
        // null, which is what msg stays on success.
        const QString err = msg ? QString::fromUtf8(msg) : QString();
        sqlite3_free(msg);
        if (rc != SQLITE_OK) QFAIL(qPrintable(err));
    });
}

// Another program on the same file: its own connection, which gives up at once on a lock.
struct OtherProgram {
    sqlite3 *h = nullptr;
    explicit OtherProgram(const QString &path)
    {
        // Opens an existing file for writing and does not create one, so a wrong path cannot
        // quietly give an empty database.
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        // With no waiting time, a lock held by the set under test comes back at once as an error
        // code instead of being hidden by a retry.
        sqlite3_busy_timeout(h, 0);
    }
    ~OtherProgram() { sqlite3_close(h); }
    // Accepts several statements separated by semicolons and stops at the first that fails,
    // returning its code; SQLITE_OK means they all ran.
    int exec(const char *sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }
    // Describes the most recent call on this connection, so read it before running anything else
    // on it.
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(h)); }
};

// Catches EngineError alone; an exception of another type passes through and fails the test. The 0
// for "nothing thrown" lets a data table hold accepted and refused calls in one column.
int engineError(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EngineError &e) {
        return e.number();
    }
    return 0;
}

// Has no WHERE or ORDER BY, so that tests can append their own with a leading blank or use the
// join as it stands. Code and status come from the cheques and the name from the clients, which is
// what the read-only field test needs.
const QString BaseList =
    "Select Cheques_Recebidos.Responsavel, Clientes.Nome, Cheques_Recebidos.Sacado, Cheques_Recebidos.Valor, "
    "Cheques_Recebidos.Status, Cheques_Recebidos.Codigo From Cheques_Recebidos INNER JOIN Clientes ON "
    "Cheques_Recebidos.Responsavel = Clientes.Codigo";

} // namespace

class tst_Recordset : public QObject
{
    Q_OBJECT

    TempFolder m_bigFolder;
    // Declared after its folder so that it is destroyed first, before the folder that holds its
    // file.
    Database m_big; // 100,000 cheques, only read
    // Some expectations repeat numbers that follow from this one, such as 20000 open cheques or
    // the step M99998, and need changing along with it.
    static constexpr int BigRows = 100000;

    // A private database for one test run, so writes cannot reach another test or another data
    // row. The folder is declared before the database and therefore outlives it.
    struct Small {
        TempFolder folder;
        Database db;
        explicit Small(int rows)
        {
            db = Database::open(folder.touch("dados.mdb"));
            createSchema(db);
            fillCheques(db, rows);
        }
    };

  private slots:
    void initTestCase()
    {
        m_big = Database::open(m_bigFolder.touch("dados.mdb"));
        createSchema(m_big);
        fillCheques(m_big, BigRows);
    }

    // Positions count from 0 and codes from 1, so M50000 lands on code 50001. M99998N goes to the
    // last but one place and then to the last.
    void navigation_data()
    {
        QTest::addColumn<QString>("steps"); // F first, L last, N next, P previous, M<n> to a position
        QTest::addColumn<int>("codigo");    // 0: no current row
        QTest::addColumn<bool>("bof");
        QTest::addColumn<bool>("eof");
        QTest::newRow("opened") << "" << 1 << false << false;
        QTest::newRow("last") << "L" << BigRows << false << false;
        QTest::newRow("last, previous") << "LP" << BigRows - 1 << false << false;
        QTest::newRow("past the end") << "LN" << 0 << false << true;
        // Moving on from EOF stays at EOF without an error; one step back from there reaches the
        // last row again.
        QTest::newRow("past the end stays") << "LNN" << 0 << false << true;
        QTest::newRow("back from the end") << "LNP" << BigRows << false << false;
        QTest::newRow("before the start") << "FP" << 0 << true << false;
        QTest::newRow("forward from before") << "FPN" << 1 << false << false;
        QTest::newRow("absolute") << "M50000" << 50001 << false << false;
        QTest::newRow("absolute, next") << "M99998N" << BigRows << false << false;
    }
    void navigation()
    {
        QFETCH(QString, steps);
        QFETCH(int, codigo);
        QFETCH(bool, bof);
        QFETCH(bool, eof);
        Recordset rs(m_big, "cheques_recebidos");
        // The full count is known as soon as the set opens, before any move to the end.
        QCOMPARE(rs.recordCount(), BigRows);
        for (int i = 0; i < steps.size(); ++i) {
            switch (steps[i].toLatin1()) {
            case 'F':
                rs.moveFirst();
                break;
            case 'L':
                rs.moveLast();
                break;
            case 'N':
                rs.moveNext();
                break;
            case 'P':
                rs.movePrevious();
                break;
            case 'M': {
                // Reads the digits after M: in "M99998N" j stops at 6, on the N, and the number is
                // the five characters between.
                int j = i + 1;
                while (j < steps.size() && steps[j].isDigit())
                    ++j;
                rs.move(steps.mid(i + 1, j - i - 1).toInt());
                // The loop adds one itself, so i is left on the last digit; setting it to j would
                // skip the step that follows the number.
                i = j - 1;
                break;
            }
            }
        }
        QCOMPARE(rs.bof(), bof);
        QCOMPARE(rs.eof(), eof);
        if (codigo) {
            QCOMPARE(rs.value("Codigo").toInt(), codigo);
            QCOMPARE(rs.absolutePosition(), codigo - 1);
        } else {
            // Before the first row or past the last, the position is -1 and reading a field throws
            // instead of giving an empty value.
            QCOMPARE(rs.absolutePosition(), -1);
            QCOMPARE(engineError([&] { rs.value("CODIGO"); }), db::err::NoCurrentRecord);
        }
    }

    void sources_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first"); // CODIGO of the first and last rows
        QTest::addColumn<int>("last");
        // Codes above 99990 are 99991 to 100000, ten rows, read from the highest down.
        QTest::newRow("ordered, with a parameter")
            << "SELECT * FROM Cheques_Recebidos WHERE Codigo > ? ORDER BY Codigo DESC" << QVariantList{99990}
            << 10 << 100000 << 99991;
        // One cheque in five is open, 100000 / 5 = 20000, and the first of them is code 5.
        QTest::newRow("the cheque list")
            << BaseList + " WHERE Cheques_Recebidos.Status='AB' Order By Cheques_Recebidos.Codigo"
            << QVariantList{} << 20000 << 5 << 100000;
        // The column is known in the set by its alias alone, so the test has to ask for C instead
        // of CODIGO, and the set must still accept writes.
        QTest::newRow("order by an alias")
            << "SELECT Codigo AS C, Valor FROM Cheques_Recebidos WHERE Codigo <= 3 "
               "ORDER BY C DESC"
            << QVariantList{} << 3 << 3 << 1;
        QTest::newRow("empty") << "SELECT * FROM CHEQUES_RECEBIDOS WHERE 1 = 0" << QVariantList{} << 0 << 0
                               << 0;
    }
    void sources()
    {
        QFETCH(QString, source);
        QFETCH(QVariantList, params);
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(int, last);
        Recordset rs(m_big, source, params);
        // Holds for the join, the aliased column and the empty result alike.
        QVERIFY(rs.updatable());
        QCOMPARE(rs.recordCount(), count);
        QVERIFY(rs.fieldIndex("CODIGO") >= 0 || rs.fieldIndex("C") >= 0);
        // An empty set is at BOF and EOF at the same time, and moving to its first or last row
        // must neither throw nor change that.
        if (count == 0) {
            QVERIFY(rs.bof() && rs.eof());
            rs.moveFirst();
            rs.moveLast();
            QVERIFY(rs.bof() && rs.eof());
            return;
        }
        const QString code = rs.fieldIndex("C") >= 0 ? "C" : "CODIGO";
        QCOMPARE(rs.value(code).toInt(), first);
        rs.moveLast();
        QCOMPARE(rs.value(code).toInt(), last);
    }

    void findFirst_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<int>("codigo"); // 0: no match
        const QString table = "CHEQUES_RECEBIDOS";
        QTest::newRow("a code") << table << "CODIGO = 77777" << QVariantList{} << 77777;
        QTest::newRow("a bound code") << table << "Codigo = ?" << QVariantList{4242} << 4242;
        // Odd codes are SOUZA, so the match is the very first row.
        QTest::newRow("dialect LIKE, any case") << table << "SACADO LIKE 'souza*'" << QVariantList{} << 1;
        // Open cheques above 99990 are 99995 and 100000; the search must give the first in the
        // set's order.
        QTest::newRow("two conditions")
            << table << "CODIGO > 99990 AND STATUS = 'AB'" << QVariantList{} << 99995;
        // "First" follows the order of the set, not the codes: going down from 100000, the first
        // code below 50 is 49.
        QTest::newRow("first from the top of the order")
            << "SELECT * FROM CHEQUES_RECEBIDOS ORDER BY CODIGO DESC"
            << "CODIGO < 50" << QVariantList{} << 49;
        // CLIENTE 3 needs a code whose remainder by 3 is 2, and the pattern needs a 1 as the last
        // digit but one. Code 10 fits the pattern but belongs to client 2, so 11 is the first to
        // meet both.
        QTest::newRow("over the join")
            << BaseList << "Nome = 'CLIENTE 3' AND Sacado LIKE '*1?'" << QVariantList{} << 11;
        // The condition is dd/mm text, so this is 2 January. Code 1 has that date too; the second
        // condition moves the match on to 366.
        QTest::newRow("a date as the dialect writes it")
            << table << "VENC_REAL = '02/01/2024' AND CODIGO > 300" << QVariantList{} << 366;
        QTest::newRow("a name qualified by its table")
            << BaseList << "Clientes.Nome = 'cliente 2'" << QVariantList{} << 1;
        QTest::newRow("none") << table << "CODIGO = 0" << QVariantList{} << 0;
    }
    void findFirst()
    {
        QFETCH(QString, source);
        QFETCH(QString, condition);
        QFETCH(QVariantList, params);
        QFETCH(int, codigo);
        Recordset rs(m_big, source);
        // Starts away from the top, so a search that began at the current row would miss code 1 or
        // 4, and a failed search has a distinct place to stay on.
        rs.move(10);
        const int before = rs.value("CODIGO").toInt();
        QCOMPARE(rs.findFirst(condition, params), codigo != 0);
        QCOMPARE(rs.noMatch(), codigo == 0);
        // Without a match the current row does not move, so a caller can go on using it after
        // testing noMatch().
        QCOMPARE(rs.value("CODIGO").toInt(), codigo ? codigo : before);
    }

    void bookmarkRoundTrip()
    {
        Recordset rs(m_big, "SELECT * FROM CHEQUES_RECEBIDOS WHERE STATUS = 'LI' ORDER BY VALOR DESC");
        rs.move(4241);
        const int codigo = rs.value("CODIGO").toInt();
        const Recordset::Bookmark mark = rs.bookmark();
        rs.moveLast();
        // First restored within the same opening of the set, then again after requery() has put
        // the set back on its first row.
        rs.setBookmark(mark);
        QCOMPARE(rs.value("CODIGO").toInt(), codigo);
        rs.requery();
        QCOMPARE(rs.absolutePosition(), 0);
        rs.setBookmark(mark); // the row is still in the set after a requery
        QCOMPARE(rs.value("CODIGO").toInt(), codigo);
        // Neither a made-up value of eight bytes nor a single byte is accepted, and the refused
        // calls leave the current row where it was, as the last line checks.
        QCOMPARE(engineError([&] { rs.setBookmark(QByteArray(8, '\x7f')); }), db::err::InvalidBookmark);
        QCOMPARE(engineError([&] { rs.setBookmark("x"); }), db::err::InvalidBookmark);
        QCOMPARE(rs.value("CODIGO").toInt(), codigo);
    }

    void values()
    {
        Recordset rs(m_big, "CHEQUES_RECEBIDOS");
        // Position 1028 is code 1029: VALOR 1029.5, an odd code and so SOUZA, and a date 1029 %
        // 365 = 299 days after 1 January.
        rs.move(1028);
        QCOMPARE(rs.value("VALOR").toDouble(), 1029.5);
        // The raw value of a Currency counts ten-thousandths: 1029.5 x 10000 = 10295000.
        QCOMPARE(rs.currency("valor"), Currency::fromRaw(10295000));
        QCOMPARE(rs.value("VENC_REAL"), QVariant(QDate(2024, 1, 1).addDays(1029 % 365)));
        QCOMPARE(rs.value("SACADO").toString(), QString("SOUZA 1029"));
        QCOMPARE(engineError([&] { rs.value("NAO_EXISTE"); }), db::err::NoSuchField);
        // Setting a field needs edit() or addNew() first.
        QCOMPARE(engineError([&] { rs.setValue("SACADO", "X"); }), db::err::UpdateWithoutEdit);
    }

    void editAndSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored"); // as a fresh set reads it back
        QTest::newRow("a quote and an accent") << "SACADO" << QVariant("D'ÁVILA") << QVariant("D'ÁVILA");
        QTest::newRow("the empty text") << "SACADO" << QVariant("") << QVariant("");
        QTest::newRow("Null") << "SACADO" << QVariant() << QVariant();
        QTest::newRow("money") << "VALOR" << QVariant::fromValue(Currency::fromRaw(10295000))
                               << QVariant(1029.5);
        // Text typed the Brazilian way is converted on the way in, so "1.029,50" is stored as the
        // number 1029.5.
        QTest::newRow("money as typed") << "VALOR" << QVariant("1.029,50") << QVariant(1029.5);
        QTest::newRow("a date") << "VENC_REAL" << QVariant(QDate(2024, 2, 29))
                                << QVariant(QDate(2024, 2, 29));
        // Typed text is read day first: 1 March, not 3 January.
        QTest::newRow("a date as typed")
            << "VENC_REAL" << QVariant("01/03/2024") << QVariant(QDate(2024, 3, 1));
    }
    void editAndSave()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        Small s(10);
        {
            Recordset rs(s.db, "CHEQUES_RECEBIDOS");
            rs.move(3);
            rs.edit();
            rs.setValue(field, value);
            rs.update();
            QVERIFY(!rs.editing());
            // The same set gives the value back in its stored type straight after update(), so
            // typed text such as "01/03/2024" already reads as a date without a requery.
            QCOMPARE(rs.value(field), stored);
        }
        // A fresh set shows that the value reached the table rather than only the first set's own
        // copy, and that it went to code 4, the row at position 3.
        Recordset again(s.db, "SELECT * FROM CHEQUES_RECEBIDOS WHERE CODIGO = 4");
        QCOMPARE(again.value(field), stored);
        QCOMPARE(again.value("CODIGO").toInt(), 4);
        // Only for the row with the quote: it must be found through a doubled quote in a literal
        // and, in LIKE, through a bound pattern where it stands single. The literal is in lower
        // case, so the accented letter must match in either case.
        if (value == QVariant("D'ÁVILA")) {
            Recordset rs(s.db, "CHEQUES_RECEBIDOS");
            QVERIFY(rs.findFirst("SACADO = 'd''ávila'"));
            QCOMPARE(rs.value("CODIGO").toInt(), 4);
            QVERIFY(rs.findFirst("SACADO LIKE ?", {"*'ÁV*"}));
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("number");
        // SACADO holds 50 characters, so 51 is the shortest text that must be refused.
        QTest::newRow("too long") << "CHEQUES_RECEBIDOS"
                                  << "SACADO" << QVariant(QString(51, 'A')) << db::err::TextTooLong;
        QTest::newRow("zero length") << "CLIENTES"
                                     << "INTERNET" << QVariant("") << db::err::ZeroLength;
        QTest::newRow("null in index") << "CHEQUES_RECEBIDOS"
                                       << "CODIGO" << QVariant() << db::err::NullInIndex;
        // The edit is made on the first row, code 1, while code 2 exists in the table.
        QTest::newRow("duplicate") << "CHEQUES_RECEBIDOS"
                                   << "CODIGO" << QVariant(2) << db::err::Duplicate;
        QTest::newRow("text code duplicate") << "CLIENTES"
                                             << "CODIGO" << QVariant("00000002") << db::err::Duplicate;
    }
    void refusals()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, number);
        Small s(3);
        Recordset rs(s.db, table);
        const QVariant before = rs.value(field);
        rs.edit();
        // These values suit the column's type, so setValue takes them; the refusal comes from
        // update(), when the row is checked against the table's rules.
        rs.setValue(field, value);
        QCOMPARE(engineError([&] { rs.update(); }), number);
        QVERIFY(rs.editing()); // the typed values wait to be mended or cancelled
        rs.cancelUpdate();
        QCOMPARE(rs.value(field), before);
        // Read through a second, fresh set, to show that the refused row left nothing behind in
        // the table.
        QCOMPARE(Recordset(s.db, table).value(field), before);

        // A new row meets the same rules.
        const int rows = rs.recordCount();
        rs.addNew();
        // The new row gets an unused code, so the rule under test is the one that fails and not
        // the index on CODIGO. When CODIGO itself is the field tested, this step is left out.
        if (field != "CODIGO")
            rs.setValue("CODIGO", table == "CLIENTES" ? QVariant("00000099") : QVariant(99));
        rs.setValue(field, value);
        QCOMPARE(engineError([&] { rs.update(); }), number);
        rs.cancelUpdate();
        QCOMPARE(Recordset(s.db, table).recordCount(), rows);
    }

    void typeMismatch()
    {
        Small s(1);
        Recordset rs(s.db, "CHEQUES_RECEBIDOS");
        rs.edit();
        // Here setValue itself refuses, before any update(), because the text cannot become the
        // column's type: an empty text is not an amount, 31 February is not a date, and "1,2,3"
        // has two commas.
        for (auto [field, value] :
             {std::pair{"VALOR", "abc"}, {"VALOR", ""}, {"VENC_REAL", "31/02/2024"}, {"CODIGO", "1,2,3"}})
            QCOMPARE(engineError([&] { rs.setValue(field, value); }), db::err::DataTypeMismatch);
    }

    void addNewAndDelete()
    {
        Small s(5);
        Recordset rs(s.db, "SELECT * FROM CHEQUES_RECEBIDOS WHERE STATUS = 'AB' ORDER BY CODIGO");
        QCOMPARE(rs.recordCount(), 1);
        rs.addNew();
        rs.setValue("CODIGO", 6);
        rs.setValue("SACADO", "D'ÁVILA");
        // The new row does not satisfy the set's own WHERE and still joins it, until the requery
        // below applies the condition again.
        rs.setValue("STATUS", "LI");
        // One ten-thousandth is the smallest amount a Currency holds, so any rounding on the way
        // to the table and back would show.
        rs.setValue("VALOR", QVariant::fromValue(Currency::fromRaw(1)));
        rs.update();
        // The new row joins the set at its end and is the current row.
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.absolutePosition(), 1);
        QCOMPARE(rs.value("SACADO").toString(), QString("D'ÁVILA"));
        QCOMPARE(rs.currency("VALOR"), Currency::fromRaw(1));
        QCOMPARE(s.db.scalar("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS").toInt(), 6);

        rs.moveFirst();
        QVERIFY(rs.hasCurrentRow());
        // After the delete the set still stands on the vacated place: there is no current row, and
        // the error is RecordDeleted rather than NoCurrentRecord.
        rs.deleteCurrent();
        QVERIFY(rs.isDeleted());
        QVERIFY(!rs.hasCurrentRow());
        QCOMPARE(engineError([&] { rs.value("CODIGO"); }), db::err::RecordDeleted);
        QCOMPARE(engineError([&] { rs.edit(); }), db::err::RecordDeleted);
        QCOMPARE(s.db.scalar("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS WHERE CODIGO = 5").toInt(), 0);
        rs.moveFirst(); // skips the deleted row
        QCOMPARE(rs.value("CODIGO").toInt(), 6);
        // Code 5 was deleted and code 6 has status LI, so nothing meets the condition any more and
        // the set is empty.
        rs.requery();
        QCOMPARE(rs.recordCount(), 0);
        QVERIFY(!rs.hasCurrentRow()); // at BOF and EOF
    }

    // The checks every write makes first, in their order, and the pending edit each one drops.
    void writeChecks_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("number");
        const QString snapshot = "SELECT DISTINCT SACADO FROM CHEQUES_RECEBIDOS";
        const QString ordered = "SELECT * FROM CHEQUES_RECEBIDOS ORDER BY SACADO";
        // Both faults are present here, and the error has to be ReadOnly: whether the set can be
        // written is checked before whether there is a current row.
        QTest::newRow("snapshot edit past the end") << snapshot << true << "edit" << db::err::ReadOnly;
        QTest::newRow("snapshot delete past the end") << snapshot << true << "delete" << db::err::ReadOnly;
        QTest::newRow("snapshot add") << snapshot << false << "add" << db::err::ReadOnly;
        QTest::newRow("table edit past the end")
            << "CHEQUES_RECEBIDOS" << true << "edit" << db::err::NoCurrentRecord;
        QTest::newRow("ordered delete past the end")
            << ordered << true << "delete" << db::err::NoCurrentRecord;
        // addNew() needs no current row, so it is accepted past the end where edit() is refused.
        QTest::newRow("table add past the end") << "CHEQUES_RECEBIDOS" << true << "add" << 0;
        // The number 0 means accepted: a second write over a pending edit raises no error, and the
        // typed values are dropped without being saved.
        QTest::newRow("table edit over an edit") << "CHEQUES_RECEBIDOS" << false << "edit" << 0;
        QTest::newRow("ordered add over an edit") << ordered << false << "add" << 0;
        QTest::newRow("ordered delete over an edit") << ordered << false << "delete" << 0;
    }
    void writeChecks()
    {
        QFETCH(QString, source);
        QFETCH(bool, atEnd);
        QFETCH(QString, write);
        QFETCH(int, number);
        Small s(3);
        Recordset rs(s.db, source);
        if (atEnd) {
            rs.moveLast();
            rs.moveNext();
        } else if (rs.updatable()) {
            rs.edit();
            rs.setValue("SACADO", "PENDENTE");
        }
        QCOMPARE(engineError([&] {
                     if (write == "add")
                         rs.addNew();
                     else if (write == "edit")
                         rs.edit();
                     else
                         rs.deleteCurrent();
                 }),
                 number);
        // An accepted edit() or addNew() leaves a fresh edit open; a delete closes the pending one
        // and opens none.
        QCOMPARE(rs.editing(), number == 0 && write != "delete");
        // The new edit must start without the text typed into the dropped one, which must not have
        // reached the table either.
        if (rs.editing()) QVERIFY(rs.value("SACADO").toString() != "PENDENTE");
        QCOMPARE(s.db.scalar("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS WHERE SACADO = 'PENDENTE'").toInt(), 0);
    }

    void joinedListWritesItsTable()
    {
        // Of ten cheques, codes 5 and 10 are open, which makes the two rows of the list.
        Small s(10);
        Recordset rs(s.db,
                     BaseList + " WHERE Cheques_Recebidos.Status='AB' Order By Cheques_Recebidos.Codigo");
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.value("Nome").toString(), QString("CLIENTE 3")); // 5 % 3 + 1
        // As the settle-all walk does: each row set to "LI" and saved, then the next.
        while (!rs.eof()) {
            rs.edit();
            rs.setValue("Status", "LI");
            rs.update();
            QCOMPARE(rs.value("STATUS").toString(), QString("LI")); // stays in the set until requery
            rs.moveNext();
        }
        QCOMPARE(s.db.scalar("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS WHERE STATUS = 'AB'").toInt(), 0);
        // The loop ended at EOF, where edit() would find no current row.
        rs.moveFirst();
        rs.edit();
        // Only the cheques side of the join can be written; a field of the client's table is
        // refused as soon as it is set.
        QCOMPARE(engineError([&] { rs.setValue("Clientes.Nome", "X"); }), db::err::ReadOnly);
        rs.cancelUpdate();
        rs.requery();
        QCOMPARE(rs.recordCount(), 0);
    }

    void snapshots_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("group by")
            << "SELECT STATUS, COUNT(*) AS N, SUM(VALOR) AS TOTAL FROM CHEQUES_RECEBIDOS GROUP "
               "BY STATUS ORDER BY STATUS";
        QTest::newRow("saved query") << "qStatus";
    }
    void snapshots()
    {
        QFETCH(QString, source);
        Small s(10);
        // The saved query exists for both data rows, though one of them opens it, by a name in
        // another letter case.
        s.db.createQuery("QSTATUS",
                         "SELECT STATUS, COUNT(*) AS N, SUM(VALOR) AS TOTAL  FROM CHEQUES_RECEBIDOS  "
                         "GROUP BY STATUS  ORDER BY STATUS;");
        Recordset rs(s.db, source);
        // Grouped rows stand for no single table row, so the set is a read-only snapshot that can
        // still be moved through and searched.
        QVERIFY(!rs.updatable());
        QCOMPARE(rs.recordCount(), 5);
        QCOMPARE(rs.value("STATUS").toString(), QString("AB"));
        QVERIFY(rs.findFirst("STATUS = 'pr'"));
        // The five statuses sort as AB, LI, PR, RA, RE, which puts PR at position 2.
        QCOMPARE(rs.absolutePosition(), 2);
        QCOMPARE(rs.currency("TOTAL"), Currency::fromDouble(2.5 + 7.5)); // codes 2 and 7
        QCOMPARE(engineError([&] { rs.edit(); }), db::err::ReadOnly);
        QCOMPARE(engineError([&] { rs.addNew(); }), db::err::ReadOnly);
        OtherProgram other(s.db.path());
        // The other connection gives up at once on a lock, so success here shows that an open
        // snapshot does not hold the file.
        QCOMPARE(other.exec("UPDATE CHEQUES_RECEBIDOS SET STATUS = 'AB'"), SQLITE_OK);
        rs.requery();
        // The requery runs the grouping again: the ten cheques now share one status, so a single
        // row counts 10.
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value("N").toInt(), 10);
    }

    void snapshotOutlivesARollback()
    {
        Small s(10);
        std::unique_ptr<Recordset> rs;
        s.db.beginTransaction();
        // Created inside the transaction but held by a pointer declared outside it, to be used
        // after the rollback.
        rs = std::make_unique<Recordset>(s.db,
                                         "SELECT DISTINCT STATUS FROM CHEQUES_RECEBIDOS ORDER BY STATUS");
        s.db.rollback(); // takes the snapshot's table with it
        QCOMPARE(rs->recordCount(), 5);
        rs->moveLast();
        // The last of the five statuses in order, so moving and reading still work, not just the
        // count.
        QCOMPARE(rs->value("STATUS").toString(), QString("RE"));
    }

    void rowsDeletedElsewhere()
    {
        Small s(1000);
        Recordset rs(s.db, "SELECT * FROM CHEQUES_RECEBIDOS ORDER BY CODIGO");
        QCOMPARE(rs.value("CODIGO").toInt(), 1);
        OtherProgram other(s.db.path());
        // Removes 500 to 510 and 998 to 1000 after the set was opened. The set keeps their places,
        // so position 504 still stands for code 505.
        QCOMPARE(other.exec("DELETE FROM CHEQUES_RECEBIDOS WHERE CODIGO BETWEEN 500 AND 510 OR CODIGO > 997"),
                 SQLITE_OK);
        rs.move(498);
        QCOMPARE(rs.value("CODIGO").toInt(), 499);
        // Steps over the eleven vacated places in one move, and movePrevious() does the same on
        // the way back.
        rs.moveNext();
        QCOMPARE(rs.value("CODIGO").toInt(), 511);
        rs.movePrevious();
        QCOMPARE(rs.value("CODIGO").toInt(), 499);
        rs.moveLast();
        QCOMPARE(rs.value("CODIGO").toInt(), 997);
        // Asking by position does not skip: the place is reported as deleted, its values are
        // invalid, and the grid shows a marker in their stead.
        QVERIFY(rs.isDeletedAt(504));
        QVERIFY(!rs.valueAt(504, 0).isValid());
        db::RecordsetModel model(&rs);
        QCOMPARE(model.data(model.index(504, 1)).toString(), QString("#Excluído"));
        QVERIFY(!rs.findFirst("CODIGO = 505"));
        // Unlike moveNext(), move() to an exact position stops on the deleted row, so both kinds
        // of write must answer with RecordDeleted.
        rs.move(504);
        QCOMPARE(engineError([&] { rs.edit(); }), db::err::RecordDeleted);
        QCOMPARE(engineError([&] { rs.deleteCurrent(); }), db::err::RecordDeleted);
    }

    void largeTableReadAsReached()
    {
        Small s(70000); // more keys than the first chunk read at open
        Recordset rs(s.db, "Cheques_Recebidos");
        QCOMPARE(rs.recordCount(), 70000);
        OtherProgram other(s.db.path());
        // Changes rows the set has counted but not yet read: ten go from the middle (69001 to
        // 69010), ten from the end, and one is added beyond the last.
        QCOMPARE(
            other.exec("INSERT INTO CHEQUES_RECEBIDOS (CODIGO) VALUES (70001); DELETE FROM CHEQUES_RECEBIDOS "
                       "WHERE CODIGO BETWEEN 69001 AND 69010 OR CODIGO BETWEEN 69991 AND 70000"),
            SQLITE_OK);
        rs.move(68999);
        QCOMPARE(rs.value("CODIGO").toInt(), 69000);
        rs.moveNext(); // rows gone before they were reached are skipped
        QCOMPARE(rs.value("CODIGO").toInt(), 69011);
        QVERIFY(rs.isDeletedAt(69999));
        rs.moveLast(); // the places of the rows gone are skipped; the new row waits for a requery
        QCOMPARE(rs.value("CODIGO").toInt(), 69990);
        // The count stays as it was at opening, although twenty rows are gone and one was added.
        QCOMPARE(rs.recordCount(), 70000);
        const auto mark = rs.bookmark();
        rs.moveFirst();
        rs.setBookmark(mark);
        QCOMPARE(rs.value("CODIGO").toInt(), 69990);
        QVERIFY(rs.findFirst("CODIGO = 69500"));
        // The ten rows removed before they were reached take no place of their own, so the later
        // ones move up: code 69500 is at 69489 instead of 69499.
        QCOMPARE(rs.absolutePosition(), 69499 - 10);
        rs.addNew();
        rs.setValue("CODIGO", 80000);
        rs.update();
        QCOMPARE(rs.recordCount(), 70001);
        // An added row goes after the 70000 places counted at opening, even though the last of
        // those are empty.
        QCOMPARE(rs.absolutePosition(), 70000);
        QVERIFY(rs.findFirst("CODIGO = 80000"));
        QCOMPARE(rs.absolutePosition(), 70000);
        rs.requery();
        // The requery drops the twenty deleted rows and takes in two new ones, 70001 from the
        // other program and 80000 from this set: 69982.
        QCOMPARE(rs.recordCount(), 70000 - 20 + 2);
        rs.moveLast();
        QCOMPARE(rs.value("CODIGO").toInt(), 80000);
    }

    void gridDoesNotBlockWriters()
    {
        Small s(1000);
        Recordset rs(s.db, "CHEQUES_RECEBIDOS");
        db::RecordsetModel model(&rs);
        // Captions cover the first three columns; column 4 has none and falls back to its field
        // name, as checked further down.
        model.setCaptions({"Código", "Responsável", "Sacado"});
        QTableView view;
        view.setModel(&model);
        view.resize(600, 300);
        view.show();
        // The view must really be on screen, as otherwise it need not paint and so would not ask
        // the model for rows.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Scrolls to the middle and then to the end, handling events in between, so the grid has
        // read from several parts of the table before the other program writes.
        view.scrollTo(model.index(600, 0));
        QCoreApplication::processEvents();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();

        // Another program writes while the grid is on screen, and does not wait for a lock.
        OtherProgram other(s.db.path());
        // BEGIN IMMEDIATE asks for the write lock at once. With no waiting time on this
        // connection, a read left open by the grid could surface here as an error, whose text is
        // then shown.
        QVERIFY2(other.exec("BEGIN IMMEDIATE; UPDATE CHEQUES_RECEBIDOS SET SACADO = 'NOVO' WHERE CODIGO = 1; "
                            "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, VALOR) VALUES (1001, 1029.5); COMMIT") ==
                     SQLITE_OK,
                 qPrintable(other.error()));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QString("SOUZA 1")); // what was read stays

        // The set is read again first and the model told afterwards, so the grid takes its row
        // count from the new contents.
        rs.requery();
        model.refresh();
        QCOMPARE(model.rowCount(), 1001);
        QCOMPARE(model.data(model.index(0, 2)).toString(), QString("NOVO"));
        const int valor = rs.fieldIndex("VALOR"), venc = rs.fieldIndex("VENC_REAL");
        // Row 1000 is the cheque the other program added, shown with a grouping point and two
        // decimals.
        QCOMPARE(model.data(model.index(1000, valor)).toString(), QString("1.029,50"));
        QCOMPARE(model.data(model.index(0, venc)).toString(), QString("02/01/2024"));
        // The role may also carry a vertical alignment; the mask keeps just the horizontal bit
        // being tested.
        QCOMPARE(model.data(model.index(0, valor), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                 int(Qt::AlignRight));
        QCOMPARE(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft,
                 int(Qt::AlignLeft));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Responsável"));
        QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QString("VENC_REAL"));
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

        // The current row follows the grid and the other way round.
        QSignalSpy moved(&model, &db::RecordsetModel::currentRowChanged);
        // Row 41 is code 42. Moving through the model moves the set as well and sends the signal
        // exactly once.
        model.setCurrentRow(41);
        QCOMPARE(rs.value("CODIGO").toInt(), 42);
        QCOMPARE(moved.count(), 1);
        QVERIFY(rs.findFirst("CODIGO = 7"));
        // The other direction: the search moved the set to code 7, and the model reports row 6
        // without being told.
        QCOMPARE(model.currentRow(), 6);
        view.scrollTo(model.index(1000, 0));
        QCoreApplication::processEvents();
        // Writes once more after the grid has read further rows, to show that the file is still
        // free.
        QCOMPARE(other.exec("DELETE FROM CHEQUES_RECEBIDOS WHERE CODIGO < 10"), SQLITE_OK);
    }

    // A value computed from currency values as 12.344999999999999 is the currency 12.345, and a grid
    // (or any "0.00" display) shows it "12,35"; 0.125 shows "0,13".
    void moneyFromCurrencyColumnsShownHalfAway()
    {
        // Uses its own small table, as the amounts have to be exact values that the cheque
        // formulas do not give.
        TempFolder folder;
        Database db = Database::open(folder.touch("dados.mdb"));
        db.execute("CREATE TABLE SIMULA (ID LONG, VALOR CURRENCY, VRDESAGIO CURRENCY)");
        const Currency valor = *Currency::fromText("1234,5");
        const double juros = 12.344999999999999; // valor x taxa, as the calculation gives it
        // The first row binds a Currency and a plain double to money columns; the second writes
        // 0.125 and its negative, which lie exactly halfway between two cents.
        db.execute("INSERT INTO SIMULA (ID, VALOR, VRDESAGIO) VALUES (1, ?, ?), (2, 0.125, -0.125)",
                   {QVariant::fromValue(valor), juros});
        Recordset rs(db, "SELECT * FROM SIMULA ORDER BY ID");
        db::RecordsetModel model(&rs);
        const int col = rs.fieldIndex("VRDESAGIO");
        // The raw value 123450 is 12.3450: storing the double to four decimals restores the half
        // that binary arithmetic had lost. Rounded straight to cents, 12.344999999999999 would
        // give 12.34.
        QCOMPARE(rs.currency("VRDESAGIO")->raw(), 123450);
        QCOMPARE(rs.currency("VRDESAGIO")->format(), QString("12,35"));
        QCOMPARE(model.data(model.index(0, col)).toString(), QString("12,35"));
        QCOMPARE(model.data(model.index(1, rs.fieldIndex("VALOR"))).toString(), QString("0,13"));
        // Halves go away from zero on both sides, so -0.125 becomes -0,13 and not -0,12.
        QCOMPARE(model.data(model.index(1, col)).toString(), QString("-0,13"));
        QCOMPARE(Currency::fromDouble(db::roundHalfAwayToCents(juros)).format(), QString("12,35"));
        // The exact sum of the column is what a total shows.
        QCOMPARE(Currency::fromVariant(db.scalar("SELECT Sum(VRDESAGIO) FROM SIMULA"))->format(),
                 QString("12,22"));
    }

    void moneyColumnFormats()
    {
        using F = db::RecordsetModel::Format;
        using K = db::ColumnKind;
        // The column kind picks the format: Currency always gets two decimals, while a Double such
        // as 2.5 shows only the digits it has.
        QCOMPARE(db::RecordsetModel::displayText(1029.5, K::Currency), QString("1.029,50"));
        QCOMPARE(db::RecordsetModel::displayText(-0.005, K::Currency), QString("-0,01"));
        // The kind says nothing about money here, so the format passed as third argument decides.
        QCOMPARE(db::RecordsetModel::displayText(1234567.891, K::Other, F::Money), QString("1.234.567,89"));
        QCOMPARE(db::RecordsetModel::displayText(2.5, K::Double), QString("2,5"));
        // A date with a time is shown with its seconds, even when they are zero.
        QCOMPARE(db::RecordsetModel::displayText(QDateTime(QDate(2024, 3, 1), QTime(8, 5)), K::Date),
                 QString("01/03/2024 08:05:00"));
        // Null gives an empty text rather than "0,00", so a missing amount can be told from zero.
        QCOMPARE(db::RecordsetModel::displayText(QVariant(), K::Currency), QString());
    }
};

// Needs a full widget application, because gridDoesNotBlockWriters shows a QTableView.
QTEST_MAIN(tst_Recordset)
#include "tst_recordset.moc"
