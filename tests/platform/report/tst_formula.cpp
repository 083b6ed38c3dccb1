// The selection formula language: every formula the windows build, the SQL condition it becomes,
// and the rows that condition selects on a small database.
#include <QtTest>

#include "Fixture.h"
#include "TempFolder.h"
#include "platform/db/Database.h"
#include "platform/report/Formula.h"

namespace
{

// The key column is qualified, so the same names serve in the formula, the FROM text and the
// SELECT list.
const QString Cheques = QStringLiteral("CHEQUES_RECEBIDOS");
// The join lets a condition on CONTAS_TIPOS.CODIGO pick rows of CONTAS_FLUXO, as the statement
// formulas do.
const QString Fluxo =
    QStringLiteral("CONTAS_FLUXO INNER JOIN CONTAS_TIPOS ON CONTAS_FLUXO.CONTA = CONTAS_TIPOS.CODIGO");

// Flattens the bound values to text so that they can be compared with a QStringList. A number
// bound as 999.99 is checked as "999.99", so the type of a parameter is not checked here, only its
// text.
QStringList texts(const QVariantList &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << v.toString();
    return out;
}

} // namespace

// Qt Test runs each slot once per row of the _data slot of the same name. selects checks both the
// SQL text and the rows it finds, refuses checks the error and where it points, and sortFields
// checks the ORDER BY terms.
class TestFormula : public QObject
{
    Q_OBJECT

    TempFolder m_folder;
    // Declared after m_folder, so it is destroyed first, before the folder its file lives in.
    db::Database m_db;

  private slots:
    // Runs once before the other slots. Every row of selects shares this database and only reads
    // from it, so the order of the rows does not matter.
    void initTestCase() { m_db = db::Database::open(makeFixtureDatabase(m_folder.path())); }

    void selects_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("from");
        // Used both as the selected column and as the sort order, which makes the list in "rows"
        // predictable.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("params");
        // The key values in ascending order, joined by commas with no blanks. An empty text means
        // that no row is selected.
        QTest::addColumn<QString>("rows");

        const QString codigo = QStringLiteral("CHEQUES_RECEBIDOS.CODIGO");
        const QString hora = QStringLiteral("CONTAS_FLUXO.HORA");

        // The cheque register's list formula and each of its criteria.
        QTest::newRow("tab status") << "{Cheques_Recebidos.Status}='AB'" << Cheques << codigo
                                    << "([CHEQUES_RECEBIDOS].[STATUS] = ?)" << QStringList{"AB"} << "1,2,4,5";
        // Table and column names are put in upper case, but the text is bound as typed. 'ab' still
        // has to find the cheques stored as 'AB', so ignoring case is left to the database's
        // comparison.
        QTest::newRow("names and texts in any case")
            << "{cheques_recebidos.STATUS}='ab'" << Cheques << codigo << "([CHEQUES_RECEBIDOS].[STATUS] = ?)"
            << QStringList{"ab"} << "1,2,4,5";
        // A date is bound as yyyy-MM-dd text and the column is cut to its first ten characters, so
        // comparing texts compares days. The LIKE pattern keeps its asterisks, so the database
        // must take * as a wildcard. Conditions joined by AND share one outer pair of parentheses
        // instead of nesting.
        QTest::newRow("list example") << "{Cheques_Recebidos.Venc_Real}>=Date(2020,02,01) AND "
                                         "{Cheques_Recebidos.Sacado} LIKE '*SILVA*' AND "
                                         "{Cheques_Recebidos.Status}='AB'"
                                      << Cheques << codigo
                                      << "((substr([CHEQUES_RECEBIDOS].[VENC_REAL], 1, 10) >= ?) AND "
                                         "([CHEQUES_RECEBIDOS].[SACADO] LIKE ?) AND "
                                         "([CHEQUES_RECEBIDOS].[STATUS] = ?))"
                                      << QStringList{"2020-02-01", "*SILVA*", "AB"} << "5";
        QTest::newRow("real due date up to, inclusive")
            << "{Cheques_Recebidos.Venc_Real}<=Date(2020,02,01)" << Cheques << codigo
            << "(substr([CHEQUES_RECEBIDOS].[VENC_REAL], 1, 10) <= ?)" << QStringList{"2020-02-01"}
            << "1,2,5";
        // Month and day may be written with one digit: Date(2020,1,15) must become 2020-01-15.
        // Without the padding, "2020-1-15" would sort after "2020-02-01" and the range would be
        // empty.
        QTest::newRow("base date range")
            << "{Cheques_Recebidos.DtBase}>=Date(2020,1,15) AND {Cheques_Recebidos.DtBase}<=Date(2020,02,01)"
            << Cheques << codigo
            << "((substr([CHEQUES_RECEBIDOS].[DTBASE], 1, 10) >= ?) AND "
               "(substr([CHEQUES_RECEBIDOS].[DTBASE], 1, 10) <= ?))"
            << QStringList{"2020-01-15", "2020-02-01"} << "2,3,5";
        // A quoted code stays a text, so its leading zeros survive.
        QTest::newRow("client code") << "{Cheques_Recebidos.Responsavel}='00000001'" << Cheques << codigo
                                     << "([CHEQUES_RECEBIDOS].[RESPONSAVEL] = ?)" << QStringList{"00000001"}
                                     << "1,3";
        QTest::newRow("cpf with blanks") << "{Cheques_Recebidos.CPF} = '222'" << Cheques << codigo
                                         << "([CHEQUES_RECEBIDOS].[CPF] = ?)" << QStringList{"222"} << "2,5";
        // Two apostrophes inside a single-quoted text stand for one, so D''ÁVILA is bound as
        // D'ÁVILA. Being a parameter, it needs no quoting in the SQL.
        QTest::newRow("drawer with apostrophe and accent")
            << "{Cheques_Recebidos.Sacado} LIKE '*D''ÁVILA*'" << Cheques << codigo
            << "([CHEQUES_RECEBIDOS].[SACADO] LIKE ?)" << QStringList{"*D'ÁVILA*"} << "2";
        // Finding D'ÁVILA from d'ávila means that á and Á must match too, which SQLite's built-in
        // LIKE does not do: it ignores case for ASCII letters only.
        QTest::newRow("drawer typed in lower case")
            << "{Cheques_Recebidos.Sacado} LIKE '*d''ávila*'" << Cheques << codigo
            << "([CHEQUES_RECEBIDOS].[SACADO] LIKE ?)" << QStringList{"*d'ávila*"} << "2";
        // [*] is a literal asterisk and the outer two are wildcards. The brackets pass through
        // translation untouched; read as a plain wildcard, the middle one would let every drawer
        // through instead of cheque 4 alone.
        QTest::newRow("drawer with an escaped asterisk")
            << "{Cheques_Recebidos.Sacado} LIKE '*[*]*'" << Cheques << codigo
            << "([CHEQUES_RECEBIDOS].[SACADO] LIKE ?)" << QStringList{"*[*]*"} << "4";
        // Double quotes also delimit a text, and an apostrophe inside them is not doubled.
        QTest::newRow("drawer double-quoted")
            << "{Cheques_Recebidos.Sacado} = \"D'ÁVILA COMÉRCIO\"" << Cheques << codigo
            << "([CHEQUES_RECEBIDOS].[SACADO] = ?)" << QStringList{"D'ÁVILA COMÉRCIO"} << "2";
        // The discount window's report.
        QTest::newRow("marked open cheques")
            << "{CHEQUES_RECEBIDOS.DESAGIO}='*' AND {CHEQUES_RECEBIDOS.STATUS}='AB'" << Cheques << codigo
            << "(([CHEQUES_RECEBIDOS].[DESAGIO] = ?) AND ([CHEQUES_RECEBIDOS].[STATUS] = ?))"
            << QStringList{"*", "AB"} << "1,4";
        // The account statement and its filter.
        QTest::newRow("account clause")
            << "{Contas_Tipos.CODIGO}='001'" << Fluxo << hora << "([CONTAS_TIPOS].[CODIGO] = ?)"
            << QStringList{"001"} << "08:15:00,09:00:00,10:00:00,10:30:00,11:00:00,16:40:00";
        QTest::newRow("statement from a day")
            << "{Contas_Tipos.Codigo}='001' AND {Contas_fluxo.DATA}>=Date(2024,05,01)" << Fluxo << hora
            << "(([CONTAS_TIPOS].[CODIGO] = ?) AND (substr([CONTAS_FLUXO].[DATA], 1, 10) >= ?))"
            << QStringList{"001", "2024-05-01"} << "08:15:00,10:30:00,16:40:00";
        // The cut to ten characters is what makes the upper bound inclusive. Uncut, "2024-05-01
        // 10:30:00" is greater than "2024-05-01" and would fail the <= test.
        QTest::newRow("up to a day takes that day's times")
            << "{Contas_fluxo.DATA}<=Date(2024,05,01) AND {Contas_Fluxo.DC}='C'" << Fluxo << hora
            << "((substr([CONTAS_FLUXO].[DATA], 1, 10) <= ?) AND ([CONTAS_FLUXO].[DC] = ?))"
            << QStringList{"2024-05-01", "C"} << "09:00:00,10:00:00,10:30:00";
        QTest::newRow("reconciled") << "{Contas_Fluxo.Concilia}='C'" << Fluxo << hora
                                    << "([CONTAS_FLUXO].[CONCILIA] = ?)" << QStringList{"C"}
                                    << "09:00:00,10:00:00,10:30:00,11:00:00";
        // True is written into the SQL as 1 rather than bound, and IS NULL yields 1 or 0, so the
        // comparison works and the parameter list stays empty.
        QTest::newRow("not reconciled")
            << "IsNull({Contas_Fluxo.Concilia})=True" << Fluxo << hora
            << "(([CONTAS_FLUXO].[CONCILIA] IS NULL) = 1)" << QStringList{} << "08:15:00,12:00:00,16:40:00";
        // The parameters must come in the order of their question marks. Of the four reconciled
        // entries, 09:00:00 falls to the lower date and 11:00:00 falls to DC, which leaves two.
        QTest::newRow("statement, every criterion")
            << "{Contas_Tipos.Codigo}='001' AND {Contas_fluxo.DATA}>=Date(2024,04,15) AND "
               "{Contas_fluxo.DATA}<=Date(2024,05,01) AND {Contas_Fluxo.DC}='C' AND "
               "{Contas_Fluxo.Concilia}='C'"
            << Fluxo << hora
            << "(([CONTAS_TIPOS].[CODIGO] = ?) AND (substr([CONTAS_FLUXO].[DATA], 1, 10) >= ?) AND "
               "(substr([CONTAS_FLUXO].[DATA], 1, 10) <= ?) AND ([CONTAS_FLUXO].[DC] = ?) AND "
               "([CONTAS_FLUXO].[CONCILIA] = ?))"
            << QStringList{"001", "2024-04-15", "2024-05-01", "C", "C"} << "10:00:00,10:30:00";
        // Client reports.
        QTest::newRow("one client's cheques")
            << "{CHEQUES_RECEBIDOS.RESPONSAVEL}='00000002'" << Cheques << codigo
            << "([CHEQUES_RECEBIDOS].[RESPONSAVEL] = ?)" << QStringList{"00000002"} << "2,5";
        // The codes are compared as texts, which gives numeric order only because they are padded
        // to eight digits. Unpadded, "12" would sort before "5".
        QTest::newRow("client range") << "{Clientes.Codigo}>='00000005' AND {Clientes.Codigo}<='00000120'"
                                      << "CLIENTES"
                                      << "CLIENTES.CODIGO"
                                      << "(([CLIENTES].[CODIGO] >= ?) AND ([CLIENTES].[CODIGO] <= ?))"
                                      << QStringList{"00000005", "00000120"} << "00000012,00000120";
        QTest::newRow("client card") << "{CLIENTES.CODIGO}= '00000012'"
                                     << "CLIENTES"
                                     << "CLIENTES.CODIGO"
                                     << "([CLIENTES].[CODIGO] = ?)" << QStringList{"00000012"} << "00000012";
        // Mailing list and receipts: accented names.
        QTest::newRow("classification")
            << "uppercase({MALADIRETA.CLASSIFICAÇÃO}) = uppercase('Clientes')"
            << "MALADIRETA"
            << "MALADIRETA.NOME"
            << "(UPPER([MALADIRETA].[CLASSIFICAÇÃO]) = ?)" << QStringList{"CLIENTES"} << "EDSON,FÁTIMA";
        // On a column, uppercase becomes UPPER in the SQL; on a literal it is worked out during
        // translation, which is why 'Clientes' in the row above is bound as CLIENTES. The doubled
        // apostrophe must be undone there as well.
        QTest::newRow("classification with apostrophe")
            << "uppercase({MALADIRETA.CLASSIFICAÇÃO}) = uppercase('D''ÁGUA')"
            << "MALADIRETA"
            << "MALADIRETA.NOME"
            << "(UPPER([MALADIRETA].[CLASSIFICAÇÃO]) = ?)" << QStringList{"D'ÁGUA"} << "HELENA";
        QTest::newRow("receipt code") << "{RECIBOS_AVULSO.CÓDIGO}='007'"
                                      << "RECIBOS_AVULSO"
                                      << "RECIBOS_AVULSO.NOME"
                                      << "([RECIBOS_AVULSO].[CÓDIGO] = ?)" << QStringList{"007"} << "JULIA";
        // Here the ó is an o followed by the combining accent U+0301, and it has to be composed
        // before the name can match the column CÓDIGO. The literal is split because d is a
        // hexadecimal digit: joined, the escape \x81 would swallow the d of "digo".
        QTest::newRow("receipt code, decomposed accent and lower case")
            << QString::fromUtf8("{recibos_avulso.co\xcc\x81"
                                 "digo}='007'")
            << "RECIBOS_AVULSO"
            << "RECIBOS_AVULSO.NOME"
            << "([RECIBOS_AVULSO].[CÓDIGO] = ?)" << QStringList{"007"} << "JULIA";
        // The rest of the language.
        QTest::newRow("not, or, parentheses, decimals")
            << "not ({Cheques_Recebidos.Status}='AB') or ({Cheques_Recebidos.Valor} > 999.99 and "
               "{Cheques_Recebidos.Valor} < 1250.5)"
            << Cheques << codigo
            << "((NOT ([CHEQUES_RECEBIDOS].[STATUS] = ?)) OR (([CHEQUES_RECEBIDOS].[VALOR] > ?) AND "
               "([CHEQUES_RECEBIDOS].[VALOR] < ?)))"
            << QStringList{"AB", "999.99", "1250.5"} << "3,4";
        // The expected grouping is LI OR (AB AND 333). Cheque 3 comes in by its status alone, and
        // cheque 4, which is AB, by its CPF.
        QTest::newRow("and binds before or")
            << "{Cheques_Recebidos.Status}='LI' OR {Cheques_Recebidos.Status}='AB' AND "
               "{Cheques_Recebidos.CPF}='333'"
            << Cheques << codigo
            << "(([CHEQUES_RECEBIDOS].[STATUS] = ?) OR (([CHEQUES_RECEBIDOS].[STATUS] = ?) AND "
               "([CHEQUES_RECEBIDOS].[CPF] = ?)))"
            << QStringList{"LI", "AB", "333"} << "3,4";
        // A line break counts as a blank. The sign belongs to the number, so -1 is bound as one
        // value, and a whole number is bound without decimals: "3", not "3.0".
        QTest::newRow("whole and negative numbers, line breaks")
            << "{Cheques_Recebidos.Codigo} <> 3\r\nAND {Cheques_Recebidos.Codigo} >= -1" << Cheques << codigo
            << "(([CHEQUES_RECEBIDOS].[CODIGO] <> ?) AND ([CHEQUES_RECEBIDOS].[CODIGO] >= ?))"
            << QStringList{"3", "-1"} << "1,2,4,5";
        // IsNull is a condition in its own right and needs no "=True". NOT puts its operand in a
        // pair of parentheses of its own.
        QTest::newRow("is null alone")
            << "IsNull({Cheques_Recebidos.Desagio}) and not IsNull({Cheques_Recebidos.Cpf})" << Cheques
            << codigo
            << "(([CHEQUES_RECEBIDOS].[DESAGIO] IS NULL) AND (NOT ([CHEQUES_RECEBIDOS].[CPF] "
               "IS NULL)))"
            << QStringList{} << "2,3,5";
        // A constant alone is a valid formula and becomes a bare 1 or 0.
        QTest::newRow("true") << "True" << Cheques << codigo << "1" << QStringList{} << "1,2,3,4,5";
        QTest::newRow("false") << "false" << Cheques << codigo << "0" << QStringList{} << "";
        // An empty formula is no error: it gives an empty condition, and selects then leaves out
        // the WHERE.
        QTest::newRow("empty: every row") << "" << Cheques << codigo << "" << QStringList{} << "1,2,3,4,5";
        QTest::newRow("blank: every row")
            << "  \r\n " << Cheques << codigo << "" << QStringList{} << "1,2,3,4,5";
    }

    // The SQL and its parameters are checked before the query runs, so a wrong translation is
    // reported as such and not as a wrong list of rows.
    void selects()
    {
        QFETCH(QString, formula);
        QFETCH(QString, from);
        QFETCH(QString, key);
        QFETCH(QString, sql);
        QFETCH(QStringList, params);
        QFETCH(QString, rows);

        const report::SqlCondition c = report::formulaToSql(formula);
        QCOMPARE(c.sql, sql);
        QCOMPARE(texts(c.params), params);

        // The key fills both %1 places. WHERE is added only for a non-empty condition, since WHERE
        // with nothing after it is a syntax error. The three texts go in through one arg call, so
        // a percent sign inside one of them is not taken for a place marker.
        const QString select =
            QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1")
                .arg(key, from, c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.sql);
        QStringList found;
        // The values are handed over beside the SQL, in the order of its question marks.
        for (const QVariantList &r : m_db.select(select, c.params).values)
            found << r.value(0).toString();
        QCOMPARE(found.join(QLatin1Char(',')), rows);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("position"); // 0: the whole formula; -1: not checked

        // Positions count characters from 1. The field takes 1 to 26 and the equals sign 27, so 28
        // is the quote that is never closed, not the end of the formula.
        QTest::newRow("unclosed text") << "{Cheques_Recebidos.Status}='AB" << 28;
        QTest::newRow("unclosed field") << "{Cheques_Recebidos.Status='AB'" << 1;
        // A field needs exactly one dot, between table and column. The error points at the opening
        // brace.
        QTest::newRow("field without table") << "{Status}='AB'" << 1;
        QTest::newRow("field with two dots") << "{A.B.C}='AB'" << 1;
        QTest::newRow("formula field") << "{@Total} > 1" << 1;
        QTest::newRow("empty field") << "{} = 1" << 1;
        // The formula is 27 characters long. When something is missing at the end, the position is
        // one past the last character.
        QTest::newRow("missing value") << "{Cheques_Recebidos.Status}=" << 28;
        QTest::newRow("dangling and") << "{A.B}='x' AND" << 14;
        // The error points at the word that cannot stand there: OR begins at 15.
        QTest::newRow("and or") << "{A.B}='x' AND OR {A.C}='y'" << 15;
        QTest::newRow("dangling not") << "{A.B}='x' AND NOT" << -1;
        QTest::newRow("double equals") << "{A.B}=='x'" << 7;
        // The result of 'x' compared with the field cannot be compared again, so the second equals
        // sign, at 10, is refused.
        QTest::newRow("chained comparison") << "{A.B}='x'='y'" << 10;
        QTest::newRow("unbalanced open") << "(({A.B}='x')" << -1;
        QTest::newRow("unbalanced close") << "{A.B}='x')" << 10;
        QTest::newRow("trailing field") << "{A.B}='x' {A.C}" << 11;
        // The formula must be used up to its last character. The semicolon at 10 stops it, so a
        // second statement never reaches the SQL.
        QTest::newRow("statement after it") << "{A.B}='x'; DELETE FROM CLIENTES" << 10;
        QTest::newRow("comment") << "{A.B}='x' -- y" << 11;
        // A text, field or number alone can be read but is not a condition. No single character is
        // to blame, hence position 0.
        QTest::newRow("text alone") << "'AB'" << 0;
        QTest::newRow("field alone") << "{A.B}" << 0;
        QTest::newRow("number alone") << "12" << 0;
        QTest::newRow("and on a text") << "{A.B}='x' AND 'y'" << -1;
        QTest::newRow("not on a field") << "NOT {A.B}" << -1;
        // Two values of different kinds are reported at the operator, here character 5, not at
        // either value.
        QTest::newRow("text against number") << "'x' = 1" << 5;
        QTest::newRow("date against text") << "Date(2020,1,1) = 'x'" << -1;
        QTest::newRow("like on a number") << "{A.B} LIKE 5" << -1;
        // Three whole numbers are not enough: the day must exist in the calendar. The error points
        // at the word Date, at 8, not at the part that is wrong.
        QTest::newRow("impossible date") << "{A.B}>=Date(2020,02,30)" << 8;
        QTest::newRow("month 13") << "{A.B}>=Date(2020,13,01)" << 8;
        QTest::newRow("date with two parts") << "{A.B}>=Date(2020,2)" << -1;
        QTest::newRow("date with decimals") << "{A.B}>=Date(2020,2.5,1)" << -1;
        QTest::newRow("date without parentheses") << "{A.B}>=Date" << -1;
        QTest::newRow("is null of a text") << "IsNull('x')" << -1;
        QTest::newRow("unknown function") << "Foo({A.B}) = 1" << 1;
        QTest::newRow("uppercase of a number") << "uppercase(1) = 'x'" << -1;
        // Reported where the number starts, at 9, not at the letter that spoils it.
        QTest::newRow("number glued to a name") << "{A.B} = 12abc" << 9;
        // Four hundred digits are beyond the range of a double, which ends near 1.8e308, so the
        // number is refused rather than bound as something else.
        QTest::newRow("huge number") << "{A.B} = " + QString(400, QLatin1Char('9')) + ".5" << 9;
        QTest::newRow("stray character") << "{A.B} = 'x' & 'y'" << 13;
        // The parentheses balance and the comparison inside is valid, so the depth of nesting is
        // the only ground for refusal.
        QTest::newRow("too deep") << QString(400, QLatin1Char('(')) + "{A.B}='x'" +
                                         QString(400, QLatin1Char(')'))
                                  << -1;
    }

    // Passes only if a FormulaError is thrown. When the formula is accepted, QFAIL shows the SQL
    // it produced, which tells the maintainer how it was read.
    void refuses()
    {
        QFETCH(QString, formula);
        QFETCH(int, position);
        try {
            const report::SqlCondition c = report::formulaToSql(formula);
            QFAIL(qPrintable(QStringLiteral("accepted as: ") + c.sql));
        } catch (const report::FormulaError &e) {
            QVERIFY(!e.message().isEmpty());
            // Rows with -1 require the refusal and a message but leave the position open.
            if (position >= 0) QCOMPARE(e.position(), position);
        }
    }

    void sortFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("sql"); // "!" : refused

        QTest::newRow("ascending") << "+{CLIENTES.NOME}"
                                   << "[CLIENTES].[NOME] ASC";
        QTest::newRow("descending, mixed case") << "-{Cheques_Recebidos.Venc_Real}"
                                                << "[CHEQUES_RECEBIDOS].[VENC_REAL] DESC";
        // Blanks around the term and inside the braces are dropped, and the name is put in upper
        // case with its accent kept.
        QTest::newRow("accented") << " +{ maladireta.código } "
                                  << "[MALADIRETA].[CÓDIGO] ASC";
        // A blank sort field means no sorting, so it gives an empty text and is not refused.
        QTest::newRow("blank") << "  "
                               << "";
        // The sign is required: there is no default direction.
        QTest::newRow("no sign") << "{CLIENTES.NOME}"
                                 << "!";
        QTest::newRow("no braces") << "+CLIENTES.NOME"
                                   << "!";
        QTest::newRow("something after") << "+{CLIENTES.NOME} DESC"
                                         << "!";
        // One call takes one field. A list of fields has to be passed one by one.
        QTest::newRow("two fields") << "+{CLIENTES.NOME}+{CLIENTES.CODIGO}"
                                    << "!";
        QTest::newRow("no table") << "+{NOME}"
                                  << "!";
    }

    void sortFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, sql);
        // Refused rows end here, because there is no SQL to compare. Only a FormulaError counts as
        // a refusal; another kind of exception fails the test.
        if (sql == QLatin1String("!")) {
            QVERIFY_THROWS_EXCEPTION(report::FormulaError, report::sortFieldToSql(field));
            return;
        }
        QCOMPARE(report::sortFieldToSql(field), sql);
    }
};

// Nothing here opens a window, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestFormula)
#include "tst_formula.moc"
