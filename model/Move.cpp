#include "model/Move.h"
#include "model/Rules.h"

namespace Model {

namespace {

// Shows the top card's face; gives the card turned up, or -1 when it already
// lay face up or the pile is empty.
int TurnUpTop(TPosition& position, int pile)
{
    const TStack& p = position.Piles[pile];
    if (p.Count == 0 || position.FaceUp[p.Top()])
        return -1;
    position.FaceUp[p.Top()] = true;
    return p.Top();
}

// Moves the top count cards of one pile onto another, keeping their order.
void MoveTop(TPosition& position, int from, int count, int to)
{
    if (from == to)
        return;
    TStack& source = position.Piles[from];
    TStack& target = position.Piles[to];
    for (int s = source.Count - count + 1; s <= source.Count; ++s)
        target.Push(source.Items[s]);
    source.Count = std::uint8_t(source.Count - count);
}

}  // namespace

TMove HandClick(const TPosition& position)
{
    return {HandPile, std::uint8_t(position.HandCount()), DiscardPile};
}

TApplied Apply(TPosition& position, TMove move)
{
    TApplied applied;
    applied.Move = move;
    if (!CanLift(position, move.From, move.Slot))
        return applied;
    applied.Lifted = true;
    TStack& from = position.Piles[move.From];
    applied.Count = std::uint8_t(from.Count - move.Slot + 1);
    const int bottom = from.Items[move.Slot];
    // The run is held apart from every pile while the rules judge the drop.
    from.Count = std::uint8_t(move.Slot - 1);
    applied.Source = move.From;
    if (move.From == HandPile) {
        applied.HandTurned = TurnUpTop(position, HandPile);
        applied.Source = DiscardPile;
    }
    bool allowed = CanDrop(position, bottom, applied.Count, move.To);
    applied.Target = allowed ? move.To : applied.Source;
    from.Count = std::uint8_t(from.Count + applied.Count);
    MoveTop(position, move.From, applied.Count, applied.Target);
    if (allowed)
        applied.SourceTurned = TurnUpTop(position, applied.Source);
    return applied;
}

TPosition Lifted(TPosition position, int from, int slot)
{
    position.Piles[from].Count = std::uint8_t(slot - 1);
    if (from == HandPile)
        TurnUpTop(position, HandPile);
    return position;
}

void Revert(TPosition& position, const TApplied& applied)
{
    if (!applied.Lifted)
        return;
    if (applied.SourceTurned >= 0)
        position.FaceUp[applied.SourceTurned] = false;
    if (applied.HandTurned >= 0)
        position.FaceUp[applied.HandTurned] = false;
    MoveTop(position, applied.Target, applied.Count, applied.Move.From);
}

std::vector<TMove> PossibleMoves(const TPosition& position)
{
    std::vector<TMove> moves;
    TPosition lifted = position;
    for (int p = HandPile; p <= LastTableauPile; ++p) {
        const TStack& pile = position.Piles[p];
        for (int s = 1; s <= pile.Count; ++s) {
            if (!CanLift(position, p, s))
                continue;
            // Judge the drops with the run held apart, as the window does.
            lifted.Piles[p].Count = std::uint8_t(s - 1);
            for (int q = FirstGoalPile; q <= LastTableauPile; ++q)
                if (q != p && CanDrop(lifted, pile.Items[s], pile.Count - s + 1, q))
                    moves.push_back({std::uint8_t(p), std::uint8_t(s), std::uint8_t(q)});
            lifted.Piles[p].Count = pile.Count;
        }
    }
    if (CanLift(position, HandPile, position.HandCount()))
        moves.push_back(HandClick(position));
    return moves;
}

}  // namespace Model
