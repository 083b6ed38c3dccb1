/*
 * Drives ControleAcesso, which handles log-on, rights per area and user management, both through
 * its direct calls and through the windows it opens. Before each test function init makes a new
 * folder and a component initialised on it; many tests then call withUsers for a fixed pair of
 * accounts and log on as the one they need. A window blocks the call that opens it, so a test
 * hands onModal a callback first and then makes the call, and the callback fills the boxes with
 * type and press. Message boxes are not clicked but recorded by ui, and the tests compare the
 * recorded texts.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <sqlite3.h>

#include "Modal.h"
#include "TempFolder.h"
#include "platform/access/ControleAcesso.h"
#include "platform/widgets/MessageBox.h"

using useraccess::AccessError;
using useraccess::ControleAcesso;

namespace
{

// The two areas differ in the fixture: withUsers gives MARIA rights in kCheques and none in
// kContas, so kContas serves for the refusal in another area.
const QString kCheques = QStringLiteral("Arquivo de Cheques Recebidos");
const QString kContas = QStringLiteral("Arquivo de Tipos de Conta");

// Replaces the text of the box with that object name by sending key events, so the dialog sees
// input as from a keyboard. Clearing first lets a test type into the same box twice. A missing box
// fails the test, but QVERIFY2 returns from this helper alone and the caller goes on.
void type(QDialog *d, const char *box, const QString &text)
{
    auto *edit = d->findChild<QLineEdit *>(box);
    QVERIFY2(edit, box);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// click() runs the connected handlers before it returns, so the next line of a callback already
// sees the outcome: a recorded message, an emptied box or a closing window.
void press(QDialog *d, const char *button)
{
    auto *b = d->findChild<QPushButton *>(button);
    QVERIFY2(b, button);
    b->click();
}

// Texts in the order shown since the last ui::clearShownMessages(). Comparing the whole list also
// catches a message too many.
QStringList shownTexts()
{
    QStringList out;
    for (const ui::ShownMessage &m : ui::shownMessages())
        out << m.text;
    return out;
}

// Reads the senha column of one user straight from the store file, past the component, on a
// read-only connection of its own. The result is a null string when no row has that exact name.
QString storedHash(const QString &dbPath, const QString &user)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT senha FROM usuarios WHERE nome = ?", -1, &st, nullptr);
    const QByteArray u = user.toUtf8();
    sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    QString hash;
    if (sqlite3_step(st) == SQLITE_ROW)
        hash = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    // The statement goes before the connection, because sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return hash;
}

// At namespace scope because qInstallMessageHandler takes a plain function pointer, which cannot
// carry a captured list.
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log << message;
}

} // namespace

// QtTest runs init before and cleanup after each test function, and again for each row of a _data
// table, so no users, rights or log-on pass from one row to the next.
class TestControleAcesso : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> m_folder;
    // Declared after m_folder, so it is also destroyed before the folder when the fixture itself
    // goes away.
    std::unique_ptr<ControleAcesso> m_access;

    // A component with the administrator ADMIN/adm123 and the user MARIA/maria1, who may
    // create cheques and print their reports and has no other right.
    void withUsers()
    {
        // Creating the administrator also leaves an administrator logged on, which addUser and
        // setRight require: they throw AccessError for anyone else. The Logoff at the end gives
        // the tests a start with nobody logged on, which the refused rows of logOn rely on when
        // they expect an empty user name.
        m_access->createAdministrator("ADMIN", "adm123");
        m_access->addUser("MARIA", "maria1", false);
        m_access->setRight("MARIA", kCheques, "C", true);
        m_access->setRight("MARIA", kCheques, "R", true);
        m_access->Logoff();
    }

  private slots:
    void init()
    {
        ui::queueAnswers({});
        // The recorded messages belong to ui and not to the fixture, so without this a test would
        // also find those of the one before it.
        ui::clearShownMessages();
        m_folder = std::make_unique<TempFolder>();
        m_access = std::make_unique<ControleAcesso>();
        m_access->Inicializa(m_folder->path());
    }

    void cleanup()
    {
        // The component is dropped while its folder still exists, then the folder.
        m_access.reset();
        m_folder.reset();
    }

    void loginBeforeInicializaIsRefused()
    {
        ControleAcesso fresh;
        // No onModal callback is set up here, so Login has to return false without opening its
        // window; a window would wait for input that nobody gives.
        QVERIFY(!fresh.Login(false, "cheques"));
        QVERIFY(fresh.NomeUsuario().isEmpty());
        QVERIFY(!fresh.TemPermissao(kCheques, "C"));
        QVERIFY(!fresh.Administrador());

        // A folder that does not exist leaves the component uninitialised as well.
        ControleAcesso missing;
        QVERIFY_THROWS_EXCEPTION(AccessError, missing.Inicializa(m_folder->file("nao-existe")));
        QVERIFY(!missing.Login(false, "cheques"));
    }

    void firstStartAsksForTheAdministratorTwice()
    {
        QVERIFY(!m_access->hasUsers());
        // The callback is registered before Login because Login does not return until its window
        // is closed.
        onModal([](QDialog *d) {
            type(d, "txtUsuario", "Admin");
            type(d, "txtSenha", "segredo1");
            type(d, "txtConfirmacao", "segredo2");
            press(d, "cmdOk"); // refused: the two passwords differ, the window stays
            type(d, "txtSenha", "segredo1");
            type(d, "txtConfirmacao", "segredo1");
            press(d, "cmdOk");
        });
        QVERIFY(m_access->Login(false, "cheques"));
        // One message for two presses of cmdOk: the mismatch speaks, the success is silent.
        QCOMPARE(shownTexts(), QStringList{"A senha e a confirmação não conferem."});
        // The name is kept as it was typed, "Admin", while the look-ups below find the same user
        // as "ADMIN" and as "admin".
        QCOMPARE(m_access->NomeUsuario(), QStringLiteral("Admin"));
        QVERIFY(m_access->Administrador());

        // The next start finds the administrator in the folder's file and asks for a log-on.
        ControleAcesso next;
        next.Inicializa(m_folder->path());
        QVERIFY(next.hasUsers());
        QVERIFY(next.logOn("ADMIN", "segredo1"));
        QVERIFY(next.isAdministrator("admin"));
        // The first administrator can be created without a log-on just while the store has no
        // users; once one exists the call throws.
        QVERIFY_THROWS_EXCEPTION(AccessError, next.createAdministrator("OUTRO", "x"));
    }

    void firstStartCancelledRefusesTheLogon()
    {
        // Cancelling must leave no half-made administrator behind, so that the next start asks
        // again.
        onModal([](QDialog *d) { press(d, "cmdCancelar"); });
        QVERIFY(!m_access->Login(false, "cheques"));
        QVERIFY(!m_access->hasUsers());
        QVERIFY(m_access->NomeUsuario().isEmpty());
    }

    void logOn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << "MARIA"
                               << "maria1" << true;
        // The blanks around the name are dropped and its case is ignored, while the password two
        // rows below must match exactly.
        QTest::newRow("name in another case") << " maria "
                                              << "maria1" << true;
        QTest::newRow("wrong password") << "MARIA"
                                        << "maria2" << false;
        QTest::newRow("password in another case") << "MARIA"
                                                  << "MARIA1" << false;
        QTest::newRow("empty password") << "MARIA"
                                        << "" << false;
        QTest::newRow("unknown user") << "JOSE"
                                      << "maria1" << false;
        QTest::newRow("another user's password") << "ADMIN"
                                                 << "maria1" << false;
    }

    void logOn()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        withUsers();
        QCOMPARE(m_access->logOn(name, password), accepted);
        // An accepted log-on reports the stored spelling and not the typed one: " maria " gives
        // "MARIA". After a refusal nobody is logged on.
        QCOMPARE(m_access->NomeUsuario(), accepted ? QStringLiteral("MARIA") : QString());
    }

    void logonDialogRefusesAWrongPasswordThenAccepts()
    {
        withUsers();
        // The window survives a wrong password: it empties the password box and keeps the user
        // name, which is why the second attempt types the password alone.
        onModal([](QDialog *d) {
            type(d, "txtUsuario", "MARIA");
            type(d, "txtSenha", "errada");
            press(d, "cmdOk");
            QVERIFY(d->isVisible());
            QVERIFY(d->findChild<QLineEdit *>("txtSenha")->text().isEmpty());
            type(d, "txtSenha", "maria1");
            press(d, "cmdOk");
        });
        QVERIFY(m_access->Login(false, "cheques"));
        QCOMPARE(shownTexts(), QStringList{"Usuário ou senha inválidos."});
        QCOMPARE(m_access->NomeUsuario(), QStringLiteral("MARIA"));
        m_access->Logoff();
        QVERIFY(m_access->NomeUsuario().isEmpty());
    }

    void threeWrongPasswordsRefuseTheLogon()
    {
        withUsers();
        // Nothing here cancels the window. Login can return just because the third refusal (i = 2)
        // closes it by itself.
        onModal([](QDialog *d) {
            for (int i = 0; i < 3; ++i) {
                type(d, "txtUsuario", "MARIA");
                type(d, "txtSenha", "errada");
                press(d, "cmdOk");
            }
        });
        QVERIFY(!m_access->Login(false, "cheques"));
        QVERIFY(m_access->NomeUsuario().isEmpty());
    }

    void temPermissao_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted C") << "MARIA" << kCheques << "C" << true;
        QTest::newRow("granted R") << "MARIA" << kCheques << "R" << true;
        QTest::newRow("letter in lower case") << "MARIA" << kCheques << "r" << true;
        QTest::newRow("area in another case") << "MARIA"
                                              << "ARQUIVO DE CHEQUES RECEBIDOS"
                                              << "C" << true;
        QTest::newRow("not granted A") << "MARIA" << kCheques << "A" << false;
        QTest::newRow("not granted E") << "MARIA" << kCheques << "E" << false;
        QTest::newRow("other area") << "MARIA" << kContas << "C" << false;
        QTest::newRow("unknown letter") << "MARIA" << kCheques << "X" << false; // a caller's slip: no message
        QTest::newRow("administrator, any right") << "ADMIN" << kContas << "E" << true;
        // Being administrator grants the known letters in any area, not whatever is asked, so an
        // unknown letter is refused to ADMIN too.
        QTest::newRow("administrator, unknown letter") << "ADMIN" << kContas << "Z" << false;
    }

    void temPermissao()
    {
        QFETCH(QString, user);
        QFETCH(QString, area);
        QFETCH(QString, letter);
        QFETCH(bool, granted);
        withUsers();
        QVERIFY(m_access->logOn(user, user == "ADMIN" ? "adm123" : "maria1"));
        QCOMPARE(m_access->TemPermissao(area, letter), granted);
        // A refusal tells the user why the button did nothing; a grant says nothing.
        const bool known = useraccess::rightLetters().contains(letter.toUpper());
        // Reads as (granted || !known) ? 0 : 1. For MARIA and "A", granted is false and known is
        // true, so one message is due; for "X" known is false, so none; "r" counts as known
        // because of the toUpper above.
        QCOMPARE(ui::shownMessages().size(), granted || !known ? 0 : 1);
        if (!granted && known) QVERIFY(ui::shownMessages().first().text.startsWith("Acesso negado!"));
        // The area asked for is now listed for user management.
        QVERIFY(m_access->areas().contains(kCheques));
    }

    void rightsChangeAtOnceAndLoggedOffHasNone()
    {
        withUsers();
        QVERIFY(m_access->logOn("ADMIN", "adm123"));
        m_access->setRight("MARIA", kCheques, "C", false);
        QVERIFY(!m_access->hasRight("MARIA", kCheques, "C"));
        // Logging on as MARIA straight after ADMIN replaces the current user without a Logoff in
        // between. The withdrawn right is gone for her next question, and the one beside it
        // remains.
        QVERIFY(m_access->logOn("MARIA", "maria1"));
        QVERIFY(!m_access->TemPermissao(kCheques, "C"));
        QVERIFY(m_access->TemPermissao(kCheques, "R"));
        m_access->Logoff();
        QVERIFY(!m_access->TemPermissao(kCheques, "R"));
    }

    void userManagementRefusedToANonAdministrator()
    {
        withUsers();
        QVERIFY(m_access->logOn("MARIA", "maria1"));
        QVERIFY(!m_access->Administrador());
        bool opened = false;
        // Should the window open after all, the callback notes it and rejects the dialog, so the
        // test fails on the flag and does not hang in the modal loop.
        onModal([&](QDialog *d) {
            opened = true;
            d->reject();
        });
        m_access->GerenciaUsuarios();
        // Runs the event loop for a moment, so that a window opened with a delay would still reach
        // the callback before the flag is checked.
        QTest::qWait(50);
        QVERIFY(!opened);
        QCOMPARE(shownTexts(), QStringList{"Acesso negado à Manutenção de Senhas!"});
        // The entries under the window refuse as well.
        try {
            // A try block and not the throwing macro, because the text of the exception is checked
            // as well. QFAIL returns from the test and throws nothing, so the catch cannot swallow
            // it.
            m_access->addUser("JOSE", "jose1", true);
            QFAIL("a user who is no administrator added a user");
        } catch (const AccessError &e) {
            QCOMPARE(e.message(), QStringLiteral("Acesso negado à Manutenção de Senhas!"));
        }
        QVERIFY_THROWS_EXCEPTION(AccessError, m_access->setRight("MARIA", kCheques, "A", true));
        QVERIFY_THROWS_EXCEPTION(AccessError, m_access->setAdministrator("MARIA", true));
        // A refusal has to leave the store as it was: no new right for MARIA, and no JOSE in the
        // list.
        QVERIFY(!m_access->hasRight("MARIA", kCheques, "A"));
        QCOMPARE(m_access->users(), (QStringList{"ADMIN", "MARIA"}));

        // The shell's own sequence for such a user ends in the component's message.
        ui::clearShownMessages();
        // The two calls together must give one message; a text from each of them would show up
        // here as a list of two.
        m_access->AcessoNegado();
        m_access->MensagemAcessoNegado(useraccess::managementRefusal());
        QCOMPARE(shownTexts(), QStringList{"Acesso negado à Manutenção de Senhas!"});
    }

    void managementWindowGrantsARight()
    {
        withUsers();
        QVERIFY(m_access->logOn("ADMIN", "adm123"));
        // The grid has one row for each known area, so the area is made known before the window
        // opens.
        m_access->addArea(kCheques);
        onModal([](QDialog *d) {
            auto *users = d->findChild<QListWidget *>("lstUsuarios");
            QCOMPARE(users->count(), 2);
            // Selecting a user fills the grid with that user's rights. The list has ADMIN in row 0
            // and MARIA in row 1.
            users->setCurrentRow(1); // MARIA
            auto *grid = d->findChild<QTableWidget *>("grdDireitos");
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(grid->verticalHeaderItem(0)->text(), kCheques);
            QCOMPARE(grid->item(0, 0)->checkState(), Qt::Checked);   // C
            QCOMPARE(grid->item(0, 1)->checkState(), Qt::Unchecked); // A
            // Ticking the cell is all it takes: the window is then just closed with cmdFechar, and
            // the right must be in force afterwards.
            grid->item(0, 1)->setCheckState(Qt::Checked);
            // The four rights' columns fit beside the areas' names, "R" too, with no scrolling.
            int colunas = 0;
            for (int c = 0; c < grid->columnCount(); ++c)
                colunas += grid->horizontalHeader()->sectionSize(c);
            // What is left for the columns is the grid's width less its two frame edges and the
            // column of area names. With a width of 500, a frame of 1 and names of 200, the
            // columns may take 298.
            QVERIFY2(grid->width() - 2 * grid->frameWidth() - grid->verticalHeader()->sizeHint().width() >= colunas,
                     qPrintable(QStringLiteral("%1 < %2").arg(grid->width()).arg(colunas)));
            press(d, "cmdFechar");
        });
        m_access->GerenciaUsuarios();
        QVERIFY(m_access->hasRight("MARIA", kCheques, "A"));
        QVERIFY(ui::shownMessages().isEmpty());
    }

    void administratorsAreNeverLost_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("remove oneself") << "remove ADMIN";
        QTest::newRow("last administrator loses the flag") << "demote ADMIN";
    }

    void administratorsAreNeverLost()
    {
        QFETCH(QString, action);
        withUsers();
        QVERIFY(m_access->logOn("ADMIN", "adm123"));
        // Two different guards: one does not remove himself, and the last administrator does not
        // lose the flag. Both would leave the store with nobody able to manage users.
        if (action == "remove ADMIN")
            QVERIFY_THROWS_EXCEPTION(AccessError, m_access->removeUser("ADMIN"));
        else
            QVERIFY_THROWS_EXCEPTION(AccessError, m_access->setAdministrator("ADMIN", false));
        QVERIFY(m_access->isAdministrator("ADMIN"));
        // With a second administrator the first may step down; a removed user's rights go with him.
        m_access->setAdministrator("MARIA", true);
        // Possible just because MARIA was promoted on the line before; in the other order this
        // call would throw as it did above.
        m_access->setAdministrator("ADMIN", false);
        QVERIFY(!m_access->isAdministrator("ADMIN"));
    }

    void removedUserCannotLogOn()
    {
        withUsers();
        QVERIFY(m_access->logOn("ADMIN", "adm123"));
        m_access->removeUser("maria");
        QCOMPARE(m_access->users(), QStringList{"ADMIN"});
        QVERIFY(!m_access->logOn("MARIA", "maria1"));
        // Logs on again so that addUser runs as an administrator, whatever the refused attempt of
        // MARIA left as the current user.
        QVERIFY(m_access->logOn("ADMIN", "adm123"));
        // The same name is added again on purpose: rights left in the store under that name would
        // now be found for the new account.
        m_access->addUser("MARIA", "nova", false);
        QVERIFY(!m_access->hasRight("MARIA", kCheques, "C")); // the old rights did not come back
    }

    void changePasswordAsksForTheCurrentOne()
    {
        withUsers();
        QVERIFY(m_access->logOn("MARIA", "maria1"));
        onModal([](QDialog *d) {
            type(d, "txtSenhaAtual", "errada");
            type(d, "txtNovaSenha", "nova123");
            type(d, "txtConfirmacao", "nova123");
            press(d, "cmdOk"); // refused: the current password is wrong
            QVERIFY(d->isVisible());
            // Just the current password is typed anew, so the refused attempt must have left the
            // new password and its confirmation in their boxes.
            type(d, "txtSenhaAtual", "maria1");
            press(d, "cmdOk");
        });
        m_access->AlteraSenha();
        QCOMPARE(shownTexts(), (QStringList{"A senha atual não confere.", "Senha alterada com sucesso."}));
        QVERIFY(!m_access->logOn("MARIA", "maria1"));
        QVERIFY(m_access->logOn("MARIA", "nova123"));
    }

    void noPasswordOrHashInAnyLogOrMessage()
    {
        g_log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        const QString secret = QStringLiteral("Segr3do-Único");
        m_access->createAdministrator("ADMIN", secret);
        m_access->Logoff();
        // The wrong passwords are the secret with a letter added, so a message that quoted the
        // failed attempt would contain the secret and be caught below.
        QVERIFY(!m_access->logOn("ADMIN", secret + "x"));
        QVERIFY(m_access->logOn("ADMIN", secret));
        QVERIFY_THROWS_EXCEPTION(AccessError, m_access->changePassword(secret + "y", "outra"));
        // ADMIN already exists, so this throws with a password in hand; error paths are where a
        // text is most easily built from the arguments.
        QVERIFY_THROWS_EXCEPTION(AccessError, m_access->addUser("ADMIN", secret, false));
        m_access->addUser("MARIA", secret, false);
        m_access->TemPermissao(kCheques, "C");
        // The earlier handler is put back before the checks, so that their own output is not added
        // to the captured list.
        qInstallMessageHandler(previous);

        const QString hash = storedHash(m_access->storePath(), "ADMIN");
        // Has to hold before the loop below: an empty hash is contained in every text and would
        // make that search meaningless.
        QVERIFY2(hash.startsWith("$argon2id$"), qPrintable(hash));
        // Two users with one password get two different hashes (a salt each).
        QVERIFY(hash != storedHash(m_access->storePath(), "MARIA"));

        QStringList seen = g_log + shownTexts();
        for (const QString &text : seen) {
            QVERIFY2(!text.contains(secret), qPrintable(text));
            QVERIFY2(!text.contains(hash), qPrintable(text));
        }
        // No file of the folder holds the password in plain text.
        QDirIterator files(m_folder->path(), QDir::Files | QDir::Hidden);
        while (files.hasNext()) {
            QFile f(files.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains(secret.toUtf8()), qPrintable(f.fileName()));
        }
    }
};

// With the widgets module QTEST_MAIN creates a QApplication, which the dialogs need. The moc file
// is included below because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestControleAcesso)
#include "tst_ControleAcesso.moc"
