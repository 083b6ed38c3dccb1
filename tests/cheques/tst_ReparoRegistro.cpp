/*
 * Damages a database file while the register window has it open, then follows the repair offered
 * by the error reporter through to the program's end. The test fills a copy of the model database,
 * shows the window on it, overwrites pages in the middle of the file and asks the window to read
 * again. Afterwards it checks that the file is no longer held, that the old window can still be
 * used, and that the repaired file opens with part of its rows. The steps build on each other and
 * must stay in this order.
 */
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "GravacaoApoio.h"
#include "TempFolder.h"
#include "platform/access/ControleAcesso.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"
#include "shell/services/Acesso.h"
#include "shell/services/Tessar.h"
#include "shell/services/TrataErro.h"
#include "data/AtzMDB_Vardo.h"
#include "data/AtzMdb.h"
#include "cheques/frmChequesRecebidos.h"

namespace
{

struct AcessoLivre : useraccess::ControleAcesso {
    bool TemPermissao(const QString &, const QString &) override { return true; }
};

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array; the page count is then 0, and the check
    // for more than 40 pages ends the test before a byte is indexed.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstReparoRegistro : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        os::installTestEndProgram();
        AtzMdb::MostraProgresso = false;
        Tessar::InstalaTrataErro();
        Tessar::DefineObjAcesso(std::make_unique<AcessoLivre>());
    }

    // The register holds the file through the program's shared connection when a read finds it
    // damaged; "Sim" to the reporter's question lets go of every handle, repairs, and ends.
    void registroAbertoReparadoPeloRelator()
    {
        TempFolder pasta;
        const QString arquivo = copiaModelo(pasta);
        Tessar::PastaDados = pasta.path();
        {
            // This connection belongs to the block, so the test's own use of the file is over
            // before the window opens it.
            db::Database banco = db::Database::open(arquivo);
            banco.execute("INSERT INTO CONFIG (CPMF, LIMITE, CMC7) VALUES (0.38, 2000, False)");
            // One transaction around the 3000 inserts, so they are committed together instead of
            // row by row.
            db::inTransaction(banco, [&] {
                for (int i = 1; i <= 3000; ++i)
                    banco.execute("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, SACADO, BANCO, CHEQUE, "
                                  "DTBASE, VENCIMENTO, VENC_REAL, VALOR, LIQUIDO, STATUS) VALUES "
                                  "(?, '00000001', ?, '001', ?, #03/05/2024#, #04/01/2024#, #04/01/2024#, "
                                  "100, 95, 'AB')",
                                  {i, QString("SACADO %1 ").arg(i).repeated(4), QString("%1").arg(i, 6, 10,
                                                                                                 QChar('0'))});
            });
        }

        auto w = std::make_unique<frmChequesRecebidos>();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QVERIFY(db::Database::isOpen(arquivo));

        // Pages in the middle go bad under the open window; the changed header makes the engine
        // read them again.
        QByteArray bytes = bytesOf(arquivo);
        const qsizetype pagina = 4096, paginas = bytes.size() / pagina;
        QVERIFY(paginas > 40);
        // Overwrites the middle fifth: of 100 pages, those numbered 40 to 59. Each replacement is
        // as long as what it replaces, so the file keeps its size and its first pages stay
        // readable.
        for (qsizetype p = paginas * 2 / 5; p < paginas * 3 / 5; ++p)
            bytes.replace(p * pagina, pagina, QByteArray(pagina, '\x5a'));
        // In the SQLite file format bytes 24 to 27 are the change counter, highest byte first, so
        // this changes its lowest byte. Without a new value an open connection may go on using the
        // pages it has cached.
        bytes[27] = char(bytes[27] + 1);
        {
            QFile f(arquivo);
            // ReadWrite keeps the existing content instead of truncating it, and the end of the
            // block closes the file, so the bytes are written out before the click below.
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(bytes);
        }

        ui::queueAnswers({ui::Answer::Yes, ui::Answer::Ok});
        QVERIFY_THROWS_EXCEPTION(os::ProgramEnded, w->cmdTodos_Click());
        const auto mensagens = ui::shownMessages();
        QCOMPARE(mensagens.size(), 2);
        QCOMPARE(mensagens[0].title, QStringLiteral("Erro de Dados"));
        QCOMPARE(mensagens[1].title, QStringLiteral("Banco de Dados Recuperado"));
        QVERIFY2(mensagens[1].text.startsWith("Banco de Dados " + arquivo + " foi reparado com sucesso !"),
                 qPrintable(mensagens[1].text));

        // The window's handles are let go: the file is no longer held, and the window, still on
        // screen, neither crashes nor reaches the new file.
        QVERIFY(!db::Database::isOpen(arquivo));
        auto *grade = w->findChild<QTableView *>("dgrCheques");
        QVERIFY(grade);
        grade->viewport()->repaint();
        ui::queueAnswers({ui::Answer::No});
        w->cmdAberto_Click();
        QVERIFY(!db::Database::isOpen(arquivo));
        w.reset();

        db::Database reparado = db::Database::open(arquivo);
        QCOMPARE(reparado.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        const int recuperados = reparado.scalar("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS").toInt();
        // Both bounds matter: fewer than 3000 rows shows that the damage really cost data, and
        // more than 1000 that the repair kept what lay outside it.
        QVERIFY2(recuperados > 1000 && recuperados < 3000, qPrintable(QString::number(recuperados)));
        // The damaged file must still be there, once, under its new name beside the repaired one.
        QCOMPARE(QDir(pasta.path()).entryList({"dados.mdb.danificado-*"}).size(), 1);
        reparado.close();
    }
};

QTEST_MAIN(TstReparoRegistro)
#include "tst_ReparoRegistro.moc"
