// A position of the game without any window: every card of the thirteen piles
// in order, each card's identity and whether it lies face up.
#pragma once

#include "model/Table.h"

#include <array>
#include <cstdint>
#include <string>

namespace Model {

// What a card shows: suit 0..3 (clubs, diamonds, hearts, spades), rank 1..13.
struct TIdentity {
    std::uint8_t Suit = 0;
    std::uint8_t Rank = 0;
    bool operator==(const TIdentity&) const = default;
};

// The identities of the card numbers 0..51, as the deck holds them.
using TDeck = std::array<TIdentity, CardCount>;

// The deck as Build leaves it: card number = suit * 13 + rank - 1.
TDeck NewDeck();

// One pile, or a run lifted off a pile: card numbers, Items[1] the bottom
// card, Items[Count] the top card; slot 0 is never used.
struct TStack {
    std::array<std::uint8_t, MaxPileCount + 1> Items{};
    std::uint8_t Count = 0;

    std::uint8_t Top() const { return Items[Count]; }
    void Push(int card) { Items[++Count] = std::uint8_t(card); }
    bool operator==(const TStack& o) const;  // compares Items[1..Count] only
};

struct TPosition {
    std::array<TStack, PileCount> Piles{};
    TDeck Cards{};                   // identity of each card number
    std::array<bool, CardCount> FaceUp{};

    const TIdentity& Identity(int card) const { return Cards[card]; }
    int HandCount() const { return Piles[HandPile].Count; }
    bool operator==(const TPosition&) const = default;
};

// The position dealt from a deck: card numbers 0..51 in ascending order onto
// the tableau piles and the hand, as the game deals them.
TPosition Deal(const TDeck& deck);

// All four goal piles full.
bool IsWon(const TPosition& position);

// Card names as the shuffle table writes them: suit letter (C D H S), then
// rank (A 2 .. 10 J Q K), e.g. "S8", "H10", "CA". Parse gives false for a
// name that is not a card.
std::string CardName(TIdentity identity);
bool ParseCardName(const std::string& name, TIdentity& identity);

}  // namespace Model
