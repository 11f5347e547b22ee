#include "model/Solver.h"
#include "model/AutoGoal.h"
#include "model/Endgame.h"
#include "model/HashSet.h"
#include "model/Rules.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace Model {

namespace {

// Every card's whereabouts, hashed: a card on a tableau pile by the card
// beneath it and its face, on the discard pile by the card beneath it, in the
// hand or on a goal pile by that alone (their order is fixed). The card
// beneath, not the pile number, makes positions that differ only by the order
// of the tableau piles one position.
constexpr int Bottom = CardCount;
constexpr int TableauCodes = 2 * (CardCount + 1);
constexpr int DiscardCode = TableauCodes;
constexpr int HandCode = DiscardCode + CardCount + 1;
constexpr int GoalCode = HandCode + 1;
constexpr int CodeCount = GoalCode + 1;

struct TKeys {
    std::array<std::array<std::uint64_t, CodeCount>, CardCount> Key;
    std::array<std::uint64_t, PileCount + 1> Shifted;  // see TSearch::Steps
    TKeys()
    {
        std::uint64_t x = 0x9E3779B97F4A7C15u;
        auto next = [&] {
            // splitmix64
            x += 0x9E3779B97F4A7C15u;
            std::uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
            return z ^ (z >> 31);
        };
        for (auto& card : Key)
            for (std::uint64_t& k : card)
                k = next();
        for (std::uint64_t& k : Shifted)
            k = next();
    }
};

const TKeys& Keys()
{
    static const TKeys keys;
    return keys;
}

std::uint64_t Hash(const TPosition& position)
{
    const TKeys& keys = Keys();
    std::uint64_t h = 0;
    for (int p = 0; p < PileCount; ++p) {
        const TStack& pile = position.Piles[p];
        for (int s = 1; s <= pile.Count; ++s) {
            int card = pile.Items[s];
            int below = s > 1 ? pile.Items[s - 1] : Bottom;
            int code = IsTableauPile(p) ? 2 * below + position.FaceUp[card]
                       : p == DiscardPile ? DiscardCode + below
                       : p == HandPile    ? HandCode
                                          : GoalCode;
            h ^= keys.Key[card][code];
        }
    }
    return h;
}

// A step of the search: Clicks hand clicks, then the move. Cards deeper in
// the hand are reached by clicking the ones above them onto the discard pile
// just before they are played: clicks change nothing else, so a line that
// clicks earlier wins no more.
struct TStep {
    TMove Move;
    std::uint8_t Clicks = 0;
    std::uint8_t Order = 0;  // lower first
};

// After a whole pile was moved onto another (see TSearch::Steps).
constexpr int Emptied = PileCount;

enum : std::uint8_t {
    ToGoal,
    TurnsUpOrEmpties,
    FromDiscard,
    FromHand,
    FromDeepInHand,
    PartOfRun,
    HandEmptied,
};

class TSearch {
public:
    TSearch(const TPosition& start, std::int64_t budget, bool shifts, std::int64_t handOutCap,
            const std::atomic<bool>* stop, TEndgame& endgame, bool autoGoal)
        : position(start), budget(budget), shifts(shifts), handOutCap(handOutCap), autoGoal(autoGoal), stop(stop),
          endgame(endgame)
    {
    }

    TSolution Run()
    {
        TSolution solution;
        bool won = Search();
        solution.States = states;
        solution.Verdict = won ? TVerdict::Won : aborted || gaveUp ? TVerdict::Unknown : TVerdict::Lost;
        if (won)
            solution.Moves = line;
        return solution;
    }

private:
    // One position on the path being searched: its steps (a range of the
    // shared list), the next to try, and where the undo records and the line
    // stood before the step being tried.
    struct TFrame {
        std::uint32_t First = 0, End = 0, Next = 0;
        std::uint32_t DoneFrom = 0;
        std::uint32_t LineLength = 0;
        int Shift = -1;
    };

    TPosition position;
    std::int64_t budget;
    bool shifts;  // false: no shifts at all, a quick look for a simple win
    // Positions the search may spend once the hand is out before it gives
    // up that line and goes back to try the hand otherwise; 0: no limit.
    // A search that gave up a line proves nothing lost.
    std::int64_t handOutCap;
    std::size_t capFrame = 0;  // the frame where the hand ran out, + 1; 0: none
    std::int64_t capFrom = 0;  // states when it did
    bool gaveUp = false;
    // With automatic goal-in on, every card that fits goes home after each
    // move of the player, in the game's order; the line holds the player's
    // moves alone. Each hand click is then a move of its own, and no move is
    // put off as a shift, since the goal-in that follows it may already have
    // used what it uncovered.
    bool autoGoal;
    const std::atomic<bool>* stop;
    std::int64_t states = 0;
    bool aborted = false;
    THashSet seen;
    TEndgame& endgame;
    std::unordered_map<std::uint64_t, bool> stuck;
    std::vector<TMove> line;
    std::vector<TFrame> frames;
    std::vector<TStep> steps;    // the steps of every frame on the path
    std::vector<TApplied> done;  // what the steps on the path did

    bool Won() const
    {
        int home = 0;
        for (int g = FirstGoalPile; g <= LastGoalPile; ++g)
            home += position.Piles[g].Count;
        return home == CardCount;
    }

    // With the hand and the discard pile empty and every card face up, the
    // game is won: of the cards not home, the one of lowest rank that its
    // goal pile takes next lies on a tableau pile, and every card above it
    // would be of lower rank still, so it is a top card. Plays that out.
    bool Finish()
    {
        if (position.HandCount() != 0 || position.Piles[DiscardPile].Count != 0)
            return false;
        for (int p = FirstTableauPile; p <= LastTableauPile; ++p) {
            const TStack& pile = position.Piles[p];
            if (pile.Count > 0 && !position.FaceUp[pile.Items[1]])
                return false;
        }
        std::size_t from = done.size();
        if (autoGoal)
            return FinishByAutoGoal(from);
        for (bool moved = true; moved;) {
            moved = false;
            for (int p = FirstTableauPile; p <= LastTableauPile; ++p) {
                const TStack& pile = position.Piles[p];
                if (pile.Count == 0)
                    continue;
                TMove home{std::uint8_t(p), pile.Count, std::uint8_t(GoalPileOf(position.Identity(pile.Top()).Suit))};
                if (CanDrop(position, pile.Top(), 1, home.To)) {
                    line.push_back(home);
                    done.push_back(Apply(position, home));
                    moved = true;
                }
            }
        }
        if (Won())
            return true;
        while (done.size() > from) {  // cannot happen, as shown above; kept safe all the same
            Revert(position, done.back());
            done.pop_back();
            line.pop_back();
        }
        return false;
    }

    // With automatic goal-in on, one card sent home sends all the others
    // after it.
    bool FinishByAutoGoal(std::size_t from)
    {
        const std::size_t lineFrom = line.size();
        for (int p = FirstTableauPile; p <= LastTableauPile; ++p) {
            const int slot = HomeSlot(p);
            if (slot < 0)
                continue;
            const int goal = GoalPileOf(position.Identity(position.Piles[p].Items[slot]).Suit);
            Play({{std::uint8_t(p), std::uint8_t(slot), std::uint8_t(goal)}, 0, ToGoal});
            if (Won())
                return true;
            break;
        }
        while (done.size() > from) {  // cannot happen, as shown above; kept safe all the same
            Revert(position, done.back());
            done.pop_back();
        }
        line.resize(lineFrom);
        return false;
    }

    // A card may go home without loss once no card that could be built on it
    // is left in play: the next lower rank of every other suit is home.
    bool SafeHome(int card) const
    {
        const TIdentity& id = position.Identity(card);
        if (id.Rank <= 2)
            return true;
        for (int suit = 0; suit < SuitCount; ++suit)
            if (suit != id.Suit && position.Piles[GoalPileOf(suit)].Count < id.Rank - 1)
                return false;
        return true;
    }

    // Whether the position is lost because its hand and discard pile can
    // never be cleared (see Endgame.h). The answer depends only on the hand,
    // the discard pile, the goal piles and the face-down cards (which fix
    // the card resting on them), so it is kept for the many positions that
    // differ only in the face-up cards' arrangement.
    bool Stuck()
    {
        const TStack& discard = position.Piles[DiscardPile];
        const TStack& hand = position.Piles[HandPile];
        if (discard.Count + hand.Count == 0)
            return false;
        const TKeys& keys = Keys();
        std::uint64_t hidden = 0;
        for (int p = FirstTableauPile; p <= LastTableauPile; ++p) {
            const TStack& pile = position.Piles[p];
            for (int s = 1; s <= pile.Count && !position.FaceUp[pile.Items[s]]; ++s)
                hidden ^= keys.Key[pile.Items[s]][2 * (s > 1 ? pile.Items[s - 1] : Bottom)];
        }
        std::uint64_t key = hidden;
        for (int g = FirstGoalPile; g <= LastGoalPile; ++g)
            key = key * 14 + position.Piles[g].Count;
        for (int s = 1; s <= discard.Count; ++s)
            key ^= keys.Key[discard.Items[s]][DiscardCode + (s > 1 ? discard.Items[s - 1] : Bottom)];
        for (int s = 1; s <= hand.Count; ++s)
            key ^= keys.Key[hand.Items[s]][HandCode];
        auto [known, fresh] = stuck.try_emplace(key, false);
        if (fresh)
            known->second = endgame.Stuck(position);
        return known->second;
    }

    enum class TEntered { New, Seen, Won };

    // Enters the current position: a new one gets a frame with its steps.
    TEntered Enter(int shift)
    {
        if (Won() || Finish())
            return TEntered::Won;
        std::uint64_t h = Hash(position);
        if (shift >= 0)
            h ^= Keys().Shifted[shift];
        if (!seen.Insert(h))
            return TEntered::Seen;
        if (++states > budget || (stop && states % StopCheckStates == 0 && stop->load(std::memory_order_relaxed))) {
            aborted = true;
            return TEntered::Seen;
        }
        TFrame frame;
        frame.First = frame.Next = std::uint32_t(steps.size());
        frame.DoneFrom = std::uint32_t(done.size());
        frame.LineLength = std::uint32_t(line.size());
        frame.Shift = shift;
        if (!Stuck() && (shift >= 0 || !SafeStep(steps)))
            Steps(steps, shift);
        frame.End = std::uint32_t(steps.size());
        std::stable_sort(steps.begin() + frame.First, steps.end(),
                         [](const TStep& a, const TStep& b) { return a.Order < b.Order; });
        frames.push_back(frame);
        return TEntered::New;
    }

    // Depth first, without recursion: the path can grow long.
    bool Search()
    {
        TEntered entered = Enter(-1);
        if (entered != TEntered::New)
            return entered == TEntered::Won;
        while (!frames.empty() && !aborted) {
            if (capFrame > 0 && states - capFrom > handOutCap) {
                frames.resize(capFrame);
                frames.back().Next = frames.back().End;
                gaveUp = true;
            }
            TFrame& frame = frames.back();
            while (done.size() > frame.DoneFrom) {
                Revert(position, done.back());
                done.pop_back();
            }
            line.resize(frame.LineLength);
            if (frame.Next == frame.End) {
                steps.resize(frame.First);
                frames.pop_back();
                if (frames.size() < capFrame)
                    capFrame = 0;
                continue;
            }
            int shift = Play(steps[frame.Next++]);
            TEntered entered = Enter(shift);
            if (entered == TEntered::Won)
                return true;
            if (entered == TEntered::New && handOutCap > 0 && capFrame == 0 && position.HandCount() == 0) {
                capFrame = frames.size();
                capFrom = states;
            }
        }
        return false;
    }

    // Plays a step's clicks and its move, recording them in the line. Gives
    // the source pile when the move was a shift (see Steps), else -1.
    int Play(TStep step)
    {
        if (autoGoal) {
            line.push_back(step.Move);
            done.push_back(Apply(position, step.Move));
            for (const TApplied& sent : AutoGoal(position))
                done.push_back(sent);
            return -1;
        }
        for (int k = 0; k < step.Clicks; ++k) {
            line.push_back(HandClick(position));
            done.push_back(Apply(position, line.back()));
        }
        if (step.Move.From != HandPile || step.Move.To != DiscardPile || step.Clicks == 0) {
            line.push_back(step.Move);
            done.push_back(Apply(position, step.Move));
        }
        const TMove& m = step.Move;
        if (!IsTableauPile(m.From) || !IsTableauPile(m.To) || done.back().SourceTurned >= 0)
            return -1;
        return position.Piles[m.From].Count > 0 ? m.From : Emptied;
    }

    // The top card of a pile that may go home now, or -1.
    int HomeSlot(int p) const
    {
        const TStack& pile = position.Piles[p];
        if (pile.Count == 0 || !CanLift(position, p, pile.Count))
            return -1;
        int goal = GoalPileOf(position.Identity(pile.Top()).Suit);
        if (p == HandPile) {
            // Judged with the card lifted, as every drop is.
            TPosition& pos = const_cast<TPosition&>(position);
            --pos.Piles[HandPile].Count;
            bool fits = CanDrop(position, pile.Items[pile.Count + 1], 1, goal);
            ++pos.Piles[HandPile].Count;
            return fits ? pile.Count : -1;
        }
        return CanDrop(position, pile.Top(), 1, goal) ? pile.Count : -1;
    }

    // A move home that loses nothing is the only step worth trying.
    bool SafeStep(std::vector<TStep>& steps) const
    {
        for (int p = HandPile; p <= LastTableauPile; ++p) {
            int slot = HomeSlot(p);
            if (slot >= 0 && SafeHome(position.Piles[p].Items[slot])) {
                int goal = GoalPileOf(position.Identity(position.Piles[p].Items[slot]).Suit);
                steps.push_back({{std::uint8_t(p), std::uint8_t(slot), std::uint8_t(goal)}, 0, ToGoal});
                return true;
            }
        }
        return false;
    }

    // The steps worth trying. A shift, a run R moved off a face-up card y
    // onto a card z, is only worth it when the next move sends y home or
    // builds on y. Any winning line can wait with a shift until just before
    // such a move, since nothing else can tell whether R hangs on y or z:
    // a move that lifts R could have lifted it from y; one that lifts z
    // could have gone first, R following it; one that lifts y could have
    // taken R along, R moving to z after it. After a shift off pile `shift`
    // only those moves are tried. Alike, a whole pile moved onto another is
    // only worth it when the next move fills an empty pile (shift Emptied).
    void Steps(std::vector<TStep>& steps, int shift)
    {
        auto add = [&](int p, int s, int q, int clicks, std::uint8_t order) {
            bool wanted = shift < 0 || (shift == Emptied ? IsTableauPile(q) && position.Piles[q].Count == 0
                                                         : q == shift || (p == shift && IsGoalPile(q)));
            if (wanted)
                steps.push_back({{std::uint8_t(p), std::uint8_t(s), std::uint8_t(q)}, std::uint8_t(clicks), order});
        };
        // Home.
        for (int p = HandPile; p <= LastTableauPile; ++p) {
            int slot = HomeSlot(p);
            if (slot >= 0)
                add(p, slot, GoalPileOf(position.Identity(position.Piles[p].Items[slot]).Suit), 0, ToGoal);
        }
        // Runs between tableau piles. Empty piles are all alike: only the
        // first is tried, and a whole pile is never moved to one.
        int firstEmpty = -1;
        for (int q = FirstTableauPile; q <= LastTableauPile && firstEmpty < 0; ++q)
            if (position.Piles[q].Count == 0)
                firstEmpty = q;
        auto targets = [&](int bottom, int runCount, int from, int s, int clicks, std::uint8_t order) {
            for (int q = FirstTableauPile; q <= LastTableauPile; ++q) {
                if (q == from || (position.Piles[q].Count == 0 && (q != firstEmpty || s == 1)))
                    continue;
                if (CanDrop(position, bottom, runCount, q))
                    add(from, s, q, clicks, order);
            }
        };
        for (int p = FirstTableauPile; p <= LastTableauPile; ++p) {
            const TStack& pile = position.Piles[p];
            for (int s = 1; s <= pile.Count; ++s) {
                if (!CanLift(position, p, s))
                    continue;
                bool whole = s == 1 || !position.FaceUp[pile.Items[s - 1]];
                if (!whole && !shifts)
                    continue;
                targets(pile.Items[s], pile.Count - s + 1, p, s, 0, whole ? TurnsUpOrEmpties : PartOfRun);
            }
        }
        // The discard pile's top card.
        const TStack& discard = position.Piles[DiscardPile];
        if (discard.Count > 0)
            targets(discard.Top(), 1, DiscardPile, discard.Count, 0, FromDiscard);
        // Each card of the hand, after clicking the ones above it; judged with
        // the card lifted, so the hand's last card finds the lock gone.
        TStack& hand = position.Piles[HandPile];
        const int h = hand.Count;
        for (int k = 0; k < (autoGoal ? std::min(h, 1) : h); ++k) {
            int card = hand.Items[h - k];
            hand.Count = std::uint8_t(h - k - 1);
            int goal = GoalPileOf(position.Identity(card).Suit);
            if (k > 0 && CanDrop(position, card, 1, goal))
                add(HandPile, h - k, goal, k, FromDeepInHand);
            for (int q = FirstTableauPile; q <= LastTableauPile; ++q) {
                if (position.Piles[q].Count == 0 && q != firstEmpty)
                    continue;
                if (CanDrop(position, card, 1, q))
                    add(HandPile, h - k, q, k, k == 0 ? FromHand : FromDeepInHand);
            }
            hand.Count = std::uint8_t(h);
        }
        // Clicking every card left in the hand lifts the lock; with automatic
        // goal-in on, each click is a move of its own.
        if (h > 0 && autoGoal)
            add(HandPile, h, DiscardPile, 0, FromDeepInHand);
        else if (h > 0)
            add(HandPile, 1, DiscardPile, h, HandEmptied);
    }
};

}  // namespace

TSolution Solve(const TPosition& position, std::int64_t budget, const std::atomic<bool>* stop, bool autoGoal)
{
    // Looks for a win in stages, each with its share of the budget, before
    // the whole search decides with the rest. Most deals are won without
    // ever moving a run off a face-up card. Of the others, many lose their
    // budget after the hand has run out, in lines that left too many cards
    // on the discard pile to clear: a search that gives up such a line after
    // a few hundred positions finds the wins that try the hand otherwise.
    // Every stage cuts off the lines that the end-game look proves lost.
    struct TStage {
        bool Shifts;
        std::int64_t HandOutCap;
        int Percent;  // of the budget
    };
    constexpr TStage Stages[] = {{false, 0, 40}, {true, 200, 40}};
    TSolution tried;
    // The end-game look's own work is held to thirty times the budget in
    // states of its own game, each far cheaper than a position: proving a
    // line lost takes many, and saves the search many more.
    TEndgame endgame(4096, 30 * budget);
    int percent = 0;
    for (const TStage& stage : Stages) {
        // What an earlier stage left of its share goes to the next.
        percent += stage.Percent;
        const std::int64_t share = budget / 100 * percent - tried.States;
        if (share <= 0)
            continue;
        TSolution s = TSearch(position, share, stage.Shifts, stage.HandOutCap, stop, endgame, autoGoal).Run();
        tried.States += s.States;
        // A stage that moves runs as the whole search does and never had to
        // give up a line has searched everything: its "lost" is a proof.
        if (s.Verdict == TVerdict::Won || (s.Verdict == TVerdict::Lost && stage.Shifts)) {
            s.States = tried.States;
            return s;
        }
        if (stop && stop->load())
            return tried;  // Unknown: the stages prove nothing lost
    }
    TSolution full = TSearch(position, budget - tried.States, true, 0, stop, endgame, autoGoal).Run();
    full.States += tried.States;
    return full;
}

}  // namespace Model
