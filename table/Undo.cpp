// Taking actions back and making them again. An action runs from the press
// that lifts a run (or the click that switches automatic goal-in on) to the
// end of the event that settles it, every automatic goal-in flight included.
// The position is kept before and after (Model::TPlay), so that either can
// be put back exactly and at once: no flight, no draw from the random source.
#include "table/Game.h"

#include "model/Spoken.h"

void TGame::BeginAction()
{
    marks.Highlight->Stop();
    play.BeginAction();
}

void TGame::EndAction()
{
    if (!play.ActionOpen())
        return;
    play.EndAction();
    Foresee();
}

void TGame::ForgetHistory()
{
    play.ForgetHistory();
    marks.Highlight->Stop();
}

bool TGame::CanUndo() const
{
    return Settled() && play.HasUndo();
}

bool TGame::CanRedo() const
{
    return Settled() && play.HasRedo();
}

void TGame::Undo()
{
    if (!CanUndo())
        return;
    marks.Highlight->Stop();
    play.Undo();
    Restored();
    Tell(Model::Spoken::ActionAgain(play.History().Redo.back(), play.Position(), true));
    Foresee();
}

void TGame::Redo()
{
    if (!CanRedo())
        return;
    marks.Highlight->Stop();
    play.Redo();
    Restored();
    Tell(Model::Spoken::ActionAgain(play.History().Undo.back(), play.Position(), false));
    CheckWin();
    Foresee();
}

// The table shows the position put back; a run taken up by key went back to
// its pile with the rest of the table.
void TGame::Restored()
{
    Place();
    ShowSelection();
}
