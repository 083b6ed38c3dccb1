#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "ApoioContas.h"
#include "Rotulos.h"
#include "shell/services/Acesso.h"
#include "shell/services/frmBusca.h"
#include "accounts/frmContasTipos.h"

// The accounts register driven as a user drives it, on a data file with the real schema.
class TstFrmContasTipos : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void abreEmOrdemAlfabeticaComTotais();
    void novaContaSegueAOrdem();
    void fechoDuranteEntradaChecaAntes_data();
    void fechoDuranteEntradaChecaAntes();
    void codigoDepoisDe999Recusado();
    void alteraECancela();
    void mensagensSemContas();
    void excluiContaEMovimentos();
    void exclusaoComFalhaNadaMuda();
    void semDireitoNadaAcontece();
    void buscaPelaBuscaRapida();
    void rotuloDaOrdemLevaAsOpcoes();
};

namespace
{

// Null between tests. The destructor clears the global error reporter, the clock and the data
// folder, so the old set must be gone before a new one is built; otherwise its end would undo what
// the new constructor had just set.
std::unique_ptr<DadosGravacao> dados;

// The four totals in a fixed order: count, credits, debits, balance. They are taken as the text on
// screen, so the decimal comma and the two decimals are compared as well.
QStringList totais(QWidget &w)
{
    return {campo(w, "txtLançamentos")->text(), campo(w, "txtCréditos")->text(), campo(w, "txtDébitos")->text(),
            campo(w, "txtSaldo")->text()};
}

// Focus checks hold only in the active window, hence the wait. If it fails, QVERIFY marks the test
// failed and returns from this helper alone; the caller runs on.
void mostra(QWidget &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

void conta(const QString &codigo, const QString &nome)
{
    dados->banco.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES (?, ?)"), {codigo, nome});
}

// Reads the table itself as "code name" texts, by code whatever order the window has chosen; an
// empty list means nothing is stored.
QStringList nomes()
{
    QStringList r;
    for (const QVariantList &l :
         dados->banco.select(QStringLiteral("SELECT CODIGO, NOME FROM CONTAS_TIPOS ORDER BY CODIGO")).values)
        r << l.at(0).toString() + QLatin1Char(' ') + l.at(1).toString();
    return r;
}

} // namespace

void TstFrmContasTipos::initTestCase()
{
    os::installTestEndProgram();
    // Builds the shared template now; later calls return the same file, and each data set copies
    // it. The build switches the program's data folder and then puts it back.
    modeloDados();
}

void TstFrmContasTipos::init()
{
    dados = std::make_unique<DadosGravacao>();
    // The list of denied rights is static and outlives the access object, so what
    // semDireitoNadaAcontece puts there would otherwise apply to any test run after it.
    AcessoLiberado::negadas.clear();
    Tessar::DefineObjAcesso(std::make_unique<AcessoLiberado>());
}

void TstFrmContasTipos::cleanup()
{
    Tessar::DefineObjAcesso(nullptr);
    dados.reset();
}

void TstFrmContasTipos::abreEmOrdemAlfabeticaComTotais()
{
    conta(QStringLiteral("001"), QStringLiteral("ZETA"));
    conta(QStringLiteral("002"), QStringLiteral("ALFA"));
    conta(QStringLiteral("003"), QStringLiteral("MEIO"));
    const QDate d(2024, 5, 1);
    movimento(dados->banco, "002", d, "09:00:00", "C", 100.5);
    movimento(dados->banco, "002", d, "09:00:01", "C", 50);
    movimento(dados->banco, "002", d, "09:00:02", "D", 30.25);
    movimento(dados->banco, "002", d, "09:00:03", QVariant(), 999);
    movimento(dados->banco, "003", d, "09:00:00", "C", 10);
    frmContasTipos w;
    mostra(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Tipos de Contas de Movimentação Financeira"));
    QVERIFY(campo<QRadioButton>(w, "Option2")->isChecked());
    QVERIFY(botao(w, "cmdNovo")->hasFocus());
    QCOMPARE(campo(w, "txtCódigo")->text(), QStringLiteral("002"));
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("ALFA"));
    QCOMPARE(totais(w), QStringList({"3", "150,50", "30,25", "120,25"}));
    // Credits only: debits 0 and the balance equal to the credits.
    QTest::keyClick(&w, Qt::Key_F11);
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("MEIO"));
    QCOMPARE(totais(w), QStringList({"1", "10,00", "0,00", "10,00"}));
    // No movements: zeros.
    QTest::mouseClick(campo<QToolButton>(w, "cmdUltimo"), Qt::LeftButton);
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("ZETA"));
    QCOMPARE(totais(w), QStringList({"0", "0,00", "0,00", "0,00"}));
    QTest::keyClick(&w, Qt::Key_F11);
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("ZETA"));
    // By code.
    QTest::mouseClick(campo<QRadioButton>(w, "Option1"), Qt::LeftButton);
    QCOMPARE(campo(w, "txtCódigo")->text(), QStringLiteral("001"));
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
}

void TstFrmContasTipos::novaContaSegueAOrdem()
{
    conta(QStringLiteral("001"), QStringLiteral("CAIXA"));
    conta(QStringLiteral("009"), QStringLiteral("BANCO"));
    frmContasTipos w;
    mostra(w);
    clica(w, "cmdNovo");
    // The same two buttons serve both states: during an entry cmdNovo becomes the save button and
    // cmdFechar the cancel button, so the captions tell which state the window is in.
    QCOMPARE(botao(w, "cmdNovo")->text(), QStringLiteral("&Gravar"));
    QCOMPARE(botao(w, "cmdFechar")->text(), QStringLiteral("&Cancelar"));
    QVERIFY(!botao(w, "cmdAlterar")->isEnabled());
    QVERIFY(!botao(w, "cmdExcluir")->isEnabled());
    // The highest code plus one, padded to three digits: 009 gives 010. The free 002 is not used
    // to fill the gap.
    QCOMPARE(campo(w, "txtCódigo")->text(), QStringLiteral("010"));
    QVERIFY(campo(w, "txtNome")->hasFocus());
    // Blanks only: refused, the entry stays open.
    QTest::keyClicks(campo(w, "txtNome"), QStringLiteral("   "));
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(ui::shownMessages().size(), 1);
    QCOMPARE(ui::shownMessages().at(0).text, QStringLiteral("Digite o nome da conta !"));
    QCOMPARE(ui::shownMessages().at(0).title, w.windowTitle());
    QVERIFY(campo(w, "txtNome")->hasFocus());
    QCOMPARE(botao(w, "cmdNovo")->text(), QStringLiteral("&Gravar"));
    // The apostrophe must get through the save intact. The name is stored in capitals, while the
    // type and the notes below keep their case.
    digita(campo(w, "txtNome"), QStringLiteral("conta d'avila"));
    // A type typed instead of chosen is kept as typed; Enter moves on, also out of the notes.
    campo<QComboBox>(w, "cboConta")->setFocus();
    QTest::keyClicks(campo<QComboBox>(w, "cboConta"), QStringLiteral("poupanca"));
    QTest::keyClick(campo<QComboBox>(w, "cboConta"), Qt::Key_Return);
    QVERIFY(campo(w, "txtBanco")->hasFocus());
    campo<QPlainTextEdit>(w, "txtAnotações")->setFocus();
    QTest::keyClicks(campo<QPlainTextEdit>(w, "txtAnotações"), QStringLiteral("nota"));
    // A plain text box normally takes Return as a new line; here it leaves the box, and the stored
    // note is checked to be just "nota".
    QTest::keyClick(campo<QPlainTextEdit>(w, "txtAnotações"), Qt::Key_Return);
    QVERIFY(!campo<QPlainTextEdit>(w, "txtAnotações")->hasFocus());
    clica(w, "cmdNovo");
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    QCOMPARE(botao(w, "cmdNovo")->text(), QStringLiteral("&Novo"));
    QCOMPARE(dados->banco.select(QStringLiteral("SELECT NOME, TIPO, OBSERVACOES FROM CONTAS_TIPOS WHERE CODIGO = "
                                                "'010'"))
                 .values,
             QList<QVariantList>({{"CONTA D'AVILA", "poupanca", "nota"}}));
    QCOMPARE(campo(w, "txtCódigo")->text(), QStringLiteral("010"));
    QCOMPARE(totais(w), QStringList({"0", "0,00", "0,00", "0,00"}));
    // The list keeps the order chosen (by name): BANCO, CAIXA, CONTA D'AVILA.
    QTest::keyClick(&w, Qt::Key_F9);
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("BANCO"));
    QTest::keyClick(&w, Qt::Key_F11);
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("CAIXA"));
    QTest::keyClick(&w, Qt::Key_F11);
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("CONTA D'AVILA"));
}

void TstFrmContasTipos::fechoDuranteEntradaChecaAntes_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("grava");
    QTest::newRow("a name: stored, the window closes") << "novo banco" << true;
    QTest::newRow("no name: the message, nothing stored, entry open") << "" << false;
}

void TstFrmContasTipos::fechoDuranteEntradaChecaAntes()
{
    QFETCH(QString, nome);
    QFETCH(bool, grava);
    frmContasTipos w;
    mostra(w);
    clica(w, "cmdNovo");
    QCOMPARE(campo(w, "txtCódigo")->text(), QStringLiteral("001"));
    QTest::keyClicks(campo(w, "txtNome"), nome);
    // The window can refuse to close, so the outcome is read from its visibility: still visible
    // after the refusal, hidden once the entry has been saved.
    w.close();
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    QCOMPARE(w.isVisible(), !grava);
    QCOMPARE(nomes(), grava ? QStringList{"001 NOVO BANCO"} : QStringList{});
    QCOMPARE(ui::shownMessages().size(), grava ? 0 : 1);
    if (!grava) QCOMPARE(botao(w, "cmdNovo")->text(), QStringLiteral("&Gravar"));
}

void TstFrmContasTipos::codigoDepoisDe999Recusado()
{
    conta(QStringLiteral("999"), QStringLiteral("ULTIMA"));
    frmContasTipos w;
    mostra(w);
    clica(w, "cmdNovo");
    // The refusal is a message, not a trapped error, and no entry is opened: the caption stays
    // &Novo and account 999 stays on show.
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    QCOMPARE(ui::shownMessages().size(), 1);
    QCOMPARE(ui::shownMessages().at(0).text,
             QStringLiteral("Não há mais códigos de conta disponíveis: o código 999 já está em uso !"));
    QCOMPARE(botao(w, "cmdNovo")->text(), QStringLiteral("&Novo"));
    QCOMPARE(campo(w, "txtCódigo")->text(), QStringLiteral("999"));
}

void TstFrmContasTipos::alteraECancela()
{
    conta(QStringLiteral("001"), QStringLiteral("CAIXA"));
    frmContasTipos w;
    mostra(w);
    clica(w, "cmdAlterar");
    QCOMPARE(botao(w, "cmdAlterar")->text(), QStringLiteral("&Gravar"));
    QVERIFY(!botao(w, "cmdNovo")->isEnabled());
    digita(campo(w, "txtNome"), QStringLiteral("caixa geral"));
    digita(campo(w, "txtAgência"), QStringLiteral("12a"));
    QTest::keyClick(campo(w, "txtAgência"), Qt::Key_Tab);
    QCOMPARE(campo(w, "txtAgência")->text(), QStringLiteral("12A"));
    clica(w, "cmdAlterar");
    QCOMPARE(nomes(), QStringList{"001 CAIXA GERAL"});
    QCOMPARE(botao(w, "cmdAlterar")->text(), QStringLiteral("&Alterar"));

    // Cancelled: No keeps the entry, Yes drops it.
    clica(w, "cmdAlterar");
    digita(campo(w, "txtNome"), QStringLiteral("outro"));
    // Answers are used in order: No goes to the Escape key, Yes to the click on cmdFechar, which
    // during an edit cancels instead of closing the window.
    ui::queueAnswers({ui::Answer::No, ui::Answer::Yes});
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(ui::shownMessages().at(0).text,
             QStringLiteral("Deseja realmente cancelar a alteração deste registro?"));
    QCOMPARE(botao(w, "cmdAlterar")->text(), QStringLiteral("&Gravar"));
    clica(w, "cmdFechar");
    QCOMPARE(botao(w, "cmdAlterar")->text(), QStringLiteral("&Alterar"));
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("CAIXA GERAL"));
    QCOMPARE(nomes(), QStringList{"001 CAIXA GERAL"});
    QVERIFY(w.isVisible());
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
}

void TstFrmContasTipos::mensagensSemContas()
{
    frmContasTipos w;
    mostra(w);
    clica(w, "cmdAlterar");
    clica(w, "cmdExcluir");
    QCOMPARE(ui::shownMessages().size(), 2);
    QCOMPARE(ui::shownMessages().at(0).text, QStringLiteral("Não há nenhum registro de conta cadastrada!"));
    QCOMPARE(ui::shownMessages().at(1).text,
             QStringLiteral("Não há regisrto de conta cadastrada para que possa ser excluído!"));
    QCOMPARE(ui::shownMessages().at(1).icon, ui::Icon::Information);
}

void TstFrmContasTipos::excluiContaEMovimentos()
{
    conta(QStringLiteral("001"), QStringLiteral("CAIXA"));
    conta(QStringLiteral("002"), QStringLiteral("BANCO"));
    const QDate d(2024, 5, 1);
    movimento(dados->banco, "001", d, "09:00:00", "C", 10);
    // The last argument, 7, is also the code of the cheque inserted below. Deleting the account
    // takes this movement away and must leave the cheque's status at LI.
    movimento(dados->banco, "001", d, "09:00:01", "C", 500, {}, "CLIENTE", "7");
    movimento(dados->banco, "002", d, "09:00:00", "D", 3);
    dados->banco.execute(QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, STATUS, VALOR) VALUES (7, 'LI', 500)"));
    frmContasTipos w;
    mostra(w);
    QTest::keyClick(&w, Qt::Key_F12);
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("CAIXA"));
    ui::queueAnswers({ui::Answer::No});
    clica(w, "cmdExcluir");
    QCOMPARE(ui::shownMessages().at(0).text,
             QStringLiteral("Confirma a exclusão da conta 001 - CAIXA e todos os seus registros dependentes ?"));
    QCOMPARE(ui::shownMessages().at(0).icon, ui::Icon::Question);
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS_FLUXO")).toInt(), 3);
    ui::queueAnswers({ui::Answer::Yes});
    clica(w, "cmdExcluir");
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
    QCOMPARE(nomes(), QStringList{"002 BANCO"});
    QCOMPARE(dados->banco.select(QStringLiteral("SELECT CONTA FROM CONTAS_FLUXO")).values,
             QList<QVariantList>({{"002"}}));
    QCOMPARE(dados->banco.scalar(QStringLiteral("SELECT STATUS FROM CHEQUES_RECEBIDOS")).toString(),
             QStringLiteral("LI"));
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("BANCO"));
    QVERIFY(botao(w, "cmdExcluir")->hasFocus());
}

void TstFrmContasTipos::exclusaoComFalhaNadaMuda()
{
    conta(QStringLiteral("001"), QStringLiteral("CAIXA"));
    movimento(dados->banco, "001", QDate(2024, 5, 1), "09:00:00", "C", 10);
    const QString antes = dumpContas(dados->banco);
    // The trigger refuses the delete in CONTAS_TIPOS alone, while one in CONTAS_FLUXO still works.
    // Both must stand or fall together, or the movement could vanish while its account stays.
    dados->falhaEm(QStringLiteral("DELETE"), QStringLiteral("CONTAS_TIPOS"));
    frmContasTipos w;
    mostra(w);
    ui::queueAnswers({ui::Answer::Yes});
    clica(w, "cmdExcluir");
    QCOMPARE(dados->erros.size(), 1);
    // The reporter stores the context followed by a colon and the error text, so only the start is
    // compared.
    QVERIFY(dados->erros.at(0).startsWith(QStringLiteral("frmContasTipos - cmdExcluir_Click")));
    QCOMPARE(dumpContas(dados->banco), antes);
    dados->semFalha();
}

void TstFrmContasTipos::semDireitoNadaAcontece()
{
    conta(QStringLiteral("001"), QStringLiteral("CAIXA"));
    // Account 001 is on file, so silence from cmdAlterar and cmdExcluir cannot come from an empty
    // table, which would have given a message. The Insert key is tried along with the buttons.
    AcessoLiberado::negadas = {QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("E")};
    frmContasTipos w;
    mostra(w);
    clica(w, "cmdNovo");
    QTest::keyClick(&w, Qt::Key_Insert);
    clica(w, "cmdAlterar");
    clica(w, "cmdExcluir");
    QVERIFY(ui::shownMessages().isEmpty());
    QCOMPARE(botao(w, "cmdNovo")->text(), QStringLiteral("&Novo"));
    QCOMPARE(botao(w, "cmdAlterar")->text(), QStringLiteral("&Alterar"));
    QCOMPARE(nomes(), QStringList{"001 CAIXA"});
}

// The search fills the shared request and opens the quick search through its one seam; its
// answer moves the register to the account chosen, and no choice leaves it where it stands.
void TstFrmContasTipos::buscaPelaBuscaRapida()
{
    conta(QStringLiteral("001"), QStringLiteral("ZETA"));
    conta(QStringLiteral("002"), QStringLiteral("ALFA"));
    conta(QStringLiteral("003"), QStringLiteral("MEIO"));
    struct Restaura {
        std::function<void(QWidget *)> abre = busca::Abre();
        ~Restaura() { busca::Abre() = abre; }
    } restaura;
    frmContasTipos w;
    mostra(w);
    QStringList pedidos;
    QString resposta = QStringLiteral("Codigo = '003'");
    busca::Abre() = [&](QWidget *pai) {
        QCOMPARE(pai, &w);
        QCOMPARE(Tessar::RetornoBusca, Tessar::NadaEscolhido);
        QString p = Tessar::TabelaBusca + QStringLiteral(" ") + QString::number(Tessar::NumCamposBusca);
        for (int i = 0; i < Tessar::NumCamposBusca; ++i) {
            const Tessar::CampoBusca &c = Tessar::CamposBusca[size_t(i)];
            p += QStringLiteral(" ") + c.Titulo + QStringLiteral("/") + c.Campo + QStringLiteral("/") + c.Tamanho;
        }
        QCOMPARE(Tessar::BancoBusca, Tessar::ArquivoDados());
        pedidos << p;
        Tessar::RetornoBusca = resposta;
    };
    botao(w, "cmdBuscar")->click();
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("MEIO"));
    resposta = Tessar::NadaEscolhido;
    botao(w, "cmdBuscar")->click();
    QCOMPARE(campo(w, "txtNome")->text(), QStringLiteral("MEIO"));
    QCOMPARE(pedidos, QStringList(2, QStringLiteral("Contas_Tipos 2 Conta/Nome/50 Código/Codigo/3")));
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
}

// "&Ordenamento:" shows no "&", and Alt+O goes to the order options.
void TstFrmContasTipos::rotuloDaOrdemLevaAsOpcoes()
{
    conta(QStringLiteral("001"), QStringLiteral("ZETA"));
    conta(QStringLiteral("002"), QStringLiteral("ALFA"));
    frmContasTipos w;
    mostra(w);
    QCOMPARE(rotulosComEComercial(w), QStringList());
    QTest::keyClick(&w, Qt::Key_O, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), campo<QRadioButton>(w, "Option1"));
    QVERIFY2(dados->erros.isEmpty(), qPrintable(dados->erros.join('\n')));
}

QTEST_MAIN(TstFrmContasTipos)
#include "tst_frmContasTipos.moc"
