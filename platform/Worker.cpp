#include "platform/Worker.h"
#include "platform/Application.h"

#include <QPointer>

TWorker::TWorker(QObject* owner) : QObject(owner) {}

TWorker::~TWorker()
{
    stop = true;
    join();
}

void TWorker::join()
{
    if (thread.joinable())
        thread.join();
}

bool TWorker::Start(TJob job, std::function<void()> done)
{
    if (busy)
        return false;
    join();  // the last job has ended: its Done has run
    busy = true;
    stop = false;
    auto work = [this, job = std::move(job), done = std::move(done)]() mutable {
        try {
            job(stop);
        } catch (...) {
            // Nothing may leave the thread; Done finds no answer.
        }
        // Queued to the window's thread; dropped if the worker is gone by
        // then. Done may also be held while a flight keeps the window
        // answering, and the worker (with the game that owns it) may be gone
        // by the time it runs: it runs only while the worker lives.
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(done)] {
                busy = false;
                Guarded([self = QPointer<TWorker>(this), done] {
                    if (self)
                        done();
                });
            },
            Qt::QueuedConnection);
    };
    if (RunInPlace)
        work();
    else
        thread = std::thread(std::move(work));
    return true;
}
