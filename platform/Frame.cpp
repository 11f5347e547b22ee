#include "platform/Frame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <vector>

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

int wantedPace()
{
    bool painting = false;
    for (const Member& m : members) {
        if (m.stage != Stage::Pictures)
            continue;
        const auto* widget = qobject_cast<const QWidget*>(m.object);
        if (!widget || widget->isActiveWindow())
            return FrameMilliseconds;
        painting = true;
    }
    return painting ? RestingFrameMilliseconds : FrameMilliseconds;
}

void runSoon()
{
    QTimer::singleShot(0, pacer, [] {
        if (Running())
            RunFrame();
    });
}

// Takes up the pace the members want now. Sooner frames may also bring the
// next one forward: when the player comes back to our window, its pictures
// catch up at once, not a resting frame later.
void followPace(bool bringForward)
{
    if (!Running())
        return;
    const int pace = wantedPace();
    if (pace == pacer->interval())
        return;
    const bool sooner = pace < pacer->interval();
    pacer->start(pace);  // the next frame a whole frame from now
    if (sooner && bringForward)
        runSoon();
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
        // Once the window system has told every widget which window is active.
        if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(gui, &QGuiApplication::focusWindowChanged, pacer, [] { followPace(true); },
                             Qt::QueuedConnection);
    }
    if (!pacer->isActive()) {
        // The first frame comes at the next turn of the event loop, the
        // others every frame from now: at start-up the first tick is then
        // done before the window is first painted, not a frame after.
        pacer->start(FrameMilliseconds);
        runSoon();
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
    followPace(false);
}

int Pace()
{
    return pacer ? pacer->interval() : FrameMilliseconds;
}

}  // namespace FrameClock
