// Work done off the window's thread, so that the window never waits for it.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

// Runs one job at a time on a thread of its own. The job is given a flag
// that asks it to stop early; Done then runs on the window's thread, through
// the error guard, unless the worker is destroyed first.
class TWorker : public QObject {
    Q_OBJECT
public:
    using TJob = std::function<void(const std::atomic<bool>& stop)>;

    explicit TWorker(QObject* owner);
    // Asks a running job to stop and waits until it has.
    ~TWorker() override;

    bool Busy() const { return busy; }
    // Starts the job; nothing happens while another job is still running.
    bool Start(TJob job, std::function<void()> done);

    // Runs every job at once on the caller's thread instead, Done still
    // coming from the event loop: its answer then arrives at a fixed point
    // among the events, not when a thread happens to finish, and a run of
    // input replays exactly (the random-input run sets it).
    static inline bool RunInPlace = false;

private:
    void join();

    std::thread thread;
    std::atomic<bool> stop{false};
    bool busy = false;  // from Start until Done has run; read on the window's thread only
};
