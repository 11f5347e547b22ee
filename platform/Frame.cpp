#include "platform/Frame.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <set>
#include <vector>

#if __has_include(<xcb/xcb.h>)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define LANTERN_HAVE_XCB 1
#endif

namespace FrameClock {

std::function<std::int64_t()> Now = [] {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
};

namespace {

struct Member {
    QObject* object;
    Stage stage;
    std::function<void()> atFrame;
};

std::vector<Member> members;
QPointer<QTimer> pacer;

void stopWhenIdle()
{
    if (members.empty() && pacer)
        pacer->stop();
}

}  // namespace

void Join(QObject* member, Stage stage, std::function<void()> atFrame)
{
    if (Joined(member))
        return;
    members.push_back({member, stage, std::move(atFrame)});
    if (!pacer) {
        pacer = new QTimer(QCoreApplication::instance());
        pacer->setTimerType(Qt::PreciseTimer);
        pacer->setInterval(FrameMilliseconds);
        QObject::connect(pacer, &QTimer::timeout, pacer, &RunFrame);
    }
    if (!pacer->isActive()) {
        // The first frame comes at the next turn of the event loop, the
        // others every frame from now: at start-up the first tick is then
        // done before the window is first painted, not a frame after.
        pacer->start();
        QTimer::singleShot(0, pacer, [] {
            if (Running())
                RunFrame();
        });
    }
}

void Leave(QObject* member)
{
    std::erase_if(members, [member](const Member& m) { return m.object == member; });
    stopWhenIdle();
}

bool Joined(const QObject* member)
{
    for (const Member& m : members)
        if (m.object == member)
            return true;
    return false;
}

bool Running()
{
    return pacer && pacer->isActive();
}

void RunFrame()
{
    // Members may leave, or others join, while the frame runs.
    for (Stage stage : {Stage::Ticks, Stage::Pictures}) {
        std::vector<QObject*> due;
        for (const Member& m : members)
            if (m.stage == stage)
                due.push_back(m.object);
        for (QObject* o : due)
            for (const Member& m : members)
                if (m.object == o) {
                    std::function<void()> call = m.atFrame;
                    call();
                    break;
                }
    }
    stopWhenIdle();
}

}  // namespace FrameClock

#ifdef LANTERN_HAVE_XCB
namespace {

// The X server tells a window that asks for it when it becomes wholly
// covered, and when it shows again; Qt does not ask, so this does.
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
static bool Covered(QWindow*) { return false; }
#endif

bool SeenByPlayer(const QWidget* w)
{
    const QWidget* top = w->window();
    QWindow* handle = top->windowHandle();
    if (!handle || !top->isVisible() || !handle->isExposed() || (top->windowState() & Qt::WindowMinimized))
        return false;
    return !Covered(handle);
}
