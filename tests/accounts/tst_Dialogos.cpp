/*
 * Drives the two dialogs with real key and mouse events and checks where each leaves its result.
 * `frmIntervalo` writes into the `IntervaloDatas` it was built on, while `frmFiltroFluxos` writes
 * into the global `Tessar::Filtro` and `Tessar::OrigemDoFiltro`. Messages are recorded instead of
 * waited on, and tests that depend on the current day set the clock through `hoje` before they
 * build the dialog. Since filter, messages and clock are shared by the whole process, `init` and
 * `cleanup` reset them around every row.
 */
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "platform/os/Os.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/MessageBox.h"
#include "shell/services/Tessar.h"
#include "accounts/frmFiltroFluxos.h"
#include "accounts/frmIntervalo.h"

// The interval and movement filter dialogs, typed into and clicked offscreen.
class TstDialogos : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void intervaloPropoeOMes_data();
    void intervaloPropoeOMes();
    void intervaloConfirma_data();
    void intervaloConfirma();
    void intervaloCancelaEFecha();
    void filtroReiniciaERegistra_data();
    void filtroReiniciaERegistra();
    void filtroDataInvalidaNaoGrava();
    void filtroCanceladoApagaOAnterior();
};

namespace
{

// The name is read as UTF-8 because of the accent in "txtAté". An unknown name gives null.
ui::MaskedEdit *caixa(QWidget &w, const char *nome)
{
    return w.findChild<ui::MaskedEdit *>(QString::fromUtf8(nome));
}

QPushButton *botao(QWidget &w, const char *nome)
{
    return w.findChild<QPushButton *>(QString::fromLatin1(nome));
}

// Emptying the box leaves the cursor wherever the mask puts it, so it is set to 0 before typing;
// then "15032024" fills the mask from the day on.
void digita(ui::MaskedEdit *c, const QString &texto)
{
    c->setFocus();
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Delete);
    c->setCursorPosition(0);
    QTest::keyClicks(c, texto);
}

// Sets the day the program takes for today. It must run before the dialog is built, as the
// proposed month follows from it.
void hoje(const QDate &d)
{
    // The date is captured by value because the clock function outlives this call.
    os::setClock([d] { return QDateTime(d, QTime(10, 0)); });
}

} // namespace

// Starts every row with no recorded message and no filter, so that message counts and filter
// checks start from nothing.
void TstDialogos::init()
{
    ui::queueAnswers({});
    ui::clearShownMessages();
    Tessar::LimpaFiltro();
}

void TstDialogos::cleanup()
{
    ui::stopAnswering();
    // An empty function drops the clock that `hoje` set, so a fixed day does not reach the next
    // test.
    os::setClock({});
}

// Whatever the day, the proposal runs from the first to the last of its month, leap years
// included.
void TstDialogos::intervaloPropoeOMes_data()
{
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("ate");
    QTest::newRow("any day of May") << QDate(2024, 5, 17) << "01/05/2024" << "31/05/2024";
    QTest::newRow("February of a leap year") << QDate(2024, 2, 1) << "01/02/2024" << "29/02/2024";
    QTest::newRow("February of 2028") << QDate(2028, 2, 29) << "01/02/2028" << "29/02/2028";
    QTest::newRow("2100 is no leap year") << QDate(2100, 2, 10) << "01/02/2100" << "28/02/2100";
    QTest::newRow("April") << QDate(2024, 4, 30) << "01/04/2024" << "30/04/2024";
}

void TstDialogos::intervaloPropoeOMes()
{
    // This local variable hides the function of the same name, hence the `::hoje` in the call.
    QFETCH(QDate, hoje);
    ::hoje(hoje);
    // Far from the expected dates on purpose: the boxes follow the clock, not the interval handed
    // in.
    IntervaloDatas i{QDate(1900, 1, 1), QDate(1900, 1, 1)};
    frmIntervalo d(i);
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("Intervalo de Datas"));
    QTEST(caixa(d, "txtDesde")->text(), "desde");
    QTEST(caixa(d, "txtAté")->text(), "ate");
}

// An empty text means that the box is left alone and keeps its proposal. An empty message means
// that the dialog accepts and closes.
void TstDialogos::intervaloConfirma_data()
{
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::addColumn<QString>("mensagem");
    const QDate nada(1900, 1, 1);
    QTest::newRow("unchanged in April") << "" << "" << QDate(2024, 4, 1) << QDate(2024, 4, 30) << "";
    QTest::newRow("a typed interval") << "15032024" << "20032024" << QDate(2024, 3, 15) << QDate(2024, 3, 20)
                                      << "";
    QTest::newRow("one day") << "10042024" << "10042024" << QDate(2024, 4, 10) << QDate(2024, 4, 10) << "";
    // The start keeps 01/04/2024, which is valid, and still neither date is written.
    QTest::newRow("an invalid end: stays open, nothing written")
        << "" << "31022024" << nada << nada << "A data informada é inválida !";
    QTest::newRow("a start after the end: refused")
        << "20042024" << "10042024" << nada << nada << "A data inicial não pode ser posterior à data final !";
}

// Confirms the dialog and checks the interval, then either the one message or the accepted result.
void TstDialogos::intervaloConfirma()
{
    QFETCH(QString, desde);
    QFETCH(QString, ate);
    QFETCH(QString, mensagem);
    hoje(QDate(2024, 4, 12));
    IntervaloDatas i{QDate(1900, 1, 1), QDate(1900, 1, 1)};
    frmIntervalo d(i);
    d.show();
    // Typed keys need a focused box, so the window has to be active first.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    if (!desde.isEmpty()) digita(caixa(d, "txtDesde"), desde);
    if (!ate.isEmpty()) digita(caixa(d, "txtAté"), ate);
    QTest::mouseClick(botao(d, "cmdOk"), Qt::LeftButton);
    QTEST(i.Data_Ini, "inicio");
    QTEST(i.Data_Fim, "fim");
    // Open exactly when a message is expected.
    QCOMPARE(d.isVisible(), !mensagem.isEmpty());
    if (!mensagem.isEmpty()) {
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages().at(0).text, mensagem);
    } else {
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
}

// Leaves the dialog in two ways that differ: Escape writes an unlimited interval, the close box
// writes nothing.
void TstDialogos::intervaloCancelaEFecha()
{
    hoje(QDate(2024, 4, 12));
    IntervaloDatas i{QDate(1900, 1, 1), QDate(1900, 1, 1)};
    {
        frmIntervalo d(i);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Enter moves on as Tab does.
        caixa(d, "txtDesde")->setFocus();
        QTest::keyClick(caixa(d, "txtDesde"), Qt::Key_Return);
        QVERIFY(caixa(d, "txtAté")->hasFocus());
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }
    QCOMPARE(i.Data_Ini, QDate(1900, 1, 1));
    // The start already was 1900, so only this end date, moved to 9999, shows that Escape wrote at
    // all.
    QCOMPARE(i.Data_Fim, QDate(9999, 1, 1));

    // The close box: nothing written.
    IntervaloDatas j{QDate(1900, 1, 1), QDate(1900, 1, 1)};
    frmIntervalo d(j);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.close();
    QVERIFY(!d.isVisible());
    QCOMPARE(j.Data_Ini, QDate(1900, 1, 1));
    QCOMPARE(j.Data_Fim, QDate(1900, 1, 1));
}

// `tipo` and `concilia` are positions in the combo boxes: 0 for no choice, 1 for the first kind, 2
// for the second. The texts are what the filter then holds.
void TstDialogos::filtroReiniciaERegistra_data()
{
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("concilia");
    QTest::addColumn<QDate>("desde1");
    QTest::addColumn<QDate>("ate1");
    QTest::addColumn<QString>("texto1");
    QTest::addColumn<QString>("texto2");
    const QDate nada(1900, 1, 1);
    QTest::newRow("nothing chosen") << "" << "" << 0 << 0 << nada << nada << "" << "";
    QTest::newRow("only the end") << "" << "31052024" << 0 << 0 << nada << QDate(2024, 5, 31) << "" << "";
    QTest::newRow("credits, reconciled") << "01052024" << "" << 1 << 1 << QDate(2024, 5, 1) << nada << "Crédito"
                                         << "Conciliado";
    // Unlike the interval dialog, this one accepts a start after the end and records both dates as
    // typed.
    QTest::newRow("debits, not reconciled, start after end")
        << "30062024" << "01062024" << 2 << 2 << QDate(2024, 6, 30) << QDate(2024, 6, 1) << "Débito"
        << "Não-Conciliado";
}

// Opens on a filter left by the cheques, sees it cleared, then confirms and checks the new one
// field by field.
void TstDialogos::filtroReiniciaERegistra()
{
    QFETCH(QString, desde);
    QFETCH(QString, ate);
    QFETCH(int, tipo);
    QFETCH(int, concilia);
    // What the cheque filter left: gone as soon as the dialog opens.
    Tessar::Filtro.Ativo = true;
    Tessar::Filtro.Texto1 = QStringLiteral("00000015");
    Tessar::Filtro.Desde2 = QDate(2020, 1, 1);
    Tessar::OrigemDoFiltro = Tessar::OrigemFiltro::Cheques;
    frmFiltroFluxos d;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("Filtragem de Movimento"));
    // Checked before anything is typed: opening alone clears the old filter and its origin.
    QVERIFY(!Tessar::Filtro.Ativo);
    QVERIFY(Tessar::Filtro.Texto1.isEmpty());
    QCOMPARE(Tessar::Filtro.Desde2, QDate(1900, 1, 1));
    QCOMPARE(Tessar::OrigemDoFiltro, Tessar::OrigemFiltro::Nenhuma);
    if (!desde.isEmpty()) digita(caixa(d, "txtDesde"), desde);
    if (!ate.isEmpty()) digita(caixa(d, "txtAté"), ate);
    d.findChild<QComboBox *>(QStringLiteral("cboTipo"))->setCurrentIndex(tipo);
    d.findChild<QComboBox *>(QStringLiteral("cboConcilia"))->setCurrentIndex(concilia);
    QTest::mouseClick(botao(d, "cmdOk"), Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QVERIFY(ui::shownMessages().isEmpty());
    QVERIFY(Tessar::Filtro.Ativo);
    QCOMPARE(Tessar::OrigemDoFiltro, Tessar::OrigemFiltro::Fluxos);
    QTEST(Tessar::Filtro.Desde1, "desde1");
    QTEST(Tessar::Filtro.Ate1, "ate1");
    QTEST(Tessar::Filtro.Texto1, "texto1");
    QTEST(Tessar::Filtro.Texto2, "texto2");
    // The second pair of dates and the third text have no part in this dialog and must stay empty.
    QCOMPARE(Tessar::Filtro.Desde2, QDate(1900, 1, 1));
    QVERIFY(Tessar::Filtro.Texto3.isEmpty());
}

// An invalid date is reported on leaving the box and again on confirming; a good one typed
// afterwards is accepted.
void TstDialogos::filtroDataInvalidaNaoGrava()
{
    frmFiltroFluxos d;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    digita(caixa(d, "txtDesde"), QStringLiteral("31022024"));
    // Leaving the box: the message, and the focus back in the box.
    QTest::keyClick(caixa(d, "txtDesde"), Qt::Key_Tab);
    QCOMPARE(ui::shownMessages().size(), 1);
    QCOMPARE(ui::shownMessages().at(0).text, QStringLiteral("Data inválida !"));
    QCOMPARE(ui::shownMessages().at(0).title, QStringLiteral("Filtragem de Movimento"));
    QCOMPARE(ui::shownMessages().at(0).icon, ui::Icon::Exclamation);
    QVERIFY(caixa(d, "txtDesde")->hasFocus());
    // At "&Confirmar": once more, nothing written, the dialog open.
    QTest::mouseClick(botao(d, "cmdOk"), Qt::LeftButton);
    // One message from leaving the box and one from the button make two.
    QCOMPARE(ui::shownMessages().size(), 2);
    QVERIFY(d.isVisible());
    QVERIFY(!Tessar::Filtro.Ativo);
    QCOMPARE(Tessar::OrigemDoFiltro, Tessar::OrigemFiltro::Nenhuma);
    // A good date is shown as dd/mm/yyyy once the box is left.
    digita(caixa(d, "txtDesde"), QStringLiteral("01052024"));
    QTest::keyClick(caixa(d, "txtDesde"), Qt::Key_Tab);
    QCOMPARE(caixa(d, "txtDesde")->text(), QStringLiteral("01/05/2024"));
}

// Opening the dialog gives up the former filter, and Escape does not bring it back.
void TstDialogos::filtroCanceladoApagaOAnterior()
{
    {
        frmFiltroFluxos d;
        d.show();
        d.findChild<QComboBox *>(QStringLiteral("cboTipo"))->setCurrentIndex(1);
        QTest::mouseClick(botao(d, "cmdOk"), Qt::LeftButton);
    }
    // Proves that there was a filter to lose; without this the checks at the end would pass on one
    // that was never set.
    QVERIFY(Tessar::Filtro.Ativo);
    frmFiltroFluxos d;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QVERIFY(!Tessar::Filtro.Ativo);
    QVERIFY(Tessar::Filtro.Texto1.isEmpty());
    QCOMPARE(Tessar::OrigemDoFiltro, Tessar::OrigemFiltro::Nenhuma);
}

QTEST_MAIN(TstDialogos)
#include "tst_Dialogos.moc"
