/*
 * Checks the instalment of a financing twice: first as the plain function CalculaPrestacao, which
 * takes the texts of four boxes, then through the window that calls it. Input that gives no
 * instalment returns no value and leaves the result box empty, while a number too large throws and
 * ends up in the error log. The window test types, clicks and reads the boxes as a user would.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "RegistroErros.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Trap.h"
#include "shell/services/TrataErro.h"
#include "discount/FinanciamentoCalculos.h"
#include "discount/frmCalculosFin.h"

// The first two tests need no window. The last one shows real windows and depends on keyboard
// focus.
class TstFrmCalculosFin : public QObject
{
    Q_OBJECT
  private slots:
    // Queued answers and shown messages live outside the test object, so they are cleared before
    // each test and each data row; leftovers would spoil the check that no message appeared.
    void init()
    {
        ui::queueAnswers({});
        ui::clearShownMessages();
    }

    // Each instalment k is discounted at simple interest over 30k + D+ days: q = 1 - rate / 30 x
    // days. For 3 % and D+ 2 that is 1 - 0,001 x 32 = 0,968 and 1 - 0,001 x 62 = 0,938. The
    // instalment is the mean of L / q over the n instalments.
    void formula_data()
    {
        QTest::addColumn<QString>("liquido");
        QTest::addColumn<QString>("taxa");
        QTest::addColumn<QString>("dMais");
        QTest::addColumn<QString>("parcelas");
        QTest::addColumn<double>("prestacao"); // -1: no instalment, the box stays empty
        // P = 500, q1 = 0,968, q2 = 0,938: 516,5289... + 533,0490... = 1049,5780, halved.
        QTest::newRow("the worked example") << "1.000,00" << "3" << "2" << "2" << 524.789;
        // This result is not cut to four decimals as the others are: 83,3333 would miss 1000 / 12
        // by more than the tolerance allows.
        QTest::newRow("rate 0: L / n") << "1000" << "0" << "2" << "12" << 1000.0 / 12;
        QTest::newRow("one instalment: L / q1, four decimals") << "1000" << "3" << "2" << "1" << 1033.0579;
        QTest::newRow("a count with a fraction is rounded to even") << "1000" << "3" << "2" << "2,5" << 524.789;
        QTest::newRow("no instalments") << "1000" << "3" << "2" << "0" << -1.0;
        QTest::newRow("a negative count") << "1000" << "3" << "2" << "-3" << -1.0;
        // 30 + 970 = 1000 days at 0,1 % a day take up the whole value, so q is 0 and there is
        // nothing to divide by.
        QTest::newRow("a divisor of exactly 0") << "1000" << "3" << "970" << "1" << -1.0;
        // 32 days at 100 % a month give q = 1 - 1,0667, below zero; that is refused just as zero
        // is.
        QTest::newRow("a negative divisor") << "1000" << "100" << "2" << "1" << -1.0;
        QTest::newRow("a net value that is no number") << "abc" << "3" << "2" << "2" << -1.0;
        QTest::newRow("a rate that is no number") << "1000" << "3%x" << "2" << "2" << -1.0;
        QTest::newRow("empty net value") << "" << "3" << "2" << "2" << -1.0;
        QTest::newRow("empty rate") << "1000" << "" << "2" << "2" << -1.0;
        QTest::newRow("empty D+") << "1000" << "3" << " " << "2" << -1.0;
        QTest::newRow("a count that is no number") << "1000" << "3" << "2" << "doze" << -1.0;
        QTest::newRow("a D+ that is no number") << "1000" << "3" << "x" << "2" << -1.0;
    }
    void formula()
    {
        QFETCH(QString, liquido);
        QFETCH(QString, taxa);
        QFETCH(QString, dMais);
        QFETCH(QString, parcelas);
        QFETCH(double, prestacao);
        const auto r = discount::CalculaPrestacao({liquido, taxa, dMais, parcelas});
        if (prestacao < 0) {
            QVERIFY(!r);
            return;
        }
        QVERIFY(r);
        // The tolerance is tight enough to check the rounding as well: unrounded, the worked
        // example is 524,788983, which would fail against 524,789.
        QVERIFY2(std::fabs(*r - prestacao) < 1e-9, qPrintable(QString::number(*r, 'f', 10)));
    }

    // D+ and the count are limited to 16-bit integers, and 32768 is the first value past the end.
    // Overflow is thrown, unlike text that is no number, which just gives no result.
    void estouroERelatado()
    {
        QVERIFY_THROWS_EXCEPTION(Tessar::ErroExecucao, discount::CalculaPrestacao({"1000", "3", "40000", "2"}));
        QVERIFY_THROWS_EXCEPTION(Tessar::ErroExecucao, discount::CalculaPrestacao({"1000", "3", "2", "32768"}));
    }

    void janela()
    {
        // Must exist before the first click, since it collects the place of each reported error
        // that the window test compares below.
        RegistroErros registro(RegistroErros::SoContexto);
        QStringList &erros = registro.erros;
        {
            frmCalculosFin j;
            j.show();
            // Focus and typed keys reach the boxes only in an active window.
            QVERIFY(QTest::qWaitForWindowActive(&j));
            QCOMPARE(j.windowTitle(), QStringLiteral("Cálculo de Financiamentos"));
            auto *liquido = j.findChild<QLineEdit *>("txtLiquido");
            auto *taxa = j.findChild<QLineEdit *>("txtTaxa");
            auto *dm = j.findChild<QLineEdit *>("txtDM");
            auto *parcelas = j.findChild<QLineEdit *>("txtParcelas");
            auto *prestacoes = j.findChild<QLineEdit *>("txtPrestacoes");
            auto *calcular = j.findChild<QPushButton *>("cmdCalcular");
            QCOMPARE(dm->text(), QStringLiteral("2"));
            QCOMPARE(parcelas->text(), QStringLiteral("12"));

            liquido->setFocus();
            QTest::keyClicks(liquido, QStringLiteral("1000"));
            QTest::keyClick(liquido, Qt::Key_Return); // Enter moves on as Tab does
            QVERIFY(taxa->hasFocus());
            QTest::keyClicks(taxa, QStringLiteral("3"));
            parcelas->setText(QStringLiteral("2"));
            QTest::mouseClick(calcular, Qt::LeftButton);
            // The box shows two decimals of the 524,789 that the function returns.
            QCOMPARE(prestacoes->text(), QStringLiteral("524,79"));

            // A refusal empties the box, without a message; an overflow is reported.
            parcelas->setText(QStringLiteral("0"));
            QTest::mouseClick(calcular, Qt::LeftButton);
            QCOMPARE(prestacoes->text(), QString());
            dm->setText(QStringLiteral("99999"));
            parcelas->setText(QStringLiteral("2"));
            QTest::mouseClick(calcular, Qt::LeftButton);
            QCOMPARE(prestacoes->text(), QString());
            QVERIFY(ui::shownMessages().isEmpty());
            // One entry only: the refusal for zero instalments was not reported, the overflow was.
            QCOMPARE(erros, QStringList{"frmCalculosFin - cmdCalcular_Click"});

            // Changes D+ just before closing, so that the next window can show that nothing typed
            // here is kept.
            dm->setText(QStringLiteral("7"));
            QTest::keyClick(&j, Qt::Key_Escape);
            QVERIFY(!j.isVisible());
        }
        // Built after the first window is destroyed; its D+ is the default 2 again, not 7.
        frmCalculosFin outra;
        outra.show();
        QCOMPARE(outra.findChild<QLineEdit *>("txtDM")->text(), QStringLiteral("2"));
    }
};

// The window needs a QApplication, which QTEST_MAIN creates when the test is built with Qt
// Widgets.
QTEST_MAIN(TstFrmCalculosFin)
#include "tst_frmCalculosFin.moc"
