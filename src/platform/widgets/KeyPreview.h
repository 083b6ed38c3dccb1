#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

namespace ui
{

// The window sees every key pressed in it before the focused control does: the handler gets each
// key press of the window's own controls (not of another window, a message box or a list popup)
// and answers true to consume it. The filter leaves with the window.
void installKeyPreview(QWidget *window, std::function<bool(QKeyEvent *key)> handler);

} // namespace ui
