/*
 * Runs the start-up, log-on, exit and restore paths of the main window over a throwaway program
 * folder. Before each test init() clears the global Tessar state and installs a fake access
 * component. The test then builds its folder with novaPasta() and calls carrega(), which turns an
 * ended program into a return value. Log-on is a separate step, primeiraAtivacao(), that has to
 * follow the load. Tests of a second start call zeraTessar() again in the middle, so nothing is
 * carried over in memory and only the files remain.
 */
#include <QtTest>

#include <QFileDialog>
#include <QLabel>

#include "Modal.h"
#include "TempFolder.h"
#include "platform/backup/CopiaSeguranca.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Acesso.h"
#include "shell/services/Tessar.h"
#include "shell/app/Inicio.h"
#include "shell/app/Reconhecendo_User.h"
#include "shell/app/frmPrincipal.h"

namespace
{

// Stands in for the user-access component and records the calls start-up makes.
struct AcessoFalso : useraccess::ControleAcesso {
    // Static because the object itself is handed over to Tessar; the tests read the calls and
    // steer the answer without holding it. Being static, both values outlive a test and are reset
    // by zeraTessar().
    static inline QStringList chamadas;
    static inline bool aceitaLogin = true;
    void Inicializa(const QString &pasta) override { chamadas << "Inicializa " + pasta; }
    bool Login(bool, const QString &programa) override
    {
        chamadas << "Login " + programa;
        return aceitaLogin;
    }
    // The name that a successful log-on is expected to put in Tessar::NomeUsuario and on the
    // status bar.
    QString NomeUsuario() const override { return QStringLiteral("MARIA"); }
    void Logoff() override { chamadas << "Logoff"; }
};

// Contexts of the errors passed to the reporter that initTestCase() installs; an empty list means
// that none was reported.
QStringList contextos;

} // namespace

class TstInicio : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> prog;

    // Needs a folder already made by novaPasta(), as prog is null before that.
    QString dados() const { return prog->file("dados"); }

    // Builds a fresh program folder whose "cpm.ini" names the same folder for data and for access.
    // The marker "atualiza.cmd" makes start-up do its first-run work, which includes creating
    // USER.MDB; without it a missing USER.MDB ends the program.
    void novaPasta(bool comMarcador)
    {
        prog = std::make_unique<TempFolder>();
        QDir(prog->path()).mkdir("dados");
        os::setProgramFolder(prog->path());
        prog->write("cpm.ini", (dados() + "," + dados() + "\r\n").toUtf8());
        // An empty file is enough: the load only has to find it, and the first run then adds the
        // tables.
        prog->touch("dados/dados.mdb");
        if (comMarcador) prog->touch("dados/atualiza.cmd");
    }

    // All tests share one process, so values left in these globals would leak from one to the
    // next. It also serves inside a test to imitate a new start on the same folder. It always
    // installs the fake, so a test that wants the real component must set it afterwards.
    void zeraTessar()
    {
        Tessar::PastaDados.clear();
        Tessar::PastaAcesso.clear();
        Tessar::DMais = 0;
        Tessar::Limite = {};
        Tessar::IOF = {};
        Tessar::CMC7 = false;
        Tessar::NomeUsuario.clear();
        AcessoFalso::chamadas.clear();
        AcessoFalso::aceitaLogin = true;
        contextos.clear();
        ui::clearShownMessages();
        Tessar::DefineObjAcesso(std::make_unique<AcessoFalso>());
    }

    // Runs the load; true when it ended the program.
    bool carrega(frmPrincipal &janela)
    {
        // The handler installed by initTestCase() makes the end of the program a thrown
        // ProgramEnded, so the test process survives and can check what happened.
        try {
            app::carrega(janela);
        } catch (const os::ProgramEnded &) {
            return true;
        }
        return false;
    }

  private slots:
    void initTestCase()
    {
        os::installTestEndProgram();
        // Waits return at once, so the splash costs the tests no time.
        os::setWaiter([](double) {});
        ui::setErrorReporter([](const QString &c, const std::exception &e) {
            qWarning("%s: %s", qPrintable(c), e.what());
            contextos << c;
            return 0;
        });
        // ativacaoELogon() expects this version in the caption as "3.06".
        QCoreApplication::setApplicationVersion("3.0.6");
    }

    void init()
    {
        zeraTessar();
        ui::queueAnswers({});
    }

    // Follows a first start from an empty "dados.mdb" to a working folder: layouts copied, tables
    // and USER.MDB created, marker removed, settings loaded into Tessar.
    void primeiroInicio()
    {
        novaPasta(true);
        // Content that differs from the shipped layout, so that an overwrite would show.
        prog->write("dados/CHE003.rpt", "alterado pelo administrador");
        // Must be set before the load that copies the layouts, and is removed after it so that
        // later tests start without it.
        qputenv("CHEQUES_REPORTS_DIR", (sourceDir() + "/reports").toUtf8());
        frmPrincipal janela;
        QVERIFY(!carrega(janela));
        qunsetenv("CHEQUES_REPORTS_DIR");
        QCOMPARE(contextos, QStringList());
        QCOMPARE(Tessar::PastaDados, dados());
        // The shipped layouts join the data folder; one already there is never replaced.
        QVERIFY(QFileInfo::exists(dados() + "/FLU001.rpt"));
        QFile mudado(dados() + "/CHE003.rpt");
        QVERIFY(mudado.open(QIODevice::ReadOnly));
        QCOMPARE(mudado.readAll(), QByteArray("alterado pelo administrador"));
        QCOMPARE(Tessar::DMais, std::int16_t(2));
        QVERIFY(QFileInfo::exists(dados() + "/USER.MDB"));
        QVERIFY(!QFileInfo::exists(dados() + "/atualiza.cmd"));
        // Loading only initialises the access component; no log-on is recorded until the first
        // activation.
        QCOMPARE(AcessoFalso::chamadas, QStringList{"Inicializa " + dados()});
        // Raw currency counts ten-thousandths: 2000 * 10000 is a limit of 2000, and the 3800
        // expected for CPMF below is 0.38.
        QCOMPARE(Tessar::Limite, db::Currency::fromRaw(2000 * 10000));
        QCOMPARE(Tessar::IOF, db::Currency());
        QVERIFY(!Tessar::CMC7);
        db::Recordset config(db::Database::open(dados() + "/dados.mdb"), "CONFIG");
        QCOMPARE(config.recordCount(), 1);
        QCOMPARE(config.currency("CPMF"), db::Currency::fromRaw(3800));
        db::Database user = db::Database::open(dados() + "/USER.MDB");
        QCOMPARE(user.scalar("SELECT COUNT(*) FROM USUÁRIO").toInt(), 1);
        QCOMPARE(user.scalar("SELECT USU_ID FROM USUÁRIO").toInt(), 0);
        QCOMPARE(Tessar::FormatoMoeda, QStringLiteral("#,##0.00"));
    }

    void arquivosDeConfiguracao_data()
    {
        QTest::addColumn<QByteArray>("cpm");
        QTest::addColumn<QByteArray>("simula");
        QTest::addColumn<QString>("acesso");
        QTest::addColumn<int>("dmais");
        // "%D" is replaced by the real data folder when the test runs. An empty simula means that
        // the file is not written, which leaves DMais at its default of 2.
        QTest::newRow("uma linha") << QByteArray("%D,/acesso\r\n") << QByteArray() << "/acesso" << 2;
        // The two folders may also stand on separate lines, and a third line is ignored. From
        // "5,1.5" only the first field goes to DMais.
        QTest::newRow("duas linhas e uma terceira")
            << QByteArray("%D\r\n/acesso\r\nsobra\r\n") << QByteArray("5,1.5\r\n") << "/acesso" << 5;
        QTest::newRow("aspas") << QByteArray("\"%D\",\"/outra pasta\"\n") << QByteArray("3\n7\n")
                               << "/outra pasta" << 3;
    }

    void arquivosDeConfiguracao()
    {
        QFETCH(QByteArray, cpm);
        QFETCH(QByteArray, simula);
        QFETCH(QString, acesso);
        QFETCH(int, dmais);
        novaPasta(true);
        prog->write("cpm.ini", cpm.replace("%D", dados().toUtf8()));
        if (!simula.isEmpty()) prog->write("simula.cfg", simula);
        frmPrincipal janela;
        QVERIFY(!carrega(janela));
        QCOMPARE(Tessar::PastaDados, dados());
        QCOMPARE(Tessar::PastaAcesso, acesso);
        QCOMPARE(int(Tessar::DMais), dmais);
    }

    // The database and marker are placed beside the program this time, because that is where the
    // load looks; those that novaPasta() put in "dados" play no part.
    void semArquivosIni()
    {
        novaPasta(true);
        QFile::remove(prog->file("cpm.ini"));
        // Without "cpm.ini" the data folder is the program folder.
        prog->touch("dados.mdb");
        prog->touch("atualiza.cmd");
        frmPrincipal janela;
        QVERIFY(!carrega(janela));
        QCOMPARE(Tessar::PastaDados, prog->path());
        QCOMPARE(Tessar::PastaAcesso, prog->path());
        QCOMPARE(int(Tessar::DMais), 2);
    }

    // The first field is stored before the missing second one raises the error, so PastaDados is
    // set. The error is reported rather than ending the program, and the load stops there: DMais
    // keeps the 0 from zeraTessar() instead of the default 2.
    void cpmComUmCampo()
    {
        novaPasta(true);
        prog->write("cpm.ini", (dados() + "\r\n").toUtf8());
        frmPrincipal janela;
        QVERIFY(!carrega(janela));
        QCOMPARE(contextos, QStringList{"frmPrincipal - MDIForm_Load"});
        QCOMPARE(Tessar::PastaDados, dados());
        QCOMPARE(int(Tessar::DMais), 0);
        QVERIFY(QFileInfo::exists(dados() + "/atualiza.cmd")); // no splash ran
        // The real component refuses a log-on it was never initialised for: the program ends.
        Tessar::DefineObjAcesso(std::make_unique<useraccess::ControleAcesso>());
        QVERIFY_THROWS_EXCEPTION(os::ProgramEnded, app::primeiraAtivacao(janela));
    }

    void arquivoFaltando_data()
    {
        QTest::addColumn<QString>("apaga");
        QTest::addColumn<bool>("marcador");
        QTest::addColumn<QString>("mensagem");
        // Nothing needs deleting here: novaPasta() never creates USER.MDB, and without the marker
        // start-up does not either.
        QTest::newRow("USER.MDB sem marcador")
            << "" << false << "Não foi possível localizar o arquivo de configurações do usuário!";
        // The marker is present, so the missing USER.MDB is no obstacle and the data file alone
        // causes the message.
        QTest::newRow("dados.mdb") << "dados.mdb" << true << "Não foi possível localizar o arquivo de dados!";
    }

    void arquivoFaltando()
    {
        QFETCH(QString, apaga);
        QFETCH(bool, marcador);
        QFETCH(QString, mensagem);
        novaPasta(marcador);
        if (!apaga.isEmpty()) QFile::remove(dados() + "/" + apaga);
        frmPrincipal janela;
        QVERIFY(carrega(janela));
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages()[0].text, mensagem);
        QCOMPARE(ui::shownMessages()[0].title, QStringLiteral("Talvo Tessaroldi"));
        QCOMPARE(ui::shownMessages()[0].icon, ui::Icon::Critical);
        // The splash never ran: the marker is still there.
        if (marcador) QVERIFY(QFileInfo::exists(dados() + "/atualiza.cmd"));
    }

    // The first load exists only to build the tables, and its window is gone before the row is
    // changed. The second must read the Nulls as zero and false; the empty contextos shows that
    // they raised no error on the way.
    void configComNulos()
    {
        novaPasta(true);
        {
            frmPrincipal janela;
            QVERIFY(!carrega(janela));
        }
        {
            db::Database base = db::Database::open(dados() + "/dados.mdb");
            base.execute("UPDATE CONFIG SET LIMITE = NULL, IOF = NULL, CMC7 = NULL");
        }
        zeraTessar();
        frmPrincipal janela;
        QVERIFY(!carrega(janela));
        QCOMPARE(contextos, QStringList());
        QCOMPARE(Tessar::Limite, db::Currency());
        QCOMPARE(Tessar::IOF, db::Currency());
        QVERIFY(!Tessar::CMC7);
    }

    void ativacaoELogon()
    {
        novaPasta(true);
        frmPrincipal janela;
        QVERIFY(!carrega(janela));
        app::primeiraAtivacao(janela);
        // Repeated on purpose: a later activation must not log on again, which the single recorded
        // Login confirms.
        app::primeiraAtivacao(janela);
        QCOMPARE(janela.windowTitle(), QStringLiteral("Talvo Tessaroldi - Versão 3.06"));
        QCOMPARE(Tessar::NomeUsuario, QStringLiteral("MARIA"));
        QCOMPARE(janela.statusPanel(8)->text(), QStringLiteral("MARIA"));
        QCOMPARE(AcessoFalso::chamadas.filter("Login").size(), 1);
    }

    void logonRecusado()
    {
        novaPasta(true);
        frmPrincipal janela;
        QVERIFY(!carrega(janela));
        // Set after init(), which puts the answer back to true.
        AcessoFalso::aceitaLogin = false;
        QVERIFY_THROWS_EXCEPTION(os::ProgramEnded, app::primeiraAtivacao(janela));
        QVERIFY(!AcessoFalso::chamadas.contains("Logoff"));
    }

    void perguntaDeSaida()
    {
        novaPasta(true);
        frmPrincipal janela;
        QVERIFY(!carrega(janela));
        // The question comes up inside close(), so its answer is queued first. A No makes close()
        // return false and leaves the user logged on.
        ui::queueAnswers({ui::Answer::No});
        QVERIFY(!janela.close());
        QVERIFY(!AcessoFalso::chamadas.contains("Logoff"));
        QCOMPARE(ui::shownMessages().last().text, QStringLiteral("Deseja finalizar o sistema ?"));
        ui::queueAnswers({ui::Answer::Yes});
        QVERIFY(janela.close());
        QVERIFY(AcessoFalso::chamadas.contains("Logoff"));
    }

    void versao_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("3.0.6") << "3.0.6"
                               << "3.06";
        // Only the first dot is kept, so 3.1.12 becomes 3.112.
        QTest::newRow("3.1.12") << "3.1.12"
                                << "3.112";
    }

    void versao()
    {
        QFETCH(QString, versao);
        QFETCH(QString, titulo);
        QCOMPARE(app::versaoTitulo(versao), titulo);
    }
    // The system's checks fit the files its own start-up builds: their backup is taken back, and a
    // "dados.mdb" of no tables is refused with the folder untouched.
    void copiaVerificadaComAsExigenciasDoSistema()
    {
        novaPasta(true);
        frmPrincipal janela;
        QVERIFY(!carrega(janela));
        TempFolder fora;
        backup::CopiaSeguranca copia([](const QString &) { return false; });
        copia.setExigencias(app::exigenciasDaCopia());
        QVERIFY(copia.backupTo(dados(), fora.file("copia.zip")).ok());
        const backup::Resultado volta = copia.restoreFrom(dados(), fora.file("copia.zip"));
        QVERIFY2(volta.ok(), qPrintable(volta.mensagem));

        TempFolder vazia;
        vazia.touch("dados.mdb");
        // USER.MDB is a good copy, so the refusal can come only from the empty "dados.mdb".
        QFile::copy(dados() + "/USER.MDB", vazia.file("USER.MDB"));
        // The backup itself succeeds, since the requirements are applied when a copy is restored.
        QVERIFY(copia.backupTo(vazia.path(), fora.file("vazia.zip")).ok());
        // Read before the attempt, to prove byte by byte that the refused restore left the live
        // database alone.
        const QByteArray antes = [&] {
            QFile f(dados() + "/dados.mdb");
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const backup::Resultado r = copia.restoreFrom(dados(), fora.file("vazia.zip"));
        QCOMPARE(r.estado, backup::Resultado::Estado::Recusado);
        QVERIFY2(r.mensagem.contains("dados.mdb") && r.mensagem.contains("Config"), qPrintable(r.mensagem));
        QFile f(dados() + "/dados.mdb");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);
    }

    // A restore killed in the middle of its swap is undone by the next start, before the load
    // opens any file, and the user is told.
    void restauracaoInterrompidaDesfeitaNoInicio()
    {
        novaPasta(true);
        {
            frmPrincipal janela;
            QVERIFY(!carrega(janela));
        }
        TempFolder fora;
        backup::CopiaSeguranca copia([](const QString &) { return false; });
        QVERIFY(copia.backupTo(dados(), fora.file("copia.zip")).ok());
        // Changed after the backup so that the two states can be told apart: 0.38 is in the copy,
        // 0.5 in the live folder.
        db::Database::open(dados() + "/dados.mdb").execute("UPDATE CONFIG SET CPMF = 0.5");
        // Returning true at rename 2 breaks the swap off halfway, which leaves the journal that
        // the next start works from.
        copia.setFaultHook([](int renomeacao) { return renomeacao == 2; });
        QVERIFY(!copia.restoreFrom(dados(), fora.file("copia.zip")).ok());
        QVERIFY(QFileInfo::exists(dados() + "/" + backup::CopiaSeguranca::journalName()));

        zeraTessar();
        ui::clearShownMessages();
        frmPrincipal janela;
        QVERIFY(!carrega(janela));
        QVERIFY(!ui::shownMessages().isEmpty());
        QVERIFY2(ui::shownMessages()[0].text.contains("desfeita"), qPrintable(ui::shownMessages()[0].text));
        QCOMPARE(ui::shownMessages()[0].icon, ui::Icon::Information);
        QVERIFY(!QFileInfo::exists(dados() + "/" + backup::CopiaSeguranca::journalName()));
        // No hidden working file with a dash in its name may remain after the undo.
        QCOMPARE(QDir(dados()).entryList({".*-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
        db::Recordset config(db::Database::open(dados() + "/dados.mdb"), "CONFIG");
        // 5000 raw is 0.5, the value from before the restore: the swap was rolled back, not
        // completed.
        QCOMPARE(config.currency("CPMF"), db::Currency::fromRaw(5000));
    }
    // A restore through the menu replaces the user store the access component holds: the program
    // then lets go of every file of the folder, says it must be started again and closes, and
    // nothing is written to a replaced file.
    void restauracaoPeloMenuEncerraOPrograma()
    {
        novaPasta(true);
        // The real component replaces the fake before the load, so that the load initialises it
        // and it holds a real user store.
        Tessar::DefineObjAcesso(std::make_unique<useraccess::ControleAcesso>());
        frmPrincipal janela;
        QVERIFY(!carrega(janela));
        useraccess::ControleAcesso &acesso = Tessar::ObjAcesso();
        acesso.createAdministrator("ADMIN", "senha1");
        // Set by hand because this test never runs primeiraAtivacao(), which would normally fill
        // it in.
        Tessar::NomeUsuario = acesso.NomeUsuario();
        TempFolder fora;
        backup::CopiaSeguranca copia([](const QString &) { return false; });
        copia.setExigencias(app::exigenciasDaCopia());
        QVERIFY(copia.backupTo(dados(), fora.file("copia.zip")).ok());
        janela.show();

        // Armed before the menu call, which does not return until its file dialog has been dealt
        // with.
        onModal([&](QDialog *d) {
            auto *escolha = qobject_cast<QFileDialog *>(d);
            QVERIFY(escolha);
            escolha->selectFile(fora.file("copia.zip"));
            // Called by name because accept() is protected in QFileDialog.
            QMetaObject::invokeMethod(escolha, "accept");
        });
        ui::queueAnswers({ui::Answer::Yes});
        janela.mnurestore_Click();
        QStringList textos;
        for (const ui::ShownMessage &m : ui::shownMessages()) textos << m.text;
        QVERIFY2(textos.join('|').contains("restaurada com sucesso"), qPrintable(textos.join('|')));
        QVERIFY2(textos.last().contains("inicie-o novamente"), qPrintable(textos.join('|')));
        // Waits with the event loop running, as the window need not be closed yet when the menu
        // handler returns.
        QTRY_VERIFY(!janela.isVisible());

        const QString loja = dados() + "/" + useraccess::ControleAcesso::storeFileName();
        // Reads the store afresh at each call, so the two results can be compared.
        const auto bytes = [&] {
            QFile f(loja);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray restaurada = bytes();
        QVERIFY(!acesso.isInitialised());
        // The component has let go of the store, so a password change must fail rather than write
        // to the restored file; the comparison below confirms that its bytes are the same.
        QVERIFY_THROWS_EXCEPTION(useraccess::AccessError, acesso.changePassword("senha1", "senha2"));
        QCOMPARE(bytes(), restaurada);
        QVERIFY(contextos.isEmpty());
    }
};

QTEST_MAIN(TstInicio)
#include "tst_inicio.moc"
