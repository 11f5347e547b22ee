#include "platform/Accessible.h"
#include "platform/Form.h"

#include <QAccessibleWidget>

#include <map>
#include <utility>

namespace {

std::map<const QObject*, TTableReader>& Readers()
{
    static std::map<const QObject*, TTableReader> readers;
    return readers;
}

class TAccessibleTable;

// One pile (slot 0) or one card of a pile.
class TAccessibleItem : public QAccessibleInterface {
public:
    TAccessibleItem(TAccessibleTable* table, int pile, int slot) : table(table), pile(pile), slot(slot) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return slot == 0 ? QAccessible::List : QAccessible::ListItem; }
    QAccessible::State state() const override;

    TAccessibleTable* const table;
    const int pile, slot;
};

// The form: its own controls, then the table's piles.
class TAccessibleTable : public QAccessibleWidget {
public:
    explicit TAccessibleTable(QWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}
    ~TAccessibleTable() override
    {
        for (const auto& [place, id] : items)
            QAccessible::deleteAccessibleInterface(id);
    }

    // A form on its way out has no table left to tell of.
    QWidget* Form() const { return widget(); }

    const TTableReader& Reader() const
    {
        static const TTableReader none{
            [] { return 0; },
            [](int) { return 0; },
            [](int, int) { return QString(); },
            [](int, int) { return TRect{}; },
            [] { return std::pair{-1, -1}; },
        };
        auto it = Readers().find(object());
        return it == Readers().end() ? none : it->second;
    }

    QAccessibleInterface* Item(int pile, int slot) const
    {
        auto it = items.find({pile, slot});
        if (it == items.end())
            it = items.emplace(std::pair{pile, slot},
                               QAccessible::registerAccessibleInterface(new TAccessibleItem(
                                   const_cast<TAccessibleTable*>(this), pile, slot))).first;
        return QAccessible::accessibleInterface(it->second);
    }

    bool Chosen(int pile, int slot) const
    {
        return widget()->hasFocus() && Reader().Chosen() == std::pair{pile, slot};
    }

    int childCount() const override { return QAccessibleWidget::childCount() + Reader().PileCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int controls = QAccessibleWidget::childCount();
        if (index < controls)
            return QAccessibleWidget::child(index);
        return index - controls < Reader().PileCount() ? Item(index - controls, 0) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto* item = dynamic_cast<const TAccessibleItem*>(child);
        if (!item)
            return QAccessibleWidget::indexOfChild(child);
        return item->slot == 0 ? QAccessibleWidget::childCount() + item->pile : -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        auto [pile, slot] = Reader().Chosen();
        if (pile >= 0 && widget()->hasFocus())
            return Item(pile, slot);
        return QAccessibleWidget::focusChild();
    }

private:
    mutable std::map<std::pair<int, int>, QAccessible::Id> items;
};

bool TAccessibleItem::isValid() const
{
    return table->isValid() && pile < table->Reader().PileCount() && slot <= table->Reader().CardCount(pile);
}

QWindow* TAccessibleItem::window() const
{
    return table->window();
}

QAccessibleInterface* TAccessibleItem::childAt(int x, int y) const
{
    // The frontmost card that holds the point: the higher slots lie on the lower.
    for (int i = childCount(); i >= 1; --i) {
        QAccessibleInterface* c = child(i - 1);
        if (c && c->rect().contains(x, y))
            return c;
    }
    return nullptr;
}

QAccessibleInterface* TAccessibleItem::parent() const
{
    return slot == 0 ? static_cast<QAccessibleInterface*>(table) : table->Item(pile, 0);
}

QAccessibleInterface* TAccessibleItem::child(int index) const
{
    return index >= 0 && index < childCount() ? table->Item(pile, index + 1) : nullptr;
}

int TAccessibleItem::childCount() const
{
    return slot == 0 ? table->Reader().CardCount(pile) : 0;
}

int TAccessibleItem::indexOfChild(const QAccessibleInterface* child) const
{
    auto* item = dynamic_cast<const TAccessibleItem*>(child);
    return slot == 0 && item && item->pile == pile && item->slot > 0 ? item->slot - 1 : -1;
}

QString TAccessibleItem::text(QAccessible::Text t) const
{
    return t == QAccessible::Name && isValid() ? table->Reader().Name(pile, slot) : QString();
}

QRect TAccessibleItem::rect() const
{
    if (!isValid())
        return {};
    TRect r = table->Reader().Place(pile, slot);
    QWidget* form = table->Form();
    // The place is in the layout's pixels; the screen's follow the zoom.
    QRect screen(r.Left, r.Top, r.Width(), r.Height());
    if (auto* zoomed = qobject_cast<TForm*>(form))
        screen = zoomed->ToScreen(screen);
    return screen.translated(form->mapToGlobal(QPoint()));
}

QAccessible::State TAccessibleItem::state() const
{
    QAccessible::State s;
    s.focusable = true;
    s.selectable = true;
    s.focused = s.selected = isValid() && table->Chosen(pile, slot);
    return s;
}

QAccessibleInterface* TableFactory(const QString&, QObject* object)
{
    if (object && object->isWidgetType() && Readers().count(object))
        return new TAccessibleTable(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void MakeTableAccessible(TForm* form, TTableReader reader)
{
    static bool installed = [] {
        QAccessible::installFactory(TableFactory);
        return true;
    }();
    (void)installed;
    Readers()[form] = std::move(reader);
    QObject::connect(form, &QObject::destroyed, [form] { Readers().erase(form); });
}

void TableFocusMoved(TForm* form)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(form);
    QAccessibleInterface* chosen = table ? table->focusChild() : nullptr;
    if (!chosen || chosen == table)
        return;
    QAccessibleEvent focus(chosen, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}
