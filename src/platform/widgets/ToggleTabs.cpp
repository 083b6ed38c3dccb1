#include "platform/widgets/ToggleTabs.h"

#include <QButtonGroup>

namespace ui
{

ToggleButton::ToggleButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setCheckable(true);
    setAutoDefault(false); // a tab never answers the Enter of its dialog
    // The pressed tab must stand out at a glance: the style's checked shade alone is faint.
    connect(this, &QAbstractButton::toggled, this, [this](bool pressed) {
        QFont f = font();
        f.setBold(pressed);
        setFont(f);
    });
}

ToggleTabs::ToggleTabs(QObject *parent) : QObject(parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &ToggleTabs::tabClicked);
}

int ToggleTabs::addTab(ToggleButton *button)
{
    const int index = int(m_tabs.size());
    m_tabs.append(button);
    m_group->addButton(button, index);
    return index;
}

ToggleButton *ToggleTabs::tab(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index) : nullptr;
}

int ToggleTabs::index() const
{
    return m_group->checkedId();
}

void ToggleTabs::setIndex(int index)
{
    if (ToggleButton *button = tab(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps its pressed button; releasing them all needs the rule lifted for a moment.
    m_group->setExclusive(false);
    for (ToggleButton *button : m_tabs)
        button->setChecked(false);
    m_group->setExclusive(true);
}

void ToggleTabs::setEnabled(bool enabled)
{
    for (ToggleButton *button : m_tabs)
        button->setEnabled(enabled);
}

} // namespace ui
