/*
 * Drives the error handler Tessar::TrataErro with scripted answers in place of a user at the
 * message boxes. Ordinary errors must be logged and turned into -1 (end) or 0 (go on), both when
 * called directly and through ui::trap. Damage errors take another path: the handler offers a
 * repair and ends the program whatever the answer. Ending the program shows up here as an
 * os::ProgramEnded exception, which is what lets the tests go on and inspect the files left
 * behind.
 */
#include <QtTest>

#include "TempFolder.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Tessar.h"
#include "shell/services/TrataErro.h"

class TstTrataErro : public QObject
{
    Q_OBJECT

    // A database whose pages after the first are garbage: it opens, and reading it fails as damaged.
    static QString bancoDanificado(const TempFolder &pasta)
    {
        const QString path = pasta.touch("dados.mdb");
        {
            // The inner scope closes the database before its file is overwritten, so no open
            // connection can write good pages back over the damage.
            db::Database base = db::Database::open(path);
            base.execute("CREATE TABLE NOMES (NOME TEXT (50))");
            // Three hundred rows make the file span several pages, so the middle of it holds table
            // data and not the header needed to open it.
            for (int i = 0; i < 300; ++i)
                base.execute("INSERT INTO NOMES (NOME) VALUES (?)", {QString("NOME %1").arg(i)});
        }
        QFile f(path);
        if (f.open(QIODevice::ReadWrite)) {
            f.seek(f.size() / 2);
            f.write(QByteArray(4096, '\x5a'));
        }
        return path;
    }

  private slots:
    void initTestCase()
    {
        // Must come before any test that ends the program: from here on that end is thrown as
        // os::ProgramEnded and can be caught.
        os::installTestEndProgram();
        Tessar::InstalaTrataErro();
    }

    void init()
    {
        // Answers and recorded messages are shared by the whole process; without this reset, the
        // message counts checked below would include those of earlier tests.
        ui::queueAnswers({});
        ui::clearShownMessages();
    }

    void registraNoLog_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<int>("esperado");
        QTest::newRow("encerrar") << int(ui::Answer::Yes) << -1;
        QTest::newRow("continuar") << int(ui::Answer::No) << 0;
    }

    void registraNoLog()
    {
        QFETCH(int, resposta);
        QFETCH(int, esperado);
        TempFolder pasta;
        Tessar::PastaDados = pasta.path();
        Tessar::NomeUsuario = "MARIA";
        ui::queueAnswers({ui::Answer(resposta)});
        const db::EngineError erro(3021, QStringLiteral("Nenhum registro atual."));
        QCOMPARE(Tessar::TrataErro("frmChequesRecebidos - cmdNovo_Click", erro), esperado);
        QFile log(pasta.file("erros.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(log.readAll());
        QVERIFY2(texto.contains("3021 Nenhum registro atual."), qPrintable(texto));
        QVERIFY(texto.contains("frmChequesRecebidos - cmdNovo_Click"));
        QVERIFY(texto.contains("MARIA"));
    }

    // Through the handler protocol: -1 ends the program, anything else lets it go on.
    void protocoloDoManipulador()
    {
        // After "No" the trap returns false and the program goes on; after "Yes" the handler's -1
        // makes the same trap end the program. The second throw is a plain std::runtime_error, so
        // the protocol is not limited to the program's own error types.
        TempFolder pasta;
        Tessar::PastaDados = pasta.path();
        ui::queueAnswers({ui::Answer::No});
        bool depois = false;
        QVERIFY(!ui::trap("frmConfig - cmdOk_Click", [&] {
            throw Tessar::ErroExecucao(13, "Tipos incompatíveis");
            depois = true;
        }));
        QVERIFY(!depois);
        ui::queueAnswers({ui::Answer::Yes});
        QVERIFY_THROWS_EXCEPTION(os::ProgramEnded,
                                 ui::trap("frmConfig - cmdOk_Click", [] { throw std::runtime_error("x"); }));
    }

    void bancoCorrompido()
    {
        TempFolder pasta;
        const QString path = bancoDanificado(pasta);
        // The bytes are read before the file is opened as a database, so they can later be
        // compared with the copy the repair sets aside.
        const QByteArray original = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        std::optional<db::EngineError> erro;
        try {
            db::Database base = db::Database::open(path);
            // Sorting on NOME forces all rows to be read, which reaches the damaged middle; the
            // integrity check is a second chance to hit it if the select gets through.
            base.select("SELECT * FROM NOMES ORDER BY NOME");
            base.execute("PRAGMA integrity_check");
        } catch (const db::EngineError &e) {
            erro = e;
        }
        QVERIFY(erro);
        QCOMPARE(erro->number(), 3343);

        // No: the program ends, nothing is repaired and no second message is shown.
        ui::queueAnswers({ui::Answer::No});
        QVERIFY_THROWS_EXCEPTION(os::ProgramEnded, Tessar::TrataErro("frmPrincipal - MDIForm_Load", *erro));
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages()[0].title, QStringLiteral("Erro de Dados"));

        // Yes: repaired in place, the damaged original kept beside it.
        ui::clearShownMessages();
        ui::queueAnswers({ui::Answer::Yes, ui::Answer::Ok});
        QVERIFY_THROWS_EXCEPTION(os::ProgramEnded, Tessar::TrataErro("frmPrincipal - MDIForm_Load", *erro));
        QCOMPARE(ui::shownMessages().size(), 2);
        QCOMPARE(ui::shownMessages()[1].title, QStringLiteral("Banco de Dados Recuperado"));
        QVERIFY(
            ui::shownMessages()[1].text.startsWith("Banco de Dados " + path + " foi reparado com sucesso !"));
        const QStringList copias = QDir(pasta.path()).entryList({"dados.mdb.danificado-*"});
        QCOMPARE(copias.size(), 1);
        QFile guardado(pasta.file(copias[0]));
        QVERIFY(guardado.open(QIODevice::ReadOnly));
        QCOMPARE(guardado.readAll(), original);
        db::Database reparado = db::Database::open(path);
        // Only some rows are required, not all 300: those stored in the overwritten block cannot
        // be recovered.
        QVERIFY(reparado.scalar("SELECT COUNT(*) FROM NOMES").toInt() > 0);
    }

    // A file that is no database at all is not "repaired": the user is told, the file stays as it was.
    void arquivoQueNaoEBanco()
    {
        TempFolder pasta;
        const QString path =
            pasta.write("dados.mdb", QByteArray("isto não é um banco de dados ").repeated(100));
        std::optional<db::EngineError> erro;
        try {
            db::Database::open(path);
        } catch (const db::EngineError &e) {
            erro = e;
        }
        QVERIFY(erro);
        // Same number as for a damaged database, so the handler cannot tell the two apart
        // beforehand; it offers the repair, and only the failed attempt leads to the different
        // second message.
        QCOMPARE(erro->number(), 3343);
        ui::queueAnswers({ui::Answer::Yes, ui::Answer::Ok});
        QVERIFY_THROWS_EXCEPTION(os::ProgramEnded, Tessar::TrataErro("x - y", *erro));
        QCOMPARE(ui::shownMessages().size(), 2);
        QVERIFY(!ui::shownMessages()[1].text.contains("sucesso"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("isto não é um banco de dados ").repeated(100));
    }
};

QTEST_MAIN(TstTrataErro)
#include "tst_TrataErro.moc"
