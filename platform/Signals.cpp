#include "platform/Signals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Handled[] = {SIGTERM, SIGHUP, SIGINT};

// The signal taken, and the pipe that carries it from the handler to the
// event loop. The handler only writes a byte there.
volatile std::sig_atomic_t received = 0;
int pipeEnds[2] = {-1, -1};

void OnSignal(int signal)
{
    if (received) {
        // The first one is being dealt with and something is still in the
        // way: the sender means it. (sigaction and raise are safe here.)
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        ::sigaction(signal, &fallback, nullptr);
        std::raise(signal);
        return;
    }
    received = signal;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

bool StartedIgnoring(int signal)
{
    struct sigaction old {};
    return ::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

}  // namespace

void CloseOnSignals(QWidget* main, TGuard guard)
{
    received = 0;
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    static QSocketNotifier* notifier = nullptr;
    delete notifier;
    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QPointer<QWidget> window(main);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [window, guard] {
        char bytes[16];
        while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
        }
        // Closed as its close box closes it: after a flight or a cascade
        // that runs, inside a message box that is open.
        guard([window] {
            if (!window)
                return;
            window->close();
            // Closed, the game ends, whatever box is still open on its own.
            if (!window->isVisible())
                QCoreApplication::quit();
        });
    });
    // The loop can also end without the window's close (the session
    // manager's quit, QCoreApplication::quit): the window is closed then,
    // so that closing's work is done all the same.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, main, [window, guard] {
        if (window && window->isVisible())
            guard([window] { window->close(); });
    });
    for (int signal : Handled) {
        if (StartedIgnoring(signal))
            continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        // One handler at a time: the second signal finds the first taken.
        sigemptyset(&action.sa_mask);
        for (int other : Handled)
            sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

void EndBySignalReceived()
{
    const int signal = received;
    if (!signal)
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
