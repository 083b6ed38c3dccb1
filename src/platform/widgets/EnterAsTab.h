#pragma once

class QWidget;

namespace ui
{

// Enter as Tab inside the application: in the window's controls the Enter key moves the focus to
// the next control in tab order, as a Tab does, and is itself dropped. Push buttons and tool
// buttons keep their Enter (it clicks them). Installing twice on one window changes nothing.
void installEnterAsTab(QWidget *window);

// This control keeps its own Enter inside a window with Enter as Tab.
void keepEnter(QWidget *widget);

} // namespace ui
