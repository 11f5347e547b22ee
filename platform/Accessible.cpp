#include "platform/Accessible.h"
#include "platform/Answer.h"
#include "platform/CustomForm.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace {

struct TTableNews {
    TTableReader Reader;
    QStringList Untold;  // told while the input under way is handled
    bool FocusUntold = false;  // the choice moved while the input was handled
};

std::map<const QObject*, TTableNews>& Tables()
{
    static std::map<const QObject*, TTableNews> tables;
    return tables;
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
    QAccessible::Role role() const override { return slot == 0 ? QAccessible::Pane : QAccessible::ListItem; }
    QAccessible::State state() const override;

    TAccessibleTable* const table;
    const int pile, slot;
};

// A sentence said about the play: a notification on the table.
class TAccessibleNote : public QAccessibleInterface {
public:
    TAccessibleNote(TAccessibleTable* table, QString sentence) : table(table), sentence(std::move(sentence)) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? sentence : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

    TAccessibleTable* const table;
    const QString sentence;
};

// The form: its own controls (the button bar, the rules text), then what
// was last said, then the table's piles. The form's pictures are left out.
class TAccessibleTable : public QAccessibleWidget {
public:
    explicit TAccessibleTable(QWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}
    ~TAccessibleTable() override
    {
        for (const auto& [place, id] : items)
            QAccessible::deleteAccessibleInterface(id);
        for (QAccessible::Id id : notes)
            QAccessible::deleteAccessibleInterface(id);
    }

    // A form on its way out has no table left to tell of.
    QWidget* Form() const { return widget(); }

    const TTableReader& Reader() const
    {
        static const TTableReader none{
            [] { return false; },
            [] { return 0; },
            [](int) { return 0; },
            [](int, int) { return QString(); },
            [](int, int) { return TRect{}; },
            [] { return std::pair{-1, -1}; },
            QString(),
        };
        auto it = Tables().find(object());
        return it == Tables().end() ? none : it->second.Reader;
    }

    int Piles() const { return Reader().Playing() ? Reader().PileCount() : 0; }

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

    // The newest sentence said in this game, if any.
    QAccessibleInterface* Note() const
    {
        return notes.empty() || !Reader().Playing() ? nullptr : QAccessible::accessibleInterface(notes.back());
    }

    void Say(const QString& sentence)
    {
        notes.push_back(QAccessible::registerAccessibleInterface(new TAccessibleNote(this, sentence)));
        // A screen reader may ask after a sentence a little later: the last few stay.
        while (notes.size() > 8) {
            QAccessible::deleteAccessibleInterface(notes.front());
            notes.pop_front();
        }
        QAccessibleInterface* note = QAccessible::accessibleInterface(notes.back());
        QAccessibleEvent created(note, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&created);
        QAccessibleEvent shown(note, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    void ForgetNews()
    {
        for (QAccessible::Id id : notes)
            QAccessible::deleteAccessibleInterface(id);
        notes.clear();
    }

    // The form's controls that speak for themselves: pictures and the
    // surfaces and marks drawn on the table are plain client areas.
    std::vector<QAccessibleInterface*> Controls() const
    {
        std::vector<QAccessibleInterface*> controls;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i)
            if (QAccessibleInterface* c = QAccessibleWidget::child(i); c && c->role() != QAccessible::Client)
                controls.push_back(c);
        return controls;
    }

    int childCount() const override { return int(Controls().size()) + (Note() ? 1 : 0) + Piles(); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QAccessibleInterface*> controls = Controls();
        if (index < 0)
            return nullptr;
        if (index < int(controls.size()))
            return controls[index];
        index -= int(controls.size());
        if (QAccessibleInterface* note = Note(); note && index-- == 0)
            return note;
        return index < Piles() ? Item(index, 0) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<QAccessibleInterface*> controls = Controls();
        const int notesAt = int(controls.size());
        const int pilesAt = notesAt + (Note() ? 1 : 0);
        if (auto* item = dynamic_cast<const TAccessibleItem*>(child))
            return item->slot == 0 && item->pile < Piles() ? pilesAt + item->pile : -1;
        if (child && child == Note())
            return notesAt;
        for (int i = 0; i < notesAt; ++i)
            if (controls[i] == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The bar and the rules text lie over the table; on it, the
        // frontmost card or else the pile's place.
        for (QAccessibleInterface* c : Controls())
            if (!c->state().invisible && c->rect().contains(x, y))
                return c;
        for (int p = 0; p < Piles(); ++p)
            if (QAccessibleInterface* card = Item(p, 0)->childAt(x, y))
                return card;
        for (int p = 0; p < Piles(); ++p)
            if (Item(p, 0)->rect().contains(x, y))
                return Item(p, 0);
        return nullptr;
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
    std::deque<QAccessible::Id> notes;
};

bool TAccessibleItem::isValid() const
{
    return table->isValid() && pile < table->Piles() && slot <= table->Reader().CardCount(pile);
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
    return slot == 0 && isValid() ? table->Reader().CardCount(pile) : 0;
}

int TAccessibleItem::indexOfChild(const QAccessibleInterface* child) const
{
    auto* item = dynamic_cast<const TAccessibleItem*>(child);
    return slot == 0 && item && item->pile == pile && item->slot > 0 ? item->slot - 1 : -1;
}

// A card is described by its pile: a screen reader says where the card lies
// with the card, and a pile, a plain pane of cards, adds no count of items.
QString TAccessibleItem::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    if (t == QAccessible::Name)
        return table->Reader().Name(pile, slot);
    if (t == QAccessible::Description && slot > 0)
        return table->Reader().Name(pile, 0);
    return {};
}

QRect TAccessibleItem::rect() const
{
    if (!isValid())
        return {};
    TRect r = table->Reader().Place(pile, slot);
    QWidget* form = table->Form();
    // The place is in the layout's pixels; the screen's follow the zoom.
    QRect screen(r.Left, r.Top, r.Width(), r.Height());
    if (auto* zoomed = qobject_cast<TCustomForm*>(form))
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

bool TAccessibleNote::isValid() const
{
    return table->isValid();
}

QWindow* TAccessibleNote::window() const
{
    return table->window();
}

QAccessibleInterface* TAccessibleNote::parent() const
{
    return table;
}

QRect TAccessibleNote::rect() const
{
    return table->rect();
}

// A button that switches a mode on and off, checked while the mode is on,
// under a name that stays while its caption changes. Told as a check box:
// Qt 6.4 tells AT-SPI of no toggle button, and a screen reader says the
// state of a check box, where a push button's it leaves unsaid.
struct TToggle {
    QString Name;
    std::function<bool()> On;
};

std::map<const QObject*, TToggle>& Toggles()
{
    static std::map<const QObject*, TToggle> toggles;
    return toggles;
}

class TAccessibleToggle : public QAccessibleWidget {
public:
    explicit TAccessibleToggle(QWidget* button) : QAccessibleWidget(button, QAccessible::CheckBox) {}

    const TToggle* Toggle() const
    {
        auto it = Toggles().find(object());
        return it == Toggles().end() ? nullptr : &it->second;
    }
    QString text(QAccessible::Text t) const override
    {
        const TToggle* toggle = Toggle();
        if (t == QAccessible::Name && toggle)
            return toggle->Name;
        // The caption, which shows the mode in its own way, describes the button.
        if (t == QAccessible::Description)
            if (auto* button = qobject_cast<QAbstractButton*>(widget()))
                return button->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        const TToggle* toggle = Toggle();
        s.checked = toggle && toggle->On();
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        auto* button = qobject_cast<QAbstractButton*>(widget());
        if ((action == pressAction() || action == toggleAction()) && button && button->isEnabled())
            button->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

// Passes the accessibility events on to the platform, but for a change of
// name of a widget whose accessible name was given: its name has not
// changed. (Qt 6.4 tells AT-SPI of a name change with the object in place of
// the name, which a screen reader fails on.)
void PassUpdate(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::NameChanged)
        if (QObject* object = event->object(); object && Toggles().count(object))
            return;
    if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration())
        if (QPlatformAccessibility* platform = integration->accessibility())
            platform->notifyAccessibilityUpdate(event);
}

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (Tables().count(object))
        return new TAccessibleTable(widget);
    if (Toggles().count(object))
        return new TAccessibleToggle(widget);
    // The component library's panel is a plain pane of controls, not a framed window.
    if (className == QLatin1String("TPanel"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    return nullptr;
}

TAccessibleTable* TableOf(TCustomForm* form)
{
    return dynamic_cast<TAccessibleTable*>(QAccessible::queryAccessibleInterface(form));
}

void SayFocus(TCustomForm* form)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(form);
    // Only a card or a pile: a control that has the focus told it itself.
    QAccessibleInterface* chosen = table ? table->focusChild() : nullptr;
    if (!dynamic_cast<TAccessibleItem*>(chosen))
        return;
    QAccessibleEvent focus(chosen, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

// Says what was told while the input was handled, once it has been.
void SayUntold(QPointer<TCustomForm> form)
{
    if (!form || !Tables().count(form))
        return;
    if (Answering()) {
        HoldUntilHandled([form] { SayUntold(form); });
        return;
    }
    TTableNews& news = Tables()[form];
    if (std::exchange(news.FocusUntold, false))
        SayFocus(form);
    QStringList untold = std::exchange(news.Untold, {});
    // A sentence told twice for one input (a note drawn and told) is said once.
    untold.removeDuplicates();
    if (untold.isEmpty() || !news.Reader.Playing())
        return;
    if (TAccessibleTable* table = TableOf(form))
        table->Say(untold.join(news.Reader.Between));
}

// The chosen card or pile takes the focus, once the input under way has
// been handled: after the window's own focus event when the keyboard comes
// back to the table from a menu or a box, which would otherwise name the
// window last.
void SayFocusLater(TCustomForm* form)
{
    TTableNews& news = Tables()[form];
    if (std::exchange(news.FocusUntold, true) || !news.Untold.isEmpty())
        return;
    QTimer::singleShot(0, form, [form = QPointer<TCustomForm>(form)] { SayUntold(form); });
}

}  // namespace

void InstallAccessibleFactory()
{
    static bool installed = [] {
        QAccessible::installFactory(Factory);
        // A handler installed before (a test listening) stays.
        if (QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(PassUpdate))
            QAccessible::installUpdateHandler(before);
        return true;
    }();
    (void)installed;
}

void MakeTableAccessible(TCustomForm* form, TTableReader reader)
{
    InstallAccessibleFactory();
    Tables()[form].Reader = std::move(reader);
    QObject::connect(form, &QObject::destroyed, [form] { Tables().erase(form); });
}

void TableFocusMoved(TCustomForm* form)
{
    if (Tables().count(form))
        SayFocusLater(form);
}

void TableAnnounce(TCustomForm* form, const QString& sentence)
{
    auto it = Tables().find(form);
    if (it == Tables().end())
        return;
    it->second.Untold << sentence;
    if (it->second.Untold.size() == 1 && !it->second.FocusUntold)
        QTimer::singleShot(0, form, [form = QPointer<TCustomForm>(form)] { SayUntold(form); });
}

void TableForgetNews(TCustomForm* form)
{
    auto it = Tables().find(form);
    if (it == Tables().end())
        return;
    it->second.Untold.clear();
    it->second.FocusUntold = false;
    if (TAccessibleTable* table = TableOf(form))
        table->ForgetNews();
}

void MakeToggle(QWidget* button, const QString& name, std::function<bool()> on)
{
    InstallAccessibleFactory();
    Toggles()[button] = TToggle{name, std::move(on)};
    QObject::connect(button, &QObject::destroyed, [button] { Toggles().erase(button); });
    // An interface made before it became a toggle is made again.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(button))
        if (!dynamic_cast<TAccessibleToggle*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void ToggleSwitched(QWidget* button)
{
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

void NameTextBoxParts(QWidget* box, const QString& scrollBar)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    if (!area)
        return;
    area->viewport()->setAccessibleName(box->accessibleName());
    // The scroll bars lie in containers of their own.
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        bar->setAccessibleName(scrollBar);
        if (bar->parentWidget() != box)
            bar->parentWidget()->setAccessibleName(scrollBar);
    }
}
