/*
 * Drives the widgets library as a user would, with simulated keys and clicks, and checks what the
 * boxes hold, what was reported and which answers came back. Message boxes and errors don't stop a
 * run: init switches msgBox to queued answers and makes the end of the program arrive as an
 * exception, and cleanup takes those settings down again. Qt Test calls that pair around each test
 * and each data row, so state left in reports or answer doesn't reach the next one. Functions
 * ending in _data fill the table that the test of the same name reads with QFETCH. The application
 * object must be a ui::Application, which main creates before the tests run.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QFontMetrics>
#include <QTextLayout>
#include <QVBoxLayout>

#include <stdexcept>

#include "platform/os/Os.h"
#include "platform/widgets/ComboItems.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/MaskedEdit.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/NumericBox.h"
#include "platform/widgets/ToggleTabs.h"
#include "platform/widgets/Trap.h"
#include "platform/widgets/Twips.h"

// addColumn and QFETCH carry these enums inside a QVariant, which needs them known as metatypes.
// The macro belongs at global scope, ahead of the templates that use the types.
Q_DECLARE_METATYPE(ui::Answer)
Q_DECLARE_METATYPE(ui::Buttons)

namespace
{

// An object whose every custom event throws, as a slot with a fault would.
class Thrower : public QObject
{
  public:
    // Only the exact type QEvent::User throws. Other events get QObject's normal handling, so the
    // object can live and die like any other.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) throw std::runtime_error("falha no evento");
        return QObject::event(e);
    }
};

// What the reporter was told in one call. Both texts are owned copies, because the exception and
// its what() are gone by the time a test looks.
struct Report {
    QString context;
    QString what;
};

// Button texts may carry an access key mark, so they are compared without it: "&Sim" becomes
// "Sim". The parameter is a copy because remove() edits in place.
QString withoutAmpersand(QString s)
{
    return s.remove(QLatin1Char('&'));
}

} // namespace

class TestWidgets : public QObject
{
    Q_OBJECT
  private:
    // Filled by the recording reporter in order of arrival, so its size also proves how often the
    // reporter was called.
    QList<Report> reports;
    // What the recording reporter returns. It is read at each call, not when the reporter is
    // installed, so a test may change it between two errors.
    int answer = 0;

    // The lambda captures this, so it must not outlive the test object; cleanup replaces it with
    // an empty reporter. Tests that need the behaviour without a reporter simply don't call this.
    void installRecordingReporter()
    {
        ui::setErrorReporter([this](const QString &context, const std::exception &e) {
            reports.append({context, QString::fromUtf8(e.what())});
            return answer;
        });
    }

  private slots:
    void init()
    {
        reports.clear();
        answer = 0;
        // From here on the end of the program reaches the tests as os::ProgramEnded with its exit
        // code, which they catch; a real exit would take the whole run with it.
        os::installTestEndProgram();
        ui::clearShownMessages();
        // An empty list still turns answering on: msgBox then returns its default button at once.
        // Without it a modal box would open and wait for somebody to click.
        ui::queueAnswers({});
    }
    void cleanup()
    {
        // An answer left over means that a box the test counted on was never asked for.
        QCOMPARE(ui::queuedAnswers(), 0); // every queued answer was taken
        ui::stopAnswering();
        ui::setErrorReporter({});
        os::setEndProgramHandler({});
    }

    void queuedAnswersAreTakenInOrder()
    {
        ui::queueAnswers({ui::Answer::No, ui::Answer::Cancel});
        QCOMPARE(ui::msgBox("Deseja finalizar o sistema ?", ui::Buttons::YesNo, ui::Icon::Question, "Sair"),
                 ui::Answer::No);
        // With no icon or title given, the title falls back to the application's name, which is
        // checked on the second record below.
        QCOMPARE(ui::msgBox("Outra", ui::Buttons::OkCancel), ui::Answer::Cancel);
        const QList<ui::ShownMessage> shown = ui::shownMessages();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text, QStringLiteral("Deseja finalizar o sistema ?"));
        QCOMPARE(shown[0].title, QStringLiteral("Sair"));
        QCOMPARE(shown[0].icon, ui::Icon::Question);
        QCOMPARE(shown[0].buttons, ui::Buttons::YesNo);
        QCOMPARE(shown[1].title, QCoreApplication::applicationName());
    }

    // defaultButton counts from 1 in the order of the set's name: 3 in YesNoCancel is Cancel, and
    // 2 in AbortRetryIgnore is Retry. A number past the last button, such as 5 for the two of
    // OkCancel, selects the first.
    void emptyQueueGivesDefaultButton_data()
    {
        QTest::addColumn<ui::Buttons>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<ui::Answer>("expected");
        QTest::newRow("ok") << ui::Buttons::Ok << 1 << ui::Answer::Ok;
        QTest::newRow("yes/no second") << ui::Buttons::YesNo << 2 << ui::Answer::No;
        QTest::newRow("yes/no/cancel third") << ui::Buttons::YesNoCancel << 3 << ui::Answer::Cancel;
        QTest::newRow("abort/retry/ignore second") << ui::Buttons::AbortRetryIgnore << 2 << ui::Answer::Retry;
        QTest::newRow("retry/cancel first") << ui::Buttons::RetryCancel << 1 << ui::Answer::Retry;
        QTest::newRow("out of range is the first") << ui::Buttons::OkCancel << 5 << ui::Answer::Ok;
    }

    void emptyQueueGivesDefaultButton()
    {
        QFETCH(ui::Buttons, buttons);
        QFETCH(int, defaultButton);
        QFETCH(ui::Answer, expected);
        QCOMPARE(ui::msgBox("x", buttons, ui::Icon::None, {}, defaultButton), expected);
    }

    void realBoxReadsPortuguese()
    {
        // Leaves the answering mode set by init, so that a real QMessageBox opens.
        ui::stopAnswering();
        QStringList texts;
        QString defaultText, shownText;
        bool plain = false;
        // The timer has to be set before msgBox, which blocks in its own event loop until the box
        // closes. That loop fires the timer, and the lambda works on the open box. Capturing by
        // reference is sound because the locals outlive the call.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) return;
            for (QAbstractButton *b : box->buttons())
                texts << withoutAmpersand(b->text());
            // Everything is read before the click below, which closes the box.
            defaultText = withoutAmpersand(box->defaultButton()->text());
            shownText = box->text();
            plain = box->textFormat() == Qt::PlainText;
            for (QAbstractButton *b : box->buttons()) {
                // The button is found by its Portuguese text, so the Answer::No that comes back
                // ties the caption to the right answer.
                if (withoutAmpersand(b->text()) == QStringLiteral("Não")) b->click();
            }
        });
        const ui::Answer a = ui::msgBox("Há um banco <b>corrompido</b>.\rDeseja?", ui::Buttons::YesNoCancel,
                                        ui::Icon::Question, "Erro de Dados", 2);
        QCOMPARE(a, ui::Answer::No);
        // The order of buttons in a box depends on the platform's style, so the texts are sorted
        // before they are compared.
        texts.sort();
        QCOMPARE(texts, (QStringList{"Cancelar", "Não", "Sim"}));
        QCOMPARE(defaultText, QStringLiteral("Não"));
        // The carriage return is shown as a line feed, and the tags stay visible as typed because
        // the format is plain text. The recorded message further down keeps the original carriage
        // return.
        QCOMPARE(shownText, QStringLiteral("Há um banco <b>corrompido</b>.\nDeseja?"));
        QVERIFY(plain);
        QCOMPARE(ui::shownMessages().last().text, QStringLiteral("Há um banco <b>corrompido</b>.\rDeseja?"));

        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts.clear();
                for (QAbstractButton *b : box->buttons())
                    texts << withoutAmpersand(b->text());
                box->reject(); // Escape or the close box
            }
        });
        // This set has no Cancel button, so closing the box without a choice has to map to one of
        // its three answers: Abort.
        QCOMPARE(ui::msgBox("x", ui::Buttons::AbortRetryIgnore), ui::Answer::Abort);
        texts.sort();
        QCOMPARE(texts, (QStringList{"Anular", "Ignorar", "Repetir"}));

        // A long question wraps with its "?" on the last word's line, never alone.
        const QString question =
            QStringLiteral("Confirma a liqüidação de todos os cheques em aberto listados na tela ?");
        QStringList lines;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shownText = box->text();
                // This is the object name Qt gives the text label inside a message box. Were it
                // not found, lines would stay empty and the size check below would fail, so the
                // test can't pass without having looked.
                if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                    QTextLayout layout(label->text(), label->font());
                    QTextOption option;
                    option.setWrapMode(QTextOption::WordWrap);
                    layout.setTextOption(option);
                    layout.beginLayout();
                    // Lines just as wide as the last word, where a breakable "?" would wrap alone.
                    const int width = QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("tela"));
                    // The text is laid out again by hand, so the result doesn't depend on how wide
                    // the box came out. With an ordinary space "tela" would just fill its line and
                    // push "?" onto the next; joined by a no-break space, the two form one word
                    // that overflows the width but stays whole.
                    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                        line.setLineWidth(width);
                        lines << label->text().mid(line.textStart(), line.textLength()).trimmed();
                    }
                    layout.endLayout();
                }
                box->accept();
            }
        });
        ui::msgBox(question, ui::Buttons::Ok, ui::Icon::Question, "Arquivo de Cheques");
        // Proves that the text really wrapped; on a single line, the check for a lone "?" would
        // pass without meaning anything.
        QVERIFY(lines.size() > 2);
        QVERIFY2(!lines.contains(QStringLiteral("?")), qPrintable(lines.join('|')));
        // The only change to the shown text is that the space before "?" becomes U+00A0.
        QCOMPARE(shownText, QString(question).replace(QStringLiteral(" ?"), QStringLiteral("\u00A0?")));
        QCOMPARE(ui::shownMessages().last().text, question); // what was asked stays as written
        ui::queueAnswers({});
    }

    // Of the listed answers only -1 ends the program. 0, 1 and 5 all let trap return false to its
    // caller.
    void trapAnswers_data()
    {
        QTest::addColumn<int>("reporterAnswer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("-1 ends the program") << -1 << true;
        QTest::newRow("0 dealt with") << 0 << false;
        QTest::newRow("1 goes on") << 1 << false;
        QTest::newRow("5 goes on") << 5 << false;
    }

    void trapAnswers()
    {
        QFETCH(int, reporterAnswer);
        QFETCH(bool, ends);
        installRecordingReporter();
        answer = reporterAnswer;
        bool laterStepRan = false;
        bool ended = false;
        // Starts as true, so the false checked later can only have come from trap. When the
        // program ends, the exception leaves trap before the assignment and result is not looked
        // at.
        bool result = true;
        try {
            result = ui::trap("frmChequesRecebidos - cmdNovo_Click", [&] {
                throw std::runtime_error("3021 Nenhum registro atual.");
                laterStepRan = true;
            });
        } catch (const os::ProgramEnded &e) {
            ended = true;
            // The exit code is 1 when trap ends the program on the reporter's -1.
            QCOMPARE(e.code, 1);
        }
        QCOMPARE(ended, ends);
        QVERIFY(!laterStepRan);
        if (!ends) QVERIFY(!result);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].context, QStringLiteral("frmChequesRecebidos - cmdNovo_Click"));
        QCOMPARE(reports[0].what, QStringLiteral("3021 Nenhum registro atual."));
    }

    void trapOfASuccessCallsNoReporter()
    {
        installRecordingReporter();
        int steps = 0;
        // trap returns true when the step finishes without throwing, so callers can tell success
        // from a reported failure.
        QVERIFY(ui::trap("frmConfig - cmdOk_Click", [&] { steps = 2; }));
        QCOMPARE(steps, 2);
        QVERIFY(reports.isEmpty());
    }

    // No reporter is installed here, so trap falls back to a message box with the exception's own
    // text. As answering is on, the box is recorded and not opened.
    void trapWithoutReporterShowsCriticalBox()
    {
        QVERIFY(!ui::trap("frmX - Form_Load", [] { throw std::runtime_error("sem relator"); }));
        QCOMPARE(ui::shownMessages().size(), 1);
        QCOMPARE(ui::shownMessages()[0].text, QStringLiteral("sem relator"));
        QCOMPARE(ui::shownMessages()[0].icon, ui::Icon::Critical);
    }

    // When the reporter itself throws, the error can't be recorded. The one box then has to hold
    // both texts, the first error and the reporter's, before the program ends.
    void failingReporterEndsTheProgram()
    {
        ui::setErrorReporter([](const QString &, const std::exception &) -> int {
            throw std::runtime_error("registro indisponível");
        });
        QVERIFY_THROWS_EXCEPTION(os::ProgramEnded, ui::trap("ctx", [] { throw std::runtime_error("erro"); }));
        QCOMPARE(ui::shownMessages().size(), 1);
        QVERIFY(ui::shownMessages()[0].text.contains("erro"));
        QVERIFY(ui::shownMessages()[0].text.contains("registro indisponível"));
    }

    void reporterEndingProgramItselfUnwinds()
    {
        // The reporter's own end (after a repair) must not be taken for a failure of the reporter.
        ui::setErrorReporter([](const QString &, const std::exception &) -> int { os::endProgram(0); });
        // Code 0 is the reporter's own choice and must arrive unchanged; the 1 that trap uses for
        // an answer of -1 would show that the exception had been taken for an error. The empty
        // message list shows the same.
        try {
            ui::trap("ctx", [] { throw std::runtime_error("3343"); });
            QFAIL("trap returned");
        } catch (const os::ProgramEnded &e) {
            QCOMPARE(e.code, 0);
        }
        QVERIFY(ui::shownMessages().isEmpty());
    }

    void exceptionLeavingAnEventIsReported()
    {
        // Precondition of this test: sendEvent passes through the application object, and it is
        // there that the exception is caught and reported. A plain QApplication would let it out
        // to the caller.
        QVERIFY(qobject_cast<ui::Application *>(QCoreApplication::instance()));
        installRecordingReporter();
        Thrower thrower;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &event);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].context, QStringLiteral("Aplicação"));
        QCOMPARE(reports[0].what, QStringLiteral("falha no evento"));

        answer = -1;
        // sendEvent doesn't take ownership, so the same stack event can be sent again. With the
        // answer now -1, the end of the program must pass out through the event delivery and not
        // be reported as one more error.
        QVERIFY_THROWS_EXCEPTION(os::ProgramEnded, QCoreApplication::sendEvent(&thrower, &event));
    }

    void exceptionLeavingASlotIsReported()
    {
        installRecordingReporter();
        QPushButton button("&Gravar");
        // clicked is emitted while the button handles the mouse release, so the exception climbs
        // from the slot through that event into the application. It is reported once, under the
        // same context as a failing event.
        connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("falha no clique"); });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].context, QStringLiteral("Aplicação"));
        QCOMPARE(reports[0].what, QStringLiteral("falha no clique"));
    }

    void enterMovesToNextControl()
    {
        QDialog window; // a dialog's default button must not take the Enter of a box
        auto *layout = new QVBoxLayout(&window);
        QLineEdit *boxes[3];
        // The loop variable is a reference to the pointer, so each new box is stored in the array
        // as well as added to the layout.
        for (QLineEdit *&b : boxes)
            layout->addWidget(b = new QLineEdit);
        auto *memo = new QPlainTextEdit;
        auto *save = new QPushButton("&Gravar");
        layout->addWidget(memo);
        layout->addWidget(save);
        save->setDefault(true);
        ui::installEnterAsTab(&window);
        ui::installEnterAsTab(&window); // a second install changes nothing
        // These two spies watch for what must not happen: the box acting on its own Enter, or the
        // dialog passing it to the default button.
        QSignalSpy returns(boxes[0], &QLineEdit::returnPressed);
        QSignalSpy clicks(save, &QPushButton::clicked);
        window.show();
        // Focus only moves reliably in an active window, and the steps below all depend on
        // focusWidget().
        QVERIFY(QTest::qWaitForWindowActive(&window));

        boxes[0]->setFocus();
        QTest::keyClicks(boxes[0], "12");
        QTest::keyClick(boxes[0], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), boxes[1]);
        // Key_Enter is the keypad's key and Key_Return the main one; both have to move the focus.
        QTest::keyClick(boxes[1], Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), boxes[2]);
        QTest::keyClick(boxes[2], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), memo);
        QTest::keyClicks(memo, "obs");
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), save);
        QCOMPARE(memo->toPlainText(), QStringLiteral("obs")); // the Enter was dropped, not typed
        QCOMPARE(boxes[0]->text(), QStringLiteral("12"));
        QCOMPARE(returns.count(), 0);
        QCOMPARE(clicks.count(), 0);

        QTest::keyClick(save, Qt::Key_Return); // a button keeps its Enter
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(QApplication::focusWidget(), save);
    }

    void enterInAnotherWindowIsItsOwn()
    {
        QWidget window;
        new QLineEdit(&window);
        // Installed on window alone. The box in the other window must still emit returnPressed and
        // keep the focus.
        ui::installEnterAsTab(&window);
        QWidget other;
        auto *layout = new QVBoxLayout(&other);
        auto *a = new QLineEdit;
        auto *b = new QLineEdit;
        layout->addWidget(a);
        layout->addWidget(b);
        QSignalSpy returns(a, &QLineEdit::returnPressed);
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(returns.count(), 1);
        QCOMPARE(QApplication::focusWidget(), a);
    }

    // text is what the box shows and clip only the typed characters: "1205" in a date mask gives
    // "12/05/____" and "1205". An untouched box gives an empty text, not the bare mask.
    void maskedEdit_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("complete");
        QTest::newRow("empty date") << "##/##/####"
                                    << ""
                                    << ""
                                    << "" << false;
        QTest::newRow("date") << "##/##/####"
                              << "12052024"
                              << "12/05/2024"
                              << "12052024" << true;
        QTest::newRow("partly typed date") << "##/##/####"
                                           << "1205"
                                           << "12/05/____"
                                           << "1205" << false;
        QTest::newRow("partly typed CPF") << "###.###.###-##"
                                          << "123456789"
                                          << "123.456.789-__"
                                          << "123456789" << false;
        QTest::newRow("CPF") << "###.###.###-##"
                             << "12345678909"
                             << "123.456.789-09"
                             << "12345678909" << true;
        // The refused letter takes no place, so the 3 lands right after the 2.
        QTest::newRow("letters refused") << "###.###.###-##"
                                         << "12a3"
                                         << "123.___.___-__"
                                         << "123" << false;
        QTest::newRow("CNPJ") << "##.###.###/####-##"
                              << "11222333000181"
                              << "11.222.333/0001-81"
                              << "11222333000181" << true;
        QTest::newRow("cheque number") << "######"
                                       << "000123"
                                       << "000123"
                                       << "000123" << true;
    }

    void maskedEdit()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, clip);
        QFETCH(bool, complete);
        ui::MaskedEdit box(mask);
        box.show();
        box.setFocus();
        // Typing has to start at the first place of the mask, wherever gaining the focus left the
        // cursor.
        box.setCursorPosition(0);
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), text);
        QCOMPARE(box.clipText(), clip);
        QCOMPARE(box.isComplete(), complete);
        QCOMPARE(box.isEmpty(), typed.isEmpty());
        // The length counts the mask's fixed characters too: "###.###.###-##" gives 14 for its 11
        // digits.
        QCOMPARE(box.maxLength(), mask.size());
    }

    void maskedEditSetTextAndMaskSwitch()
    {
        ui::MaskedEdit box("###.###.###-##");
        box.setText("123.456.789-09");
        QCOMPARE(box.clipText(), QStringLiteral("12345678909"));
        QVERIFY(box.isComplete());
        box.setText("");
        QCOMPARE(box.text(), QString());
        box.setMask("##.###.###/####-##");
        box.setText("11.222.333/0001-81");
        QCOMPARE(box.text(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(box.maxLength(), 18);
        // An empty mask turns the box into a free text field, which then takes letters.
        box.setMask({});
        box.setText("livre");
        QCOMPARE(box.text(), QStringLiteral("livre"));
        // In a Qt input mask "0" is a digit that may be missing, where "9" would require one; ";_"
        // sets the character shown in blank places. Optional digits are what let a half typed box
        // count as acceptable input.
        QCOMPARE(ui::MaskedEdit::toInputMask("##/##/####"), QStringLiteral("00/00/0000;_"));
        QCOMPARE(ui::MaskedEdit::toInputMask("(##) ####-####"), QStringLiteral("(00) 0000-0000;_"));
    }

    // Re-masked, the typed characters keep their order, as many as the new mask holds.
    void maskedEditRemaskKeepsTheDigits_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("esperado");
        // The digits 11222333000181 are cut to the 11 places of the new mask, 11222333000, and the
        // final 181 is lost. The row after it goes the other way: 11 digits in 14 places leave
        // three blanks at the end.
        QTest::newRow("CNPJ to CPF") << "##.###.###/####-##" << "11.222.333/0001-81" << "###.###.###-##"
                                     << "112.223.330-00";
        QTest::newRow("CPF to CNPJ") << "###.###.###-##" << "123.456.789-09" << "##.###.###/####-##"
                                     << "12.345.678/909_-__";
        QTest::newRow("partly typed") << "##.###.###/####-##" << "11.22" << "###.###.###-##" << "112.2__.___-__";
        QTest::newRow("empty") << "##.###.###/####-##" << "" << "###.###.###-##" << "";
    }
    void maskedEditRemaskKeepsTheDigits()
    {
        QFETCH(QString, de);
        QFETCH(QString, texto);
        QFETCH(QString, para);
        QFETCH(QString, esperado);
        ui::MaskedEdit box(de);
        box.setText(texto);
        // The text isn't set again after this call, so setMask alone must carry the characters
        // over. An empty box stays empty and doesn't show blanks.
        box.setMask(para);
        QCOMPARE(box.text(), esperado);
    }

    void partlyTypedBoxStillFinishesEditing()
    {
        // A date box left half typed must still reach its focus-loss check.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *date = new ui::MaskedEdit("##/##/####");
        auto *next = new QLineEdit;
        layout->addWidget(date);
        layout->addWidget(next);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // QLineEdit emits editingFinished on losing the focus only if its input is acceptable, so
        // "31/__/____" has to count as such.
        QSignalSpy finished(date, &QLineEdit::editingFinished);
        date->setFocus();
        date->setCursorPosition(0);
        QTest::keyClicks(date, "31");
        next->setFocus();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(date->text(), QStringLiteral("31/__/____"));
    }

    // An empty box and a lone minus are accepted, as are the currency and percent signs of a shown
    // value. The number of decimals decides "12,345": refused for 2, accepted for 3. With 0
    // decimals even the comma is refused.
    void numericValidator_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("empty") << 2 << "" << true;
        QTest::newRow("minus alone") << 2 << "-" << true;
        QTest::newRow("shown money") << 2 << "1.029,50" << true;
        QTest::newRow("with currency sign") << 2 << "R$ 1.029,50" << true;
        QTest::newRow("negative") << 2 << "-12,5" << true;
        QTest::newRow("percent") << 2 << "0,00%" << true;
        QTest::newRow("too many decimals") << 2 << "12,345" << false;
        QTest::newRow("quantity decimals") << 3 << "12,345" << true;
        QTest::newRow("two commas") << 2 << "1,2,3" << false;
        QTest::newRow("letter") << 2 << "12a" << false;
        QTest::newRow("minus inside") << 2 << "1-2" << false;
        QTest::newRow("point after comma") << 2 << "1,2.3" << false;
        QTest::newRow("no decimals, comma") << 0 << "1,5" << false;
    }

    void numericValidator()
    {
        QFETCH(int, decimals);
        QFETCH(QString, input);
        QFETCH(bool, acceptable);
        ui::NumericValidator v(decimals);
        int pos = 0; // not just after a typed point
        // Only Acceptable counts; Intermediate and Invalid are not told apart here.
        QCOMPARE(v.validate(input, pos) == QValidator::Acceptable, acceptable);
    }

    void numericBoxTyping()
    {
        QLineEdit box;
        // A mask left from before would block the minus and the comma, so setupNumericBox has to
        // remove it.
        box.setInputMask("000");
        ui::setupNumericBox(&box, 2);
        QVERIFY(box.alignment() & Qt::AlignRight);
        QVERIFY(box.inputMask().isEmpty());
        box.show();
        box.setFocus();
        QTest::keyClicks(&box, "-10.5x67");
        QCOMPARE(box.text(),
                 QStringLiteral("-10,56")); // keypad point became the comma; x and 3rd decimal refused
        box.setText("1.029,50");            // a shown value stays editable
        box.setCursorPosition(box.text().size());
        // The point in "1.029,50" must survive this edit: it groups thousands, unlike the point
        // typed earlier, which turned into a comma.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QStringLiteral("1.029,5"));
    }

    // A money box shows what it holds as a loaded value shows, once the focus leaves it.
    void moneyBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("thousand") << "1000" << "1.000,00";
        QTest::newRow("ten") << "10" << "10,00";
        QTest::newRow("one decimal") << "2393,9" << "2.393,90";
        QTest::newRow("grouped kept") << "1.500" << "1.500,00";
        QTest::newRow("money sign") << "R$ 0,00" << "0,00";
        QTest::newRow("negative") << "-3" << "-3,00";
        QTest::newRow("empty stays") << "" << "";
        QTest::newRow("no number stays") << "1,2,3" << "1,2,3";
    }
    void moneyBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QWidget w;
        auto *box = new QLineEdit(&w);
        auto *next = new QLineEdit(&w);
        ui::setupMoneyBox(box);
        ui::setupMoneyBox(box); // set up twice, formatted once
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        box->setFocus();
        // setText puts in the whole value at once, including "1,2,3", which the validator doesn't
        // accept. It also clears the modified flag, hence the next line.
        box->setText(typed);
        box->setModified(true);
        next->setFocus();
        QCOMPARE(box->text(), shown);
        QVERIFY(box->isModified()); // a typed value stays a typed value
        // moneyText must agree with the box on every row, so code that formats a value and a box
        // that is left show the same.
        QCOMPARE(ui::moneyText(typed), shown);

        // A box set up again for other decimals is no money box.
        ui::setupNumericBox(box, 3);
        box->setFocus();
        box->setText(QStringLiteral("10"));
        next->setFocus();
        QCOMPARE(box->text(), QStringLiteral("10"));
    }

    // Clicked into, a money box holding "0,00" takes what is typed in place of its value: a digit after
    // its full decimals would otherwise be dropped.
    void moneyBoxTypedOverItsValue()
    {
        QWidget w;
        auto *box = new QLineEdit(QStringLiteral("0,00"), &w);
        auto *next = new QLineEdit(&w);
        next->move(0, 40);
        ui::setupMoneyBox(box);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        next->setFocus();
        // The click lands near the right edge, past the last digit of the right-aligned value,
        // where the cursor would normally be set with nothing selected.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        // Runs the event loop until the whole value is selected, so the selection may come a
        // little later than the click.
        QTRY_COMPARE(box->selectedText(), QStringLiteral("0,00"));
        QTest::keyClicks(box, QStringLiteral("1000"));
        // While the box has the focus the text stays as typed; the grouping and decimals come only
        // when it is left.
        QCOMPARE(box->text(), QStringLiteral("1000"));
        next->setFocus();
        QCOMPARE(box->text(), QStringLiteral("1.000,00"));
    }

    void toggleTabs()
    {
        QWidget window;
        ui::ToggleTabs tabs;
        for (const char *caption : {"Abertos", "Liqüidados", "Todos"})
            tabs.addTab(new ui::ToggleButton(QString::fromUtf8(caption), &window));
        window.show();
        QSignalSpy clicked(&tabs, &ui::ToggleTabs::tabClicked);
        // -1 stands for no tab pressed, both at the start and after setIndex(-1) below.
        QCOMPARE(tabs.index(), -1);
        tabs.setIndex(0);
        QCOMPARE(tabs.index(), 0);
        QVERIFY(tabs.tab(0)->isPressed());
        QCOMPARE(clicked.count(), 0); // pressing in code raises no click

        QTest::mouseClick(tabs.tab(2), Qt::LeftButton);
        QCOMPARE(tabs.index(), 2);
        QVERIFY(!tabs.tab(0)->isPressed());
        QTest::mouseClick(tabs.tab(2), Qt::LeftButton); // the pressed tab stays pressed and clicks again
        QVERIFY(tabs.tab(2)->isPressed());
        // Both clicks on tab 2 count, the second one on a tab already pressed too, while
        // setIndex(0) added nothing.
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(1).at(0).toInt(), 2);

        // Pressing the button directly, without going through the group, must still update the
        // index and release the tab pressed before.
        tabs.tab(1)->setPressed(true);
        QCOMPARE(tabs.index(), 1);
        QVERIFY(!tabs.tab(2)->isPressed());
        tabs.setIndex(-1);
        QCOMPARE(tabs.index(), -1);
        tabs.setEnabled(false);
        QVERIFY(!tabs.tab(0)->isEnabled());
    }

    // A list that arrives while the user types into the combo leaves the typing alone.
    void comboItemsKeepWhatWasTyped()
    {
        QComboBox combo;
        combo.setEditable(true);
        combo.setInsertPolicy(QComboBox::NoInsert);
        combo.show();
        combo.setFocus();
        QSignalSpy edited(&combo, &QComboBox::editTextChanged);
        QTest::keyClicks(&combo, "3417");
        QTest::keyClick(&combo, Qt::Key_Left);
        // "3417" with the cursor at 4: Left moves it to 3, and Shift+Left to 2 with the "1"
        // selected. Text, cursor and selection all have to survive the new list.
        QTest::keyClick(&combo, Qt::Key_Left, Qt::ShiftModifier);
        const int changes = int(edited.count());
        // An editable combo that gets its first items normally makes the first one current and
        // writes it into the edit field, which would replace the typing with "001".
        ui::setComboItems(&combo, {"001", "237", "341"});
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.itemText(2), QString("341"));
        QCOMPARE(combo.currentText(), QString("3417"));
        QCOMPARE(combo.lineEdit()->selectedText(), QString("1"));
        QCOMPARE(combo.lineEdit()->cursorPosition(), 2);
        QVERIFY(combo.lineEdit()->isModified());
        // Each typed key already raised editTextChanged, so the count is compared with the one
        // taken before the list came. An extra signal would look like typing to its listeners.
        QCOMPARE(edited.count(), changes);
        QTest::keyClicks(&combo, "9"); // the typing goes on where it stood
        // The 9 replaces the selected "1", giving "3497" with the cursor at 3.
        QCOMPARE(combo.currentText(), QString("3497"));
        ui::setComboItems(&combo, {"104"});
        QCOMPARE(combo.count(), 1);
        QCOMPARE(combo.currentText(), QString("3497"));
        QCOMPARE(combo.lineEdit()->cursorPosition(), 3);
    }

    // One pixel is 15 twips, rounded to the nearest: 1000 / 15 is 66.7 and gives 67, 7 gives 0 and
    // 8 gives 1. These are checked at compile time, so a wrong value stops the build and the test
    // body does nothing when run.
    void twips()
    {
        static_assert(ui::twipsToPixels(1500) == 100);
        static_assert(ui::twipsToPixels(1000) == 67);
        static_assert(ui::twipsToPixels(7) == 0 && ui::twipsToPixels(8) == 1);
        static_assert(ui::twipsToPixels(-1500) == -100);
    }
};

// Written out because QTEST_MAIN would create a plain QApplication. The application must come
// before any widget and outlive the tests, so it is declared first.
int main(int argc, char **argv)
{
    ui::Application app(argc, argv);
    TestWidgets test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_widgets.moc"
