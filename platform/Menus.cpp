/*
 * Builds a QMenu afresh from the tree of entries for each popup, waits for the choice and then
 * calls its handler, with the owner as sender. Key short cuts call theirs with the form. Both go
 * through Guarded.
 */
#include "platform/Menus.h"
#include "platform/Application.h"
#include "platform/Image.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

#include <utility>

// Adds the entries to the menu, and each entry's action with its handler
// to the list.
static void AddItems(QMenu& menu, const std::vector<TMenuItem>& items,
                     std::vector<std::pair<QAction*, TNotifyEvent>>& actions)
{
    for (const TMenuItem& item : items) {
        // An entry with a submenu only opens it: its own handler and check mark are not used.
        if (!item.Items.empty()) {
            QMenu* sub = menu.addMenu(item.Caption);
            sub->setEnabled(item.Enabled);
            AddItems(*sub, item.Items, actions);
            continue;
        }
        QAction* a = menu.addAction(item.Caption);
        a->setEnabled(item.Enabled);
        a->setCheckable(item.Checkable);
        a->setChecked(item.Checked);
        actions.emplace_back(a, item.OnClick);
    }
}

void TPopupMenu::Popup(QWidget* owner, int X, int Y)
{
    QMenu menu(owner);
    std::vector<std::pair<QAction*, TNotifyEvent>> actions;
    AddItems(menu, Items, actions);
    // A picture control's coordinates are the layout's, whatever the zoom.
    auto* image = qobject_cast<TImage*>(owner);
    const QPoint at = image ? image->ScreenPoint(X, Y) : QPoint(X, Y);
    // exec returns once the menu has closed, with null when nothing was chosen; null matches no
    // entry, so no handler runs.
    QAction* chosen = menu.exec(owner->mapToGlobal(at));
    for (const auto& [action, click] : actions)
        if (action == chosen && click)
            Guarded([click, owner] { click(owner); });
}

void AddShortCut(QWidget* form, const char* keys, TNotifyEvent handler)
{
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText), form);
    shortcut->setContext(Qt::WindowShortcut);
    // The handler is copied into the connection, which outlives this call and ends with the form.
    QObject::connect(shortcut, &QShortcut::activated, form, [form, handler] { Guarded([form, handler] { handler(form); }); });
}
