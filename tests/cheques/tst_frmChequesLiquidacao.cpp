/*
 * Drives the received-cheques window by mouse, keyboard and dialogs, and compares what it shows
 * with what the database holds. Each test and each data row starts from new data and the same
 * Tessar settings, which the tests and helpers reach through the shared pointer dados. Answers to
 * dialogs are put in place before the click that needs them, because that click does not return
 * until the dialog is closed. The failure cases dump the database, make one write fail and expect
 * an identical dump afterwards. The net values come from a face of 1000,00 at a rate of 3, with D+
 * 2 and an IOF of 0,0041.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "Filho.h"
#include "GradeApoio.h"
#include "Leituras.h"
#include "Modal.h"
#include "GravacaoApoio.h"
#include "platform/access/ControleAcesso.h"
#include "platform/db/RecordsetModel.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/ToggleTabs.h"
#include "shell/services/Acesso.h"
#include "shell/services/frmBusca.h"
#include "cheques/ChequeGravacao.h"
#include "cheques/ChequeLiquidacao.h"
#include "cheques/frmCMC.h"
#include "cheques/frmChequesRecebidos.h"
#include "cheques/frmEscolhaConta.h"

// The register driven as a user drives it: typing, clicking, answering its dialogs.
class TstFrmChequesLiquidacao : public QObject
{
    Q_OBJECT
  private slots:
    // Qt Test calls this slot once before the tests, and init and cleanup around each test
    // function and each of its data rows. The remaining slots run in the order they are declared.
    void initTestCase();
    void init();
    void cleanup();
    void liquidaUmChequeEReabre();
    void duplicarGravaCadaChequeComSeusValores();
    void liquidarTodosEExcluir();
    void buscasPreenchemAsCaixas();
    void leitorCMC7PreencheOCheque();
    // A slot whose name ends in _data supplies the rows for the slot of the same name without the
    // ending; renaming one means renaming the other.
    void inicioComumEDireitos_data();
    void inicioComumEDireitos();
    void duplicarParadoNumaVerificacao();
    void falhaNaJanelaNadaMuda_data();
    void falhaNaJanelaNadaMuda();
    void entradaSoPeloTeclado();
    void faceAgrupadaLidaComoMilhar();
    void duplicarMostraOQueGrava();
    void duplicarSemPerderOFocoMostraOGravado();
    void dataBaseConferidaAoSair();
    void caixasDeValorMostramOFormato();
};

namespace
{



// Every right granted but the letters in `negadas`.
struct AcessoLiberado : useraccess::ControleAcesso {
    // Static because the object itself is handed over to Tessar: a test can still change the
    // refused letters while the window is open, and the next permission check sees them.
    static inline QStringList negadas;
    bool TemPermissao(const QString &, const QString &letra) override { return !negadas.contains(letra); }
};

// Made by init and released by cleanup, so it can be used from the tests and helpers but not from
// initTestCase.
std::unique_ptr<DadosGravacao> dados;

// The account chooser answered with the account of that code.
void escolheConta(const QString &codigo, QString *explicacao = nullptr)
{
    // Registers the answer and returns; the handler runs when the chooser appears. It must be
    // called before the click that opens the chooser. The code is captured by value, while
    // explicacao is a plain pointer, so the caller's string has to live until the dialog has been
    // answered.
    onModal<frmEscolhaConta>([codigo, explicacao](frmEscolhaConta &d) {
        if (explicacao) *explicacao = filho<QLabel>(d, "Label2")->text();
        // Picks the item whose text begins with the code. If none does, the selection is left as
        // it was and Ok is pressed all the same, so a wrong code shows up later, in the account
        // that was posted.
        for (int i = 0; i < filho<QComboBox>(d, "cboConta")->count(); ++i)
            if (filho<QComboBox>(d, "cboConta")->itemText(i).startsWith(codigo)) filho<QComboBox>(d, "cboConta")->setCurrentIndex(i);
        QTest::mouseClick(filho<QPushButton>(d, "cmdOk"), Qt::LeftButton);
    });
}

void digita(QWidget *caixa, const QString &texto)
{
    // A real click near the left edge, halfway down, moves the focus as a user would. The box left
    // behind then runs its own leaving code, which many of the expected values depend on. The
    // helper does not clear the box before typing.
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(4, caixa->height() / 2));
    QTest::keyClicks(caixa, texto);
}

void clica(QPushButton *b)
{
    // Sends a mouse press and release instead of calling click(), so the button can take the focus
    // and the box being edited can react to losing it.
    QTest::mouseClick(b, Qt::LeftButton);
}

int linhasDaGrade(const frmChequesRecebidos &w)
{
    // Counts the rows of the grid's model, which is what the current tab lists, not the rows of
    // the table in the database.
    return modelo(w)->rowCount();
}

qint64 conta(const QString &sql, const QVariantList &p = {})
{
    // A result that is null or not a number becomes 0 here. The callers use it with COUNT, which
    // returns a number even when no row matches.
    return dados->banco.scalar(sql, p).toLongLong();
}

// A new cheque typed into the entry face: client 15, a CPF, the drawer, due date, face and rate.
void digitaCheque(frmChequesRecebidos &w, const QString &vencimento)
{
    // Expects the edit face to be open with the CPF option set. Dates and the CPF are typed as
    // bare digits and the masked boxes put in the separators, so vencimento is given as 01042020
    // for 01/04/2020.
    digita(filho<QLineEdit>(w, "txtCliente"), QStringLiteral("15"));
    digita(filho<ui::MaskedEdit>(w, "txtCPF"), QStringLiteral("11144477735"));
    digita(filho<QLineEdit>(w, "txtNomeSacado"), QStringLiteral("jose d'avila"));
    digita(filho<ui::MaskedEdit>(w, "txtCheque"), QStringLiteral("123"));
    digita(filho<ui::MaskedEdit>(w, "txtVencimento"), vencimento);
    digita(filho<QLineEdit>(w, "txtValorFace"), QStringLiteral("1000,00"));
    digita(filho<QLineEdit>(w, "txtTaxa"), QStringLiteral("3"));
    // Leaving the rate box is what brings the net value up to date; without this last click the
    // focus would stay in it and the checks on the net value would come too early.
    QTest::mouseClick(filho<QLineEdit>(w, "txtObservacoes"), Qt::LeftButton);
}

} // namespace

void TstFrmChequesLiquidacao::initTestCase()
{
    os::installTestEndProgram();
    modeloDados();
}

void TstFrmChequesLiquidacao::init()
{
    dados = std::make_unique<DadosGravacao>();
    // The refused letters and the Tessar settings below are static and outlive a test, so each one
    // is set again here; a value changed by one test would otherwise reach the next.
    AcessoLiberado::negadas.clear();
    Tessar::DefineObjAcesso(std::make_unique<AcessoLiberado>());
    Tessar::LimpaFiltro();
    Tessar::IOF = *db::Currency::fromText(QStringLiteral("0,0041"));
    Tessar::DMais = 2;
    Tessar::CMC7 = false;
    Tessar::LimiteCliente = {};
    // Raw currency counts ten-thousandths, so 20000000 is 2.000,00, the same limit as in the
    // CONFIG row below.
    Tessar::Limite = db::Currency::fromRaw(20000000);
    db::Database &b = dados->banco;
    // Holds the same limit, CMC7, IOF and D+ values as the settings above; change both together.
    // It is the table's row for these tests, and later UPDATE statements on CONFIG therefore carry
    // no WHERE.
    b.execute(QStringLiteral(
        "INSERT INTO CONFIG (CPMF, LIMITE, CMC7, IOF, DMAIS) VALUES (0.38, 2000, False, 0.0041, 2)"));
    // No LIMITE is given, which is why the window shows this client as having no limit defined.
    // The apostrophe and the accent in the name check that such text survives being saved and
    // copied to the credit.
    b.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES ('00000015', 'CLIENTE D''ÁVILA')"));
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('001', 'CAIXA')"));
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('002', 'BANCO X')"));
}

void TstFrmChequesLiquidacao::cleanup()
{
    // The search hook is global. Putting back one that does nothing keeps a search answer left by
    // one test from being given in another.
    busca::Abre() = [](QWidget *) {};
    Tessar::DefineObjAcesso(nullptr);
    // The windows are local to the test functions, so they are already destroyed when the data
    // goes, even if a check ended the test early.
    dados.reset();
}

void TstFrmChequesLiquidacao::liquidaUmChequeEReabre()
{
    frmChequesRecebidos w;
    w.show();
    // Focus and key events need an active window; without the wait the first checks on focus could
    // fail at random.
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // A new cheque.
    clica(filho<QPushButton>(w, "cmdNovo"));
    QVERIFY(filho<QFrame>(w, "frEditCheque")->isVisible());
    // The same button starts a new cheque and then saves it, so its caption tells which of the two
    // a press will do.
    QCOMPARE(filho<QPushButton>(w, "cmdNovo")->text(), QStringLiteral("&Gravar"));
    QCOMPARE(filho<ui::MaskedEdit>(w, "txtDataBase")->text(), QStringLiteral("02/03/2020"));
    QCOMPARE(filho<QComboBox>(w, "cboStatus")->currentText(), QStringLiteral("AB - Aberto"));
    digitaCheque(w, QStringLiteral("01042020"));
    // The box pads the typed 15 with zeros to eight digits, the form in which CLIENTES stores the
    // code.
    QCOMPARE(filho<QLineEdit>(w, "txtCliente")->text(), QStringLiteral("00000015"));
    QCOMPARE(filho<QLineEdit>(w, "txtNomeCliente")->text(), QStringLiteral("CLIENTE D'ÁVILA - Limite não definido"));
    QCOMPARE(filho<QLineEdit>(w, "txtNomeSacado")->text(), QStringLiteral("JOSE D'AVILA"));
    // From 02/03 to 01/04 is 30 days, plus 2 makes 32. The deságio is 1000 x 3% x 32 / 30 = 32,00,
    // the IOF is 968 x 0,0041% x 32 = 1,27, and 1000 - 32 - 1,27 leaves 966,73.
    QCOMPARE(filho<QLineEdit>(w, "txtLiquido")->text(), QStringLiteral("966,73"));
    clica(filho<QPushButton>(w, "cmdNovo"));
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    QVERIFY(filho<QFrame>(w, "frGridCheque")->isVisible());
    QVERIFY(filho<ui::ToggleButton>(w, "cmdAberto")->isPressed());
    QCOMPARE(linhasDaGrade(w), 1);
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT LIQUIDO FROM CHEQUES_RECEBIDOS WHERE CODIGO = 1"))
                 .toDouble(),
             966.73);

    // "&Situação": the status box has the focus; "LI" and "&Gravar" offer the chooser.
    clica(filho<QPushButton>(w, "cmdAltSituacao"));
    QVERIFY(filho<QFrame>(w, "frEditCheque")->isVisible());
    QVERIFY(filho<QComboBox>(w, "cboStatus")->hasFocus());
    QCOMPARE(filho<QComboBox>(w, "cboStatus")->currentText(), QStringLiteral("AB - Aberto"));
    // One step down from AB is LI, and one step up later goes back; both key presses rely on the
    // two being neighbours in the list.
    QTest::keyClick(filho<QComboBox>(w, "cboStatus"), Qt::Key_Down);
    QCOMPARE(filho<QComboBox>(w, "cboStatus")->currentText(), QStringLiteral("LI - Liqüidado"));

    // A failure between the cheque and its credit: nothing is stored, the edit stays on screen.
    const QString antes = dados->dump();
    // The cheque's own update can still succeed and the insert of its credit fails, so an
    // unchanged dump means that the two writes stand or fall together.
    dados->falhaEm(QStringLiteral("INSERT"), QStringLiteral("CONTAS_FLUXO"));
    escolheConta(QStringLiteral("001"));
    clica(filho<QPushButton>(w, "cmdAlterar"));
    QCOMPARE(dados->erros.size(), 1);
    QVERIFY(dados->erros.at(0).startsWith(QStringLiteral("frmChequesRecebidos - cmdAlterar_Click")));
    QCOMPARE(dados->dump(), antes);
    QVERIFY(filho<QFrame>(w, "frEditCheque")->isVisible());
    QCOMPARE(filho<QPushButton>(w, "cmdAlterar")->text(), QStringLiteral("&Gravar"));
    // The failure has to be lifted and the recorded error cleared before the second attempt, which
    // must end with an empty error list.
    dados->semFalha();
    dados->erros.clear();

    QString explicacao;
    // The first answer went to the failed attempt, so the chooser is given another one for this
    // press, this time also keeping its explanation text.
    escolheConta(QStringLiteral("001"), &explicacao);
    clica(filho<QPushButton>(w, "cmdAlterar"));
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    QCOMPARE(explicacao, cheques::TxtEscolhaLiquidacao);
    QVERIFY(filho<QFrame>(w, "frGridCheque")->isVisible());
    QVERIFY(filho<ui::ToggleButton>(w, "cmdLiquidados")->isPressed());
    QCOMPARE(linhasDaGrade(w), 1);
    const db::Rows credito = dados->banco.select(
        QStringLiteral("SELECT CONTA, DATA, HORA, LINK, VALOR, CHEQUE, DESCRICAO, DC FROM CONTAS_FLUXO"));
    // The credit carries the face value 1000, not the net 966,73. LINK holds the cheque's CODIGO
    // as text, and it is the tie by which the credit is found again when the cheque is reopened or
    // deleted.
    QCOMPARE(credito.values, QList<QVariantList>({{"001", QDate(2020, 3, 2), "14:07:09", "1", 1000.0, "123",
                                                   "CLIENTE D'ÁVILA", "C"}}));

    // Back to open: the credit goes, and the open tab shows the cheque again.
    clica(filho<QPushButton>(w, "cmdAltSituacao"));
    QCOMPARE(filho<QComboBox>(w, "cboStatus")->currentText(), QStringLiteral("LI - Liqüidado"));
    QTest::keyClick(filho<QComboBox>(w, "cboStatus"), Qt::Key_Up);
    clica(filho<QPushButton>(w, "cmdAlterar"));
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    QVERIFY(filho<ui::ToggleButton>(w, "cmdAberto")->isPressed());
    QCOMPARE(linhasDaGrade(w), 1);
    // Reopening takes the credit out of the table; a second settlement would otherwise leave the
    // account credited twice.
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO")), 0);
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT STATUS FROM CHEQUES_RECEBIDOS")).toString(),
             QStringLiteral("AB"));
}

void TstFrmChequesLiquidacao::duplicarGravaCadaChequeComSeusValores()
{
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    clica(filho<QPushButton>(w, "cmdNovo"));
    digitaCheque(w, QStringLiteral("01042020"));
    // Saves the cheque on screen and stays on the edit face for the next one, with the due date
    // emptied and the focus already on the number.
    clica(filho<QPushButton>(w, "cmdDuplicar"));
    QVERIFY(filho<QFrame>(w, "frEditCheque")->isVisible());
    QVERIFY(filho<ui::MaskedEdit>(w, "txtCheque")->hasFocus());
    QVERIFY(filho<ui::MaskedEdit>(w, "txtVencimento")->text().isEmpty());
    // The next cheque of the series: only its number and due date are typed.
    QTest::keyClicks(filho<ui::MaskedEdit>(w, "txtCheque"), QStringLiteral("124"));
    digita(filho<ui::MaskedEdit>(w, "txtVencimento"), QStringLiteral("06042020"));
    clica(filho<QPushButton>(w, "cmdNovo"));
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    QVERIFY(filho<QFrame>(w, "frGridCheque")->isVisible());
    const db::Rows r =
        dados->banco.select(QStringLiteral("SELECT CODIGO, CHEQUE, VENC_REAL, PRAZO, VRDESAGIO, LIQUIDO FROM "
                                           "CHEQUES_RECEBIDOS ORDER BY CODIGO"));
    // 06/04 + D+ 2: 37 days of interest; the IOF over 35 + 2 days.
    QCOMPARE(r.values, QList<QVariantList>({{1, "123", QDate(2020, 4, 1), 30, 32.0, 966.73},
                                            {2, "124", QDate(2020, 4, 6), 35, 37.0, 961.54}}));
}

void TstFrmChequesLiquidacao::liquidarTodosEExcluir()
{
    db::Database &b = dados->banco;
    b.execute(QStringLiteral("UPDATE CONFIG SET VALORESAGRUPADOS = True"));
    const QString cheque = QStringLiteral(
        "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, CPF, SACADO, CHEQUE, STATUS, VALOR, DTBASE) "
        "VALUES (?, '00000015', '111.444.777-35', 'SACADO', ?, ?, ?, ?)");
    // One open, one settled and one returned cheque. The settled one already has its credit, tied
    // to it by LINK 2 and posted at 09:00:00, a time that sets it apart from what the command
    // posts.
    b.execute(cheque, {1, "000001", "AB", 100.0, QDate(2020, 3, 1)});
    b.execute(cheque, {2, "000002", "LI", 200.0, QDate(2020, 3, 1)});
    b.execute(cheque, {3, "000003", "RE", 50.25, QDate(2020, 3, 1)});
    b.execute(QStringLiteral("INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, LINK, VALOR, DC) "
                             "VALUES ('001', ?, '09:00:00', '2', 200, 'C')"),
              {QDate(2020, 3, 1)});
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The tab with all cheques keeps the settled one in the grid, so the command has to pass over
    // it by itself.
    QTest::mouseClick(filho<ui::ToggleButton>(w, "cmdTodos"), Qt::LeftButton);
    QCOMPARE(linhasDaGrade(w), 3);

    ui::queueAnswers({ui::Answer::Yes});
    QString explicacao;
    escolheConta(QStringLiteral("002"), &explicacao);
    clica(filho<QPushButton>(w, "cmdBaixarTodos"));
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    QCOMPARE(ui::shownMessages().at(0).text, cheques::MsgConfirmaLiquidarTodos);
    // The settled cheque is neither counted nor posted again.
    QCOMPARE(explicacao, cheques::TextoEscolhaLiquidarTodos(db::Currency::fromRaw(1502500)));
    QVERIFY(filho<QLabel>(w, "lblTotal")->text().isEmpty());
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS WHERE STATUS = 'LI'")), 3);
    // The hour picks out the credit just posted. Its LINK is a blank and not a cheque's code, so
    // deleting a single cheque later does not find it.
    QCOMPARE(
        b.select(QStringLiteral("SELECT CONTA, LINK, VALOR, CHEQUE, DESCRICAO FROM CONTAS_FLUXO WHERE HORA = "
                                "'14:07:09'"))
            .values,
        QList<QVariantList>({{"002", " ", 150.25, "000000", "LIQUIDAÇÃO EM CONJUNTO"}}));

    // Delete the settled cheque 2: its own credit goes with it, the grouped one stays.
    filho<QTableView>(w, "dgrCheques")->setCurrentIndex(modelo(w)->index(1, 0));
    ui::queueAnswers({ui::Answer::Yes});
    // The question from settling is still in the list; without clearing it, the first message read
    // below would be the old one.
    ui::clearShownMessages();
    clica(filho<QPushButton>(w, "cmdExcluir"));
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    QCOMPARE(ui::shownMessages().at(0).text,
             QStringLiteral("Tem certeza que deseja remover o cheque nº 000002 ?"));
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS WHERE CODIGO = 2")), 0);
    // Of the two credits the one with LINK 2 is gone and the grouped credit remains.
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO")), 1);
    QCOMPARE(linhasDaGrade(w), 2);
}

void TstFrmChequesLiquidacao::buscasPreenchemAsCaixas()
{
    db::Database &b = dados->banco;
    b.execute(QStringLiteral(
        "INSERT INTO CLIENTES (CODIGO, NOME, LIMITE) VALUES ('12345678', 'OITO DÍGITOS', 500)"));
    b.execute(
        QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, CPF, SACADO, BANCO, AGENCIA, CONTA, STATUS) "
                       "VALUES (1, '11.222.333/0001-81', 'EMPRESA', '341', '0001', '999', 'RE')"));
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    clica(filho<QPushButton>(w, "cmdNovo"));

    // Stands in for the search window: it leaves the chosen record in Tessar::RetornoBusca as a
    // condition on a field, and the register fills its boxes from that.
    busca::Abre() = [](QWidget *) { Tessar::RetornoBusca = QStringLiteral("Codigo = '12345678'"); };
    clica(filho<QPushButton>(w, "cmdBuscarCliente"));
    // A code that already has eight digits is taken over without padding.
    QCOMPARE(filho<QLineEdit>(w, "txtCliente")->text(), QStringLiteral("12345678"));
    QCOMPARE(filho<QLineEdit>(w, "txtNomeCliente")->text(), QStringLiteral("OITO DÍGITOS - 500,00"));

    // A CNPJ chosen while "&CPF" is set: the option follows the number.
    busca::Abre() = [](QWidget *) {
        Tessar::RetornoBusca = QStringLiteral("CPF = '11.222.333/0001-81'");
    };
    ui::clearShownMessages();
    clica(filho<QPushButton>(w, "cmdBuscaSacado"));
    // The new cheque starts with the CPF option, and a number of 14 digits does not fit that mask,
    // so the option has to change for the number to be shown whole.
    QVERIFY(filho<QRadioButton>(w, "optCNPJ")->isChecked());
    QCOMPARE(filho<ui::MaskedEdit>(w, "txtCPF")->text(), QStringLiteral("11.222.333/0001-81"));
    QCOMPARE(filho<QLineEdit>(w, "txtNomeSacado")->text(), QStringLiteral("EMPRESA"));
    QCOMPARE(filho<QComboBox>(w, "cboBanco")->currentText(), QStringLiteral("341"));
    QCOMPARE(ui::shownMessages().size(), 1);
    // The 1 in the text is the cheque inserted above with status RE and this CNPJ. It also
    // supplied the drawer's name and the bank.
    QCOMPARE(ui::shownMessages().at(0).text,
             QStringLiteral("Existem 1 cheques retornados em aberto para este CPF/CNPJ."));
    QCOMPARE(ui::shownMessages().at(0).icon, ui::Icon::Critical);
    // With the drawer and the bank details filled in, the number is the next thing to type, so the
    // focus goes there.
    QVERIFY(filho<ui::MaskedEdit>(w, "txtCheque")->hasFocus());
    QVERIFY(dados->erros.isEmpty());
}

void TstFrmChequesLiquidacao::leitorCMC7PreencheOCheque()
{
    // Turned on before the window is built; init turns it off again for the next test.
    Tessar::CMC7 = true;
    // An earlier cheque on the same bank, agency and account. The CPF and the name expected below
    // come from it, as the reader's line supplies just the bank details and the number.
    dados->banco.execute(
        QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, CPF, SACADO, BANCO, AGENCIA, CONTA, "
                       "STATUS) VALUES (1, '111.444.777-35', 'FULANO', '341', '0001', '00012345', "
                       "'AB')"));
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    clica(filho<QPushButton>(w, "cmdNovo"));
    // bank 341, agency 0001, cheque 000777, account 00012345; the other characters are not read.
    onModal<frmCMC>([](frmCMC &d) {
        QTest::keyClicks(filho<QLineEdit>(d, "txtCMC"), QStringLiteral("<3410001<0180000777>71230001234567"));
        QTest::mouseClick(filho<QPushButton>(d, "cmdOk"), Qt::LeftButton);
    });
    // Entering the CPF box is what offers the reader, so the answer above has to be registered
    // first.
    QTest::mouseClick(filho<ui::MaskedEdit>(w, "txtCPF"), Qt::LeftButton);
    // Polls because the dialog need not have been opened and answered by the time the click
    // returns.
    QTRY_COMPARE(filho<ui::MaskedEdit>(w, "txtCheque")->text(), QStringLiteral("000777"));
    QCOMPARE(filho<QComboBox>(w, "cboBanco")->currentText(), QStringLiteral("341"));
    QCOMPARE(filho<QComboBox>(w, "cboAgencia")->currentText(), QStringLiteral("0001"));
    QCOMPARE(filho<QComboBox>(w, "cboConta")->currentText(), QStringLiteral("00012345"));
    QCOMPARE(filho<ui::MaskedEdit>(w, "txtCPF")->text(), QStringLiteral("111.444.777-35"));
    QCOMPARE(filho<QLineEdit>(w, "txtNomeSacado")->text(), QStringLiteral("FULANO"));
    QVERIFY(!filho<ui::MaskedEdit>(w, "txtCPF")->hasFocus());
    // The boxes are filled: coming back to the CPF/CNPJ box offers no second reading.
    QTest::mouseClick(filho<ui::MaskedEdit>(w, "txtCPF"), Qt::LeftButton);
    // Gives the event loop time to open a second reader dialog; checked at once, its absence would
    // prove nothing.
    QTest::qWait(20);
    QVERIFY(!qobject_cast<frmCMC *>(QApplication::activeModalWidget()));
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
}

void TstFrmChequesLiquidacao::inicioComumEDireitos_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("negada");   // the right refused, or none
    QTest::addColumn<int>("lista");        // 0 empty, 1 one cheque on its row, 2 one cheque, no current row
    QTest::addColumn<QString>("mensagem"); // the one message shown, or none
    const QString semCheques = QStringLiteral("Não há cheques cadastrados!");
    QTest::newRow("alterar sem cheques") << "cmdAlterar"
                                         << "" << 0 << semCheques;
    QTest::newRow("situação sem cheques") << "cmdAltSituacao"
                                          << "" << 0 << semCheques;
    QTest::newRow("excluir sem cheques") << "cmdExcluir"
                                         << "" << 0 << "Não há cheques cadatrados!";
    QTest::newRow("alterar sem linha") << "cmdAlterar"
                                       << "" << 2 << "Selecione um cheque!";
    QTest::newRow("excluir sem linha") << "cmdExcluir"
                                       << "" << 2 << "Selecione um cheque!";
    // Refused a right, a command does nothing and says nothing.
    QTest::newRow("novo sem C") << "cmdNovo"
                                << "C" << 1 << "";
    QTest::newRow("alterar sem A") << "cmdAlterar"
                                   << "A" << 1 << "";
    QTest::newRow("situação sem A") << "cmdAltSituacao"
                                    << "A" << 1 << "";
    QTest::newRow("liquidar todos sem A") << "cmdBaixarTodos"
                                          << "A" << 1 << "";
    QTest::newRow("excluir sem E") << "cmdExcluir"
                                   << "E" << 1 << "";
}

void TstFrmChequesLiquidacao::inicioComumEDireitos()
{
    QFETCH(QString, botao);
    QFETCH(QString, negada);
    QFETCH(int, lista);
    QFETCH(QString, mensagem);
    // Inserted before the window is built, so the cheque is already in the list the window loads.
    if (lista > 0)
        dados->banco.execute(
            QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, CHEQUE, STATUS, VALOR) "
                           "VALUES (1, '00000015', '000001', 'AB', 10)"));
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (lista == 2) {
        // Moving past the last record leaves the list with one row but no current one, which is
        // the case where the user is asked to select a cheque.
        modelo(w)->recordset()->moveLast();
        modelo(w)->recordset()->moveNext();
    }
    // Set after the window is open, so the refusal concerns the command pressed below and not the
    // loading of the list.
    AcessoLiberado::negadas = QStringList{negada};
    const QString antes = dados->dump();
    clica(w.findChild<QPushButton *>(botao));
    if (mensagem.isEmpty()) {
        QVERIFY(ui::shownMessages().isEmpty());
    } else {
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages().at(0).text, mensagem);
        QCOMPARE(ui::shownMessages().at(0).icon, ui::Icon::Information);
        QCOMPARE(ui::shownMessages().at(0).title, QStringLiteral("Arquivo de Cheques"));
    }
    // The list still in view and the caption of the closing button show that no edit was started,
    // and the dump below that nothing was written.
    QVERIFY(filho<QFrame>(w, "frGridCheque")->isVisible());
    QCOMPARE(filho<QPushButton>(w, "cmdFechar")->text(), QStringLiteral("&Fechar"));
    QCOMPARE(dados->dump(), antes);
    QVERIFY(dados->erros.isEmpty());
}

void TstFrmChequesLiquidacao::duplicarParadoNumaVerificacao()
{
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    clica(filho<QPushButton>(w, "cmdNovo"));
    digitaCheque(w, QStringLiteral("01042020"));
    // Emptied after the values were computed, so the missing name is the one thing left to stop
    // the save.
    filho<QLineEdit>(w, "txtNomeSacado")->clear();
    clica(filho<QPushButton>(w, "cmdDuplicar"));
    QCOMPARE(ui::shownMessages().size(), 1);
    QCOMPARE(ui::shownMessages().at(0).text, QStringLiteral("Informe o nome do sacado!"));
    // The focus goes to the box that has to be filled, which lets the test type the name straight
    // away further down.
    QVERIFY(filho<QLineEdit>(w, "txtNomeSacado")->hasFocus());
    QVERIFY(filho<QFrame>(w, "frEditCheque")->isVisible());
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS")), 0);
    // The name typed, "&Gravar" saves the cheque and goes back to the list as usual.
    QTest::keyClicks(filho<QLineEdit>(w, "txtNomeSacado"), QStringLiteral("FULANO"));
    // The halted duplication must leave nothing pending: this press has to save once and return to
    // the list, not stay on the edit face for another cheque.
    clica(filho<QPushButton>(w, "cmdNovo"));
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    QVERIFY(filho<QFrame>(w, "frGridCheque")->isVisible());
    QCOMPARE(filho<QPushButton>(w, "cmdNovo")->text(), QStringLiteral("&Novo"));
    QVERIFY(!filho<QPushButton>(w, "cmdDuplicar")->isEnabled());
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS")), 1);
    QCOMPARE(linhasDaGrade(w), 1);
}

// A write that fails in the middle of a command: the error is reported under the command, nothing
// of it is stored, and the window stays as it was.
void TstFrmChequesLiquidacao::falhaNaJanelaNadaMuda_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("evento");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<bool>("agrupados");
    QTest::newRow("novo") << "cmdNovo"
                          << "INSERT"
                          << "CHEQUES_RECEBIDOS" << false;
    QTest::newRow("excluir: o cheque") << "cmdExcluir"
                                       << "DELETE"
                                       << "CHEQUES_RECEBIDOS" << false;
    // The second update is the one made to fail, so the first cheque has already been changed when
    // the error comes and its change must be undone.
    QTest::newRow("liquidar todos por cheque: o segundo") << "cmdBaixarTodos"
                                                          << "UPDATE"
                                                          << "CHEQUES_RECEBIDOS" << false;
    // In the grouped case there is a single credit for the cheques together, and its insert is the
    // write that fails.
    QTest::newRow("liquidar todos agrupados: o crédito") << "cmdBaixarTodos"
                                                         << "INSERT"
                                                         << "CONTAS_FLUXO" << true;
}

void TstFrmChequesLiquidacao::falhaNaJanelaNadaMuda()
{
    QFETCH(QString, botao);
    QFETCH(QString, evento);
    QFETCH(QString, tabela);
    QFETCH(bool, agrupados);
    db::Database &b = dados->banco;
    b.execute(QStringLiteral("UPDATE CONFIG SET VALORESAGRUPADOS = ?"), {agrupados});
    const QString cheque = QStringLiteral(
        "INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, CPF, SACADO, CHEQUE, STATUS, VALOR, DTBASE) "
        "VALUES (?, '00000015', '111.444.777-35', 'SACADO', ?, 'AB', ?, ?)");
    b.execute(cheque, {1, "000001", 100.0, QDate(2020, 3, 1)});
    b.execute(cheque, {2, "000002", 200.0, QDate(2020, 3, 1)});
    // This credit is tied to cheque 1, so the dump also shows whether a failed deletion of that
    // cheque leaves its credit alone.
    b.execute(QStringLiteral("INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, LINK, VALOR, DC) "
                             "VALUES ('001', ?, '09:00:00', '1', 100, 'C')"),
              {QDate(2020, 3, 1)});
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The total is filled by reads that may still be under way after the window appears; waiting
    // for them keeps an unfinished value from being remembered as the one to compare with.
    QVERIFY(leiturasRespondidas());
    const QString total = filho<QLabel>(w, "lblTotal")->text();
    // Saving needs two presses of the same button: this one opens the edit face, and the one
    // further down stores the cheque and meets the failure.
    if (botao == "cmdNovo") {
        clica(filho<QPushButton>(w, "cmdNovo"));
        digitaCheque(w, QStringLiteral("01042020"));
    }
    const QString antes = dados->dump();
    // The condition narrows the failure to one row: for UPDATE it spares cheque 1 and strikes
    // cheque 2. For the other events 1 is true for any row, so the first write fails.
    dados->falhaEm(evento, tabela,
                   evento == "UPDATE" ? QStringLiteral("OLD.CODIGO = 2") : QStringLiteral("1"));
    ui::queueAnswers({ui::Answer::Yes});
    if (botao == "cmdBaixarTodos") escolheConta(QStringLiteral("002"));
    clica(w.findChild<QPushButton *>(botao));
    QCOMPARE(dados->erros.size(), 1);
    // The reported text begins with the window and the handler of the button pressed, so botao
    // also gives the expected prefix, for example cmdNovo_Click.
    QVERIFY2(dados->erros.at(0).startsWith(QStringLiteral("frmChequesRecebidos - ") + botao + "_Click"),
             qPrintable(dados->erros.at(0)));
    // A depth of 0 means the failed command closed its transaction; one left open would take in
    // the writes that follow.
    QCOMPARE(b.transactionDepth(), 0);
    QCOMPARE(dados->dump(), antes);
    if (botao == "cmdNovo") {
        QVERIFY(filho<QFrame>(w, "frEditCheque")->isVisible());
        QCOMPARE(filho<QPushButton>(w, "cmdNovo")->text(), QStringLiteral("&Gravar"));
    } else {
        QVERIFY(filho<QFrame>(w, "frGridCheque")->isVisible());
        QCOMPARE(linhasDaGrade(w), 2);
        QVERIFY(leiturasRespondidas());
        QCOMPARE(filho<QLabel>(w, "lblTotal")->text(), total);
    }
}

// A cheque typed from the first box to the last with Enter between them, saved with Alt+G: every
// box's own handling runs on the way, and the row is what the boxes computed.
void TstFrmChequesLiquidacao::entradaSoPeloTeclado()
{
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // A command's access key presses it as a click would, after its short press animation.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(filho<QLineEdit>(w, "txtCliente")->hasFocus());
    // The boxes in the order Enter is expected to visit them. An empty text means the box is
    // passed through with the value it has, as with the base date and the net value.
    const std::pair<const char *, const char *> passos[] = {
        {"txtCliente", "15"},
        {"optCPF", ""},
        {"txtCPF", "11144477735"},
        {"txtNomeSacado", "jose"},
        {"cboBanco", "341"},
        {"cboAgencia", "0001"},
        {"cboConta", "12345"},
        {"txtCheque", "123"},
        {"cboStatus", ""},
        {"txtDataBase", ""},
        {"txtVencimento", "01042020"},
        {"txtDMais", "2"},
        {"txtValorFace", "1000"},
        {"txtTaxa", "3"},
        {"txtDespesa", ""},
        {"txtLiquido", ""},
        {"txtObservacoes", "obs"},
    };
    for (const auto &[caixa, texto] : passos) {
        QWidget *foco = QApplication::focusWidget();
        QVERIFY(foco);
        // A combo's line edit has the focus for its combo.
        const QString nome = qobject_cast<QComboBox *>(foco->parentWidget())
                                 ? foco->parentWidget()->objectName()
                                 : foco->objectName();
        // Checked before typing, so a change in the tab order stops at the first box out of place
        // instead of putting text in the wrong one.
        QCOMPARE(nome, QString::fromLatin1(caixa));
        QTest::keyClicks(foco, QString::fromLatin1(texto));
        QTest::keyClick(foco, Qt::Key_Return);
    }
    // G is the access key of the caption &Gravar, which the button has while a cheque is being
    // edited.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(filho<QFrame>(w, "frGridCheque")->isVisible());
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    const db::Rows r = dados->banco.select(QStringLiteral(
        "SELECT RESPONSAVEL, CPF, SACADO, BANCO, AGENCIA, CONTA, CHEQUE, STATUS, DTBASE, VENC_REAL, "
        "DMAIS, TAXA, VRDESAGIO, IOF, LIQUIDO, OBSERVACAO FROM CHEQUES_RECEBIDOS"));
    QCOMPARE(r.values, QList<QVariantList>(
                           {{"00000015", "111.444.777-35", "JOSE", "341", "0001", "12345", "123", "AB",
                             QDate(2020, 3, 2), QDate(2020, 4, 1), 2, 3.0, 32.0, 1.27, 966.73, "obs"}}));
}


// A face value "1.000,00" whose ",00" the user deletes reads one thousand, on screen and when saved.
void TstFrmChequesLiquidacao::faceAgrupadaLidaComoMilhar()
{
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Finds plain and masked boxes alike as QLineEdit. A wrong name stops at the assertion in a
    // debug build.
    auto caixa = [&w](const char *nome) {
        auto *c = w.findChild<QLineEdit *>(QString::fromLatin1(nome));
        Q_ASSERT(c);
        return c;
    };
    auto *novo = w.findChild<QPushButton *>(QStringLiteral("cmdNovo"));
    QVERIFY(novo);
    clica(novo);
    digita(caixa("txtCliente"), QStringLiteral("15"));
    digita(caixa("txtCPF"), QStringLiteral("11144477735"));
    digita(caixa("txtNomeSacado"), QStringLiteral("jose d'avila"));
    digita(caixa("txtCheque"), QStringLiteral("123"));
    digita(caixa("txtVencimento"), QStringLiteral("01042020"));
    QLineEdit *face = caixa("txtValorFace");
    digita(face, QStringLiteral("1000,00"));
    // Sets the grouped text directly, so the test starts from exactly this text whatever the box
    // made of the digits typed before.
    face->setText(QStringLiteral("1.000,00"));
    // Puts the caret at the end with nothing selected, so that each of the three backspaces
    // removes one character: 1.000,00 becomes 1.000.
    face->end(false);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(face, Qt::Key_Backspace);
    QCOMPARE(face->text(), QStringLiteral("1.000"));
    digita(caixa("txtTaxa"), QStringLiteral("3"));
    QTest::mouseClick(caixa("txtObservacoes"), Qt::LeftButton);
    // Read as 1 instead of 1000, the face would give a deságio of 0,03; the expected 32,00 shows
    // that the point is taken as a thousands separator.
    QCOMPARE(caixa("txtDesagio")->text(), QStringLiteral("32,00"));
    QCOMPARE(caixa("txtIof")->text(), QStringLiteral("1,27"));
    QCOMPARE(caixa("txtLiquido")->text(), QStringLiteral("966,73"));
    clica(novo);
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT VALOR FROM CHEQUES_RECEBIDOS")).toDouble(), 1000.0);
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT LIQUIDO FROM CHEQUES_RECEBIDOS")).toDouble(), 966.73);
}

// After "&Duplicar" and a new due date, the period, deságio, IOF and net on screen are the ones
// "&Gravar" stores.
void TstFrmChequesLiquidacao::duplicarMostraOQueGrava()
{
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    clica(filho<QPushButton>(w, "cmdNovo"));
    digitaCheque(w, QStringLiteral("01042020"));
    QCOMPARE(filho<QLineEdit>(w, "txtLiquido")->text(), QStringLiteral("966,73"));
    clica(filho<QPushButton>(w, "cmdDuplicar"));
    QTest::keyClicks(filho<ui::MaskedEdit>(w, "txtCheque"), QStringLiteral("124"));
    digita(filho<ui::MaskedEdit>(w, "txtVencimento"), QStringLiteral("04052020"));
    // Leaves the due date so that its box computes the new values before they are read from the
    // screen.
    QTest::mouseClick(filho<QLineEdit>(w, "txtObservacoes"), Qt::LeftButton);
    QCOMPARE(filho<QLabel>(w, "lblVencimentoReal")->text(), QStringLiteral("Vencimento Real: 04/05/2020"));
    // From 02/03 to 04/05 is 63 days. With the 2 days of D+ the interest covers 65: 1000 x 3% x 65
    // / 30 = 65,00, then 935 x 0,0041% x 65 = 2,49, and the net is 932,51.
    QCOMPARE(filho<QLabel>(w, "txtPrazo")->text(), QStringLiteral("63 dias de prazo + 2 dias de compensação"));
    QCOMPARE(filho<QLineEdit>(w, "txtDesagio")->text(), QStringLiteral("65,00"));
    QCOMPARE(filho<QLineEdit>(w, "txtIof")->text(), QStringLiteral("2,49"));
    QCOMPARE(filho<QLineEdit>(w, "txtLiquido")->text(), QStringLiteral("932,51"));
    clica(filho<QPushButton>(w, "cmdNovo"));
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    const db::Rows r = dados->banco.select(QStringLiteral(
        "SELECT CHEQUE, VENC_REAL, PRAZO, VRDESAGIO, IOF, LIQUIDO FROM CHEQUES_RECEBIDOS WHERE CODIGO = 2"));
    QCOMPARE(r.values, QList<QVariantList>({{"124", QDate(2020, 5, 4), 63, 65.0, 2.49, 932.51}}));
}

// "&Duplicar" pressed without the focus leaving the new due date (as a shortcut presses it): no
// box lost the focus, the save derives the values again, and the boxes then show what it stored.
void TstFrmChequesLiquidacao::duplicarSemPerderOFocoMostraOGravado()
{
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    clica(filho<QPushButton>(w, "cmdNovo"));
    digitaCheque(w, QStringLiteral("01042020"));
    clica(filho<QPushButton>(w, "cmdDuplicar"));
    QTest::keyClicks(filho<ui::MaskedEdit>(w, "txtCheque"), QStringLiteral("124"));
    auto *vencimento = filho<ui::MaskedEdit>(w, "txtVencimento");
    digita(vencimento, QStringLiteral("04052020"));
    QVERIFY(vencimento->hasFocus());
    // Calls click() on the button itself, because a mouse click could take the focus from the due
    // date and make its box compute the values first.
    filho<QPushButton>(w, "cmdDuplicar")->click();
    QVERIFY(!vencimento->hasFocus()); // on the next cheque's number
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    // Each press of the button saved one cheque, the second one with the date that was still being
    // edited.
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS")), 2);
    QCOMPARE(filho<QLabel>(w, "txtPrazo")->text(), QStringLiteral("63 dias de prazo + 2 dias de compensação"));
    QCOMPARE(filho<QLineEdit>(w, "txtDesagio")->text(), QStringLiteral("65,00"));
    QCOMPARE(filho<QLineEdit>(w, "txtIof")->text(), QStringLiteral("2,49"));
    QCOMPARE(filho<QLineEdit>(w, "txtLiquido")->text(), QStringLiteral("932,51"));
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT LIQUIDO FROM CHEQUES_RECEBIDOS WHERE CODIGO = 2")).toDouble(),
             932.51);
}

// A base date typed over into no date is refused as the box loses the focus, with the date
// check's own message, and the box keeps the focus.
void TstFrmChequesLiquidacao::dataBaseConferidaAoSair()
{
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    clica(filho<QPushButton>(w, "cmdNovo"));
    auto *base = filho<ui::MaskedEdit>(w, "txtDataBase");
    base->setFocus();
    base->clear();
    // The mask accepts the digits although there is no day 00, so the refusal has to come from the
    // check made on leaving the box.
    QTest::keyClicks(base, QStringLiteral("00022026"));
    QCOMPARE(base->text(), QStringLiteral("00/02/2026"));
    ui::clearShownMessages();
    QTest::keyClick(base, Qt::Key_Tab);
    QCOMPARE(ui::shownMessages().size(), 1);
    QCOMPARE(ui::shownMessages().at(0).text, QStringLiteral("A data informada é inválida !"));
    QCOMPARE(ui::shownMessages().at(0).title, QStringLiteral("Data inválida"));
    QVERIFY(base->hasFocus());

    // Mended, it is taken.
    base->clear();
    QTest::keyClicks(base, QStringLiteral("02032020"));
    QTest::keyClick(base, Qt::Key_Tab);
    // Still the one message from the first attempt: the list was not cleared in between, so a
    // second refusal would make it two.
    QCOMPARE(ui::shownMessages().size(), 1);
    QVERIFY(!base->hasFocus());
    QVERIFY(dados->erros.isEmpty());
}

// The money boxes show what they hold as a loaded cheque shows it, once the focus leaves them.
void TstFrmChequesLiquidacao::caixasDeValorMostramOFormato()
{
    frmChequesRecebidos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    clica(filho<QPushButton>(w, "cmdNovo"));
    auto *face = filho<QLineEdit>(w, "txtValorFace");
    auto *despesa = filho<QLineEdit>(w, "txtDespesa");
    digita(face, QStringLiteral("1000"));
    // Clicking into the expense box takes the focus from the face value, which is why the face is
    // already formatted on the next line; the expense itself is formatted after the click that
    // follows.
    digita(despesa, QStringLiteral("10"));
    QCOMPARE(face->text(), QStringLiteral("1.000,00"));
    QTest::mouseClick(filho<QLineEdit>(w, "txtObservacoes"), Qt::LeftButton);
    QCOMPARE(despesa->text(), QStringLiteral("10,00"));
    QVERIFY(dados->erros.isEmpty());
}

// Supplies main with a QApplication. The class is declared in a .cpp file, so the .moc file has to
// be included here for its slots to be found.
QTEST_MAIN(TstFrmChequesLiquidacao)
#include "tst_frmChequesLiquidacao.moc"
