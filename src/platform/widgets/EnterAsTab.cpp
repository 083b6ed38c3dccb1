#include "platform/widgets/EnterAsTab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace ui
{

namespace
{

const char *const KeepsEnter = "cheques_keepsEnter";
const char *const HasEnterAsTab = "cheques_enterAsTab";

// Watches the application's key presses, since a filter on the window alone would not see the
// keys typed into its controls.
class EnterAsTabFilter : public QObject
{
  public:
    explicit EnterAsTabFilter(QWidget *window) : QObject(window), m_window(window) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_window) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window)
            return false; // another window (a dialog or a combo's list) keeps its own Enter
        if (qobject_cast<QPushButton *>(widget) || qobject_cast<QToolButton *>(widget) ||
            widget->property(KeepsEnter).toBool())
            return false;
        // A Tab sent to the window itself moves on from its focused control, as a typed Tab does,
        // also out of a multi-line box that would take a Tab as text.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &tab);
        return true;
    }

  private:
    QPointer<QWidget> m_window;
};

} // namespace

void installEnterAsTab(QWidget *window)
{
    if (!window || window->property(HasEnterAsTab).toBool() || !QCoreApplication::instance()) return;
    window->setProperty(HasEnterAsTab, true);
    // The filter is a child of the window, so it leaves the application with it.
    QCoreApplication::instance()->installEventFilter(new EnterAsTabFilter(window));
}

void keepEnter(QWidget *widget)
{
    if (widget) widget->setProperty(KeepsEnter, true);
}

} // namespace ui
