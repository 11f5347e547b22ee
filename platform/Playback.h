// Steps played one after another with a pause between, for the player to
// watch, until they run out or the player stops them: the first key or
// pointer press does that and nothing else. It is taken away from the window
// with the rest of its click or key stroke (release, context menu, short cut).
#pragma once

#include <QObject>

#include <functional>

class QTimer;

class TPlayback : public QObject {
    Q_OBJECT
public:
    explicit TPlayback(QObject* owner);
    ~TPlayback() override;

    // Plays the first step at once, then one a pause later each, while a step
    // returns true. Stopped runs when the player's input stops the steps.
    void Start(int pauseMs, std::function<bool()> step, std::function<void()> stopped);
    // Ends the steps without calling Stopped.
    void Stop();
    bool Running() const { return running; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void next();
    void watch(bool on);

    QTimer* timer;
    std::function<bool()> step;
    std::function<void()> stopped;
    int pauseMs = 0;
    bool running = false;
    bool watching = false;
    // The input that stopped the steps, until its release has been taken too.
    enum { Nothing, Pointer, Key } swallowing = Nothing;
};
