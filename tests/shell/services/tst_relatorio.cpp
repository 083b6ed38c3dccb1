// One-statement SQL and report printing through the main window's report control.
#include <QtTest>

#include <QDir>
#include <QFile>

#include "GravacaoApoio.h"
#include "TempFolder.h"
#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportError.h"
#include "platform/widgets/MessageBox.h"
#include "shell/services/ExecutaSQL.h"
#include "shell/services/Relatorio.h"
#include "shell/services/Tessar.h"

namespace
{

// What the report engine was handed when it ran.
struct Run {
    // The -1 defaults are values no finished run reports, so a check made without a run fails
    // instead of passing by chance; a row count of 0, for example, stays distinct from "never
    // ran".
    bool ran = false;
    QString file;
    QString formula;
    QStringList sortFields;
    QString title;
    int state = -1;
    int action = -1;
    int rows = -1;
    QString message;
};

} // namespace

// Each test gets a fresh folder and database from init(), calls the Tessar routines, then looks at
// three places: the database reopened by path, the message boxes recorded by ui, and m_run, filled
// by the preview handler that runs when a report is printed to a window.
class TestRelatorio : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> m_folder;
    QString m_banco;
    Run m_run;

    // Reads the table through a new connection, so it sees what a print has stored, not what the
    // caller's variable holds.
    QStringList mensagens()
    {
        QStringList out;
        for (const QVariantList &r :
             db::Database::open(m_banco).select("SELECT MENSAGEM FROM RELATORIOS").values)
            out << r.value(0).toString();
        return out;
    }

    // QVERIFY returns from this helper alone: after a failed copy the test is marked as failed but
    // its remaining lines still run.
    void copiaRelatorio()
    {
        QVERIFY(
            QFile::copy(sourceDir() + QStringLiteral("/reports/FLU001.rpt"), m_folder->file("FLU001.rpt")));
    }

  private slots:
    // QtTest runs this before every test function and again before every data row, so rows never
    // see each other's changes.
    void init()
    {
        m_folder = std::make_unique<TempFolder>();
        // The data folder's file is "dados.mdb"; the routines ask for "DADOS.MDB".
        m_banco = m_folder->file(QStringLiteral("dados.mdb"));
        // This handle lives until init() returns. The isOpen() checks in the tests rely on it
        // being gone by then.
        db::Database db = db::Database::create(m_banco);
        db.execute("CREATE TABLE RELATORIOS (MENSAGEM TEXT (150))");
        // A leftover message from an earlier print. Tests that expect exactly one message thereby
        // also prove that printing replaces the old row instead of adding to it.
        db.execute("INSERT INTO RELATORIOS (MENSAGEM) VALUES ('anterior')");
        db.execute("CREATE TABLE T (A LONG)");
        for (int i = 1; i <= 3; ++i)
            db.execute("INSERT INTO T (A) VALUES (?)", {i});
        db.execute("CREATE TABLE CLIENTES (CODIGO TEXT (8), NOME TEXT (150))");
        db.execute("INSERT INTO CLIENTES (CODIGO, NOME) VALUES ('00000001', 'ANA')");
        db.execute("CREATE TABLE CONTAS_TIPOS (CODIGO TEXT (3), NOME TEXT (50))");
        db.execute(
            "CREATE TABLE CONTAS_FLUXO (CONTA TEXT (3), DATA DATE, HORA TEXT (8), DESCRICAO TEXT (50), "
            "VALOR CURRENCY, DC TEXT (1), SALDO_ANTERIOR CURRENCY, SALDO_ATUAL CURRENCY, CONCILIA TEXT (1), "
            "CHEQUE TEXT (6))");
        // Two accounts with one movement each: a formula on '001' or '002' selects 1 row and an
        // empty formula 2.
        db.execute("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('001', 'BANCO'), ('002', 'CAIXA')");
        db.execute("INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, DESCRICAO, VALOR, DC) VALUES "
                   "('001', ?, '09:00:00', 'A', 10, 'C'), ('002', ?, '09:00:00', 'B', 20, 'C')",
                   {QDate(2024, 5, 1), QDate(2024, 5, 2)});
        // The routines find both the database and the .rpt files through this global, so it must
        // be set before any of them is called.
        Tessar::PastaDados = m_folder->path();

        m_run = Run();
        // The handler is shared by all controls, not tied to one, and captures this; cleanup() has
        // to remove it before the test object goes away. It copies the settings while the run is
        // in progress, so later changes to the control don't alter m_run.
        report::ReportControl::setPreviewHandler(
            [this](const report::ReportControl &c, const report::ReportDocument &d) {
                m_run.ran = true;
                m_run.file = c.reportFileName();
                m_run.formula = c.selectionFormula();
                m_run.sortFields = c.sortFields();
                m_run.title = c.windowTitle();
                m_run.state = c.windowState();
                m_run.action = c.action();
                m_run.rows = int(d.data().rows.size());
                m_run.message = d.data().message;
            });
        ui::queueAnswers({});
        // missingReportFile counts exactly one box and printsThroughTheMainControl none, so boxes
        // from earlier tests must not remain in the list.
        ui::clearShownMessages();
        // The module's own control keeps its settings between prints, and so between tests.
        Tessar::ControleRelatorio().setSortFields({});
    }

    // Runs after a failed test too, which makes it the place to undo global state.
    void cleanup()
    {
        report::ReportControl::setPreviewHandler({});
        // If a check in theMainWindowsControl fails, that test returns early with its local
        // control still registered. Dropping the pointer here keeps the next init() from reaching
        // a destroyed object.
        Tessar::DefineControleRelatorio(nullptr);
        ui::stopAnswering();
        m_folder.reset();
    }

    void executaSQL_seesEveryEarlierCall()
    {
        Tessar::ExecutaSQL("DELETE FROM T WHERE A <= 2");
        Tessar::ExecutaSQL("DELETE FROM T WHERE A <= 2"); // finds nothing left: no error
        // Of the values 1, 2 and 3 only 3 is left, and a separate connection sees it.
        QCOMPARE(db::Database::open(m_banco).scalar("SELECT COUNT(*) FROM T").toInt(), 1);
        // The temporary connection of the line above ended with its statement, so an open file
        // here could only be a handle the routine kept.
        QVERIFY(!db::Database::isOpen(m_banco));
    }

    void executaSQL_failureReachesTheCallerAndReleasesTheFile()
    {
        QVERIFY_THROWS_EXCEPTION(db::EngineError, Tessar::ExecutaSQL("DELETE FROM NAOEXISTE"));
        QVERIFY(!db::Database::isOpen(m_banco));
        // The same file is usable right after the failure; with no WHERE, all three rows go.
        Tessar::ExecutaSQL("DELETE FROM T");
        QCOMPARE(db::Database::open(m_banco).scalar("SELECT COUNT(*) FROM T").toInt(), 0);
    }

    // The statements the windows hand over, in their own dialect and as they write them.
    void executaSQL_theWindowsStatements_data()
    {
        // The expected result is text, since the scalar read back may be a count or a currency
        // amount and both are compared through toString().
        QTest::addColumn<QString>("instrucao");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("depois");
        // Only the movement of account '001' has LINK '12'; the one of '002' has NULL there and
        // stays, leaving 1.
        QTest::newRow("settlement movements of a cheque") << "DELETE * FROM CONTAS_FLUXO WHERE LINK = '12'"
                                                          << "SELECT COUNT(*) FROM CONTAS_FLUXO"
                                                          << "1";
        QTest::newRow("every movement of an account") << "DELETE FROM CONTAS_FLUXO WHERE CONTA='002'"
                                                      << "SELECT COUNT(*) FROM CONTAS_FLUXO"
                                                      << "1";
        // The value is quoted text with a decimal comma going into a CURRENCY column; it has to be
        // read as 1234.56, not as 123456 or 1234.
        QTest::newRow("bank balance as typed, decimal comma")
            << "UPDATE CONTAS_TIPOS SET BANCARIO='1234,56' where CODIGO='001'"
            << "SELECT BANCARIO FROM CONTAS_TIPOS WHERE CODIGO = '001'"
            << "1234.56";
        // Neither '12' nor NULL equals '999', so both movements stay and no error is raised.
        QTest::newRow("no row affected") << "DELETE * FROM CONTAS_FLUXO WHERE LINK = '999'"
                                         << "SELECT COUNT(*) FROM CONTAS_FLUXO"
                                         << "2";
    }

    void executaSQL_theWindowsStatements()
    {
        QFETCH(QString, instrucao);
        QFETCH(QString, consulta);
        QFETCH(QString, depois);
        {
            // The inner block closes this connection before the routine runs; otherwise the
            // isOpen() check below would find the test's own handle.
            db::Database db = db::Database::open(m_banco);
            db.execute("ALTER TABLE CONTAS_FLUXO ADD COLUMN LINK TEXT (30)");
            db.execute("ALTER TABLE CONTAS_TIPOS ADD COLUMN BANCARIO CURRENCY");
            db.execute("UPDATE CONTAS_FLUXO SET LINK = '12' WHERE CONTA = '001'");
        }
        Tessar::ExecutaSQL(instrucao);
        QVERIFY(!db::Database::isOpen(m_banco));
        QCOMPARE(db::Database::open(m_banco).scalar(consulta).toString(), depois);
    }

    void executaSQL_boundValuesAsTyped()
    {
        // Values are matched to the question marks by position: the name first, the code second.
        // The apostrophes need no doubling because the text never becomes part of the statement.
        Tessar::ExecutaSQL("UPDATE CLIENTES SET NOME = ? WHERE CODIGO = ?",
                           {QStringLiteral("D'ÁVILA & 'FILHOS'"), QStringLiteral("00000001")});
        QCOMPARE(db::Database::open(m_banco).scalar("SELECT NOME FROM CLIENTES").toString(),
                 QStringLiteral("D'ÁVILA & 'FILHOS'"));
    }

    // A window holding a transaction on the file does not block the routine.
    void executaSQL_besideAWindowTransaction()
    {
        db::Database janela = db::Database::open(m_banco);
        janela.beginTransaction();
        janela.execute("INSERT INTO T (A) VALUES (9)");
        QElapsedTimer t;
        t.start();
        // Runs while the other connection still has an uncommitted insert; the one-second limit
        // shows that it doesn't sit waiting for that transaction to end.
        Tessar::ExecutaSQL("DELETE FROM T WHERE A = 1");
        QVERIFY(t.elapsed() < 1000);
        janela.commit();
        // Rows 1, 2, 3 plus the inserted 9, less the deleted 1, make 3: neither side's change was
        // lost.
        QCOMPARE(janela.scalar("SELECT COUNT(*) FROM T").toInt(), 3);
    }

    void emptyMessageBecomesOneBlank()
    {
        copiaRelatorio();
        QString mensagem;
        // The message is passed by reference and may be rewritten, so it must be a variable. The
        // blank has to turn up in the caller's variable, in the table and in the report data.
        Tessar::ImprimeRelatorio("FLU001", "{Contas_Tipos.CODIGO}='001'", mensagem);
        QCOMPARE(mensagem, QStringLiteral(" "));
        QCOMPARE(mensagens(), QStringList{QStringLiteral(" ")});
        QCOMPARE(m_run.message, QStringLiteral(" "));
    }

    void messageStoredAsTyped()
    {
        copiaRelatorio();
        // Apostrophes, a comment mark and a second statement would each change the SQL if the text
        // were pasted into it; it must come back unaltered.
        const QString typed = QStringLiteral("Cheques de D'ÁVILA -- ''OK'' ; DROP TABLE T");
        QString mensagem = typed;
        Tessar::ImprimeRelatorio("FLU001", QString(), mensagem);
        QCOMPARE(mensagem, typed);
        QCOMPARE(mensagens(), QStringList{typed});
        QCOMPARE(m_run.message, typed);
    }

    // The engine gets the data folder's file, the formula unchanged, the title and a maximised window.
    void printsThroughTheMainControl()
    {
        copiaRelatorio();
        // Set after init() cleared the list. The print itself doesn't touch the sort fields, so
        // they reach the engine as set here.
        Tessar::ControleRelatorio().setSortFields({QStringLiteral("+{CONTAS_FLUXO.DATA}")});
        const QString formula = QStringLiteral("{Contas_Tipos.CODIGO}='001'");
        Tessar::ImprimeRelatorio("FLU001", formula);
        QVERIFY(m_run.ran);
        QCOMPARE(m_run.file, m_folder->file("FLU001.rpt"));
        QCOMPARE(m_run.formula, formula);
        QCOMPARE(m_run.title, QStringLiteral("Visualização de Relatório"));
        QCOMPARE(m_run.state, int(report::WindowMaximized));
        QCOMPARE(m_run.action, report::RunToWindow);
        QCOMPARE(m_run.rows, 1);
        QCOMPARE(m_run.sortFields,
                 QStringList{QStringLiteral("+{CONTAS_FLUXO.DATA}")}); // kept between prints
        QVERIFY(ui::shownMessages().isEmpty());

        // Every print sets the file and the formula again: an empty formula selects every row.
        Tessar::ImprimeRelatorio("FLU001", QString());
        QCOMPARE(m_run.formula, QString());
        QCOMPARE(m_run.rows, 2);
    }

    void reportFileFoundWithoutRegardToCase()
    {
        QVERIFY(
            QFile::copy(sourceDir() + QStringLiteral("/reports/FLU001.rpt"), m_folder->file("flu001.rpt")));
        Tessar::ImprimeRelatorio("FLU001", QString());
        QVERIFY(m_run.ran);
        // The control is given the name as it stands on disk, not the upper-case name that was
        // asked for.
        QCOMPARE(m_run.file, m_folder->file("flu001.rpt"));
    }

    void missingReportFile()
    {
        QString mensagem = QStringLiteral("Extrato de maio");
        Tessar::ImprimeRelatorio("FLU001", "{Contas_Tipos.CODIGO}='001'", mensagem);
        QVERIFY(!m_run.ran);
        QCOMPARE(mensagens(),
                 QStringList{QStringLiteral("Extrato de maio")}); // written before the file is tested
        const QList<ui::ShownMessage> shown = ui::shownMessages();
        QCOMPARE(shown.size(), 1);
        // The box names the path as requested, built from the data folder and the report name.
        QCOMPARE(shown[0].text, QStringLiteral("Arquivo ") + Tessar::PastaDados +
                                    QStringLiteral("/FLU001.rpt não encontrado !"));
        QCOMPARE(shown[0].title, QStringLiteral("Arquivo não encontrado"));
        QCOMPARE(shown[0].icon, ui::Icon::Exclamation);
        QCOMPARE(shown[0].buttons, ui::Buttons::Ok);
    }

    // A message the table refuses leaves RELATORIOS empty and the control as it was.
    void refusedMessageStopsBeforeTheControl()
    {
        copiaRelatorio();
        Tessar::ImprimeRelatorio("FLU001", "{Contas_Tipos.CODIGO}='001'");
        // Forget the first, successful print, so that ran speaks for the second one alone.
        m_run = Run();
        // One character more than the 150 that MENSAGEM holds, so the insert is refused.
        QString longa(151, QLatin1Char('x'));
        QVERIFY_THROWS_EXCEPTION(db::EngineError, Tessar::ImprimeRelatorio("CHE003", "{X.Y}='1'", longa));
        // The previous print's blank is gone as well: the old row is deleted before the insert
        // fails, and that deletion stands.
        QVERIFY(mensagens().isEmpty());
        QCOMPARE(Tessar::ControleRelatorio().selectionFormula(),
                 QStringLiteral("{Contas_Tipos.CODIGO}='001'"));
        QCOMPARE(Tessar::ControleRelatorio().reportFileName(), m_folder->file("FLU001.rpt"));
        QVERIFY(!m_run.ran);
    }

    void badFormulaReachesTheCaller()
    {
        copiaRelatorio();
        try {
            // The closing apostrophe is left out on purpose, leaving an unterminated string in the
            // formula.
            Tessar::ImprimeRelatorio("FLU001", "{Contas_Tipos.CODIGO}='001");
            QFAIL("printed");
        } catch (const db::EngineError &e) {
            // Report errors arrive as the same exception type as database errors; the number tells
            // them apart.
            QCOMPARE(e.number(), report::err::BadFormula);
        }
        QVERIFY(!m_run.ran);
    }

    // The shipped layouts on the schema the upgrade builds, with the formulas their windows pass.
    void shippedLayoutsOnTheRealSchema_data()
    {
        QTest::addColumn<QString>("relatorio");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("linhas");
        QTest::newRow("statement") << "FLU001"
                                   << "{Contas_Tipos.CODIGO}='001'" << 2;
        // The movement of 1 May fails both the date and the IsNull test, its CONCILIA being 'C';
        // the one of 2 May, with NULL, passes both, giving 1.
        QTest::newRow("statement of a period")
            << "FLU001"
            << "{Contas_Tipos.Codigo}='001' AND {Contas_fluxo.DATA}>=Date(2024,05,02) AND "
               "IsNull({Contas_Fluxo.Concilia})=True"
            << 1;
        // Cheque 1 matches; cheque 2 has status 'LI' and cheque 3 has no DESAGIO, so 1 row
        // remains.
        QTest::newRow("cheques in discount")
            << "CHE003"
            << "{CHEQUES_RECEBIDOS.DESAGIO}='*' AND {CHEQUES_RECEBIDOS.STATUS}='AB'" << 1;
    }

    void shippedLayoutsOnTheRealSchema()
    {
        QFETCH(QString, relatorio);
        QFETCH(QString, formula);
        QFETCH(int, linhas);
        TempFolder pasta;
        QVERIFY(QFile::exists(copiaModelo(pasta)));
        // Redirects the routines from the folder made by init() to this one; the next init() sets
        // the path again.
        Tessar::PastaDados = pasta.path();
        {
            db::Database db = db::Database::open(pasta.file(QStringLiteral("dados.mdb")));
            db.execute("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('001', 'BANCO D''ÁVILA')");
            db.execute("INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, DESCRICAO, VALOR, DC, CONCILIA) VALUES "
                       "('001', ?, '09:00:00', 'DEPÓSITO', 100, 'C', 'C'), "
                       "('001', ?, '10:00:00', 'TARIFA', 2.5, 'D', NULL)",
                       {QDate(2024, 5, 1), QDate(2024, 5, 2)});
            db.execute("INSERT INTO CLIENTES (CODIGO, NOME) VALUES ('00000001', 'ANA')");
            db.execute(
                "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, SACADO, VALOR, STATUS, DESAGIO) "
                "VALUES (1, '00000001', 'JOÃO', 100, 'AB', '*'), (2, '00000001', 'JOSÉ', 50, 'LI', '*'), "
                "(3, '00000001', 'RUI', 70, 'AB', NULL)");
        }
        QVERIFY(QFile::copy(sourceDir() + QStringLiteral("/reports/") + relatorio + QStringLiteral(".rpt"),
                            pasta.file(relatorio + QStringLiteral(".rpt"))));
        Tessar::ImprimeRelatorio(relatorio, formula);
        QVERIFY(m_run.ran);
        QCOMPARE(m_run.rows, linhas);
        QCOMPARE(m_run.message, QStringLiteral(" "));
        QVERIFY(!db::Database::isOpen(pasta.file(QStringLiteral("dados.mdb"))));
    }

    void theMainWindowsControl()
    {
        copiaRelatorio();
        report::ReportControl principal;
        // The routines now work on the caller's control through a pointer, so it must stay alive
        // until it is unregistered.
        Tessar::DefineControleRelatorio(&principal);
        QCOMPARE(&Tessar::ControleRelatorio(), &principal);
        Tessar::ImprimeRelatorio("FLU001", "{Contas_Tipos.CODIGO}='002'");
        QCOMPARE(principal.selectionFormula(), QStringLiteral("{Contas_Tipos.CODIGO}='002'"));
        QCOMPARE(m_run.rows, 1);
        // With no control registered, the module falls back to its own; this has to happen before
        // principal goes out of scope.
        Tessar::DefineControleRelatorio(nullptr);
        QVERIFY(&Tessar::ControleRelatorio() != &principal);
    }
};

QTEST_MAIN(TestRelatorio)
#include "tst_relatorio.moc"
