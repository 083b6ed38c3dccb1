#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include "Apoio.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportDocument.h"
#include "platform/widgets/MaskedEdit.h"
#include "shell/services/frmBusca.h"
#include "mailing/MalaDireta.h"
#include "mailing/frmFiltroMala.h"
#include "mailing/frmMalaDireta.h"
#include "mailing/frmRecibosAvulso.h"
#include "mailing/frmTabelas.h"

// Qt Test runs the private slots in the order they are declared: initTestCase() once, init()
// before each test function and each data row. The _data slot is not a test itself but feeds the
// slot of the same name.
class TstMalaDireta : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void etiqueta_data();
    void etiqueta();
    void fontesEFormula();
    void todasEtiquetasDaListaFiltrada();
    void umaEtiquetaSubstituiAsDemais();
    void naoOuListaVaziaNadaGrava();
    void impressoraQueNaoIniciaVaiAoRelator();
    void novoEAlteracao();
    void codigos();
    void cancelarEFechoDuranteEntrada();
    void classificacaoAte20();
    void filtroDialogo();
    void filtroComCaractereNulo();
    void ordemEBusca();
    void relatorioFiltrado();
    void semArquivoDeDados();

  private:
    TempFolder m_bin; // the fake lp
    // PATH as it was at start-up, kept so that the search path can be rebuilt after a test has
    // replaced it.
    QByteArray m_path;
};

namespace
{

// Members left out of a braced initialiser stay null strings, which insere() stores as NULL.
// {"0041", "ZECA", "OUTROS"} therefore gives a row with only code, name and classification.
struct Linha {
    QString codigo, nome, classe, endereco, bairro, cidade, estado, cep, ac;
};

// Values are bound to placeholders, so an apostrophe as in D'ÁGUA needs no escaping here. The nine
// values must keep the order of the column list.
void insere(db::Database &banco, const Linha &l)
{
    // Keeps null and empty apart: a null string becomes NULL, while "" is stored as empty text.
    // filtroDialogo() depends on this, since only the empty text appears there as a choice.
    auto v = [](const QString &s) { return s.isNull() ? QVariant() : QVariant(s); };
    banco.execute(QStringLiteral("INSERT INTO MALADIRETA (CÓDIGO, NOME, CLASSIFICAÇÃO, ENDERECO, BAIRRO, CIDADE, "
                                 "ESTADO, CEP, AC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {v(l.codigo), v(l.nome), v(l.classe), v(l.endereco), v(l.bairro), v(l.cidade), v(l.estado),
                   v(l.cep), v(l.ac)});
}

// The rows go in so that each order starts with another name: stored order gives CARLOS, BRUNO,
// ALICE, by code it is BRUNO, ALICE, CARLOS, and by name ALICE, BRUNO, CARLOS. The first name on
// screen thus tells which order is in force, and several tests break if these rows are rearranged.
void tresLinhas(db::Database &banco)
{
    insere(banco, {"0003", "CARLOS", "CLIENTE", "RUA A, 1", "CENTRO", "SÃO PAULO", "SP", "01000-000", "ANA"});
    insere(banco, {"0001", "BRUNO", "FORNECEDOR", "RUA B", "VILA", "CAMPINAS", "SP", "13000-000", ""});
    insere(banco, {"0002", "ALICE", "CLIENTE", "RUA C", "BAIRRO", "SANTOS", "SP", "11000-000", "JOÃO"});
}

// A file that cannot be opened yields a marker text, so a comparison can tell a missing file from
// an empty one.
QByteArray le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Builds the expected bytes of one label: nine CRLF-ended lines, of which the first and the last
// two hold a single space. The caller passes each text as it should be printed, already without
// accents, with " " for an empty field and with city and state joined by two spaces.
QByteArray etiquetaDe(const char *nome, const char *ac, const char *endereco, const char *bairro,
                      const char *cidadeEstado, const char *cep)
{
    return QByteArray(" \r\n") + nome + "\r\nA/C.: " + ac + "\r\n" + endereco + "\r\n" + bairro + "\r\n" +
           cidadeEstado + "\r\n" + cep + "\r\n \r\n \r\n";
}

// The name is decoded as UTF-8 because some object names carry accents, such as txtcódigo. The
// result is null if no such child exists, and the callers use it unchecked, so a renamed box
// crashes the test instead of failing a comparison.
QLineEdit *texto(QWidget &w, const char *nome)
{
    return w.findChild<QLineEdit *>(QString::fromUtf8(nome));
}
QPushButton *botao(QWidget &w, const char *nome)
{
    return w.findChild<QPushButton *>(QString::fromUtf8(nome));
}

// The arguments the fake lp was started with, one per line ("" until it has run).
QString argumentosLp(const TempFolder &pasta)
{
    const QString arquivo = pasta.file(QStringLiteral("lp.args"));
    // The print command runs as a separate process, so its output is polled for up to 200 x 10 ms,
    // about two seconds, while events keep being handled.
    for (int i = 0; i < 200 && !QFile::exists(arquivo); ++i)
        QTest::qWait(10);
    // The shell creates the file before the loop in the script has written to it; the extra pause
    // lets the lines arrive.
    QTest::qWait(20);
    // Trimming drops the newline after the last argument, so callers compare against "-o\nraw\n"
    // plus the file path.
    return QString::fromUtf8(le(arquivo)).trimmed();
}

// Chooses an item of the filter dialog and confirms it.
void filtra(const QString &item)
{
    // Must be called before the click that opens the dialog, because that click does not return
    // until the dialog closes. The item is captured by value since the handler runs after this
    // function has returned.
    onModal<frmFiltroMala>([item](frmFiltroMala *d) {
        auto *cbo = d->findChild<QComboBox *>(QStringLiteral("cboclassif"));
        // The item is looked up by its exact text, so an empty string picks the empty
        // classification. An unknown text gives index -1, which leaves nothing selected.
        cbo->setCurrentIndex(cbo->findText(item));
        d->findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
}

} // namespace

void TstMalaDireta::initTestCase()
{
    // A fake print command on PATH: it records its arguments in the data folder it is given.
    m_bin.write(QStringLiteral("lp"), "#!/bin/sh\nd=$(dirname \"$3\")\nfor a in \"$@\"; do echo \"$a\"; done > \"$d/lp.args\"\n");
    // Without the execute permission the script would be passed over when the command is looked up
    // on PATH.
    QFile::setPermissions(m_bin.file(QStringLiteral("lp")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner);
    m_path = qgetenv("PATH");
    // The script's folder comes first so that it wins over an installed lp. The rest of PATH
    // stays, as the script itself calls dirname.
    qputenv("PATH", m_bin.path().toLocal8Bit() + ":" + m_path);
}

// The filter choice lives in static members that outlive the dialog and the window; without this
// reset one test's filter would carry over into the next.
void TstMalaDireta::init()
{
    frmFiltroMala::Ativo = false;
    frmFiltroMala::classif.clear();
}

void TstMalaDireta::etiqueta_data()
{
    // The column names must equal the variable names in the QFETCH lines of etiqueta(), and the
    // seven strings must keep this order because they are read by index.
    QTest::addColumn<QStringList>("campos"); // name, A/C, street, district, city, state, postal code
    QTest::addColumn<QByteArray>("bytes");
    const QString nulo;
    QTest::newRow("completa") << QStringList{"JOSE SILVA", "MARIA", "RUA DAS FLORES, 10", "CENTRO", "CAMPINAS", "SP",
                                             "13000-000"}
                              << etiquetaDe("JOSE SILVA", "MARIA", "RUA DAS FLORES, 10", "CENTRO", "CAMPINAS  SP",
                                            "13000-000");
    // Null fields still take their line: each prints as one space, while the city line keeps just
    // the two-space separator. The label's height is thus the same however little is filled in.
    QTest::newRow("só o nome") << QStringList{"JOSE", nulo, nulo, nulo, nulo, nulo, nulo}
                               << etiquetaDe("JOSE", " ", " ", " ", "  ", " ");
    // Accented letters come out as their base letters, and the ordinal signs º and ª as o and a.
    QTest::newRow("acentos") << QStringList{"JOÃO ÇÁÉÍÓÚ", "Mônica Pêra", "AV. 1º DE MAIO, 2ª", "JARDIM ÁGUA",
                                            "SÃO PAULO", "SP", "01000-000"}
                             << etiquetaDe("JOAO CAEIOU", "Monica Pera", "AV. 1o DE MAIO, 2a", "JARDIM AGUA",
                                           "SAO PAULO  SP", "01000-000");
    // Here the other fields are empty instead of null and give the same blank lines. Ó loses its
    // accent, Ł and Ź become question marks, and ½ stays as the single byte 0xBD.
    QTest::newRow("fora da página de código") << QStringList{"ŁÓDŹ ½", "", "", "", "", "", ""}
                                              << QByteArray(" \r\n?OD? \xbd\r\nA/C.:  \r\n \r\n \r\n  \r\n \r\n \r\n \r\n");
}

void TstMalaDireta::etiqueta()
{
    QFETCH(QStringList, campos);
    QFETCH(QByteArray, bytes);
    // A null string becomes an invalid QVariant, the same form a NULL column takes, so the label
    // function is tested with both null and empty fields.
    auto v = [](const QString &s) { return s.isNull() ? QVariant() : QVariant(s); };
    const mailing::Destinatario d{v(campos[0]), v(campos[1]), v(campos[2]), v(campos[3]),
                               v(campos[4]), v(campos[5]), v(campos[6])};
    TempFolder pasta;
    // One call does three things that are checked in turn: it writes etiqueta.txt, writes
    // imprimir.bat and starts lp.
    mailing::ImprimeEtiquetas(pasta.path(), mailing::Etiqueta(d));
    QCOMPARE(le(pasta.file(QStringLiteral("etiqueta.txt"))), bytes);
    // The batch line joins folder and file with a backslash whatever the platform, while the path
    // handed to lp uses the form returned by file().
    QCOMPARE(le(pasta.file(QStringLiteral("imprimir.bat"))),
             QByteArray("type ") + pasta.path().toLocal8Bit() + "\\etiqueta.txt > prn\r\n");
    QCOMPARE(argumentosLp(pasta), QStringLiteral("-o\nraw\n") + pasta.file(QStringLiteral("etiqueta.txt")));
}

void TstMalaDireta::fontesEFormula()
{
    QCOMPARE(mailing::FonteOrdenada(mailing::Ordem::Codigo), QStringLiteral("Select * From MALADIRETA order by CÓDIGO"));
    QCOMPARE(mailing::FonteOrdenada(mailing::Ordem::Nome), QStringLiteral("Select * From MALADIRETA order by NOME"));
    // With the flag off the classification passed is ignored: no Where clause results, and the
    // matching report formula below is empty.
    QCOMPARE(mailing::FonteFiltrada(false, QStringLiteral("X")), QStringLiteral("Select * From MALADIRETA"));
    // An apostrophe in the classification is doubled, so D'ÁGUA becomes 'D''ÁGUA' and does not end
    // the literal early. The report formula needs the same doubling.
    QCOMPARE(mailing::FonteFiltrada(true, QStringLiteral("D'ÁGUA")),
             QStringLiteral("Select * From MALADIRETA Where CLASSIFICAÇÃO='D''ÁGUA'"));
    QCOMPARE(mailing::FormulaRelatorio(true, QStringLiteral("D'ÁGUA")),
             QStringLiteral("uppercase({MALADIRETA.CLASSIFICAÇÃO}) = uppercase('D''ÁGUA')"));
    QCOMPARE(mailing::FormulaRelatorio(false, QStringLiteral("D'ÁGUA")), QString());
}

void TstMalaDireta::todasEtiquetasDaListaFiltrada()
{
    PastaMala pasta;
    tresLinhas(pasta.banco);
    frmMalaDireta janela;
    janela.show();
    // The dialog handler is registered first and used by the click on the next line.
    filtra(QStringLiteral("CLIENTE"));
    botao(janela, "cmdFiltro")->click();
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("CARLOS")); // stored order, no order clause
    ui::queueAnswers({ui::Answer::Yes});
    botao(janela, "chameleonButton1")->click();
    QCOMPARE(ui::shownMessages().value(0).text, QStringLiteral("Confirma a impressão de todos os registros filtrados?"));
    // BRUNO is a FORNECEDOR and is left out. The two labels follow each other directly in list
    // order, with no separator beyond their own blank lines.
    QCOMPARE(le(pasta.file(QStringLiteral("etiqueta.txt"))),
             etiquetaDe("CARLOS", "ANA", "RUA A, 1", "CENTRO", "SAO PAULO  SP", "01000-000") +
                 etiquetaDe("ALICE", "JOAO", "RUA C", "BAIRRO", "SANTOS  SP", "11000-000"));
    QCOMPARE(argumentosLp(pasta), QStringLiteral("-o\nraw\n") + pasta.file(QStringLiteral("etiqueta.txt")));
    // Printing covers the whole list, yet the window must show the same row afterwards as before.
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("CARLOS"));
    QVERIFY(pasta.erros.isEmpty());
}

void TstMalaDireta::umaEtiquetaSubstituiAsDemais()
{
    PastaMala pasta;
    tresLinhas(pasta.banco);
    frmMalaDireta janela;
    janela.show();
    // Two answers, one for each print button clicked below.
    ui::queueAnswers({ui::Answer::Yes, ui::Answer::Yes});
    botao(janela, "chameleonButton1")->click();
    // Every label holds "A/C.:" once, so the count is the number of labels; with no filter set all
    // three rows are printed.
    QCOMPARE(le(pasta.file(QStringLiteral("etiqueta.txt"))).count("A/C.:"), 3);
    // The child is found as a plain widget and cast to QAbstractButton, so the test does not
    // require it to be a QPushButton.
    qobject_cast<QAbstractButton *>(janela.findChild<QWidget *>(QStringLiteral("cmdProximo")))->click();
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("BRUNO")); // by name: ALICE, BRUNO, CARLOS
    botao(janela, "chameleonButton2")->click();
    QCOMPARE(ui::shownMessages().value(1).text, QStringLiteral("Confirma a impressão do registro selecionado?"));
    // The file now holds this one label alone, which shows that a new print replaces the earlier
    // three labels and does not append to them. BRUNO's empty A/C field prints as a space.
    QCOMPARE(le(pasta.file(QStringLiteral("etiqueta.txt"))),
             etiquetaDe("BRUNO", " ", "RUA B", "VILA", "CAMPINAS  SP", "13000-000"));
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("BRUNO"));
    QVERIFY(pasta.erros.isEmpty());
}

void TstMalaDireta::naoOuListaVaziaNadaGrava()
{
    PastaMala pasta;
    // Known content in the label file: if it is still there at the end, no path through the test
    // has written to it.
    pasta.write(QStringLiteral("etiqueta.txt"), "antes");
    frmMalaDireta janela;
    janela.show();
    ui::queueAnswers({ui::Answer::Yes, ui::Answer::Yes});
    botao(janela, "chameleonButton1")->click();
    botao(janela, "chameleonButton2")->click();
    // The question comes before the check for an empty list, so even a Yes on an empty table leads
    // to the notice and nothing is written.
    QCOMPARE(PastaMala::mensagens(),
             (QStringList{"Confirma a impressão de todos os registros filtrados?",
                          "Não há nenhum registro para poder ser impresso!",
                          "Confirma a impressão do registro selecionado?",
                          "Não há nenhum registro para poder ser impresso!"}));
    tresLinhas(pasta.banco);
    // The rows were inserted after the window had loaded its list. Clicking an order option
    // queries again; without it the No answers would be tested on a list that is still empty.
    janela.findChild<QRadioButton *>(QStringLiteral("Option1"))->click();
    ui::queueAnswers({ui::Answer::No, ui::Answer::No});
    botao(janela, "chameleonButton1")->click();
    botao(janela, "chameleonButton2")->click();
    QCOMPARE(le(pasta.file(QStringLiteral("etiqueta.txt"))), QByteArray("antes"));
    QVERIFY(!QFile::exists(pasta.file(QStringLiteral("imprimir.bat"))));
    QVERIFY(!QFile::exists(pasta.file(QStringLiteral("lp.args"))));
}

void TstMalaDireta::impressoraQueNaoIniciaVaiAoRelator()
{
    PastaMala pasta;
    tresLinhas(pasta.banco);
    frmMalaDireta janela;
    janela.show();
    // A search path without any lp makes the start of the print command fail.
    qputenv("PATH", QByteArray("/nenhum"));
    ui::queueAnswers({ui::Answer::Yes});
    botao(janela, "chameleonButton2")->click();
    // Restored before the first check: a failing QCOMPARE returns from the function at once and
    // would leave the later tests without the script.
    qputenv("PATH", m_bin.path().toLocal8Bit() + ":" + m_path);
    QCOMPARE(pasta.erros.size(), 1);
    // The failure is logged under the window and the handler that was clicked; only the start of
    // the entry is compared.
    QVERIFY2(pasta.erros[0].startsWith(QStringLiteral("frmMalaDireta - chameleonButton2_Click")), qPrintable(pasta.erros[0]));
    // The label file was written before the print was asked for.
    QCOMPARE(le(pasta.file(QStringLiteral("etiqueta.txt"))).left(8), QByteArray(" \r\nALICE"));
}

void TstMalaDireta::novoEAlteracao()
{
    PastaMala pasta;
    frmMalaDireta janela;
    janela.show();
    // Keyboard focus and focusWidget() are dependable only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    // An empty table: altering and deleting have nothing to work on.
    botao(janela, "cmdAlterar")->click();
    ui::queueAnswers({});
    botao(janela, "cmdExcluir")->click();
    QCOMPARE(PastaMala::mensagens(),
             (QStringList{"Não há nenhum registro de cliente cadastrado para que você possa alterar seus dados!",
                          "Não há nenhum registro de cliente cadastrado para que possa ser excluído!"}));
    // Browsing, the boxes read plainly but take no typing; in an entry the proposed code stays typeable.
    QVERIFY(texto(janela, "txtNome")->isEnabled() && texto(janela, "txtNome")->isReadOnly());
    // F5 does the work of the cmdNovo button. The key goes to whichever widget has the focus, as
    // it would from a user.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QVERIFY(!texto(janela, "txtNome")->isReadOnly() && !texto(janela, "txtcódigo")->isReadOnly());
    // During an entry the same two buttons change roles: cmdNovo saves and cmdFechar cancels.
    // Their captions are therefore used throughout as the sign of the current mode.
    QCOMPARE(botao(janela, "cmdNovo")->text(), QStringLiteral("&Gravar"));
    QCOMPARE(botao(janela, "cmdFechar")->text(), QStringLiteral("&Cancelar"));
    QVERIFY(!botao(janela, "cmdAlterar")->isEnabled() && !botao(janela, "chameleonButton1")->isEnabled());
    QCOMPARE(texto(janela, "txtcódigo")->text(), QStringLiteral("0001"));
    QCOMPARE(QApplication::focusWidget(), texto(janela, "txtNome"));
    // A name of blanks only counts as missing: F2 tries to save, is refused with a message and the
    // entry stays open.
    QTest::keyClicks(texto(janela, "txtNome"), QStringLiteral("   "));
    QTest::keyClick(texto(janela, "txtNome"), Qt::Key_F2);
    texto(janela, "txtNome")->clear();
    texto(janela, "txtNome")->insert(QStringLiteral("josé d'ávila")); // QTest types no accented letter
    QTest::keyClick(texto(janela, "txtNome"), Qt::Key_Return); // Enter as Tab; leaving upper-cases
    auto *classe = janela.findChild<QComboBox *>(QStringLiteral("cboclassif"));
    QCOMPARE(QApplication::focusWidget(), classe);
    QTest::keyClicks(classe, QStringLiteral("  "));
    QTest::keyClick(classe, Qt::Key_F2);
    // Only the messages since the last check appear here: the two read earlier in this test are
    // gone, so each list can be compared whole.
    QCOMPARE(PastaMala::mensagens(),
             (QStringList{"Digite o nome do solicitante!", "Digite a classificação do solicitante!"}));
    classe->setEditText(QStringLiteral("amigos"));
    // Leaving the box upper-cases its text, which is why AMIGOS is what gets stored.
    QTest::keyClick(classe, Qt::Key_Tab);
    // Eight digits without the hyphen go in, and the row is expected to hold 13000-000.
    janela.findChild<ui::MaskedEdit *>(QStringLiteral("txtcep"))->setText(QStringLiteral("13000000"));
    texto(janela, "txtcidade")->setText(QStringLiteral("SÃO PAULO"));
    botao(janela, "cmdNovo")->click();
    QCOMPARE(botao(janela, "cmdNovo")->text(), QStringLiteral("&Novo"));
    const db::Rows r = pasta.banco.select(QStringLiteral("SELECT CÓDIGO, NOME, CLASSIFICAÇÃO, CEP, AC FROM MALADIRETA"));
    QCOMPARE(r.count(), 1);
    // The apostrophe in the name is stored unchanged. The untouched AC field reads as empty text
    // here, whether it is NULL or "".
    QCOMPARE(r.values[0][0].toString() + "|" + r.values[0][1].toString() + "|" + r.values[0][2].toString() + "|" +
                 r.values[0][3].toString() + "|" + r.values[0][4].toString(),
             QStringLiteral("0001|JOSÉ D'ÁVILA|AMIGOS|13000-000|"));

    // Altering: the name is required, the classification is not.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCOMPARE(botao(janela, "cmdAlterar")->text(), QStringLiteral("&Gravar"));
    texto(janela, "txtNome")->setText(QStringLiteral(" "));
    classe->setEditText(QStringLiteral(" "));
    botao(janela, "cmdAlterar")->click();
    QCOMPARE(PastaMala::mensagens(), QStringList{QStringLiteral("Digite o nome do cliente!")});
    texto(janela, "txtNome")->setText(QStringLiteral("JOSÉ"));
    QTest::keyClick(texto(janela, "txtNome"), Qt::Key_F2);
    // F2 saves an alteration as well. The classification is stored as the single blank that was
    // typed, so a value refused for a new row is accepted here.
    QCOMPARE(pasta.banco.scalar(QStringLiteral("SELECT NOME & '|' & CLASSIFICAÇÃO FROM MALADIRETA")).toString(),
             QStringLiteral("JOSÉ| "));
    QCOMPARE(botao(janela, "cmdAlterar")->text(), QStringLiteral("&Alterar"));

    // Deleting asks "Exclusão"; the first row is current afterwards.
    ui::queueAnswers({ui::Answer::Yes});
    // F7 does the work of cmdExcluir; the queued Yes confirms the deletion.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    QCOMPARE(ui::shownMessages().value(0).title, QStringLiteral("Exclusão"));
    QCOMPARE(pasta.banco.scalar(QStringLiteral("SELECT COUNT(*) FROM MALADIRETA")).toInt(), 0);
    QVERIFY(pasta.erros.isEmpty());
}

void TstMalaDireta::codigos()
{
    PastaMala pasta;
    // An empty table starts the numbering at 0001.
    QCOMPARE(mailing::ProximoCodigoMala(pasta.banco), std::optional<QString>(QStringLiteral("0001")));
    insere(pasta.banco, {"0041", "ZECA", "OUTROS"});
    insere(pasta.banco, {"0007", "ANA", "CLIENTE"});
    frmMalaDireta janela;
    janela.show();
    filtra(QStringLiteral("CLIENTE"));
    botao(janela, "cmdFiltro")->click();
    botao(janela, "cmdNovo")->click();
    // The list shows only ANA with code 0007, yet the proposal is 0042: the next code follows the
    // highest in the whole table, 0041, not the highest in the filtered list.
    QCOMPARE(texto(janela, "txtcódigo")->text(), QStringLiteral("0042"));
    // Confirms the cancelling of the entry, so the proposed row is dropped and the next click on
    // cmdNovo starts afresh.
    ui::queueAnswers({ui::Answer::Yes});
    botao(janela, "cmdFechar")->click();
    // With the highest four-digit code taken there is no next one: a message appears and the
    // window stays in browsing mode.
    insere(pasta.banco, {"9999", "ÚLTIMO", "OUTROS"});
    botao(janela, "cmdNovo")->click();
    QCOMPARE(PastaMala::mensagens().last(), mailing::MsgSemCodigoMala);
    QCOMPARE(botao(janela, "cmdNovo")->text(), QStringLiteral("&Novo"));
    // A code that is not a number is handled differently: the error goes to the log instead of a
    // message, and again no entry is opened.
    pasta.banco.execute(QStringLiteral("UPDATE MALADIRETA SET CÓDIGO = 'ABCD' WHERE CÓDIGO = '9999'"));
    botao(janela, "cmdNovo")->click();
    QCOMPARE(pasta.erros.size(), 1);
    QVERIFY(pasta.erros[0].startsWith(QStringLiteral("frmMalaDireta - cmdNovo_Click")));
    QCOMPARE(botao(janela, "cmdNovo")->text(), QStringLiteral("&Novo"));
}

// A classification holding a NUL (written by another program) cannot be put into the filter's
// statement: choosing it says why, instead of a broken statement, and the list stays whole.
void TstMalaDireta::filtroComCaractereNulo()
{
    PastaMala pasta;
    tresLinhas(pasta.banco);
    // Eight characters with the NUL as the fourth. The text has to reach the combo box whole, or
    // filtra() would not find the item.
    const QString nulo = QStringLiteral("CLI") + QChar(0) + QStringLiteral("ENTE");
    insere(pasta.banco, {"0004", "DANIEL", nulo});
    frmMalaDireta janela;
    janela.show();
    const QString antes = texto(janela, "txtNome")->text();
    filtra(nulo);
    botao(janela, "cmdFiltro")->click();
    QCOMPARE(pasta.erros.size(), 1);
    QVERIFY2(pasta.erros[0].startsWith(QStringLiteral("frmMalaDireta - cmdFiltro_Click: 3075")) &&
                 pasta.erros[0].contains(QStringLiteral("caractere nulo")),
             qPrintable(pasta.erros[0]));
    // The row on screen is unchanged, so the failed filter did not disturb the list.
    QCOMPARE(texto(janela, "txtNome")->text(), antes);
}

void TstMalaDireta::cancelarEFechoDuranteEntrada()
{
    PastaMala pasta;
    tresLinhas(pasta.banco);
    {
        // The window lives in an inner block so that it is destroyed before the table is counted,
        // and any row it still held back would show in the result.
        frmMalaDireta janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        botao(janela, "cmdAlterar")->click();
        texto(janela, "txtNome")->setText(QStringLiteral("OUTRO"));
        // Escape asks the same question as the cancel button. After No the typed text and the edit
        // mode must both survive.
        ui::queueAnswers({ui::Answer::No});
        QTest::keyClick(texto(janela, "txtNome"), Qt::Key_Escape);
        QCOMPARE(PastaMala::mensagens(), QStringList{QStringLiteral("Deseja realmente cancelar a alteração neste registro?")});
        QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("OUTRO"));
        QVERIFY(janela.emEdicao());
        ui::queueAnswers({ui::Answer::Yes});
        botao(janela, "cmdFechar")->click();
        QCOMPARE(PastaMala::mensagens().size(), 1);
        // After Yes the typed OUTRO is discarded and the stored name of the current row returns.
        QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("ALICE"));
        QCOMPARE(botao(janela, "cmdFechar")->text(), QStringLiteral("&Fechar"));
        // The close box during a new entry drops the pending row and closes, asking nothing.
        botao(janela, "cmdNovo")->click();
        texto(janela, "txtNome")->setText(QStringLiteral("PENDENTE"));
        janela.reject();
        QVERIFY(!janela.isVisible());
        QCOMPARE(PastaMala::mensagens(), QStringList());
    }
    // Still the three original rows: neither the pending entry nor the cancelled alteration was
    // saved.
    QCOMPARE(pasta.banco.scalar(QStringLiteral("SELECT COUNT(*) FROM MALADIRETA")).toInt(), 3);
    QCOMPARE(pasta.banco.scalar(QStringLiteral("SELECT COUNT(*) FROM MALADIRETA WHERE NOME = 'OUTRO'")).toInt(), 0);
}

void TstMalaDireta::classificacaoAte20()
{
    PastaMala pasta;
    tresLinhas(pasta.banco);
    frmMalaDireta janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    botao(janela, "cmdAlterar")->click();
    auto *classe = janela.findChild<QComboBox *>(QStringLiteral("cboclassif"));
    QCOMPARE(classe->count(), 2); // the classifications in use
    classe->setFocus();
    classe->setEditText(QString());
    // Twenty-one letters are typed and the last one, u, is refused.
    QTest::keyClicks(classe, QStringLiteral("abcdefghijklmnopqrstu"));
    QCOMPARE(classe->currentText(), QStringLiteral("abcdefghijklmnopqrst"));
    // Text put in as a whole is cut on leaving the box: the first 20 characters, upper-cased, end
    // in the V of VINTE.
    classe->setEditText(QStringLiteral("colado com mais de vinte letras"));
    QTest::keyClick(classe, Qt::Key_Tab);
    QCOMPARE(classe->currentText(), QStringLiteral("COLADO COM MAIS DE V"));
}

void TstMalaDireta::filtroDialogo()
{
    PastaMala pasta;
    tresLinhas(pasta.banco);
    insere(pasta.banco, {"0004", "D", ""});
    insere(pasta.banco, {"0005", "E", QString()});
    insere(pasta.banco, {"0006", "F", "D'ÁGUA"});
    {
        frmFiltroMala d;
        d.show();
        auto *cbo = d.findChild<QComboBox *>(QStringLiteral("cboclassif"));
        QStringList itens;
        for (int i = 0; i < cbo->count(); ++i)
            itens << cbo->itemText(i);
        // Each classification in use appears once, in sorted order, after the entry for all. The
        // empty text of row 0004 is listed, while the NULL of row 0005 is not.
        QCOMPARE(itens, (QStringList{"(Todas Classificações)", "", "CLIENTE", "D'ÁGUA", "FORNECEDOR"}));
        cbo->setCurrentIndex(3);
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        // The choice is read from static members after the dialog has closed; the mailing window
        // gets its filter the same way.
        QVERIFY(frmFiltroMala::Ativo);
        QCOMPARE(frmFiltroMala::classif, QStringLiteral("D'ÁGUA"));
    }
    frmMalaDireta janela;
    janela.show();
    // The empty classification is a choice of its own; Cancel afterwards lists every row again.
    filtra(QString());
    botao(janela, "cmdFiltro")->click();
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("D"));
    auto *proximo = qobject_cast<QAbstractButton *>(janela.findChild<QWidget *>(QStringLiteral("cmdProximo")));
    // Moving on from D stays on D, because the filter for empty text does not match the NULL row
    // E.
    proximo->click();
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("D"));
    onModal<frmFiltroMala>([](frmFiltroMala *d) { QTest::keyClick(d, Qt::Key_Escape); });
    botao(janela, "cmdFiltro")->click();
    QVERIFY(!frmFiltroMala::Ativo);
    QVERIFY(frmFiltroMala::classif.isEmpty());
    // With the filter off the list has no order clause, so it starts with CARLOS, the first row
    // stored, and not with ALICE as when the window opens.
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("CARLOS"));
    filtra(QStringLiteral("(Todas Classificações)"));
    botao(janela, "cmdFiltro")->click();
    QVERIFY(!frmFiltroMala::Ativo);
    QVERIFY(pasta.erros.isEmpty());
}

void TstMalaDireta::ordemEBusca()
{
    PastaMala pasta;
    tresLinhas(pasta.banco);
    frmMalaDireta janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("ALICE")); // opens by name
    filtra(QStringLiteral("FORNECEDOR"));
    botao(janela, "cmdFiltro")->click();
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("BRUNO"));
    // An order option lists the whole table again.
    janela.findChild<QRadioButton *>(QStringLiteral("Option1"))->click();
    // BRUNO is first both in the filtered list and by code, so this alone proves little. The jump
    // to the last row gives CARLOS, which the filtered list does not contain.
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("BRUNO"));
    auto *ultimo = qobject_cast<QAbstractButton *>(janela.findChild<QWidget *>(QStringLiteral("cmdUltimo")));
    ultimo->click();
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("CARLOS"));

    // The quick search lists the table; the row chosen there becomes current.
    QString tabela;
    // The table name is captured by reference and filled while the search dialog is open; the F3
    // key press below returns only after that dialog has closed.
    onModal<frmBusca>([&tabela](frmBusca *b) {
        tabela = Tessar::TabelaBusca;
        auto *lista = b->findChild<QTableView *>(QStringLiteral("List1"));
        lista->setCurrentIndex(lista->model()->index(1, 0)); // by name: ALICE, BRUNO, CARLOS
        QTest::keyClick(lista, Qt::Key_Return);
    });
    QApplication::setActiveWindow(&janela);
    botao(janela, "cmdBuscar")->setFocus();
    QTest::keyClick(botao(janela, "cmdBuscar"), Qt::Key_F3);
    QCOMPARE(tabela, QStringLiteral("MALADIRETA"));
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("BRUNO"));
    // Leaving the search without a choice must keep the current row.
    onModal<frmBusca>([](frmBusca *b) { b->reject(); });
    botao(janela, "cmdBuscar")->click();
    QCOMPARE(texto(janela, "txtNome")->text(), QStringLiteral("BRUNO"));
    QVERIFY(pasta.erros.isEmpty());
}

void TstMalaDireta::relatorioFiltrado()
{
    // The report is checked as text extracted from its PDF, so the test is skipped where that tool
    // is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is needed");
    PastaMala pasta;
    tresLinhas(pasta.banco);
    insere(pasta.banco, {"0009", "DORA D'ÁGUA", "D'ÁGUA", "RUA D", "", "", "", "", ""});
    QString formula, texto1;
    QStringList ordem;
    // Takes the place of the preview window: each report run overwrites the formula, the sort
    // fields and the extracted text, so the checks below see the latest report.
    report::ReportControl::setPreviewHandler([&](const report::ReportControl &c, const report::ReportDocument &doc) {
        formula = c.selectionFormula();
        ordem = c.sortFields();
        doc.writePdf(pasta.file(QStringLiteral("mala.pdf")));
        texto1 = pdfParaTexto(pasta.file(QStringLiteral("mala.pdf")));
    });
    frmMalaDireta janela;
    janela.show();
    QTest::keyClick(botao(janela, "cmdNovo"), Qt::Key_F8);
    // Without a filter the formula stays empty and the report covers the whole table, sorted by
    // name.
    QVERIFY(formula.isEmpty());
    QCOMPARE(ordem, QStringList{QStringLiteral("+{MALADIRETA.NOME}")});
    QVERIFY(texto1.indexOf(QStringLiteral("ALICE")) < texto1.indexOf(QStringLiteral("CARLOS")));
    QVERIFY(texto1.contains(QStringLiteral("DORA D'ÁGUA")));
    filtra(QStringLiteral("D'ÁGUA"));
    botao(janela, "cmdFiltro")->click();
    botao(janela, "cmdrelatório")->click();
    QCOMPARE(formula, QStringLiteral("uppercase({MALADIRETA.CLASSIFICAÇÃO}) = uppercase('D''ÁGUA')"));
    QVERIFY2(texto1.contains(QStringLiteral("DORA D'ÁGUA")) && !texto1.contains(QStringLiteral("ALICE")), qPrintable(texto1));
    // After an order option the report still selects the current row's classification.
    janela.findChild<QRadioButton *>(QStringLiteral("Option2"))->click();
    botao(janela, "cmdrelatório")->click();
    // Option2 lists by name, so the current row is ALICE, a CLIENTE. The formula is built from
    // that row, which keeps BRUNO, a FORNECEDOR, out of the report.
    QCOMPARE(formula, QStringLiteral("uppercase({MALADIRETA.CLASSIFICAÇÃO}) = uppercase('CLIENTE')"));
    QVERIFY(texto1.contains(QStringLiteral("ALICE")) && !texto1.contains(QStringLiteral("BRUNO")));
    QVERIFY(pasta.erros.isEmpty());
}

// Without a data file each window reports its load and then each command, and stays open.
void TstMalaDireta::semArquivoDeDados()
{
    TempFolder pasta;
    // The data folder exists but is empty, so opening the database fails in every window.
    Tessar::PastaDados = pasta.path();
    RegistroErros registro(RegistroErros::SoContexto);
    const QStringList &erros = registro.erros;
    ui::queueAnswers({ui::Answer::Yes, ui::Answer::Yes});
    {
        frmMalaDireta mala;
        mala.show();
        // The click order matters: the log is compared as an ordered list at the end.
        for (const char *b : {"cmdNovo", "cmdAlterar", "cmdExcluir", "cmdBuscar", "chameleonButton1", "chameleonButton2"})
            botao(mala, b)->click();
        mala.findChild<QRadioButton *>(QStringLiteral("Option1"))->click();
        QVERIFY(mala.isVisible());
    }
    {
        frmTabelas feriados;
        feriados.show();
        botao(feriados, "cmdNovo")->click();
        QVERIFY(feriados.isVisible());
    }
    {
        frmRecibosAvulso recibos;
        recibos.show();
        for (const char *b : {"cmdNovo", "cmdAlterar", "cmdExcluir", "cmdLista"})
            botao(recibos, b)->click();
        QVERIFY(recibos.isVisible());
    }
    // Both settings are global and are put back before the comparison, which would otherwise skip
    // the reset on failure.
    ui::stopAnswering();
    Tessar::PastaDados.clear();
    QCOMPARE(erros, (QStringList{"frmMalaDireta - Form_Load", "frmMalaDireta - cmdNovo_Click",
                                 "frmMalaDireta - cmdAlterar_Click", "frmMalaDireta - cmdExcluir_Click",
                                 "frmMalaDireta - cmdBuscar_Click", "frmMalaDireta - chameleonButton1_Click",
                                 "frmMalaDireta - chameleonButton2_Click", "frmMalaDireta - Option1_Click",
                                 "frmTabelas - Form_Load", "frmTabelas - cmdNovo_Click", "frmRecibosAvulso - Form_Load",
                                 "frmRecibosAvulso - cmdNovo_Click", "frmRecibosAvulso - cmdAlterar_Click",
                                 "frmRecibosAvulso - cmdExcluir_Click", "frmRecibosAvulso - cmdLista_Click"}));
}

// Supplies main() with an application object for the widgets. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstMalaDireta)
#include "tst_MalaDireta.moc"
