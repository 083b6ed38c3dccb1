/*
 * Checks that the engine refuses bad rows straight after a schema change in the same open
 * transaction, by error number. One test runs pairs of schema change and insert, another goes
 * through a Recordset, and the last drops the transaction and expects the earlier rules. Every
 * test builds its own database in a fresh folder, so none depends on what another left behind.
 */
#include <QtTest>

#include "TempFolder.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

// Inside a transaction the column rules of a schema change are put in place before the next
// statement on rows, not after each change: the refusals must hold all the same.
class TstDeferred : public QObject
{
    Q_OBJECT

    static int numeroDoErro(const std::function<void()> &f)
    {
        // Only db::EngineError is turned into a number; another exception type passes through. A
        // result of 0 therefore means that f raised no engine error.
        try {
            f();
        } catch (const db::EngineError &e) {
            return e.number();
        }
        return 0;
    }

  private slots:
    void regrasNaMesmaTransacao_data()
    {
        QTest::addColumn<QString>("ddl");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<int>("erro");
        QTest::newRow("largura") << "ALTER TABLE T ADD COLUMN [B] TEXT (5);"
                                 << "INSERT INTO T (A, B) VALUES (1, '123456')" << 3163;
        // An empty text is within the width of 5, so the refusal must come from a separate rule
        // with its own number.
        QTest::newRow("texto vazio") << "ALTER TABLE T ADD COLUMN [B] TEXT (5);"
                                     << "INSERT INTO T (A, B) VALUES (1, '')" << 3315;
        QTest::newRow("nulo no índice") << "CREATE INDEX IDXA ON T (A) WITH DISALLOW NULL;"
                                        << "INSERT INTO T (A) VALUES (NULL)" << 3058;
        QTest::newRow("duplicado") << "CREATE UNIQUE INDEX IDXA ON T (A) WITH DISALLOW NULL;"
                                   << "INSERT INTO T (A) VALUES (7)" << 3022;
    }

    void regrasNaMesmaTransacao()
    {
        QFETCH(QString, ddl);
        QFETCH(QString, insert);
        QFETCH(int, erro);
        TempFolder pasta;
        db::Database base = db::Database::open(pasta.touch("dados.mdb"));
        base.execute("CREATE TABLE T (A LONG)");
        // This row makes the "duplicado" insert of a second 7 collide.
        base.execute("INSERT INTO T (A) VALUES (7)");
        db::Transaction tx(base);
        base.execute(ddl);
        QCOMPARE(numeroDoErro([&] { base.execute(insert); }), erro);
        tx.commit();
        // And after the commit, on a new handle of the file.
        base.close();
        // The first handle is closed by now, so the rules must come from the file.
        db::Database outra = db::Database::open(pasta.file("dados.mdb"));
        QCOMPARE(numeroDoErro([&] { outra.execute(insert); }), erro);
    }

    void recordsetNaMesmaTransacao()
    {
        TempFolder pasta;
        db::Database base = db::Database::open(pasta.touch("dados.mdb"));
        base.execute("CREATE TABLE T (A LONG)");
        db::Transaction tx(base);
        base.execute("ALTER TABLE T ADD COLUMN [B] TEXT (3);");
        db::Recordset rs(base, "T");
        rs.addNew();
        rs.setValue("A", 1);
        rs.setValue("B", "ABCD");
        // Four characters go into a width of 3. Both setValue calls stand outside the check, so
        // the refusal is expected from update() and not earlier.
        QCOMPARE(numeroDoErro([&] { rs.update(); }), 3163);
        rs.cancelUpdate();
        tx.commit();
    }

    // A rolled-back change leaves the old rules, and nothing waits for a later statement.
    void desfeita()
    {
        TempFolder pasta;
        db::Database base = db::Database::open(pasta.touch("dados.mdb"));
        base.execute("CREATE TABLE T (A TEXT (3))");
        {
            // The block ends without commit(), so tx undoes the added column when it is destroyed.
            db::Transaction tx(base);
            base.execute("ALTER TABLE T ADD COLUMN [B] TEXT (2);");
        }
        QCOMPARE(base.fields("T").size(), 1);
        // The width of 3 on A predates the transaction: 'ABCD' is still refused, and 'ABC' just
        // fits.
        QCOMPARE(numeroDoErro([&] { base.execute("INSERT INTO T (A) VALUES ('ABCD')"); }), 3163);
        QCOMPARE(numeroDoErro([&] { base.execute("INSERT INTO T (A) VALUES ('ABC')"); }), 0);
    }
};

QTEST_MAIN(TstDeferred)
#include "tst_deferred.moc"
