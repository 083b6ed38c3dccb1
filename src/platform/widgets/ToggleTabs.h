#pragma once

#include <QList>
#include <QPushButton>

class QButtonGroup;

namespace ui
{

// A button that stays pressed or released; code reads and sets its pressed state.
class ToggleButton : public QPushButton
{
    Q_OBJECT
  public:
    explicit ToggleButton(const QString &text = {}, QWidget *parent = nullptr);
    bool isPressed() const { return isChecked(); }
    void setPressed(bool pressed) { setChecked(pressed); } // raises no click
};

// A row of toggle buttons of which at most one is pressed (the status tabs). A click on a tab
// presses it and releases the others; a click on the pressed tab leaves it pressed. Either way
// tabClicked tells the click, so its handler runs again.
class ToggleTabs : public QObject
{
    Q_OBJECT
  public:
    explicit ToggleTabs(QObject *parent = nullptr);

    int addTab(ToggleButton *button); // its index
    int count() const { return int(m_tabs.size()); }
    ToggleButton *tab(int index) const;

    int index() const; // the pressed tab, -1 when none
    // Presses that tab and releases the others, without a click; -1 releases them all.
    void setIndex(int index);
    void setEnabled(bool enabled);

  signals:
    void tabClicked(int index);

  private:
    QButtonGroup *m_group;
    QList<ToggleButton *> m_tabs;
};

} // namespace ui
