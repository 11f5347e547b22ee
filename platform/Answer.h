// A long action inside one event (a card's flight, a cascade of flights)
// must not leave the window dead to the window system. KeepAnswering serves,
// until the time given, everything but the player's input: repaints and
// exposures, the window manager's "are you alive" pings, timers. Pointer and
// key input waits in the window system's queue, in order, until the event
// that started the action has been handled. So does whatever would enter the
// game meanwhile (a timer's tick, a button clicked from the keyboard a moment
// earlier) and a request to close a window: they are held and done, in the
// order they came, once that event's handler has returned.
#pragma once

#include <chrono>
#include <functional>

void KeepAnswering(std::chrono::steady_clock::time_point until);

// Whether KeepAnswering is serving events now: game code must not be entered.
bool Answering();

// Holds work until the running event handler returns (see Guarded).
void HoldUntilHandled(std::function<void()> work);

// Called by Guarded when the outermost handler returns: the held work is
// done next, from the event loop.
void RunHeldWork();

// Drops the work held and not yet done: a form going away takes its
// controls' handlers with it (a click or a tick that waited for a flight
// must not reach a window that is gone).
void ForgetHeldWork();
