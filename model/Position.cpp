/*
 * Makes the ordered deck, lays out the opening position, compares piles, checks for a win, and
 * turns card identities into names and back. A deal places card numbers, not identities: the piles
 * hold the same numbers whatever the deck, which only decides what each number shows.
 */
#include "model/Position.h"

namespace Model {

namespace {
constexpr char SuitLetters[] = "CDHS";
const char* const RankNames[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
}  // namespace

TDeck NewDeck()
{
    TDeck deck;
    // Card 20, for example, gets suit 20 / 13 = 1 and rank 20 % 13 + 1 = 8, the name "D8".
    for (int i = 0; i < CardCount; ++i)
        deck[i] = {std::uint8_t(i / RankCount), std::uint8_t(i % RankCount + 1)};
    return deck;
}

bool TStack::operator==(const TStack& o) const
{
    if (Count != o.Count)
        return false;
    // Slots above Count may still hold numbers of cards since taken off, so they must not count as
    // a difference.
    for (int s = 1; s <= Count; ++s)
        if (Items[s] != o.Items[s])
            return false;
    return true;
}

TPosition Deal(const TDeck& deck)
{
    TPosition position;
    position.Cards = deck;
    int n = 0;
    auto put = [&](int pile, bool faceUp) {
        position.Piles[pile].Push(n);
        position.FaceUp[n] = faceUp;
        ++n;
    };
    for (int p = FirstTableauPile; p <= LastTableauPile; ++p) {
        for (int k = 0; k < FaceDownDealt(p); ++k)
            put(p, false);
        put(p, true);
    }
    for (int k = 1; k < HandDealt; ++k)
        put(HandPile, false);
    put(HandPile, true);
    return position;
}

bool IsWon(const TPosition& position)
{
    for (int g = FirstGoalPile; g <= LastGoalPile; ++g)
        if (position.Piles[g].Count != RankCount)
            return false;
    return true;
}

std::string CardName(TIdentity identity)
{
    return std::string(1, SuitLetters[identity.Suit]) + RankNames[identity.Rank];
}

bool ParseCardName(const std::string& name, TIdentity& identity)
{
    if (name.size() < 2)
        return false;
    for (int suit = 0; suit < SuitCount; ++suit) {
        if (name[0] != SuitLetters[suit])
            continue;
        // Starts at 1 because RankNames[0] is empty and would match a bare suit letter. The whole
        // rest of the name is compared, so "H1" is not taken for "H10".
        for (int rank = 1; rank <= RankCount; ++rank)
            if (name.compare(1, std::string::npos, RankNames[rank]) == 0) {
                identity = {std::uint8_t(suit), std::uint8_t(rank)};
                return true;
            }
    }
    return false;
}

}  // namespace Model
