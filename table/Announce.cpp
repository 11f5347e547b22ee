// What a screen reader is told of the play, in a short sentence each: a run
// taken up, a put refused, a card turned face up, a card gone home. The
// outcome of every move is read from the one path all moves take (the
// model's account of what Apply did); a run taken up is told where it waits
// for its target, by the pointer's press or the key that takes it.
#include "table/Game.h"

#include "platform/Accessible.h"

void TGame::Tell(const QString& sentence)
{
    TableAnnounce(Form, sentence);
}

// The cards of a pile from a slot up: "ハートの7", or a run by its lowest
// card and its count, "スペードの4 から 2 枚".
QString TGame::RunName(TPileNumber pile, TSlot slot) const
{
    const Model::TStack& p = Position.Piles[pile];
    const int count = p.Count - slot + 1;
    const QString card = CardName(p.Items[slot]);
    return count == 1 ? card : QStringLiteral("%1 から %2 枚").arg(card).arg(count);
}

// "ハートの7 を取りました", or with the count of a longer run.
void TGame::TellTaken(TPileNumber pile, TSlot slot)
{
    const Model::TStack& p = Position.Piles[pile];
    const int count = p.Count - slot + 1;
    const QString card = CardName(p.Items[slot]);
    Tell(count == 1 ? QStringLiteral("%1 を取りました").arg(card)
                    : QStringLiteral("%1 から %2 枚を取りました").arg(card).arg(count));
}

// A hint as the move it is, "ダイヤの3 を スペードの4 へ": the cards, then the
// card they go onto, or the pile: a goal pile, the discard pile, an empty
// tableau pile ("ハートのA を ハートのゴール へ", "ハートのK を 空いた山札 3 へ").
void TGame::TellHint(const Model::TMove& move)
{
    const Model::TStack& to = Position.Piles[move.To];
    const QString where = !IsTableauPile(move.To) ? PileName(move.To)
                          : to.Count > 0          ? CardName(to.Top())
                                                  : QStringLiteral("空いた") + PileName(move.To);
    Tell(QStringLiteral("%1 を %2 へ").arg(RunName(move.From, move.Slot), where));
}

void TGame::TellMove(const Model::TApplied& applied)
{
    if (!applied.Lifted)
        return;
    // A run let go over its own pile, or the hand's card clicked over, was put nowhere else.
    if (applied.Target != applied.Move.To && applied.Move.To != applied.Move.From)
        Tell(QStringLiteral("置けません"));
    else if (IsGoalPile(applied.Target)) {
        const Model::TStack& goal = Position.Piles[applied.Target];
        Tell(QStringLiteral("%1 をゴールへ").arg(CardName(goal.Items[goal.Count - applied.Count + 1])));
    }
    for (int card : {applied.HandTurned, applied.SourceTurned})
        if (card >= 0)
            Tell(QStringLiteral("%1 が表になりました").arg(CardName(card)));
}
