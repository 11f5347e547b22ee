// The solver's winning line played on the table for the player to watch: one
// move after another through the one path every move takes, so the flights,
// automatic goal-in and undo are the usual ones, with a pause between moves.
// Any key or click stops it, and the game goes on from there. A game it
// finishes counts as given up.
#include "table/Game.h"

void TGame::Demonstrate()
{
    if (!ProvenWon() || Demonstration->Running())
        return;
    DemonstrationLine = Hints.Find({Position, AutoMode})->Moves;
    Highlight->Stop();
    Tell(QStringLiteral("解いてみせます。キーを押すと止まります"));
    Demonstration->Start(DemonstrationPauseMs, [this] { return DemonstrationStep(); },
                         [this] { Tell(QStringLiteral("解いてみせるのを止めました")); });
}

bool TGame::DemonstrationStep()
{
    if (!Settled() || DemonstrationLine.empty())
        return false;
    const Model::TMove move = DemonstrationLine.front();
    DemonstrationLine.erase(DemonstrationLine.begin());
    if (!PlayMove(move.From, move.Slot, move.To))
        return false;
    return Playing && !DemonstrationLine.empty();
}
