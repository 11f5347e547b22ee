/*
 * Runs the caller's steps from a single-shot timer, armed again only after a step returns true, so
 * the pause counts from the end of one step. While they run, an event filter on the whole
 * application waits for a key or pointer press, which ends them and calls the stopped handler. The
 * filter then stays in place until the release has been taken too.
 */
#include "platform/Playback.h"
#include "platform/Application.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

TPlayback::TPlayback(QObject* owner) : QObject(owner), timer(new QTimer(this))
{
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this] { Guarded([this] { next(); }); });
}

TPlayback::~TPlayback()
{
    watch(false);
}

void TPlayback::Start(int pause, std::function<bool()> s, std::function<void()> whenStopped)
{
    pauseMs = pause;
    step = std::move(s);
    stopped = std::move(whenStopped);
    running = true;
    swallowing = Nothing;
    watch(true);
    // Even the first step runs from the event loop, after Start has returned.
    timer->start(0);
}

void TPlayback::Stop()
{
    running = false;
    timer->stop();
    if (swallowing == Nothing)
        watch(false);
}

void TPlayback::next()
{
    if (!running)
        return;
    const bool more = step();
    if (!running)
        return;  // stopped by the step itself
    if (more)
        timer->start(pauseMs);
    else
        Stop();
}

void TPlayback::watch(bool on)
{
    if (on == watching)
        return;
    watching = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TPlayback::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (running && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                    type == QEvent::KeyPress || type == QEvent::ShortcutOverride)) {
        // Set before Stop, which would otherwise remove the filter and let the rest of the stroke
        // through.
        swallowing = type == QEvent::KeyPress || type == QEvent::ShortcutOverride ? Key : Pointer;
        Stop();
        if (stopped)
            Guarded(stopped);
    }
    if (swallowing == Nothing)
        return false;
    switch (type) {
    case QEvent::ShortcutOverride:
        // Accepted, it keeps the key from any short cut; the key press then comes here.
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        // Only the release of the same sort ends the swallowing: after a key stopped the steps, a
        // mouse button's release passes on.
        if ((type == QEvent::MouseButtonRelease) != (swallowing == Pointer))
            return false;
        swallowing = Nothing;
        if (!running)
            watch(false);
        return true;
    default:
        return false;
    }
}
