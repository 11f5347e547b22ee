// Taking actions back and making them again. An action runs from the press
// that lifts a run (or the click that switches automatic goal-in on) to the
// end of the event that settles it, every automatic goal-in flight included.
// The position is kept before and after, so that either can be put back
// exactly and at once: no flight, no draw from the random source.
#include "table/Game.h"

void TGame::BeginAction()
{
    Highlight->Stop();
    if (History.Open)
        return;
    History.Open = Position;
}

void TGame::EndAction()
{
    if (!History.Open)
        return;
    if (Position != *History.Open) {
        History.Undo.push_back(*History.Open);
        History.Redo.clear();
    }
    History.Open.reset();
    Foresee();
}

void TGame::ForgetHistory()
{
    History = THistory{};
    Highlight->Stop();
}

bool TGame::CanUndo() const
{
    return Settled() && !History.Undo.empty();
}

bool TGame::CanRedo() const
{
    return Settled() && !History.Redo.empty();
}

void TGame::Undo()
{
    if (!CanUndo())
        return;
    Highlight->Stop();
    History.Redo.push_back(Position);
    Restore(History.Undo.back());
    History.Undo.pop_back();
    TellActionAgain(History.Redo.back(), Position, true);
    Foresee();
}

void TGame::Redo()
{
    if (!CanRedo())
        return;
    Highlight->Stop();
    History.Undo.push_back(Position);
    Restore(History.Redo.back());
    History.Redo.pop_back();
    TellActionAgain(History.Undo.back(), Position, false);
    CheckWin();
    Foresee();
}

void TGame::Restore(const Model::TPosition& position)
{
    Position = position;
    Place();
    // A run taken up by key goes back to its pile with the rest of the table.
    Keys.Taken = false;
    ShowSelection();
}
