// Whether the player can see a window, and word when that may have changed:
// what runs only for the player's eyes (the attract mode, the painting of
// pictures) rests while nobody can see it.
#pragma once

#include <functional>

class QObject;
class QWidget;

// Whether the player can see any of the window that holds w: shown, exposed,
// not minimized and not wholly covered by other windows.
bool SeenByPlayer(const QWidget* w);

// Whether w's window is shown and not minimized but has not yet been exposed
// for the first time: the window system is about to show it, and what it
// shows first should be ready by then. Known for windows being watched.
bool ComingIntoSight(const QWidget* w);

// Calls `changed` after every event upon which the player may see more or
// less of w's window than before: shown or hidden, minimized or restored,
// mapped or unmapped (as on a change of workspace), exposed, wholly covered
// or uncovered. The call comes from the event loop once the event is done;
// ask SeenByPlayer there. The watch ends when `owner` is destroyed; an
// owner's second watch of the same window replaces its first.
void WatchSight(QWidget* w, QObject* owner, std::function<void()> changed);
