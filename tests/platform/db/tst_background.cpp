/*
 * Checks deferred reading against blocking reads of the same SQL on one shared database. A
 * Recordset with a RecordsetModel on it starts with a first page and completes later through the
 * event loop, and the tests act on the set in that gap before comparing codes, count and position
 * with a plain read. BackgroundRead is tested the same way: its callbacks fill locals, which are
 * then compared with a direct select or with known values. The tests share the rows made by
 * initTestCase, so a test that changes them has to put them back or work inside a Transaction.
 */
#include "platform/db/Background.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/db/DbInternal.h"

#include <QSignalSpy>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

#include "TempFolder.h"

using db::Database;
using db::Recordset;
using db::RecordsetModel;

// Grids paint their first page before the rest of the set is read, and windows read totals aside:
// what shows in the end is what a plain read gives, whatever the user did in between.
class tst_Background : public QObject
{
    Q_OBJECT

    static constexpr int Rows = 30000;
    // Has to equal the page size the model really uses, since rowCount() is compared with it while
    // loading. Sets meant to load in two steps need more rows than this, and the 150-row set in
    // readAtOnce needs fewer.
    static constexpr int Page = 200; // the rows a grid shows before the rest
    // Declared before m_db so that it is destroyed after it: the database object goes while its
    // folder still exists.
    TempFolder m_folder;
    Database m_db;

    // The codes of a set, read the plain way.
    static QList<int> codes(Recordset &rs)
    {
        QList<int> out;
        const int c = rs.fieldIndex("CODIGO");
        // recordCount() gives the full count even while the rest is pending, as the "count" action
        // shows, so this loop covers the whole set and not just the first page.
        for (int i = 0; i < rs.recordCount(); ++i)
            out << rs.valueAt(i, c).toInt();
        return out;
    }
    // Reads what the grid would show, limited to the rows the model holds at the moment. The dots
    // are removed because the text may be grouped: "30.000" has to read as 30000, where toInt()
    // alone would give 0.
    static QList<int> codes(const RecordsetModel &m, int column)
    {
        QList<int> out;
        for (int i = 0; i < m.rowCount(); ++i)
            out << m.data(m.index(i, column)).toString().remove('.').toInt();
        return out;
    }
    // Opens a second set with no model on it and reads it to the end, so the reference doesn't
    // depend on the loading under test. It reflects the table at the time of the call, edits
    // included.
    QList<int> expected(const QString &sql, const QVariantList &params = {})
    {
        Recordset plain(m_db, sql, params);
        return codes(plain);
    }

    // Gives 7500 rows, one in four of the table, so rows 5000 and 7 used below both exist and one
    // of them lies well past the first page.
    static const inline QString PorValor = "SELECT * FROM CHEQUES WHERE STATUS = 'AB' ORDER BY VALOR";
    // Gives 22500 rows: three statuses out of four, and the inner join drops none because the
    // filled client codes run from 00000001 to 00000005, the same five that CLIENTES holds.
    static const inline QString ComCliente =
        "SELECT C.CODIGO, K.NOME, C.VALOR FROM CHEQUES C INNER JOIN CLIENTES K ON C.CLIENTE = K.CODIGO "
        "WHERE C.STATUS <> 'LI' ORDER BY C.VALOR DESC";

  private slots:
    // Runs before the other tests. For i = 4 the fill gives client 00000005, status AB and value
    // 31676 % 30011 + 0.5 = 1665.5. Values can't repeat, because 7919 and 30011 share no factor
    // and i stays below 30011; that gives ORDER BY VALOR a single possible order, which the
    // row-by-row comparisons need.
    void initTestCase()
    {
        m_db = Database::open(m_folder.touch("dados.mdb"));
        m_db.execute("CREATE TABLE CLIENTES (CODIGO TEXT (8), NOME TEXT (50))");
        m_db.execute("CREATE TABLE CHEQUES (CODIGO LONG, CLIENTE TEXT (8), STATUS TEXT (2), VALOR CURRENCY)");
        for (int i = 1; i <= 5; ++i)
            m_db.execute("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)",
                         {QString("%1").arg(i, 8, 10, QChar('0')), QString("CLIENTE %1").arg(i)});
        // Values all different, statuses tied in fours.
        const QByteArray fill = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                        "%1) INSERT INTO CHEQUES SELECT i, printf('%08d', i % 5 + 1), "
                                        "CASE i % 4 WHEN 0 THEN 'AB' WHEN 1 THEN 'LI' WHEN 2 THEN 'PR' ELSE 'RE' END, "
                                        "(i * 7919) % 30011 + 0.5 FROM n")
                                    .arg(Rows)
                                    .toUtf8();
        // Goes straight to the SQLite handle, so the recursive query reaches SQLite as written and
        // one statement makes the 30000 rows.
        QCOMPARE(sqlite3_exec(db::detail::rawHandle(m_db), fill.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }

    void firstPageThenTheRest_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<bool>("tied"); // rows that tie in the order may come in another order at first
        QTest::newRow("by value") << PorValor << QVariantList{} << false;
        QTest::newRow("joined, descending") << ComCliente << QVariantList{} << false;
        QTest::newRow("with a parameter")
            << "SELECT * FROM CHEQUES WHERE CODIGO > ? ORDER BY CODIGO DESC" << QVariantList{100} << false;
        QTest::newRow("ties in the order") << "SELECT * FROM CHEQUES ORDER BY STATUS" << QVariantList{} << true;
    }
    // Looks at the same set twice: before the event loop has run, when the model holds one page,
    // and after the loaded signal, when it holds the lot. The current row has to stay at 0 across
    // the change.
    void firstPageThenTheRest()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(bool, tied);
        const QList<int> all = expected(sql, params);
        // Without rows beyond the page there would be nothing left to load and the loading checks
        // below would mean nothing. The smallest set here has 7500.
        QVERIFY(all.size() > Page);

        Recordset rs(m_db, sql, params);
        RecordsetModel model(&rs);
        // The spy is connected before the event loop runs, so the signal can't be missed.
        QSignalSpy loaded(&model, &RecordsetModel::loaded);
        const int codigo = rs.fieldIndex("CODIGO");
        QVERIFY(model.loading());
        QVERIFY(!rs.complete());
        QCOMPARE(model.rowCount(), Page);
        QCOMPARE(rs.absolutePosition(), 0);
        QVERIFY(!rs.bof() && !rs.eof());
        // With ties, the page may hold different rows of the same status than the full read does,
        // so the order is checked only once loading has ended.
        if (!tied) QCOMPARE(codes(model, codigo), all.mid(0, Page));

        QVERIFY(loaded.wait(20000));
        QVERIFY(!model.loading());
        QVERIFY(rs.complete());
        QCOMPARE(codes(model, codigo), all);
        QCOMPARE(rs.absolutePosition(), 0);
    }

    // The user acts while the rest of the rows is being read.
    void actsBeforeTheRest_data()
    {
        QTest::addColumn<QString>("action");
        for (const char *a : {"tab change", "order change", "search", "count", "move in the page",
                              "move past the page", "edit", "requery", "requery twice"})
            QTest::newRow(a) << QString(a);
    }
    // Each action leaves in sql the query the set should now show and in row the position it
    // should be on. The checks after the branches are then the same for whichever action ran.
    void actsBeforeTheRest()
    {
        QFETCH(QString, action);
        Recordset rs(m_db, PorValor);
        RecordsetModel model(&rs);
        QSignalSpy loaded(&model, &RecordsetModel::loaded);
        QVERIFY(model.loading());
        QString sql = PorValor;
        int row = 0;
        if (action == "tab change") {
            sql = "SELECT * FROM CHEQUES WHERE STATUS = 'PR' ORDER BY VALOR";
            // The set gets its new source first and the model is refreshed after, so that the
            // model picks up the new rows; the requery actions keep the same order.
            rs.setSource(sql);
            model.refresh();
        } else if (action == "order change") {
            sql = "SELECT * FROM CHEQUES WHERE STATUS = 'AB' ORDER BY CODIGO DESC";
            rs.setSource(sql);
            model.refresh();
        } else if (action == "search") {
            const QList<int> all = expected(sql);
            // Row 5000 is far beyond the 200 loaded, so the search can't succeed on the first page
            // alone.
            QVERIFY(rs.findFirst("CODIGO = ?", {all.at(5000)}));
            // The grid holds the row the find reached at once.
            QCOMPARE(model.rowCount(), all.size());
            QCOMPARE(model.currentRow(), 5000);
            row = 5000;
        } else if (action == "count") {
            QCOMPARE(rs.recordCount(), Rows / 4);
        } else if (action == "move in the page") {
            // Moves within the page, by the set and then by the model, must not force the rest to
            // be read: complete() is still false afterwards.
            rs.move(5);
            QCOMPARE(rs.value("CODIGO").toInt(), expected(sql).at(5));
            model.setCurrentRow(7);
            QVERIFY(!rs.complete());
            row = 7;
        } else if (action == "move past the page") {
            // From row 0 this lands on row 5000, which the first page doesn't hold; the value is
            // checked below before any waiting.
            rs.move(5000);
            row = 5000;
        } else if (action == "edit") {
            rs.move(3);
            rs.edit();
            // CLIENTE isn't part of the filter or the order, so the edited row keeps its place at
            // 3. The new code must survive the arrival of the remaining rows.
            rs.setValue("CLIENTE", "00000009");
            rs.update();
            row = 3;
        } else if (action == "requery") {
            rs.requery();
            model.refresh();
        } else if (action == "requery twice") {
            rs.requery();
            model.refresh();
            rs.requery();
            model.refresh();
        }
        const QList<int> all = expected(sql);
        // Checked before the event loop runs, so the current row has to be right already and not
        // just after loading.
        QCOMPARE(rs.value("CODIGO").toInt(), all.at(row));
        // Polls the state instead of calling loaded.wait(), which needs a fresh signal and would
        // time out if the action had already brought in the rest.
        QTRY_VERIFY_WITH_TIMEOUT(!model.loading(), 20000);
        QTest::qWait(50); // a notice of a set opened before is never handed
        // One notice even after two requeries: the reads they replaced must stay silent.
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(codes(model, rs.fieldIndex("CODIGO")), all);
        QCOMPARE(rs.absolutePosition(), row);
        QCOMPARE(rs.value("CODIGO").toInt(), all.at(row));
        if (action == "edit") QCOMPARE(rs.value("CLIENTE").toString(), QString("00000009"));
        // Restores the client codes with the formula of the fill, for i = 7 again 00000003. The
        // edit would otherwise leave 00000009, which has no match in CLIENTES, and upset the join
        // and the client list in later tests.
        m_db.execute("UPDATE CHEQUES SET CLIENTE = printf('%08d', CODIGO % 5 + 1)");
    }

    // The window closes, or its grid goes, while the rest of the rows is being read.
    void goneBeforeTheRest()
    {
        {
            auto rs = std::make_unique<Recordset>(m_db, ComCliente);
            RecordsetModel model(rs.get());
            QVERIFY(model.loading());
            // The model works on a plain pointer to the set, so it lets go before the set is
            // destroyed. The wait then gives a late result the chance to arrive with neither of
            // them expecting it.
            model.setRecordset(nullptr);
            rs.reset();
            QTest::qWait(100);
            QCOMPARE(model.rowCount(), 0);
        }
        Recordset rs(m_db, ComCliente);
        {
            RecordsetModel model(&rs);
            QVERIFY(model.loading());
        }
        // Here the model goes first and the set lives on; it still has to deliver its 22500 rows
        // in order.
        QTest::qWait(100);
        QCOMPARE(codes(rs), expected(ComCliente));
    }

    // Inside a transaction the set is read at once, on the handle that sees what it wrote.
    void readAtOnce_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<QString>("sql");
        QTest::newRow("in a transaction") << true << PorValor;
        QTest::newRow("fits in a page") << false << "SELECT * FROM CHEQUES WHERE CODIGO <= 150 ORDER BY VALOR";
    }
    // Nothing is left to load once the model is built, so no waiting is needed. In the transaction
    // case the count goes from 7500 to 7501, and the new row comes first because its value 0 lies
    // below the filled ones, which start at 1.5 or more.
    void readAtOnce()
    {
        QFETCH(bool, inTransaction);
        QFETCH(QString, sql);
        const QList<int> before = expected(sql);
        db::Transaction tx(m_db);
        if (inTransaction) m_db.execute("INSERT INTO CHEQUES (CODIGO, STATUS, VALOR) VALUES (99999, 'AB', 0)");
        Recordset rs(m_db, sql);
        RecordsetModel model(&rs);
        QVERIFY(!model.loading());
        QVERIFY(rs.complete());
        QCOMPARE(model.rowCount(), before.size() + (inTransaction ? 1 : 0));
        if (inTransaction) QCOMPARE(rs.value("CODIGO").toInt(), 99999); // the lowest value
    }

    // Runs two reads at once through separate readers and compares them with a blocking select.
    // The answers arrive while QTRY_VERIFY runs the event loop, which is why running() and
    // underWay() can be checked right after the start.
    void readAside()
    {
        const QString total = "Select Sum(Valor) as Total, Count(*) From Cheques Where Status = ?";
        const QString clientes = "Select Cliente From Cheques Where IsNull(Cliente)=False Group By Cliente";
        QObject janela;
        db::BackgroundRead soma, lista;
        std::optional<db::Rows> rows;
        std::optional<QStringList> texts;
        soma.select(m_db, total, {"AB"}, &janela, [&](const db::Rows &r) { rows = r; }, {});
        lista.texts(m_db, clientes, {}, &janela, [&](const QStringList &t) { texts = t; }, {});
        QVERIFY(soma.running());
        // The count is shared by the readers, so a read left over from an earlier test would show
        // up here.
        QCOMPARE(db::BackgroundRead::underWay(), 2);
        QTRY_VERIFY(rows && texts);
        QVERIFY(!soma.running());
        QCOMPARE(db::BackgroundRead::underWay(), 0);
        const db::Rows plain = m_db.select(total, {"AB"});
        QCOMPARE(rows->columns, plain.columns);
        QCOMPARE(rows->values, plain.values);
        QCOMPARE(*texts, QStringList({"00000001", "00000002", "00000003", "00000004", "00000005"}));
    }

    // Only the last read started is answered, and none for a window that has gone.
    void readAsideAnswersTheLast()
    {
        QStringList answers;
        auto janela = std::make_unique<QObject>();
        // The name is captured by value because the callback runs after ask() has returned;
        // answers is captured by reference and is declared before the readers, so it outlives
        // them.
        auto ask = [&](db::BackgroundRead &r, QObject *to, const QString &name) {
            r.select(m_db, "SELECT Count(*) FROM CHEQUES", {}, to, [&answers, name](const db::Rows &) { answers << name; },
                     {});
        };
        db::BackgroundRead a, b, c, d;
        ask(a, janela.get(), "first");
        // Starting again on the same reader replaces its pending read, so "first" must never be
        // answered.
        ask(a, janela.get(), "second");
        ask(b, janela.get(), "cancelled");
        b.cancel();
        QVERIFY(!b.running());
        QObject outra;
        ask(c, &outra, "kept");
        {
            db::BackgroundRead e;
            ask(e, janela.get(), "gone with its reader");
        }
        auto fechada = std::make_unique<QObject>();
        ask(d, fechada.get(), "window closed");
        // The reader d is still alive here; destroying the receiver alone has to be enough to drop
        // the answer.
        fechada.reset();
        QTRY_COMPARE(answers.size(), 2);
        // Leaves time for an unwanted third answer to turn up before the list is compared.
        QTest::qWait(100);
        // Separate readers may finish in either order, so the names are sorted first.
        answers.sort();
        QCOMPARE(answers, QStringList({"kept", "second"}));
    }

    // The inserted row isn't committed, yet the read must see it. The code comes back as the text
    // "99999", since texts() hands over strings.
    void readAsideInATransaction()
    {
        db::Transaction tx(m_db);
        m_db.execute("INSERT INTO CHEQUES (CODIGO, STATUS, VALOR) VALUES (99999, 'XX', 1)");
        QObject janela;
        std::optional<QStringList> texts;
        db::BackgroundRead r;
        r.texts(m_db, "SELECT CODIGO FROM CHEQUES WHERE STATUS = 'XX'", {}, &janela,
                [&](const QStringList &t) { texts = t; }, {});
        QTRY_VERIFY(texts);
        QCOMPARE(*texts, QStringList({"99999"}));
    }

    // A statement that does not compile is refused at once; one that fails as it runs answers its error.
    void readAsideFails_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("no such column") << "SELECT Nada FROM Cheques" << true;
        QTest::newRow("a value that is no date") << "SELECT CDate(Status) FROM Cheques" << false;
    }
    // Takes the error number of a blocking select as the reference, then expects the same number
    // from the background read, either thrown by the call itself or passed to the error callback.
    void readAsideFails()
    {
        QFETCH(QString, sql);
        QFETCH(bool, atOnce);
        int plain = 0;
        try {
            m_db.select(sql);
        } catch (const db::EngineError &e) {
            plain = e.number();
        }
        // Both numbers below start at 0, so a reference of 0 would let the comparisons pass
        // without any error having occurred.
        QVERIFY(plain != 0);
        QObject janela;
        int number = 0, refused = 0;
        bool answered = false;
        db::BackgroundRead r;
        try {
            r.select(m_db, sql, {}, &janela, [&](const db::Rows &) { answered = true; },
                     [&](const db::EngineError &e) { number = e.number(); });
        } catch (const db::EngineError &e) {
            refused = e.number();
        }
        if (atOnce) {
            QCOMPARE(refused, plain);
            QVERIFY(!r.running());
        } else {
            QCOMPARE(refused, 0);
            QTRY_COMPARE(number, plain);
        }
        QTest::qWait(20);
        QVERIFY(!answered);
    }
};

// Supplies main() with an application object, whose event loop the waits above depend on. The moc
// file is included after it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(tst_Background)
#include "tst_background.moc"
