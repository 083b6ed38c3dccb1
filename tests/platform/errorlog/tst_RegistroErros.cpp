/*
 * Checks how a run-time error is logged and what the user is then asked. Registra() appends a
 * block to erros.log in the folder it is given, shows a Yes/No message and turns the answer into
 * its result, -1 to end the program or 0 to go on. The tests queue answers before the call and
 * read the recorded messages after it. That queue, the message list and the program folder are
 * shared state, which init() and cleanup() reset around each test.
 */
#include <QApplication>
#include <QFile>
#include <QTest>

#include "TempFolder.h"
#include "platform/errorlog/RegistroErros.h"
#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"

using errorlog::RegistroErros;

namespace
{

// A file that cannot be opened reads as empty text, so a missing log fails the check on its
// contents.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestRegistroErros : public QObject
{
    Q_OBJECT

  private slots:
    void init()
    {
        ui::queueAnswers({});
        ui::clearShownMessages();
    }

    // Runs after a failed test too, so a program folder set by one test does not reach the next.
    void cleanup() { os::setProgramFolder({}); }

    void appendsABlockWithEveryField()
    {
        TempFolder data;
        data.write("erros.log", "bloco anterior\n");
        RegistroErros log;
        log.Registra("cheques", "MARIA", "3021 Nenhum registro atual.", data.path(), "12/03/2024 10:22:01",
                     "frmChequesRecebidos - cmdNovo_Click");
        const QString text = readAll(data.file("erros.log"));
        QVERIFY2(text.startsWith("bloco anterior\n"), qPrintable(text)); // appended, never rewritten
        // The labels are padded to 16 characters so that the values line up.
        for (const QString &line : {QStringLiteral("Data e hora:    12/03/2024 10:22:01\n"),
                                    QStringLiteral("Usuário:        MARIA\n"),
                                    QStringLiteral("Local:          frmChequesRecebidos - cmdNovo_Click\n"),
                                    QStringLiteral("Erro:           3021 Nenhum registro atual.\n"),
                                    QStringLiteral("Programa:       cheques\n"),
                                    QStringLiteral("Pasta de dados: ") + data.path() + "\n"})
            QVERIFY2(text.contains(line), qPrintable(line));
        QVERIFY(!QFile::exists(data.file("err.log"))); // the upgrade's log is not touched

        // A second error goes after the first; a line break inside a field stays inside its field.
        log.Registra("cheques", "MARIA", "5 Argumento\r\ninválido", data.path(), "12/03/2024 10:23:00",
                     "frmX - Y");
        const QString both = readAll(data.file("erros.log"));
        QCOMPARE(both.count("Data e hora:"), 2);
        QVERIFY(both.indexOf("10:22:01") < both.indexOf("10:23:00"));
        // The CR LF pair becomes one line break followed by 16 spaces, which puts the rest of the
        // text under its value and not where a label would start.
        QVERIFY(both.contains("Erro:           5 Argumento\n                inválido\n"));
    }

    void answers_data()
    {
        QTest::addColumn<int>("answer"); // what the user clicks, as ui::Answer
        QTest::addColumn<int>("expected");
        QTest::newRow("Sim ends the program") << int(ui::Answer::Yes) << -1;
        QTest::newRow("Não goes on") << int(ui::Answer::No) << 0;
    }

    void answers()
    {
        QFETCH(int, answer);
        QFETCH(int, expected);
        TempFolder data;
        // Must be queued before Registra(), which asks during the call.
        ui::queueAnswers({ui::Answer(answer)});
        RegistroErros log;
        QCOMPARE(log.Registra("cheques", "", "94 Uso inválido de Nulo", data.path(), "01/02/2024 08:00:00",
                              "frmConfig - cmdOk_Click"),
                 expected);
        const QList<ui::ShownMessage> shown = ui::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].buttons, ui::Buttons::YesNo);
        QVERIFY(shown[0].text.contains("frmConfig - cmdOk_Click"));
        QVERIFY(shown[0].text.contains("94 Uso inválido de Nulo"));
        QVERIFY(shown[0].text.endsWith("Deseja finalizar o sistema?"));
    }

    // init() left the queue empty, so this shows the result when nobody answers: 0, the program
    // goes on.
    void unattendedAnswerGoesOn()
    {
        TempFolder data;
        RegistroErros log;
        QCOMPARE(log.Registra("cheques", "", "1 x", data.path(), "t", "c"), 0);
    }

    void unwritableLogStillAsks()
    {
        TempFolder data;
        // This subfolder is never created, so the log cannot be written there.
        const QString missing = data.file("nao-existe");
        // Yes is queued because its -1 differs from the unattended 0, which proves that the
        // question was still asked and its answer used.
        ui::queueAnswers({ui::Answer::Yes});
        RegistroErros log;
        QCOMPARE(log.Registra("cheques", "", "1 x", missing, "t", "c"), -1);
        QVERIFY(ui::shownMessages().first().text.contains("Não foi possível registrar o erro"));
    }

    void beforeTheDataFolderIsKnownTheProgramFolderHoldsTheLog()
    {
        TempFolder program;
        os::setProgramFolder(program.path());
        RegistroErros log;
        // The empty folder argument is what sends the log to the program folder.
        log.Registra("cheques", "", "53 Arquivo não encontrado", "", "t", "frmPrincipal - MDIForm_Load");
        QVERIFY(readAll(program.file("erros.log")).contains("frmPrincipal - MDIForm_Load"));
    }
};

QTEST_MAIN(TestRegistroErros)
#include "tst_RegistroErros.moc"
