#include "platform/Visibility.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <set>
#include <vector>

#if __has_include(<xcb/xcb.h>)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define LANTERN_HAVE_XCB 1
#endif

namespace {

// Listens to one top-level window for every event that may change what the
// player sees of it, and calls its listeners once after each batch.
class SightWatch : public QObject {
public:
    explicit SightWatch(QWidget* top) : QObject(top), top(top)
    {
        top->installEventFilter(this);
        followHandle();
        all().push_back(this);
    }
    ~SightWatch() override { std::erase(all(), this); }

    static SightWatch* Find(const QWidget* top)
    {
        for (SightWatch* w : all())
            if (w->top == top)
                return w;
        return nullptr;
    }
    static SightWatch* Of(QWidget* top)
    {
        SightWatch* w = Find(top);
        return w ? w : new SightWatch(top);
    }

    bool EverExposed() const { return everExposed; }

    // Something changed for one of the windows, which one is not known.
    static void AnyMayHaveChanged()
    {
        for (SightWatch* w : all())
            w->mayHaveChanged();
    }

    void Add(QObject* owner, std::function<void()> changed)
    {
        for (Listener& l : listeners)
            if (l.owner == owner) {
                l.changed = std::move(changed);
                return;
            }
        listeners.push_back({owner, std::move(changed)});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::WinIdChange:
        case QEvent::Expose:
            if (watched == top)
                followHandle();
            if (handle && handle->isExposed())
                everExposed = true;
            mayHaveChanged();
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Listener {
        QPointer<QObject> owner;
        std::function<void()> changed;
    };

    static std::vector<SightWatch*>& all()
    {
        static std::vector<SightWatch*> watches;
        return watches;
    }

    // Expose events go to the window, not to its widget; the window comes
    // into being when the widget is first shown.
    void followHandle()
    {
        QWindow* now = top->windowHandle();
        if (now == handle)
            return;
        if (handle)
            handle->removeEventFilter(this);
        handle = now;
        if (handle) {
            handle->installEventFilter(this);
            SeenByPlayer(top);  // starts the watch for covering windows
        }
    }

    void mayHaveChanged()
    {
        if (pending)
            return;
        pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                pending = false;
                std::erase_if(listeners, [](const Listener& l) { return !l.owner; });
                // A listener may add another, or its owner may go.
                const std::vector<Listener> now = listeners;
                for (const Listener& l : now)
                    if (l.owner)
                        l.changed();
            },
            Qt::QueuedConnection);
    }

    QWidget* top;
    QPointer<QWindow> handle;
    std::vector<Listener> listeners;
    bool pending = false;
    bool everExposed = false;
};

}  // namespace

#ifdef LANTERN_HAVE_XCB
namespace {

// The X server tells a window that asks for it when it becomes wholly
// covered, and when it shows again; Qt does not ask, so this does. (Under a
// compositing manager every window counts as uncovered: there the window
// rests only when minimized or on another workspace.)
class CoverWatch : public QAbstractNativeEventFilter {
public:
    bool Covered(QWindow* window)
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection() || QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        const xcb_window_t id = xcb_window_t(window->winId());
        if (watched.insert(id).second)
            watch(x11->connection(), id);
        return covered.count(id) != 0;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_VISIBILITY_NOTIFY) {
            auto* v = reinterpret_cast<xcb_visibility_notify_event_t*>(event);
            if (v->state == XCB_VISIBILITY_FULLY_OBSCURED)
                covered.insert(v->window);
            else
                covered.erase(v->window);
            SightWatch::AnyMayHaveChanged();
        }
        return false;
    }

private:
    static void watch(xcb_connection_t* c, xcb_window_t id)
    {
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
        if (!a)
            return;
        uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
        free(a);
        xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }

    std::set<xcb_window_t> watched, covered;
};

bool Covered(QWindow* window)
{
    static CoverWatch* watch = [] {
        auto* w = new CoverWatch;
        QCoreApplication::instance()->installNativeEventFilter(w);
        return w;
    }();
    return watch->Covered(window);
}

}  // namespace
#else
static bool Covered(QWindow*)
{
    return false;
}
#endif

bool SeenByPlayer(const QWidget* w)
{
    const QWidget* top = w->window();
    QWindow* handle = top->windowHandle();
    if (!handle || !top->isVisible() || !handle->isExposed() || (top->windowState() & Qt::WindowMinimized))
        return false;
    return !Covered(handle);
}

bool ComingIntoSight(const QWidget* w)
{
    const QWidget* top = w->window();
    const SightWatch* watch = SightWatch::Find(top);
    return watch && !watch->EverExposed() && top->isVisible() && !(top->windowState() & Qt::WindowMinimized);
}

void WatchSight(QWidget* w, QObject* owner, std::function<void()> changed)
{
    SightWatch::Of(w->window())->Add(owner, std::move(changed));
}
