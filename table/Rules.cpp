// The rules of play: what may be put where, and what may not be lifted. The
// rules themselves live in the model; the game asks them about the table as
// it shows itself, a lifted run held apart.
#include "table/Game.h"

#include "model/Rules.h"

bool TGame::CanDrop(const TPile& run, TPileNumber p) const
{
    if (Lifted)
        return Model::CanDrop(Shown(), run.Items[1], run.Count, p);
    return Model::CanDrop(Position, run.Items[1], run.Count, p);
}

bool TGame::IsLocked(TPileNumber p, TSlot slot) const
{
    if (Lifted)
        return Model::IsLocked(Shown(), p, slot);
    return Model::IsLocked(Position, p, slot);
}
