/*
 * Checks how db::Currency turns text, doubles and variants into an amount counted in
 * ten-thousandths, so 1 is raw 10000, and how it turns that amount back into text. Table-driven
 * tests pair a _data slot, which lists inputs and expected results, with a slot of the same name
 * that Qt Test runs once per row. Text and double input share one rounding rule, ties to even at
 * the fourth decimal, while display rounds half away from zero to cents.
 */
#include "platform/db/Currency.h"

#include <QtTest>

using db::Currency;

class TestCurrency : public QObject
{
    Q_OBJECT

  private slots:
    void textRoundsToFourPlacesTiesToEven_data();
    void textRoundsToFourPlacesTiesToEven();
    void doubleRoundsLikeItsShortestText_data();
    void doubleRoundsLikeItsShortestText();
    void shownWithTwoDecimalsHalfAway_data();
    void shownWithTwoDecimalsHalfAway();
    void variants();
};

void TestCurrency::textRoundsToFourPlacesTiesToEven_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("raw"); // -1 stands for "not a number"
    // 0,00005 is 0.5 raw units and goes to the even 0; 0,00015 is 1.5 units and goes to the even
    // 2.
    QTest::newRow("tie down to even") << "0,00005" << qint64(0);
    QTest::newRow("tie up to even") << "0,00015" << qint64(2);
    QTest::newRow("over the tie") << "0,000051" << qint64(1);
    QTest::newRow("negative tie") << "-0,00015" << qint64(-2);
    QTest::newRow("grouped pt_BR") << "1.029,50" << qint64(10295000);
    QTest::newRow("plain comma") << "1029,50" << qint64(10295000);
    // In pt_BR text the point is dropped as a group mark, so this reads as 102950 and gives raw
    // 1029500000, a hundred times the row above.
    QTest::newRow("a point groups") << "1029.50" << qint64(1029500000);
    QTest::newRow("grouping only") << "1.029.000" << qint64(10290000000);
    QTest::newRow("currency sign") << "R$ 10,00" << qint64(100000);
    QTest::newRow("whole") << "-3" << qint64(-30000);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("letters") << "abc" << qint64(-1);
    QTest::newRow("too large") << "99999999999999999999" << qint64(-1);
}

void TestCurrency::textRoundsToFourPlacesTiesToEven()
{
    QFETCH(QString, text);
    QFETCH(qint64, raw);
    const auto c = Currency::fromText(text);
    // Because -1 marks refusal here, no row can expect the real amount -0,0001, whose raw value is
    // also -1.
    if (raw == -1) {
        QVERIFY(!c);
        return;
    }
    QVERIFY(c);
    QCOMPARE(c->raw(), raw);
}

void TestCurrency::doubleRoundsLikeItsShortestText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("0.00005") << 0.00005 << qint64(0);
    QTest::newRow("0.00015") << 0.00015 << qint64(2);
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << qint64(3000);
    QTest::newRow("12.34567") << 12.34567 << qint64(123457);
    // -12345678.5 raw units is a tie in the decimal text, so the even -12345678 wins.
    QTest::newRow("negative") << -1234.56785 << qint64(-12345678);
    QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << qint64(0);
    QTest::newRow("out of range") << 1e300 << qint64(0);
}

void TestCurrency::doubleRoundsLikeItsShortestText()
{
    QFETCH(double, value);
    QFETCH(qint64, raw);
    QCOMPARE(Currency::fromDouble(value).raw(), raw);
}

void TestCurrency::shownWithTwoDecimalsHalfAway_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    // A computed value just under the tie must still round as 12.345 would, to 12,35.
    QTest::newRow("computed 12.345") << 12.344999999999999 << "12,35";
    QTest::newRow("0.125") << 0.125 << "0,13";
    QTest::newRow("-0.125") << -0.125 << "-0,13";
    QTest::newRow("2.675") << 2.675 << "2,68";
    QTest::newRow("grouping") << 1234567.891 << "1.234.567,89";
    QTest::newRow("huge stays") << 1e300 << "0,00";
}

void TestCurrency::shownWithTwoDecimalsHalfAway()
{
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(Currency::fromDouble(db::roundHalfAwayToCents(value)).format(), shown);
}

void TestCurrency::variants()
{
    QVERIFY(!Currency::fromVariant(QVariant()));
    QVERIFY(!Currency::fromVariant(QVariant(QString())));
    // True counts as -1, hence raw -10000.
    QCOMPARE(Currency::fromVariant(QVariant(true))->raw(), -10000);
    QCOMPARE(Currency::fromVariant(QVariant(qlonglong(5)))->raw(), 50000);
    QCOMPARE(Currency::fromVariant(QVariant(10000.0))->raw(), 100000000);
    QCOMPARE(Currency::fromVariant(QVariant::fromValue(Currency::fromRaw(7)))->raw(), 7);
    QCOMPARE(Currency::fromRaw(10295000).toSqlText(), QString("1029.50"));
    // -1234.5650 is a tie at the cents and moves away from zero to -1.234,57; ties to even would
    // give ,56.
    QCOMPARE(Currency::fromRaw(-12345650).format(), QString("-1.234,57"));
}

QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
