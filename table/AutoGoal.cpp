// Automatic goal-in: every card that fits its goal pile flies there by itself.
#include "app/FormMain.h"

void TFormMain::ButtonAutoClick(TObject*)
{
    AutoMode = !AutoMode;
    if (AutoMode) {
        ButtonAuto->SetCaption(QStringLiteral("手動 ← 自動"));
        // Switched on from the keyboard while a run is carried, the piles are
        // not settled: the card the run uncovered still lies face down. The
        // release that ends the drag runs the goal-in.
        if (!Dragging) {
            BeginAction();
            AutoGoal();
            EndAction();
        }
    } else {
        ButtonAuto->SetCaption(QStringLiteral("手動⇒ 自動"));
    }
}

void TFormMain::AutoGoal()
{
    // Passes over the hand, the discard pile and the tableau piles until one
    // moves nothing. A pile is worked down as far as its top cards fit.
    static constexpr int scanned[] = {HandPile, DiscardPile, 6, 7, 8, 9, 10, 11, 12};
    int moves;
    do {
        moves = 0;
        for (int p : scanned) {
            while (Piles[p].Count > 0) {
                const TCard* card = Trump->Cards[Piles[p].Items[Piles[p].Count]];
                TPileNumber goal = card->Suit;
                if (IsLocked(p, Piles[p].Count) || card->Rank - 1 != Piles[goal].Count)
                    break;
                SendTopHome(p, goal);
                ++moves;
            }
        }
    } while (moves != 0);
    CheckWin();
}
