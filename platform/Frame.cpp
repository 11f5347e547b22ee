#include "platform/Frame.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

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
