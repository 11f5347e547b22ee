// The ends a session hands a program besides its close box: SIGTERM and
// SIGHUP when the desktop logs out or someone runs kill, SIGINT for Ctrl+C in
// the terminal it was started from, and the session manager's quit.
#pragma once

#include <functional>

class QWidget;

// How an event enters the program: Guarded (Application.h), handed in so
// that this unit lies beneath the application object.
using TGuard = void (*)(const std::function<void()>& handler);

// From now on each of those closes the main window as its close box does,
// from the event loop (never from inside the signal handler): whatever
// closing does (a game in progress given up and written down) is done. A
// signal the program was started with ignored (nohup) stays ignored. A
// second signal, while the first is being dealt with, ends the process at
// once. Each close is run through guard.
void CloseOnSignals(QWidget* main, TGuard guard);

// Called last, once everything is written and the windows are gone: where a
// signal ended the game, the process ends by that signal, as its sender
// (a shell, a session) expects to see it end.
void EndBySignalReceived();
