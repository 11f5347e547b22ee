// The solver's winning line played on the table for the player to watch: one
// move after another through the one path every move takes, so the flights,
// automatic goal-in and undo are the usual ones, with a pause between moves.
// Any key or click stops it, and the game goes on from there. A game it has
// played a move in is not the player's win: it counts as given up, however
// it ends, and the player is told so before the first move, on the table
// for as long as it plays.
#include "table/Game.h"

#include "model/Spoken.h"

namespace {

const char* const WhilePlaying = "解いてみせています（このゲームは勝ちに数えません）\n"
                                 "止めるには、何かキーを押すか、クリックしてください";

}  // namespace

void TGame::Demonstrate()
{
    if (!ProvenWon() || marks.Demonstration->Running())
        return;
    play.StartLine();
    marks.Highlight->Stop();
    // Shown beneath the piles, where the longest fans seldom reach, and told.
    const QString note = QString::fromUtf8(WhilePlaying);
    Tell(QString(note).replace(u'\n', u'。'));
    marks.DemonstrationNote->Note(note, ImageTable->Width() / 2, ImageTable->Height() - 40, 0);
    marks.Demonstration->Start(TGameTuning::DemonstrationPauseMs, [this] { return DemonstrationStep(); }, [this] {
        marks.DemonstrationNote->Stop();
        Tell(Model::Spoken::DemonstrationStopped());
    });
}

bool TGame::DemonstrationStep()
{
    const bool more = Settled() && play.LineLeft() && PlayNextOfLine();
    if (!more)
        marks.DemonstrationNote->Stop();
    return more;
}

bool TGame::PlayNextOfLine()
{
    const Model::TMove move = play.NextOfLine();
    const bool played = PlayMove(move.From, move.Slot, move.To);
    // A card brought to the front passes over the note: it comes back on top.
    marks.DemonstrationNote->raise();
    return played && play.Playing() && play.LineLeft();
}

// Ends the demonstration with its game, without a word.
void TGame::StopDemonstration()
{
    marks.Demonstration->Stop();
    marks.DemonstrationNote->Stop();
}
