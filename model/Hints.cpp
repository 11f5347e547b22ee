// What the solver was asked and answered, kept for the tables it is about,
// and the simple rule that suggests a move when no winning line is known.
#include "model/Hints.h"

#include "model/AutoGoal.h"
#include "model/Move.h"

#include <algorithm>

namespace Model {

const TSolution* THints::Find(const TSolverQuestion& question) const
{
    for (const auto& [asked, answer] : Known)
        if (asked == question)
            return &answer;
    return nullptr;
}

void THints::Keep(const TSolverQuestion& question, const TSolution& answer)
{
    std::erase_if(Known, [&](const auto& known) { return known.first == question; });
    if (Known.size() >= KnownAnswers)
        Known.erase(Known.begin());
    Known.emplace_back(question, answer);
}

TPosition AfterMove(const TPosition& position, const TMove& move, bool autoGoal)
{
    TPosition after = position;
    Apply(after, move);
    if (autoGoal)
        AutoGoal(after);
    return after;
}

namespace {

// A fixed order of positions, pile by pile.
bool Earlier(const TPosition& a, const TPosition& b)
{
    for (int p = 0; p < PileCount; ++p) {
        const TStack &x = a.Piles[p], &y = b.Piles[p];
        if (!(x == y))
            return std::lexicographical_compare(x.Items.begin() + 1, x.Items.begin() + 1 + x.Count,
                                                y.Items.begin() + 1, y.Items.begin() + 1 + y.Count);
    }
    return a.FaceUp < b.FaceUp;
}

// How a move gets the game on, best first: 0 a card home, 1 or 2 a card
// turned up (onto a card, onto an empty pile), 3 a card from the hand or
// the discard pile built onto the tableau, 4 the hand click. None of these
// can be undone by play. -1: the move only puts a run elsewhere.
int Progress(const TPosition& position, const TMove& m)
{
    const bool ontoACard = position.Piles[m.To].Count > 0;
    TPosition after = position;
    if (IsGoalPile(m.To))
        return 0;
    if (Apply(after, m).SourceTurned >= 0)
        return ontoACard ? 1 : 2;
    if ((m.From == HandPile || m.From == DiscardPile) && ontoACard)
        return 3;
    if (m.From == HandPile && m.To == DiscardPile)
        return 4;
    return -1;
}

bool CanProgress(const TPosition& position)
{
    return std::ranges::any_of(PossibleMoves(position),
                               [&](const TMove& m) { return Progress(position, m) >= 0; });
}

}  // namespace

// A run only put elsewhere is hinted when it opens a move that gets the
// game on, which is then the next hint; or else when it leads to a table
// earlier in a fixed order, so that such moves, followed, never lead round
// in a circle. Among them: onto a card, then onto an empty pile, a whole
// pile moved last of all.
std::optional<TMove> SimpleMove(const TPosition& position, bool autoGoal)
{
    auto rank = [&](const TMove& m) {
        if (const int progress = Progress(position, m); progress >= 0)
            return progress;
        const int kind = position.Piles[m.To].Count > 0 ? 0 : m.Slot > 1 || !IsTableauPile(m.From) ? 1 : 2;
        const TPosition after = AfterMove(position, m, autoGoal);
        if (CanProgress(after))
            return 5 + kind;
        if (Earlier(after, position))
            return 8 + kind;
        return -1;
    };
    std::optional<TMove> best;
    int bestRank = -1;
    for (const TMove& m : PossibleMoves(position))
        if (const int r = rank(m); r >= 0 && (!best || r < bestRank)) {
            best = m;
            bestRank = r;
        }
    return best;
}

}  // namespace Model
