// Dragging runs of cards, double-clicking a card home, and the flight.
#include "table/Game.h"

#include "model/Spoken.h"
#include "platform/Answer.h"

#include <chrono>
#include <cmath>

namespace {

// Rounds to the nearest integer, a half to the even neighbour.
int RoundHalfEven(double v)
{
    return int(std::nearbyint(v));
}

}  // namespace

void TGame::CardMouseDown(TObject* Sender, TMouseButton, TShiftState Shift, int X, int Y)
{
    if (drag.Dragging)
        return;
    auto* card = static_cast<TCard*>(Sender);
    drag.SourcePile = NearestPile(card->Left(), card->Top());
    drag.PickedCard = card->Tag();
    if (!LiftRunFrom(drag.SourcePile, play.FindInPile(drag.PickedCard, drag.SourcePile)))
        return;
    if (!(Shift & ssDouble)) {
        drag.GrabX = X;
        drag.GrabY = Y;
        drag.Dragging = true;
        Tell(Model::Spoken::Taken(play.Position(), play.LiftedFrom(), play.LiftedSlot()));
        return;
    }
    SendCarriedHome();
}

void TGame::CardMouseMove(TObject* Sender, TShiftState, int X, int Y)
{
    if (!drag.Dragging)
        return;
    auto* card = static_cast<TCard*>(Sender);
    // Sender's corner plus the pointer is the pointer on the table.
    int left = CheckedSub(CheckedAdd(card->Left(), X), drag.GrabX);
    int top = CheckedSub(CheckedAdd(card->Top(), Y), drag.GrabY);
    // Keep the run on the table; the upper bound wins on a table smaller than a card.
    if (left < 0)
        left = 0;
    if (left > ImageTable->Width() - CardWidth)
        left = ImageTable->Width() - CardWidth;
    if (top < 0)
        top = 0;
    if (top > ImageTable->Height() - CardHeight)
        top = ImageTable->Height() - CardHeight;
    const TPile run = Carried();
    for (int i = 1; i <= run.Count; ++i) {
        TCard* c = trump.Cards[run.Items[i]];
        c->SetLeft(left);
        c->SetTop(CheckedAdd(top, RunStep * i));
    }
}

void TGame::CardMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int)
{
    if (!drag.Dragging) {
        CheckWin();
        return;
    }
    auto* card = static_cast<TCard*>(Sender);
    PutCarried(NearestPile(card->Left(), card->Top()));
    drag.Dragging = false;
    SettleAfterDrop();
}

void TGame::FlyCard(TCard* card, TPlace to)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    TCoord sx = card->Left();
    TCoord sy = card->Top();
    int dx = to.X - sx;
    int dy = to.Y - sy;
    card->SetTransparent(true);
    for (int d = 1; d <= 100; ++d) {
        card->SetLeft(sx + RoundHalfEven(CheckedMul(dx, d) / 100.0));
        card->SetTop(sy + RoundHalfEven(CheckedMul(dy, d) / 100.0));
        card->Repaint();
        // Step d is due at d floors from the start, so that a flight lasts
        // the same on any machine and under load; a step that comes late
        // waits for nothing. Meanwhile the window keeps answering the window
        // system, and the player's input waits for the flight to end.
        KeepAnswering(start + d * TGameTuning::FlightStepFloor);
    }
    card->SetTransparent(false);
}
