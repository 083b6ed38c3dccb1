#include "platform/widgets/KeyPreview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace ui
{

namespace
{

// On the application, since a filter on the window alone would not see the keys typed into its
// controls.
class KeyPreviewFilter : public QObject
{
  public:
    KeyPreviewFilter(QWidget *window, std::function<bool(QKeyEvent *)> handler)
        : QObject(window), m_window(window), m_handler(std::move(handler))
    {
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_window || !m_window->isVisible()) return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window) return false;
        // A key is delivered to the focused widget and then to its parents when ignored: only
        // its first delivery is previewed.
        QWidget *focused = m_window->focusWidget();
        if (widget != (focused ? focused : m_window.data())) return false;
        return m_handler(static_cast<QKeyEvent *>(event));
    }

  private:
    QPointer<QWidget> m_window;
    std::function<bool(QKeyEvent *)> m_handler;
};

} // namespace

void installKeyPreview(QWidget *window, std::function<bool(QKeyEvent *)> handler)
{
    if (!window || !QCoreApplication::instance()) return;
    QCoreApplication::instance()->installEventFilter(new KeyPreviewFilter(window, std::move(handler)));
}

} // namespace ui
