/*
 * Drives the received-cheques window as a user would, with clicks, keys and focus changes, and
 * compares its grid, labels, messages and reports with a small set of known cheques. Each test row
 * gets a database of its own: `init` fixes the clock, resets the program-wide `Tessar` settings
 * and builds `Dados`, and `cleanup` undoes this. Whatever a test wants the window to find at
 * opening must therefore be set before the form is constructed. Failures inside the form do not
 * surface as exceptions; they reach a reporter installed once, which collects their contexts in
 * `contextos` for the tests to compare. Modal dialogs are handled by zero-delay timers that run
 * inside the dialog's own event loop.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

#include "Pdf.h"
#include "Filho.h"
#include "GradeApoio.h"
#include "GravacaoApoio.h"
#include "Leituras.h"
#include "TempFolder.h"
#include "platform/access/ControleAcesso.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"
#include "platform/os/Os.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportDocument.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/ToggleTabs.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Acesso.h"
#include "shell/services/Tessar.h"
#include "cheques/ChequeLiquidacao.h"
#include "cheques/frmCMC.h"
#include "cheques/frmChequesRecebidos.h"
#include "cheques/frmEscolhaConta.h"
#include "cheques/frmFiltroCheques.h"

namespace
{



// Rights by letter; a letter in `negadas` is refused.
struct AcessoDeTeste : useraccess::ControleAcesso {
    // Static because `init` hands the object itself over to `Tessar`; a test can still change the
    // rights afterwards through the class. `init` empties the list, so a refusal does not leak
    // into the next test.
    static inline QStringList negadas;
    // The first argument is ignored, so a refused letter is refused everywhere, whichever screen
    // asks.
    bool TemPermissao(const QString &, const QString &letra) override { return !negadas.contains(letra); }
};

// The fake clock set in `init` returns this day, and cheques 1 and 2 are based on it. Moving it
// changes the day totals and the relation of the other dates to today.
const QDate Hoje(2024, 3, 5);

// What the error reporter was handed, and its answer.
QStringList contextos;
// Returned by the reporter for each failure. With 0 the window carries on; with -1 the program
// ends, which `errosRelatadosSemEncerrar` checks.
int respostaDoRelator = 0;

// A data folder with the real schema (upgraded once from an empty file, then copied), the report
// files of the program and a few clients and cheques:
//   code cheque  client           status  base        real due    value
//   1    000301  00000001 ANA      AB      today       01/04/2024  100,00  (net 95,50)
//   2    120002  00000002 BRUNO    AB      today       20/03/2024  1.250,50 (net 1.200,00)
//   3    000103  00000001 ANA      LI      01/02/2024  15/02/2024  80,00
//   4    000104  00000009 (none)   AB      20/02/2024  11/03/2024  1.000,00 (no client: not listed)
//   5    120005  00000002 BRUNO    PR      20/01/2024  01/02/2024  10,25   drawer "SILVA* JUNIOR"
//   6    000106  00000003 CARLOS   RE      10/01/2024  25/01/2024  300,00
//   7    000107  00000003 CARLOS   RA      11/01/2024  26/01/2024  45,10
//   8    000050  00000001 ANA      AB      25/02/2024  18/03/2024  500,00
class Dados : public TempFolder
{
  public:
    // Builds the folder in the order the form depends on: data folder setting, database file,
    // report files, then the rows. `modelo` is the path of an empty database that already has the
    // schema; it is copied, so tests may drop tables or overwrite the file without touching the
    // model.
    explicit Dados(const QString &modelo)
    {
        // Global setting, pointed at this folder before a form exists; `cleanup` clears it again.
        Tessar::PastaDados = path();
        QFile::copy(modelo, file(QStringLiteral("dados.mdb")));
        const QDir relatorios(sourceDir() + QStringLiteral("/reports"));
        // The report files go beside the database, so that a test can delete one of the copies to
        // provoke a failure.
        for (const QString &nome : relatorios.entryList({QStringLiteral("che00*.rpt")}, QDir::Files))
            QFile::copy(relatorios.filePath(nome), file(nome));
        banco = db::Database::open(file(QStringLiteral("dados.mdb")));
        const QString cliente = QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)");
        banco.execute(cliente, {"00000001", "ANA PEREIRA"});
        // The apostrophe and the accent are deliberate test data: they have to survive quoting in
        // filters and the printing of reports.
        banco.execute(cliente, {"00000002", "BRUNO D'ÁVILA"});
        banco.execute(cliente, {"00000003", "CARLOS ÉBANO"});
        // The expected totals in the tests come from these figures. Status AB gives 100,00 +
        // 1.250,50 + 1.000,00 + 500,00 = 2.850,50, and the eight cheques together give 3.285,85.
        // Without cheque 4, which has no client, these become 1.850,50 and 2.285,85. Changing one
        // value here means reworking those expectations.
        cheque(1, "00000001", "JOÃO DA SILVA", "000301", Hoje, QDate(2024, 4, 1), 100.0, 95.5, "AB");
        cheque(2, "00000002", "D'ÁVILA COMÉRCIO", "120002", Hoje, QDate(2024, 3, 20), 1250.5, 1200.0, "AB");
        cheque(3, "00000001", "MARIA SILVA", "000103", QDate(2024, 2, 1), QDate(2024, 2, 15), 80.0, 78.0,
               "LI");
        cheque(4, "00000009", "ÁLVARO STAR", "000104", QDate(2024, 2, 20), QDate(2024, 3, 11), 1000.0, 960.0,
               "AB");
        cheque(5, "00000002", "SILVA* JUNIOR", "120005", QDate(2024, 1, 20), QDate(2024, 2, 1), 10.25, 10.0,
               "PR");
        cheque(6, "00000003", "PEDRO O'NEIL", "000106", QDate(2024, 1, 10), QDate(2024, 1, 25), 300.0, 290.0,
               "RE");
        cheque(7, "00000003", "LUCIA SILVAS", "000107", QDate(2024, 1, 11), QDate(2024, 1, 26), 45.1, 44.0,
               "RA");
        cheque(8, "00000001", "ZECA", "000050", QDate(2024, 2, 25), QDate(2024, 3, 18), 500.0, 480.0, "AB");
        // IOF, DMAIS and LIMPARFILTROCHEQUES are not given here; the tests that depend on them
        // update this row before opening the form.
        banco.execute(QStringLiteral("INSERT INTO CONFIG (CPMF, LIMITE, CMC7) VALUES (0.38, 2000, False)"));
    }
    // The body of a derived destructor runs before the base class is destroyed, so the file is
    // closed while the folder object still exists.
    ~Dados() { banco.close(); }

    // Inserts one row; the literal CPF, bank, branch and account are the same for each cheque, so
    // the entry combos have one distinct value until a test changes a row. `vencReal` is bound
    // twice, to the due date and to the real due date. `sacado` goes through `fromUtf8` because
    // the names carry accents.
    void cheque(int codigo, const char *responsavel, const char *sacado, const char *numero, QDate base,
                QDate vencReal, double valor, double liquido, const char *status)
    {
        banco.execute(
            QStringLiteral("INSERT INTO CHEQUES_RECEBIDOS (CODIGO, RESPONSAVEL, CPF, SACADO, BANCO, "
                           "AGENCIA, CONTA, CHEQUE, DTBASE, VENCIMENTO, VENC_REAL, VALOR, LIQUIDO, "
                           "STATUS) VALUES (?, ?, '111.444.777-35', ?, '001', '1234', '5678', ?, ?, ?, "
                           "?, ?, ?, ?)"),
            {codigo, responsavel, QString::fromUtf8(sacado), numero, base, vencReal, vencReal, valor, liquido,
             status});
    }

    db::Database banco;
};


// The cheque number of the grid's current row.
QString chequeAtual(const frmChequesRecebidos &w)
{
    // Column 7 of the grid's model holds the cheque number. With no current row the index is
    // invalid and the result is an empty string, so a comparison fails with a readable message.
    const QModelIndex i = filho<QTableView>(w, "dgrCheques")->currentIndex();
    return i.isValid() ? modelo(w)->data(modelo(w)->index(i.row(), 7)).toString() : QString();
}

// Looks the option up by object name; `findChild` gives null when the name does not exist.
QRadioButton *opcao(const frmChequesRecebidos &w, const QString &nome)
{
    return w.findChild<QRadioButton *>(nome);
}

// A click on an option's indicator (a wide option does not take a click beyond its caption).
void clicaOpcao(QRadioButton *o)
{
    // Six pixels from the left edge and halfway down lies on the indicator, whatever the width of
    // the widget.
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
}
void clicaOpcao(const frmChequesRecebidos &w, const QString &nome)
{
    clicaOpcao(opcao(w, nome));
}

ui::ToggleButton *aba(const frmChequesRecebidos &w, const QString &nome)
{
    return w.findChild<ui::ToggleButton *>(nome);
}

// The six-digit cheque numbers of a report's text, in the order printed.
QStringList chequesImpressos(const QString &texto)
{
    QStringList r;
    // The look-behind and look-ahead reject six digits that touch another digit, a point, a comma,
    // a slash or a hyphen. The client code 00000002 thus gives no match, since each run of six
    // digits inside it has a digit beside it, while a free-standing 000301 does.
    static const QRegularExpression numero(QStringLiteral("(?<![\\d.,/-])\\d{6}(?![\\d.,/-])"));
    for (auto it = numero.globalMatch(texto); it.hasNext();)
        r << it.next().captured();
    return r;
}

// Entry mode as "&Novo" leaves it (the grid's frame hidden, the captions of entry mode), with the
// boxes empty but for D+ 0.
void modoEntrada(frmChequesRecebidos &w)
{
    // The real button is clicked first, so the form switches faces by its own code; the boxes are
    // emptied after that, to remove whatever the switch filled in.
    filho<QPushButton>(w, "cmdNovo")->click();
    w.LimparCampos();
    // Set last, so that it stands whatever `LimparCampos` does to this box. The calculation tests
    // rely on starting from D+ 0.
    filho<QLineEdit>(w, "txtDMais")->setText(QStringLiteral("0"));
}

// Waits for the window to become active, since Qt gives keyboard focus only within an active
// window and many tests check focus. A `QVERIFY` in a helper marks the test as failed but returns
// from the helper alone; the calling test goes on.
void mostra(frmChequesRecebidos &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// The visible widgets of a window that do not show whole: a caption or a box narrower or lower
// than it needs, or a widget that reaches beyond its parent.
QStringList cortados(const QWidget *janela)
{
    // Collects one text per problem instead of stopping at the first, so that a failure message
    // lists them together. An empty list means nothing was found.
    QStringList r;
    // Goes through the descendants at any depth. Widgets hidden relative to `janela` are passed
    // over, which leaves out the face not on display, and so are child windows, which have a
    // geometry of their own.
    for (const QWidget *w : janela->findChildren<QWidget *>()) {
        const QWidget *pai = w->parentWidget();
        // The parts of a composite widget are laid out by it.
        if (!w->isVisibleTo(janela) || w->isWindow() || qobject_cast<const QComboBox *>(pai)) continue;
        // Unnamed widgets are reported by class name, so that the message still points somewhere.
        const QString nome =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        const auto *texto = qobject_cast<const QLabel *>(w);
        // A widget's geometry is in its parent's coordinates, so it can be compared with the
        // parent's rectangle directly. Scroll areas, headers and scroll bars are exempt: they
        // place parts outside the visible rectangle as part of normal scrolling.
        if (!pai->rect().contains(w->geometry()) && !pai->inherits("QAbstractScrollArea") &&
            !pai->inherits("QHeaderView") && !w->inherits("QScrollBar") && !w->inherits("QHeaderView"))
            r << nome + QStringLiteral(" fora de ") + pai->objectName();
        // Labels that wrap are left out here, because their width is free; the height they need at
        // their present width is checked further down.
        const bool temTexto = (texto && !texto->wordWrap()) || qobject_cast<const QAbstractButton *>(w) ||
                              qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w);
        // The minimum size hint of a button or a plain label covers its caption. For a line edit
        // Qt derives it from the font, not from the text, so a long value that scrolls inside its
        // box is not counted as cut.
        if (temTexto &&
            (w->width() < w->minimumSizeHint().width() || w->height() < w->minimumSizeHint().height()))
            r << nome + QStringLiteral(" apertado");
        // `heightForWidth` gives the height the wrapped text takes at the width the label actually
        // has.
        if (texto && texto->wordWrap() && w->height() < texto->heightForWidth(w->width()))
            r << nome + QStringLiteral(" sem altura");
    }
    return r;
}

// Each face and dialog grabbed to a picture, kept in CHEQUES_CAPTURAS when that names a folder.
void captura(QWidget *janela, const QString &nome)
{
    // With the variable unset or empty nothing is written, and the tests run the same. A folder
    // that does not exist makes `save` return false and the test fail.
    const QString pasta = qEnvironmentVariable("CHEQUES_CAPTURAS");
    if (!pasta.isEmpty())
        QVERIFY(janela->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png")));
}

} // namespace

// Qt Test runs the private slots as tests, apart from the reserved names `initTestCase`, `init`
// and `cleanup`. A slot ending in `_data` supplies the rows for the slot of the same name, and
// `init` and `cleanup` run around each row. `m_dados` thus lives for exactly one row.
class TstFrmChequesRecebidos : public QObject
{
    Q_OBJECT

    std::unique_ptr<Dados> m_dados;

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void abasEOrdem_data();
    void abasEOrdem();
    void abaPressionadaContinuaPressionada();
    void filtroAoAbrir_data();
    void filtroAoAbrir();
    void botaoFiltrar();
    void totalAposDesagio();
    void configuracaoVazia();
    void arquivoIlegivel();
    void localizar();
    void totaisDoDia();
    void fecharEmEdicao();
    void enterComoTabEDuploClique();
    void calculos();
    void errosRelatadosSemEncerrar_data();
    void errosRelatadosSemEncerrar();
    void relatorios_data();
    void relatorios();
    void relatorioSemDireitoOuSemArquivo();
    void aspecto();
};

// Runs once, before the first test. What is installed here stays for the whole run, unlike the
// state that `init` sets.
void TstFrmChequesRecebidos::initTestCase()
{
    // Needed for the check that a reporter answer of -1 ends the program: the end then arrives as
    // `os::ProgramEnded`, which a test can catch, and the test process lives on.
    os::installTestEndProgram();
    // The contexts have the shape "form - routine", and their order is the order of the failures.
    // The lambda captures nothing and uses the file's globals, so it remains valid from one test
    // to the next.
    ui::setErrorReporter([](const QString &contexto, const std::exception &erro) {
        qInfo("relatado: %s: %s", qPrintable(contexto), erro.what());
        contextos << contexto;
        return respostaDoRelator;
    });
}

// The settings in `Tessar` are static and outlive a form, so each one a test may change is put
// back here, even if the previous test failed halfway.
void TstFrmChequesRecebidos::init()
{
    // Fixed at ten in the morning of `Hoje`; without it the day totals would depend on the date of
    // the run.
    os::setClock([] { return QDateTime(Hoje, QTime(10, 0)); });
    Tessar::LimpaFiltro();
    Tessar::OrigemDoFiltro = Tessar::OrigemFiltro::Nenhuma;
    Tessar::IOF = db::Currency();
    Tessar::DMais = 0;
    AcessoDeTeste::negadas.clear();
    Tessar::DefineObjAcesso(std::make_unique<AcessoDeTeste>());
    contextos.clear();
    respostaDoRelator = 0;
    // Starts with no prepared answer. In `relatorios` nothing is queued and the questions still
    // lead to a printed report, so a test that wants a refusal has to queue `No` itself.
    ui::queueAnswers({});
    ui::clearShownMessages();
    // Assigning a new object here relies on `cleanup` having released the old one, so two
    // databases are not open at once.
    m_dados = std::make_unique<Dados>(modeloDados());
}

void TstFrmChequesRecebidos::cleanup()
{
    // The handlers set by the report tests capture local variables by reference, so they must be
    // gone before another test can print.
    report::ReportControl::setPreviewHandler({});
    ui::stopAnswering();
    // Closes the database and lets go of the folder before the setting that points at it is
    // cleared.
    m_dados.reset();
    Tessar::PastaDados.clear();
    Tessar::DefineObjAcesso(nullptr);
    os::setClock({});
}

// `aba` and `ordem` are the object names of the tab and the sort option to click. `esperados`
// holds cheque codes in grid order, so a wrong sort fails as well as a wrong selection.
void TstFrmChequesRecebidos::abasEOrdem_data()
{
    QTest::addColumn<QString>("aba");
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("esperados");
    QTest::addColumn<QString>("total");
    // The total reads the cheques alone: cheque 4, whose client is missing, counts but is not listed.
    QTest::newRow("abertos por entrada") << "cmdAberto"
                                         << "optCli"
                                         << "AB" << QStringList{"1", "2", "8"} << "R$ 2.850,50";
    // By real due date: cheque 8 on 18/03, cheque 2 on 20/03, cheque 1 on 01/04.
    QTest::newRow("abertos por vencimento") << "cmdAberto"
                                            << "optVen"
                                            << "AB" << QStringList{"8", "2", "1"} << "R$ 2.850,50";
    // By cheque number as text: 000050, 000301, 120002.
    QTest::newRow("abertos por cheque") << "cmdAberto"
                                        << "optChe"
                                        << "AB" << QStringList{"8", "1", "2"} << "R$ 2.850,50";
    // By face value: 100,00, then 500,00, then 1.250,50.
    QTest::newRow("abertos por valor") << "cmdAberto"
                                       << "optValor"
                                       << "AB" << QStringList{"1", "8", "2"} << "R$ 2.850,50";
    QTest::newRow("liquidados") << "cmdLiquidados"
                                << "optCli"
                                << "LI" << QStringList{"3"} << "R$ 80,00";
    QTest::newRow("prorrogados") << "cmdProrrogados"
                                 << "optCli"
                                 << "PR" << QStringList{"5"} << "R$ 10,25";
    QTest::newRow("retornados") << "cmdRetornos"
                                << "optCli"
                                << "RE" << QStringList{"6"} << "R$ 300,00";
    QTest::newRow("arquivados") << "cmdArquivado"
                                << "optCli"
                                << "RA" << QStringList{"7"} << "R$ 45,10";
    // The tab for all statuses reports two backslashes (four in the source, because of escaping),
    // not an empty text. The total of 3.285,85 is 1.000,00 more than the seven listed cheques add
    // up to; that is cheque 4.
    QTest::newRow("todos por valor") << "cmdTodos"
                                     << "optValor"
                                     << "\\\\" << QStringList{"5", "7", "3", "1", "6", "8", "2"}
                                     << "R$ 3.285,85";
}

void TstFrmChequesRecebidos::abasEOrdem()
{
    QFETCH(QString, aba);
    QFETCH(QString, ordem);
    QFETCH(QString, status);
    QFETCH(QStringList, esperados);
    QFETCH(QString, total);

    frmChequesRecebidos w;
    mostra(w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Arquivo de Cheques"));
    // The state right after opening, before a click: the tab of open cheques, order by entry, and
    // duplicating disabled.
    QVERIFY(filho<ui::ToggleButton>(w, "cmdAberto")->isPressed());
    QCOMPARE(w.statusAba(), QStringLiteral("AB"));
    QVERIFY(opcao(w, "optCli")->isChecked());
    QVERIFY(!filho<QPushButton>(w, "cmdDuplicar")->isEnabled());

    // The leading `::` is required: the local variable fetched from the row has the same name as
    // the helper function and hides it.
    QTest::mouseClick(::aba(w, aba), Qt::LeftButton);
    clicaOpcao(w, ordem);
    // The grid and the total are compared only after the pending reads have been answered.
    QVERIFY(leiturasRespondidas());
    QCOMPARE(w.statusAba(), status);
    // Reads the pressed tab back through the tab group, so the group's index and the form's status
    // are checked against each other.
    QCOMPARE(filho<ui::ToggleTabs>(w, "abas")->tab(filho<ui::ToggleTabs>(w, "abas")->index())->objectName(), aba);
    QCOMPARE(codigos(w), esperados);
    QCOMPARE(filho<QLabel>(w, "lblTotal")->text(), total);
    QCOMPARE(filho<QLabel>(w, "lblFiltro")->text(), QStringLiteral("Filtro: ")); // in force, no criterion set
    // The grid's captions and money columns.
    const db::RecordsetModel *m = modelo(w);
    QCOMPARE(m->headerData(11, Qt::Horizontal).toString(), QStringLiteral("Valor"));
    QCOMPARE(m->headerData(12, Qt::Horizontal).toString(), QStringLiteral("Líquido"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Responsável"));
    // Money columns align right, and the cells are not editable in place; changes go through the
    // entry face.
    QVERIFY(m->data(m->index(0, 11), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(contextos.isEmpty());
}

void TstFrmChequesRecebidos::abaPressionadaContinuaPressionada()
{
    frmChequesRecebidos w;
    mostra(w);
    // Each tab is clicked twice in a row: the second click must leave it pressed, although a
    // toggle button by itself would come out.
    for (const char *nome : {"cmdTodos", "cmdTodos", "cmdAberto", "cmdAberto"}) {
        QTest::mouseClick(aba(w, nome), Qt::LeftButton);
        QVERIFY(aba(w, nome)->isPressed());
        // Counts over the whole group, since a second tab left pressed would not show in the check
        // above.
        int pressionadas = 0;
        for (int i = 0; i < filho<ui::ToggleTabs>(w, "abas")->count(); ++i)
            pressionadas += filho<ui::ToggleTabs>(w, "abas")->tab(i)->isPressed();
        QCOMPARE(pressionadas, 1);
    }
    QCOMPARE(codigos(w), (QStringList{"1", "2", "8"}));
    // Another handler shows a status by pressing its tab and running its handler.
    filho<ui::ToggleButton>(w, "cmdRetornos")->setPressed(true);
    // Pressing the tab by code moves the group, which is why cmdAberto is found released below;
    // the handler then fills the list.
    w.cmdRetornos_Click();
    QCOMPARE(codigos(w), QStringList{"6"});
    QVERIFY(!filho<ui::ToggleButton>(w, "cmdAberto")->isPressed());
}

void TstFrmChequesRecebidos::filtroAoAbrir_data()
{
    using O = Tessar::OrigemFiltro;
    // A variant, because the column has three states to test: Null, false and true. Null behaves
    // like false.
    QTest::addColumn<QVariant>("limpar");
    QTest::addColumn<int>("origem"); // the dialog that filled the record with the drawer D'ÁVILA
    QTest::addColumn<QStringList>("esperados");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("total");
    QTest::newRow("limpar nulo aplica")
        << QVariant() << int(O::Cheques) << QStringList{"2"} << "Filtro: Sacado: D'ÁVILA"
        << "R$ 1.250,50";
    QTest::newRow("limpar falso aplica")
        << QVariant(false) << int(O::Cheques) << QStringList{"2"} << "Filtro: Sacado: D'ÁVILA"
        << "R$ 1.250,50";
    // The caption tells the two cases apart: a single blank when the filter is off, "Filtro: "
    // when it is in force without a criterion. The list is the same in both.
    QTest::newRow("limpar verdadeiro desliga")
        << QVariant(true) << int(O::Cheques) << QStringList{"1", "2", "8"} << " "
        << "R$ 2.850,50";
    // What the movement filter confirmed, or what no filter dialog confirmed, is no cheque
    // criterion: the filter is in force on an unset record.
    QTest::newRow("filtro de movimento não vale")
        << QVariant() << int(O::Fluxos) << QStringList{"1", "2", "8"} << "Filtro: "
        << "R$ 2.850,50";
    QTest::newRow("sem origem não vale")
        << QVariant() << int(O::Nenhuma) << QStringList{"1", "2", "8"} << "Filtro: "
        << "R$ 2.850,50";
}

void TstFrmChequesRecebidos::filtroAoAbrir()
{
    QFETCH(QVariant, limpar);
    QFETCH(int, origem);
    QFETCH(QStringList, esperados);
    QFETCH(QString, legenda);
    QFETCH(QString, total);
    // Written before the form is constructed, since the setting takes effect when the window
    // opens.
    m_dados->banco.execute(QStringLiteral("UPDATE CONFIG SET LIMPARFILTROCHEQUES = ?"), {limpar});
    Tessar::Filtro.Texto2 = QStringLiteral("D'ÁVILA");
    // The criterion alone is not enough; the record also says which dialog confirmed it, and the
    // form applies it only when that was the cheque filter.
    Tessar::OrigemDoFiltro = Tessar::OrigemFiltro(origem);

    frmChequesRecebidos w;
    mostra(w);
    QVERIFY(leiturasRespondidas());
    QCOMPARE(codigos(w), esperados);
    QCOMPARE(filho<QLabel>(w, "lblFiltro")->text(), legenda);
    QCOMPARE(filho<QLabel>(w, "lblTotal")->text(), total);
    QVERIFY(contextos.isEmpty());
}

// `click()` blocks while the dialog is open. The timer is therefore started beforehand and fires
// in the dialog's event loop, where the lambda fills it in and closes it.
void TstFrmChequesRecebidos::botaoFiltrar()
{
    frmChequesRecebidos w;
    mostra(w);
    QTest::mouseClick(aba(w, "cmdTodos"), Qt::LeftButton);

    // Confirmed: a drawer text with the LIKE wildcard is matched as itself.
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<frmFiltroCheques *>(QApplication::activeModalWidget());
        QVERIFY(f);
        // Typed in lower case, applied in upper case. Taken as a wildcard, the asterisk would also
        // let in cheques 1, 3 and 7, whose drawers contain SILVA; taken literally it leaves cheque
        // 5.
        filho<QLineEdit>(*f, "txtSacado")->setText(QStringLiteral("silva*"));
        filho<QPushButton>(*f, "cmdOk")->click();
    });
    filho<QPushButton>(w, "cmdOpcoes")->click();
    QVERIFY(leiturasRespondidas());
    QCOMPARE(codigos(w), QStringList{"5"});
    QCOMPARE(filho<QLabel>(w, "lblFiltro")->text(), QStringLiteral("Filtro: Sacado: SILVA*"));
    QCOMPARE(filho<QLabel>(w, "lblTotal")->text(), QStringLiteral("R$ 10,25"));
    // The report formula needs the same protection: `[*]` stands for a literal asterisk, while the
    // outer ones remain wildcards for "contains".
    QCOMPARE(w.formulaRelatorio(), QStringLiteral("{Cheques_Recebidos.Sacado} LIKE '*SILVA[*]*'"));

    // Cancelled: the dialog reset the record, so the filter goes off.
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<frmFiltroCheques *>(QApplication::activeModalWidget());
        QVERIFY(f);
        filho<QPushButton>(*f, "cmdCancelar")->click();
    });
    filho<QPushButton>(w, "cmdOpcoes")->click();
    // Seven rows: the eight cheques less the one without a client.
    QCOMPARE(codigos(w).size(), 7);
    QCOMPARE(filho<QLabel>(w, "lblFiltro")->text(), QStringLiteral(" "));
    QVERIFY(w.formulaRelatorio().isEmpty());
    QVERIFY(contextos.isEmpty());
}

// The discount window writes into the cheques: once it closes the list and its total are read
// again, without a click on the tab.
void TstFrmChequesRecebidos::totalAposDesagio()
{
    frmChequesRecebidos w;
    mostra(w);
    QTest::mouseClick(aba(w, "cmdTodos"), Qt::LeftButton);
    QVERIFY(leiturasRespondidas());
    const QString antes = filho<QLabel>(w, "lblTotal")->text();
    // Captures `this` to reach the database of the test. The change is made while the discount
    // window is open, in place of what a user would do there.
    QTimer::singleShot(0, [this] {
        auto *desagio = QApplication::activeModalWidget();
        QVERIFY(desagio);
        // Adds 1.000,00 to each of the eight cheques, so the total goes from 3.285,85 to 11.285,85
        // and cannot stay equal by chance.
        m_dados->banco.execute(QStringLiteral("UPDATE CHEQUES_RECEBIDOS SET VALOR = VALOR + 1000"));
        desagio->close();
    });
    filho<QPushButton>(w, "cmdDesagio")->click();
    QVERIFY(leiturasRespondidas());
    const QString depois = filho<QLabel>(w, "lblTotal")->text();
    QVERIFY2(depois != antes, qPrintable(depois));
    // A click on the tab reads everything afresh; an equal total shows that the value after
    // closing was already current.
    QTest::mouseClick(aba(w, "cmdTodos"), Qt::LeftButton);
    QVERIFY(leiturasRespondidas());
    QCOMPARE(filho<QLabel>(w, "lblTotal")->text(), depois);
    QVERIFY(contextos.isEmpty());
}

// Opens the form twice, first without a configuration row and then with values in it. The inner
// block ends the first form before the row is changed.
void TstFrmChequesRecebidos::configuracaoVazia()
{
    m_dados->banco.execute(QStringLiteral("DELETE FROM CONFIG"));
    // A raw value counts ten-thousandths: 0.0041 is 41, and the 0.0082 written further down is
    // read as 82.
    Tessar::IOF = db::Currency::fromRaw(41);
    Tessar::DMais = 2;
    {
        frmChequesRecebidos w;
        mostra(w);
        // Opening the window creates the missing row; the second opening must find it and not add
        // another.
        QCOMPARE(m_dados->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG")).toInt(), 1);
        QCOMPARE(Tessar::IOF, db::Currency::fromRaw(41)); // Null values keep the settings in memory
        // The expected value is given the exact type, because `QCOMPARE` needs both sides to
        // match.
        QCOMPARE(Tessar::DMais, std::int16_t(2));
        QVERIFY(Tessar::Filtro.Ativo);
    }
    m_dados->banco.execute(QStringLiteral("UPDATE CONFIG SET IOF = 0.0082, DMAIS = 3"));
    frmChequesRecebidos w;
    mostra(w);
    QCOMPARE(m_dados->banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONFIG")).toInt(), 1);
    QCOMPARE(Tessar::IOF, db::Currency::fromRaw(82));
    QCOMPARE(Tessar::DMais, std::int16_t(3));
    QVERIFY(contextos.isEmpty());
}

void TstFrmChequesRecebidos::arquivoIlegivel()
{
    // The connection has to be closed before the file beneath it is replaced.
    m_dados->banco.close();
    // The length is counted in bytes: the text has 28 characters, but ã and é take two each in
    // UTF-8, which makes 30. It must be adjusted if the text changes.
    m_dados->write(QStringLiteral("dados.mdb"), QByteArray("isto não é um banco de dados", 30));
    frmChequesRecebidos w;
    mostra(w);
    // The load fails with one report, and the window appears all the same.
    QCOMPARE(contextos, QStringList{"frmChequesRecebidos - Form_Load"});
    // What was set up before the failure works; the rest reports its own failure.
    contextos.clear();
    QTest::mouseClick(filho<ui::ToggleButton>(w, "cmdTodos"), Qt::LeftButton);
    // One character means one change event and therefore one report; a longer text would add an
    // entry per key.
    QTest::keyClicks(filho<QLineEdit>(w, "txtLoc"), QStringLiteral("1"));
    QCOMPARE(contextos,
             (QStringList{"frmChequesRecebidos - AuxiliarSQL", "frmChequesRecebidos - txtLoc_Change"}));
    // Closing has to work without a database, or the user would be stuck in the window.
    QTest::mouseClick(filho<QPushButton>(w, "cmdFechar"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

void TstFrmChequesRecebidos::localizar()
{
    frmChequesRecebidos w;
    mostra(w);
    QTest::mouseClick(aba(w, "cmdTodos"), Qt::LeftButton); // order of entry: 1 2 3 5 6 7 8
    QCOMPARE(chequeAtual(w), QStringLiteral("000301"));
    // Finds the first row whose number begins with the typed text.
    QTest::keyClicks(filho<QLineEdit>(w, "txtLoc"), QStringLiteral("12"));
    QCOMPARE(chequeAtual(w), QStringLiteral("120002"));
    // Keys are added to what the box already holds, so the text searched for is now 120005.
    QTest::keyClicks(filho<QLineEdit>(w, "txtLoc"), QStringLiteral("0005"));
    QCOMPARE(chequeAtual(w), QStringLiteral("120005"));
    // Quote and pattern characters are taken literally: no error, no unintended match.
    for (const QString &texto : {QStringLiteral("1'"), QStringLiteral("*"), QStringLiteral("0001?")}) {
        // With no match the current row stays where it was. Read as patterns, `*` would match the
        // first row and `0001?` would go to 000103.
        filho<QLineEdit>(w, "txtLoc")->setText(texto);
        QCOMPARE(chequeAtual(w), QStringLiteral("120005"));
    }
    // An empty search goes back to the first row.
    filho<QLineEdit>(w, "txtLoc")->clear();
    QCOMPARE(chequeAtual(w), QStringLiteral("000301"));
    QVERIFY(contextos.isEmpty());
}

void TstFrmChequesRecebidos::totaisDoDia()
{
    frmChequesRecebidos w;
    mostra(w);
    // Every cheque based today, whatever its status and whatever the list shows.
    QTest::mouseClick(aba(w, "cmdLiquidados"), Qt::LeftButton);
    QVERIFY(leiturasRespondidas());
    // Cheques 1 and 2 are based today: 100,00 + 1.250,50 face value and 95,50 + 1.200,00 net. The
    // list shows neither of them at this point, as the tab is that of the settled ones.
    QCOMPARE(filho<QLineEdit>(w, "txtHojeLan")->text(), QStringLiteral("1.350,50"));
    QCOMPARE(filho<QLineEdit>(w, "txtHojeLiq")->text(), QStringLiteral("1.295,50"));

    // An empty list leaves the boxes as they were.
    Tessar::Filtro.Texto1 = QStringLiteral("99999999");
    // Without this origin the record would not count as a cheque criterion and the list would not
    // become empty.
    Tessar::OrigemDoFiltro = Tessar::OrigemFiltro::Cheques;
    w.AtivaFiltro();
    QVERIFY(leiturasRespondidas());
    QVERIFY(codigos(w).isEmpty());
    QCOMPARE(filho<QLabel>(w, "lblTotal")->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(filho<QLineEdit>(w, "txtHojeLan")->text(), QStringLiteral("1.350,50"));

    // A day with no cheque entered: both boxes empty.
    Tessar::Filtro.Texto1.clear();
    // One day later than the cheques based on `Hoje`. The criterion is cleared first, because an
    // empty list would keep the old figures and hide the effect.
    os::setClock([] { return QDateTime(QDate(2024, 3, 6), QTime(9, 0)); });
    w.AtivaFiltro();
    QVERIFY(leiturasRespondidas());
    // Empty, not 0,00: a day without entries has no sum.
    QVERIFY(filho<QLineEdit>(w, "txtHojeLan")->text().isEmpty());
    QVERIFY(filho<QLineEdit>(w, "txtHojeLiq")->text().isEmpty());
    QVERIFY(contextos.isEmpty());
}

void TstFrmChequesRecebidos::fecharEmEdicao()
{
    frmChequesRecebidos w;
    mostra(w);
    modoEntrada(w);
    QVERIFY(filho<QFrame>(w, "frEditCheque")->isVisible());
    QVERIFY(!filho<QFrame>(w, "frGridCheque")->isVisible());
    // A marker text, to tell whether a refused cancellation keeps what was entered.
    filho<QLineEdit>(w, "txtNomeSacado")->setText(QStringLiteral("FULANO"));

    ui::queueAnswers({ui::Answer::No});
    QTest::mouseClick(filho<QPushButton>(w, "cmdFechar"), Qt::LeftButton);
    QVERIFY(w.isVisible());
    // Exactly one question per attempt to close.
    QCOMPARE(ui::shownMessages().size(), 1);
    QCOMPARE(ui::shownMessages().at(0).text,
             QStringLiteral("Deseja realmente cancelar a alteração neste registro?"));
    QCOMPARE(ui::shownMessages().at(0).title, QStringLiteral("Arquivo de Cheques"));
    QCOMPARE(ui::shownMessages().at(0).icon, ui::Icon::Question);
    QVERIFY(filho<QFrame>(w, "frEditCheque")->isVisible());
    QCOMPARE(filho<QLineEdit>(w, "txtNomeSacado")->text(), QStringLiteral("FULANO"));

    // The close box asks the same; Yes goes back to the list with the window open.
    ui::queueAnswers({ui::Answer::Yes});
    // Takes the path of the window's close box instead of the button; the close event has to be
    // refused while an entry is open.
    w.close();
    QVERIFY(w.isVisible());
    QVERIFY(filho<QFrame>(w, "frGridCheque")->isVisible());
    QVERIFY(!filho<QFrame>(w, "frEditCheque")->isVisible());
    // The two buttons change caption in entry mode, so their list captions show that the mode was
    // left completely.
    QCOMPARE(filho<QPushButton>(w, "cmdFechar")->text(), QStringLiteral("&Fechar"));
    QCOMPARE(filho<QPushButton>(w, "cmdNovo")->text(), QStringLiteral("&Novo"));
    QVERIFY(!filho<QPushButton>(w, "cmdDuplicar")->isEnabled());
    QCOMPARE(chequeAtual(w), QStringLiteral("000301"));

    // In list mode: closed with no question; Esc never closes it.
    ui::clearShownMessages();
    // Sent to the grid, from where a key that is not handled travels up to the window.
    QTest::keyClick(filho<QTableView>(w, "dgrCheques"), Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QTest::mouseClick(filho<QPushButton>(w, "cmdFechar"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(ui::shownMessages().isEmpty());
    QVERIFY(contextos.isEmpty());
}

void TstFrmChequesRecebidos::enterComoTabEDuploClique()
{
    // Gives the bank combo a second distinct value; the Null in the next statement must not
    // produce an empty entry, so two items are expected.
    m_dados->banco.execute(QStringLiteral("UPDATE CHEQUES_RECEBIDOS SET BANCO = '237' WHERE CODIGO = 3"));
    m_dados->banco.execute(QStringLiteral("UPDATE CHEQUES_RECEBIDOS SET BANCO = NULL WHERE CODIGO = 5"));
    frmChequesRecebidos w;
    mostra(w);
    int alteracoes = 0;
    // Counts the clicks on the change button, since a double-click on the grid is passed on as a
    // click on it. The count works even when the right to change is refused.
    connect(filho<QPushButton>(w, "cmdAlterar"), &QPushButton::clicked, &w, [&] { ++alteracoes; });
    // Row 1 counts from zero, which is cheque 2 in the opening list of 1, 2 and 8.
    const QRect linha = filho<QTableView>(w, "dgrCheques")->visualRect(modelo(w)->index(1, 1));
    // Refused the edit, the double-click only counts: the entry boxes below stay empty.
    AcessoDeTeste::negadas << "A";
    // Item views receive mouse events on their viewport, so the clicks go there, with coordinates
    // from `visualRect`.
    QTest::mouseClick(filho<QTableView>(w, "dgrCheques")->viewport(), Qt::LeftButton, {}, linha.center());
    QTest::mouseDClick(filho<QTableView>(w, "dgrCheques")->viewport(), Qt::LeftButton, {}, linha.center());
    QCOMPARE(alteracoes, 1);
    QCOMPARE(chequeAtual(w), QStringLiteral("120002"));

    modoEntrada(w);
    QVERIFY(leiturasRespondidas());
    // The combos offer the distinct stored values, in order, from the moment the entry face shows.
    QCOMPARE(filho<QComboBox>(w, "cboBanco")->count(), 2);
    QCOMPARE(filho<QComboBox>(w, "cboBanco")->itemText(0), QStringLiteral("001"));
    QCOMPARE(filho<QComboBox>(w, "cboBanco")->itemText(1), QStringLiteral("237"));
    // Each cheque has the same account, so one distinct value remains.
    QCOMPARE(filho<QComboBox>(w, "cboConta")->count(), 1);
    QVERIFY(filho<QComboBox>(w, "cboBanco")->currentText().isEmpty());
    filho<QLineEdit>(w, "txtCliente")->setFocus();
    QTest::keyClick(filho<QLineEdit>(w, "txtCliente"), Qt::Key_Return);
    // The cast gives both sides of the comparison the same pointer type.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(filho<QRadioButton>(w, "optCPF")));
    filho<QLineEdit>(w, "txtNomeSacado")->setFocus();
    // `Key_Enter` is the keypad key and `Key_Return` the main one; both must move the focus on.
    QTest::keyClick(filho<QLineEdit>(w, "txtNomeSacado"), Qt::Key_Enter);
    QVERIFY(filho<QComboBox>(w, "cboBanco")->hasFocus());
    // The CPF/CNPJ options change the mask and the length, and put the focus in the box.
    clicaOpcao(filho<QRadioButton>(w, "optCNPJ"));
    // Fourteen digits for a CNPJ, eleven for a CPF.
    QCOMPARE(filho<ui::MaskedEdit>(w, "txtCPF")->mask(), QStringLiteral("##.###.###/####-##"));
    QVERIFY(filho<ui::MaskedEdit>(w, "txtCPF")->hasFocus());
    clicaOpcao(filho<QRadioButton>(w, "optCPF"));
    QCOMPARE(filho<ui::MaskedEdit>(w, "txtCPF")->mask(), QStringLiteral("###.###.###-##"));
    QVERIFY(contextos.isEmpty());
}

// Works through one entry from dates to net value. The form calculates when a box loses the focus,
// so each `setFocus` on the next box is what starts a step, and the order of the statements
// matters.
void TstFrmChequesRecebidos::calculos()
{
    m_dados->banco.execute(QStringLiteral("UPDATE CONFIG SET IOF = 0.0041"));
    frmChequesRecebidos w;
    mostra(w);
    modoEntrada(w);

    filho<ui::MaskedEdit>(w, "txtDataBase")->setFocus();
    // Only the digits are typed, day first; the mask supplies the slashes.
    QTest::keyClicks(filho<ui::MaskedEdit>(w, "txtDataBase"), QStringLiteral("02032020"));
    filho<ui::MaskedEdit>(w, "txtVencimento")->setFocus();
    QTest::keyClicks(filho<ui::MaskedEdit>(w, "txtVencimento"), QStringLiteral("01042020"));
    filho<QLineEdit>(w, "txtDMais")->setFocus(); // the due date loses the focus
    QCOMPARE(filho<QLineEdit>(w, "txtVencimentoReal")->text(), QStringLiteral("01/04/2020"));
    QCOMPARE(filho<QLabel>(w, "lblVencimentoReal")->text(), QStringLiteral("Vencimento Real: 01/04/2020"));
    filho<QLineEdit>(w, "txtDMais")->setText(QStringLiteral("2"));
    filho<QLineEdit>(w, "txtValorFace")->setFocus();
    filho<QLineEdit>(w, "txtValorFace")->setText(QStringLiteral("1.000,00"));
    filho<QLineEdit>(w, "txtTaxa")->setFocus();
    filho<QLineEdit>(w, "txtTaxa")->setText(QStringLiteral("3,00"));
    filho<QLineEdit>(w, "txtDespesa")->setFocus(); // the rate loses the focus
    // From 02/03 to 01/04 are 30 days, plus 2 of D+ makes 32. The discount is 1.000,00 × 3 % × 32
    // / 30 = 32,00. The tax is 0,0041 % a day on the remaining 968,00, or 1,27 for 32 days, and
    // 1.000,00 − 32,00 − 1,27 leaves 966,73.
    QCOMPARE(filho<QLineEdit>(w, "txtDesagio")->text(), QStringLiteral("32,00"));
    QCOMPARE(filho<QLineEdit>(w, "txtIof")->text(), QStringLiteral("1,27"));
    QCOMPARE(filho<QLineEdit>(w, "txtLiquido")->text(), QStringLiteral("966,73"));
    QCOMPARE(filho<QLabel>(w, "txtPrazo")->text(), QStringLiteral("30 dias de prazo + 2 dias de compensação"));

    // Passing through the net box with Enter, as the entry goes on to the notes, changes nothing.
    filho<QLineEdit>(w, "txtDespesa")->setFocus();
    // Enter moves on as Tab does, so the net box gains and loses the focus without being edited;
    // that must not start the reverse calculation.
    QTest::keyClick(filho<QLineEdit>(w, "txtDespesa"), Qt::Key_Return);
    QVERIFY(filho<QLineEdit>(w, "txtLiquido")->hasFocus());
    QTest::keyClick(filho<QLineEdit>(w, "txtLiquido"), Qt::Key_Return);
    QVERIFY(filho<QLineEdit>(w, "txtObservacoes")->hasFocus());
    QCOMPARE(filho<QLineEdit>(w, "txtDMais")->text(), QStringLiteral("2"));
    QCOMPARE(filho<QLineEdit>(w, "txtTaxa")->text(), QStringLiteral("3,00"));
    QCOMPARE(filho<QLineEdit>(w, "txtIof")->text(), QStringLiteral("1,27"));

    // A typed net value works the rate back over the period without D+.
    filho<QLineEdit>(w, "txtLiquido")->setFocus();
    // The typed figure replaces the old one and is the same as before. Typing is what starts the
    // reverse calculation, not a different value.
    filho<QLineEdit>(w, "txtLiquido")->selectAll();
    QTest::keyClicks(filho<QLineEdit>(w, "txtLiquido"), QStringLiteral("966,73"));
    filho<QLineEdit>(w, "txtObservacoes")->setFocus();
    // With D+ at 0 the period drops from 32 to 30 days, so the tax falls to 1,19 and the rate
    // rises to 3,2. The typed net value itself is kept.
    QCOMPARE(filho<QLineEdit>(w, "txtDMais")->text(), QStringLiteral("0"));
    QCOMPARE(filho<QLineEdit>(w, "txtTaxa")->text(), QStringLiteral("3,2"));
    QCOMPARE(filho<QLineEdit>(w, "txtIof")->text(), QStringLiteral("1,19"));
    QCOMPARE(filho<QLineEdit>(w, "txtLiquido")->text(), QStringLiteral("966,73"));

    // A due date before the base date: the message, and the focus back on the due date.
    filho<ui::MaskedEdit>(w, "txtVencimento")->setFocus();
    filho<ui::MaskedEdit>(w, "txtVencimento")->setText(QStringLiteral("01/01/2020"));
    filho<QLineEdit>(w, "txtDMais")->setFocus();
    QCOMPARE(ui::shownMessages().size(), 1);
    QCOMPARE(ui::shownMessages().at(0).text, QStringLiteral("O vencimento deve ser posterior à data base !"));
    QVERIFY(filho<ui::MaskedEdit>(w, "txtVencimento")->hasFocus());
    // A rejected due date leaves the last valid real due date in place.
    QCOMPARE(filho<QLineEdit>(w, "txtVencimentoReal")->text(), QStringLiteral("01/04/2020"));

    // A face value that does not convert is reported under the recalculation, the boxes untouched.
    QVERIFY(contextos.isEmpty());
    // Put right before the focus moves on, or leaving the box would bring up the message again.
    filho<ui::MaskedEdit>(w, "txtVencimento")->setText(QStringLiteral("01/04/2020"));
    filho<QLineEdit>(w, "txtValorFace")->setFocus();
    filho<QLineEdit>(w, "txtValorFace")->setText(QStringLiteral("1,2,3"));
    filho<QLineEdit>(w, "txtTaxa")->setFocus();
    // One report, under the calculation and not under the box that was left.
    QCOMPARE(contextos, QStringList{"frmChequesRecebidos - Calc_Desagio"});
    QCOMPARE(filho<QLineEdit>(w, "txtDesagio")->text(), QStringLiteral("32,00"));
}

// Each row names a routine to call and the context its failure must carry, which is not always the
// routine's own name.
void TstFrmChequesRecebidos::errosRelatadosSemEncerrar_data()
{
    QTest::addColumn<QString>("rotina");
    QTest::addColumn<QString>("contexto");
    QTest::newRow("ativação") << "Form_Activate"
                              << "frmChequesRecebidos - Form_Activate";
    QTest::newRow("totais do dia") << "dtCheque_Reposition"
                                   << "frmChequesRecebidos - dtCheque_Reposition";
    // The failure is reported once, under the auxiliary query, and the tab's build stops there.
    QTest::newRow("consulta auxiliar") << "cmdAberto_Click"
                                       << "frmChequesRecebidos - AuxiliarSQL";
}

void TstFrmChequesRecebidos::errosRelatadosSemEncerrar()
{
    QFETCH(QString, rotina);
    QFETCH(QString, contexto);
    frmChequesRecebidos w;
    mostra(w);
    // Reads still pending must finish before the table disappears; otherwise their failures would
    // add contexts of their own.
    QVERIFY(leiturasRespondidas());
    const QString totalAntes = filho<QLabel>(w, "lblTotal")->text();
    m_dados->banco.execute(QStringLiteral("DROP TABLE CHEQUES_RECEBIDOS"));
    // Calls the handlers directly, so that a single routine meets the missing table and the count
    // of reports stays exact.
    auto roda = [&] {
        if (rotina == "Form_Activate")
            w.Form_Activate();
        else if (rotina == "dtCheque_Reposition")
            w.dtCheque_Reposition();
        else
            w.cmdAberto_Click();
    };

    roda();
    QCOMPARE(contextos, QStringList{contexto});
    QVERIFY(w.isVisible());
    // A failed read keeps the last total on display instead of blanking it.
    QCOMPARE(filho<QLabel>(w, "lblTotal")->text(), totalAntes);

    // Only the reporter's -1 ends the program.
    respostaDoRelator = -1;
    // Checked through a flag after the `try`, so that a routine returning normally also fails the
    // test.
    bool encerrou = false;
    try {
        roda();
    } catch (const os::ProgramEnded &) {
        encerrou = true;
    }
    QVERIFY(encerrou);
}

// `impressos` lists cheque numbers in printed order and `trecho` is a text the report must
// contain. An empty `sacado` sets no criterion, and an empty `formula` means that neither filter
// nor status limits the rows.
void TstFrmChequesRecebidos::relatorios_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("aba");
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<QString>("sacado");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("ordenacao");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("impressos");
    QTest::addColumn<QString>("trecho");

    // The printed total is 1.850,50 where the window shows 2.850,50 for the same tab: the report
    // leaves out cheque 4, the label counts it.
    QTest::newRow("listagem dos abertos por valor")
        << "cmdLista"
        << "cmdAberto"
        << "optValor"
        << ""
        << "che002.rpt" << QStringList{"+{CHEQUES_RECEBIDOS.VALOR}"} << "{Cheques_Recebidos.Status}='AB'"
        << QStringList{"000301", "000050", "120002"} << "1.850,50";
    // Sorted by client name, so Ana's three cheques come first, then Bruno's two and Carlos's two.
    QTest::newRow("listagem por clientes ordena pelo nome")
        << "cmdLista"
        << "cmdTodos"
        << "optCli"
        << ""
        << "che002.rpt" << QStringList{"+{CLIENTES.NOME}"} << ""
        << QStringList{"000301", "000103", "000050", "120002", "120005", "000106", "000107"} << "2.285,85";
    // The settled cheques use che005.rpt, where the open ones use che004.rpt.
    QTest::newRow("somatória dos liquidados")
        << "cmdSoma"
        << "cmdLiquidados"
        << "optVen"
        << ""
        << "che005.rpt" << QStringList{"+{CHEQUES_RECEBIDOS.VENC_REAL}"} << "{Cheques_Recebidos.Status}='LI'"
        << QStringList{"000103"} << "Somatória de Cheques Liqüidados";
    // This command does not sort by value: with that option set it falls back to the cheque
    // number, so 000050 precedes 000301.
    QTest::newRow("somatória por valor ordena pelo cheque")
        << "cmdSoma"
        << "cmdAberto"
        << "optValor"
        << ""
        << "che004.rpt" << QStringList{"+{CHEQUES_RECEBIDOS.CHEQUE}"} << "{Cheques_Recebidos.Status}='AB'"
        << QStringList{"000050", "000301", "120002"} << "1.850,50";
    // The form passes no sort field here.
    QTest::newRow("por clientes, sem ordenação própria")
        << "cmdClientes"
        << "cmdTodos"
        << "optCli"
        << ""
        << "che006.rpt" << QStringList{} << ""
        << QStringList{"000301", "000103", "000050", "120002", "120005", "000106", "000107"}
        << "Cliente 00000002 - BRUNO D'ÁVILA";
    QTest::newRow("filtro com asterisco")
        << "cmdLista"
        << "cmdTodos"
        << "optCli"
        << "SILVA*"
        << "che002.rpt" << QStringList{"+{CLIENTES.NOME}"} << "{Cheques_Recebidos.Sacado} LIKE '*SILVA[*]*'"
        << QStringList{"120005"} << "10,25";
    // In the formula the apostrophe is doubled, as the text is enclosed in apostrophes. The filter
    // comes first and the tab's status is joined with AND.
    QTest::newRow("filtro com apóstrofo")
        << "cmdSoma"
        << "cmdAberto"
        << "optVen"
        << "D'ÁVILA"
        << "che004.rpt" << QStringList{"+{CHEQUES_RECEBIDOS.VENC_REAL}"}
        << "{Cheques_Recebidos.Sacado} LIKE '*D''ÁVILA*' AND {Cheques_Recebidos.Status}='AB'"
        << QStringList{"120002"} << "1.250,50";
}

void TstFrmChequesRecebidos::relatorios()
{
    // Skipped, not failed, where the tool is absent; the report text cannot be read back without
    // it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed to read the reports back");
    QFETCH(QString, comando);
    QFETCH(QString, aba);
    QFETCH(QString, ordem);
    QFETCH(QString, sacado);
    QFETCH(QString, arquivo);
    QFETCH(QStringList, ordenacao);
    QFETCH(QString, formula);
    QFETCH(QStringList, impressos);
    QFETCH(QString, trecho);

    // Set before the form exists, so the filter is already in force when the window opens.
    Tessar::Filtro.Texto2 = sacado;
    Tessar::OrigemDoFiltro = Tessar::OrigemFiltro::Cheques;
    frmChequesRecebidos w;
    mostra(w);
    QTest::mouseClick(::aba(w, aba), Qt::LeftButton);
    clicaOpcao(w, ordem);

    QStringList textos;
    // Receives the finished document in place of a preview window. It captures local variables by
    // reference, so it may only run while this test does.
    report::ReportControl::setPreviewHandler(
        [&](const report::ReportControl &controle, const report::ReportDocument &documento) {
            QCOMPARE(QFileInfo(controle.reportFileName()).fileName(), arquivo);
            QCOMPARE(controle.sortFields(), ordenacao);
            QCOMPARE(controle.selectionFormula(), formula);
            QCOMPARE(controle.windowTitle(), QStringLiteral("Arquivo de Cheques"));
            QCOMPARE(controle.windowState(), int(report::WindowMaximized));
            const QString pdf = m_dados->file(QStringLiteral("relatorio.pdf"));
            QVERIFY(documento.writePdf(pdf) >= 1);
            textos << pdfParaTexto(pdf);
        });
    auto *botao = w.findChild<QPushButton *>(comando);
    // Printed twice: the same rows both times.
    for (int vez = 0; vez < 2; ++vez)
        QTest::mouseClick(botao, Qt::LeftButton);
    // A failed check inside the handler returns before the text is appended, so this count also
    // shows whether both runs went through.
    QCOMPARE(textos.size(), 2);
    QCOMPARE(ui::shownMessages().size(), 2);
    QCOMPARE(ui::shownMessages().at(0).icon, ui::Icon::Question);
    QVERIFY(ui::shownMessages().at(0).text.startsWith(QStringLiteral("Deseja visualizar/imprimir a ")));
    QCOMPARE(chequesImpressos(textos.at(0)), impressos);
    // A second printing must not inherit sort fields or conditions from the first.
    QCOMPARE(textos.at(1), textos.at(0));
    QVERIFY2(textos.at(0).contains(trecho), qPrintable(textos.at(0)));

    // The report selects the rows of the list (cheque 4, whose client is missing, in neither).
    QStringList naLista;
    for (int i = 0; i < modelo(w)->rowCount(); ++i)
        naLista << modelo(w)->data(modelo(w)->index(i, 7)).toString();
    QStringList impressosOrdenados = impressos;
    // Compared without regard to order, because a report may sort differently from the grid.
    naLista.sort();
    impressosOrdenados.sort();
    QCOMPARE(impressosOrdenados, naLista);
    QVERIFY(contextos.isEmpty());
}

void TstFrmChequesRecebidos::relatorioSemDireitoOuSemArquivo()
{
    frmChequesRecebidos w;
    mostra(w);
    int previas = 0;
    report::ReportControl::setPreviewHandler(
        [&](const report::ReportControl &, const report::ReportDocument &) { ++previas; });

    // Without the right "R": no question, no report.
    AcessoDeTeste::negadas = QStringList{"R"};
    // The right is tested before the question is asked, hence no message at all.
    for (QPushButton *b : {filho<QPushButton>(w, "cmdLista"), filho<QPushButton>(w, "cmdSoma"), filho<QPushButton>(w, "cmdClientes")})
        QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(ui::shownMessages().isEmpty());
    QCOMPARE(previas, 0);

    // With it, and "No" to the question: nothing printed either.
    AcessoDeTeste::negadas.clear();
    ui::queueAnswers({ui::Answer::No});
    QTest::mouseClick(filho<QPushButton>(w, "cmdLista"), Qt::LeftButton);
    QCOMPARE(previas, 0);

    // A missing report file is reported under the command; the window stays as it was.
    QFile::remove(m_dados->file(QStringLiteral("che002.rpt")));
    ui::queueAnswers({ui::Answer::Yes});
    QTest::mouseClick(filho<QPushButton>(w, "cmdLista"), Qt::LeftButton);
    QCOMPARE(previas, 0);
    // One entry, which also shows that the refused attempts above reported nothing.
    QCOMPARE(contextos, QStringList{"frmChequesRecebidos - cmdLista_Click"});
    QVERIFY(w.isVisible());
    QCOMPARE(codigos(w), (QStringList{"1", "2", "8"}));
}

// Both faces and the dialogs they open show every caption and box whole.
void TstFrmChequesRecebidos::aspecto()
{
    // Inserted before the dialogs open, so that the account table is not empty when they are
    // measured.
    m_dados->banco.execute(QStringLiteral("INSERT INTO CONTAS_TIPOS (CODIGO, NOME) VALUES ('001', 'CAIXA')"));
    // A criterion is set so that the filter caption is measured with text in it.
    Tessar::Filtro.Texto2 = QStringLiteral("SILVA");
    Tessar::OrigemDoFiltro = Tessar::OrigemFiltro::Cheques;
    frmChequesRecebidos w;
    mostra(w);
    QTest::mouseClick(filho<ui::ToggleButton>(w, "cmdTodos"), Qt::LeftButton);
    QVERIFY2(cortados(&w).isEmpty(), qPrintable(cortados(&w).join(QStringLiteral(", "))));
    captura(&w, QStringLiteral("lista"));

    filho<QPushButton>(w, "cmdNovo")->click();
    QVERIFY(filho<QFrame>(w, "frEditCheque")->isVisible());
    // Long names and large amounts, set directly without leaving the boxes; the aim is the space
    // they take, not the calculation.
    filho<QLineEdit>(w, "txtCliente")->setText(QStringLiteral("00000002"));
    filho<QLineEdit>(w, "txtNomeCliente")->setText(QStringLiteral("BRUNO D'ÁVILA - Limite não definido"));
    filho<ui::MaskedEdit>(w, "txtCPF")->setText(QStringLiteral("111.444.777-35"));
    filho<QLineEdit>(w, "txtNomeSacado")->setText(QStringLiteral("COMERCIAL D'ÁVILA DE PRODUTOS ALIMENTÍCIOS LTDA"));
    filho<QComboBox>(w, "cboBanco")->setEditText(QStringLiteral("341"));
    filho<QComboBox>(w, "cboAgencia")->setEditText(QStringLiteral("0001"));
    filho<QComboBox>(w, "cboConta")->setEditText(QStringLiteral("00012345"));
    filho<ui::MaskedEdit>(w, "txtCheque")->setText(QStringLiteral("000123"));
    filho<ui::MaskedEdit>(w, "txtVencimento")->setText(QStringLiteral("01/04/2024"));
    filho<QLineEdit>(w, "txtValorFace")->setText(QStringLiteral("1.000.000,00"));
    filho<QLineEdit>(w, "txtTaxa")->setText(QStringLiteral("3,2"));
    filho<QLineEdit>(w, "txtDespesa")->setText(QStringLiteral("0,00"));
    filho<QLineEdit>(w, "txtDesagio")->setText(QStringLiteral("28.000,00"));
    filho<QLineEdit>(w, "txtIof")->setText(QStringLiteral("1.190,00"));
    filho<QLineEdit>(w, "txtLiquido")->setText(QStringLiteral("970.810,00"));
    filho<QLabel>(w, "lblVencimentoReal")->setText(QStringLiteral("Vencimento Real: 01/04/2024"));
    filho<QLabel>(w, "txtPrazo")->setText(QStringLiteral("27 dias de prazo + 2 dias de compensação"));
    QVERIFY2(cortados(&w).isEmpty(), qPrintable(cortados(&w).join(QStringLiteral(", "))));
    captura(&w, QStringLiteral("entrada"));

    QStringList problemas;
    // Opens a dialog, measures and pictures it from within its own event loop, then rejects it so
    // that `exec` returns. `nome` is copied because the lambda runs later; the dialog may be held
    // by reference because `exec` blocks until then.
    auto dialogo = [&](QDialog &d, const QString &nome) {
        QTimer::singleShot(0, &d, [&d, &problemas, nome] {
            problemas << cortados(&d);
            captura(&d, nome);
            d.reject();
        });
        d.exec();
    };
    // The dialogs are children of `w` but live on the stack. Declared after it, they are destroyed
    // first and leave its list of children before it would delete them.
    frmFiltroCheques filtro(&w);
    dialogo(filtro, QStringLiteral("filtro"));
    frmEscolhaConta escolha(&w);
    // Filled in before the dialog is shown, so that the measurement covers the real text.
    escolha.StrDescricao = cheques::TxtEscolhaLiquidacao;
    dialogo(escolha, QStringLiteral("escolhaconta"));
    frmCMC leitor(&w);
    dialogo(leitor, QStringLiteral("cmc"));
    // Checked after the third dialog, so one run reports the problems of them together.
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QStringLiteral(", "))));
    QVERIFY(contextos.isEmpty());
}

// Creates the `QApplication` that widgets need and runs the class. The include that follows is
// required because a class with `Q_OBJECT` is defined in a .cpp file.
QTEST_MAIN(TstFrmChequesRecebidos)
#include "tst_frmChequesRecebidos.moc"
