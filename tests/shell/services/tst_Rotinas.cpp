/*
 * Exercises the general helpers of the shell: accent removal, number and date reading, SQL
 * amounts, numeric input boxes, Enter acting as Tab, waiting and the system folders. The text
 * helpers are driven by data tables, while the input helpers get real key events on real widgets.
 * Message boxes are recorded by the ui test hooks, which init empties before each test and row so
 * that message counts can be compared exactly.
 */
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/Currency.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/MessageBox.h"
#include "shell/services/Rotinas.h"

class TstRotinas : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void cleanupTestCase();
    void dac_data();
    void dac();
    void repete();
    void val_data();
    void val();
    void validaData_data();
    void validaData();
    void validaDataDeValoresNaoTexto();
    void valorSQL_data();
    void valorSQL();
    void maiorMenor();
    void caixaNumerica_data();
    void caixaNumerica();
    void enterComoTab();
    void aguardaDeixaJanelasRodarem();
    void pastasDoSistema();
};

void TstRotinas::init()
{
    ui::queueAnswers({});
    ui::clearShownMessages();
}

void TstRotinas::cleanupTestCase()
{
    // Ends the automatic answering of message boxes that init turned on for the tests.
    ui::stopAnswering();
}

void TstRotinas::dac_data()
{
    QTest::addColumn<QVariant>("texto");
    QTest::addColumn<QString>("limpo");
    // Empty, unassigned and null values all come back as one blank, never as an empty string.
    QTest::newRow("vazio") << QVariant(QString()) << " ";
    QTest::newRow("nunca atribuído") << QVariant() << " ";
    QTest::newRow("nulo") << QVariant(QMetaType::fromType<QString>()) << " ";
    QTest::newRow("São João") << QVariant("São João") << "Sao Joao";
    QTest::newRow("Nº 2ª") << QVariant("Nº 2ª") << "No 2a";
    QTest::newRow("maiúsculas") << QVariant("ÁÀÃÂÄ ÊËÈÉ ÔÖÒÓÕ Ç ÎÏÌÍ ÛÜÙÚ") << "AAAAA EEEE OOOOO C IIII UUUU";
    QTest::newRow("minúsculas") << QVariant("áàãâä êëèé ôöòóõ ç îïìí ûüùú") << "aaaaa eeee ooooo c iiii uuuu";
    QTest::newRow("expoentes") << QVariant("m² m³") << "m2 m3";
    // Letters outside the replacement table pass unchanged, so the result is not guaranteed to be
    // plain ASCII.
    QTest::newRow("fora da tabela") << QVariant("ñ ý Ñ") << "ñ ý Ñ";
    QTest::newRow("número") << QVariant(12) << "12";
}

void TstRotinas::dac()
{
    QFETCH(QVariant, texto);
    QFETCH(QString, limpo);
    QCOMPARE(Tessar::DAC(texto), limpo);
}

void TstRotinas::repete()
{
    QCOMPARE(Tessar::Repete("#", 0), QString());
    // A negative count acts like zero and gives an empty string.
    QCOMPARE(Tessar::Repete("#", -2), QString());
    QCOMPARE(Tessar::Repete("0", 3), QString("000"));
    QCOMPARE(Tessar::Repete("ab", 2), QString("abab"));
}

void TstRotinas::val_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    QTest::newRow("inteiro") << "12" << 12.0;
    QTest::newRow("letras depois") << "12abc" << 12.0;
    QTest::newRow("sem número") << "abc" << 0.0;
    // Blanks are skipped even between digits, so " 1 2 3" is read as 123.
    QTest::newRow("brancos no meio") << " 1 2 3" << 123.0;
    QTest::newRow("ponto decimal") << "1.5" << 1.5;
    // Only the point is a decimal mark here, so the comma stops the reading at 1. Amounts typed in
    // Brazilian notation need db::Currency::fromText instead.
    QTest::newRow("vírgula encerra") << "1,5" << 1.0;
    QTest::newRow("negativo") << "-7" << -7.0;
    QTest::newRow("expoente") << "2e3" << 2000.0;
    // An exponent mark with no digits after it is dropped and the number before it is kept.
    QTest::newRow("expoente incompleto") << "2e" << 2.0;
    QTest::newRow("vazio") << "" << 0.0;
}

void TstRotinas::val()
{
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QCOMPARE(Tessar::Val(texto), valor);
}

void TstRotinas::validaData_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("data"); // invalid: not a date
    QTest::newRow("29/02/2020") << "29/02/2020" << QDate(2020, 2, 29);
    QTest::newRow("31/02/2020") << "31/02/2020" << QDate();
    QTest::newRow("29/02/2021") << "29/02/2021" << QDate();
    QTest::newRow("dia antes do mês") << "13/01/2024" << QDate(2024, 1, 13);
    // Day and month are never swapped to rescue a date: month 13 is simply invalid.
    QTest::newRow("nunca troca dia e mês") << "01/13/2024" << QDate();
    QTest::newRow("curta") << "1/2/24" << QDate(2024, 2, 1);
    QTest::newRow("ano 00") << "01/02/00" << QDate(2000, 2, 1);
    // Two-digit years turn at 30: 00 to 29 belong to the 2000s and 30 to 99 to the 1900s, so 29 is
    // 2029 and 30 is 1930.
    QTest::newRow("ano 29") << "01/02/29" << QDate(2029, 2, 1);
    QTest::newRow("ano 30") << "01/02/30" << QDate(1930, 2, 1);
    QTest::newRow("ano 99") << "01/02/99" << QDate(1999, 2, 1);
    QTest::newRow("hífens") << "25-12-2020" << QDate(2020, 12, 25);
    QTest::newRow("pontos") << "25.12.2020" << QDate(2020, 12, 25);
    QTest::newRow("brancos em volta") << " 01/02/2024 " << QDate(2024, 2, 1);
    QTest::newRow("ano primeiro") << "2024-02-01" << QDate();
    // A year has two or four digits; three are refused and not completed.
    QTest::newRow("ano de três dígitos") << "01/02/202" << QDate();
    QTest::newRow("sem ano") << "25/12" << QDate();
    QTest::newRow("máscara vazia") << "  /  /    " << QDate();
    QTest::newRow("vazio") << "" << QDate();
    QTest::newRow("texto") << "amanhã" << QDate();
}

void TstRotinas::validaData()
{
    QFETCH(QString, texto);
    QFETCH(QDate, data);
    // An absent result is turned into an invalid QDate, which is how the rows mark text that is no
    // date.
    QCOMPARE(Tessar::ConverteData(texto).value_or(QDate()), data);
    QCOMPARE(Tessar::ValidaData(texto), data.isValid());
    const QList<ui::ShownMessage> vistas = ui::shownMessages();
    if (data.isValid()) {
        QVERIFY(vistas.isEmpty());
    } else {
        // Both functions have run by now, so a single message shows that ConverteData is silent
        // and that only ValidaData tells the user.
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(vistas[0].text, QString("A data informada é inválida !"));
        QCOMPARE(vistas[0].title, QString("Data inválida"));
        QCOMPARE(vistas[0].icon, ui::Icon::Information);
        QCOMPARE(vistas[0].buttons, ui::Buttons::Ok);
    }
}

void TstRotinas::validaDataDeValoresNaoTexto()
{
    QVERIFY(Tessar::ValidaData(QDate(2024, 2, 29)));
    QVERIFY(Tessar::ValidaData(QDateTime(QDate(2024, 2, 29), QTime(10, 0))));
    QCOMPARE(ui::shownMessages().size(), 0);
    QVERIFY(!Tessar::ValidaData(QVariant()));
    QVERIFY(!Tessar::ValidaData(QDate()));
    // A plain number is not taken as a day count; it is refused with a message like the null
    // values before it.
    QVERIFY(!Tessar::ValidaData(45000));
    QCOMPARE(ui::shownMessages().size(), 3);
}

// The SQL text has a decimal point, exactly two decimals and no grouping, whatever the notation of
// the amount.
void TstRotinas::valorSQL_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("sql");
    QTest::newRow("1234,5") << "1234,5"
                            << "1234.50";
    QTest::newRow("0") << "0"
                       << "0.00";
    QTest::newRow("-3,4") << "-3,4"
                          << "-3.40";
    QTest::newRow("um milhão") << "1000000"
                               << "1000000.00";
    QTest::newRow("agrupado") << "1.029,50"
                              << "1029.50";
    // Half a centavo rounds up: 0.005 becomes 0.01.
    QTest::newRow("meio centavo") << "0,005"
                                  << "0.01";
}

void TstRotinas::valorSQL()
{
    QFETCH(QString, valor);
    QFETCH(QString, sql);
    QCOMPARE(Tessar::ValorSQL(*db::Currency::fromText(valor)), sql);
}

void TstRotinas::maiorMenor()
{
    QCOMPARE(Tessar::Maior(7, 7), 7);
    QCOMPARE(Tessar::Menor(7, 7), 7);
    QCOMPARE(Tessar::Maior(3, -9), 3);
    QCOMPARE(Tessar::Maior(-9, 3), 3);
    QCOMPARE(Tessar::Menor(3, -9), -9);
    QCOMPARE(Tessar::Menor(-9, 3), -9);
}

// Kind 0 allows two decimals and kind 1 three. The extra digit is refused as it is typed, not
// rounded afterwards, so 1234,567 leaves 1234,56 where rounding would give 1234,57.
void TstRotinas::caixaNumerica_data()
{
    QTest::addColumn<int>("decimaisAntes"); // 0: a plain box
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("texto");
    QTest::newRow("dinheiro") << 0 << 0 << "1234,567"
                              << "1234,56";
    QTest::newRow("quantidade") << 0 << 1 << "1234,567"
                                << "1234,567";
    // Kind 7 is unknown and keeps the decimals set before. The box is first made kind 1, so three
    // remain and 1,2345 stops at 1,234.
    QTest::newRow("outro tipo mantém as casas") << 3 << 7 << "1,2345"
                                                << "1,234";
    QTest::newRow("letras recusadas") << 0 << 0 << "12a,5"
                                      << "12,5";
}

void TstRotinas::caixaNumerica()
{
    QFETCH(int, decimaisAntes);
    QFETCH(int, tipo);
    QFETCH(QString, digitado);
    QFETCH(QString, texto);
    QLineEdit caixa;
    // An earlier setup is applied only when the row asks for one, so the others start from an
    // untouched box.
    if (decimaisAntes > 0) Tessar::FormataNumerico(&caixa, decimaisAntes == 3 ? 1 : 0);
    Tessar::FormataNumerico(&caixa, tipo);
    QTest::keyClicks(&caixa, digitado);
    QCOMPARE(caixa.text(), texto);

    // A masked box designed with a date mask takes a number once set up.
    ui::MaskedEdit mascarada("##/##/####");
    // The date mask must be gone after this call, or its slashes would appear in the typed amount.
    Tessar::FormataNumerico(&mascarada, 0);
    QTest::keyClicks(&mascarada, "12,50");
    QCOMPARE(mascarada.text(), QString("12,50"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Tessar::FormataNumerico(nullptr, 0));
}

namespace
{
// A data-entry window as the system's windows do it: Enter becomes a Tab and is dropped.
class JanelaComEnter : public QDialog
{
  public:
    JanelaComEnter()
    {
        // The member initialisers have already created the fields. Adding them to the layout makes
        // the dialog their parent, so it deletes them, and the order used here is the one Tab
        // follows.
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w : {static_cast<QWidget *>(primeiro), static_cast<QWidget *>(memo),
                           static_cast<QWidget *>(ultimo), static_cast<QWidget *>(botao)})
            layout->addWidget(w);
        // In a QDialog, Enter presses the default button, so any Enter that slips past the filter
        // would show up in cliques.
        botao->setDefault(true);
        connect(botao, &QPushButton::clicked, this, [this] { ++cliques; });
        // Runs after the layout is filled, because findChildren sees only widgets that already
        // belong to the dialog.
        for (QWidget *w : findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // The Tab sent here is not an Enter key, so if it reaches this filter it falls
                // through and cannot start a loop.
                Tessar::EnviaTecla(9, true);
                // Returning true drops the Enter, so neither the memo nor the default button
                // receives it.
                return true;
            }
        }
        return QDialog::eventFilter(o, e);
    }
    QLineEdit *primeiro = new QLineEdit;
    QPlainTextEdit *memo = new QPlainTextEdit;
    QLineEdit *ultimo = new QLineEdit;
    QPushButton *botao = new QPushButton("&Gravar");
    int cliques = 0;
};
} // namespace

void TstRotinas::enterComoTab()
{
    JanelaComEnter j;
    j.show();
    QApplication::setActiveWindow(&j);
    // Keyboard focus is given only in an active window, so the test waits for activation before
    // setting it.
    QVERIFY(QTest::qWaitForWindowActive(&j));
    j.primeiro->setFocus();
    QTRY_VERIFY(j.primeiro->hasFocus());

    // The focused widget is asked for again before each key, since the previous Enter has moved
    // the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(j.memo->hasFocus());
    // A memo keeps a typed Tab for itself; the synthesised one still moves on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(j.ultimo->hasFocus());
    // Still empty: the memo received neither the line break nor a tab character.
    QCOMPARE(j.memo->toPlainText(), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(j.botao->hasFocus());
    QCOMPARE(j.cliques, 0); // Enter never pressed the default button

    // No focused widget: nothing is delivered and nothing fails.
    j.hide();
    QApplication::setActiveWindow(nullptr);
    Tessar::EnviaTecla(9, true);
    Tessar::EnviaTecla(0x7FF, true);
}

void TstRotinas::aguardaDeixaJanelasRodarem()
{
    bool disparou = false;
    // This timer can fire only if Aguarda processes events while it waits; a plain sleep of 0.3
    // seconds would leave the flag false.
    QTimer::singleShot(50, this, [&] { disparou = true; });
    QElapsedTimer t;
    t.start();
    Tessar::Aguarda(0.3);
    // Compared with 290 and not 300 ms to allow for timer granularity.
    QVERIFY(t.elapsed() >= 290);
    QVERIFY(disparou);
}

void TstRotinas::pastasDoSistema()
{
    for (const QString &p : {Tessar::PastaWindows(), Tessar::PastaSistema()}) {
        if (p.isEmpty()) continue; // the folder does not exist on this machine
        // Exactly one closing slash, so a file name can be appended directly.
        QVERIFY2(p.endsWith('/') && !p.endsWith("//"), qPrintable(p));
        QVERIFY(QFileInfo(p).isDir());
        QCOMPARE(p, p.toLower()); // case kept as the system spells it, never upper-cased
    }
}

QTEST_MAIN(TstRotinas)
#include "tst_Rotinas.moc"
