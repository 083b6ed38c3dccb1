#include "platform/widgets/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QPushButton>

#include <cstdio>

namespace ui
{

namespace
{

struct AnsweringState {
    bool answering = false;
    QList<Answer> queue;
    QList<ShownMessage> shown;
};

AnsweringState &state()
{
    static AnsweringState s;
    return s;
}

// The answers of a button set, in the order the buttons stand.
QList<Answer> answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
        return {Answer::Abort, Answer::Retry, Answer::Ignore};
    }
    return {Answer::Ok};
}

Answer defaultAnswer(Buttons buttons, int defaultButton)
{
    const QList<Answer> answers = answersOf(buttons);
    if (defaultButton >= 1 && defaultButton <= answers.size()) return answers.at(defaultButton - 1);
    return answers.first();
}

QMessageBox::StandardButton standardButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// The Portuguese texts, set on the buttons themselves so that they read right even when no
// translation is loaded.
QString buttonText(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QStringLiteral("OK");
    case Answer::Cancel:
        return QStringLiteral("Cancelar");
    case Answer::Yes:
        return QStringLiteral("&Sim");
    case Answer::No:
        return QStringLiteral("&Não");
    case Answer::Retry:
        return QStringLiteral("&Repetir");
    case Answer::Abort:
        return QStringLiteral("&Anular");
    case Answer::Ignore:
        return QStringLiteral("&Ignorar");
    }
    return {};
}

QMessageBox::Icon messageIcon(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

void record(const ShownMessage &message)
{
    QList<ShownMessage> &shown = state().shown;
    shown.append(message);
    // Bounded, since real boxes are recorded too during a long session.
    if (shown.size() > 1000) shown.removeFirst();
}

} // namespace

QString displayedText(const QString &text)
{
    // A lone carriage return separates lines in the system's texts.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The system's texts put a space before "?", "!" and ":": a no-break space keeps the mark with
    // its word, so a wrapped question never ends on a lone "?".
    static const QRegularExpression antesDoSinal(QStringLiteral(" +(?=[?!:])"));
    shown.replace(antesDoSinal, QString(QChar(0x00A0)));
    return shown;
}

Answer msgBox(const QString &text, Buttons buttons, Icon icon, const QString &title, int defaultButton,
              QWidget *parent)
{
    const QString caption = title.isEmpty() ? QCoreApplication::applicationName() : title;
    record({text, caption, icon, buttons});
    const Answer fallback = defaultAnswer(buttons, defaultButton);

    AnsweringState &s = state();
    if (s.answering) {
        if (s.queue.isEmpty()) return fallback;
        const Answer answer = s.queue.takeFirst();
        if (!answersOf(buttons).contains(answer))
            qWarning("msgBox: queued answer is not one of the box's buttons: %s", qPrintable(text));
        return answer;
    }

    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // No window system: say it on the console and take the default button.
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        return fallback;
    }

    if (!parent)
        parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                   : QApplication::activeWindow();
    QMessageBox box(parent);
    box.setIcon(messageIcon(icon));
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText); // a client's name with '<' is shown as typed
    box.setText(displayedText(text));

    const QList<Answer> answers = answersOf(buttons);
    QList<QPair<QAbstractButton *, Answer>> made;
    for (Answer answer : answers) {
        QPushButton *button = box.addButton(standardButton(answer));
        button->setText(buttonText(answer));
        made.append({button, answer});
    }
    for (const auto &pair : made) {
        if (pair.second == fallback) box.setDefaultButton(static_cast<QPushButton *>(pair.first));
    }

    QGuiApplication::setOverrideCursor(Qt::ArrowCursor); // a busy pointer must not hide the question
    box.exec();
    QGuiApplication::restoreOverrideCursor();

    QAbstractButton *clicked = box.clickedButton();
    for (const auto &pair : made) {
        if (pair.first == clicked) return pair.second;
    }
    // Closed without a button (close box or Escape with no escape button): Cancel, else No, else the default.
    if (answers.contains(Answer::Cancel)) return Answer::Cancel;
    if (answers.contains(Answer::No)) return Answer::No;
    return fallback;
}

void queueAnswers(std::initializer_list<Answer> answers)
{
    AnsweringState &s = state();
    s.answering = true;
    for (Answer answer : answers)
        s.queue.append(answer);
}

void stopAnswering()
{
    AnsweringState &s = state();
    s.answering = false;
    s.queue.clear();
}

QList<ShownMessage> shownMessages()
{
    return state().shown;
}

void clearShownMessages()
{
    state().shown.clear();
}

int queuedAnswers()
{
    return int(state().queue.size());
}

} // namespace ui
