/*
 * Serves events in a nested loop while a long action runs, and queues work that must wait. Held
 * work and refused close requests gather in one list, which RunHeldWork hands to the event loop as
 * a batch once nothing is answering. A running batch and ForgetHeldWork share a counter, so
 * forgetting also stops work already handed over.
 */
#include "platform/Answer.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

// A depth rather than a flag, so nested KeepAnswering calls count as answering until the outermost
// ends.
int answering = 0;
std::vector<std::function<void()>> held;
// Counts the times held work was forgotten: work handed to the event loop
// before then is not done.
unsigned forgotten = 0;

// Refuses the close requests that come while answering, and holds them.
class CloseHolder : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!answering || event->type() != QEvent::Close || !watched->isWindowType())
            return false;
        // The window may be destroyed before the held close runs; the pointer is then null and
        // nothing is closed.
        QPointer<QWidget> top;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == watched)
                top = w;
        if (!top)
            return false;
        event->ignore();
        HoldUntilHandled([top] {
            if (top)
                top->close();
        });
        return true;
    }
};

void serveOnce()
{
    static CloseHolder* holder = [] {
        auto* h = new CloseHolder;
        h->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(h);
        return h;
    }();
    (void)holder;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void KeepAnswering(std::chrono::steady_clock::time_point until)
{
    using namespace std::chrono;
    ++answering;
    serveOnce();
    // Then wait for the time, serving whatever comes meanwhile.
    const auto left = ceil<milliseconds>(until - steady_clock::now());
    // Rounded up so the wait doesn't end early: 2.3 ms left waits 3 ms, a time already past none.
    if (left.count() > 0) {
        QEventLoop wait;
        QTimer::singleShot(left, Qt::PreciseTimer, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    --answering;
}

bool Answering()
{
    return answering > 0;
}

void HoldUntilHandled(std::function<void()> work)
{
    held.push_back(std::move(work));
}

void RunHeldWork()
{
    if (held.empty() || answering)
        return;
    // Emptying the list first puts work held by this batch into a later one.
    QTimer::singleShot(0, QCoreApplication::instance(), [work = std::exchange(held, {}), since = forgotten] {
        for (const auto& w : work) {
            if (forgotten != since)
                return;
            w();
        }
    });
}

void ForgetHeldWork()
{
    held.clear();
    ++forgotten;
}
