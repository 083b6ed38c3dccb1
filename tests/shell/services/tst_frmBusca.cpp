/*
 * Drives the search dialog from request to answer over a small database in a temporary folder. A
 * caller's request travels through Tessar's globals: Fixture::pede fills in the entries, table and
 * database, the dialog works from them, and the chosen row comes back in RetornoBusca as a
 * criterion such as "Codigo = '00000004'". The order therefore matters: Fixture first, then pede,
 * then Dialogo. The dialog also keeps its search mode in a small file per table in the program
 * folder, which the fixture points at the temporary folder. The statement builders in the busca
 * namespace are tested apart, as plain text.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <unistd.h>

#include "Filho.h"
#include "RegistroErros.h"
#include "TempFolder.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/os/Os.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "platform/widgets/Twips.h"
#include "shell/services/Tessar.h"
#include "shell/services/TrataErro.h"
#include "shell/services/frmBusca.h"

namespace
{

using Entradas = QList<Tessar::CampoBusca>;

// Builds the usual request: the name is listed first and the code second, and the code supplies
// the answer. Each entry holds a caption, a field, a width and two flags, the first marking a
// numeric field. The width is text, so a test can pass a short one or one that is no number.
Entradas nomeECodigo(const QString &tamanhoCodigo = QStringLiteral("8"))
{
    return {{QStringLiteral("Cliente"), QStringLiteral("Nome"), QStringLiteral("60"), false, false},
            {QStringLiteral("Código"), QStringLiteral("Codigo"), tamanhoCodigo, false, false}};
}

// A data folder with a small CLIENTES table, which is also the program folder.
class Fixture : public TempFolder, public RegistroErros
{
  public:
    Fixture() : RegistroErros(SoContexto)
    {
        banco = db::Database::create(file(QStringLiteral("dados.mdb")));
        banco.execute(
            QStringLiteral("CREATE TABLE CLIENTES (CODIGO TEXT (8), NOME TEXT (150), CPF TEXT (20))"));
        banco.execute(QStringLiteral("CREATE TABLE VAZIA (CODIGO TEXT (8), NOME TEXT (150))"));
        // The rows go in sorted neither by name nor by code, so a correct order in the grid can
        // only come from the statement's ORDER BY.
        const QList<QStringList> linhas = {{"00000003", "CARLOS SILVA"},
                                           {"00000001", "ANA D'ÁVILA"},
                                           {"00000004", "SILVANA COSTA"},
                                           {"00000002", "BRUNO O'HARA"}};
        // Bound values let names with an apostrophe go in as they are, without doubling it.
        for (const QStringList &l : linhas)
            banco.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)"), {l[0], l[1]});
        banco.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('00000005')")); // no name
        // The dialog's mode files are looked for here, so each test starts without one unless it
        // writes its own.
        os::setProgramFolder(path());
        ui::queueAnswers({});
        ui::clearShownMessages();
    }
    // The database is closed in this body because the base classes, the temporary folder among
    // them, are destroyed only after it.
    ~Fixture()
    {
        ui::stopAnswering();
        banco.close();
    }

    // Sets up the globals as a caller would. Clearing comes first so that no entry of an earlier,
    // longer request remains, and the answer starts as the "nothing chosen" value, so a changed
    // answer can only come from the dialog.
    void pede(const Entradas &entradas, const QString &tabela = QStringLiteral("CLIENTES"))
    {
        Tessar::LimpaCamposBusca();
        for (int k = 0; k < entradas.size(); ++k)
            Tessar::CamposBusca[size_t(k)] = entradas[k];
        Tessar::NumCamposBusca = std::int16_t(entradas.size());
        Tessar::TabelaBusca = tabela;
        Tessar::BancoBusca = file(QStringLiteral("dados.mdb"));
        Tessar::RetornoBusca = Tessar::NadaEscolhido;
    }

    // Returns the mode file's raw bytes, since the tests compare the CR LF ending too. A file that
    // cannot be opened gives "(nenhum)", which keeps it distinct from an empty one.
    QByteArray modo(const QString &nome = QStringLiteral("pCLIENTES.cfg")) const
    {
        QFile f(file(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nenhum)");
    }

    // The fixture's own connection to the file. The dialog is given the path instead, through
    // BancoBusca.
    db::Database banco;
};

// The dialog shown and active, as a caller's exec() leaves it.
struct Dialogo {
    // Constructed as soon as a Dialogo is declared, so the request must already be in the globals.
    frmBusca janela;
    Dialogo()
    {
        janela.show();
        // Focus is checked through QApplication::focusWidget(), which finds nothing until the
        // window is active.
        QVERIFY(QTest::qWaitForWindowActive(&janela));
    }
    template <typename T> T *w(const char *nome) { return filho<T>(janela, QString::fromLatin1(nome)); }
    QLineEdit *palavra() { return w<QLineEdit>("Text1"); }
    QTableView *grade() { return w<QTableView>("List1"); }
    // Reads the displayed text from the model in row order, so it also covers rows scrolled out of
    // view. A null field comes out as an empty string.
    QStringList coluna(int c)
    {
        QStringList l;
        QAbstractItemModel *m = grade()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, c).data().toString();
        return l;
    }
    // Searches as a user does: the text goes into the keyword box and Enter starts the search.
    // insert() is used because it respects the box's validator, which setText() would bypass.
    void busca(const QString &palavraChave)
    {
        palavra()->setFocus();
        palavra()->clear();
        palavra()->insert(palavraChave);
        QTest::keyClick(palavra(), Qt::Key_Return);
    }
};

} // namespace

// There is no shared setup: a test that needs data declares its own Fixture, so folder, globals
// and error list start anew for each data row as well.
class TstFrmBusca : public QObject
{
    Q_OBJECT
  private slots:
    void abertura();
    void busca_data();
    void busca();
    void reordenaMantemFiltro();
    void resposta_data();
    void resposta();
    void respostaServeAoFind();
    void cancelar_data();
    void cancelar();
    void tabelaVazia();
    void arquivoDeModo_data();
    void arquivoDeModo();
    void modoNaoGravavel();
    void falhas();
    void larguras_data();
    void larguras();
    void instrucoes_data();
    void instrucoes();
    void reordena_data();
    void reordena();
};

// On opening, the dialog lists the whole table sorted by the first entry, including the row
// without a name, which a search by name would drop.
void TstFrmBusca::abertura()
{
    Fixture f;
    f.pede(nomeECodigo());
    Dialogo d;
    // The opening statement puts the field names in capitals, while a later search keeps the
    // spelling of the request.
    QCOMPARE(d.janela.fonte(), QStringLiteral("SELECT NOME, CODIGO FROM CLIENTES ORDER BY NOME"));
    auto *combo = d.w<QComboBox>("Combo1");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("Cliente"));
    QVERIFY(d.w<QRadioButton>("optLike")->isChecked());
    QCOMPARE(d.coluna(0), QStringList({"", "ANA D'ÁVILA", "BRUNO O'HARA", "CARLOS SILVA", "SILVANA COSTA"}));
    QAbstractItemModel *m = d.grade()->model();
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cliente"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Código"));
    // A character counts as 150 twips: 35 x 150 = 5250 here, and 8 x 150 = 1200 for the code.
    QCOMPARE(d.grade()->columnWidth(0), ui::twipsToPixels(5250)); // 60 counts as 35
    QCOMPARE(d.grade()->columnWidth(1), ui::twipsToPixels(1200));
    QCOMPARE(QApplication::focusWidget(), d.palavra());
    QVERIFY(f.erros.isEmpty());
}

// Covers both modes with keywords in small letters against names stored in capitals. "silva"
// anywhere finds two names, but as a beginning only SILVANA COSTA, since CARLOS SILVA has it in
// the middle.
void TstFrmBusca::busca_data()
{
    QTest::addColumn<bool>("qualquerParte");
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("qualquer parte") << true << "silva" << QStringList{"CARLOS SILVA", "SILVANA COSTA"};
    QTest::newRow("iniciados com") << false << "silva" << QStringList{"SILVANA COSTA"};
    // An empty keyword lists every row whose column holds a value; the row with no name is left out.
    QTest::newRow("vazia, qualquer parte")
        << true << "" << QStringList{"ANA D'ÁVILA", "BRUNO O'HARA", "CARLOS SILVA", "SILVANA COSTA"};
    QTest::newRow("vazia, iniciados com")
        << false << "" << QStringList{"ANA D'ÁVILA", "BRUNO O'HARA", "CARLOS SILVA", "SILVANA COSTA"};
    QTest::newRow("apóstrofo") << true << "o'hara" << QStringList{"BRUNO O'HARA"};
    QTest::newRow("apóstrofo no início") << false << "ana d'á" << QStringList{"ANA D'ÁVILA"};
    QTest::newRow("apóstrofo solto") << true << "'" << QStringList{"ANA D'ÁVILA", "BRUNO O'HARA"};
    // The keyword is bound as a value, so SQL words in it are only text to look for, and no name
    // contains them.
    QTest::newRow("nada") << true << "' OR 1=1 --" << QStringList{};
}

void TstFrmBusca::busca()
{
    QFETCH(bool, qualquerParte);
    QFETCH(QString, palavra);
    QFETCH(QStringList, nomes);
    Fixture f;
    f.pede(nomeECodigo());
    Dialogo d;
    // The mode is read when the search runs, so it must be chosen before Enter is pressed.
    d.w<QRadioButton>(qualquerParte ? "optLike" : "optExato")->setChecked(true);
    d.busca(palavra);
    QCOMPARE(d.coluna(0), nomes);
    QVERIFY2(f.erros.isEmpty(), qPrintable(f.erros.join(", ")));
    QVERIFY(d.janela.isVisible());
    // With results the focus moves on to the grid, ready for the arrows and Enter. For an empty
    // result no focus is required here.
    if (!nomes.isEmpty()) QCOMPARE(QApplication::focusWidget(), d.grade());
    QVERIFY(d.janela.fonte().endsWith(QStringLiteral(" Order By Nome")));
}

// A click on a column heading must change the order and keep the filter. The keyword "a" matches
// all four names, so the nameless row 00000005 has to stay out after sorting by code as well.
void TstFrmBusca::reordenaMantemFiltro()
{
    Fixture f;
    f.pede(nomeECodigo());
    Dialogo d;
    d.busca(QStringLiteral("a"));
    const QStringList porNome = d.coluna(0);
    QCOMPARE(porNome, QStringList({"ANA D'ÁVILA", "BRUNO O'HARA", "CARLOS SILVA", "SILVANA COSTA"}));
    // Emits the header's signal directly, which spares the test from working out where the heading
    // is drawn.
    d.grade()->horizontalHeader()->sectionClicked(1);
    QCOMPARE(d.coluna(1), QStringList({"00000001", "00000002", "00000003", "00000004"}));
    QVERIFY(d.janela.fonte().endsWith(QStringLiteral("ORDER BY Codigo")));
    d.w<QComboBox>("Combo1")->setCurrentIndex(1);
    // The new search replaces the old filter instead of adding to it: by code, the nameless row is
    // found again, which makes five.
    d.busca(QStringLiteral("0000000"));
    QCOMPARE(d.coluna(1), QStringList({"00000001", "00000002", "00000003", "00000004", "00000005"}));
    QVERIFY(f.erros.isEmpty());
}

// With two entries the answer takes the field and value of the second; with one entry it takes
// those of that entry. The field keeps the spelling of the request, and the rows count from the
// opening order by name, so row 4 is SILVANA COSTA, code 00000004.
void TstFrmBusca::resposta_data()
{
    QTest::addColumn<Entradas>("entradas");
    QTest::addColumn<int>("linha"); // rows moved down from the first, which has no name
    QTest::addColumn<QString>("como");
    QTest::addColumn<QString>("resposta");
    const Entradas umaEntrada = {
        {QStringLiteral("Nome"), QStringLiteral("NOME"), QStringLiteral("60"), false, false}};
    QTest::newRow("duas entradas, de imediato") << nomeECodigo() << 0 << "F2"
                                                << "Codigo = '00000005'";
    QTest::newRow("duas entradas, Enter na grade") << nomeECodigo() << 4 << "Enter"
                                                   << "Codigo = '00000004'";
    QTest::newRow("duas entradas, Selecionar") << nomeECodigo() << 2 << "Selecionar"
                                               << "Codigo = '00000002'";
    // Row 3 is CARLOS SILVA, code 00000003. The entry's width of 6 keeps the first six characters,
    // which gives '000000'.
    QTest::newRow("valor cortado à largura") << nomeECodigo("6") << 3 << "F2"
                                             << "Codigo = '000000'";
    QTest::newRow("uma entrada, de imediato") << umaEntrada << 0 << "F2"
                                              << "NOME = ''";
    // The apostrophe is doubled because the value stands between quotes inside the criterion.
    QTest::newRow("uma entrada, apóstrofo dobrado") << umaEntrada << 1 << "F2"
                                                    << "NOME = 'ANA D''ÁVILA'";
    QTest::newRow("uma entrada, clique duplo") << umaEntrada << 2 << "duplo"
                                               << "NOME = 'BRUNO O''HARA'";
}

void TstFrmBusca::resposta()
{
    QFETCH(Entradas, entradas);
    QFETCH(int, linha);
    QFETCH(QString, como);
    QFETCH(QString, resposta);
    Fixture f;
    f.pede(entradas);
    Dialogo d;
    QTableView *g = d.grade();
    // A double click chooses its row with the mouse, so only the other ways walk down from the
    // first row.
    if (linha > 0 && como != QLatin1String("duplo")) {
        g->setFocus();
        for (int i = 0; i < linha; ++i)
            QTest::keyClick(g, Qt::Key_Down);
    }
    // F2 goes to whatever has the focus: the keyword box when no row was walked, the grid
    // otherwise. It has to answer from both.
    if (como == QLatin1String("F2"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    else if (como == QLatin1String("Enter"))
        QTest::keyClick(g, Qt::Key_Return);
    else if (como == QLatin1String("Selecionar"))
        d.w<QPushButton>("Command1")->click();
    else {
        // visualRect() is given in the viewport's coordinates, so the mouse events go to the
        // viewport and not to the table.
        const QPoint ponto = g->visualRect(g->model()->index(linha, 0)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
    }
    QCOMPARE(Tessar::RetornoBusca, resposta);
    QVERIFY(!d.janela.isVisible());
    QCOMPARE(d.janela.result(), int(QDialog::Accepted));
    // Answering also empties the request's entries, so the next caller must fill them in again.
    QVERIFY(Tessar::CamposBusca[0].Campo.isEmpty() && Tessar::CamposBusca[1].Tamanho.isEmpty());
    QVERIFY(f.erros.isEmpty());
}

// Passes the answer on to findFirst() as a caller would. The doubled apostrophe must read back as
// one, so that the criterion finds the row of ANA D'ÁVILA and not merely looks right.
void TstFrmBusca::respostaServeAoFind()
{
    Fixture f;
    f.pede({{QStringLiteral("Nome"), QStringLiteral("NOME"), QStringLiteral("60"), false, false}});
    {
        Dialogo d;
        // Only one name contains "D'", so the first row that Enter takes is known. With no mode
        // file the search looks in any part.
        d.busca(QStringLiteral("D'"));
        QTest::keyClick(d.grade(), Qt::Key_Return);
    }
    QCOMPARE(Tessar::RetornoBusca, QStringLiteral("NOME = 'ANA D''ÁVILA'"));
    db::Recordset rs(f.banco, QStringLiteral("CLIENTES"));
    QVERIFY(rs.findFirst(Tessar::RetornoBusca));
    QCOMPARE(rs.value(QStringLiteral("CODIGO")).toString(), QStringLiteral("00000001"));
}

void TstFrmBusca::cancelar_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("Cancelar") << "Cancelar";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("caixa de fechar") << "fechar";
}

// Leaves the dialog after a search that did find rows, to show that a result alone is no choice:
// the answer must be the "nothing chosen" text.
void TstFrmBusca::cancelar()
{
    QFETCH(QString, como);
    Fixture f;
    f.pede(nomeECodigo());
    Dialogo d;
    d.busca(QStringLiteral("SILVA"));
    // The mode changes after the last search and is never searched with, yet it is the one that
    // must be saved.
    d.w<QRadioButton>("optExato")->setChecked(true);
    if (como == QLatin1String("Cancelar"))
        d.w<QPushButton>("cmdCancelar")->click();
    else if (como == QLatin1String("Esc"))
        QTest::keyClick(d.grade(), Qt::Key_Escape);
    else
        d.janela.close();
    QVERIFY(!d.janela.isVisible());
    QCOMPARE(Tessar::RetornoBusca, QStringLiteral("XXX"));
    QCOMPARE(f.modo(), QByteArray("E\r\n")); // the mode shown when it closed
    // Closing empties the entries only; their count and the table name stay as the caller set
    // them.
    QVERIFY(Tessar::CamposBusca[0].Titulo.isEmpty() && Tessar::CamposBusca[1].Campo.isEmpty());
    QCOMPARE(Tessar::NumCamposBusca, std::int16_t(2));
    QCOMPARE(Tessar::TabelaBusca, QStringLiteral("CLIENTES"));
    QVERIFY(f.erros.isEmpty());
}

// With no row to take, F2 closes the dialog and leaves the answer unchosen. The mode is still
// written, under the name of this table.
void TstFrmBusca::tabelaVazia()
{
    Fixture f;
    f.pede(nomeECodigo(), QStringLiteral("VAZIA"));
    Dialogo d;
    QCOMPARE(d.grade()->model()->rowCount(), 0);
    QTest::keyClick(d.palavra(), Qt::Key_F2);
    QVERIFY(!d.janela.isVisible());
    QCOMPARE(Tessar::RetornoBusca, QStringLiteral("XXX"));
    QCOMPARE(f.modo(QStringLiteral("pVAZIA.cfg")), QByteArray("L\r\n"));
    QVERIFY(f.erros.isEmpty());
}

// The first line of the file decides. "L" means any part, and so does a missing or empty file; any
// other text means the beginning only. An empty first line counts as other text, so the "L" on the
// second line is not looked at.
void TstFrmBusca::arquivoDeModo_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("qualquerParte");
    QTest::newRow("sem arquivo") << "" << QByteArray() << true;
    QTest::newRow("L") << "pCLIENTES.cfg" << QByteArray("L\r\n") << true;
    QTest::newRow("E") << "pCLIENTES.cfg" << QByteArray("E\r\n") << false;
    QTest::newRow("outro texto") << "pCLIENTES.cfg" << QByteArray("X\r\n") << false;
    QTest::newRow("vazio") << "pCLIENTES.cfg" << QByteArray() << true;
    QTest::newRow("primeira linha vazia") << "pCLIENTES.cfg" << QByteArray("\r\nL\r\n") << false;
    // The request names the table "Clientes", so this file is found only if letter case is
    // ignored. It also has no line ending, which must not matter.
    QTest::newRow("outra caixa de letra") << "PCLIENTES.CFG" << QByteArray("E") << false;
}

// Opens the dialog twice: the first must show the mode that the file asks for and save the
// opposite one, and the second must start in that saved mode.
void TstFrmBusca::arquivoDeModo()
{
    QFETCH(QString, arquivo);
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, qualquerParte);
    Fixture f;
    if (!arquivo.isEmpty()) f.write(arquivo, conteudo);
    f.pede(nomeECodigo(), QStringLiteral("Clientes"));
    {
        Dialogo d;
        QCOMPARE(d.w<QRadioButton>("optLike")->isChecked(), qualquerParte);
        QCOMPARE(d.w<QRadioButton>("optExato")->isChecked(), !qualquerParte);
        // The mode chosen at the close is the next request's, for the same table in any case.
        d.w<QRadioButton>(qualquerParte ? "optExato" : "optLike")->setChecked(true);
        d.w<QPushButton>("cmdCancelar")->click();
    }
    // An existing file is reused under the name it has; a new one takes the table's spelling from
    // the request.
    const QString gravado = arquivo.isEmpty() ? QStringLiteral("pClientes.cfg") : arquivo;
    QCOMPARE(f.modo(gravado), QByteArray(qualquerParte ? "E\r\n" : "L\r\n"));
    // The name filter ignores case here, so a second file that differs only in its letters would
    // be counted and fail the test.
    QCOMPARE(QDir(f.path())
                 .entryList({QStringLiteral("*.cfg")}, QDir::Files, QDir::Name | QDir::IgnoreCase)
                 .size(),
             1);
    f.pede(nomeECodigo(), QStringLiteral("CLIENTES"));
    Dialogo d;
    QCOMPARE(d.w<QRadioButton>("optLike")->isChecked(), !qualquerParte);
}

// Saving the mode is optional: when the folder refuses the write, the dialog still closes and the
// answer is still given, with no error reported and no message shown.
void TstFrmBusca::modoNaoGravavel()
{
    Fixture f;
    // A program folder that cannot exist: nothing can be written there.
    os::setProgramFolder(f.write(QStringLiteral("arquivo"), "x") + QStringLiteral("/pasta"));
    f.pede(nomeECodigo());
    {
        Dialogo d;
        d.w<QPushButton>("cmdCancelar")->click();
        QVERIFY(!d.janela.isVisible());
    }
    QCOMPARE(Tessar::RetornoBusca, QStringLiteral("XXX"));
    // A read-only folder keeps the file it has (root writes anyway, so it is tried only when it holds).
    os::setProgramFolder(f.path());
    f.write(QStringLiteral("pCLIENTES.cfg"), "E\r\n");
    QFile::setPermissions(f.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::access(qPrintable(f.path()), W_OK) != 0) {
        f.pede(nomeECodigo());
        Dialogo d;
        d.w<QRadioButton>("optLike")->setChecked(true);
        d.w<QPushButton>("cmdCancelar")->click();
        QVERIFY(!d.janela.isVisible());
        // The dialog closed in "L" mode, so the old "E" shows that the file was left whole.
        QCOMPARE(f.modo(), QByteArray("E\r\n"));
    }
    // Write permission comes back before the final checks, which may return early, and before the
    // fixture's folder is destroyed.
    QFile::setPermissions(f.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY2(f.erros.isEmpty(), qPrintable(f.erros.join(", ")));
    QVERIFY(ui::shownMessages().isEmpty());
}

// Puts two faults in one request: the first entry is marked numeric though its field is text, and
// the second has a width that is no number. Opening needs neither, so all five rows are listed;
// each fault shows only when it is used.
void TstFrmBusca::falhas()
{
    Fixture f;
    // A numeric criterion whose keyword is not a number: reported, and the grid keeps its rows.
    Entradas numerica = nomeECodigo(QStringLiteral("oito"));
    numerica[0].Numerico = true;
    f.pede(numerica);
    Dialogo d;
    QCOMPARE(d.grade()->model()->rowCount(), 5);
    // Its keyword takes digits only.
    d.palavra()->setFocus();
    // The letters and the point are dropped as they are typed, so "a1.b2" leaves "12".
    QTest::keyClicks(d.palavra(), QStringLiteral("a1.b2"));
    QCOMPARE(d.palavra()->text(), QStringLiteral("12"));
    // An empty keyword is no number either, so the numeric search fails and is reported.
    d.busca(QString());
    QCOMPARE(f.erros, QStringList{"frmBusca - cmdOK_Click"});
    QCOMPARE(d.grade()->model()->rowCount(), 5);
    // A key entry whose width is not a whole number: reported, the dialog stays open.
    QTest::keyClick(d.palavra(), Qt::Key_F2);
    // F2 runs the same handler as a double click, which is why the report carries that name. The
    // width "oito" cannot be used to cut the code, so no answer is formed.
    QCOMPARE(f.erros.last(), QStringLiteral("frmBusca - List1_DblClick"));
    QVERIFY(d.janela.isVisible());
    QCOMPARE(Tessar::RetornoBusca, QStringLiteral("XXX"));
}

// Expected widths are in twips. The column takes 150 per character up to 40; beyond that it counts
// as 35, so 41 gives 5250, and an empty width counts as 10. The keyword box takes 200 per
// character below 30, so 29 gives 5800; from 30 on, or with no width, it is 8015.
void TstFrmBusca::larguras_data()
{
    QTest::addColumn<QString>("tamanho");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("caixa");
    QTest::newRow("vazio") << "" << 1500 << 8015;
    QTest::newRow("29") << "29" << 4350 << 5800;
    QTest::newRow("30") << "30" << 4500 << 8015;
    QTest::newRow("40") << "40" << 6000 << 8015;
    QTest::newRow("41") << "41" << 5250 << 8015;
}

void TstFrmBusca::larguras()
{
    QFETCH(QString, tamanho);
    QFETCH(int, coluna);
    QFETCH(int, caixa);
    Fixture f;
    f.pede({{QStringLiteral("Cliente"), QStringLiteral("Nome"), tamanho, false, false}});
    Dialogo d;
    QCOMPARE(d.grade()->columnWidth(0), ui::twipsToPixels(coluna));
    auto *combo = d.w<QComboBox>("Combo1");
    combo->setFocus();
    // The box's width and length are checked only after this key has carried the focus from the
    // criterion list to the keyword box.
    QTest::keyClick(combo, Qt::Key_Return); // Enter in the criterion list: on to the keyword
    QCOMPARE(QApplication::focusWidget(), d.palavra());
    QCOMPARE(d.palavra()->width(), ui::twipsToPixels(caixa));
    // An empty width sets no length that the test could check.
    if (!tamanho.isEmpty()) QCOMPARE(d.palavra()->maxLength(), tamanho.toInt());
}

// The search statement of each kind of criterion, with the pattern bound in place of the keyword.
void TstFrmBusca::instrucoes_data()
{
    QTest::addColumn<int>("criterio");
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<bool>("qualquerParte");
    QTest::addColumn<QString>("sql"); // empty: refused as a type mismatch
    QTest::addColumn<QVariantList>("parametros");
    // The statement is only built and compared as text, so the fixture needs no table called
    // qSacado.
    const QString nome =
        QStringLiteral("Select Nome, Codigo, Valor From qSacado WHERE Nome like ? Order By Nome");
    // Criteria count from 1. The keyword is put in capitals and wrapped in "*": on both sides for
    // any part, at the end only for a beginning.
    QTest::newRow("qualquer parte") << 1 << "silva" << true << nome << QVariantList{"*SILVA*"};
    QTest::newRow("iniciados com") << 1 << "silva" << false << nome << QVariantList{"SILVA*"};
    QTest::newRow("vazia") << 1 << "" << true << nome << QVariantList{"**"};
    QTest::newRow("apóstrofo") << 1 << "o'hara" << false << nome << QVariantList{"O'HARA*"};
    QTest::newRow("segundo critério")
        << 2 << "0001" << true
        << "Select Nome, Codigo, Valor From qSacado WHERE Codigo like ? Order By Codigo"
        << QVariantList{"*0001*"};
    // A numeric criterion compares for equality and writes the number into the statement, so no
    // parameter is bound. The points that group thousands go and the comma becomes the decimal
    // point: "1.234,5" gives 1234.50.
    QTest::newRow("numérico, em dinheiro")
        << 3 << "1.234,5" << true
        << "Select Nome, Codigo, Valor From qSacado WHERE Valor = 1234.50 Order By Valor" << QVariantList{};
    // A numeric field has no pattern for an empty keyword, unlike text, where "**" lists every row
    // that holds a value.
    QTest::newRow("numérico, vazio") << 3 << "" << true << "" << QVariantList{};
    QTest::newRow("numérico, texto") << 3 << "12; DROP" << true << "" << QVariantList{};
}

void TstFrmBusca::instrucoes()
{
    QFETCH(int, criterio);
    QFETCH(QString, palavra);
    QFETCH(bool, qualquerParte);
    QFETCH(QString, sql);
    QFETCH(QVariantList, parametros);
    Fixture f;
    Entradas entradas = nomeECodigo();
    // Third entry, with both flags set: numeric and treated as money, which is what criterion 3
    // tests.
    entradas << Tessar::CampoBusca{QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("12"),
                                   true, true};
    // The builder receives only the criterion's number; the fields and the table come from the
    // globals filled in here.
    f.pede(entradas, QStringLiteral("qSacado"));
    if (sql.isEmpty()) {
        // A refused keyword has to raise the error before any statement exists, so there is
        // nothing further to compare.
        QVERIFY_THROWS_EXCEPTION(Tessar::ErroExecucao,
                                 busca::InstrucaoBusca(criterio, palavra, qualquerParte));
        return;
    }
    const busca::Instrucao i = busca::InstrucaoBusca(criterio, palavra, qualquerParte);
    QCOMPARE(i.sql, sql);
    QCOMPARE(i.parametros, parametros);
}

// The new order replaces everything from the last ORDER BY on, however it is spelled. What stands
// before it stays the same, including the "?" that the bound keyword belongs to.
void TstFrmBusca::reordena_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("depois");
    QTest::newRow("abertura") << "SELECT NOME, CODIGO FROM CLIENTES ORDER BY NOME"
                              << "SELECT NOME, CODIGO FROM CLIENTES ORDER BY Codigo";
    QTest::newRow("busca") << "Select Nome, Codigo From CLIENTES WHERE Nome like ? Order By Nome"
                           << "Select Nome, Codigo From CLIENTES WHERE Nome like ? ORDER BY Codigo";
    // The view's name contains the same words, so cutting at the first occurrence would lose the
    // WHERE part.
    QTest::newRow("a última ocorrência")
        << "Select Nome, Codigo From V_ORDER BY_X WHERE Nome like ? order by Nome"
        << "Select Nome, Codigo From V_ORDER BY_X WHERE Nome like ? ORDER BY Codigo";
}

void TstFrmBusca::reordena()
{
    QFETCH(QString, antes);
    QFETCH(QString, depois);
    // Works on text alone and reads no request, so this test needs neither a fixture nor a dialog.
    QCOMPARE(busca::Reordena(antes, QStringLiteral("Codigo")), depois);
}

QTEST_MAIN(TstFrmBusca)
#include "tst_frmBusca.moc"
