// The report engine: report files, the rows they select, the PDF they print (read back as text)
// and the preview window.
#include <QtTest>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QAbstractScrollArea>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <memory>

#include "Fixture.h"
#include "TempFolder.h"
#include "platform/db/Currency.h"
#include "platform/db/Database.h"
#include "platform/os/Os.h"
#include "platform/report/Format.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"

namespace
{

// Set as the default company name in initTestCase and looked for in the printed statement, so both
// sides use the same text.
const QString Company = QStringLiteral("EMPRESA MODELO LTDA");

// Tests copy the file from here into their own folder, next to "dados.mdb". The control is given
// just the report's path, never the database's.
QString shipped(const QString &name)
{
    return QDir(sourceDir()).filePath(QStringLiteral("reports/") + name);
}

QString pdfText(const QString &pdf)
{
    // The "-layout" option keeps the columns of a printed row on one text line, which the line
    // comparisons rely on, and the last "-" sends the text to standard output.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A failure comes back as text instead of an assertion, because QVERIFY returns without a
    // value and cannot stand in a function returning QString. The message then shows up in the
    // caller's failed comparison.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page's lines that hold the given text, blanks squeezed.
QStringList linesWith(const QString &text, const QString &what)
{
    // The search runs on the raw line and squeezing comes after it, so the text asked for must
    // match the spacing as printed, while expected lines need single blanks.
    QStringList out;
    for (const QString &l : text.split(QLatin1Char('\n')))
        if (l.contains(what)) out << l.simplified();
    return out;
}

// The lines that begin with a date: the rows of the reports here.
QStringList rowLines(const QString &text)
{
    // The anchor is tested on the squeezed line, so indentation does not matter. A line such as
    // "Emissão: 10/05/2024 14:05" holds a date but does not begin with one and is left out.
    static const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} "));
    QStringList out;
    for (const QString &l : text.split(QLatin1Char('\n')))
        if (date.match(l.simplified()).hasMatch()) out << l.simplified();
    return out;
}

// Returns the number of pages printed. Each call has its own control, so no formula, sort or
// message carries over from an earlier print. QFile::copy does not overwrite, so a report already
// in the folder is the one used.
int printReport(const QString &name, const QString &folder, const QString &formula, const QString &pdf,
                const QStringList &sort = {}, const QString &message = {})
{
    report::ReportControl c;
    c.setMessage(message);
    QFile::copy(shipped(name), QDir(folder).filePath(name));
    c.setReportFileName(QDir(folder).filePath(name));
    c.setSelectionFormula(formula);
    c.setSortFields(sort);
    return c.printToPdf(pdf);
}

// The shipped statement on a file of that many movements of account "001", set on the control.
void statementOf(const TempFolder &folder, int movements, report::ReportControl &c)
{
    // Both files must stay in the folder for as long as the control is used: the report and the
    // database are read when it runs, not when the name is set.
    makeMovementsDatabase(folder.path(), movements);
    QFile::copy(shipped(QStringLiteral("FLU001.rpt")), folder.file(QStringLiteral("FLU001.rpt")));
    c.setReportFileName(folder.file(QStringLiteral("FLU001.rpt")));
}

// Gives 0 when the call raises nothing, so comparing with an expected number also fails if no
// error came. Errors of the report and of the database both arrive as db::EngineError; other
// exceptions pass through.
template <typename F> int errorNumber(F f)
{
    try {
        f();
    } catch (const db::EngineError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot whose name ends in _data
// supplies the rows for the slot it is named after. The clock, the default company name and the
// preview handler are set for the whole process, not for one control, so a test that changes them
// affects the ones after it.
class TestEngine : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        // A fixed time makes the "Emissão: 10/05/2024 14:05" line the same on every run. The
        // stored texts in pdfOutputUnchanged need this as much as the statement test does.
        os::setClock([] { return QDateTime(QDate(2024, 5, 10), QTime(14, 5)); });
        report::ReportControl::setDefaultCompanyName(Company);
        // A skip raised in initTestCase skips every test of the class, including the ones that
        // read no PDF.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the reports back");
    }

    // engineErrors installs a handler that captures its local variables by reference. Removing it
    // here, even after a failed check has left the test early, keeps later tests from calling into
    // a dead frame and lets the window tests get the real preview.
    void cleanup() { report::ReportControl::setPreviewHandler({}); }

    void badReportFiles_data()
    {
        // The first half of each pair names the row, so a failure tells which defect was accepted.
        QTest::addColumn<QByteArray>("json");
        for (const auto &[name, json] : badReportSamples())
            QTest::newRow(name.constData()) << json;
    }

    void badReportFiles()
    {
        QFETCH(QByteArray, json);
        // The bytes are parsed directly, with no file on disk. A sample that parses without
        // complaint gives 0 and fails the comparison.
        QCOMPARE(errorNumber([&] { report::ReportDefinition::parse(json, QStringLiteral("x.rpt")); }),
                 report::err::BadReportFile);
    }

    void shippedReportsLoad()
    {
        const QStringList names =
            QDir(sourceDir() + QStringLiteral("/reports")).entryList({"*.rpt"}, QDir::Files);
        // Two known names are checked first, since the loop below would pass without loading
        // anything if the folder were empty or not found.
        QVERIFY(names.contains(QStringLiteral("FLU001.rpt")));
        QVERIFY(names.contains(QStringLiteral("CHE003.rpt")));
        for (const QString &n : names) {
            try {
                report::ReportDefinition::load(shipped(n));
            } catch (const db::EngineError &e) {
                QFAIL(qPrintable(e.description()));
            }
        }
    }

    void formats_data()
    {
        // Patterns are written with "," for thousands and "." for decimals, but the result uses
        // the Brazilian marks: 1029.5 with "#,##0.00" becomes "1.029,50".
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("money") << QVariant(1029.5) << "#,##0.00"
                               << "1.029,50";
        QTest::newRow("money, millions") << QVariant(1234567.891) << "#,##0.00"
                                         << "1.234.567,89";
        // Ties go away from zero for both signs: 2.345 gives 2,35 here, and the next row expects
        // -2,35 rather than -2,34.
        QTest::newRow("money, half away from zero") << QVariant(2.345) << "#,##0.00"
                                                    << "2,35";
        QTest::newRow("money, negative half") << QVariant(-2.345) << "#,##0.00"
                                              << "-2,35";
        // The sign is dropped once the rounded value is zero, so "-0,00" is never expected.
        QTest::newRow("money, rounds to zero") << QVariant(-0.004) << "#,##0.00"
                                               << "0,00";
        // Numbers held as text are read with a point as the decimal mark, although they are shown
        // with a comma.
        QTest::newRow("money from text") << QVariant(QStringLiteral("10.5")) << "#,##0.00"
                                         << "10,50";
        // The raw value counts ten-thousandths: 10000055 is 1000.0055, which rounds to 1.000,01.
        QTest::newRow("currency value") << QVariant::fromValue(db::Currency::fromRaw(10000055)) << "#,##0.00"
                                        << "1.000,01";
        QTest::newRow("with sign") << QVariant(1234.5) << "R$ #,##0.00"
                                   << "R$ 1.234,50";
        QTest::newRow("whole") << QVariant(31) << "0"
                               << "31";
        // Rounding half to even would give 30 here, so this row tells the two rules apart.
        QTest::newRow("whole, rounded") << QVariant(30.5) << "0"
                                        << "31";
        QTest::newRow("zero-padded") << QVariant(7) << "000"
                                     << "007";
        QTest::newRow("date") << QVariant(QStringLiteral("2024-05-01")) << "dd/mm/yyyy"
                              << "01/05/2024";
        QTest::newRow("date with time") << QVariant(QStringLiteral("2024-05-01 10:30:00")) << "dd/mm/yyyy"
                                        << "01/05/2024";
        QTest::newRow("date and time")
            << QVariant(QStringLiteral("2024-05-01 10:30:00")) << "dd/mm/yyyy hh:nn"
            << "01/05/2024 10:30";
        // This is day zero of OLE Automation dates. It must print as an ordinary date, not as a
        // blank.
        QTest::newRow("QDate") << QVariant(QDate(1899, 12, 30)) << "dd/mm/yyyy"
                               << "30/12/1899";
        // A null prints as nothing, not as 0,00.
        QTest::newRow("null") << QVariant() << "#,##0.00"
                              << "";
        // A value that the format cannot be applied to is shown as it stands, here and for the
        // date below, instead of being blanked or raising an error.
        QTest::newRow("not a number") << QVariant(QStringLiteral("ABC")) << "#,##0.00"
                                      << "ABC";
        QTest::newRow("not a date") << QVariant(QStringLiteral("ontem")) << "dd/mm/yyyy"
                                    << "ontem";
        // 1.0e20 is beyond the range of a 64-bit integer, so the digits cannot be produced by way
        // of one.
        QTest::newRow("huge number") << QVariant(1.0e20) << "#,##0.00"
                                     << "100.000.000.000.000.000.000,00";
        QTest::newRow("no format") << QVariant(QStringLiteral("D'ÁVILA")) << ""
                                   << "D'ÁVILA";
    }

    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(report::formatValue(value, format), shown);
    }

    // The account statement: header, rows in date and time order, totals of the account.
    void statement()
    {
        TempFolder folder;
        makeFixtureDatabase(folder.path());
        const QString pdf = folder.file(QStringLiteral("extrato.pdf"));
        QCOMPARE(printReport(QStringLiteral("FLU001.rpt"), folder.path(),
                             QStringLiteral("{Contas_Tipos.CODIGO}='001'"), pdf, {},
                             QStringLiteral("Período de maio")),
                 1);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(Company), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Extrato de Conta")));
        QVERIFY(text.contains(QStringLiteral("Período de maio")));
        QVERIFY(text.contains(QStringLiteral("Emissão: 10/05/2024 14:05")));
        QVERIFY(text.contains(QStringLiteral("Página 1 de 1")));
        QCOMPARE(linesWith(text, QStringLiteral("Conta 001")),
                 QStringList{QStringLiteral("Conta 001 - CONTA MOVIMENTO Saldo anterior: 0,00")});
        // Squeezing the blanks hides whether an amount stood in the credit or the debit column, so
        // the running balance is what proves it: 100,00 + 50,00 = 150,00, then - 30,00 = 120,00,
        // and so on to 1.090,55.
        const QStringList rows = {
            "10/04/2024 09:00:00 DEPÓSITO INICIAL 100,00 100,00 Sim",
            "20/04/2024 10:00:00 CHEQUE 000101 - ANA PEREIRA 50,00 150,00 Sim",
            "25/04/2024 11:00:00 TARIFA BANCÁRIA 30,00 120,00 Sim",
            "01/05/2024 10:30:00 CHEQUE 000102 - BRUNO D'ÁVILA 1.000,00 1.120,00 Sim",
            "03/05/2024 08:15:00 PAGAMENTO FORNECEDOR 29,50 1.090,50",
            "03/05/2024 16:40:00 RENDIMENTO 0,05 1.090,55",
        };
        QCOMPARE(rowLines(text), rows);
        // Credits are 100,00 + 50,00 + 1.000,00 + 0,05 = 1.150,05 and debits 30,00 + 29,50 =
        // 59,50. Their difference must equal the balance of the last row.
        QCOMPARE(linesWith(text, QStringLiteral("Totais")),
                 QStringList{QStringLiteral("Totais da conta 001 (6 movimentos) 1.150,05 59,50 1.090,55")});
        QVERIFY(!text.contains(QStringLiteral("VENDA À VISTA")));
    }

    // A filtered period carries the balance of every earlier movement.
    void statementOfAPeriod()
    {
        TempFolder folder;
        makeFixtureDatabase(folder.path());
        const QString pdf = folder.file(QStringLiteral("extrato.pdf"));
        // The movement of 1 May lies inside the dates but is dropped by the Concilia condition,
        // and yet it has to count in the balance brought forward: 100,00 + 50,00 - 30,00 +
        // 1.000,00 = 1.120,00. Carrying just the movements before 1 May would give 120,00.
        printReport(
            QStringLiteral("FLU001.rpt"), folder.path(),
            QStringLiteral("{Contas_Tipos.Codigo}='001' AND {Contas_fluxo.DATA}>=Date(2024,05,01) AND "
                           "IsNull({Contas_Fluxo.Concilia})=True"),
            pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Saldo anterior: 1.120,00")), qPrintable(text));
        QCOMPARE(rowLines(text).size(), 2);
        // The count, credits and debits cover the two selected rows alone, while the balance
        // starts from the carried amount: 1.120,00 - 29,50 + 0,05 = 1.090,55, the same end as in
        // the full statement.
        QCOMPARE(linesWith(text, QStringLiteral("Totais")),
                 QStringList{QStringLiteral("Totais da conta 001 (2 movimentos) 0,05 29,50 1.090,55")});
    }

    void statementWithoutMovements()
    {
        TempFolder folder;
        makeFixtureDatabase(folder.path());
        const QString pdf = folder.file(QStringLiteral("extrato.pdf"));
        // An empty selection is not an error: it still prints one page, which carries the notice
        // checked below.
        QCOMPARE(printReport(QStringLiteral("FLU001.rpt"), folder.path(),
                             QStringLiteral("{Contas_Tipos.CODIGO}='777'"), pdf),
                 1);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Nenhum movimento no período selecionado.")));
    }

    // The discount report: every marked open cheque, also one whose client is not registered.
    void chequesInDiscount()
    {
        TempFolder folder;
        makeFixtureDatabase(folder.path());
        const QString pdf = folder.file(QStringLiteral("desagio.pdf"));
        printReport(QStringLiteral("CHE003.rpt"), folder.path(),
                    QStringLiteral("{CHEQUES_RECEBIDOS.DESAGIO}='*' AND {CHEQUES_RECEBIDOS.STATUS}='AB'"),
                    pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Cheques em Deságio")), qPrintable(text));
        // The blank after the year is part of the search. The second expected row is one name
        // shorter, as that cheque has no registered client; a join that required the client would
        // lose the row.
        QCOMPARE(linesWith(text, QStringLiteral("/2020 ")),
                 (QStringList{
                     "00000001 ANA PEREIRA JOÃO DA SILVA 001 1234 000101 02/01/2020 31/01/2020 31 100,00 "
                     "3,00 97,00",
                     "00000009 ÁLVARO*STAR 104 0001 000104 20/02/2020 10/03/2020 19 1.000,00 40,00 960,00"}));
        // The sums of the two rows above: 100,00 + 1.000,00, 3,00 + 40,00 and 97,00 + 960,00.
        QCOMPARE(linesWith(text, QStringLiteral("Total dos")),
                 QStringList{QStringLiteral("Total dos cheques em deságio 1.100,00 43,00 1.057,00")});
        QVERIFY(text.contains(QStringLiteral("Quantidade de cheques: 2")));
    }

    // Many rows: pages numbered "n of m", the group header repeated, totals exact to the cent.
    void manyPages()
    {
        TempFolder folder;
        makeMovementsDatabase(folder.path(), 300);
        const QString pdf = folder.file(QStringLiteral("extrato.pdf"));
        const int pages = printReport(QStringLiteral("FLU001.rpt"), folder.path(), QString(), pdf);
        // Several pages are needed for the checks on repeated headers to mean anything. Those
        // checks are built from the returned count, not from a fixed one.
        QVERIFY(pages >= 5);
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("Página 1 de %1").arg(pages)));
        QVERIFY(text.contains(QStringLiteral("Página %1 de %1").arg(pages)));
        QCOMPARE(text.count(QStringLiteral("(continuação)")), pages - 1);
        // The count is case-sensitive, so "movimentos" on the totals line does not add to it.
        QCOMPARE(text.count(QStringLiteral("MOVIMENTO ")),
                 300 + pages); // the rows, and the group header on each page
        // This repeats the pattern of amounts that makeMovementsDatabase is expected to write, so
        // the two must change together. Two rows in three are credits: row 0 is a credit of 10,25,
        // row 2 a debit of 12,25, and row 100 a credit of 13,25. Adding in Currency avoids the
        // drift of summing doubles.
        db::Currency credits, debits;
        for (int i = 0; i < 300; ++i)
            (i % 3 != 2 ? credits : debits) += db::Currency::fromDouble(10.0 + (i % 97) + 0.25);
        QCOMPARE(linesWith(text, QStringLiteral("Totais")),
                 QStringList{QStringLiteral("Totais da conta 001 (300 movimentos) %1 %2 %3")
                                 .arg(credits.format(), debits.format(), (credits - debits).format())});
    }

    // Sort fields order the rows inside the groups and stay with the control between prints.
    void sortFieldsKept()
    {
        TempFolder folder;
        makeFixtureDatabase(folder.path());
        QFile::copy(shipped(QStringLiteral("FLU001.rpt")), folder.file(QStringLiteral("FLU001.rpt")));
        report::ReportControl c;
        // The leading "-" asks for descending order. By value the rows run 1.000,00, 100,00,
        // 50,00, 30,00, 29,50 and 0,05, which is the order expected below.
        c.setSortField(0, QStringLiteral("-{CONTAS_FLUXO.VALOR}"));
        // The second pass sets the file and the formula again but not the sort, which must survive
        // both the earlier prepare and the new file name.
        for (int print = 0; print < 2; ++print) {
            c.setReportFileName(folder.file(QStringLiteral("FLU001.rpt")));
            c.setSelectionFormula(QStringLiteral("{Contas_Tipos.CODIGO}='001'"));
            const report::ReportData d = c.prepare();
            // Rows are plain lists of values, so the column's position has to be asked of the
            // definition.
            const int descricao = d.definition.fieldIndex(QStringLiteral("DESCRICAO"));
            QStringList order;
            for (const QVariantList &r : d.rows)
                order << r.value(descricao).toString().left(8);
            QCOMPARE(order,
                     (QStringList{"CHEQUE 0", "DEPÓSITO", "CHEQUE 0", "TARIFA B", "PAGAMENT", "RENDIMEN"}));
        }
        QCOMPARE(c.sortFields(), QStringList{QStringLiteral("-{CONTAS_FLUXO.VALOR}")});
    }

    void engineErrors()
    {
        TempFolder folder;
        makeFixtureDatabase(folder.path());
        QFile::copy(shipped(QStringLiteral("FLU001.rpt")), folder.file(QStringLiteral("FLU001.rpt")));
        bool shown = false;
        // The handler takes the place of the window, so a run returns at once instead of waiting
        // for someone to close it. The flag also proves that a failed run stops before any
        // preview.
        report::ReportControl::setPreviewHandler(
            [&](const report::ReportControl &, const report::ReportDocument &) { shown = true; });
        report::ReportControl c;
        // Naming a file that does not exist raises nothing here; the error comes when the report
        // is run or printed.
        c.setReportFileName(folder.file(QStringLiteral("FLU002.rpt")));
        QCOMPARE(errorNumber([&] { c.run(); }), report::err::FileNotFound);
        QCOMPARE(errorNumber([&] { c.printToPdf(folder.file(QStringLiteral("x.pdf"))); }),
                 report::err::FileNotFound);

        c.setReportFileName(folder.file(QStringLiteral("flu001.RPT"))); // found without regard to case
        c.setSelectionFormula(QStringLiteral("{Contas_Tipos.CODIGO}='001' AND"));
        QCOMPARE(errorNumber([&] { c.run(); }), report::err::BadFormula);
        c.setSelectionFormula(QStringLiteral("{Contas_Tipos.CODIGO}='001'"));
        // The formula is made valid first, so the sort field is the one thing wrong: it lacks the
        // sign and the braces used in sortFieldsKept.
        c.setSortFields({QStringLiteral("CONTAS_FLUXO.VALOR")});
        QCOMPARE(errorNumber([&] { c.run(); }), report::err::BadFormula);
        // The bad sort field has to go before the next check, or its error would hide the one from
        // the unknown column.
        c.setSortFields({});
        c.setSelectionFormula(QStringLiteral("{CONTAS_FLUXO.NAOEXISTE}='x'"));
        QVERIFY(errorNumber([&] { c.run(); }) != 0);
        QVERIFY(!shown);
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("x.pdf"))));

        // The same control must work again after all those failures, with nothing left over from
        // them.
        c.setSelectionFormula(QString());
        c.run();
        QVERIFY(shown);

        // The report file is still there, so this error comes from the database side and has that
        // side's number. It also shows that a later run needs the file again and does not live on
        // what an earlier one read.
        QFile::remove(folder.file(QStringLiteral("dados.mdb")));
        QCOMPARE(errorNumber([&] { c.run(); }), db::err::FileNotFound);
    }

    // The preview window: maximised, with the title given, showing the pages; action 1 runs it.
    void previewWindow()
    {
        TempFolder folder;
        report::ReportControl c;
        statementOf(folder, 120, c);
        c.setWindowTitle(QStringLiteral("Visualização de Relatório"));
        c.setWindowState(report::WindowMaximized);
        QString title;
        bool maximised = false;
        int pages = 0;
        bool scrollable = false, atTop = false;
        // Setting the action below blocks until the window closes, so the inspection is queued
        // beforehand and runs inside the window's own event loop. It stores what it sees in
        // locals, because a failed check inside the lambda would leave the lambda and not the
        // test.
        QTimer::singleShot(0, [&] {
            auto *preview = qobject_cast<report::ReportPreview *>(QApplication::activeModalWidget());
            if (!preview) return;
            title = preview->windowTitle();
            maximised = preview->windowState() & Qt::WindowMaximized;
            // Read straight away and compared below with the printed count, so 120 movements must
            // be few enough to be fully laid out by now.
            pages = preview->pageCount();
            // It opens at the top of the first page, where the title is, not scrolled past it.
            if (auto *view = preview->pageView()) {
                QScrollBar *bar = view->verticalScrollBar();
                QTest::qWait(100);
                // Without a range to scroll, the bar would be at its minimum whatever the window
                // did, and the next check would prove nothing.
                scrollable = bar->maximum() > bar->minimum();
                atTop = bar->value() == bar->minimum();
                // A window manager may size the window again after it is shown.
                preview->showNormal();
                // Shrinking and then enlarging changes the scroll range twice; the view must stay
                // at the top through both, which is why the earlier result is kept in the combined
                // check.
                preview->resize(500, 400);
                QTest::qWait(50);
                preview->resize(1400, 1000);
                QTest::qWait(100);
                atTop = atTop && bar->value() == bar->minimum();
            }
            // Ends the modal loop; setAction does not return before this.
            preview->reject();
        });
        c.setAction(report::RunToWindow);
        QCOMPARE(title, QStringLiteral("Visualização de Relatório"));
        QVERIFY(maximised);
        QVERIFY(scrollable);
        QVERIFY(atTop);
        QCOMPARE(pages, c.printToPdf(folder.file(QStringLiteral("x.pdf"))));
        QVERIFY(pages >= 2);
    }

    // A long report: the preview shows its first page before the rest is laid out, and lays out the
    // rest between the window's events, the page count growing until it is the printed one.
    void previewShowsFirstPageFirst()
    {
        TempFolder folder;
        report::ReportControl c;
        statementOf(folder, 6000, c);
        // Declared before the preview, so it is destroyed after it and outlives the window that
        // shows it.
        const report::ReportDocument document(c.prepare());
        report::ReportPreview preview(document);
        QVERIFY(preview.pageCount() >= 1);
        QVERIFY(!preview.layoutComplete());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QVERIFY(!preview.layoutComplete());
        // The first page is painted on the view while the rest is still being laid out.
        const QImage shown = preview.pageView()->viewport()->grab().toImage();
        // Checked again after the grab, which proves that the picture was taken while pages were
        // still missing.
        QVERIFY(!preview.layoutComplete());
        QVERIFY(shown.pixel(shown.width() / 2, 40) != shown.pixel(2, 2)); // a white sheet on the grey

        // A timer of the window's keeps running meanwhile: the window never stands still for long.
        QElapsedTimer t, sinceTick;
        t.start();
        sinceTick.start();
        qint64 longest = 0;
        QTimer other;
        // The timer asks for a tick each millisecond, so a long gap between ticks means the event
        // loop was held up: a layout step of 300 ms would show as a gap of at least that and fail
        // the 250 ms limit below. Gaps after the layout is complete are not counted.
        connect(&other, &QTimer::timeout, [&] {
            if (!preview.layoutComplete()) longest = std::max(longest, sinceTick.elapsed());
            sinceTick.restart();
        });
        other.start(1);
        QList<int> counts{preview.pageCount()};
        // The time limit turns a layout that never finishes into a failure instead of an endless
        // wait.
        while (!preview.layoutComplete() && t.elapsed() < 120000) {
            QTest::qWait(5);
            if (preview.pageCount() != counts.last()) counts << preview.pageCount();
        }
        QVERIFY(preview.layoutComplete());
        // The list starts with one count and gains an entry only when the number changes, so more
        // than 3 entries means at least three separate growths. The sorted check then shows that
        // the count never shrank.
        QVERIFY2(counts.size() > 3, qPrintable(QString::number(counts.size())));
        QVERIFY(std::is_sorted(counts.begin(), counts.end()));
        QVERIFY2(longest < 250, qPrintable(QStringLiteral("stood still %1 ms").arg(longest)));
        QCOMPARE(preview.pageCount(), document.writePdf(folder.file(QStringLiteral("x.pdf"))));
        // Still page 1: laying out the rest must not move the reader.
        QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("pageLabel"))->text(),
                 QStringLiteral("Página 1 de %1").arg(preview.pageCount()));
        // The last page can be reached.
        QTest::keyClick(&preview, Qt::Key_End, Qt::ControlModifier);
        // Retries while events are processed, so the jump need not be finished as soon as the key
        // is handled.
        QTRY_COMPARE(preview.currentPage(), preview.pageCount());
    }

    // Closing the preview, or the program dropping it, while pages are still being laid out.
    void previewClosedWhileLayingOut()
    {
        TempFolder folder;
        report::ReportControl c;
        statementOf(folder, 6000, c);
        auto document = std::make_unique<report::ReportDocument>(c.prepare());
        auto *preview = new report::ReportPreview(*document);
        preview->show();
        QTest::qWait(30);
        QVERIFY(!preview->layoutComplete());
        // The window is closed and deleted before the document it shows. The wait that follows
        // lets the event loop run, so a layout step still queued for the deleted window would come
        // to light here.
        preview->reject();
        delete preview;
        QTest::qWait(30);

        // Through the control, as the windows run it: closed at once, then the program goes on.
        bool closed = false;
        QTimer::singleShot(0, [&] {
            if (auto *p = qobject_cast<report::ReportPreview *>(QApplication::activeModalWidget())) {
                // Records that the window really was closed halfway; with the layout already
                // complete the test would prove nothing.
                closed = !p->layoutComplete();
                p->reject();
            }
        });
        c.run();
        QVERIFY(closed);
        QTest::qWait(30);
        // The abandoned preview must not shorten a later print: the 6000 movements fill 116 pages
        // in the shipped layout, so a change to that layout's row height or margins changes this
        // number.
        QCOMPARE(c.printToPdf(folder.file(QStringLiteral("x.pdf"))), 116);
    }

    // Card and label layouts print one block per row.
    void cardsAndLabels()
    {
        TempFolder folder;
        makeFixtureDatabase(folder.path());
        const QByteArray card = cardSample();
        const QByteArray labels = labelsSample();
        folder.write(QStringLiteral("ficha.rpt"), card);
        folder.write(QStringLiteral("etiquetas.rpt"), labels);
        report::ReportControl c;
        c.setReportFileName(folder.file(QStringLiteral("ficha.rpt")));
        // One client matches, so one card is expected; the blank after "=" must be accepted.
        c.setSelectionFormula(QStringLiteral("{CLIENTES.CODIGO}= '00000012'"));
        c.printToPdf(folder.file(QStringLiteral("ficha.pdf")));
        const QString ficha = pdfText(folder.file(QStringLiteral("ficha.pdf")));
        QCOMPARE(linesWith(ficha, QStringLiteral("Nome:")),
                 QStringList{QStringLiteral("Nome: CARLOS ÉBANO")});
        QVERIFY(!ficha.contains(QStringLiteral("ANA PEREIRA")));

        c.setReportFileName(folder.file(QStringLiteral("etiquetas.rpt")));
        // The control is used again, so the card's condition on CLIENTES has to be replaced before
        // the labels are printed.
        c.setSelectionFormula(QString());
        c.printToPdf(folder.file(QStringLiteral("etiquetas.pdf")));
        const QString etiquetas = pdfText(folder.file(QStringLiteral("etiquetas.pdf")));
        QCOMPARE(linesWith(etiquetas, QStringLiteral("EDSON")), QStringList{QStringLiteral("EDSON FÁTIMA")});
        // Labels stand side by side, so the text of two neighbours falls on one line, and one line
        // with two "Classe:" entries is right.
        QCOMPARE(linesWith(etiquetas, QStringLiteral("Classe: F")),
                 QStringList{QStringLiteral("Classe: Fornecedores Classe: d'água")});
    }

    // What printing and PDF put on paper stays as it was, page for page, for every kind of layout:
    // the text of each PDF against the one kept beside this test (CHEQUES_GOLDEN_WRITE=1 rewrites it).
    void pdfOutputUnchanged_data()
    {
        // The row names are also the names of the stored files, so renaming a row makes the test
        // look for another file.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("movements"); // 0: the fixture database
        QTest::newRow("statement, groups over many pages") << "FLU001.rpt" << QString() << 300;
        QTest::newRow("statement with its message") << "FLU001.rpt" << "{Contas_Tipos.CODIGO}='001'" << 0;
        QTest::newRow("cheques in discount") << "CHE003.rpt" << QString() << 0;
        QTest::newRow("client cards") << "ficha.rpt" << QString() << 0;
        QTest::newRow("mailing labels") << "etiquetas.rpt" << QString() << 0;
        QTest::newRow("empty statement") << "FLU001.rpt" << "{Contas_Tipos.CODIGO}='777'" << 0;
    }

    void pdfOutputUnchanged()
    {
        QFETCH(QString, layout);
        QFETCH(QString, formula);
        QFETCH(int, movements);
        TempFolder folder;
        if (movements > 0)
            makeMovementsDatabase(folder.path(), movements);
        else
            makeFixtureDatabase(folder.path());
        if (layout == QLatin1String("ficha.rpt")) folder.write(layout, cardSample());
        if (layout == QLatin1String("etiquetas.rpt")) folder.write(layout, labelsSample());
        // The card and label samples are written just before this, so the copy is made only for
        // the shipped layouts.
        if (!QFile::exists(folder.file(layout))) QFile::copy(shipped(layout), folder.file(layout));
        report::ReportControl c;
        c.setReportFileName(folder.file(layout));
        c.setSelectionFormula(formula);
        c.setMessage(QStringLiteral("Período de maio"));
        const int pages = c.printToPdf(folder.file(QStringLiteral("x.pdf")));
        // The page count goes into the stored text, so a change in it is named on the first line.
        const QString text = QStringLiteral("pages: %1\n").arg(pages) + pdfText(folder.file(QStringLiteral("x.pdf")));
        // Blanks become underscores and commas go: "statement, groups over many pages" is kept in
        // "statement_groups_over_many_pages.txt".
        const QString golden = QDir(sourceDir()).filePath(QStringLiteral("tests/platform/report/golden/") +
                                                          QString(QTest::currentDataTag()).replace(' ', '_').remove(',') +
                                                          QStringLiteral(".txt"));
        // Being set is enough, whatever the value, so even 0 rewrites the files. The comparison
        // below then reads back what was just written and passes, so such a run says nothing about
        // whether the output changed.
        if (qEnvironmentVariableIsSet("CHEQUES_GOLDEN_WRITE")) {
            QDir().mkpath(QFileInfo(golden).absolutePath());
            // The inner scope matters: this file is closed, and its text flushed, before the same
            // path is opened for reading below.
            QFile f(golden);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        }
        QFile f(golden);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(golden));
        QCOMPARE(text, QString::fromUtf8(f.readAll()));
    }

    void installsMissingReports()
    {
        TempFolder source, data;
        source.write(QStringLiteral("FLU001.rpt"), "novo");
        source.write(QStringLiteral("CHE003.rpt"), "novo");
        source.write(QStringLiteral("leia-me.txt"), "x");
        // The user's copy differs from the source in the case of its name and in content. It must
        // count as present and be left alone, so CHE003.rpt is the one name returned.
        data.write(QStringLiteral("flu001.rpt"), "do usuário");
        QCOMPARE(report::installMissingReports(source.path(), data.path()),
                 QStringList{QStringLiteral("CHE003.rpt")});
        QFile kept(data.file(QStringLiteral("flu001.rpt")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("do usuário"));
        QVERIFY(QFile::exists(data.file(QStringLiteral("CHE003.rpt"))));
        QVERIFY(!QFile::exists(data.file(QStringLiteral("leia-me.txt"))));
        // Where file names are case-sensitive, this shows that no second copy was put beside the
        // user's.
        QVERIFY(!QFile::exists(data.file(QStringLiteral("FLU001.rpt"))));
        // A second call finds everything in place and copies nothing, so it can be repeated
        // freely.
        QCOMPARE(report::installMissingReports(source.path(), data.path()), QStringList{});
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
