#include "platform/Menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

void TPopupMenu::Popup(QWidget* owner, int X, int Y)
{
    QMenu menu(owner);
    std::vector<QAction*> actions;
    for (const TMenuItem& item : Items) {
        QAction* a = menu.addAction(item.Caption);
        a->setEnabled(item.Enabled);
        actions.push_back(a);
    }
    QAction* chosen = menu.exec(owner->mapToGlobal(QPoint(X, Y)));
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == chosen && Items[i].OnClick)
            Guarded([click = Items[i].OnClick, owner] { click(owner); });
}

void AddShortCut(QWidget* form, const char* keys, TNotifyEvent handler)
{
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText), form);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, form, [form, handler] { Guarded([form, handler] { handler(form); }); });
}
