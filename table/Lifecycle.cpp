// The start and end of a game and the win; the window is told of each, and
// sets its buttons and the attract timer for the phase.
#include "table/Game.h"

#include "model/Spoken.h"
#include "platform/Accessible.h"
#include "platform/Application.h"

void TGame::StartGame(bool shuffle)
{
    // The deck is built on the first timer tick; until then there is nothing to deal.
    if (!trump.Ready())
        return;
    // A game still in play when another is dealt is given up.
    if (play.Playing())
        record.Count(Model::TOutcome::GivenUp);
    DropPendingDrag();
    if (shuffle)
        trump.Shuffle();
    window->GameStarted();
    DrawTable();
    Deal();
    play.Begin();
    Tell(Model::Spoken::Dealt(play.Position()));
    record.Count(Model::TOutcome::Started);
    record.TellTrouble();
    Foresee();
}

void TGame::EndGame(bool won)
{
    // A game the solver's line played in was not won by the player, as the
    // table said when the line began.
    const bool finished = marks.Demonstration->Running();
    StopDemonstration();
    DropPendingDrag();
    // Counted before the message, which the player may leave open for long.
    if (play.End())
        record.Count(won && !play.Demonstrated() ? Model::TOutcome::Won : Model::TOutcome::GivenUp);
    if (won && play.Demonstrated())
        ShowMessage(finished ? QStringLiteral("解いてみせました。\rこの勝負はギブアップとして記録します。")
                             : QStringLiteral("ゴールがそろいました。\r解いてみせるを使ったので、"
                                              "この勝負はギブアップとして記録します。"));
    else
        ShowMessage(won ? QStringLiteral("\r\r　　おめでとう　　\r\r") : QStringLiteral("\r\r　　残念でした　　\r\r"));
    trump.HideAll();
    window->GameEnded();
    record.TellTrouble();
}

void TGame::ShowRecord()
{
    record.Show();
}

// Closing the window during a game gives the game up.
void TGame::FormClose(TObject*)
{
    if (play.End())
        record.Count(Model::TOutcome::GivenUp);
}

// Ends the game as won once its goal piles are full. The piles stay full
// after the end until the next deal: a later check (the release after the
// double-click that ended it) finds no game to end.
void TGame::CheckWin()
{
    if (play.Playing() && Model::IsWon(play.Position()))
        EndGame(true);
}

// A run still carried when its game ends (its release went astray) must not
// move cards of the next deal.
void TGame::DropPendingDrag()
{
    drag.Dragging = false;
    play.DropLifted();
    DropKeySelection();
    // Nothing of a game can be taken back or made again in another, nor is
    // anything said of it shown in another.
    ForgetHistory();
    TableForgetNews(Form);
}
