// Taking actions back and making them again. An action runs from the press
// that lifts a run (or the click that switches automatic goal-in on) to the
// end of the event that settles it, every automatic goal-in flight included.
// The table is recorded before and after, so that either can be put back
// exactly and at once: no flight, no draw from the random source.
#include "app/FormMain.h"

#include <algorithm>

bool TTableSnapshot::SamePosition(const TTableSnapshot& other) const
{
    for (int p = 0; p < PileCount; ++p) {
        const TPile& a = Piles[p];
        const TPile& b = other.Piles[p];
        if (a.Count != b.Count || !std::equal(&a.Items[1], &a.Items[1] + a.Count, &b.Items[1]))
            return false;
    }
    for (int n = 0; n < CardCount; ++n)
        if (Cards[n].FaceUp != other.Cards[n].FaceUp)
            return false;
    return true;
}

TTableSnapshot TFormMain::TakeSnapshot() const
{
    TTableSnapshot s;
    s.Piles = Piles;
    std::array<int, CardCount> z{};
    for (int n = 0; n < CardCount; ++n) {
        const TCard* c = Trump->Cards[n];
        s.Cards[n] = {c->Left(), c->Top(), c->Visible(), c->Enabled(), c->FaceUp};
        z[n] = c->ZOrder();
        s.Stacking[n] = n;
    }
    std::sort(s.Stacking.begin(), s.Stacking.end(), [&](int a, int b) { return z[a] < z[b]; });
    return s;
}

void TFormMain::RestoreSnapshot(const TTableSnapshot& s)
{
    Piles = s.Piles;
    for (int n = 0; n < CardCount; ++n) {
        TCard* c = Trump->Cards[n];
        const TCardLook& look = s.Cards[n];
        c->SetLeft(look.Left);
        c->SetTop(look.Top);
        c->SetVisible(look.Visible);
        c->SetEnabled(look.Enabled);
        if (look.FaceUp)
            c->ShowFace();
        else
            c->ShowBack();
    }
    for (int n : s.Stacking)
        Trump->Cards[n]->BringToFront();
    // A run taken up by key goes back to its pile with the rest of the table.
    Keys.Taken = false;
    ShowSelection();
}

void TFormMain::BeginAction()
{
    Highlight->Stop();
    if (History.Open)
        return;
    History.Open = TakeSnapshot();
    History.Moves.clear();
}

void TFormMain::EndAction()
{
    if (!History.Open)
        return;
    if (!TakeSnapshot().SamePosition(*History.Open)) {
        History.Undo.push_back(*History.Open);
        History.Redo.clear();
    }
    History.Open.reset();
}

void TFormMain::ForgetHistory()
{
    History = THistory{};
    Highlight->Stop();
}

bool TFormMain::CanUndo() const
{
    return Playing && !Dragging && !History.Open && !History.Undo.empty();
}

bool TFormMain::CanRedo() const
{
    return Playing && !Dragging && !History.Open && !History.Redo.empty();
}

void TFormMain::Undo()
{
    if (!CanUndo())
        return;
    Highlight->Stop();
    History.Redo.push_back(TakeSnapshot());
    RestoreSnapshot(History.Undo.back());
    History.Undo.pop_back();
}

void TFormMain::Redo()
{
    if (!CanRedo())
        return;
    Highlight->Stop();
    History.Undo.push_back(TakeSnapshot());
    RestoreSnapshot(History.Redo.back());
    History.Redo.pop_back();
    CheckWin();
}
