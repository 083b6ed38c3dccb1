// The report engine: an account statement of 10.000 movements read from the database and
// written to a PDF file, as the statement button prints it.

#include "Bench.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTime>

#include <exception>

#include "platform/db/Database.h"
#include "platform/report/ReportControl.h"

namespace
{

// At 20 movements a day the rows fill 500 consecutive days: the last index, 9999, falls on day
// offset 499.
constexpr int Movements = 10000;

void generate(const QString &path)
{
    db::Database db = db::Database::create(path);
    db.execute("CREATE TABLE CONTAS_TIPOS (CODIGO TEXT (3), NOME TEXT (50))");
    db.execute(
        "CREATE TABLE CONTAS_FLUXO (CONTA TEXT (3), DATA DATE, HORA TEXT (8), DESCRICAO TEXT (50), "
        "VALOR CURRENCY, DC TEXT (1), SALDO_ANTERIOR CURRENCY, SALDO_ATUAL CURRENCY, CONCILIA TEXT (1), "
        "CHEQUE TEXT (6))");
    db.execute("CREATE TABLE RELATORIOS (MENSAGEM TEXT (150))");
    db.execute("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('001', 'CONTA MOVIMENTO')");
    db.execute("INSERT INTO RELATORIOS (MENSAGEM) VALUES (' ')");
    // One transaction spans the inserts, so the rows are committed together instead of one by one.
    db::Transaction t(db);
    double balance = 0;
    for (int i = 0; i < Movements; ++i) {
        // Two credits, then a debit: 10.25 and 11.25 in, 12.25 out gives balances of 10.25, 21.50
        // and 9.25. Amounts end in .25, which a double holds exactly, so the running balance
        // gathers no rounding error.
        const bool credit = i % 3 != 2;
        const double value = 10.0 + (i % 97) + 0.25;
        const double before = balance;
        balance += credit ? value : -value;
        // The movements of a day stand one minute apart, from 08:00 to 08:19, so date and time
        // together give each row its own place in the order. Rows with an odd index get a Null
        // CONCILIA, the others "C".
        db.execute(
            "INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, DESCRICAO, VALOR, DC, SALDO_ANTERIOR, SALDO_ATUAL, "
            "CONCILIA, CHEQUE) VALUES ('001', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {QDate(2020, 1, 1).addDays(i / 20), QTime(8, 0).addSecs((i % 20) * 60).toString("HH:mm:ss"),
             QString("CHEQUE %1 - CLIENTE DE TESTE").arg(i + 1, 6, 10, QLatin1Char('0')), value,
             credit ? "C" : "D", before, balance, i % 2 ? QVariant() : QVariant("C"),
             QString("%1").arg(i % 1000000, 6, 10, QLatin1Char('0'))});
    }
    t.commit();
}

bool run(const bench::Options &)
{
    // Fonts, and so any page, need a GUI application object (offscreen is enough).
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        bench::info("statement of 10.000 movements to PDF",
                    "not measured: the program runs without a QGuiApplication");
        return false;
    }
    const QString layout = bench::relatorioEnviado("FLU001.rpt");
    if (layout.isEmpty()) {
        bench::info("statement of 10.000 movements to PDF", "not measured: reports/FLU001.rpt not found");
        return false;
    }
    QTemporaryDir dir;
    generate(dir.filePath("dados.mdb"));
    // The control is told the report's path but no database path; the copy puts the report in the
    // same folder as dados.mdb.
    QFile::copy(layout, dir.filePath("FLU001.rpt"));

    report::ReportControl control;
    control.setReportFileName(dir.filePath("FLU001.rpt"));
    control.setSelectionFormula("{Contas_Tipos.CODIGO}='001'");
    int pages = 0;
    try {
        // Each run overwrites both pages and extrato.pdf, so the page count and size below belong
        // to the latest run.
        const double ms = bench::bestMs(3, [&] { pages = control.printToPdf(dir.filePath("extrato.pdf")); });
        bench::info("pages written", QString::number(pages));
        // Whole kilobytes, rounded down: 2047 bytes read as 1 KB.
        bench::info("PDF size", QString("%1 KB").arg(QFileInfo(dir.filePath("extrato.pdf")).size() / 1024));
        return bench::figure("statement of 10.000 movements: select, lay out, write PDF", ms, "ms", 3000);
    } catch (const std::exception &e) {
        bench::info("statement of 10.000 movements to PDF", QString("failed: ") + e.what());
        return false;
    }
}

// Constructing this object during static initialization is what hands run to the benchmark
// program; nothing here calls it.
const bench::Register section("report", "the report engine: a 10.000-row statement rendered to PDF", run);

} // namespace
