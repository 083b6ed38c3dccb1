#pragma once

#include <QList>
#include <QString>

#include <initializer_list>

class QWidget;

namespace ui
{

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// The text as the box shows it: carriage returns as line breaks, and a "?", "!" or ":" after a
// space kept on its word's line.
QString displayedText(const QString &text);

// The one message-box routine of the program. defaultButton is 1, 2 or 3 (the first,
// second or third button of the set). The title defaults to the application's name.
Answer msgBox(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString &title = {}, int defaultButton = 1, QWidget *parent = nullptr);

// What a message box showed, for tests.
struct ShownMessage {
    QString text;
    QString title;
    Icon icon;
    Buttons buttons;
};

// Test hooks: once answers are queued (even an empty queue), no box is shown; each call
// records what it would have shown and takes the next answer, or its default button's
// answer when the queue is empty.
void queueAnswers(std::initializer_list<Answer> answers);
void stopAnswering(); // back to real boxes
QList<ShownMessage> shownMessages();
void clearShownMessages();
int queuedAnswers(); // answers queued and not yet taken

} // namespace ui
