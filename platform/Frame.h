// The frame clock: the pace at which the screen follows the game. While a
// timer runs or a picture has changes to show, a frame comes every 33 ms
// (the first at once); while the game is idle, none. At each frame, first every running timer
// delivers the ticks that fell due since the last frame, in order, then
// every picture shows the changes collected since: a fast timer wakes the
// process once a frame, not once a tick.
//
// Thirty frames a second, not sixty: each frame that paints costs the
// process three wake-ups (the frame's own, and the round trip that Qt's X11
// backing store makes before it paints over what it last sent); the
// attract mode still stamps a thousand faces a second, some thirty a frame.
//
// While the player works in another window, the pictures of ours that still
// show are painted at five frames a second: the frames come further apart,
// each shows every change since the last, and timers deliver the same ticks
// at the same due times, only more of them a frame. Once our window is the
// active one again, frames come at the full pace at once. Five, not twenty:
// what painting costs (here and in the display server) follows the area of
// the changes more than the number of frames, and the attract mode's stamps
// change much the same area in twenty frames a second as in thirty; in five,
// the newer stamps of a frame hide most of the older ones, and the cost is
// under half.
#pragma once

#include <cstdint>
#include <functional>

class QObject;

namespace FrameClock {

constexpr int FrameMilliseconds = 33;
constexpr int RestingFrameMilliseconds = 200;

// The time timers count, in milliseconds: steady time, unless a test sets a
// clock of its own to decide every tick itself.
extern std::function<std::int64_t()> Now;

enum class Stage { Ticks, Pictures };

// A member is called at every frame, in its stage, until it leaves. The
// first member to join starts the clock; it stops when the last one leaves.
void Join(QObject* member, Stage stage, std::function<void()> atFrame);
void Leave(QObject* member);
bool Joined(const QObject* member);
bool Running();

// Runs one frame now, as the clock would.
void RunFrame();

// The time between frames, as the clock runs now: after each frame, and
// whenever another window becomes the active one, the resting pace if every
// member that paints (a widget in the Pictures stage) is in a window other
// than the active one, else the full pace.
int Pace();

}  // namespace FrameClock

