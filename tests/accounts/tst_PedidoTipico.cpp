/*
 * Follows one cheque through the real windows: entered and settled in the register, seen as a
 * credit on account 001, then set back to open and gone again. `situacao` changes the status in
 * the register, and `movimentos` opens the movements window, reads it into a `Fluxo` and prints
 * the statement. The statement goes to a PDF and back to text, so its contents can be searched.
 * All steps share the data file in `m_dados`, and each builds on the rows the one before it left,
 * so their order is fixed.
 */
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <memory>

#include "Pdf.h"
#include "ApoioContas.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDocument.h"
#include "platform/widgets/ToggleTabs.h"
#include "shell/services/Acesso.h"
#include "cheques/frmChequesRecebidos.h"
#include "cheques/frmEscolhaConta.h"
#include "accounts/frmContasFluxo.h"
#include "accounts/frmIntervalo.h"

// A cheque settled in the register, its credit in the movements window (processed balance,
// reconciliation, statement), and the cheque set back to open: the credit gone from all three.
class TstPedidoTipico : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void chequeLiquidadoNaContaEDesfeito();

  private:
    // The movements window on account 001: its grid's rows, its four balances, and the statement's
    // text when one is printed.
    struct Fluxo {
        // The defaults stand for a window that listed and printed nothing.
        int linhas = 0;
        QString descricao;
        QStringList saldos;
        QString extrato;
    };
    // Results come back through `f` because the Qt Test macros leave the function with a bare
    // `return`, which only a void function allows.
    void movimentos(bool concilia, const QStringList &saldos, Fluxo &f);
    void situacao(frmChequesRecebidos &w, Qt::Key tecla, const QString &conta);

    std::unique_ptr<DadosGravacao> m_dados;
};

namespace
{

// The click lands close to the left edge, so typing starts at the beginning of the box. Nothing is
// cleared first: the box must be empty.
void digitaNaCaixa(QWidget *caixa, const QString &texto)
{
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(4, caixa->height() / 2));
    QTest::keyClicks(caixa, texto);
}

} // namespace

void TstPedidoTipico::initTestCase()
{
    // Skipping here skips the whole test, since the statement could not be read back.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed to read the statement back");
    os::installTestEndProgram();
    modeloDados();
}

// Sets up the rights, the global settings and the few rows that both windows need: a client, an
// account and the configuration.
void TstPedidoTipico::init()
{
    m_dados = std::make_unique<DadosGravacao>();
    Tessar::DefineObjAcesso(std::make_unique<AcessoLiberado>());
    Tessar::LimpaFiltro();
    Tessar::IOF = *db::Currency::fromText(QStringLiteral("0,0041"));
    Tessar::DMais = 2;
    Tessar::CMC7 = false;
    // The raw value counts ten-thousandths: 20000000 / 10000 = 2000, the same limit as in the
    // CONFIG row below.
    Tessar::Limite = db::Currency::fromRaw(20000000);
    db::Database &b = m_dados->banco;
    b.execute(QStringLiteral(
        "INSERT INTO CONFIG (CPMF, LIMITE, CMC7, IOF, DMAIS) VALUES (0.38, 2000, False, 0.0041, 2)"));
    b.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES ('00000015', 'CLIENTE SILVA')"));
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('001', 'CAIXA')"));
    // The report is copied next to the data, into this test's own folder.
    QFile::copy(sourceDir() + QStringLiteral("/reports/FLU001.rpt"), m_dados->file(QStringLiteral("FLU001.rpt")));
}

// The preview handler goes first because it uses `m_dados` and the caller's `Fluxo`.
void TstPedidoTipico::cleanup()
{
    report::ReportControl::setPreviewHandler({});
    Tessar::DefineObjAcesso(nullptr);
    m_dados.reset();
}

void TstPedidoTipico::movimentos(bool concilia, const QStringList &saldos, Fluxo &f)
{
    // Takes the place of the preview: the finished document is written as a PDF and its text is
    // kept in `f.extrato`.
    report::ReportControl::setPreviewHandler([&](const report::ReportControl &, const report::ReportDocument &d) {
        const QString pdf = m_dados->file(QStringLiteral("extrato.pdf"));
        d.writePdf(pdf);
        f.extrato = pdfParaTexto(pdf);
    });
    frmContasFluxo w;
    // Armed before `show`, because the interval dialog opens over the window and holds up the code
    // until it is answered. It is confirmed as proposed.
    onModal<frmIntervalo>([](frmIntervalo &d) { clica(d, "cmdOk"); });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The window becomes the active modal one only when the interval dialog has closed; clicks
    // sent earlier would not reach it.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeModalWidget(), &w, 5000);
    w.activateWindow();
    auto *conta = campo<QComboBox>(w, "cboConta");
    conta->setCurrentIndex(conta->findText(QStringLiteral("001 - CAIXA")));
    clica(w, "cmdOk");
    auto *grade = campo<QTableView>(w, "Grid1");
    f.linhas = grade->model()->rowCount();
    if (f.linhas > 0) {
        // The column is looked up by its heading, so the check does not depend on the order of the
        // columns.
        const int coluna = [&] {
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                if (grade->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Descrição")) return c;
            return 0;
        }();
        f.descricao = grade->model()->index(0, coluna).data().toString();
    }
    if (concilia) clica(w, "cmdConciliar");
    // The balances are read aside: shown once they arrive.
    const auto mostrados = [&] {
        return QStringList{campo(w, "txtSaldo")->text(), campo(w, "txtParcial")->text(),
                           campo(w, "txtdiferença")->text()};
    };
    // Keeps the event loop running and compares again until the balances match or the time runs
    // out; a single comparison could come too early.
    QTRY_COMPARE(mostrados(), saldos);
    f.saldos = mostrados();
    // Queued before the click, because a question asked during the click needs its answer ready.
    ui::queueAnswers({ui::Answer::Yes});
    clica(w, "cmdLista");
    clica(w, "cmdFechar");
}

// Moves the status by one arrow key: Down takes the open cheque to "LI", Up takes it back to "AB".
// An empty `conta` means that no choice of account is expected.
void TstPedidoTipico::situacao(frmChequesRecebidos &w, Qt::Key tecla, const QString &conta)
{
    clica(w, "cmdAltSituacao");
    QTest::keyClick(campo<QComboBox>(w, "cboStatus"), tecla);
    if (!conta.isEmpty())
        onModal<frmEscolhaConta>([conta](frmEscolhaConta &d) {
            // Chosen by the code at the start of the entry, so the account's name does not matter.
            auto *c = campo<QComboBox>(d, "cboConta");
            for (int i = 0; i < c->count(); ++i)
                if (c->itemText(i).startsWith(conta)) c->setCurrentIndex(i);
            clica(d, "cmdOk");
        });
    // Comes last: the account dialog opens within this click, and its handler must already be
    // armed.
    clica(w, "cmdAlterar");
}

void TstPedidoTipico::chequeLiquidadoNaContaEDesfeito()
{
    // 1-4: a cheque entered, set to "LI" and posted into account 001.
    {
        frmChequesRecebidos w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        clica(w, "cmdNovo");
        // "15" stands for client 00000015 from `init`, whose name later appears as the movement's
        // description.
        digitaNaCaixa(campo(w, "txtCliente"), QStringLiteral("15"));
        digitaNaCaixa(campo(w, "txtCPF"), QStringLiteral("11144477735"));
        digitaNaCaixa(campo(w, "txtNomeSacado"), QStringLiteral("jose"));
        digitaNaCaixa(campo(w, "txtCheque"), QStringLiteral("123"));
        digitaNaCaixa(campo(w, "txtVencimento"), QStringLiteral("01042020"));
        // The credit must be this face value in full: the rate of 3 typed next does not lower the
        // expected 1.000,00.
        digitaNaCaixa(campo(w, "txtValorFace"), QStringLiteral("1000,00"));
        digitaNaCaixa(campo(w, "txtTaxa"), QStringLiteral("3"));
        // Takes the focus out of the rate box before the cheque is saved.
        QTest::mouseClick(campo(w, "txtObservacoes"), Qt::LeftButton);
        // The same button saves what its first click began.
        clica(w, "cmdNovo");
        situacao(w, Qt::Key_Down, QStringLiteral("001"));
        QVERIFY2(m_dados->erros.isEmpty(), qPrintable(m_dados->erros.join('\n')));
        QCOMPARE(m_dados->banco.scalar(QStringLiteral("SELECT STATUS FROM CHEQUES_RECEBIDOS")).toString(),
                 QStringLiteral("LI"));
        clica(w, "cmdFechar");
    }

    // 6: the credit in the processed balance, reconciled, and on the statement.
    Fluxo com;
    // No bank balance is set, so after reconciling all three boxes show the one credit: 1000
    // processed, 1000 reconciled, and a difference of 1000 - 0.
    movimentos(true, {"1.000,00", "1.000,00", "1.000,00"}, com);
    QVERIFY2(m_dados->erros.isEmpty(), qPrintable(m_dados->erros.join('\n')));
    QCOMPARE(com.linhas, 1);
    QCOMPARE(com.descricao, QStringLiteral("CLIENTE SILVA"));
    QCOMPARE(com.saldos, QStringList({"1.000,00", "1.000,00", "1.000,00"}));
    // LINK holds the code of the cheque, 1 as the first in a new file; the running balance goes
    // from 0 to 1000.
    QCOMPARE(m_dados->banco
                 .select(QStringLiteral("SELECT LINK, CONCILIA, SALDO_ANTERIOR, SALDO_ATUAL FROM CONTAS_FLUXO"))
                 .values,
             QList<QVariantList>({{"1", "C", 0.0, 1000.0}}));
    QVERIFY2(com.extrato.contains(QStringLiteral("CLIENTE SILVA")), qPrintable(com.extrato));
    QVERIFY2(com.extrato.contains(QStringLiteral("1.000,00")), qPrintable(com.extrato));

    // 5: set back to open in the register: the credit goes.
    {
        frmChequesRecebidos w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The settled cheque is reached through this list, which must show exactly one row before
        // the status is changed.
        QTest::mouseClick(campo<ui::ToggleButton>(w, "cmdLiquidados"), Qt::LeftButton);
        QCOMPARE(campo<QTableView>(w, "dgrCheques")->model()->rowCount(), 1);
        situacao(w, Qt::Key_Up, QString());
        QVERIFY2(m_dados->erros.isEmpty(), qPrintable(m_dados->erros.join('\n')));
        QCOMPARE(m_dados->banco.scalar(QStringLiteral("SELECT STATUS FROM CHEQUES_RECEBIDOS")).toString(),
                 QStringLiteral("AB"));
        clica(w, "cmdFechar");
    }

    // Gone from the list, the balances and the statement.
    Fluxo sem;
    // Nothing is left to reconcile, so that step is left out.
    movimentos(false, {"0,00", "0,00", "0,00"}, sem);
    QVERIFY2(m_dados->erros.isEmpty(), qPrintable(m_dados->erros.join('\n')));
    QCOMPARE(sem.linhas, 0);
    QCOMPARE(sem.saldos, QStringList({"0,00", "0,00", "0,00"}));
    QVERIFY2(!sem.extrato.contains(QStringLiteral("CLIENTE SILVA")), qPrintable(sem.extrato));
    // Shows that a statement really was printed: the check above would pass on an empty text as
    // well.
    QVERIFY2(sem.extrato.contains(QStringLiteral("Nenhum movimento no período selecionado.")), qPrintable(sem.extrato));
}

QTEST_MAIN(TstPedidoTipico)
#include "tst_PedidoTipico.moc"
