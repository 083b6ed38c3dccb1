/*
 * Drives the account movements window with mouse and key events and compares what it then shows
 * with what the data file holds. Each test gets a fresh database from init(), opens the window
 * with abre(), which also answers the interval dialog, and usually loads an account with
 * seleciona(). Small helpers read the grid and the balance boxes back as displayed text, so number
 * and date formatting is tested along with the values. The database, the filter, the access object
 * and the print preview handler live outside the window, so init() and cleanup() must reset them
 * between tests.
 */
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <memory>

#include "Pdf.h"
#include "ApoioContas.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDocument.h"
#include "platform/widgets/MaskedEdit.h"
#include "shell/services/Acesso.h"
#include "accounts/frmContasFluxo.h"
#include "accounts/frmFiltroFluxos.h"
#include "accounts/frmIntervalo.h"

// The movements window driven as a user drives it, on a data file with the real schema.
class TstFrmContasFluxo : public QObject
{
    Q_OBJECT
  private slots:
    // Qt Test finds these slots by reflection. initTestCase() runs once, init() and cleanup() run
    // around each test and around each data row, and a slot ending in _data supplies the rows for
    // the test of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void abreListaContasEPedeIntervalo();
    void selecionaMostraMovimentosESaldos();
    void listaLongaParaNaUltimaLinha();
    void novoDentroEForaDoIntervalo_data();
    void novoDentroEForaDoIntervalo();
    void intervaloCanceladoAceitaTudo();
    void creditoDoRegistroAlteradoConciliadoExcluido();
    void bancarioGuardadoComoNumero();
    void contaEscolhidaSoEmSelecionar();
    void teclasEOpcoes();
    void cancelaEntrada();
    void tamanhoFixoAposGravar();
    void filtroListaEExtratoImprime();
    void extratoSemFiltroEComFalha();
};

namespace
{

// Filled by init() and released by cleanup(). The windows are locals of the tests, so they are
// destroyed before the database they work on.
std::unique_ptr<DadosGravacao> dados;

// Shows the window and answers its interval dialog: confirmed as proposed, or cancelled.
void abre(frmContasFluxo &w, bool confirma = true)
{
    // The handler holds its own copy of the pointer, so the flag stays valid even if a failed
    // check returns from this function first.
    auto visto = std::make_shared<bool>(false);
    // Registered before show(), because showing the window is what brings the dialog up; no test
    // asks for it explicitly.
    onModal<frmIntervalo>([visto, confirma](frmIntervalo &d) {
        *visto = true;
        QTest::mouseClick(d.findChild<QPushButton *>(confirma ? "cmdOk" : "cmdCancelar"), Qt::LeftButton);
    });
    w.show();
    // A failed check returns from this helper alone; the calling test runs on.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(*visto);
    // The window is itself modal, so it becomes the active modal widget again only when the dialog
    // above it has closed.
    QTRY_COMPARE(QApplication::activeModalWidget(), &w);
    // Offscreen no window manager hands the activation back once the dialog has gone.
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
}

// Chooses an entry by the start of its text without loading it: "001" finds "001 - CAIXA". The
// code must be written as listed, so account '7' is "007". A code that matches nothing leaves the
// choice as it was.
void escolhe(frmContasFluxo &w, const QString &codigo)
{
    auto *c = campo<QComboBox>(w, "cboConta");
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(codigo)) c->setCurrentIndex(i);
}

// Chooses the account and presses "Selecionar". The press is what loads the list and makes the
// account current; escolhe() alone does not.
void seleciona(frmContasFluxo &w, const QString &codigo)
{
    escolhe(w, codigo);
    clica(w, "cmdOk");
}

// Returns, in this order, the balance, the reconciled part, the bank's balance and the difference,
// which is the reconciled part minus the bank's. For account 001 as seeded: 100 + 50 - 30 =
// 120,00, of which 50,00 is reconciled, against 50,00 at the bank, so 0,00.
QStringList saldos(frmContasFluxo &w)
{
    return {campo(w, "txtSaldo")->text(), campo(w, "txtParcial")->text(), campo(w, "txtbancario")->text(),
            campo(w, "txtdiferença")->text()};
}

QTableView *grade(frmContasFluxo &w)
{
    return campo<QTableView>(w, "Grid1");
}

// The grid's visible cells of one row, in the order shown.
QStringList linha(frmContasFluxo &w, int r)
{
    QTableView *g = grade(w);
    QStringList s;
    for (int v = 0; v < g->horizontalHeader()->count(); ++v) {
        // Walks the header by visual position and maps each to its model column. Hidden columns
        // are skipped, so an index into the result counts visible columns: at(3) is the
        // description.
        const int c = g->horizontalHeader()->logicalIndex(v);
        if (!g->isColumnHidden(c)) s << g->model()->index(r, c).data().toString();
    }
    return s;
}

// Makes row r current through the view itself, with no mouse event. Commands such as alter and
// delete act on the current row.
void vaiPara(frmContasFluxo &w, int r)
{
    grade(w)->setCurrentIndex(grade(w)->model()->index(r, 0));
}

// Joined into one text so that an empty result means no error was reported, and a failing QVERIFY2
// prints what was.
QString erros()
{
    return dados->erros.join('\n');
}

} // namespace

void TstFrmContasFluxo::initTestCase()
{
    os::installTestEndProgram();
    modeloDados();
}

// The denied rights and the filter are global and outlive a window. A test may leave them set, as
// extratoSemFiltroEComFalha() does with the right "R", so they are cleared here and not trusted to
// the test before.
void TstFrmContasFluxo::init()
{
    dados = std::make_unique<DadosGravacao>();
    AcessoLiberado::negadas.clear();
    Tessar::DefineObjAcesso(std::make_unique<AcessoLiberado>());
    Tessar::LimpaFiltro();
    db::Database &b = dados->banco;
    // The four accounts cover separate cases: 001 has a bank balance, the others leave BANCARIO
    // Null, '7' is stored without leading zeros, and '008' has an empty name.
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME, BANCARIO) VALUES ('001', 'CAIXA', 50)"));
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('002', 'BANCO X')"));
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('7', 'SETE')"));
    b.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('008', '')"));
    const QDate d(2020, 3, 1);
    // Inserted latest first, so a list in date and time order proves that the window sorts and
    // does not just show the rows as stored. Only DEPOSITO is reconciled.
    movimento(b, "001", d.addDays(1), "08:00:00", "D", 30, {}, "ALUGUEL");
    movimento(b, "001", d, "15:30:00", "C", 50, "C", "DEPOSITO");
    movimento(b, "001", d, "09:10:00", "C", 100, {}, "VENDA");
}

void TstFrmContasFluxo::cleanup()
{
    // The handlers capture locals of the test by reference, so they must be dropped once it has
    // returned. cleanup() also runs after a failed test.
    report::ReportControl::setPreviewHandler({});
    Tessar::DefineObjAcesso(nullptr);
    dados.reset();
}

void TstFrmContasFluxo::abreListaContasEPedeIntervalo()
{
    frmContasFluxo w;
    abre(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Movimentação Financeira"));
    auto *c = campo<QComboBox>(w, "cboConta");
    // No account is preselected, which is why the commands below start disabled.
    QCOMPARE(c->currentIndex(), -1);
    QStringList entradas;
    for (int i = 0; i < c->count(); ++i)
        entradas << c->itemText(i);
    // '7' is listed padded to three digits, and the account with an empty name is left out.
    QCOMPARE(entradas, QStringList({"001 - CAIXA", "002 - BANCO X", "007 - SETE"}));
    for (const char *b : {"cmdNovo", "cmdAlterar", "cmdExcluir", "cmdConciliar", "cmdOpções", "cmdLista"})
        QVERIFY2(!botao(w, b)->isEnabled(), b);
    QVERIFY(!campo<QWidget>(w, "Frame3")->isEnabled());
    // Nothing chosen: the message, nothing loaded; a double-click does nothing.
    clica(w, "cmdOk");
    QCOMPARE(ui::shownMessages().size(), 1);
    QCOMPARE(ui::shownMessages().at(0).text, QStringLiteral("Informe uma conta para movimentação !"));
    QCOMPARE(ui::shownMessages().at(0).icon, ui::Icon::Information);
    QCOMPARE(grade(w)->model()->rowCount(), 0);
    QVERIFY(erros().isEmpty());
}

void TstFrmContasFluxo::selecionaMostraMovimentosESaldos()
{
    frmContasFluxo w;
    abre(w);
    seleciona(w, "001");
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
    for (const char *b : {"cmdNovo", "cmdAlterar", "cmdExcluir", "cmdConciliar", "cmdOpções", "cmdLista"})
        QVERIFY2(botao(w, b)->isEnabled(), b);
    QCOMPARE(grade(w)->model()->rowCount(), 3);
    QStringList cabecalho;
    for (int v = 0; v < grade(w)->horizontalHeader()->count(); ++v) {
        const int c = grade(w)->horizontalHeader()->logicalIndex(v);
        if (!grade(w)->isColumnHidden(c)) cabecalho << grade(w)->model()->headerData(c, Qt::Horizontal).toString();
    }
    QCOMPARE(cabecalho, QStringList({"Data", "Concilia", "Nº Cheque", "Descrição", "Valor", "Tipo"}));
    // By date and time, standing on the last row.
    QCOMPARE(linha(w, 0), QStringList({"01/03/2020", "", "", "VENDA", "100,00", "C"}));
    QCOMPARE(linha(w, 1), QStringList({"01/03/2020", "C", "", "DEPOSITO", "50,00", "C"}));
    QCOMPARE(linha(w, 2), QStringList({"02/03/2020", "", "", "ALUGUEL", "30,00", "D"}));
    QCOMPARE(grade(w)->currentIndex().row(), 2);
    // QTRY_COMPARE keeps the event loop turning until the boxes agree, so they may be filled after
    // the click has returned.
    QTRY_COMPARE(saldos(w), QStringList({"120,00", "50,00", "50,00", "0,00"}));
    // An account without movements: zeros, and an empty bank box for a Null balance.
    seleciona(w, "002");
    QCOMPARE(grade(w)->model()->rowCount(), 0);
    // A Null bank balance leaves its box empty but counts as zero in the difference.
    QTRY_COMPARE(saldos(w), QStringList({"0,00", "0,00", "", "0,00"}));
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
}

void TstFrmContasFluxo::listaLongaParaNaUltimaLinha()
{
    // More movements than the grid's first page: the list still ends on the last of them.
    db::Database &b = dados->banco;
    // Ten movements a day, one minute apart, make the sort order equal to i: number 2499 falls on
    // day offset 249 at 10:09. One transaction spares a commit for each of the 2500 inserts.
    db::inTransaction(b, [&] {
        for (int i = 0; i < 2500; ++i)
            movimento(b, "002", QDate(2019, 1, 1).addDays(i / 10), QStringLiteral("10:%1:00").arg(i % 10, 2, 10, QChar('0')),
                      "C", 1, {}, QStringLiteral("M%1").arg(i));
    });
    frmContasFluxo w;
    abre(w);
    seleciona(w, "002");
    QTRY_COMPARE(grade(w)->model()->rowCount(), 2500);
    QTRY_COMPARE(grade(w)->currentIndex().row(), 2499);
    // The row number alone would not show that the right movement is there; the description does.
    // These 2019 dates also lie outside the interval confirmed on opening, so the interval does
    // not limit what is listed.
    QCOMPARE(linha(w, 2499).at(3), QStringLiteral("M2499"));
    QTRY_COMPARE(saldos(w).at(0), QStringLiteral("2.500,00"));
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
}

// Dates are the digits typed into the masked box, as ddMMyyyy. The rows sit on both edges of March
// 2020: 01/03 and 31/03 belong to the interval, while 29/02, which exists in that leap year, and
// 01/04 do not.
void TstFrmContasFluxo::novoDentroEForaDoIntervalo_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("grava");
    QTest::newRow("first day") << "01032020" << true;
    QTest::newRow("last day") << "31032020" << true;
    QTest::newRow("a day before") << "29022020" << false;
    QTest::newRow("a day after") << "01042020" << false;
}

// Takes one new movement from the empty entry face to the stored row. The data row decides whether
// the save is accepted or refused.
void TstFrmContasFluxo::novoDentroEForaDoIntervalo()
{
    QFETCH(QString, data);
    QFETCH(bool, grava);
    frmContasFluxo w;
    abre(w);
    seleciona(w, "001");
    clica(w, "cmdNovo");
    QVERIFY(campo<QWidget>(w, "frPagar")->isVisible());
    QVERIFY(!campo<QWidget>(w, "Frame1")->isVisible());
    // One button does both steps: the first click opens the entry face, the second, under the new
    // caption, saves. The close button turns into cancel in the same way.
    QCOMPARE(botao(w, "cmdNovo")->text(), QStringLiteral("&Gravar"));
    QCOMPARE(botao(w, "cmdFechar")->text(), QStringLiteral("&Cancelar"));
    QCOMPARE(campo(w, "txtConta")->text(), QStringLiteral("001"));
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("CAIXA"));
    QCOMPARE(campo(w, "txtData")->text(), QStringLiteral("02/03/2020"));
    // The test never types a time, and the stored row below is expected to carry this same value.
    QCOMPARE(campo(w, "txtHora")->text(), QStringLiteral("14:07:09"));
    QCOMPARE(campo(w, "txtValor")->text(), QStringLiteral("0,00"));
    QVERIFY(campo(w, "txtDescrição")->hasFocus());
    // Without a description: refused.
    clica(w, "cmdNovo");
    QCOMPARE(ui::shownMessages().last().text, QStringLiteral("Informe a descrição !"));
    QTest::keyClicks(campo(w, "txtDescrição"), QStringLiteral("tarifa"));
    // The description goes in as lower case and is looked up as TARIFA below, so it must be in
    // capitals by the time it is stored.
    digita(campo(w, "txtData"), data);
    digita(campo(w, "txtValor"), QStringLiteral("12,50"));
    // Index 1 is the debit: the stored DC is "D" and the balance falls.
    campo<QComboBox>(w, "cboTipo")->setCurrentIndex(1);
    digita(campo(w, "txtCheque"), QStringLiteral("45"));
    // Leaving the box is what pads the cheque number to six digits, 45 to 000045, so the Tab is
    // needed before the comparison.
    QTest::keyClick(campo(w, "txtCheque"), Qt::Key_Tab);
    QCOMPARE(campo(w, "txtCheque")->text(), QStringLiteral("000045"));
    // Drops the message about the description, so that the counts below see only what the save
    // itself shows.
    ui::clearShownMessages();
    clica(w, "cmdNovo");
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
    const int linhas =
        dados->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO WHERE DESCRICAO = 'TARIFA'")).toInt();
    // A refusal leaves the entry open with the cursor back in the date, so the user can correct it
    // without typing the rest again.
    if (!grava) {
        QCOMPARE(linhas, 0);
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages().at(0).text,
                 QStringLiteral("A data digitada não está entre o intervalo de 01/03/2020 até 31/03/2020."));
        QVERIFY(campo(w, "txtData")->hasFocus());
        QCOMPARE(botao(w, "cmdNovo")->text(), QStringLiteral("&Gravar"));
        return;
    }
    QCOMPARE(linhas, 1);
    QVERIFY(ui::shownMessages().isEmpty());
    // CONCILIA and LINK stay Null: a movement entered by hand starts unreconciled and linked to
    // nothing.
    QCOMPARE(dados->banco
                 .select(QStringLiteral("SELECT CONTA, DATA, HORA, VALOR, CHEQUE, DC, CONCILIA, LINK FROM CONTAS_FLUXO "
                                        "WHERE DESCRICAO = 'TARIFA'"))
                 .values,
             QList<QVariantList>({{"001", QDate::fromString(data, QStringLiteral("ddMMyyyy")), "14:07:09", 12.5, "000045", "D", QVariant(),
                                   QVariant()}}));
    QVERIFY(campo<QWidget>(w, "Frame1")->isVisible());
    QCOMPARE(grade(w)->model()->rowCount(), 4);
    // After a save the list stands on its last row, not necessarily on the new movement. With the
    // date 01/03/2020 the new one, at 14:07:09, sorts between VENDA and DEPOSITO, yet row 3 is
    // still expected.
    QCOMPARE(grade(w)->currentIndex().row(), 3);
    // 120,00 less the debit of 12,50.
    QTRY_COMPARE(saldos(w).at(0), QStringLiteral("107,50"));
}

// With the interval dialog cancelled there are no limits on the date, so even one in 1900 is
// saved.
void TstFrmContasFluxo::intervaloCanceladoAceitaTudo()
{
    frmContasFluxo w;
    abre(w, false);
    seleciona(w, "002");
    clica(w, "cmdNovo");
    QTest::keyClicks(campo(w, "txtDescrição"), QStringLiteral("antigo"));
    digita(campo(w, "txtData"), QStringLiteral("01011900"));
    // A zero value asks first; Yes saves it.
    ui::queueAnswers({ui::Answer::Yes});
    // The question is put while this click is being handled, so its answer has to be queued
    // beforehand. The same order holds wherever queueAnswers() is used.
    clica(w, "cmdNovo");
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
    QCOMPARE(ui::shownMessages().size(), 1);
    QCOMPARE(ui::shownMessages().at(0).text,
             QStringLiteral("O valor informado pode estar incorreto !\rDeseja gravar assim mesmo ?"));
    QCOMPARE(dados->banco.select(QStringLiteral("SELECT DATA, VALOR FROM CONTAS_FLUXO WHERE CONTA = '002'")).values,
             QList<QVariantList>({{QDate(1900, 1, 1), 0.0}}));
}

// Takes one movement linked to received cheque 7 through altering, reconciling, undoing and
// deleting. Neither the link, while the movement exists, nor the cheque's own record may change on
// the way.
void TstFrmContasFluxo::creditoDoRegistroAlteradoConciliadoExcluido()
{
    db::Database &b = dados->banco;
    b.execute(QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, STATUS, VALOR) VALUES (7, 'LI', 500)"));
    // At 14:00 on 02/03 it sorts after ALUGUEL at 08:00 and so becomes row 3.
    b.execute(QStringLiteral("INSERT INTO CONTAS_FLUXO (CONTA, DATA, HORA, LINK, VALOR, CHEQUE, DESCRICAO, DC) "
                             "VALUES ('001', ?, '14:00:00', '7', 500, '000123', 'CLIENTE', 'C')"),
              {QDate(2020, 3, 2)});
    frmContasFluxo w;
    abre(w);
    seleciona(w, "001");
    QCOMPARE(grade(w)->model()->rowCount(), 4);
    QCOMPARE(linha(w, 3), QStringList({"02/03/2020", "", "000123", "CLIENTE", "500,00", "C"}));
    // The credit lifts the balance from 120 to 620. It is not reconciled yet, so the other three
    // boxes keep their values.
    QTRY_COMPARE(saldos(w), QStringList({"620,00", "50,00", "50,00", "0,00"}));
    // Leaves the row and comes back, so the steps below act on a row reached by moving in the
    // grid, not on the one the list opened on.
    vaiPara(w, 1);
    vaiPara(w, 3);

    // Altered, even to a date outside the interval: its link stays.
    clica(w, "cmdAlterar");
    QCOMPARE(botao(w, "cmdAlterar")->text(), QStringLiteral("&Gravar"));
    // While a movement is being altered the other save button is disabled, so the entry cannot be
    // stored as a new movement.
    QVERIFY(!botao(w, "cmdNovo")->isEnabled());
    QCOMPARE(campo(w, "txtDescrição")->text(), QStringLiteral("CLIENTE"));
    QCOMPARE(campo(w, "txtValor")->text(), QStringLiteral("500,00"));
    QCOMPARE(campo(w, "txtHora")->text(), QStringLiteral("14:00:00"));
    QCOMPARE(campo<QComboBox>(w, "cboTipo")->currentText(), QStringLiteral("Crédito"));
    // An apostrophe ends a quoted SQL text, so this description also checks that the value reaches
    // the database whole.
    digita(campo(w, "txtDescrição"), QStringLiteral("cliente d'avila"));
    digita(campo(w, "txtData"), QStringLiteral("15042020"));
    clica(w, "cmdAlterar");
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
    const QString sql = QStringLiteral("SELECT DATA, DESCRICAO, LINK, CONCILIA FROM CONTAS_FLUXO WHERE CHEQUE = '000123'");
    QCOMPARE(b.select(sql).values, QList<QVariantList>({{QDate(2020, 4, 15), "CLIENTE D'AVILA", "7", QVariant()}}));
    // The new date, 15/04/2020, is the latest of the four, so the altered movement keeps its place
    // at the end.
    QCOMPARE(grade(w)->currentIndex().row(), 3);

    // Reconciled at once, the balances follow; undone only after Yes.
    clica(w, "cmdConciliar");
    QVERIFY(ui::shownMessages().isEmpty());
    QCOMPARE(b.select(sql).values.at(0).at(3).toString(), QStringLiteral("C"));
    QCOMPARE(linha(w, 3).at(1), QStringLiteral("C"));
    // The reconciled part grows by 500 to 550, and 550 - 50 at the bank leaves a difference of
    // 500. The balance counts every movement, reconciled or not, and stays at 620.
    QTRY_COMPARE(saldos(w), QStringList({"620,00", "550,00", "50,00", "500,00"}));
    ui::queueAnswers({ui::Answer::No});
    // Mouse events for an item view go to its viewport, and visualRect() gives the cell in the
    // viewport's coordinates. A plain click comes first, as in a real double-click, which here
    // does the same as cmdConciliar.
    const QPoint celula = grade(w)->visualRect(grade(w)->currentIndex()).center();
    QTest::mouseClick(grade(w)->viewport(), Qt::LeftButton, {}, celula);
    QTest::mouseDClick(grade(w)->viewport(), Qt::LeftButton, {}, celula);
    QCOMPARE(ui::shownMessages().at(0).text, QStringLiteral("Deseja realmente tirar a conciliação deste lançamento ?"));
    QCOMPARE(ui::shownMessages().at(0).icon, ui::Icon::Question);
    QCOMPARE(b.select(sql).values.at(0).at(3).toString(), QStringLiteral("C"));
    ui::queueAnswers({ui::Answer::Yes});
    clica(w, "cmdConciliar");
    // Undoing stores Null again, not an empty text, so the row is as it was before it was
    // reconciled.
    QVERIFY(b.select(sql).values.at(0).at(3).isNull());
    QTRY_COMPARE(saldos(w).at(1), QStringLiteral("50,00"));
    QCOMPARE(b.select(sql).values.at(0).at(2).toString(), QStringLiteral("7"));

    // Deleted: only this movement goes, the cheque stays as it was.
    vaiPara(w, 3);
    QCOMPARE(linha(w, 3).at(2), QStringLiteral("000123"));
    ui::queueAnswers({ui::Answer::Yes});
    ui::clearShownMessages();
    // F4 sent to the window is the shortcut for delete and acts on the current row.
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(ui::shownMessages().at(0).text, QStringLiteral("Deseja excluir este lançamento ?"));
    QCOMPARE(b.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO")).toInt(), 3);
    QCOMPARE(b.scalar(QStringLiteral("SELECT STATUS FROM CHEQUES_RECEBIDOS WHERE CODIGO = 7")).toString(),
             QStringLiteral("LI"));
    QCOMPARE(grade(w)->model()->rowCount(), 3);
    QTRY_COMPARE(saldos(w).at(0), QStringLiteral("120,00"));
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
}

// The inner block closes and destroys the first window before the second opens, so the bank
// balance shown by the second can only have come from the database.
void TstFrmContasFluxo::bancarioGuardadoComoNumero()
{
    {
        frmContasFluxo w;
        abre(w);
        seleciona(w, "002");
        QTRY_COMPARE(saldos(w), QStringList({"0,00", "0,00", "", "0,00"}));
        digita(campo(w, "txtbancario"), QStringLiteral("1234,56"));
        // There is no save button for this box: leaving it stores the value and works out the
        // difference, here 0 - 1234,56.
        QTest::keyClick(campo(w, "txtbancario"), Qt::Key_Tab);
        QCOMPARE(campo(w, "txtdiferença")->text(), QStringLiteral("-1.234,56"));
        // typeof() tells a stored number from a text that merely looks like one; "real" is
        // required.
        QCOMPARE(dados->banco.select(QStringLiteral("SELECT BANCARIO, typeof(BANCARIO) FROM CONTAS_TIPOS WHERE "
                                                    "CODIGO = '002'"))
                     .values,
                 QList<QVariantList>({{1234.56, "real"}}));
        clica(w, "cmdFechar");
        QVERIFY(!w.isVisible());
    }
    frmContasFluxo w;
    abre(w);
    seleciona(w, "002");
    QTRY_COMPARE(saldos(w), QStringList({"0,00", "0,00", "1.234,56", "-1.234,56"}));
    // Emptied: counts and stores 0.
    digita(campo(w, "txtbancario"), QString());
    QTest::keyClick(campo(w, "txtbancario"), Qt::Key_Tab);
    QCOMPARE(campo(w, "txtbancario")->text(), QStringLiteral("0,00"));
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT BANCARIO FROM CONTAS_TIPOS WHERE CODIGO = '002'")).toDouble(),
             0.0);
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
}

// The account shown in the combo and the account loaded are separate things, and the commands
// follow the loaded one.
void TstFrmContasFluxo::contaEscolhidaSoEmSelecionar()
{
    frmContasFluxo w;
    abre(w);
    seleciona(w, "001");
    QTRY_COMPARE(saldos(w).at(0), QStringLiteral("120,00"));
    // Another entry chosen without "Selecionar": every command stays on 001.
    escolhe(w, "002");
    clica(w, "cmdNovo");
    QCOMPARE(campo(w, "txtConta")->text(), QStringLiteral("001"));
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("CAIXA"));
    QTest::keyClicks(campo(w, "txtDescrição"), QStringLiteral("troco"));
    digita(campo(w, "txtValor"), QStringLiteral("1"));
    clica(w, "cmdNovo");
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT CONTA FROM CONTAS_FLUXO WHERE DESCRICAO = 'TROCO'")).toString(),
             QStringLiteral("001"));
    // The type was left as the entry face proposed it, and the balance rises by 1, so a new
    // movement starts as a credit.
    QTRY_COMPARE(saldos(w).at(0), QStringLiteral("121,00"));
}

void TstFrmContasFluxo::teclasEOpcoes()
{
    frmContasFluxo w;
    abre(w);
    // F3 before "Selecionar" loads the chosen account and opens no entry face.
    escolhe(w, "001");
    // With no account loaded, F3 acts as "Selecionar"; with one loaded and no entry open it stands
    // for the new-movement button. F2 alters and F4 deletes.
    QTest::keyClick(&w, Qt::Key_F3);
    QCOMPARE(grade(w)->model()->rowCount(), 3);
    QVERIFY(!campo<QWidget>(w, "frPagar")->isVisible());
    // The order by cheque number stands on the first row; by date again.
    QTest::mouseClick(campo<QRadioButton>(w, "optcheque"), Qt::LeftButton);
    // None of the three movements has a cheque number, so their order among themselves is not
    // fixed here; only the position is compared.
    QCOMPARE(grade(w)->currentIndex().row(), 0);
    QTest::mouseClick(campo<QRadioButton>(w, "optdata"), Qt::LeftButton);
    QCOMPARE(linha(w, 0).at(3), QStringLiteral("VENDA"));
    // During an entry the other keys and the order options do nothing.
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(botao(w, "cmdAlterar")->text(), QStringLiteral("&Gravar"));
    QVERIFY(!campo<QWidget>(w, "Frame3")->isEnabled());
    // A delete would ask first and a new entry would change captions, so the absence of messages,
    // the captions and the row count together show that both keys were ignored.
    for (Qt::Key k : {Qt::Key_F3, Qt::Key_F4})
        QTest::keyClick(&w, k);
    QVERIFY(ui::shownMessages().isEmpty());
    QCOMPARE(botao(w, "cmdAlterar")->text(), QStringLiteral("&Gravar"));
    QCOMPARE(botao(w, "cmdNovo")->text(), QStringLiteral("&Novo"));
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO")).toInt(), 3);
    // F2 runs the click of "&Gravar": the alteration is saved as the box's leaving makes it.
    QTest::keyClicks(campo(w, "txtDescrição"), QStringLiteral(" mais"));
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(botao(w, "cmdAlterar")->text(), QStringLiteral("&Alterar"));
    QVERIFY(campo<QWidget>(w, "Frame1")->isVisible());
    // The altered movement is VENDA, the first row by date, so going back to date order leaves the
    // list on its first row, unlike loading an account. The count below shows that the row was
    // updated, not added.
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO WHERE DESCRICAO = 'VENDA MAIS'")).toInt(), 1);
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO")).toInt(), 3);
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
}

// The window keeps the size it opened with through an entry and its save (the list face came back
// while the entry face still stood, and the window grew to hold both), and its grid's columns
// show their headings and values whole.
void TstFrmContasFluxo::tamanhoFixoAposGravar()
{
    frmContasFluxo w;
    abre(w);
    seleciona(w, "001");
    // Measured after the account is loaded and before the entry face is first shown, so it is the
    // size of the list face alone.
    const QSize tamanho = w.size();
    clica(w, "cmdNovo");
    QTest::keyClicks(campo(w, "txtDescrição"), QStringLiteral("tarifa"));
    digita(campo(w, "txtValor"), QStringLiteral("1234,56"));
    clica(w, "cmdNovo");
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
    QVERIFY(campo<QWidget>(w, "Frame1")->isVisible());
    // Layout changes are applied through posted events, so a window that is going to grow does so
    // only once these have run.
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), tamanho);
    QTableView *g = grade(w);
    const QFontMetrics fm = g->fontMetrics();
    for (int c = 0; c < g->model()->columnCount(); ++c) {
        if (g->isColumnHidden(c)) continue;
        const QString cabecalho = g->model()->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(g->columnWidth(c) > g->horizontalHeader()->fontMetrics().horizontalAdvance(cabecalho),
                 qPrintable(cabecalho));
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            const QString texto = g->model()->index(r, c).data().toString();
            // The description is free text and may be longer than its column, so only its heading
            // must fit. In the other columns each value has to fit as well, including the 1.234,56
            // just saved with its thousands separator.
            QVERIFY2(g->columnWidth(c) > fm.horizontalAdvance(texto) || cabecalho == QStringLiteral("Descrição"),
                     qPrintable(texto));
        }
    }
}

// Escape and the close box both lead to the same question while an entry is open. No keeps the
// entry with its typed text; Yes returns to the list with nothing stored.
void TstFrmContasFluxo::cancelaEntrada()
{
    frmContasFluxo w;
    abre(w);
    seleciona(w, "001");
    clica(w, "cmdNovo");
    QTest::keyClicks(campo(w, "txtDescrição"), QStringLiteral("pendente"));
    ui::queueAnswers({ui::Answer::No});
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(ui::shownMessages().at(0).text, QStringLiteral("Deseja realmente cancelar a alteração neste registro?"));
    QVERIFY(campo<QWidget>(w, "frPagar")->isVisible());
    QCOMPARE(campo(w, "txtDescrição")->text(), QStringLiteral("pendente"));
    // The close box asks the same, and the window stays open either way.
    ui::queueAnswers({ui::Answer::Yes});
    w.close();
    QVERIFY(w.isVisible());
    QVERIFY(campo<QWidget>(w, "Frame1")->isVisible());
    QCOMPARE(botao(w, "cmdFechar")->text(), QStringLiteral("&Fechar"));
    // Back in the list, the current row is the last one again.
    QCOMPARE(grade(w)->currentIndex().row(), 2);
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO")).toInt(), 3);
    // With no entry open the same button closes the window without asking.
    clica(w, "cmdFechar");
    QVERIFY(!w.isVisible());
}

// Follows one filter from its dialog to the printed statement, then replaces, cancels and removes
// it. The statement is written as a PDF and read back as text, so the test is skipped where the
// tool for that is not installed.
void TstFrmContasFluxo::filtroListaEExtratoImprime()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed to read the reports back");
    QFile::copy(sourceDir() + QStringLiteral("/reports/FLU001.rpt"), dados->file(QStringLiteral("FLU001.rpt")));
    // Earlier movements carry their balance into the period printed.
    movimento(dados->banco, "001", QDate(2020, 2, 10), "10:00:00", "C", 1000, {}, "SALDO FEVEREIRO");
    frmContasFluxo w;
    abre(w);
    seleciona(w, "001");
    onModal<frmFiltroFluxos>([](frmFiltroFluxos &d) {
        auto *desde = d.findChild<ui::MaskedEdit *>(QStringLiteral("txtDesde"));
        // The mask box needs the focus before it is typed into.
        desde->setFocus();
        QTest::keyClicks(desde, QStringLiteral("01032020"));
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
    });
    clica(w, "cmdOpções");
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
    // The February movement is filtered out, leaving three of four.
    QCOMPARE(grade(w)->model()->rowCount(), 3);
    QCOMPARE(Tessar::OrigemDoFiltro, Tessar::OrigemFiltro::Fluxos);

    QStringList formulas, textos;
    // Runs in place of a preview. A check that fails in here returns from the handler alone, so
    // textos may stay empty while the test goes on.
    report::ReportControl::setPreviewHandler(
        [&](const report::ReportControl &controle, const report::ReportDocument &documento) {
            formulas << controle.selectionFormula();
            QCOMPARE(QFileInfo(controle.reportFileName()).fileName(), QStringLiteral("FLU001.rpt"));
            const QString pdf = dados->file(QStringLiteral("extrato.pdf"));
            QVERIFY(documento.writePdf(pdf) >= 1);
            textos << pdfParaTexto(pdf);
        });
    ui::queueAnswers({ui::Answer::No});
    // The question comes before the walk that fills in the balances, so a No leaves SALDO_ATUAL
    // Null in each movement as well as printing nothing.
    clica(w, "cmdLista");
    QVERIFY(formulas.isEmpty());
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO WHERE SALDO_ATUAL IS NOT NULL"))
                 .toInt(),
             0);
    ui::queueAnswers({ui::Answer::Yes});
    ui::clearShownMessages();
    clica(w, "cmdLista");
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
    QCOMPARE(ui::shownMessages().at(0).text, QStringLiteral("Confirma a impressão do extrato do período selecionado ?"));
    // Only the start date was typed, so the formula has no upper limit. It is compared as exact
    // text, including the zero-padded month and day.
    QCOMPARE(formulas, QStringList{"{Contas_Tipos.Codigo}='001' AND {Contas_fluxo.DATA}>=Date(2020,03,01)"});
    // Every movement walked, in date and time order.
    QCOMPARE(dados->banco
                 .select(QStringLiteral("SELECT DESCRICAO, SALDO_ANTERIOR, SALDO_ATUAL FROM CONTAS_FLUXO ORDER BY DATA, "
                                        "HORA"))
                 .values,
             QList<QVariantList>({{"SALDO FEVEREIRO", 0.0, 1000.0},
                                  {"VENDA", 1000.0, 1100.0},
                                  {"DEPOSITO", 1100.0, 1150.0},
                                  {"ALUGUEL", 1150.0, 1120.0}}));
    // value(0) gives an empty text when no report was produced, where at(0) would be out of range;
    // the checks below then fail with a message.
    const QString texto = textos.value(0);
    QVERIFY2(!texto.contains(QStringLiteral("SALDO FEVEREIRO")), qPrintable(texto));
    // February is not printed as a line, but its 1000 appears as the balance brought forward.
    QVERIFY2(texto.contains(QStringLiteral("Saldo anterior: 1.000,00")), qPrintable(texto));
    // The running balance is the last amount of each movement's line.
    QStringList ordem;
    // Matches amounts such as 1.100,00: digits and dots, a comma, two digits. A date like
    // 01/03/2020 has no comma and is passed over.
    static const QRegularExpression valor(QStringLiteral("\\d[\\d.]*,\\d\\d"));
    for (const QString &l : texto.split(QLatin1Char('\n')))
        for (const char *d : {"VENDA", "DEPOSITO", "ALUGUEL"})
            if (l.contains(QLatin1String(d))) {
                QString ultimo;
                for (auto it = valor.globalMatch(l); it.hasNext();)
                    ultimo = it.next().captured();
                // Collected in the order the lines come in the text, so the comparison below
                // checks the printed order as well as the balances.
                ordem << QLatin1String(d) + QLatin1Char(' ') + ultimo;
            }
    QVERIFY2(ordem == QStringList({"VENDA 1.100,00", "DEPOSITO 1.150,00", "ALUGUEL 1.120,00"}), qPrintable(texto));

    // "Não-Conciliado": the movements without a reconciliation.
    onModal<frmFiltroFluxos>([](frmFiltroFluxos &d) {
        d.findChild<QComboBox *>(QStringLiteral("cboConcilia"))->setCurrentIndex(2);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
    });
    clica(w, "cmdOpções");
    // The February movement is back, so a new filter replaces the earlier one and does not add to
    // it. DEPOSITO, the reconciled movement, is the one left out.
    QCOMPARE(grade(w)->model()->rowCount(), 3);
    QStringList descricoes;
    for (int r = 0; r < 3; ++r)
        descricoes << linha(w, r).at(3);
    QCOMPARE(descricoes, QStringList({"SALDO FEVEREIRO", "VENDA", "ALUGUEL"}));
    // A cancelled filter changes nothing.
    onModal<frmFiltroFluxos>([](frmFiltroFluxos &d) { QTest::keyClick(&d, Qt::Key_Escape); });
    clica(w, "cmdOpções");
    // Still three, not four: cancelling keeps the filter already in force.
    QCOMPARE(grade(w)->model()->rowCount(), 3);
    // "Selecionar" lists them all again.
    clica(w, "cmdOk");
    QCOMPARE(grade(w)->model()->rowCount(), 4);
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
}

// Prints once with a fault in the middle, once normally without a filter, and once without the
// right to print. The formulas list shows in each case whether a report got as far as the preview.
void TstFrmContasFluxo::extratoSemFiltroEComFalha()
{
    QStringList formulas;
    report::ReportControl::setPreviewHandler(
        [&](const report::ReportControl &controle, const report::ReportDocument &) {
            formulas << controle.selectionFormula();
        });
    QFile::copy(sourceDir() + QStringLiteral("/reports/FLU001.rpt"), dados->file(QStringLiteral("FLU001.rpt")));
    frmContasFluxo w;
    abre(w);
    seleciona(w, "001");
    // A fault in the walk: nothing written, nothing printed, the error reported.
    const QString antes = dumpContas(dados->banco);
    // The fault hits DEPOSITO, second in the walk, when VENDA has already been updated. The data
    // can match the earlier dump only if the whole walk is undone together.
    dados->falhaEm(QStringLiteral("UPDATE"), QStringLiteral("CONTAS_FLUXO"), QStringLiteral("OLD.HORA = '15:30:00'"));
    ui::queueAnswers({ui::Answer::Yes});
    clica(w, "cmdLista");
    QCOMPARE(dados->erros.size(), 1);
    QVERIFY(dados->erros.at(0).startsWith(QStringLiteral("frmContasFluxo - cmdLista_Click")));
    QCOMPARE(dumpContas(dados->banco), antes);
    QVERIFY(formulas.isEmpty());
    // The fault and the reported error must both be cleared, or the next print would fail again
    // and erros() would still show the old message.
    dados->semFalha();
    dados->erros.clear();
    // Without a filter the statement selects the account alone.
    ui::queueAnswers({ui::Answer::Yes});
    clica(w, "cmdLista");
    QVERIFY2(erros().isEmpty(), qPrintable(erros()));
    // The comparison is case-sensitive: the field is spelled CODIGO here, but Codigo when a filter
    // is set.
    QCOMPARE(formulas, QStringList{"{Contas_Tipos.CODIGO}='001'"});
    // Without the right "R" nothing is asked.
    AcessoLiberado::negadas = {QStringLiteral("R")};
    ui::clearShownMessages();
    clica(w, "cmdLista");
    QVERIFY(ui::shownMessages().isEmpty());
    // Still the single formula from the print before, so nothing new reached the preview.
    QCOMPARE(formulas.size(), 1);
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TstFrmContasFluxo)
#include "tst_frmContasFluxo.moc"
