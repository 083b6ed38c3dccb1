/*
 * Checks that text put through db::likeLiteral matches only itself inside a LIKE pattern, apart
 * from upper and lower case. One scratch database with a one-column table serves the data rows:
 * each empties the table, stores a single value and counts the matches, so the count can only be 1
 * or 0. initTestCase makes the table, and Qt Test calls it before any data row runs.
 */
#include <QTest>

#include "TempFolder.h"
#include "platform/db/Database.h"

// The pattern is checked by the engine itself: each value is matched against "*" + pattern + "*".
class TstLikeLiteral : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void contem_data();
    void contem();

  private:
    // Declared before m_db, so it is destroyed after it and the folder object outlives the open
    // database.
    TempFolder m_dir;
    db::Database m_db;
};

void TstLikeLiteral::initTestCase()
{
    m_db = db::Database::create(m_dir.file(QStringLiteral("dados.mdb")));
    m_db.execute(QStringLiteral("CREATE TABLE T (V TEXT (50))"));
}

void TstLikeLiteral::contem_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("acha");
    QTest::newRow("texto simples, outra caixa") << "natal" << "NATAL DE 2024" << true;
    QTest::newRow("asterisco é caractere") << "a*b" << "XA*BX" << true;
    QTest::newRow("asterisco não é curinga") << "a*b" << "AXXB" << false;
    QTest::newRow("interrogação não é curinga") << "a?b" << "AXB" << false;
    QTest::newRow("interrogação é caractere") << "a?b" << "A?B" << true;
    QTest::newRow("cerquilha não é dígito") << "n#1" << "N51" << false;
    QTest::newRow("cerquilha é caractere") << "n#1" << "N#1" << true;
    QTest::newRow("colchete é caractere") << "[a]" << "[A]" << true;
    QTest::newRow("colchete não é classe") << "[ab]" << "A" << false;
    QTest::newRow("por cento é caractere") << "50%" << "DESCONTO 50%" << true;
    QTest::newRow("por cento não é curinga") << "5%0" << "5X0" << false;
    QTest::newRow("apóstrofo") << "d'á" << "SANTA D'ÁVILA" << true;
}

void TstLikeLiteral::contem()
{
    QFETCH(QString, digitado);
    QFETCH(QString, valor);
    QFETCH(bool, acha);
    m_db.execute(QStringLiteral("DELETE FROM T"));
    m_db.execute(QStringLiteral("INSERT INTO T (V) VALUES (?)"), {valor});
    // The stars are joined on after the escaping, so they stay wildcards while a star in the typed
    // text does not: "a*b" must find "XA*BX" and miss "AXXB".
    const QString padrao = QStringLiteral("*") + db::likeLiteral(digitado) + QStringLiteral("*");
    const QVariant n = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE V LIKE ?"), {padrao});
    QCOMPARE(n.toInt() == 1, acha);
}

QTEST_GUILESS_MAIN(TstLikeLiteral)
#include "tst_likeliteral.moc"
