/*
 * Checks the maintenance tools of Utilitarios: compacting the database file, changing the system
 * date and showing two text windows. The tests build real SQLite files in temporary folders and
 * look at them through the sqlite3 API, before and after the call. The in-use check and the
 * running of programs can be passed to the constructor as functions, so most tests supply their
 * own and the clock is never changed. What the user would see is read from the list of shown
 * messages, or from the open dialog by a handler set up beforehand.
 */
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <sqlite3.h>

#include "Modal.h"
#include "TempFolder.h"
#include "platform/db/Database.h"
#include "platform/utilities/Utilitarios.h"
#include "platform/widgets/MessageBox.h"

using utilities::Utilitarios;

namespace
{

// The line break is a lone carriage return, and the test compares the whole text, so it must stay
// as it is.
const QString kOpenFiles = QStringLiteral("Os arquivos de dados estão abertos no momento.\r"
                                          "Feche todas as janelas do sistema e tente novamente.");

// Reads one number through a read-only connection of its own, without going through db::Database,
// and closes it before returning. It gives -1 when the file or the query fails, so a failure
// cannot pass for a count of 0.
qint64 scalar(const QString &path, const char *query)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(db, query, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

// A database with free pages: many rows written, most of them deleted.
QString fragmented(const TempFolder &data)
{
    // ReorganizaBanco is given only the folder, so the file must have the name it looks for there.
    const QString path = data.file("dados.mdb");
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // Writes 2000 rows of 500 characters, about a million bytes, and deletes all but 10. SQLite
    // keeps the emptied pages in the file on its free list, and these are what a vacuum gives
    // back.
    sqlite3_exec(db,
                 "CREATE TABLE CHEQUES (CODIGO INTEGER PRIMARY KEY, OBS TEXT);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                 " INSERT INTO CHEQUES SELECT i, printf('%.500c', 'x') FROM n;"
                 "DELETE FROM CHEQUES WHERE CODIGO > 10;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

} // namespace

class TestUtilitarios : public QObject
{
    Q_OBJECT

  private slots:
    // Runs before every test and every data row. Without the clearing, messages of an earlier test
    // would upset the checks for exactly one message.
    void init()
    {
        ui::queueAnswers({});
        ui::clearShownMessages();
    }

    void healthyFileIsVacuumed()
    {
        TempFolder data;
        const QString path = fragmented(data);
        // Makes sure there is something to reclaim; otherwise the check for 0 after the call would
        // prove nothing.
        QVERIFY(scalar(path, "PRAGMA freelist_count") > 0);
        const qint64 before = QFileInfo(path).size();
        // The function answers whether the file at a path is in use. Here it always says no.
        Utilitarios tools([](const QString &) { return false; });
        tools.ReorganizaBanco(data.path());
        QCOMPARE(scalar(path, "PRAGMA freelist_count"), 0);
        // Only 10 of 2000 rows remain, so a rebuilt file is far below a tenth of the old size.
        QVERIFY(QFileInfo(path).size() < before / 10);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM CHEQUES"), 10);
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages().first().text,
                 QStringLiteral("Reorganização do banco de dados concluída com sucesso."));
    }

    void fileInUseGivesTheMessage_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("open in the program") << "program";
        QTest::newRow("being written by another program") << "lock";
    }

    void fileInUseGivesTheMessage()
    {
        QFETCH(QString, holder);
        TempFolder data;
        const QString path = fragmented(data);
        const qint64 freePages = scalar(path, "PRAGMA freelist_count");
        // Declared outside the branch so that the file stays open while ReorganizaBanco runs.
        db::Database held;
        sqlite3 *writer = nullptr;
        if (holder == "program") {
            held = db::Database::open(path);
        } else {
            sqlite3_open(QFile::encodeName(path).constData(), &writer);
            // BEGIN IMMEDIATE takes the write lock at once, and the transaction is left open, so
            // the lock is still held during the call.
            QCOMPARE(sqlite3_exec(writer, "BEGIN IMMEDIATE; DELETE FROM CHEQUES WHERE CODIGO = 1;", nullptr,
                                  nullptr, nullptr),
                     SQLITE_OK);
        }
        Utilitarios tools; // the database layer's count of open handles
        tools.ReorganizaBanco(data.path());
        const QList<ui::ShownMessage> shown = ui::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kOpenFiles);
        QCOMPARE(shown[0].title, QStringLiteral("Compactação de Dados"));
        QCOMPARE(shown[0].icon, ui::Icon::Information);
        QCOMPARE(shown[0].buttons, ui::Buttons::Ok);
        // Rolling back undoes the deletion and frees the lock, so the file can be read again as it
        // was.
        if (writer) {
            sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(writer);
        }
        held.close();
        // A vacuum would have brought the count down to 0.
        QCOMPARE(scalar(path, "PRAGMA freelist_count"), freePages); // not vacuumed
    }

    void damagedFileIsNotTouched()
    {
        TempFolder data;
        // A page of plain x bytes lacks the header of an SQLite file, so it cannot be opened as a
        // database.
        const QByteArray junk(4096, 'x');
        const QString path = data.write("dados.mdb", junk);
        Utilitarios tools([](const QString &) { return false; });
        tools.ReorganizaBanco(data.path());
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages().first().icon, ui::Icon::Critical);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), junk);
    }

    void dateChange_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted") << 0 << "" << true << "Data do sistema alterada para 12/03/2024.";
        // A non-zero exit code means refusal: alteraData returns false and the user gets a
        // message. The last column is only a part of that message, which is why the test uses
        // contains.
        QTest::newRow("refused to a user without the right")
            << 1 << "date: cannot set date: Operation not permitted" << false << "não tem permissão";
    }

    void dateChange()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(bool, changed);
        QFETCH(QString, message);
        QString program;
        QStringList arguments;
        // The second function takes the place of running a program. It records the call and
        // returns the row's exit code and output.
        Utilitarios tools([](const QString &) { return false; },
                          [&](const QString &p, const QStringList &a) {
                              program = p;
                              arguments = a;
                              return Utilitarios::RunResult{true, exitCode, output};
                          });
        QCOMPARE(tools.alteraData(QDate(2024, 3, 12)), changed);
        // Only the file name is compared, so the program may be given with or without a path.
        QCOMPARE(QFileInfo(program).fileName(), QStringLiteral("date"));
        QCOMPARE(arguments.size(), 2);
        QCOMPARE(arguments[0], QStringLiteral("-s"));
        // The time of day goes with the date, so the clock is not set back to midnight.
        QVERIFY2(QDateTime::fromString(arguments[1], "yyyy-MM-dd HH:mm:ss").date() == QDate(2024, 3, 12),
                 qPrintable(arguments[1]));
        QCOMPARE(ui::shownMessages().size(), 1);
        QVERIFY2(ui::shownMessages().first().text.contains(message),
                 qPrintable(ui::shownMessages().first().text));
    }

    void dateWindowHandsTheTypedDate()
    {
        QStringList arguments;
        Utilitarios tools([](const QString &) { return false; },
                          [&](const QString &, const QStringList &a) {
                              arguments = a;
                              return Utilitarios::RunResult{true, 0, {}};
                          });
        // The handler has to be in place before AlteraDataSistema is called, because the arguments
        // are checked as soon as that returns.
        onModal([](QDialog *d) {
            auto *edit = d->findChild<QDateEdit *>("dtData");
            QVERIFY(edit);
            edit->setDate(QDate(2025, 12, 31));
            d->findChild<QPushButton *>("cmdOk")->click();
        });
        tools.AlteraDataSistema();
        // The blank after the date shows that a time follows it. The time itself changes from run
        // to run and is not compared.
        QVERIFY2(!arguments.isEmpty() && arguments.last().startsWith("2025-12-31 "),
                 qPrintable(arguments.join('|')));

        // Cancel runs nothing.
        arguments.clear();
        onModal([](QDialog *d) { d->findChild<QPushButton *>("cmdCancelar")->click(); });
        tools.AlteraDataSistema();
        QVERIFY(arguments.isEmpty());
    }

    void textWindows_data()
    {
        QTest::addColumn<bool>("support");
        QTest::newRow("support") << true;
        QTest::newRow("about the maker") << false;
    }

    void textWindows()
    {
        QFETCH(bool, support);
        QString shown;
        // The text is copied while the window is open, then OK closes it so that the call can
        // return.
        onModal([&](QDialog *d) {
            shown = d->findChild<QLabel *>("lblTexto")->text();
            d->findChild<QPushButton *>("cmdOk")->click();
        });
        Utilitarios tools([](const QString &) { return false; });
        if (support)
            tools.ComoObterSuporte();
        else
            tools.SobreEmpresa();
        QCOMPARE(shown, support ? Utilitarios::supportText() : Utilitarios::aboutText());
    }
};

// Dialogs and other widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestUtilitarios)
#include "tst_Utilitarios.moc"
