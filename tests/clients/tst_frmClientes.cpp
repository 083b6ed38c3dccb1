/*
 * Drives the clients window through its own widgets, with keys, clicks and focus moves, and
 * compares what comes out: the rows of CLIENTES, the messages shown, the title, the focus and the
 * printed reports. For each case, init builds a fresh database with two clients, ANA and BRUNO,
 * and cleanup takes back the process-wide hooks that the case may have replaced. Messages pile up
 * until they are cleared, so a comparison covers all those since the last clear. An answer to a
 * question, or the handling of a modal dialog, is arranged before the click or key that brings it
 * up.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "Pdf.h"
#include "Filho.h"
#include "GravacaoApoio.h"
#include "Modal.h"
#include "platform/access/ControleAcesso.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDocument.h"
#include "platform/widgets/Leitura.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/Navegador.h"
#include "shell/services/Acesso.h"
#include "shell/services/frmBusca.h"
#include "cheques/frmChequesRecebidos.h"
#include "clients/Clientes.h"
#include "clients/Foto.h"
#include "clients/frmClientes.h"

namespace
{

// Grants or denies every right alike, whatever is asked. The switch is static because the object
// itself is handed over to Tessar::DefineObjAcesso in init, which leaves the cases no pointer to
// it.
struct AcessoDeTeste : useraccess::ControleAcesso {
    static inline bool nega = false;
    bool TemPermissao(const QString &, const QString &) override { return !nega; }
};

QPushButton *botao(const QWidget &w, const char *nome)
{
    return filho<QPushButton>(w, nome);
}

// Focus moves and key events count on an active window, so this waits for activation before a case
// goes on. It returns void because QVERIFY leaves by a bare return.
void mostra(QWidget &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Types into a box as the user does: focus, select what it holds, keys.
void digita(QWidget *caixa, const QString &texto)
{
    caixa->setFocus(Qt::TabFocusReason);
    // An editable combo box takes its keys in its inner line edit. Typing replaces the selected
    // text, but an empty text sends no key at all, so Delete is pressed to empty the box in that
    // case.
    if (auto *combo = qobject_cast<QComboBox *>(caixa)) {
        combo->lineEdit()->selectAll();
        if (texto.isEmpty()) QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(combo->lineEdit(), texto);
        return;
    }
    // The delete empties the box, and home then puts the cursor at the first position, so that in
    // a masked box the typing fills the mask from its start. Other widgets, such as the notes,
    // skip this and receive the keys at their cursor with their text kept.
    if (auto *linha = qobject_cast<QLineEdit *>(caixa)) {
        linha->selectAll();
        QTest::keyClick(linha, Qt::Key_Delete);
        linha->home(false);
    }
    QTest::keyClicks(caixa, texto);
}

// Leaves the focused box for another, as a Tab does.
void sai(QWidget *para)
{
    // Moving the focus runs what the box being left does on leaving, such as turning "j" into "J".
    // The events are then processed so that anything posted by the move is done before the next
    // check.
    para->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Keeps Null apart from an empty text: a CPF never filled in reads "<Null>", as in the rows
// inserted by init, while one saved blank by the window reads as nothing after "CPF=".
QString valor(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("<Null>");
}

// The columns a case compares, of every client in code order.
QString clientes_(db::Database &banco)
{
    // The column order here is the order in the expected texts, so a column added or moved must
    // change Nulos, AnaBruno and the rows of entrada_data as well.
    const db::Rows r = banco.select(QStringLiteral(
        "SELECT CODIGO, TIPO, NOME, CPF, LIMITE, FOTO, INTERNET, C_TELEFONE, C_FAX, C_CELULAR FROM CLIENTES "
        "ORDER BY CODIGO"));
    QStringList linhas;
    for (const QVariantList &l : r.values) {
        // One client becomes one line, such as "CODIGO=00000001|TIPO=F|NOME=ANA|...". Upper-casing
        // the column names makes the comparison independent of the case in which they are
        // returned.
        QStringList c;
        for (int i = 0; i < r.columns.size(); ++i)
            c << r.columns.at(i).toUpper() + QLatin1Char('=') + valor(l.at(i));
        linhas << c.join(QLatin1Char('|'));
    }
    return linhas.join(QLatin1Char('\n'));
}

// The texts of the messages shown since the last clear, oldest first; aberturaENavegacao relies on
// that order when it compares two at once.
QStringList textos()
{
    QStringList r;
    for (const ui::ShownMessage &m : ui::shownMessages())
        r << m.text;
    return r;
}

// The tail shared by the expected rows: the last five columns of the select in clientes_, in the
// same order.
const QString Nulos = QStringLiteral("FOTO=<Null>|INTERNET=<Null>|C_TELEFONE=<Null>|C_FAX=<Null>|C_CELULAR=<Null>");
// What clientes_ returns right after init, and so also after any entry that was refused or
// cancelled. It must stay below Nulos, because constants of one file are initialised in the order
// they are written.
const QString AnaBruno =
    QStringLiteral("CODIGO=00000001|TIPO=F|NOME=ANA|CPF=<Null>|LIMITE=<Null>|") + Nulos +
    QStringLiteral("\nCODIGO=00000002|TIPO=J|NOME=BRUNO D'ÁVILA|CPF=<Null>|LIMITE=1000|") + Nulos;

} // namespace

// The fixture of the clients window's cases. Qt Test calls init and cleanup around each case, and
// around each data row of entrada, so no case sees rows or files left by another; cleanup also
// runs when a check has ended the case early.
class tst_frmClientes : public QObject
{
    Q_OBJECT
    std::unique_ptr<DadosGravacao> d;

  private slots:
    void init()
    {
        // The moment given here is the one that the notes are stamped with in anotacoesETeclas, so
        // the two must change together.
        d = std::make_unique<DadosGravacao>(QDateTime(QDate(2026, 12, 5), QTime(9, 7, 3)));
        // The reports are copied into the case's own folder, from which fichaEcheques gets
        // cli001.rpt and che006.rpt.
        const QDir rel(sourceDir() + QStringLiteral("/reports"));
        for (const QString &n : rel.entryList({QStringLiteral("*.rpt")}, QDir::Files))
            QFile::copy(rel.filePath(n), d->file(n));
        const QString sql = QStringLiteral("INSERT INTO CLIENTES (CODIGO, TIPO, NOME, LIMITE) VALUES (?, ?, ?, ?)");
        // ANA is a person with a Null limit and BRUNO a company with a limit of 1000, so both
        // document masks and both states of the limit are there from the start. The apostrophe in
        // BRUNO's name checks that quoting holds in the save, the messages and the reports.
        d->banco.execute(sql, {"00000001", "F", "ANA", QVariant()});
        d->banco.execute(sql, {"00000002", "J", "BRUNO D'ÁVILA", 1000.0});
        Tessar::DefineObjAcesso(std::make_unique<AcessoDeTeste>());
        // The switch is static and outlives the case, so it is set back here in case an earlier
        // one ended while it was denying.
        AcessoDeTeste::nega = false;
    }
    void cleanup()
    {
        // Handlers set by the cases capture their local variables by reference, so they must not
        // outlive the case.
        report::ReportControl::setPreviewHandler({});
        // Puts back the real search dialog, which exclusaoEBusca replaces with functions that
        // answer at once.
        busca::Abre() = [](QWidget *p) {
            frmBusca b(p);
            b.exec();
        };
        Tessar::DefineObjAcesso(nullptr);
        d.reset();
    }

    void entrada_data();
    void entrada();
    void fechoComFalha();
    void fechoGrava();
    void aberturaENavegacao();
    void faceDeConsultaLegivel();
    void alteracaoECancelamento();
    void exclusaoEBusca();
    void fichaEcheques();
    void anotacoesETeclas();
    void mascaraETabulacao();
    void foto();
    void fotoLimpaEGrava();
    void chequeDoClienteCriado();
};

// Each row is one attempt to enter a client. A row expects either a message and no new line, or no
// message and one new line, and entrada works out the button's caption and the focus from which of
// the two it is.
void tst_frmClientes::entrada_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<bool>("orfao");   // a cheque names the code 00000007, whose client was deleted
    QTest::addColumn<QString>("aviso"); // the message of "&Gravar"; empty: stored
    QTest::addColumn<QString>("linha"); // the new client's row; empty: nothing stored
    QTest::addColumn<QString>("legenda");
    // Empty text, used for "no message" and for "nothing stored".
    const QString nada;
    // Typed in lower case and stored in capitals, with the document stored as its mask shows it:
    // 11144477735 becomes 111.444.777-35. The limit is never typed and is stored as 0, not Null.
    QTest::newRow("pessoa, maiúsculas") << "f" << "ana souza" << "11144477735" << false << nada
        << "CODIGO=00000003|TIPO=F|NOME=ANA SOUZA|CPF=111.444.777-35|LIMITE=0|" + Nulos
        << "Arquivo de Clientes - 00000003 - ANA SOUZA";
    QTest::newRow("empresa") << "j" << "acme ltda" << "11222333000181" << false << nada
        << "CODIGO=00000003|TIPO=J|NOME=ACME LTDA|CPF=11.222.333/0001-81|LIMITE=0|" + Nulos
        << "Arquivo de Clientes - 00000003 - ACME LTDA";
    // The highest client code is 00000002, but the cheque names 00000007, so the new client must
    // get 00000008 and not inherit that cheque. The row also shows that a blank CPF is accepted.
    QTest::newRow("código após cheque órfão") << "F" << "CARLOS" << "" << true << nada
        << "CODIGO=00000008|TIPO=F|NOME=CARLOS|CPF=|LIMITE=0|" + Nulos << "Arquivo de Clientes - 00000008 - CARLOS";
    QTest::newRow("sem nome") << "F" << "" << "" << false << clientes::MsgNome << nada << clientes::Titulo;
    // A name made only of spaces counts as no name.
    QTest::newRow("nome em branco") << "F" << "   " << "" << false << clientes::MsgNome << nada << clientes::Titulo;
    QTest::newRow("tipo X") << "X" << "ANA" << "" << false << clientes::MsgTipo << nada << clientes::Titulo;
    QTest::newRow("sem tipo") << "" << "ANA" << "" << false << clientes::MsgTipo << nada << clientes::Titulo;
    // Differs from the accepted 11144477735 only in its last check digit.
    QTest::newRow("CPF inválido") << "F" << "ANA" << "11144477736" << false << clientes::MsgCpfInvalido << nada
                                  << clientes::Titulo;
    // Seven digits of the eleven are refused, although none at all would pass.
    QTest::newRow("CPF parcial") << "F" << "ANA" << "1114447" << false << clientes::MsgCpfInvalido << nada
                                 << clientes::Titulo;
    QTest::newRow("CNPJ inválido") << "J" << "ACME" << "11222333000182" << false << clientes::MsgCnpjInvalido
                                   << nada << clientes::Titulo;
}

// A new client as the user types it; "&Gravar" is pressed by its shortcut, so the CPF/CNPJ box
// is never left and its own check never runs: the save's checks alone decide.
void tst_frmClientes::entrada()
{
    QFETCH(QString, tipo);
    QFETCH(QString, nome);
    QFETCH(QString, cpf);
    QFETCH(bool, orfao);
    QFETCH(QString, aviso);
    QFETCH(QString, linha);
    QFETCH(QString, legenda);
    // The cheque goes in before the window opens, so it is there by the time "&Novo" works out the
    // code.
    if (orfao)
        d->banco.execute(QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL) VALUES (1, '00000007')"));
    frmClientes w;
    mostra(w);
    botao(w, "cmdNovo")->click();
    // While an entry is open, "&Novo" turns into "&Gravar": the same button starts the entry and
    // saves it. The type starts as "F".
    QCOMPARE(botao(w, "cmdNovo")->text(), QStringLiteral("&Gravar"));
    QCOMPARE(w.windowTitle(), clientes::Titulo);
    QCOMPARE(filho<QComboBox>(w, "cboTipo")->currentText(), QStringLiteral("F"));
    digita(filho(w, "cboTipo"), tipo);
    // Leaving the type box makes a typed "f" or "j" a capital and sets the mask, which must happen
    // before the document is typed.
    sai(filho(w, "txtNome"));
    digita(filho(w, "txtNome"), nome);
    sai(filho(w, "txtCNPJ"));
    QTest::keyClicks(filho(w, "txtCNPJ"), cpf);
    // Drops whatever the moves between the boxes may have shown, so that only the messages of the
    // save are compared.
    ui::clearShownMessages();
    botao(w, "cmdNovo")->click();
    QVERIFY2(d->erros.isEmpty(), qPrintable(d->erros.join('\n')));
    QCOMPARE(textos(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
    // A refused save must leave the table exactly as init made it. A stored client comes last
    // because its code is the highest.
    QCOMPARE(clientes_(d->banco), linha.isEmpty() ? AnaBruno : AnaBruno + QLatin1Char('\n') + linha);
    QCOMPARE(w.windowTitle(), legenda);
    QCOMPARE(botao(w, "cmdNovo")->text(), aviso.isEmpty() ? QStringLiteral("&Novo") : QStringLiteral("&Gravar"));
    if (!aviso.isEmpty()) {
        // A refusal puts the focus in the box that its message is about; both document messages
        // point to txtCNPJ. If that box has a focus proxy, Qt gives the focus to the proxy, so the
        // proxy is what must be compared.
        const char *foco = aviso == clientes::MsgNome ? "txtNome" : aviso == clientes::MsgTipo ? "cboTipo" : "txtCNPJ";
        QCOMPARE(QApplication::focusWidget(), filho(w, foco)->focusProxy() ? filho(w, foco)->focusProxy()
                                                                          : filho(w, foco));
    }
}

// The close box during an entry runs the checks first: a failing one keeps the window open in
// entry mode with nothing stored.
void tst_frmClientes::fechoComFalha()
{
    frmClientes w;
    mostra(w);
    botao(w, "cmdNovo")->click();
    // close() returns false when the window refuses to close.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(textos(), QStringList{clientes::MsgNome});
    QCOMPARE(botao(w, "cmdNovo")->text(), QStringLiteral("&Gravar"));
    QCOMPARE(clientes_(d->banco), AnaBruno);

    // An invalid CPF also keeps it open; Esc then asks the cancel question, and No keeps the entry.
    digita(filho(w, "txtNome"), QStringLiteral("ZECA"));
    sai(filho(w, "txtCNPJ"));
    QTest::keyClicks(filho(w, "txtCNPJ"), QStringLiteral("12345678900"));
    ui::clearShownMessages();
    QVERIFY(!w.close());
    QCOMPARE(textos(), QStringList{clientes::MsgCpfInvalido});
    ui::clearShownMessages();
    // Queued first because the question is put and answered within the key press that follows.
    ui::queueAnswers({ui::Answer::No});
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(textos(), QStringList{clientes::PerguntaCancelar});
    QVERIFY(w.isVisible());
    QCOMPARE(clientes_(d->banco), AnaBruno);
}

// With the checks passed, the close box stores the row and closes; what it stores is what leaving
// each box makes of it, the box left by a correction's move and the box still holding the focus too.
void tst_frmClientes::fechoGrava()
{
    frmClientes w;
    mostra(w);
    botao(w, "cmdNovo")->click();
    // Typed in lower case and not left by hand: it is the refused close that moves the focus to
    // the name and so makes this box tidy its text.
    digita(filho(w, "txtBairro"), QStringLiteral("vila nova"));
    QVERIFY(!w.close());
    QCOMPARE(textos(), QStringList{clientes::MsgNome});
    QVERIFY(filho(w, "txtNome")->hasFocus());
    // The keys go straight to the name, which the refusal has just focused. The box still has the
    // focus when the window closes, and yet ZECA must be stored in capitals.
    QTest::keyClicks(filho(w, "txtNome"), QStringLiteral("zeca"));
    QVERIFY(w.close());
    QCOMPARE(clientes_(d->banco),
             AnaBruno + QStringLiteral("\nCODIGO=00000003|TIPO=F|NOME=ZECA|CPF=|LIMITE=0|") + Nulos);
    // BAIRRO is not among the columns of clientes_, so it is read on its own.
    QCOMPARE(d->banco.select(QStringLiteral("SELECT BAIRRO FROM CLIENTES WHERE CODIGO = '00000003'")).at(0, QStringLiteral("BAIRRO")).toString(),
             QStringLiteral("VILA NOVA"));
}

// The window opens in name order at the first client by name; the navigator moves; the order
// options change the order; an empty file gives code 1.
void tst_frmClientes::aberturaENavegacao()
{
    // The highest code gets the first name, so the two orders differ: by name the codes run 3, 1,
    // 2, and by code 1, 2, 3.
    d->banco.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, TIPO, NOME) VALUES ('00000003', 'F', 'AARAO')"));
    {
        frmClientes w;
        mostra(w);
        QVERIFY(filho<QRadioButton>(w, "Option2")->isChecked());
        QCOMPARE(w.windowTitle(), QStringLiteral("Arquivo de Clientes - 00000003 - AARAO"));
        QVERIFY(ui::emSomenteLeitura(filho(w, "fraCadastro")));
        QVERIFY(filho<QPlainTextEdit>(w, "txtAnotacoes")->isReadOnly());
        auto *nav = filho<ui::Navegador>(w, "Data1");
        nav->proximo();
        QCOMPARE(filho<QLineEdit>(w, "txtNome")->text(), QStringLiteral("ANA"));
        // The last by name is BRUNO, a company, so the label, the mask and the formatted limit
        // must all change with the row.
        nav->ultimo();
        QCOMPARE(filho<QLineEdit>(w, "txtCodigo")->text(), QStringLiteral("00000002"));
        QCOMPARE(filho<QLabel>(w, "lblCNPJ")->text(), QStringLiteral("&CNPJ"));
        QCOMPARE(filho<ui::MaskedEdit>(w, "txtCNPJ")->mask(), QStringLiteral("##.###.###/####-##"));
        QCOMPARE(filho<QLineEdit>(w, "txtValorFace")->text(), QStringLiteral("R$ 1.000,00"));
        // Option1 orders by code, and the window goes to the first client in that order.
        filho<QRadioButton>(w, "Option1")->click();
        QCOMPARE(filho<QLineEdit>(w, "txtCodigo")->text(), QStringLiteral("00000001"));
        QCOMPARE(filho<QLabel>(w, "lblNome")->text(), QStringLiteral("&Nome"));
    }
    d->banco.execute(QStringLiteral("DELETE FROM CLIENTES"));
    frmClientes w;
    mostra(w);
    QCOMPARE(w.windowTitle(), clientes::Titulo);
    botao(w, "cmdAlterar")->click();
    botao(w, "cmdExcluir")->click();
    QCOMPARE(textos(), QStringList({clientes::MsgSemRegistroAlteracao, clientes::MsgSemRegistroExclusao}));
    // With no client to print, neither report button may reach the preview.
    int previas = 0;
    report::ReportControl::setPreviewHandler([&](const auto &, const auto &) { ++previas; });
    botao(w, "cmdFicha")->click();
    botao(w, "cmdCheques")->click();
    QCOMPARE(previas, 0);
    botao(w, "cmdNovo")->click();
    QCOMPARE(filho<QLineEdit>(w, "txtCodigo")->text(), QStringLiteral("00000001"));
}

// Browsing reads in the normal colours: the boxes are enabled but read-only and out of the focus
// (Tab from "&Novo" never lands in one), the photograph is not greyed; "&Alterar" makes them boxes again.
void tst_frmClientes::faceDeConsultaLegivel()
{
    frmClientes w;
    mostra(w);
    // A sample of the boxes, checked twice: read-only while browsing and open to typing after
    // "&Alterar".
    const char *caixas[] = {"txtNome", "txtCNPJ", "txtCidade", "txtContato", "Text1"};
    for (const char *nome : caixas) {
        auto *c = filho<QLineEdit>(w, nome);
        QVERIFY2(c->isEnabled() && c->isReadOnly() && c->focusPolicy() == Qt::NoFocus, nome);
    }
    auto *tipo = filho<QComboBox>(w, "cboTipo");
    QVERIFY(tipo->isEnabled() && tipo->focusPolicy() == Qt::NoFocus);
    QVERIFY(filho(w, "imgfoto")->isEnabled() && filho(w, "lblstatusfoto")->isEnabled());
    QVERIFY(!botao(w, "cmdfoto")->isEnabled());
    botao(w, "cmdNovo")->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 12; ++i) {
        // The focused widget is asked for again on each pass, since each Tab may have moved the
        // focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(!qobject_cast<QLineEdit *>(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget()->objectName()));
    }
    botao(w, "cmdAlterar")->click();
    for (const char *nome : caixas) {
        auto *c = filho<QLineEdit>(w, nome);
        QVERIFY2(!c->isReadOnly() && c->focusPolicy() != Qt::NoFocus, nome);
    }
    QVERIFY(botao(w, "cmdfoto")->isEnabled());
    // The code identifies the row, so it stays read-only even while the client is edited.
    QVERIFY(filho<QLineEdit>(w, "txtCodigo")->isReadOnly());
}

// Editing keeps the code and rewrites the row; cancelling a new client uses up no code.
void tst_frmClientes::alteracaoECancelamento()
{
    // The values are stored with their punctuation, as the masks show them, so that a save which
    // lost or doubled it would show up below.
    d->banco.execute(QStringLiteral("UPDATE CLIENTES SET CPF = '111.444.777-35', CEP = '01310-100', "
                                    "TELEFONE = '(11) 3456-7890', NASCIMENTO = ? WHERE CODIGO = '00000001'"),
                     {QDate(1980, 3, 5)});
    frmClientes w;
    mostra(w);
    botao(w, "cmdAlterar")->click();
    QCOMPARE(botao(w, "cmdAlterar")->text(), QStringLiteral("&Gravar"));
    QVERIFY(!botao(w, "cmdNovo")->isEnabled());
    QVERIFY(!botao(w, "cmdExcluir")->isEnabled());
    QVERIFY(botao(w, "cmdCheques")->isEnabled());
    digita(filho(w, "txtNome"), QStringLiteral("ana maria"));
    sai(filho(w, "txtCidade"));
    // The e-mail address keeps its small letters, unlike the name, which is stored in capitals.
    digita(filho(w, "Text1"), QStringLiteral("ana@exemplo.com.br"));
    // Typed with a decimal comma and stored as the number 2500.5, though the box still has the
    // focus when "&Gravar" is clicked.
    digita(filho(w, "txtValorFace"), QStringLiteral("2500,5"));
    botao(w, "cmdAlterar")->click();
    QVERIFY2(d->erros.isEmpty(), qPrintable(d->erros.join('\n')));
    QCOMPARE(w.windowTitle(), QStringLiteral("Arquivo de Clientes - 00000001 - ANA MARIA"));
    // What the masked boxes showed is stored back unchanged.
    const db::Rows r = d->banco.select(QStringLiteral(
        "SELECT NOME, INTERNET, LIMITE, CPF, CEP, TELEFONE, NASCIMENTO FROM CLIENTES WHERE CODIGO = '00000001'"));
    QCOMPARE(r.values, QList<QVariantList>({{"ANA MARIA", "ana@exemplo.com.br", 2500.5, "111.444.777-35",
                                             "01310-100", "(11) 3456-7890", QDate(1980, 3, 5)}}));

    botao(w, "cmdNovo")->click();
    QCOMPARE(filho<QLineEdit>(w, "txtCodigo")->text(), QStringLiteral("00000003"));
    digita(filho(w, "txtNome"), QStringLiteral("DESISTENTE"));
    // During an entry cmdFechar cancels it instead of closing the window. It asks first, and with
    // Yes its caption goes back to "&Fechar".
    ui::queueAnswers({ui::Answer::Yes});
    botao(w, "cmdFechar")->click();
    QCOMPARE(botao(w, "cmdFechar")->text(), QStringLiteral("&Fechar"));
    QVERIFY(filho(w, "fraOrdem")->isEnabled());
    QCOMPARE(d->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 2);
    // Code 00000003 was shown but never stored, so the next new client gets it again.
    botao(w, "cmdNovo")->click();
    QCOMPARE(filho<QLineEdit>(w, "txtCodigo")->text(), QStringLiteral("00000003"));
}

// Deleting removes the client's row only; the search finds a client by its chosen code.
void tst_frmClientes::exclusaoEBusca()
{
    d->banco.execute(QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL) VALUES (1, '00000001')"));
    frmClientes w;
    mostra(w);
    // Replaces the search dialog. It checks the fields offered by the window, CPF being the third
    // of four, and leaves the choice in RetornoBusca as a condition on Codigo, which the window
    // uses to find the client.
    busca::Abre() = [](QWidget *) {
        QCOMPARE(Tessar::NumCamposBusca, std::int16_t(4));
        QCOMPARE(Tessar::CamposBusca[2].Campo, QStringLiteral("CPF"));
        Tessar::RetornoBusca = QStringLiteral("Codigo = '00000002'");
    };
    botao(w, "cmdBuscar")->click();
    QCOMPARE(filho<QLineEdit>(w, "txtCodigo")->text(), QStringLiteral("00000002"));
    ui::queueAnswers({ui::Answer::No});
    botao(w, "cmdExcluir")->click();
    QCOMPARE(textos(), QStringList{clientes::PerguntaExclusao("00000002", "BRUNO D'ÁVILA")});
    QCOMPARE(d->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 2);
    // The second search goes to client 1, whose deletion is then confirmed. The cheque in his name
    // must stay, and the window must move on to client 2, the one left.
    busca::Abre() = [](QWidget *) { Tessar::RetornoBusca = QStringLiteral("Codigo = '00000001'"); };
    botao(w, "cmdBuscar")->click();
    ui::queueAnswers({ui::Answer::Yes});
    botao(w, "cmdExcluir")->click();
    QCOMPARE(d->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 1);
    QCOMPARE(d->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CHEQUES_RECEBIDOS")).toInt(), 1);
    QCOMPARE(filho<QLineEdit>(w, "txtCodigo")->text(), QStringLiteral("00000002"));
    // The next code passes the deleted client's, whose cheque stays.
    botao(w, "cmdNovo")->click();
    QCOMPARE(filho<QLineEdit>(w, "txtCodigo")->text(), QStringLiteral("00000003"));
}

// The card and the sum of cheques select the current client; "&Cheques" asks for the right "R".
void tst_frmClientes::fichaEcheques()
{
    d->banco.execute(QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, SACADO, CHEQUE, VALOR, "
                                    "STATUS) VALUES (1, '00000002', 'SACADO UM', '000123', 150.25, 'AB')"));
    frmClientes w;
    mostra(w);
    filho<ui::Navegador>(w, "Data1")->ultimo();
    QStringList vistos;
    // Each preview adds two entries: first the report's file name, selection and title joined by
    // "|", then the text of the PDF written from it.
    report::ReportControl::setPreviewHandler([&](const report::ReportControl &c, const report::ReportDocument &doc) {
        const QString pdf = d->file(QStringLiteral("r.pdf"));
        doc.writePdf(pdf);
        vistos << QFileInfo(c.reportFileName()).fileName() + QLatin1Char('|') + c.selectionFormula() +
                      QLatin1Char('|') + c.windowTitle();
        vistos << pdfParaTexto(pdf);
    });
    botao(w, "cmdFicha")->click();
    QVERIFY2(d->erros.isEmpty(), qPrintable(d->erros.join('\n')));
    QCOMPARE(vistos.value(0),
             QStringLiteral("cli001.rpt|{CLIENTES.CODIGO}= '00000002'|Arquivo de Clientes - 00000002 - BRUNO D'ÁVILA"));
    QVERIFY(vistos.value(1).contains(QStringLiteral("BRUNO D'ÁVILA")));
    // The other client must not be printed, which shows that the selection was applied to the data
    // and not merely set.
    QVERIFY(!vistos.value(1).contains(QStringLiteral("ANA")));
    // Emptied so that the next report's entries are again at 0 and 1.
    vistos.clear();
    // Without the right, the button does nothing visible: no preview, no question and no message.
    AcessoDeTeste::nega = true;
    botao(w, "cmdCheques")->click();
    QVERIFY(vistos.isEmpty());
    QVERIFY(ui::shownMessages().isEmpty());
    AcessoDeTeste::nega = false;
    ui::queueAnswers({ui::Answer::Yes});
    botao(w, "cmdCheques")->click();
    QCOMPARE(textos(), QStringList{clientes::PerguntaCheques});
    // The formula is compared character by character, and unlike the card's it has no space after
    // the equals sign.
    QCOMPARE(vistos.value(0), QStringLiteral("che006.rpt|{CHEQUES_RECEBIDOS.RESPONSAVEL}='00000002'|Arquivo de "
                                             "Clientes - 00000002 - BRUNO D'ÁVILA"));
    QVERIFY(vistos.value(1).contains(QStringLiteral("000123")));
    QVERIFY(vistos.value(1).contains(QStringLiteral("150,25")));
}

// The notes stamp only in entry mode; Enter moves on except in the notes; the tabs follow the focus.
void tst_frmClientes::anotacoesETeclas()
{
    frmClientes w;
    mostra(w);
    auto *notas = filho<QPlainTextEdit>(w, "txtAnotacoes");
    // While browsing, the stamp button must leave the notes as they are.
    botao(w, "cmdInserirDataHora")->click();
    QCOMPARE(notas->toPlainText(), QString());
    botao(w, "cmdAlterar")->click();
    auto *abas = filho<QTabWidget>(w, "SSTab1");
    // The contact name is on the second tab, so giving it the focus must bring that tab to the
    // front.
    filho(w, "txtContato")->setFocus(Qt::TabFocusReason);
    QCOMPARE(abas->currentIndex(), 1);
    botao(w, "cmdInserirDataHora")->click();
    QCOMPARE(notas->toPlainText(),
             QStringLiteral("\n\n05/dez/2026 - 09:07:03\n") + QString(82, QLatin1Char('-')));
    notas->setFocus(Qt::TabFocusReason);
    QTest::keyClick(notas, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), notas);
    filho(w, "txtNome")->setFocus(Qt::TabFocusReason);
    QCOMPARE(abas->currentIndex(), 0);
    QTest::keyClick(filho(w, "txtNome"), Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != filho(w, "txtNome"));
    // "j" typed and left becomes "J" with the company mask.
    digita(filho(w, "cboTipo"), QStringLiteral("j"));
    sai(filho(w, "txtNome"));
    QCOMPARE(filho<QComboBox>(w, "cboTipo")->currentText(), QStringLiteral("J"));
    QCOMPARE(filho<QLabel>(w, "lblIE")->text(), QStringLiteral("&Inscrição Estadual"));
    // An invalid CNPJ left by the focus: its message and the focus back.
    digita(filho(w, "txtCNPJ"), QStringLiteral("11222333000182"));
    ui::clearShownMessages();
    sai(filho(w, "txtIE"));
    QCOMPARE(textos(), QStringList{clientes::MsgCnpjInvalido});
    QCOMPARE(QApplication::focusWidget(), filho(w, "txtCNPJ"));
}

// Switching the type re-masks the document box keeping its digits in order; Tab and Enter through
// the boxes of a new client turn to "Informações Adicionais" at the contact name, and back.
void tst_frmClientes::mascaraETabulacao()
{
    frmClientes w;
    mostra(w);
    botao(w, "cmdNovo")->click();
    digita(filho(w, "cboTipo"), QStringLiteral("J"));
    sai(filho(w, "txtNome"));
    auto *documento = filho<ui::MaskedEdit>(w, "txtCNPJ");
    documento->setText(QStringLiteral("11222333000181"));
    QCOMPARE(documento->text(), QStringLiteral("11.222.333/0001-81"));
    // From company to person, the mask shrinks from 14 digits to 11: of 11222333000181 the first
    // eleven, 11222333000, are kept as 112.223.330-00 and the last three are dropped.
    digita(filho(w, "cboTipo"), QStringLiteral("F"));
    sai(filho(w, "txtNome"));
    QCOMPARE(documento->text(), QStringLiteral("112.223.330-00"));
    // What is left is not a valid CPF, since its first check digit would have to be 2. Leaving it
    // would show a message and bring the focus back, and the walk below would not get past this
    // box.
    documento->clear();

    auto *abas = filho<QTabWidget>(w, "SSTab1");
    auto *contato = filho(w, "txtContato");
    filho(w, "txtNome")->setFocus(Qt::TabFocusReason);
    // Enter and Tab take turns, as both must move on to the next box. The limit of 60 ends the
    // walk if the contact name is never reached, and the comparison after it then fails.
    for (int i = 0; i < 60 && QApplication::focusWidget() != contato; ++i)
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Tab : Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), contato);
    QCOMPARE(abas->currentIndex(), 1);
    QTest::keyClick(contato, Qt::Key_Backtab);
    QCOMPARE(abas->currentIndex(), 0);
    QVERIFY(QApplication::focusWidget() && abas->widget(0)->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(ui::shownMessages().isEmpty());
}

// The photograph follows the row: a picture, a missing file, none, an unreadable file and a
// path of the column's full 200 characters.
void tst_frmClientes::foto()
{
    QImage img(96, 120, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString boa = d->file(QStringLiteral("boa.png"));
    QVERIFY(img.save(boa));
    QImage grande(400, 642, QImage::Format_RGB32);
    grande.fill(Qt::green);
    const QString retrato = d->file(QStringLiteral("retrato.jpg"));
    QVERIFY(grande.save(retrato));
    // A file that exists but holds plain text, so it is found and then cannot be read as a
    // picture.
    d->write(QStringLiteral("ruim.jpg"), "nada");
    QString longa = d->path() + QLatin1Char('/');
    // Folders of six characters are added until the path has at least 180, and the file name makes
    // up the rest: from 180, sixteen "f" and ".png" give exactly 200.
    while (longa.size() < 180)
        longa += QStringLiteral("pasta/");
    QDir().mkpath(longa);
    longa += QString(200 - longa.size() - 4, QLatin1Char('f')) + QStringLiteral(".png");
    QCOMPARE(longa.size(), 200);
    QVERIFY(img.save(longa, "PNG"));
    const QString sql = QStringLiteral("INSERT INTO CLIENTES (CODIGO, TIPO, NOME, FOTO) VALUES (?, 'F', ?, ?)");
    // The first letters of the names put the clients in the order of the list of cases, because
    // the window opens in name order.
    d->banco.execute(sql, {"00000003", "C BOA", boa});
    d->banco.execute(sql, {"00000004", "D FALTA", d->file(QStringLiteral("falta.jpg"))});
    d->banco.execute(sql, {"00000005", "E RUIM", d->file(QStringLiteral("ruim.jpg"))});
    d->banco.execute(sql, {"00000006", "F LONGA", longa});
    d->banco.execute(sql, {"00000007", "G RETRATO", retrato});
    frmClientes w;
    mostra(w);
    auto *nav = filho<ui::Navegador>(w, "Data1");
    auto *img_ = filho<QLabel>(w, "imgfoto");
    auto *status = filho<QLabel>(w, "lblstatusfoto");
    QVERIFY(!botao(w, "cmdfoto")->isEnabled());
    // What one client must show. The picture and the status label take turns, so imagem tells
    // which of them is visible; an invalid tamanho means that the size is not compared.
    struct Caso {
        const char *nome;
        bool imagem;
        QString texto;
        QSize tamanho;
    };
    // A small picture keeps its own size, 96 by 120, while the one of 400 by 642 is halved to 200
    // by 321, in its own proportions.
    const QList<Caso> casos = {{"ANA", false, clientes::TxtSemFoto, {}},
                               {"BRUNO D'ÁVILA", false, clientes::TxtSemFoto, {}},
                               {"C BOA", true, {}, {96, 120}},
                               {"D FALTA", false, clientes::TxtNaoEncontrado, {}},
                               {"E RUIM", true, {}, {}}, // there, but no picture: reported below
                               {"F LONGA", true, {}, {96, 120}},
                               {"G RETRATO", true, {}, {200, 321}}};
    nav->primeiro();
    for (const Caso &c : casos) {
        QCOMPARE(filho<QLineEdit>(w, "txtNome")->text(), QString::fromUtf8(c.nome));
        QVERIFY2(img_->isVisible() == c.imagem, c.nome);
        QVERIFY2(status->isVisible() != c.imagem, c.nome);
        if (c.imagem && c.tamanho.isValid())
            QCOMPARE(img_->size(), c.tamanho);
        else if (!c.imagem)
            QCOMPARE(status->text(), c.texto);
        // The last pass asks for a client beyond the end, which must not report an error either,
        // as the count below shows.
        nav->proximo();
    }
    // Only the unreadable file is reported. A missing one is an expected state with its own text
    // in the status label.
    QCOMPARE(d->erros.size(), 1);
    QVERIFY2(d->erros.at(0).startsWith(QStringLiteral("frmClientes - txtfoto_Change")), qPrintable(d->erros.at(0)));
    QVERIFY2(d->erros.at(0).contains(QStringLiteral("ruim.jpg")), qPrintable(d->erros.at(0)));
}

// Clearing the photograph in the picker and saving stores Null; choosing one stores its path.
void tst_frmClientes::fotoLimpaEGrava()
{
    QImage img(50, 60, QImage::Format_RGB32);
    img.fill(Qt::red);
    QDir().mkpath(d->file(QStringLiteral("fotos")));
    const QString arquivo = d->file(QStringLiteral("fotos/ana.png"));
    QVERIFY(img.save(arquivo));
    d->banco.execute(QStringLiteral("UPDATE CLIENTES SET FOTO = ? WHERE CODIGO = '00000001'"), {arquivo});
    frmClientes w;
    mostra(w);
    filho<QRadioButton>(w, "Option1")->click();
    botao(w, "cmdAlterar")->click();
    // Arranged before the click, because the picker is modal and the click comes back only once it
    // has closed.
    onModal([&](QDialog *picker) {
        picker->findChild<QPushButton *>(QStringLiteral("cmdLimpar"))->click();
        picker->findChild<QPushButton *>(QStringLiteral("cmdCancelar"))->click();
    });
    botao(w, "cmdfoto")->click();
    QCOMPARE(filho<QLineEdit>(w, "txtfoto")->text(), arquivo); // cancel brings it back
    onModal([&](QDialog *picker) {
        QTest::keyClick(picker, Qt::Key_Escape); // Esc presses "&Excluir Foto"
        QVERIFY(picker->isVisible());
        picker->close(); // the close box writes nothing more
    });
    botao(w, "cmdfoto")->click();
    // Closing by the close box keeps the cleared path, whereas cmdCancelar above brought the old
    // one back.
    QCOMPARE(filho<QLineEdit>(w, "txtfoto")->text(), QString());
    QCOMPARE(filho<QLabel>(w, "lblstatusfoto")->text(), clientes::TxtSemFoto);
    botao(w, "cmdAlterar")->click();
    QVERIFY2(d->erros.isEmpty(), qPrintable(d->erros.join('\n')));
    // scalar gives an invalid value for a Null, so this tells Null from a stored empty text.
    QVERIFY(!d->banco.scalar(QStringLiteral("SELECT FOTO FROM CLIENTES WHERE CODIGO = '00000001'")).isValid());
}

// A client entered here is found by the register's quick search, and his limit warns there.
void tst_frmClientes::chequeDoClienteCriado()
{
    {
        // The block ends the clients window before the register opens, so the register can know
        // the client only from the database.
        frmClientes w;
        mostra(w);
        botao(w, "cmdNovo")->click();
        digita(filho(w, "txtNome"), QStringLiteral("maria clara"));
        sai(filho(w, "txtValorFace"));
        digita(filho(w, "txtValorFace"), QStringLiteral("500"));
        botao(w, "cmdNovo")->click();
        QVERIFY2(d->erros.isEmpty(), qPrintable(d->erros.join('\n')));
    }
    frmChequesRecebidos r;
    mostra(r);
    botao(r, "cmdNovo")->click();
    // One dialog is used in two steps: cmdOk runs the search and keeps the dialog open, and Enter
    // on the list then takes the row found.
    onModal([](QDialog *b) {
        auto *texto = b->findChild<QLineEdit *>(QStringLiteral("Text1"));
        texto->setFocus();
        QTest::keyClicks(texto, QStringLiteral("MARIA"));
        b->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click(); // searches
        auto *lista = b->findChild<QWidget *>(QStringLiteral("List1"));
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Return); // chooses the row found
    });
    botao(r, "cmdBuscarCliente")->click();
    QVERIFY2(d->erros.isEmpty(), qPrintable(d->erros.join('\n')));
    QCOMPARE(filho<QLineEdit>(r, "txtCliente")->text(), QStringLiteral("00000003"));
    // The name box shows the client's limit after the name, here the 500 typed above.
    QCOMPARE(filho<QLineEdit>(r, "txtNomeCliente")->text(), QStringLiteral("MARIA CLARA - 500,00"));
    ui::clearShownMessages();
    // The search dialog has taken the activation, so the register is made active again before keys
    // and focus moves are sent to it.
    r.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r));
    filho<QLineEdit>(r, "txtValorFace")->setFocus(Qt::TabFocusReason);
    // 600 is above the limit of 500. The check runs when the Tab leaves the box, not while the
    // digits are typed.
    QTest::keyClicks(filho<QLineEdit>(r, "txtValorFace"), QStringLiteral("600"));
    QTest::keyClick(filho<QLineEdit>(r, "txtValorFace"), Qt::Key_Tab);
    QApplication::processEvents();
    bool avisou = false;
    // Only the beginning of the warning is compared, and it may stand anywhere among the messages
    // shown.
    for (const QString &t : textos())
        avisou = avisou || t.startsWith(QStringLiteral("Este cliente atingiu o limite proposto !"));
    QVERIFY2(avisou, qPrintable(textos().join('\n')));
}

// Makes the main function with a QApplication, which widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(tst_frmClientes)
#include "tst_frmClientes.moc"
