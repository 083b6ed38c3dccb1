// Brazilian number text read alike everywhere: the reader, money, the record set's DOUBLE, CURRENCY
// and LONG columns, and SQL (the conversion functions and the money columns' own check).
#include "platform/db/Currency.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/Recordset.h"

#include <QtTest>

#include <cmath>

#include "TempFolder.h"

using db::Currency;
using db::Database;

class TestNumberText : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void readAlikeEverywhere_data();
    void readAlikeEverywhere();

  private:
    TempFolder m_pasta;
    Database m_db;
};

void TestNumberText::initTestCase()
{
    m_db = Database::create(m_pasta.file("n.mdb"));
    m_db.execute("CREATE TABLE N (ID LONG, D DOUBLE, C CURRENCY, L LONG)");
}

void TestNumberText::readAlikeEverywhere_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("numero");
    QTest::addColumn<double>("valor");
    QTest::newRow("1.000") << "1.000" << true << 1000.0;
    QTest::newRow("1.500") << "1.500" << true << 1500.0;
    QTest::newRow("2.393,99") << "2.393,99" << true << 2393.99;
    QTest::newRow("1,5") << "1,5" << true << 1.5;
    QTest::newRow("1.5") << "1.5" << true << 15.0;
    QTest::newRow("blanks around") << "  -1.000,25 " << true << -1000.25;
    QTest::newRow("sign in front") << "+7" << true << 7.0;
    QTest::newRow("comma first") << ",5" << true << 0.5;
    QTest::newRow("1.000.000") << "1.000.000" << true << 1000000.0;
    QTest::newRow("1,2,3") << "1,2,3" << false << 0.0;
    QTest::newRow("1-2") << "1-2" << false << 0.0;
    QTest::newRow("point after comma") << "1,5.3" << false << 0.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
    QTest::newRow("exponent") << "1e5" << false << 0.0;
    QTest::newRow("inner blank") << "1 000" << false << 0.0;
    QTest::newRow("no digit") << ".," << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("over the limit") << "100.000.000.000.000" << false << 0.0;
}

void TestNumberText::readAlikeEverywhere()
{
    QFETCH(QString, texto);
    QFETCH(bool, numero);
    QFETCH(double, valor);

    // The reader and money.
    const auto lido = db::parseNumberText(texto);
    QCOMPARE(lido.has_value(), numero);
    QCOMPARE(Currency::fromText(texto).has_value(), numero);
    if (numero) {
        QCOMPARE(*lido, valor);
        QCOMPARE(Currency::fromText(texto)->toDouble(), valor);
    }

    // The record set: DOUBLE and CURRENCY read the text alike; LONG takes its whole number.
    m_db.execute("DELETE FROM N");
    {
        db::Recordset rs(m_db, "N");
        rs.addNew();
        rs.setValue("ID", 1);
        bool recusado = false;
        try {
            rs.setValue("D", texto);
            rs.setValue("C", texto);
            if (numero && std::fabs(valor) < 2e9) rs.setValue("L", texto);
            rs.update();
        } catch (const db::EngineError &e) {
            recusado = true;
            QCOMPARE(e.number(), db::err::DataTypeMismatch);
        }
        QCOMPARE(recusado, !numero);
    }
    if (numero) {
        const auto linha = m_db.select("SELECT D, C, L FROM N").values.value(0);
        QCOMPARE(linha.value(0).toDouble(), valor);
        QCOMPARE(linha.value(1).toDouble(), valor);
        if (std::fabs(valor) < 2e9) QCOMPARE(linha.value(2).toDouble(), std::nearbyint(valor));
    }

    // SQL: the conversion functions, and text written straight into a money column.
    m_db.execute("DELETE FROM N");
    if (numero) {
        QCOMPARE(m_db.scalar("SELECT CDbl(?)", {texto}).toDouble(), valor);
        QCOMPARE(m_db.scalar("SELECT CCur(?)", {texto}).toDouble(), valor);
    } else {
        QVERIFY_THROWS_EXCEPTION(db::EngineError, m_db.scalar("SELECT CDbl(?)", {texto}));
    }
    // Text SQLite itself reads as a number ("1.5", "+7") is taken by the column's affinity before
    // any rule of ours sees it: only the texts it leaves as text are ours to read.
    m_db.execute("INSERT INTO N (ID, D) VALUES (0, ?)", {texto});
    const bool ficaTexto = m_db.scalar("SELECT typeof(D) FROM N WHERE ID = 0").toString() == "text";
    m_db.execute("DELETE FROM N");
    if (!ficaTexto || texto.isEmpty()) return;
    if (numero && std::fabs(valor) < 1e14) {
        m_db.execute("INSERT INTO N (ID, C) VALUES (1, ?)", {texto});
        QCOMPARE(m_db.scalar("SELECT C FROM N").toDouble(), valor);
    } else {
        QVERIFY_THROWS_EXCEPTION(db::EngineError, m_db.execute("INSERT INTO N (ID, C) VALUES (1, ?)", {texto}));
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM N").toInt(), 0);
    }
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
