// The system's own SQL texts, run through the engine on the real "dados.mdb" schema as the upgrade
// builds it: each must translate, run, and select the rows the windows expect.

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "TempFolder.h"
#include "data/AtzMDB_Vardo.h"
#include "data/AtzMdb.h"
#include "data/Esquema.h"
#include "platform/db/Currency.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/os/Os.h"
#include "shell/services/Tessar.h"

using db::Database;

// QtTest runs the private slots in declaration order, with initTestCase first and cleanupTestCase
// last, and feeds each slot from the one of the same name ending in _data. All tests share one
// database filled once, so a test that changes rows must do it inside a db::Transaction. Likewise,
// a test that clears the declared code columns must declare them again before it can fail.
// Otherwise the row counts and query plans expected further on no longer hold.
class TestSistemaSql : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void selects_data();
    void selects();
    void writes_data();
    void writes();
    void namesSortAsPortuguese();
    void codesCompareAsStored_data();
    void codesCompareAsStored();
    void registerJoinUsesTheClientIndex();
    void shellReadsEveryTable();

  private:
    // Members are destroyed in reverse order, so keeping m_dir before m_db means the database
    // object goes away before the folder that holds its file.
    TempFolder m_dir;
    Database m_db;
};

// Builds the schema through the real upgrade instead of a hand-written one, then adds a small set
// of rows. The expected counts, sums and first rows in both data tables are worked out from these
// inserts. Changing a value here, or only the order of two rows, means working those expectations
// out again.
void TestSistemaSql::initTestCase()
{
    m_dir.touch("dados.mdb");
    // AtualizaEstrutura takes no path, so the data folder has to be set before the call. The test
    // opens its own connection only after the upgrade has finished and err.log is known to be
    // absent.
    Tessar::PastaDados = m_dir.path();
    AtzMdb::MostraProgresso = false;
    AtzMDB_Vardo::AtualizaEstrutura();
    QVERIFY2(!QFile::exists(m_dir.file("err.log")), "the upgrade of an empty file failed somewhere");
    m_db = Database::open(m_dir.file("dados.mdb"));
    // Cheque 3's client is missing: it counts in totals and never shows in the joined lists.
    const char *rows[] = {
        "INSERT INTO CLIENTES (CODIGO, NOME, LIMITE) VALUES ('00000001', 'JOSÉ DA SILVA', 1029.5), "
        "('00000002', 'Ana D''Ávila', 0)",
        "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, SACADO, BANCO, AGENCIA, CONTA, CHEQUE, DTBASE, "
        "VENCIMENTO, VENC_REAL, VALOR, STATUS, CPF, DESAGIO, VRDESAGIO, PRAZO, LIQUIDO, DMAIS, IOF) VALUES "
        "(1, '00000001', 'MARIA SILVA', '001', '1234', '5678-9', '000101', '2024-03-15', '2024-04-13', "
        "'2024-04-15', 1000, 'AB', '11122233344', '*', 32, 31, 966.73, 2, 1.27), "
        "(2, '00000002', 'Pedro Souza', '237', NULL, '1', '000102', '2024-03-15', '2024-04-10', "
        "'2024-04-10', 200.2, 'LI', '55566677788', NULL, 0, 26, 200.2, 0, 0), "
        "(3, '00000009', 'SEM CLIENTE', '001', '1234', '5678-9', '000103', '2024-02-01', '2024-03-01', "
        "'2024-03-01', 0.35, 'AB', '11122233344', '*', 0.05, 29, 0.3, 0, 0)",
        "INSERT INTO FERIADOS (DATA, MOTIVO) VALUES ('2000-12-25', 'NATAL'), ('2023-01-01', 'ANO NOVO')",
        "INSERT INTO CONTAS_TIPOS (CODIGO, NOME, BANCARIO) VALUES ('001', 'CAIXA', 0), ('002', 'BANCO', 10)",
        "INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, DESCRICAO, VALOR, DC, CONCILIA, LINK) VALUES "
        "('001', '2024-03-15', '10:00:00', 'CHEQUE 1', 1000, 'C', NULL, '1'), "
        "('001', '2024-03-15', '09:00:00', 'TARIFA', 12.5, 'D', 'C', NULL), "
        "('001', '2024-03-16', '08:00:00', 'CHEQUES', 0.2, 'C', 'C', ' '), "
        "('002', '2024-03-16', '08:30:00', 'DEPÓSITO', 7, 'C', NULL, NULL)",
        "INSERT INTO MALADIRETA (NOME, CLASSIFICAÇÃO, CÓDIGO) VALUES ('A', 'VIP', '0002'), ('B', 'vip', "
        "'0001'), "
        "('C', 'COMUM', '0003')",
        "INSERT INTO RECIBOS_AVULSO (CÓDIGO, NOME, VALOR, DATA) VALUES ('002', 'X', 10, '2024-01-02'), "
        "('001', 'Y', 20, '2024-01-03')",
        "INSERT INTO RELATORIOS (MENSAGEM) VALUES (' ')",
        "INSERT INTO SIMULA (DTBASE, VENCIMENTO, VENC_REAL, VALOR, VRDESAGIO, PRAZO, LIQUIDO, TAXA, PRAZOD, "
        "ID, "
        "IOF) VALUES ('2024-03-01', '2024-04-01', '2024-04-01', 100, 3, 31, 96.9, 3, 0, 1, 0.1), "
        "('2024-03-01', '2024-05-02', '2024-05-02', 50.25, 3.1, 62, 47, 3, 0, 2, 0.15)",
    };
    // The literals hold accented text, and even accented column names such as CLASSIFICAÇÃO, so
    // they are decoded explicitly as UTF-8.
    for (const char *sql : rows)
        m_db.execute(QString::fromUtf8(sql));
}

// PastaDados is static and outlives this object, so it is emptied to keep it from pointing at the
// temporary folder after the run.
void TestSistemaSql::cleanupTestCase()
{
    m_db.close();
    Tessar::PastaDados.clear();
}

namespace
{
// Shared by the register cases and the query plan test, which append their own Where and Order By,
// so it must end right after the join condition and each suffix must start with a space. The inner
// join drops cheque 3, whose client 00000009 is not in CLIENTES: three cheques are stored, but
// this text alone gives two rows.
const QString RegisterList =
    "Select Cheques_Recebidos.Responsavel, Clientes.Nome, Cheques_Recebidos.CPF, "
    "Cheques_Recebidos.Sacado, "
    "Cheques_Recebidos.Banco, Cheques_Recebidos.Agencia, Cheques_Recebidos.Conta, "
    "Cheques_Recebidos.Cheque, "
    "Cheques_Recebidos.DtBase, Cheques_Recebidos.Vencimento, Cheques_Recebidos.Venc_Real, "
    "Cheques_Recebidos.Valor, Cheques_Recebidos.Liquido, Cheques_Recebidos.Status, "
    "Cheques_Recebidos.Observacao, Cheques_Recebidos.Codigo From Cheques_Recebidos INNER JOIN Clientes "
    "ON "
    "Cheques_Recebidos.Responsavel = Clientes.Codigo";
} // namespace

// Each case gives the SQL, the expected row count, a column to look up and that column's value in
// the first row. Where the text has no Order By, the expected first row is the one inserted first.
void TestSistemaSql::selects_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("first");
    const QString &list = RegisterList;
    QTest::newRow("register, all, by code")
        << list + " Order By Cheques_Recebidos.Codigo" << 2 << "Nome" << QVariant("JOSÉ DA SILVA");
    // The dates are day first: 30/04/2024 has no month-first reading. Cheque 1 passes every
    // condition, with 2024-04-15 falling in April, 2024-03-15 in March, and '*silva*' matching
    // MARIA SILVA whatever the case. Venc_Real and dtBase can stay unqualified because the join
    // has to resolve them to the cheques alone.
    QTest::newRow("register, filtered, open tab")
        << list + "  WHERE Venc_Real>=CDate('01/04/2024') AND Venc_Real<=CDate('30/04/2024') AND "
                  "dtBase>=CDate('01/03/2024') AND dtBase<=CDate('31/03/2024') AND "
                  "Cheques_Recebidos.Responsavel='00000001' AND Cheques_Recebidos.Sacado LIKE '*silva*' AND "
                  "Cheques_Recebidos.CPF = '11122233344' AND  Cheques_Recebidos.Status='AB' Order By "
                  "Cheques_Recebidos.Venc_Real"
        << 1 << "Codigo" << QVariant(1);
    QTest::newRow("register, by value") << list + " WHERE  Cheques_Recebidos.Status='LI' Order By "
                                                  "Cheques_Recebidos.Valor"
                                        << 1 << "Valor" << QVariant(200.2);
    // Inside brackets the asterisk is a plain character, while the outer two remain wildcards. No
    // drawer name contains an asterisk, so nothing matches. If the brackets were ignored, the
    // pattern would match every name and return two rows.
    QTest::newRow("register, drawer with a pattern character escaped")
        << list + "  WHERE Cheques_Recebidos.Sacado LIKE '*[*]*' Order By Cheques_Recebidos.Cheque" << 0
        << "Codigo" << QVariant();
    // Totals read the cheques without the join, so cheque 3 counts here: 1000 + 0.35 = 1000.35,
    // although the joined list of the same tab shows cheque 1 only.
    QTest::newRow("total of a tab")
        << "Select Sum(Valor) as Total From Cheques_Recebidos Where Cheques_Recebidos.Status='AB'" << 1
        << "Total" << QVariant(1000.35);
    // Cheque 3 has the base date 2024-02-01 and falls outside, which leaves 1000 + 200.2 = 1200.2
    // over both statuses.
    QTest::newRow("total, filtered, all tabs")
        << "Select Sum(Valor) as Total From Cheques_Recebidos   WHERE dtBase>=CDate('01/03/2024')" << 1
        << "Total" << QVariant(1200.2);
    QTest::newRow("total, filtered, a tab")
        << "Select Sum(Valor) as Total From Cheques_Recebidos  WHERE Cheques_Recebidos.CPF = '11122233344' "
           "and Cheques_Recebidos.Status='AB'"
        << 1 << "Total" << QVariant(1000.35);
    // Sum without Group By returns one row even when nothing matches, and its value is null, not
    // zero. That is why this case expects one row and an empty QVariant.
    QTest::newRow("total, nothing") << "Select Sum(Valor) as Total From Cheques_Recebidos Where "
                                       "Cheques_Recebidos.Status='RA'"
                                    << 1 << "Total" << QVariant();
    QTest::newRow("today's totals") << "select sum(valor) as TVALOR, SUM(LIQUIDO) AS TLIQUIDO FROM "
                                       "CHEQUES_RECEBIDOS WHERE DTBASE=CDATE('15/03/2024')"
                                    << 1 << "TLIQUIDO" << QVariant(1166.93);
    QTest::newRow("banks") << "Select Banco From Cheques_Recebidos Where IsNull(Banco)=False Group By Banco "
                              "Order By Banco"
                           << 2 << "Banco" << QVariant("001");
    // Cheque 2 has a null agency and is removed by IsNull(Agencia)=False. Cheques 1 and 3 share
    // 1234, so grouping leaves a single row.
    QTest::newRow("agencies") << "Select Agencia From Cheques_Recebidos Where IsNull(Agencia)=False Group By "
                                 "Agencia Order by Agencia"
                              << 1 << "Agencia" << QVariant("1234");
    QTest::newRow("accounts")
        << "Select Conta From Cheques_Recebidos Where IsNull(Conta)=False Group By Conta "
           "Order By Conta"
        << 2 << "Conta" << QVariant("1");
    // Cheques 1 and 3 were drawn on the same account, so both come back, the second one without a
    // known client.
    QTest::newRow("earlier cheques of the account")
        << "select * from cheques_recebidos where banco='001' and agencia='1234' and conta='5678-9'" << 2
        << "SACADO" << QVariant("MARIA SILVA");
    QTest::newRow("next code") << "Select Codigo From Cheques_Recebidos Order By Codigo Desc" << 3 << "Codigo"
                               << QVariant(3);
    QTest::newRow("client with limit")
        << "Select Codigo, Nome, Limite From Clientes Order By Codigo" << 2 << "Limite" << QVariant(1029.5);
    QTest::newRow("clients by code") << "Select * From Clientes Order By Codigo" << 2 << "NOME"
                                     << QVariant("JOSÉ DA SILVA");
    QTest::newRow("clients by name, any case")
        << "Select * from clientes order by Nome" << 2 << "CODIGO" << QVariant("00000002");
    QTest::newRow("quick search, part of the text")
        << "Select NOME, CODIGO From CLIENTES WHERE NOME like '*D''ÁVILA*' Order By NOME" << 1 << "CODIGO"
        << QVariant("00000002");
    QTest::newRow("quick search, starting with")
        << "Select NOME, CODIGO From CLIENTES WHERE NOME like 'JOS*' Order By NOME" << 1 << "CODIGO"
        << QVariant("00000001");
    QTest::newRow("quick search, numeric")
        << "Select CODIGO, NOME, LIMITE From CLIENTES WHERE LIMITE = 1029.50 Order By LIMITE" << 1 << "NOME"
        << QVariant("JOSÉ DA SILVA");
    QTest::newRow("drawer search on the saved query")
        << "SELECT CPF, SACADO FROM QSACADO WHERE SACADO like '*SILVA*' Order By SACADO" << 1 << "CPF"
        << QVariant("11122233344");
    QTest::newRow("QSACADO") << "SELECT * FROM QSACADO" << 3 << "CPF" << QVariant("11122233344");
    // The year plays no part: the holiday is stored as 2000-12-25 and is found by its month and
    // day alone.
    QTest::newRow("holiday") << "SELECT * FROM FERIADOS WHERE Month(DATA)=12 AND Day(DATA)=25" << 1
                             << "MOTIVO" << QVariant("NATAL");
    QTest::newRow("discount list")
        << "Select Cheques_Recebidos.Desagio, Cheques_Recebidos.Valor, Cheques_Recebidos.VrDesagio, "
           "Cheques_Recebidos.Prazo, Cheques_Recebidos.Desconto, Cheques_Recebidos.CPMF, "
           "Cheques_Recebidos.Responsavel, Clientes.Nome, Cheques_Recebidos.CPF, Cheques_Recebidos.Sacado, "
           "Cheques_Recebidos.Banco, Cheques_Recebidos.Agencia, Cheques_Recebidos.Conta, "
           "Cheques_Recebidos.Cheque, Cheques_Recebidos.DtBase, Cheques_Recebidos.Vencimento, "
           "Cheques_Recebidos.Venc_Real, Cheques_Recebidos.Status, Cheques_Recebidos.Observacao, "
           "Cheques_Recebidos.Codigo From Cheques_Recebidos INNER JOIN Clientes ON "
           "Cheques_Recebidos.Responsavel "
           "= Clientes.Codigo Where Cheques_Recebidos.Status='AB' Order by Cheques_Recebidos.Codigo"
        << 1 << "VrDesagio" << QVariant(32.0);
    // Same status filter as the discount list above, but without the join, so cheque 3 is present
    // and the count is two instead of one.
    QTest::newRow("discount rows")
        << "Select Responsavel, CPF, Sacado, Banco, Agencia, Conta, Cheque, DtBase, Vencimento, Venc_Real, "
           "Valor, Status, Desagio, VrDesagio, Prazo, Desconto, CPMF, Observacao, Codigo From "
           "Cheques_Recebidos "
           "Where Cheques_Recebidos.Status='AB' Order By Codigo"
        << 2 << "Codigo" << QVariant(1);
    QTest::newRow("entry face")
        << "Select Responsavel, CPF, Sacado, Banco, Agencia, Conta, Cheque, DtBase, "
           "Vencimento, Venc_Real, Valor, Status, Observacao, Codigo, DMAIS, VRDESAGIO, "
           "IOF, DESPESA, LIQUIDO, TAXA, DESCONTO, PRAZO From Cheques_Recebidos"
        << 3 << "IOF" << QVariant(1.27);
    // With an equals sign the asterisk is an ordinary value, the mark stored in DESAGIO, and not a
    // wildcard. Cheques 1 and 3 carry it and cheque 2 holds null. The discount total below adds
    // the same two: 32 + 0.05 = 32.05.
    QTest::newRow("marked for discount")
        << "Select * From CHEQUES_RECEBIDOS Where Desagio='*' And Status='AB'" << 2 << "LIQUIDO"
        << QVariant(966.73);
    QTest::newRow("discount total")
        << "Select Sum(VrDesagio) as Total From CHEQUES_RECEBIDOS Where DESAGIO='*' And STATUS='AB'" << 1
        << "Total" << QVariant(32.05);
    // The dates are inserted as text but must come back as QDate, since the expected value is a
    // QDate and is compared as a QVariant.
    QTest::newRow("simulation rows") << "Select dtbase,vencimento,venc_real,valor,vrdesagio,iof,liquido,taxa,"
                                        "prazo,prazod,id from simula"
                                     << 2 << "venc_real" << QVariant(QDate(2024, 4, 1));
    QTest::newRow("simulation total")
        << "select sum(valor) as total from simula" << 1 << "total" << QVariant(150.25);
    QTest::newRow("accounts by name")
        << "Select * From Contas_Tipos Order By Nome" << 2 << "CODIGO" << QVariant("002");
    QTest::newRow("accounts by code")
        << "Select * from contas_tipos order by codigo" << 2 << "NOME" << QVariant("CAIXA");
    // Contas_Creditos gives one row per account with its credits summed: 1000 + 0.2 = 1000.2 for
    // account 001. The 12.5 fee is a debit and appears only in Contas_Debitos.
    QTest::newRow("credits of an account")
        << "Select * From Contas_Creditos Where Conta='001'" << 1 << "CREDITOS" << QVariant(1000.2);
    QTest::newRow("debits of an account")
        << "Select * From Contas_Debitos Where Conta='001'" << 1 << "DEBITOS" << QVariant(12.5);
    QTest::newRow("movements of an account")
        << "Select * From Contas_Fluxo Where Conta='001'" << 3 << "DESCRICAO" << QVariant("CHEQUE 1");
    // The 10:00 movement was inserted before the 09:00 one, so TARIFA comes first only if the sort
    // by hour works. The case above, without an order, expects CHEQUE 1.
    QTest::newRow("movements by date and hour")
        << "Select * From CONTAS_FLUXO Where CONTA='001' Order By DATA, HORA" << 3 << "DESCRICAO"
        << QVariant("TARIFA");
    QTest::newRow("reconciled credits")
        << "Select Sum(Valor) As Total From Contas_Fluxo Where Conta='001' And Concilia='C' And DC='C'" << 1
        << "Total" << QVariant(0.2);
    QTest::newRow("bank balance") << "SELECT BANCARIO FROM CONTAS_TIPOS WHERE CODIGO='002'" << 1 << "BANCARIO"
                                  << QVariant(10.0);
    QTest::newRow("mailing list") << "Select * From MALADIRETA" << 3 << "CÓDIGO" << QVariant("0002");
    QTest::newRow("mailing list by code")
        << "Select * from MALADIRETA order by CÓDIGO" << 3 << "NOME" << QVariant("B");
    // VIP and vip fall into one group, which leaves two classes out of three rows, with COMUM
    // sorting first.
    QTest::newRow("classifications, case aside")
        << "Select CLASSIFICAÇÃO From MALADIRETA Group by CLASSIFICAÇÃO Order by CLASSIFICAÇÃO" << 2
        << "CLASSIFICAÇÃO" << QVariant("COMUM");
    QTest::newRow("receipts by code")
        << "Select * from RECIBOS_AVULSO Order by CÓDIGO" << 2 << "NOME" << QVariant("Y");
}

// Runs each text twice, once as plain rows and once as a Recordset, and requires both to agree on
// the count and on the first value. The column lookup comes before the early return, so a query
// that matches nothing must still report its columns.
void TestSistemaSql::selects()
{
    QFETCH(QString, sql);
    QFETCH(int, rows);
    QFETCH(QString, column);
    QFETCH(QVariant, first);
    const db::Rows r = m_db.select(sql);
    QCOMPARE(r.count(), rows);
    QVERIFY2(r.columnIndex(column) >= 0, qPrintable(r.columns.join(',')));
    // The windows open the same texts as record sets.
    db::Recordset rs(m_db, sql);
    QCOMPARE(rs.recordCount(), rows);
    if (!rows) return;
    // The Recordset is read without a moveFirst, so this also requires a newly opened one to stand
    // on its first row.
    const QVariant v = r.at(0, column);
    QCOMPARE(rs.value(column), v);
    // Sums such as 1000 + 0.35 are not exact in binary, so an expected double is compared as
    // Currency on both sides. Other types, including the null total, are compared as they are.
    if (first.metaType().id() == QMetaType::Double)
        QCOMPARE(db::Currency::fromVariant(v), db::Currency::fromVariant(first));
    else
        QCOMPARE(v, first);
}

// Each case gives a statement, the number of rows it must change, a query for a single value and
// that value afterwards. The counts start from the inserted rows: of four movements, deleting the
// one with LINK '1' leaves three, and deleting the three of account 001 leaves one.
void TestSistemaSql::writes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QVariant>("after");
    QTest::newRow("settlement credit removed") << "DELETE * FROM CONTAS_FLUXO WHERE LINK = '1'" << 1
                                               << "SELECT count(*) FROM CONTAS_FLUXO" << QVariant(3);
    QTest::newRow("movements of a deleted account") << "DELETE FROM CONTAS_FLUXO WHERE CONTA='001'" << 3
                                                    << "SELECT count(*) FROM CONTAS_FLUXO" << QVariant(1);
    QTest::newRow("one simulated row")
        << "DELETE * FROM SIMULA WHERE ID = 2" << 1 << "SELECT sum(VALOR) FROM SIMULA" << QVariant(100.0);
    QTest::newRow("every simulated row")
        << "DELETE * FROM SIMULA" << 2 << "SELECT count(*) FROM SIMULA" << QVariant(0);
    QTest::newRow("report message") << "DELETE FROM RELATORIOS" << 1 << "SELECT count(*) FROM RELATORIOS"
                                    << QVariant(0);
    // The value is quoted text with a decimal comma, and it must be stored as the number 1029.5
    // for the check to read it back.
    QTest::newRow("bank balance as pt_BR text")
        << "UPDATE CONTAS_TIPOS SET BANCARIO='1029,5' where CODIGO='001'" << 1
        << "SELECT BANCARIO FROM CONTAS_TIPOS WHERE CODIGO='001'" << QVariant(1029.5);
    // Cheques 1 and 3 start out marked with an asterisk. Setting the mark of cheque 1 to null
    // leaves one.
    QTest::newRow("a settlement") << "UPDATE CHEQUES_RECEBIDOS SET STATUS='LI', DESAGIO=Null WHERE CODIGO=1"
                                  << 1 << "SELECT count(*) FROM CHEQUES_RECEBIDOS WHERE DESAGIO='*'"
                                  << QVariant(1);
}

void TestSistemaSql::writes()
{
    QFETCH(QString, sql);
    QFETCH(int, changed);
    QFETCH(QString, check);
    QFETCH(QVariant, after);
    db::Transaction t(m_db); // rolled back: every case starts from the same rows
    QCOMPARE(m_db.execute(sql), changed);
    const QVariant v = m_db.scalar(check);
    if (after.metaType().id() == QMetaType::Double)
        QCOMPARE(v.toDouble(), after.toDouble());
    else
        QCOMPARE(v.toLongLong(), after.toLongLong());
}

// Replaces the clients with names that differ in case and accents. The transaction is essential:
// the tests that follow need the two original clients back.
void TestSistemaSql::namesSortAsPortuguese()
{
    db::Transaction t(m_db);
    const QStringList names{"ÚRSULA",   "joão",   "Íris",  "CONCEIÇÃO", "Joaquim", "conceicao", "MÔNICA",
                            "Monteiro", "ÂNGELA", "André", "URBANO",    "isabel",  "ÉDSON",     "Eduardo"};
    m_db.execute("DELETE FROM CLIENTES");
    int code = 0;
    for (const QString &n : names)
        m_db.execute("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)", {QString::number(++code), n});
    QStringList sorted;
    db::Recordset rs(m_db, "Select * from clientes order by Nome");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        sorted << rs.value("NOME").toString();
    // Case and accents weigh only after the base letters: ÉDSON precedes Eduardo because s comes
    // before u, and MÔNICA precedes Monteiro because i comes before t. A plain byte order would
    // put the names starting with an accented letter last. conceicao and CONCEIÇÃO share their
    // base letters, and the unaccented one must come first.
    QCOMPARE(sorted, (QStringList{"André", "ÂNGELA", "conceicao", "CONCEIÇÃO", "ÉDSON", "Eduardo", "Íris",
                                  "isabel", "joão", "Joaquim", "MÔNICA", "Monteiro", "URBANO", "ÚRSULA"}));
    // The quick search finds a name typed without its case, but with its accents.
    QCOMPARE(m_db.select("Select NOME, CODIGO From CLIENTES WHERE NOME like '*JOÃO*' Order By NOME").count(),
             1);
    // Equality respects accents: conceicao is also in the table, yet only one row may match.
    QCOMPARE(m_db.select("Select * From CLIENTES Where NOME = 'CONCEIÇÃO'").count(), 1);
}

// The parameters are bound to the question marks in order, and the count is what both ways of
// comparing must give. The totals and MAX cases expect one row because an aggregate without Group
// By returns exactly one.
void TestSistemaSql::codesCompareAsStored_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<int>("rows");
    const QString discount =
        "Select Cheques_Recebidos.Responsavel, Clientes.Nome, Cheques_Recebidos.VrDesagio, "
        "Cheques_Recebidos.Codigo From Cheques_Recebidos INNER JOIN Clientes ON Cheques_Recebidos.Responsavel "
        "= Clientes.Codigo Where Cheques_Recebidos.Status='AB' Order by Cheques_Recebidos.Codigo";
    QTest::newRow("register, by code") << RegisterList + " Order By Cheques_Recebidos.Codigo" << QVariantList{}
                                       << 2;
    QTest::newRow("register, a client's, by name")
        << RegisterList + " WHERE Cheques_Recebidos.Responsavel='00000002' Order By Clientes.Nome"
        << QVariantList{} << 1;
    QTest::newRow("register total of a client")
        << "Select Sum(Valor) as Total From Cheques_Recebidos Where Cheques_Recebidos.Responsavel='00000001'"
        << QVariantList{} << 1;
    QTest::newRow("client limit") << "Select Sum(Valor) From Cheques_Recebidos Where Responsavel = ? And Status = 'AB'"
                                  << QVariantList{"00000001"} << 1;
    QTest::newRow("next client code") << "SELECT MAX(CODIGO) FROM CLIENTES" << QVariantList{} << 1;
    QTest::newRow("next code among the cheques")
        << "SELECT MAX(RESPONSAVEL) FROM CHEQUES_RECEBIDOS WHERE RESPONSAVEL GLOB "
           "'[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'"
        << QVariantList{} << 1;
    QTest::newRow("clients by code") << "Select * from clientes order by codigo" << QVariantList{} << 2;
    QTest::newRow("client by code") << "Select * From Clientes Where Codigo = ?" << QVariantList{"00000002"} << 1;
    // Letters in the search values must not make the two comparisons differ. No stored code has a
    // letter, so neither value matches. In the range below, 00000002 lies under 0000000z because
    // digits sort before letters, and 00000001 is cut off by the lower bound.
    QTest::newRow("a code with letters meets none")
        << "Select * From Clientes Where Codigo = ? Or Codigo = ?" << QVariantList{"0000000a", "ABC"} << 0;
    QTest::newRow("a range of codes, bounds with letters")
        << "Select * From Clientes Where Codigo >= ? And Codigo <= ? Order By Codigo"
        << QVariantList{"00000002", "0000000z"} << 1;
    QTest::newRow("discount list") << discount << QVariantList{} << 1;
    QTest::newRow("discount marks")
        << "SELECT Count(*) FROM CHEQUES_RECEBIDOS WHERE STATUS = 'AB' AND RESPONSAVEL IN (SELECT CODIGO FROM "
           "CLIENTES)"
        << QVariantList{} << 1;
    QTest::newRow("a client's cheques") << "Select * From Cheques_Recebidos Where Responsavel = ? Order By Codigo"
                                        << QVariantList{"00000001"} << 1;
    // Only cheque 3 qualifies, the one that points to client 00000009.
    QTest::newRow("cheques without a client")
        << "Select Codigo From Cheques_Recebidos Where Responsavel Not In (Select Codigo From Clientes)"
        << QVariantList{} << 1;
    QTest::newRow("an account's movements") << "Select * From Contas_Fluxo Where Conta=? Order By DATA, HORA"
                                            << QVariantList{"001"} << 3;
    QTest::newRow("an account's balances")
        << "Select Sum(Case When DC='C' Then Valor End) As CREDITOS, "
           "Sum(Case When Concilia='C' And DC='D' Then Valor End) As CONCILIADOS_D, "
           "(Select BANCARIO From Contas_Tipos Where Codigo=?) As BANCARIO From Contas_Fluxo Where Conta=?"
        << QVariantList{"002", "002"} << 1;
    QTest::newRow("accounts by code, grouped")
        << "Select Conta, Count(*) From Contas_Fluxo Group By Conta Order By Conta" << QVariantList{} << 2;
}

// Codes hold digits only: compared as stored they give the rows the case-blind comparison gave.
void TestSistemaSql::codesCompareAsStored()
{
    // The statement runs first with the code columns declared and then with an empty declaration,
    // and columns and values must be identical. The declaration is not tied to m_db, so it affects
    // later queries too. It is restored before the first check because a failing QtTest macro
    // returns at once and would leave it empty for the following cases.
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    const db::Rows asCodes = m_db.select(sql, params);
    db::declareCodeColumns({});
    const db::Rows asText = m_db.select(sql, params);
    data::DeclaraCodigos();
    QTEST(asCodes.count(), "rows");
    QCOMPARE(asCodes.columns, asText.columns);
    QCOMPARE(asCodes.values, asText.values);
    QVERIFY(asCodes.count() == 0 || !asCodes.values.first().isEmpty());
}

// Checks the speed side of declaring code columns, which equal results cannot show: the join must
// look clients up through their own index. If the schema renames CLIENTES_IDXCODIGO, this test has
// to follow.
void TestSistemaSql::registerJoinUsesTheClientIndex()
{
    const auto plan = [&] {
        QStringList steps;
        // The last column of EXPLAIN QUERY PLAN holds the readable description of a step, and the
        // others are only numbers.
        for (const QVariantList &r :
             m_db.select("EXPLAIN QUERY PLAN " + RegisterList + " Where Cheques_Recebidos.Status='AB' Order By "
                         "Cheques_Recebidos.Venc_Real")
                 .values)
            steps << r.last().toString();
        return steps.join('\n');
    };
    const QString withCodes = plan();
    QVERIFY2(withCodes.contains("USING INDEX CLIENTES_IDXCODIGO"), qPrintable(withCodes));
    // AUTOMATIC in a plan means SQLite builds a temporary index for this one query because no
    // existing index fits the comparison.
    QVERIFY2(!withCodes.contains("AUTOMATIC"), qPrintable(withCodes));
    // The opposite check: without the declaration the temporary index must come back, which proves
    // that the declaration is what makes the stored index usable. The declaration is restored
    // before the check so that a failure does not leave it empty.
    db::declareCodeColumns({});
    const QString asText = plan();
    data::DeclaraCodigos();
    QVERIFY2(asText.contains("AUTOMATIC"), qPrintable(asText));
}

// Opens the file with the stock sqlite3 program, which has none of the functions or collations a
// program registers on its own connection. A table that needed one to be read would show up as an
// error here.
void TestSistemaSql::shellReadsEveryTable()
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty()) QSKIP("no sqlite3 shell on this machine");
    QString script = "PRAGMA integrity_check;";
    // Names are put in double quotes so that any character in a table name is taken literally.
    for (const db::TableInfo &t : m_db.tables())
        script += QString(" SELECT count(*) FROM \"%1\";").arg(t.name);
    QProcess p;
    p.start(shell, {m_dir.file("dados.mdb"), script});
    // False covers a shell that could not start as well as one still running after 20 seconds.
    QVERIFY(p.waitForFinished(20000));
    const QString errors = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    QVERIFY2(QString::fromUtf8(p.readAllStandardOutput()).startsWith("ok\n"), "integrity check");
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included at the end, after the definition.
QTEST_MAIN(TestSistemaSql)
#include "tst_sistemasql.moc"
