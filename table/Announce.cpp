// What a screen reader is told of the play, in a short sentence each: a run
// taken up, a put refused, a card turned face up, a card gone home, the
// deal, an action taken back or made again, a run put back, every note the
// table shows. The sentences are the model's (Model::Spoken); the game
// chooses when to say them. The outcome of every move is read from the one
// path all moves take (the model's account of what Apply did); a run taken
// up is told where it waits for its target, by the pointer's press or the
// key that takes it. While the solver's line is played for the player to
// watch, only its start and its end are told: a sentence every move would
// drown itself.
#include "table/Game.h"

#include "model/Spoken.h"
#include "platform/Accessible.h"

void TGame::Tell(const QString& sentence)
{
    if (sentence.isEmpty() || (marks.Demonstration && marks.Demonstration->Running()))
        return;
    TableAnnounce(Form, sentence);
}

void TGame::Tell(const std::string& sentence)
{
    Tell(QString::fromStdString(sentence));
}

void TGame::TellMove(const Model::TApplied& applied)
{
    if (!applied.Lifted)
        return;
    Tell(Model::Spoken::Put(play.Position(), applied));
    for (int card : {applied.HandTurned, applied.SourceTurned})
        if (card >= 0 && !ChosenOnTop(card))
            Tell(Model::Spoken::TurnedUp(play.Position(), card));
}

// Whether the keyboard's choice lies on the card, on top of its pile, where
// the focus names it: the hand's next card after Enter on the hand, the card
// beneath one sent home by G. Said once, by the focus.
bool TGame::ChosenOnTop(TCardNumber card) const
{
    return !Form->ActiveControl() && Form->hasFocus() && !window->TableCovered() && play.ChosenOnTop(card);
}
