/*
 * Checks the SQL dialect from two sides: the text db::translateSql hands back, and the results a
 * real database gives when dialect SQL goes through select, scalar and execute. initTestCase
 * builds one database that the later tests share, so the expected counts, sums and first rows
 * follow from the rows it inserts. The data-driven tests come in pairs: a _data method fills a
 * table, and the slot of the same name runs once per row and reads it with QFETCH. The LIKE
 * matcher and the collation are also called directly, without SQL in between.
 */
#include "platform/db/Database.h"

#include <QtTest>

#include "TempFolder.h"
#include "platform/db/DbInternal.h"
#include "platform/os/Os.h"

using db::Database;

class TestDialect : public QObject
{
    Q_OBJECT

  private slots:
    // Qt Test runs the slots in the order they are declared, with this one once before the rest;
    // the tables it makes must exist before the SQL tests start.
    void initTestCase();
    void translatorForms_data();
    void translatorForms();
    void systemSqlRuns_data();
    void systemSqlRuns();
    void writesInTheDialect();
    void textComparedInEveryClause_data();
    void textComparedInEveryClause();
    void textComparedInSet();
    void likeWildcards_data();
    void likeWildcards();
    void collationOrder_data();
    void collationOrder();
    void functions_data();
    void functions();

  private:
    // Declared before the database on purpose: members are destroyed in reverse order, so m_db
    // goes before the folder that holds its file.
    TempFolder m_dir;
    Database m_db;
};

void TestDialect::initTestCase()
{
    m_db = Database::create(m_dir.file("dados.mdb"));
    // The order matters: a table comes before its index and its rows. IDXCODIGO is used on two
    // tables, which SQLite's own index names, shared across a whole schema, would not allow. The
    // expected values below are worked out from these rows, so a new or changed row can shift
    // several tests. The NULLs (AGENCIA and DESAGIO of cheque 2, CONCILIA of the first movement)
    // feed the IsNull cases.
    const char *schema[] = {
        "CREATE TABLE CHEQUES_RECEBIDOS (CODIGO LONG, RESPONSAVEL TEXT (8), SACADO TEXT (50), BANCO TEXT "
        "(15), "
        "AGENCIA TEXT (15), CONTA TEXT (15), CPF TEXT (18), DTBASE DATE, VENC_REAL DATE, VALOR CURRENCY, "
        "LIQUIDO CURRENCY, STATUS TEXT (2), DESAGIO TEXT (1), VRDESAGIO CURRENCY)",
        "CREATE UNIQUE INDEX IDXCODIGO ON CHEQUES_RECEBIDOS (CODIGO) WITH DISALLOW NULL",
        "CREATE TABLE CLIENTES (CODIGO TEXT (8), NOME TEXT (150))",
        "CREATE UNIQUE INDEX IDXCODIGO ON CLIENTES (CODIGO) WITH DISALLOW NULL",
        "CREATE TABLE FERIADOS (DATA DATE, MOTIVO TEXT (50))",
        "CREATE TABLE CONTAS_FLUXO (CONTA TEXT (3), DATA DATE, HORA TEXT (8), VALOR CURRENCY, DC TEXT (1), "
        "CONCILIA TEXT (1), LINK TEXT (30))",
        "CREATE TABLE MALADIRETA (NOME TEXT (50), CLASSIFICAÇÃO TEXT (20), CÓDIGO TEXT (4))",
        "CREATE TABLE RELATORIOS (MENSAGEM TEXT (150))",
        "INSERT INTO CHEQUES_RECEBIDOS VALUES (1, '00000001', 'JOSÉ DA SILVA', '001', '1234', '5678-9', "
        "'111', "
        "'2024-03-15', '2024-03-20', 100.10, 90.05, 'AB', '*', 10.05)",
        "INSERT INTO CHEQUES_RECEBIDOS VALUES (2, '00000002', 'Maria Silva', '237', NULL, '1', '222', "
        "'2024-03-15', '2024-04-10', 200.20, 180.10, 'LI', NULL, 20.10)",
        "INSERT INTO CHEQUES_RECEBIDOS VALUES (3, '00000001', 'ÁLVARO SOUZA', '001', '1234', '5678-9', "
        "'111', "
        "'2024-02-01', '2024-03-01', 0.35, 0.30, 'AB', '*', 0.05)",
        "INSERT INTO CLIENTES VALUES ('00000001', 'CLIENTE UM'), ('00000002', 'ana')",
        "INSERT INTO FERIADOS VALUES ('2000-12-25', 'NATAL'), ('2023-01-01', 'ANO NOVO')",
        "INSERT INTO CONTAS_FLUXO VALUES ('001', '2024-03-15 10:00:00', '10:00:00', 100.10, 'C', NULL, '1'), "
        "('001', '2024-03-15', '09:00:00', 50, 'D', 'C', NULL), ('001', '2024-03-16', '08:00:00', 0.2, 'C', "
        "'C', ' ')",
        "INSERT INTO MALADIRETA VALUES ('A', 'VIP', '0002'), ('B', 'vip', '0001'), ('C', 'COMUM', '0003')",
        "CREATE TABLE LANCES (DC TEXT (1), QUEM TEXT (20), VALOR CURRENCY)",
        "INSERT INTO LANCES VALUES ('C', 'JOSÉ', 1), ('c', 'josé', 2), ('D', 'Jose', 4), ('d', 'Ana', 8)",
    };
    // The literals hold accented names and values as UTF-8 bytes, so the conversion is spelled out
    // before the text reaches the database.
    for (const char *s : schema)
        m_db.execute(QString::fromUtf8(s));
    // For account '001' the two 'C' movements give CREDITOS 100.10 + 0.2 = 100.3, the figure the
    // "saved query credits" row expects.
    m_db.createQuery(
        "CONTAS_CREDITOS",
        "SELECT CONTAS_FLUXO.CONTA AS CONTA, SUM(CONTAS_FLUXO.VALOR) AS CREDITOS, COUNT(*) AS "
        "LANCAMENTOS  FROM CONTAS_FLUXO  WHERE CONTAS_FLUXO.DC='C'  GROUP BY CONTAS_FLUXO.CONTA;");
    // Groups by CPF and SACADO together, so CPF '111' appears twice, once per drawer, and the
    // query gives three rows.
    m_db.createQuery("QSACADO",
                     "SELECT CPF, SACADO  FROM CHEQUES_RECEBIDOS  GROUP BY CPF, SACADO  ORDER BY CPF;");
}

// The translator is given text alone, so the tables named here (SIMULA, T, C) need not exist in
// the test database.
void TestDialect::translatorForms_data()
{
    QTest::addColumn<QString>("dialect");
    QTest::addColumn<QString>("sqlite");
    // SQLite's DELETE takes no column list, so both the bare star and the "Simula.*" form have to
    // go.
    QTest::newRow("DELETE *") << "DELETE * FROM SIMULA WHERE ID = 5"
                              << "DELETE FROM SIMULA WHERE ID = 5";
    QTest::newRow("DELETE T.*") << "DELETE Simula.* FROM Simula"
                                << "DELETE FROM Simula";
    // A literal between hashes is read month first, unlike the dd/mm text that CDate takes:
    // 03/15/2024 is 15 March. It becomes ISO text, which sorts in date order when compared as
    // text.
    QTest::newRow("date literal, month first") << "SELECT * FROM T WHERE D = #03/15/2024#"
                                               << "SELECT * FROM T WHERE D = '2024-03-15'";
    // Single-digit month and day are padded and the PM hour moves to the 24-hour clock: 1/2 is 2
    // January and 10:05 PM is 22:05.
    QTest::newRow("date literal with time") << "X >= #1/2/2024 10:05:00 PM#"
                                            << "X >= '2024-01-02 22:05:00'";
    QTest::newRow("ISO date literal") << "X < #2024-12-31#"
                                      << "X < '2024-12-31'";
    QTest::newRow("True and False") << "IsNull(Concilia)=True AND CMC7 = False"
                                    << "jet_isnull(Concilia)=1 AND CMC7 = 0";
    // In SQLite & is a bitwise operator on integers, so left as it stands it would turn names into
    // numbers instead of joining them.
    QTest::newRow("& joins texts") << "SELECT NOME & ' - ' & CIDADE FROM C"
                                   << "SELECT NOME || ' - ' || CIDADE FROM C";
    QTest::newRow("brackets") << "ALTER TABLE T ADD [USU_ENDEREÇO] TEXT(50)"
                              << "ALTER TABLE T ADD \"USU_ENDEREÇO\" TEXT(50)";
    // Left and Right become functions only when used as calls; the next row holds the same word as
    // a join keyword, which must come through unchanged.
    QTest::newRow("Left and Right") << "SELECT Left(NOME, 3), Right(NOME, 2) FROM C"
                                    << "SELECT jet_left(NOME, 3), jet_right(NOME, 2) FROM C";
    QTest::newRow("LEFT JOIN untouched") << "SELECT * FROM A LEFT JOIN B ON A.X = B.X"
                                         << "SELECT * FROM A LEFT JOIN B ON A.X = B.X";
    QTest::newRow("MOD") << "SELECT 7 MOD 2"
                         << "SELECT 7 % 2";
    // Nothing inside quotes may change, although this text holds a date literal, &, True and a
    // star. The doubled quote after "it" does not end the text, so a scanner that stopped there
    // would rewrite the rest.
    QTest::newRow("texts untouched") << "SELECT 'it''s #1/1/2024# & True * x' FROM T"
                                     << "SELECT 'it''s #1/1/2024# & True * x' FROM T";
    // Hashes around something that does not read as a date are left as they were, rather than
    // dropped or turned into a text.
    QTest::newRow("hash that is no date") << "SELECT '#' FROM T WHERE A = #nada#"
                                          << "SELECT '#' FROM T WHERE A = #nada#";
}

void TestDialect::translatorForms()
{
    QFETCH(QString, dialect);
    QFETCH(QString, sqlite);
    // simplified() trims the ends and folds runs of white space into one blank, so gaps left where
    // a word was taken out, as in DELETE *, do not count as a difference.
    QCOMPARE(db::translateSql(dialect).simplified(), sqlite);
}

// Each row gives the SQL, the number of rows expected, a column, and that column's value in the
// first row. Letter case varies freely in keywords, tables and columns, and the lookup of the
// result column has to cope with that too.
void TestDialect::systemSqlRuns_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("first");
    QTest::newRow("holiday by month and day")
        << "SELECT * FROM FERIADOS WHERE Month(DATA)=12 AND Day(DATA)=25" << 1 << "MOTIVO"
        << QVariant("NATAL");
    // Banks are 001, 237 and 001, so grouping leaves two rows.
    QTest::newRow("IsNull()=False")
        << "Select Banco From Cheques_Recebidos Where IsNull(Banco)=False Group By Banco Order By Banco" << 2
        << "banco" << QVariant("001");
    // Cheque 2 has a NULL agency and drops out; the other two share '1234', which leaves one
    // group.
    QTest::newRow("IsNull agency") << "Select Agencia From Cheques_Recebidos Where IsNull(Agencia)=False "
                                      "Group By Agencia Order by Agencia"
                                   << 1 << "AGENCIA" << QVariant("1234");
    // Cheques 1 and 2 carry the base date 15 March: 90.05 + 180.10 = 270.15.
    QTest::newRow("today's totals by CDATE") << "select sum(valor) as TVALOR, SUM(LIQUIDO) AS TLIQUIDO FROM "
                                                "CHEQUES_RECEBIDOS WHERE DTBASE=CDATE('15/03/2024')"
                                             << 1 << "TLIQUIDO" << QVariant(270.15);
    // Cheque 3 passes the date, client and CPF conditions as well; only the LIKE on the drawer,
    // ÁLVARO SOUZA, keeps it out.
    QTest::newRow("cheque filter")
        << "Select * From Cheques_Recebidos Where Venc_Real>=CDate('01/03/2024') and "
           "Venc_Real<=CDate('31/03/2024') and dtBase>=CDate('01/01/2024') and "
           "dtBase<=CDate('31/12/2024') and Cheques_Recebidos.Responsavel='00000001' and "
           "Cheques_Recebidos.Sacado LIKE '*silva*' and Cheques_Recebidos.CPF = '111' "
           "Order By Cheques_Recebidos.Venc_Real"
        << 1 << "CODIGO" << QVariant(1);
    QTest::newRow("cheque list join")
        << "Select Cheques_Recebidos.Responsavel, Clientes.Nome, Cheques_Recebidos.Valor, "
           "Cheques_Recebidos.Codigo From Cheques_Recebidos INNER JOIN Clientes ON "
           "Cheques_Recebidos.Responsavel = Clientes.Codigo Where Cheques_Recebidos.Status='AB' "
           "Order by Cheques_Recebidos.Codigo"
        << 2 << "Nome" << QVariant("CLIENTE UM");
    // Cheques 1 and 3 have status AB: 100.10 + 0.35 = 100.45.
    QTest::newRow("list total")
        << "Select Sum(Valor) as Total From Cheques_Recebidos  Where Cheques_Recebidos.Status='AB'" << 1
        << "Total" << QVariant(100.45);
    QTest::newRow("marked for discount")
        << "Select * From CHEQUES_RECEBIDOS Where Desagio='*' And Status='AB'" << 2 << "CODIGO"
        << QVariant(1);
    QTest::newRow("discount total")
        << "Select Sum(VrDesagio) as Total From CHEQUES_RECEBIDOS Where DESAGIO='*' And STATUS='AB'" << 1
        << "TOTAL" << QVariant(10.1);
    QTest::newRow("highest code") << "Select Codigo From Cheques_Recebidos Order By Codigo Desc" << 3
                                  << "Codigo" << QVariant(3);
    QTest::newRow("earlier cheques of the account")
        << "select * from cheques_recebidos where banco='001' and agencia='1234' and conta='5678-9'" << 2
        << "codigo" << QVariant(1);
    // Filters and sorts on top of the saved query: JOSÉ DA SILVA comes before Maria Silva, and
    // ÁLVARO SOUZA is left out.
    QTest::newRow("drawer search")
        << "SELECT SACADO, CPF FROM QSACADO WHERE SACADO like '*silva*' ORDER BY SACADO" << 2 << "SACADO"
        << QVariant("JOSÉ DA SILVA");
    QTest::newRow("saved query QSACADO") << "SELECT * FROM qSacado" << 3 << "CPF" << QVariant("111");
    QTest::newRow("saved query credits")
        << "Select * From Contas_Creditos Where Conta='001'" << 1 << "CREDITOS" << QVariant(100.3);
    // The movement not reconciled holds NULL in CONCILIA, not an empty text, and it is the one
    // with HORA 10:00:00.
    QTest::newRow("not reconciled")
        << "Select * From Contas_Fluxo Where Conta='001' And IsNull(Concilia)=True Order By DATA, HORA" << 1
        << "HORA" << QVariant("10:00:00");
    QTest::newRow("reconciled credits")
        << "Select Sum(Valor) As Total From Contas_Fluxo Where Conta='001' And Concilia='C' And DC='C'" << 1
        << "Total" << QVariant(0.2);
    // Two movements fall on 15 March. The one stored without a time sorts before the one stored at
    // 10:00:00, so HORA 09:00:00 comes first.
    QTest::newRow("movements by date and hour")
        << "Select * From CONTAS_FLUXO Where CONTA='001' Order By DATA, HORA" << 3 << "HORA"
        << QVariant("09:00:00");
    // CDate without a time means midnight, so the upper bound shuts out the movement stored at
    // 10:00:00 on the same day and one row is left.
    QTest::newRow("movement filter dates") << "Select * From Contas_Fluxo Where Conta='001' AND "
                                              "DATA>=CDate('15/03/2024') AND DATA<=CDate('15/03/2024')"
                                           << 1 << "HORA" << QVariant("09:00:00");
    // In LIKE the date is matched as dd/mm text, not as the ISO text used for comparisons, so
    // '15/03*' finds both movements of that day, with or without a time.
    QTest::newRow("date typed as text in LIKE")
        << "SELECT * FROM CONTAS_FLUXO WHERE DATA LIKE '15/03*'" << 2 << "CONTA" << QVariant("001");
    QTest::newRow("date compared with dd/mm text")
        << "SELECT * FROM FERIADOS WHERE DATA = '25/12/2000'" << 1 << "MOTIVO" << QVariant("NATAL");
    // Month first again: 12/31/2000 is the last day of the year, after the holiday of 25 December
    // 2000 and before that of 2023.
    QTest::newRow("date literal") << "SELECT * FROM FERIADOS WHERE DATA < #12/31/2000#" << 1 << "MOTIVO"
                                  << QVariant("NATAL");
    // VIP and vip fall into one group, which with COMUM makes two.
    QTest::newRow("classification groups without case")
        << "Select CLASSIFICAÇÃO From MALADIRETA Group by CLASSIFICAÇÃO Order by CLASSIFICAÇÃO" << 2
        << "CLASSIFICAÇÃO" << QVariant("COMUM");
    QTest::newRow("filter by classification")
        << "Select * From MALADIRETA Where CLASSIFICAÇÃO='vip'" << 2 << "NOME" << QVariant("A");
    // SQLite by itself folds the case of ASCII letters only, so finding CÓDIGO from código depends
    // on the dialect layer.
    QTest::newRow("accented column, any case")
        << "Select * from maladireta order by código" << 3 << "NOME" << QVariant("B");
    QTest::newRow("quick search") << "SELECT NOME, CODIGO FROM CLIENTES WHERE NOME like '*AN*' Order By NOME"
                                  << 1 << "CODIGO" << QVariant("00000002");
    QTest::newRow("quick search, numeric")
        << "SELECT CODIGO FROM CHEQUES_RECEBIDOS WHERE VALOR = 0.35 Order By CODIGO" << 1 << "CODIGO"
        << QVariant(3);
    QTest::newRow("client by code") << "Select * From Clientes Where Codigo = '00000002'" << 1 << "NOME"
                                    << QVariant("ana");
}

void TestDialect::systemSqlRuns()
{
    QFETCH(QString, sql);
    QFETCH(int, rows);
    QFETCH(QString, column);
    QFETCH(QVariant, first);
    const db::Rows r = m_db.select(sql);
    QCOMPARE(r.count(), rows);
    // The column is checked before it is read, and the failure message lists the columns the query
    // did return.
    QVERIFY2(r.columnIndex(column) >= 0, qPrintable(r.columns.join(',')));
    const QVariant v = r.at(0, column);
    // Sums are compared as doubles, where QCOMPARE allows for tiny binary differences; an exact
    // comparison could fail on a total such as 100.10 + 0.35.
    if (first.metaType().id() == QMetaType::Double)
        QCOMPARE(v.toDouble(), first.toDouble());
    else
        QCOMPARE(v, first);
}

// The counts depend on the order: the first DELETE takes the one movement with LINK '1', so the
// second finds two left. The new message is likewise the single row in RELATORIOS when that table
// is emptied.
void TestDialect::writesInTheDialect()
{
    m_db.beginTransaction();
    QCOMPARE(m_db.execute("DELETE * FROM CONTAS_FLUXO WHERE LINK = '1'"), 1);
    QCOMPARE(m_db.execute("DELETE FROM CONTAS_FLUXO WHERE CONTA='001'"), 2);
    m_db.execute("INSERT INTO RELATORIOS (MENSAGEM) VALUES (?)", {" "});
    QCOMPARE(m_db.execute("DELETE FROM RELATORIOS"), 1);
    QCOMPARE(m_db.execute("UPDATE Cheques_Recebidos SET Status='LI', Desagio=Null WHERE Codigo=3"), 1);
    QCOMPARE(m_db.scalar("SELECT STATUS FROM CHEQUES_RECEBIDOS WHERE CODIGO = 3").toString(), QString("LI"));
    // Brings the deleted movements and cheque 3 back for whatever reads the shared tables next;
    // the count of 3 after it proves the rollback took effect.
    m_db.rollback();
    QCOMPARE(m_db.scalar("SELECT count(*) FROM CONTAS_FLUXO").toInt(), 3);
}

// The same case-blind comparison is asked for in each part of a statement. The values 1, 2, 4 and
// 8 are powers of two, so a sum tells exactly which rows matched: 3 is the first two, 12 the last
// two.
void TestDialect::textComparedInEveryClause_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<double>("result");
    // Rows: C JOSÉ 1, c josé 2, D Jose 4, d Ana 8.
    QTest::newRow("WHERE") << "SELECT Sum(Valor) FROM LANCES WHERE DC = 'C'" << 3.0;
    // JOSÉ and josé match, Jose does not: case is ignored but the accent counts, so 1 + 2 = 3.
    QTest::newRow("WHERE, accented") << "SELECT Sum(Valor) FROM LANCES WHERE Quem = 'JOSÉ'" << 3.0;
    // JOSÉ and josé pair with themselves and each other, 2 x 2 = 4; Jose and Ana match only
    // themselves, which makes 6.
    QTest::newRow("ON") << "SELECT Count(*) FROM LANCES A INNER JOIN LANCES B ON A.Quem = B.Quem" << 6.0;
    QTest::newRow("GROUP BY") << "SELECT Count(*) FROM (SELECT DC FROM LANCES GROUP BY DC)" << 2.0;
    QTest::newRow("HAVING") << "SELECT Sum(S) FROM (SELECT DC, Sum(Valor) AS S FROM LANCES GROUP BY DC "
                               "HAVING DC = 'd')"
                            << 12.0;
    // Rows that fail the condition give NULL, which Sum passes over.
    QTest::newRow("select list, Case When") << "SELECT Sum(Case When DC='C' Then Valor End) FROM LANCES" << 3.0;
    QTest::newRow("select list, column on the right")
        << "SELECT Sum(Case When 'C' = Lances.DC Then Valor End) FROM LANCES" << 3.0;
    // 'd' picks the rows worth 4 and 8, and Ana is then shut out despite the capitals in 'ANA',
    // which leaves 4.
    QTest::newRow("select list, two conditions")
        << "SELECT Sum(Case When DC='d' And Quem <> 'ANA' Then Valor End) FROM LANCES" << 4.0;
    QTest::newRow("select list, Case on a column")
        << "SELECT Sum(Case DC When 'D' Then Valor Else 0 End) FROM LANCES" << 12.0;
    QTest::newRow("select list, In") << "SELECT Sum(Case When DC In ('c') Then Valor End) FROM LANCES" << 3.0;
    QTest::newRow("select list, accented")
        << "SELECT Sum(Case When Quem = 'JOSÉ' Then Valor End) FROM LANCES" << 3.0;
    // A comparison counts as 1 when true, so the sum is the number of matching rows, not of their
    // values.
    QTest::newRow("select list, a truth value") << "SELECT Sum(DC = 'd') FROM LANCES" << 2.0;
    // The outer WHERE leaves one row, Ana's, so scalar reads the inner sum 1 + 2.
    QTest::newRow("sub-select in the list")
        << "SELECT (SELECT Sum(Valor) FROM LANCES WHERE DC = 'c') FROM LANCES WHERE Quem = 'ana'" << 3.0;
}

void TestDialect::textComparedInEveryClause()
{
    QFETCH(QString, sql);
    QFETCH(double, result);
    QCOMPARE(m_db.scalar(sql).toDouble(), result);
}

void TestDialect::textComparedInSet()
{
    db::Transaction t(m_db);
    // The WHERE passes three rows, all but Ana's. The right-hand sides see the row as it was
    // before the UPDATE, so the Case still finds 'C' and 'c' although the same statement sets DC
    // to 'd'.
    QCOMPARE(m_db.execute("UPDATE LANCES SET Quem = Case When DC = 'C' Then 'X' Else Quem End, DC = 'd' "
                          "WHERE Quem <> 'ana'"),
             3);
    QCOMPARE(m_db.scalar("SELECT Count(*) FROM LANCES WHERE Quem = 'X'").toInt(), 2);
    // The three rows just changed, plus Ana's, which held 'd' from the start.
    QCOMPARE(m_db.scalar("SELECT Count(*) FROM LANCES WHERE DC = 'd'").toInt(), 4);
    // A column read, not compared, keeps its name and its value.
    const db::Rows r = m_db.select("SELECT DC, Lances.Quem FROM LANCES WHERE Valor = 8");
    // Both names come back in capitals and without the table prefix, though the query says
    // Lances.Quem. The value keeps its own case, "Ana".
    QCOMPARE(r.columns, (QStringList{"DC", "QUEM"}));
    QCOMPARE(r.at(0, "QUEM"), QVariant("Ana"));
}

void TestDialect::likeWildcards_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("match");
    QTest::newRow("contains, any case") << "*silva*"
                                        << "José da Silva" << true;
    QTest::newRow("prefix") << "JO*"
                            << "josé" << true;
    // An accented letter is a different letter to LIKE, even though the collation sorts Á among
    // the A's.
    QTest::newRow("accent counts") << "A*"
                                   << "ÁLVARO" << false;
    QTest::newRow("accent in any case") << "á*"
                                        << "ÁLVARO" << true;
    QTest::newRow("cedilla in any case") << "ç*"
                                         << "ÇARLOS" << true;
    QTest::newRow("one character") << "?na"
                                   << "Ana" << true;
    // A hash in a pattern stands for one digit, so "#*" wants a value that starts with a digit.
    QTest::newRow("one digit") << "#*"
                               << "123" << true;
    QTest::newRow("not a digit") << "#*"
                                 << "A1" << false;
    // Ranges ignore case as well: the b of bruno lies within A-C. The negated form with ! refuses
    // it for the same reason.
    QTest::newRow("range") << "[A-C]*"
                           << "bruno" << true;
    QTest::newRow("negated range") << "[!A-C]*"
                                   << "bruno" << false;
    // Inside brackets the star is an ordinary character, which is how a pattern looks for a real
    // star.
    QTest::newRow("star in brackets") << "[*]*"
                                      << "*x" << true;
    // The percent sign and the underscore are wildcards in SQLite's own LIKE but plain characters
    // in this dialect.
    QTest::newRow("percent is a letter") << "50%"
                                         << "500" << false;
    QTest::newRow("percent itself") << "50%"
                                    << "50%" << true;
    QTest::newRow("underscore is a letter") << "a_b"
                                            << "axb" << false;
    // A pattern without a star must cover the whole value, not just its start.
    QTest::newRow("exact, longer value") << "ab"
                                         << "abc" << false;
    QTest::newRow("star alone, empty") << "*"
                                       << "" << true;
    // After the first b the second star has to grow over "xb" until c falls on the end of the
    // value.
    QTest::newRow("backtracking") << "*b*c"
                                  << "abxbc" << true;
    QTest::newRow("suffix") << "*SOUZA"
                            << "Álvaro Souza" << true;
    QTest::newRow("apostrophe") << "D'ÁVILA*"
                                << "d'ávila ltda" << true;
}

void TestDialect::likeWildcards()
{
    QFETCH(QString, pattern);
    QFETCH(QString, value);
    QFETCH(bool, match);
    // The matcher takes the pattern first, while the SQL below binds the value first. Running both
    // shows that the LIKE operator gives the same answer as the function.
    QCOMPARE(db::detail::jetLike(pattern, value), match);
    QCOMPARE(m_db.scalar("SELECT ? LIKE ?", {value, pattern}).toInt() != 0, match);
}

// The sign is that of comparing a with b: -1 when a sorts first, 0 when they are equal, 1 when a
// sorts after.
void TestDialect::collationOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("case ignored") << "ALVARO"
                                  << "alvaro" << 0;
    QTest::newRow("accented among the A's") << "ÁLVARO"
                                            << "ANA" << -1;
    // With the same letters on both sides the accent breaks the tie, and the plain letter goes
    // first.
    QTest::newRow("plain before accented") << "alvaro"
                                           << "ÁLVARO" << -1;
    // The accent is weighed only after the letters: the final O comes before P, and that decides
    // although Á would lose to a plain A.
    QTest::newRow("accent weaker than letters") << "ÁLVARO"
                                                << "alvarp" << -1;
    QTest::newRow("É among the E's") << "Érica"
                                     << "EDUARDO" << 1;
    QTest::newRow("ç among the C's") << "çarlos"
                                     << "CARLA" << 1;
    // Compared byte by byte in UTF-8, é would come after Z; here it sorts as an E.
    QTest::newRow("Z last") << "ZÉLIA"
                            << "érica" << 1;
    QTest::newRow("shorter first") << "AN"
                                   << "ana" << -1;
    QTest::newRow("empty first") << ""
                                 << "a" << -1;
}

void TestDialect::collationOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    // The comparison takes lengths in bytes, not characters, and raw pointers, so x and y have to
    // stay alive through both calls.
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    const int r = db::detail::ptbrCompare(int(x.size()), x.constData(), int(y.size()), y.constData());
    const int back = db::detail::ptbrCompare(int(y.size()), y.constData(), int(x.size()), x.constData());
    // The size of the result carries no meaning, so it is reduced to -1, 0 or 1. The swapped call
    // must give the opposite sign, because SQLite's sorts and indexes rely on a collation that is
    // consistent both ways.
    QCOMPARE((r > 0) - (r < 0), sign);
    QCOMPARE((back > 0) - (back < 0), -sign);
}

void TestDialect::functions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("CDate dd/mm/yyyy") << "CDate('15/03/2024')" << QVariant("2024-03-15");
    QTest::newRow("CDate with time") << "CDate('15/03/2024 10:30:00')" << QVariant("2024-03-15 10:30:00");
    QTest::newRow("CDate ISO") << "CDate('2024-03-15')" << QVariant("2024-03-15");
    QTest::newRow("Month") << "Month('2024-03-15 10:00:00')" << QVariant(3);
    // Day first in CDate: 05/03/2024 gives day 5; read month first it would give 3.
    QTest::newRow("Day") << "Day(CDate('05/03/2024'))" << QVariant(5);
    QTest::newRow("Year") << "Year('2024-03-15')" << QVariant(2024);
    QTest::newRow("IsNull") << "IsNull(NULL)" << QVariant(1);
    QTest::newRow("UCase accents") << "UCase('ação')" << QVariant("AÇÃO");
    // Counts characters: the text takes five bytes in UTF-8 but has three letters.
    QTest::newRow("Len") << "Len('ção')" << QVariant(3);
    QTest::newRow("Left") << "Left('ÁBCDE', 2)" << QVariant("ÁB");
    QTest::newRow("Mid") << "Mid('ABCDE', 2, 3)" << QVariant("BCD");
    // Blanks are skipped, even between digits, and reading stops at the comma: " 1 2,5" gives 12.
    QTest::newRow("Val") << "Val(' 1 2,5')" << QVariant(12);
    QTest::newRow("Nz") << "Nz(NULL, 5)" << QVariant(5);
    // 2.5 goes to 2 and 3.5 to 4, which add up to 6; rounding halves up would give 7.
    QTest::newRow("CLng halves to even") << "CLng(2.5) + CLng(3.5)" << QVariant(6);
    // The point groups thousands and the comma marks decimals.
    QTest::newRow("CCur") << "CCur('1.029,50')" << QVariant(1029.5);
    QTest::newRow("Now") << "Now()" << QVariant("2024-05-01 08:09:10");
    QTest::newRow("Date") << "Date()" << QVariant("2024-05-01");
}

void TestDialect::functions()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, value);
    // A fixed clock makes Now() and Date() predictable; the expected texts in the data table
    // repeat this moment.
    os::setClock([] { return QDateTime(QDate(2024, 5, 1), QTime(8, 9, 10)); });
    const QVariant v = m_db.scalar("SELECT " + expression);
    // Cleared before the comparisons, because a failing QCOMPARE returns from the method at once
    // and would leave the fixed time in place for later rows.
    os::setClock({});
    // The type of the expected value picks the comparison, so an integer result may come back in a
    // wider type and dates are compared as the text SQL returns.
    if (value.metaType().id() == QMetaType::Int)
        QCOMPARE(v.toLongLong(), value.toLongLong());
    else if (value.metaType().id() == QMetaType::Double)
        QCOMPARE(v.toDouble(), value.toDouble());
    else
        QCOMPARE(v.toString(), value.toString());
}

// Runs without a GUI application, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
