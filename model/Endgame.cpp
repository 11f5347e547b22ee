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

// The runs that the cards of rank r start, those that cannot lie on a card
// of rank r + 1; the cards in `pinned` lie on face-down cards and so start
// runs of their own. FewestRuns is their sum: every card starts a run of its
// own, each card laid on another joins two, and the cards of each rank lie
// on those of the next rank up independently of the other ranks.
int RunsStarting(const TByRank& byRank, const TByRank& pinned, int r)
{
    return Cards(byRank[r]) - Links.Of[byRank[r] & ~pinned[r]][byRank[r + 1]];
}

std::uint8_t Bit(const TIdentity& card)
{
    return std::uint8_t(1 << card.Suit);
}

// The optimistic game. Its state is the goal piles, how many cards the hand
// and the discard pile hold and how many face-down cards each tableau pile
// still holds; the face-up tableau cards follow from these. Every move of it
// sends a card home, takes one off the hand or the discard pile or turns one
// up, so it never comes back to a state.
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
                pinned[Resting(t).Rank] |= Bit(Resting(t));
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
        const TStack& h = position.Piles[HandPile];
        for (int i = 1; i <= h.Count; ++i) {
            hand[handLeft++] = position.Identity(h.Items[i]);
            handed[i] = Mix(handed[i - 1] ^ (Code(hand[i - 1]) << 8));
        }
        for (int r = 1; r <= RankCount; ++r)
            runs += layer[r] = Layer(r);
    }

    // Whether the hand and the discard pile can be emptied from here, or the
    // look ran out of states (then it says yes, to stay on the safe side).
    bool Clears()
    {
        if (count == 0 && handLeft == 0)
            return true;
        // The state as the cards left make it, so that looks at other
        // positions of the same search share what was found.
        std::uint64_t key = discarded[count] ^ handed[handLeft];
        for (int t = 0; t < TableauPileCount; ++t)
            key ^= piles[t][down[t]];
        for (int s = 0; s < SuitCount; ++s)
            key = Mix(key ^ std::uint64_t(home[s] + 16 * s));
        // What an earlier look found is kept in one set, the answer in the
        // key's second bit: the two probes fall in the same stretch of it.
        key &= ~std::uint64_t(2);
        if (memo.Found.Contains(key))
            return false;
        if (memo.Found.Contains(key | 2))
            return true;
        if (++states > budget) {
            tired = true;
            return true;
        }
        const int safe = SafeHome();
        const bool clears = safe >= 0 ? SafelyHome(safe) : FromDiscard() || TurnUp() || Home() || Click();
        if (!tired)
            memo.Found.Insert(clears ? key | 2 : key);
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

    // The runs the face-up cards need, as FewestRuns counts them, kept up to
    // date rank by rank (see RunsStarting).
    int Layer(int r) const { return RunsStarting(byRank, pinned, r); }
    // After the cards of rank r changed, or which of them are pinned.
    void Changed(int r)
    {
        for (int q = r - 1; q <= r; ++q)
            if (q >= 1) {
                runs -= layer[q];
                layer[q] = Layer(q);
                runs += layer[q];
            }
    }
    void Show(const TIdentity& c)
    {
        byRank[c.Rank] |= Bit(c);
        Changed(c.Rank);
    }
    void Hide(const TIdentity& c)
    {
        byRank[c.Rank] &= std::uint8_t(~Bit(c));
        Changed(c.Rank);
    }

    bool Fits() const { return runs <= TableauPileCount; }

    // Whether the face-up cards need every pile, however they lie. Else
    // there is room for a run that has no card to lie on: an empty pile, or
    // one that could be made (a pile resting on face-down cards is a run
    // of its own, so some pile has none).
    //
    // When they need every pile, no card can move into a pile of its own,
    // and none can leave one: it would take an eighth pile, or leave fewer
    // than the cards need. Each pile then starts with as few cards of each
    // rank as can, the others lying on cards of the rank above, and no
    // rearranging changes which cards start the piles. So a card can come
    // to lie on one only when the cards of its rank that lie on others, and
    // it, can each have one to themselves.
    bool Full() const { return runs == TableauPileCount; }
    bool CanLie(const TIdentity& card) const
    {
        const int r = card.Rank;
        const std::uint8_t others = std::uint8_t(byRank[r] & ~pinned[r] & ~Bit(card));
        return Links.Of[others | Bit(card)][byRank[r + 1]] > Links.Of[others][byRank[r + 1]];
    }
    // Alike, a card can leave the tableau only when nothing lies on it: the
    // cards of the rank below that lie on others can each have another.
    bool CanLeave(const TIdentity& card) const
    {
        const int r = card.Rank;
        if (r == 1)
            return true;
        const std::uint8_t lower = std::uint8_t(byRank[r - 1] & ~pinned[r - 1]);
        return Links.Of[lower][byRank[r] & ~Bit(card)] == Links.Of[lower][byRank[r]];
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
        Changed(c.Rank);
    }

    // The discard pile's top card onto the tableau when it has a place
    // there: better than sending it home, since it can still go home from
    // there. With room to spare it may start a run of its own.
    bool FromDiscard()
    {
        if (count == 0)
            return false;
        const TIdentity top = pile[count - 1];
        const bool place = !Full() || CanLie(top);
        bool clears = false;
        --count;
        Show(top);
        const bool fits = place && Fits();
        if (fits)
            clears = Clears();
        Hide(top);
        ++count;
        if (!fits && home[top.Suit] == top.Rank - 1)
            clears = TopHome(pile, count);
        return clears;
    }

    // Turns up pile t's top face-down card, the card resting on it gone.
    void Turn(int t)
    {
        Pin(t, false);
        --down[t];
        Show(Resting(t));
        if (down[t] > 0)
            Pin(t, true);
    }
    void Unturn(int t)
    {
        if (down[t] > 0)
            Pin(t, false);
        Hide(Resting(t));
        ++down[t];
        Pin(t, true);
    }

    // A face-down card turned up: the cards on it moved away, the card
    // resting on it onto another card or into a pile of its own. (Sent
    // home, it turns the card up too: see Home.)
    bool TurnUp()
    {
        for (int t = 0; t < TableauPileCount; ++t) {
            if (down[t] == 0 || (Full() && !CanLie(Resting(t))))
                continue;
            Turn(t);
            bool clears = Fits() && Clears();
            Unturn(t);
            if (clears)
                return true;
        }
        return false;
    }

    // The card its goal pile takes next.
    TIdentity Next(int s) const { return {std::uint8_t(s), std::uint8_t(home[s] + 1)}; }

    // A card that no card left in play can lie on goes home at once, from
    // the tableau or the top of the discard pile or the hand: nothing is lost
    // by it, here as in the real game, and trying nothing else spares the
    // look the orders of many moves. Gives its suit, or -1.
    int SafeHome() const
    {
        for (int s = 0; s < SuitCount; ++s) {
            const TIdentity c = Next(s);
            if (c.Rank > RankCount || !((byRank[c.Rank] & Bit(c)) || Top(pile, count) == c || Top(hand, handLeft) == c))
                continue;
            bool safe = true;
            for (int o = 0; o < SuitCount && c.Rank > 2; ++o)
                safe = safe && (o == s || home[o] >= c.Rank - 1);
            if (safe)
                return s;
        }
        return -1;
    }
    bool SafelyHome(int s)
    {
        if (Top(pile, count) == Next(s))
            return TopHome(pile, count);
        if (Top(hand, handLeft) == Next(s))
            return TopHome(hand, handLeft);
        return TableauHome(s);
    }
    static TIdentity Top(const TIdentity* cards, int n) { return n > 0 ? cards[n - 1] : TIdentity{}; }

    // The hand's top card onto the discard pile. (Played from the hand
    // instead, it goes where it could go from there.)
    bool Click()
    {
        if (handLeft == 0)
            return false;
        const TIdentity was = pile[count];
        const std::uint64_t wasHashed = discarded[count + 1];
        pile[count] = hand[--handLeft];
        discarded[count + 1] = Mix(discarded[count] ^ Code(pile[count]));
        ++count;
        const bool clears = Clears();
        --count;
        ++handLeft;
        pile[count] = was;
        discarded[count + 1] = wasHashed;
        return clears;
    }

    // The top card of the discard pile or the hand home.
    bool TopHome(const TIdentity* cards, int& left)
    {
        const TIdentity top = cards[--left];
        ++home[top.Suit];
        const bool clears = Clears();
        --home[top.Suit];
        ++left;
        return clears;
    }

    // A face-up tableau card home, to open the way home for others. When it
    // rested on face-down cards, the top one turns up.
    bool Home()
    {
        for (int s = 0; s < SuitCount; ++s)
            if (TableauHome(s))
                return true;
        return false;
    }
    bool TableauHome(int s)
    {
        const TIdentity c = Next(s);
        if (c.Rank > RankCount || !(byRank[c.Rank] & Bit(c)) || (Full() && !CanLeave(c)))
            return false;
        int t = 0;
        while (t < TableauPileCount && !(down[t] > 0 && Resting(t) == c))
            ++t;
        if (t < TableauPileCount)
            Turn(t);
        Hide(c);
        ++home[s];
        const bool clears = Fits() && Clears();
        --home[s];
        Show(c);
        if (t < TableauPileCount)
            Unturn(t);
        return clears;
    }

    int budget;
    bool tired = false;
    int home[SuitCount] = {};
    TIdentity pile[CardCount];  // the discard pile, its first `count` cards left
    int count = 0;
    TIdentity hand[CardCount];  // the hand, its first `handLeft` cards left
    int handLeft = 0;
    std::uint64_t handed[CardCount + 1] = {};  // the hand's first cards, hashed
    // Each tableau pile's first cards: its face-down cards, then the card
    // resting on them.
    TIdentity slot[TableauPileCount][MaxPileCount];
    int down[TableauPileCount] = {};
    TByRank byRank = {};  // the face-up tableau cards
    TByRank pinned = {};  // those that rest on face-down cards
    int layer[RankCount + 1] = {};  // see Layer
    int runs = 0;                   // their sum
    TEndgame::TMemo& memo;
    int states = 0;  // of this look
    std::uint64_t discarded[CardCount + 1] = {};  // the discard pile's first cards, hashed
    std::uint64_t piles[TableauPileCount][MaxPileCount] = {};  // each pile's face-down cards and the card resting on them
};

}  // namespace

int FewestRuns(const std::uint8_t (&byRank)[RankCount + 2])
{
    static const TByRank none = {};
    int runs = 0;
    for (int r = 1; r <= RankCount; ++r)
        runs += RunsStarting(byRank, none, r);
    return runs;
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
    if (allowance <= 0 || position.HandCount() + position.Piles[DiscardPile].Count == 0 ||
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
