#pragma once

#include <QStringList>

class QComboBox;

namespace ui
{

// Replaces the list of an editable combo (one model for the whole list, so that thousands of
// items fill at once) without touching what the user typed in it: a list read aside may arrive
// while the user is typing, and the text, the cursor and the selection stay as they were.
void setComboItems(QComboBox *combo, const QStringList &items);

} // namespace ui
