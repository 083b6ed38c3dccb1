/*
 * Exercises the replaceable parts of the os layer (program folder, clock, waiter, end of program)
 * and its helpers for file lookup, Windows-1252 text, file writing and starting programs. The
 * replacements are set through os:: calls and outlast the test that sets them, so cleanup() takes
 * them away before the next one. Tests that touch files work in a TempFolder of their own. The
 * guiless main at the end supplies an application object without a GUI, enough for the timer test.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include "TempFolder.h"
#include "platform/os/Os.h"

class TestOs : public QObject
{
    Q_OBJECT
  private slots:
    // Qt Test calls this after each test and each data row, also when a check failed half-way. The
    // environment variable must go too, or it would redirect programFolder() for the rest of the
    // process.
    void cleanup()
    {
        os::setProgramFolder({});
        os::setClock({});
        os::setWaiter({});
        os::setEndProgramHandler({});
        qunsetenv("CHEQUES_PROGRAM_DIR");
    }

    // The sources are added from weakest to strongest, so each check shows the newest one winning
    // over those already there. The first check needs CHEQUES_PROGRAM_DIR to be unset in the
    // environment that starts the test.
    void programFolderOrder()
    {
        QCOMPARE(os::programFolder(), QCoreApplication::applicationDirPath());
        qputenv("CHEQUES_PROGRAM_DIR", "/tmp/Pasta Programa");
        QCOMPARE(os::programFolder(), QStringLiteral("/tmp/Pasta Programa"));
        os::setProgramFolder(QStringLiteral("/x/Y"));
        QCOMPARE(os::programFolder(), QStringLiteral("/x/Y"));
        QCOMPARE(os::executableName(), QStringLiteral("test_platform_os"));
    }

    void fakeWaiterAdvancesFakeClock()
    {
        // One second before the year ends, so the 3 s wait must carry into day, month and year:
        // 23:59:59 + 3 s is 00:00:02 on 1 January 2032. Both lambdas hold this local by reference
        // and must be dropped once the test ends.
        QDateTime clock(QDate(2031, 12, 31), QTime(23, 59, 59));
        os::setClock([&] { return clock; });
        QList<double> asked;
        os::setWaiter([&](double s) {
            asked.append(s);
            clock = clock.addMSecs(qint64(s * 1000));
        });
        os::wait(3.0);
        QCOMPARE(asked, QList<double>{3.0});
        QCOMPARE(os::now(), QDateTime(QDate(2032, 1, 1), QTime(0, 0, 2)));
        QCOMPARE(os::today(), QDate(2032, 1, 1));
        os::setClock({});
        // One second of slack covers a tick between the two readings.
        QVERIFY(qAbs(os::now().secsTo(QDateTime::currentDateTime())) <= 1);
    }

    void realWaitKeepsEventsRunning()
    {
        bool fired = false;
        // A zero timer fires only when an event loop runs, so fired turns true only if wait()
        // handles events.
        QTimer::singleShot(0, [&] { fired = true; });
        QElapsedTimer timer;
        timer.start();
        os::wait(0.2);
        QVERIFY(fired);
        QVERIFY(timer.elapsed() >= 200);
        QVERIFY(timer.elapsed() < 2000);
    }

    void testEndProgramThrows()
    {
        // Makes endProgram() throw in place of ending the test process, with the exit code in the
        // exception.
        os::installTestEndProgram();
        try {
            os::endProgram(7);
            QFAIL("endProgram returned");
        } catch (const os::ProgramEnded &ended) {
            QCOMPARE(ended.code, 7);
        }
    }

    void findFileNoCase_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found"); // empty: none
        QTest::newRow("upper finds lower") << "DADOS.MDB"
                                           << "dados.mdb";
        QTest::newRow("exact") << "dados.mdb"
                               << "dados.mdb";
        QTest::newRow("accented, other case") << "RELATÓRIO Ção.rpt"
                                              << "Relatório ção.RPT";
        // Form D stores ç as c plus a combining cedilla, so its code units differ from the
        // composed spelling though the text looks the same.
        QTest::newRow("decomposed accents")
            << QString("relatório ção.rpt").normalized(QString::NormalizationForm_D) << "Relatório ção.RPT";
        QTest::newRow("marker") << "atualiza.cmd"
                                << "ATUALIZA.CMD";
        QTest::newRow("missing") << "USER.MDB"
                                 << "";
        QTest::newRow("a folder is not a file") << "SUB"
                                                << "";
    }

    void findFileNoCase()
    {
        QFETCH(QString, asked);
        QFETCH(QString, found);
        TempFolder temp;
        // The folder's own case must survive the lookup.
        const QString folder = temp.path() + "/Dados Da EMPRESA Ção";
        QVERIFY(QDir().mkpath(folder + "/sub"));
        for (const QString &name : {QStringLiteral("dados.mdb"), QStringLiteral("Relatório ção.RPT"),
                                    QStringLiteral("ATUALIZA.CMD")}) {
            QFile f(folder + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const std::optional<QString> result = os::findFileNoCase(folder, asked);
        if (found.isEmpty()) {
            // With no match pathNoCase() still gives a path, with the name as asked.
            QVERIFY(!result);
            QVERIFY(!os::existsNoCase(folder, asked));
            QCOMPARE(os::pathNoCase(folder, asked), folder + "/" + asked);
        } else {
            QVERIFY(result);
            QCOMPARE(*result, folder + "/" + found);
            // The slash at the end of the folder must not be doubled in the result.
            QCOMPARE(os::pathNoCase(folder + "/", asked), folder + "/" + found);
        }
    }

    void exactCaseWinsOverOtherCase()
    {
        // Needs a file system that tells case apart. Both names are asked for, so the order of the
        // directory listing cannot decide the result.
        TempFolder temp;
        temp.touch("DADOS.MDB");
        temp.touch("dados.mdb");
        QCOMPARE(*os::findFileNoCase(temp.path(), "dados.mdb"), temp.path() + "/dados.mdb");
        QCOMPARE(*os::findFileNoCase(temp.path(), "DADOS.MDB"), temp.path() + "/DADOS.MDB");
    }

    void win1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("back"); // what the bytes read as
        QTest::newRow("portuguese") << "Não ção é" << QByteArray("N\xE3o \xE7\xE3o \xE9") << "Não ção é";
        QTest::newRow("upper and signs")
            << "ÇÃÕ º ª €" << QByteArray("\xC7\xC3\xD5 \xBA \xAA \x80") << "ÇÃÕ º ª €";
        // The emoji takes two UTF-16 units but must give one question mark: six units become five
        // bytes.
        QTest::newRow("outside cp1252") << "a日b😀c" << QByteArray("a?b?c") << "a?b?c";
        QTest::newRow("line ends kept") << "x\r\ny" << QByteArray("x\r\ny") << "x\r\ny";
        QTest::newRow("empty") << "" << QByteArray() << "";
    }

    void win1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, back);
        QCOMPARE(os::toWin1252(text), bytes);
        QCOMPARE(os::fromWin1252(bytes), back);
    }

    void undefinedCp1252ByteReadsAsQuestionMark()
    {
        // The literal is split because \x takes in every hex digit that follows, and b is one.
        QCOMPARE(os::fromWin1252(QByteArray("a\x81"
                                            "b")),
                 QStringLiteral("a?b"));
    }

    void atomicWriteReplacesAndLeavesNoTemporary()
    {
        TempFolder temp;
        // Longer than the new text, so a write that failed to cut the file would leave a tail.
        const QString path = temp.write("etiquetas.txt", "old contents that are longer");
        QVERIFY(os::writeWin1252File(path, "São João\r\n"));
        // Hidden files are listed too, or a temporary with a dot name would go unseen.
        QCOMPARE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"etiquetas.txt"});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("S\xE3o Jo\xE3o\r\n"));
        QCOMPARE(os::readWin1252File(path), std::optional<QString>("São João\r\n"));
        QVERIFY(!os::readWin1252File(temp.file("missing.txt")));
    }

    void atomicWriteToMissingFolderFails()
    {
        TempFolder temp;
        QVERIFY(!os::writeFileAtomically(temp.file("no/such/folder/x.txt"), "x"));
    }

    void startDetachedUsesNoShell()
    {
        TempFolder temp;
        // Through a shell this one argument would split at the blanks and the ';' and make other files.
        const QString odd = temp.file("a b; rm -rf x $(echo y) 'q'.txt");
        const std::optional<QString> touch = os::findOnPath({"touch"});
        QVERIFY(touch);
        QVERIFY(os::startDetached(*touch, {odd}));
        // startDetached() does not wait for the program, so the file may appear later.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(odd), 10000);
        QCOMPARE(QDir(temp.path()).entryList(QDir::Files), QStringList{QFileInfo(odd).fileName()});
        QVERIFY(!os::startDetached(temp.file("no-such-program")));
    }

    void findOnPathTakesFirstFound()
    {
        // Both sh and touch exist, so the order of the list decides.
        const std::optional<QString> found = os::findOnPath({"no-such-program-here", "sh", "touch"});
        QVERIFY(found);
        QVERIFY(found->endsWith("/sh"));
        QVERIFY(QFileInfo(*found).isAbsolute());
        QVERIFY(!os::findOnPath({"no-such-program-here"}));
    }
};

QTEST_GUILESS_MAIN(TestOs)
#include "tst_os.moc"
