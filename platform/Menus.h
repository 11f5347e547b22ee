// Context menus and keyboard short cuts of a form.
#pragma once

#include "platform/Controls.h"

#include <QString>

#include <utility>
#include <vector>

class QWidget;

// One entry of a popup menu. A tab in the caption sets off the key that does
// the same, shown at the right of the entry.
// An entry with entries of its own opens them as a submenu; a checkable
// entry shows whether it is checked.
struct TMenuItem {
    TMenuItem(QString caption, bool enabled = true, TNotifyEvent onClick = {})
        : Caption(std::move(caption)), Enabled(enabled), OnClick(std::move(onClick))
    {
    }
    QString Caption;
    bool Enabled = true;
    TNotifyEvent OnClick;
    std::vector<TMenuItem> Items;
    bool Checkable = false;
    bool Checked = false;
};

// A menu that opens at a point, runs until the player chooses an entry or
// closes it, then calls the chosen entry's handler through the error guard.
class TPopupMenu {
public:
    std::vector<TMenuItem> Items;
    // X and Y in the owner's client coordinates.
    void Popup(QWidget* owner, int X, int Y);
};

// Calls the handler whenever the keys are pressed while the form is active,
// whichever of its controls has the focus, unless that control takes the
// keys for itself (typing in an editable text). Keys in their portable text
// form, e.g. "Ctrl+Shift+Z", "Backspace", "H", "Menu".
void AddShortCut(QWidget* form, const char* keys, TNotifyEvent handler);
