#include "platform/widgets/ComboItems.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringListModel>

namespace ui
{

void setComboItems(QComboBox *combo, const QStringList &items)
{
    QLineEdit *edit = combo->lineEdit();
    const QString text = combo->currentText();
    const int cursor = edit ? edit->cursorPosition() : 0;
    const int selectionStart = edit ? edit->selectionStart() : -1;
    const int selectionLength = edit ? int(edit->selectedText().size()) : 0;
    const bool modified = edit && edit->isModified();
    {
        // The text ends as it began: no change of it is told on the way.
        const QSignalBlocker quiet(combo);
        combo->setModel(new QStringListModel(items, combo)); // the old model, the combo's child, goes
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
    if (!edit) return;
    if (selectionStart >= 0 && selectionLength > 0) {
        // The cursor stays at the end of the selection it stood at.
        if (cursor == selectionStart)
            edit->setSelection(selectionStart + selectionLength, -selectionLength);
        else
            edit->setSelection(selectionStart, selectionLength);
    } else {
        edit->setCursorPosition(cursor);
    }
    edit->setModified(modified);
}

} // namespace ui
