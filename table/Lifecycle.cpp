// The start and end of a game, the win, and the buttons and timer of each phase.
#include "app/FormMain.h"

void TFormMain::StartGame(bool shuffle)
{
    // The deck is built on the first timer tick; until then there is nothing to deal.
    if (!DeckReady)
        return;
    // A game still in play when another is dealt is given up.
    if (Playing)
        CountGame(Model::TOutcome::GivenUp);
    DropPendingDrag();
    if (shuffle)
        Trump->Shuffle();
    Timer->SetEnabled(false);
    ButtonStart->SetEnabled(false);
    ButtonNewGame->SetEnabled(false);
    ButtonGiveUp->SetEnabled(true);
    ButtonAuto->SetEnabled(true);
    DrawTable();
    Deal();
    Playing = true;
    CountGame(Model::TOutcome::Started);
    TellRecordTrouble();
}

void TFormMain::EndGame(bool won)
{
    DropPendingDrag();
    // Counted before the message, which the player may leave open for long.
    if (std::exchange(Playing, false))
        CountGame(won ? Model::TOutcome::Won : Model::TOutcome::GivenUp);
    ShowMessage(won ? QStringLiteral("\r\r　　おめでとう　　\r\r") : QStringLiteral("\r\r　　残念でした　　\r\r"));
    Trump->HideAll();
    Timer->SetEnabled(true);
    ButtonGiveUp->SetEnabled(false);
    ButtonAuto->SetEnabled(false);
    ButtonStart->SetEnabled(true);
    ButtonNewGame->SetEnabled(true);
    TellRecordTrouble();
}

void TFormMain::CheckWin()
{
    for (int g = FirstGoalPile; g <= LastGoalPile; ++g)
        if (Piles[g].Count != RankCount)
            return;
    EndGame(true);
}

// A run still carried when its game ends (its release went astray) must not
// move cards of the next deal.
void TFormMain::DropPendingDrag()
{
    Dragging = false;
    DropKeySelection();
    // Nothing of a game can be taken back or made again in another.
    ForgetHistory();
}

void TFormMain::ButtonStartClick(TObject*)
{
    StartGame(false);
}

void TFormMain::ButtonNewGameClick(TObject*)
{
    StartGame(true);
}

void TFormMain::ButtonGiveUpClick(TObject*)
{
    EndGame(false);
}
