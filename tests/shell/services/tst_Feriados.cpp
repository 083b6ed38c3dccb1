/*
 * Checks the holiday lookup against a small database rebuilt for each test and data row. The
 * lookup is tried in two ways: with an open database passed in, and with the date alone, when the
 * database is located through the global Tessar::PastaDados. That global must be cleared after
 * each test, or a later one would look in a deleted folder.
 */
#include <QTest>

#include "TempFolder.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "shell/services/Rotinas.h"
#include "shell/services/Tessar.h"

class TstFeriados : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void porMesEDia_data();
    void porMesEDia();
    void naPastaDeDados();
    void erroDoBancoChegaAoChamador();

  private:
    std::unique_ptr<TempFolder> m_pasta;
    db::Database m_banco;
};

void TstFeriados::init()
{
    m_pasta = std::make_unique<TempFolder>();
    // The file name as the setup may have spelled it: found without regard to case.
    m_banco = db::Database::open(m_pasta->touch("DADOS.MDB"));
    m_banco.execute("CREATE TABLE FERIADOS (DATA DATE, DESCRICAO TEXT (50))");
    const QList<std::pair<QDate, QString>> feriados = {
        {QDate(1999, 12, 25), "NATAL"},
        {QDate(2000, 2, 29), "BISSEXTO"},
        {QDate(2030, 1, 1), "CONFRATERNIZAÇÃO"},
    };
    for (const auto &[data, nome] : feriados)
        m_banco.execute("INSERT INTO FERIADOS (DATA, DESCRICAO) VALUES (?, ?)", {data, nome});
    // A holiday without a date must neither match a day nor upset the search.
    m_banco.execute("INSERT INTO FERIADOS (DATA, DESCRICAO) VALUES (NULL, 'SEM DATA')");
}

void TstFeriados::cleanup()
{
    // Closed before the folder is removed, since Windows does not normally delete a file that is
    // still open.
    m_banco.close();
    m_pasta.reset();
    Tessar::PastaDados.clear();
}

void TstFeriados::porMesEDia_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<bool>("feriado");
    // The year is ignored: a holiday recurs every year.
    QTest::newRow("25/12/2031") << QDate(2031, 12, 25) << true;
    QTest::newRow("24/12/2031") << QDate(2031, 12, 24) << false;
    QTest::newRow("25/11/2031") << QDate(2031, 11, 25) << false;
    QTest::newRow("25/12/1999") << QDate(1999, 12, 25) << true;
    // The 2000 leap day is found in another leap year. In 2023, which has none, it moves to
    // neither 28 February nor 1 March.
    QTest::newRow("29/02/2024") << QDate(2024, 2, 29) << true;
    QTest::newRow("28/02/2023") << QDate(2023, 2, 28) << false;
    QTest::newRow("01/03/2023") << QDate(2023, 3, 1) << false;
    // Month 1 and day 1 must not match months 10-12 or days 10-31.
    QTest::newRow("01/01/2024") << QDate(2024, 1, 1) << true;
    QTest::newRow("11/01/2024") << QDate(2024, 1, 11) << false;
    QTest::newRow("01/11/2024") << QDate(2024, 11, 1) << false;
}

void TstFeriados::porMesEDia()
{
    QFETCH(QDate, data);
    QFETCH(bool, feriado);
    QCOMPARE(Tessar::ExisteFeriado(m_banco, data), feriado);
}

void TstFeriados::naPastaDeDados()
{
    // The folder alone is given; the file in it is spelled in capitals and must still be found.
    Tessar::PastaDados = m_pasta->path();
    QVERIFY(Tessar::ExisteFeriado(QDate(2031, 12, 25)));
    QVERIFY(!Tessar::ExisteFeriado(QDate(2031, 12, 24)));
}

void TstFeriados::erroDoBancoChegaAoChamador()
{
    // No FERIADOS table: the engine's refusal reaches the calling handler.
    TempFolder outra;
    // Declared after the folder, so it is destroyed first and releases the file before the folder
    // goes.
    db::Database vazio = db::Database::open(outra.touch("dados.mdb"));
    QVERIFY_THROWS_EXCEPTION(db::EngineError, Tessar::ExisteFeriado(vazio, QDate(2024, 1, 1)));
    // No database file at all.
    Tessar::PastaDados = outra.file("nenhuma");
    QVERIFY_THROWS_EXCEPTION(db::EngineError, Tessar::ExisteFeriado(QDate(2024, 1, 1)));
}

QTEST_GUILESS_MAIN(TstFeriados)
#include "tst_Feriados.moc"
