/*
 * Drives the configuration dialog through its widgets and checks what it shows, what it asks and
 * what it leaves in the CONFIG row. The dialog tests build a Fixture first, because it points
 * Tessar::PastaDados at a temporary database, and then a Dialogo that works on that folder.
 * Message boxes are answered from a queue and recorded, so a test can inspect them after the click
 * that raised them. The last test needs neither helper and calls the conversion functions
 * directly.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "Filho.h"
#include "RegistroErros.h"
#include "TempFolder.h"
#include "platform/db/Currency.h"
#include "platform/db/Database.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "shell/services/Tessar.h"
#include "shell/app/frmConfig.h"

namespace
{

// Expected both as the window caption and as the title of the message boxes the dialog raises.
const QString Titulo = QStringLiteral("Configurações do Sistema");
const QString Pergunta = QStringLiteral(
    "Tem certeza que deseja configurar um valor maior que 0,0041 para a tarifa de IOF ao dia?");

// A data folder whose "dados.mdb" has the CONFIG table, with or without its row.
class Fixture : public TempFolder, public RegistroErros
{
  public:
    // comLinha counts only when comTabela is true, since a row needs its table. The folder is set
    // here, so a Fixture has to exist before the dialog that reads it.
    explicit Fixture(bool comLinha = true, bool comTabela = true) : RegistroErros(SoContexto)
    {
        Tessar::PastaDados = path();
        banco = db::Database::create(file(QStringLiteral("dados.mdb")));
        if (comTabela)
            banco.execute(QStringLiteral("CREATE TABLE CONFIG (CPMF CURRENCY, LIMITE CURRENCY, CMC7 LOGICAL, "
                                         "DMAIS INTEGER, IOF CURRENCY, VALORESAGRUPADOS LOGICAL, "
                                         "LIMPARFILTROCHEQUES LOGICAL)"));
        // These values are repeated by semMudanca(), so a change to one needs the same change in
        // the other.
        if (comTabela && comLinha)
            banco.execute(
                QStringLiteral("INSERT INTO CONFIG VALUES (0.38, 1234.5678, True, 2, 0.0041, False, True)"));
        // Even an empty list matters: the tests that provoke an OK-only message queue nothing more
        // and still run on without a user.
        ui::queueAnswers({});
        ui::clearShownMessages();
    }
    // The body runs before the members and the TempFolder base are destroyed, so the database is
    // closed while its folder still exists.
    ~Fixture()
    {
        ui::stopAnswering();
        banco.close();
        Tessar::PastaDados.clear();
    }

    // Gives the seven columns in SELECT order, which the tests index by position: 3 is DMAIS, 4 is
    // IOF, 5 is VALORESAGRUPADOS. Unless there is exactly one row, the list holds just the row
    // count, so an empty table gives {0} and fails any comparison with a full row.
    QVariantList linha()
    {
        const db::Rows r = banco.select(QStringLiteral(
            "SELECT CPMF, LIMITE, CMC7, DMAIS, IOF, VALORESAGRUPADOS, LIMPARFILTROCHEQUES FROM CONFIG"));
        return r.count() == 1 ? r.values.first() : QVariantList{r.count()};
    }

    db::Database banco;
};

// Shows the window and waits until it is active, because the focus checks and the simulated keys
// depend on an active window.
struct Dialogo {
    frmConfig janela;
    Dialogo()
    {
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
    }
    template <typename T> T *w(const char *nome) { return filho<T>(janela, QString::fromLatin1(nome)); }
    ui::MaskedEdit *iof() { return w<ui::MaskedEdit>("txtIof"); }
    QLineEdit *dmais() { return w<QLineEdit>("txtDMais"); }
    // Types through key events so that the mask handles each character. The old text is removed
    // and the cursor put at the first position, and only digits are typed because the mask
    // supplies the comma: "00041" becomes "0,0041__".
    void digitaIOF(const QString &texto)
    {
        iof()->setFocus();
        iof()->selectAll();
        QTest::keyClick(iof(), Qt::Key_Backspace);
        iof()->setCursorPosition(0);
        QTest::keyClicks(iof(), texto);
    }
    void ok() { w<QPushButton>("cmdOk")->click(); }
};

// The seeded row as linha() returns it, for tests that expect nothing, or just one column, to
// differ.
QVariantList semMudanca()
{
    return {0.38, 1234.5678, true, 2, 0.0041, false, true};
}

} // namespace

class TstFrmConfig : public QObject
{
    Q_OBJECT
  private slots:
    void mostraALinha();
    void gravaIOF_data();
    void gravaIOF();
    void gravaOpcoes();
    void entradaInvalida_data();
    void entradaInvalida();
    void tabelaVazia();
    void semTabela();
    void enterMudaDeCampo();
    void cancelarNaoGrava();
    void conversoes_data();
    void conversoes();
};

void TstFrmConfig::mostraALinha()
{
    Fixture f;
    Dialogo d;
    QCOMPARE(d.janela.windowTitle(), Titulo);
    // The mask has six decimal places; 0.0041 fills four and the other two keep their placeholder.
    QCOMPARE(d.iof()->text(), QStringLiteral("0,0041__"));
    QCOMPARE(d.dmais()->text(), QStringLiteral("2"));
    QVERIFY(d.w<QCheckBox>("chkCMC7")->isChecked());
    QVERIFY(d.w<QRadioButton>("optNaoAgrupar")->isChecked());
    QVERIFY(d.w<QCheckBox>("chkLimparFiltroCheques")->isChecked());
    // The limit box is hidden yet filled with all four decimals, and the saving tests expect that
    // value to come back unrounded.
    QVERIFY(!d.w<QLineEdit>("txtLimite")->isVisible());
    QCOMPARE(d.w<QLineEdit>("txtLimite")->text(), QStringLiteral("1234,5678"));
    QCOMPARE(QApplication::focusWidget(), d.iof());
    QVERIFY(f.erros.isEmpty());
}

void TstFrmConfig::gravaIOF_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QList<ui::Answer>>("respostas");
    QTest::addColumn<bool>("pergunta");
    QTest::addColumn<QVariant>("gravado"); // IOF in the row afterwards; invalid: the row is unchanged
    // The limit itself is not "greater than": 0.0041 is saved without a question, while 0.0042
    // below is asked about.
    QTest::newRow("0,0041 sem pergunta") << "00041" << QList<ui::Answer>{} << false << QVariant(0.0041);
    QTest::newRow("abaixo") << "00035" << QList<ui::Answer>{} << false << QVariant(0.0035);
    QTest::newRow("0,0042 e Sim") << "00042" << QList<ui::Answer>{ui::Answer::Yes} << true
                                  << QVariant(0.0042);
    QTest::newRow("0,0042 e Não") << "00042" << QList<ui::Answer>{ui::Answer::No} << true << QVariant();
    // The typed rate is asked about; the column keeps four decimals of it, ties to even.
    QTest::newRow("seis casas, quatro gravadas")
        << "0004149" << QList<ui::Answer>{ui::Answer::Yes} << true << QVariant(0.0041);
    // 0.00415 lies exactly between 0.0041 and 0.0042, and the last digit 2 is the even one.
    QTest::newRow("empate, para o par")
        << "000415" << QList<ui::Answer>{ui::Answer::Yes} << true << QVariant(0.0042);
    // A single digit leaves "1,______" in the box, which is read as 1.0.
    QTest::newRow("um por cento") << "1" << QList<ui::Answer>{ui::Answer::Yes} << true << QVariant(1.0);
}

void TstFrmConfig::gravaIOF()
{
    QFETCH(QString, digitado);
    QFETCH(QList<ui::Answer>, respostas);
    QFETCH(bool, pergunta);
    QFETCH(QVariant, gravado);
    Fixture f;
    // The answers must be queued before ok(), since the question is raised and answered inside
    // that click.
    for (ui::Answer a : respostas)
        ui::queueAnswers({a}); // appended in order
    Dialogo d;
    d.digitaIOF(digitado);
    d.ok();
    const QList<ui::ShownMessage> vistas = ui::shownMessages();
    QCOMPARE(vistas.size(), pergunta ? 1 : 0);
    if (pergunta) {
        QCOMPARE(vistas[0].text, Pergunta);
        QCOMPARE(vistas[0].title, Titulo);
        QCOMPARE(vistas[0].icon, ui::Icon::Question);
        QCOMPARE(vistas[0].buttons, ui::Buttons::YesNo);
    }
    // Starting from the unchanged row and replacing just the rate makes a stray write to another
    // column fail the comparison.
    QVariantList esperado = semMudanca();
    if (gravado.isValid()) {
        esperado[4] = gravado;
        QVERIFY(!d.janela.isVisible());
        QCOMPARE(d.janela.result(), int(QDialog::Accepted));
    } else {
        // Answering No keeps the dialog open with the focus back on the rate, ready to be
        // corrected.
        QVERIFY(d.janela.isVisible());
        QCOMPARE(QApplication::focusWidget(), d.iof());
    }
    // LIMITE, four decimals and all, and CPMF come back as they were.
    QCOMPARE(f.linha(), esperado);
    QVERIFY(f.erros.isEmpty());
}

// Three dialogs share one database: the first changes every option, the second only turns the
// grouping back, and the third shows that both saves are reloaded. The inner blocks destroy each
// dialog before the next one loads.
void TstFrmConfig::gravaOpcoes()
{
    Fixture f;
    {
        Dialogo d;
        d.dmais()->setText(QStringLiteral("5"));
        d.w<QCheckBox>("chkCMC7")->setChecked(false);
        d.w<QRadioButton>("optAgrupar")->setChecked(true);
        d.w<QCheckBox>("chkLimparFiltroCheques")->setChecked(false);
        d.ok();
        QVERIFY(!d.janela.isVisible());
    }
    QCOMPARE(f.linha(), QVariantList({0.38, 1234.5678, false, 5, 0.0041, true, false}));
    {
        Dialogo d;
        QVERIFY(d.w<QRadioButton>("optAgrupar")->isChecked());
        d.w<QRadioButton>("optNaoAgrupar")->setChecked(true);
        d.ok();
    }
    QCOMPARE(f.linha().at(5), QVariant(false));
    Dialogo d;
    QVERIFY(d.w<QRadioButton>("optNaoAgrupar")->isChecked());
    QCOMPARE(d.dmais()->text(), QStringLiteral("5"));
    QVERIFY(f.erros.isEmpty());
}

void TstFrmConfig::entradaInvalida_data()
{
    QTest::addColumn<QString>("iof"); // typed; "-" clears the box
    QTest::addColumn<QString>("dmais");
    QTest::addColumn<QString>("caixa");
    QTest::newRow("IOF vazio") << "-"
                               << "2"
                               << "txtIof";
    QTest::newRow("D+ com decimais") << ""
                                     << "2,5"
                                     << "txtDMais";
    QTest::newRow("D+ vazio") << ""
                              << ""
                              << "txtDMais";
    QTest::newRow("D+ texto") << ""
                              << "dois"
                              << "txtDMais";
    // 40000 is a whole number but exceeds 32767, the top of a 16-bit integer.
    QTest::newRow("D+ além do inteiro") << ""
                                        << "40000"
                                        << "txtDMais";
}

void TstFrmConfig::entradaInvalida()
{
    QFETCH(QString, iof);
    QFETCH(QString, dmais);
    QFETCH(QString, caixa);
    Fixture f;
    Dialogo d;
    // An empty iof leaves the loaded rate in place, so those rows fail on the D+ box alone.
    if (iof == QLatin1String("-")) d.iof()->clear();
    d.dmais()->setText(dmais);
    d.ok();
    // A message titled with the dialog's caption and the focus back in the box; nothing written,
    // nothing reported (the reporter's answer could end the program).
    const QList<ui::ShownMessage> vistas = ui::shownMessages();
    QCOMPARE(vistas.size(), 1);
    QCOMPARE(vistas[0].title, Titulo);
    QCOMPARE(vistas[0].buttons, ui::Buttons::Ok);
    QVERIFY(vistas[0].text != Pergunta);
    QCOMPARE(QApplication::focusWidget()->objectName(), caixa);
    QVERIFY(d.janela.isVisible());
    QVERIFY(f.erros.isEmpty());
    QCOMPARE(f.linha(), semMudanca());
    // Mended, the next OK saves.
    ui::clearShownMessages();
    // Both boxes are filled again, whichever one the row had spoiled. The rate 0.0041 raises no
    // question, so no answer is needed.
    d.dmais()->setText(QStringLiteral("3"));
    d.digitaIOF(QStringLiteral("00041"));
    d.ok();
    QVERIFY(!d.janela.isVisible());
    QCOMPARE(f.linha().at(3), QVariant(3));
}

void TstFrmConfig::tabelaVazia()
{
    Fixture f(false);
    {
        Dialogo d;
        // A row of Nulls shows the design values.
        QVERIFY(d.iof()->text().isEmpty());
        QCOMPARE(d.dmais()->text(), QStringLiteral("0"));
        QCOMPARE(d.w<QLineEdit>("txtLimite")->text(), QStringLiteral("R$ 0,00"));
        QVERIFY(d.w<QRadioButton>("optNaoAgrupar")->isChecked());
        d.w<QPushButton>("cmdFechar")->click();
    }
    // Seven Nulls prove that a row now exists, because a table still without one would give the
    // single value 0.
    QCOMPARE(f.linha(), QVariantList(7)); // cancelling leaves the empty row
    {
        Dialogo d;
        d.ok(); // the IOF was never set: a message, not an error
        QCOMPARE(ui::shownMessages().size(), 1);
        // "00030" is read as 0.003, below the limit, so the save goes through without a question.
        d.digitaIOF(QStringLiteral("00030"));
        d.ok();
        QVERIFY(!d.janela.isVisible());
    }
    // The one change to LIMITE: a Null limit is saved as 0.
    QCOMPARE(f.linha(), QVariantList({QVariant(), 0.0, false, 0, 0.003, false, false}));
    QVERIFY(f.erros.isEmpty());
}

// Without the table, both loading and saving fail, and each failure reaches the error reporter
// under its own context. The dialog still opens with its design values, and stays open after the
// failed save.
void TstFrmConfig::semTabela()
{
    Fixture f(false, false);
    Dialogo d;
    QCOMPARE(f.erros, QStringList{"frmConfig - Form_Load"});
    QCOMPARE(d.dmais()->text(), QStringLiteral("0"));
    d.digitaIOF(QStringLiteral("00041"));
    d.ok();
    QCOMPARE(f.erros.last(), QStringLiteral("frmConfig - cmdOk_Click"));
    QVERIFY(d.janela.isVisible());
}

void TstFrmConfig::enterMudaDeCampo()
{
    Fixture f;
    Dialogo d;
    // 0.0042 would raise the question if Enter triggered OK, so the empty message list below shows
    // that it only moved the focus.
    d.digitaIOF(QStringLiteral("00042"));
    QTest::keyClick(d.iof(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d.dmais());
    QVERIFY(d.janela.isVisible());
    QVERIFY(ui::shownMessages().isEmpty());
    QCOMPARE(f.linha(), semMudanca());
}

void TstFrmConfig::cancelarNaoGrava()
{
    Fixture f;
    Dialogo d;
    // Both entries would be accepted by OK, so it is the closing alone that keeps them from being
    // written.
    d.digitaIOF(QStringLiteral("00030"));
    d.dmais()->setText(QStringLiteral("9"));
    d.w<QPushButton>("cmdFechar")->click();
    QVERIFY(!d.janela.isVisible());
    QCOMPARE(d.janela.result(), int(QDialog::Rejected));
    QCOMPARE(f.linha(), semMudanca());
}

void TstFrmConfig::conversoes_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QVariant>("taxa"); // invalid when refused
    QTest::newRow("mascara completa") << "0,0041__" << QVariant(0.0041);
    // A blank inside the number counts as a zero: "0,_041__" reads as 0,0041. Dropping the blank
    // instead would give 0,041, ten times as much.
    QTest::newRow("posicao no meio") << "0,_041__" << QVariant(0.0041);
    QTest::newRow("so a parte inteira") << "1,______" << QVariant(1.0);
    QTest::newRow("sem mascara") << "12,5" << QVariant(12.5);
    QTest::newRow("vazio") << "" << QVariant();
    // A mask with no digit typed is refused like an empty text, not read as zero.
    QTest::newRow("sem digito") << "_,______" << QVariant();
    QTest::newRow("texto") << "abc" << QVariant();
}

void TstFrmConfig::conversoes()
{
    QFETCH(QString, texto);
    QFETCH(QVariant, taxa);
    const std::optional<double> t = app::TaxaIOF(texto);
    QCOMPARE(t.has_value(), taxa.isValid());
    if (t) QCOMPARE(*t, taxa.toDouble());
    // fromRaw takes ten-thousandths, so 20000000 is 2000. The second argument is a minimum of
    // decimals, not a cap: 2 pads to "2000,00", while 0 still shows all of 0,0041.
    QCOMPARE(app::TextoValor(db::Currency::fromRaw(20000000), 2), QStringLiteral("2000,00"));
    QCOMPARE(app::TextoValor(db::Currency::fromRaw(41), 0), QStringLiteral("0,0041"));
    QCOMPARE(app::TextoValor(db::Currency::fromRaw(-15000), 0), QStringLiteral("-1,5"));
}

QTEST_MAIN(TstFrmConfig)
#include "tst_frmConfig.moc"
