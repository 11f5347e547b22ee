// The window a game is played in, as the game sees it. The game tells it
// what changed; the window shows that on its own controls: which buttons
// take a click, whether the attract mode runs, the caption of automatic
// goal-in. The game never touches those controls itself.
#pragma once

class TGameWindow {
public:
    // A game was dealt: its buttons take clicks now, those that deal do
    // not, and the attract mode rests.
    virtual void GameStarted() = 0;
    // The game ended and its cards are hidden: the buttons of a game rest,
    // those that deal take clicks, and the attract mode stamps again.
    virtual void GameEnded() = 0;
    // Automatic goal-in was switched on or off (TGame::AutoMode), before any
    // card it sends flies.
    virtual void AutoModeSwitched() = 0;
    // Whether something of the window lies over the table and has the keys
    // (the rules text): the keyboard's selection is not shown meanwhile.
    virtual bool TableCovered() const = 0;

protected:
    ~TGameWindow() = default;
};
