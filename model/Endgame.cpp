#include "model/Endgame.h"

#include <algorithm>

namespace Model {

namespace {

constexpr int Cards(std::uint8_t suits)
{
    return (suits & 1) + (suits >> 1 & 1) + (suits >> 2 & 1) + (suits >> 3 & 1);
}

// The most cards of rank r that can lie on cards of rank r + 1, each on a
// card of another suit: as many as the smaller layer holds, except a lone
// card over the lone card of its own suit. A table of every pair of layers.
struct TLinks {
    std::uint8_t Of[16][16] = {};
    constexpr TLinks()
    {
        for (int lower = 0; lower < 16; ++lower)
            for (int upper = 0; upper < 16; ++upper) {
                int a = Cards(std::uint8_t(lower)), b = Cards(std::uint8_t(upper));
                Of[lower][upper] = std::uint8_t(a == 1 && lower == upper ? 0 : a < b ? a : b);
            }
    }
};
constexpr TLinks Links;

using TByRank = std::uint8_t[RankCount + 2];

// As FewestRuns, where the cards in `pinned` lie on face-down cards and so
// start runs of their own.
int FewestRuns(const TByRank& byRank, const TByRank& pinned)
{
    // Every card starts a run of its own; each card laid on another joins
    // two, and the cards of each rank lie on those of the next rank up
    // independently of the other ranks.
    int runs = Cards(byRank[RankCount]);
    for (int r = 1; r < RankCount; ++r)
        runs += Cards(byRank[r]) - Links.Of[byRank[r] & ~pinned[r]][byRank[r + 1]];
    return runs;
}

std::uint8_t Bit(const TIdentity& card)
{
    return std::uint8_t(1 << card.Suit);
}

// The optimistic game. Its state is the goal piles, the discard pile's
// count and how many face-down cards each tableau pile still holds; the
// face-up tableau cards follow from these. Every move of it sends a card
// home, takes one off the discard pile or turns one up, so it never comes
// back to a state.
class TLook {
public:
    TLook(const TPosition& position, int budget, TEndgame::TMemo& memo) : budget(budget), memo(memo)
    {
        for (int s = 0; s < SuitCount; ++s)
            home[s] = position.Piles[GoalPileOf(s)].Count;
        const TStack& discard = position.Piles[DiscardPile];
        for (int i = 1; i <= discard.Count; ++i)
            pile[count++] = position.Identity(discard.Items[i]);
        for (int t = 0; t < TableauPileCount; ++t) {
            const TStack& p = position.Piles[FirstTableauPile + t];
            for (int i = 1; i <= p.Count; ++i) {
                const TIdentity& id = position.Identity(p.Items[i]);
                if (position.FaceUp[p.Items[i]])
                    byRank[id.Rank] |= Bit(id);
                else
                    ++down[t];
                slot[t][i - 1] = id;
            }
            if (down[t] > 0)
                Pin(t, true);
            // A pile without face-down cards adds nothing to the state.
            for (int d = 1; d <= down[t]; ++d) {
                std::uint64_t h = 0;
                for (int i = 0; i <= d; ++i)
                    h = Mix(h ^ Code(slot[t][i]));
                piles[t][d] = h;
            }
        }
        for (int i = 1; i <= count; ++i)
            discarded[i] = Mix(discarded[i - 1] ^ Code(pile[i - 1]));
    }

    // Whether the discard pile can be cleared from here, or the look ran
    // out of states (then it says yes, to stay on the safe side).
    bool Clears()
    {
        if (count == 0)
            return true;
        // The state as the cards left make it, so that looks at other
        // positions of the same search share what was found.
        std::uint64_t key = discarded[count];
        for (int t = 0; t < TableauPileCount; ++t)
            key ^= piles[t][down[t]];
        for (int s = 0; s < SuitCount; ++s)
            key = Mix(key ^ std::uint64_t(home[s] + 16 * s));
        if (memo.Lost.Contains(key))
            return false;
        if (memo.Clears.Contains(key))
            return true;
        if (++states > budget) {
            tired = true;
            return true;
        }
        const bool clears = FromDiscard() || TurnUp() || Home();
        if (!tired)
            (clears ? memo.Clears : memo.Lost).Insert(key);
        return clears || tired;
    }

    int States() const { return states; }

private:
    static std::uint64_t Mix(std::uint64_t z)
    {
        // splitmix64's finish
        z += 0x9E3779B97F4A7C15u;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    static std::uint64_t Code(const TIdentity& card) { return 1 + card.Suit * 16 + card.Rank; }

    bool Fits() const { return FewestRuns(byRank, pinned) <= TableauPileCount; }

    // Room for a run that has no card to lie on: an empty pile, or one that
    // could be made, with the face-up cards in fewer runs than there are
    // piles and a pile without face-down cards.
    bool Room() const
    {
        int hiding = 0;
        for (int d : down)
            hiding += d > 0;
        return hiding < TableauPileCount && FewestRuns(byRank, pinned) < TableauPileCount;
    }

    bool HasHost(const TIdentity& card) const
    {
        return card.Rank < RankCount && (byRank[card.Rank + 1] & ~Bit(card));
    }

    // The face-up card that lies on pile t's face-down cards.
    const TIdentity& Resting(int t) const { return slot[t][down[t]]; }

    void Pin(int t, bool on)
    {
        const TIdentity& c = Resting(t);
        if (on)
            pinned[c.Rank] |= Bit(c);
        else
            pinned[c.Rank] &= std::uint8_t(~Bit(c));
    }

    // The discard pile's top card onto the tableau when it fits there:
    // better than sending it home, since it can still go home from there.
    bool FromDiscard()
    {
        const TIdentity top = pile[count - 1];
        const bool room = HasHost(top) || Room();
        bool clears = false;
        --count;
        byRank[top.Rank] |= Bit(top);
        const bool fits = room && Fits();
        if (fits)
            clears = Clears();
        byRank[top.Rank] &= std::uint8_t(~Bit(top));
        if (!fits && home[top.Suit] == top.Rank - 1) {
            ++home[top.Suit];
            clears = Clears();
            --home[top.Suit];
        }
        ++count;
        return clears;
    }

    // Turns up pile t's top face-down card, the card resting on it gone.
    void Turn(int t)
    {
        Pin(t, false);
        --down[t];
        const TIdentity& c = Resting(t);
        byRank[c.Rank] |= Bit(c);
        if (down[t] > 0)
            Pin(t, true);
    }
    void Unturn(int t)
    {
        if (down[t] > 0)
            Pin(t, false);
        const TIdentity& c = Resting(t);
        byRank[c.Rank] &= std::uint8_t(~Bit(c));
        ++down[t];
        Pin(t, true);
    }

    // A face-down card turned up: the cards on it moved away, the card
    // resting on it onto a card of the tableau or into an empty pile. (Sent
    // home, it turns the card up too: see Home.)
    bool TurnUp()
    {
        for (int t = 0; t < TableauPileCount; ++t) {
            if (down[t] == 0 || !(HasHost(Resting(t)) || Room()))
                continue;
            Turn(t);
            bool clears = Fits() && Clears();
            Unturn(t);
            if (clears)
                return true;
        }
        return false;
    }

    // A face-up tableau card home, to open the way home for others. When it
    // rested on face-down cards, the top one turns up.
    bool Home()
    {
        for (int s = 0; s < SuitCount; ++s) {
            const int r = home[s] + 1;
            const std::uint8_t b = std::uint8_t(1 << s);
            if (r > RankCount || !(byRank[r] & b))
                continue;
            int t = 0;
            while (t < TableauPileCount && !(down[t] > 0 && Resting(t).Suit == s && Resting(t).Rank == r))
                ++t;
            if (t < TableauPileCount)
                Turn(t);
            byRank[r] &= std::uint8_t(~b);
            ++home[s];
            bool clears = Fits() && Clears();
            --home[s];
            byRank[r] |= b;
            if (t < TableauPileCount)
                Unturn(t);
            if (clears)
                return true;
        }
        return false;
    }

    int budget;
    bool tired = false;
    int home[SuitCount] = {};
    TIdentity pile[CardCount];  // the discard pile, its first `count` cards left
    int count = 0;
    // Each tableau pile's first cards: its face-down cards, then the card
    // resting on them.
    TIdentity slot[TableauPileCount][MaxPileCount];
    int down[TableauPileCount] = {};
    TByRank byRank = {};  // the face-up tableau cards
    TByRank pinned = {};  // those that rest on face-down cards
    TEndgame::TMemo& memo;
    int states = 0;  // of this look
    std::uint64_t discarded[CardCount + 1] = {};  // the discard pile's first cards, hashed
    std::uint64_t piles[TableauPileCount][MaxPileCount] = {};  // each pile's face-down cards and the card resting on them
};

}  // namespace

int FewestRuns(const std::uint8_t (&byRank)[RankCount + 2])
{
    static const TByRank none = {};
    return FewestRuns(byRank, none);
}

namespace {

// Whether every tableau pile holds its face-down cards, then one run built
// down, as every pile does in play.
bool PilesAsDealtAndBuilt(const TPosition& position)
{
    for (int p = FirstTableauPile; p <= LastTableauPile; ++p) {
        const TStack& pile = position.Piles[p];
        int s = 1;
        while (s <= pile.Count && !position.FaceUp[pile.Items[s]])
            ++s;
        if (s > pile.Count && pile.Count > 0)
            return false;
        for (++s; s <= pile.Count; ++s) {
            const TIdentity& below = position.Identity(pile.Items[s - 1]);
            const TIdentity& card = position.Identity(pile.Items[s]);
            if (!position.FaceUp[pile.Items[s]] || card.Suit == below.Suit || card.Rank + 1 != below.Rank)
                return false;
        }
    }
    return true;
}

}  // namespace

bool TEndgame::Stuck(const TPosition& position)
{
    if (allowance <= 0 || position.HandCount() != 0 || position.Piles[DiscardPile].Count == 0 ||
        !PilesAsDealtAndBuilt(position))
        return false;
    TLook look(position, int(std::min<std::int64_t>(budget, allowance)), memo);
    bool stuck = !look.Clears();
    allowance -= look.States();
    return stuck;
}

bool DiscardPileStuck(const TPosition& position, int budget)
{
    return TEndgame(budget).Stuck(position);
}

}  // namespace Model
