// The table's facts, named once: the thirteen piles and their roles, the deck
// and the deal. The game, the model of a position and lantern-solve use them.
#pragma once

// Pile numbers: four goal piles (goal pile n takes suit n), the hand, the
// discard pile and seven tableau piles from left to right.
constexpr int PileCount = 13;
constexpr int FirstGoalPile = 0;
constexpr int LastGoalPile = 3;
constexpr int HandPile = 4;
constexpr int DiscardPile = 5;
constexpr int FirstTableauPile = 6;
constexpr int LastTableauPile = 12;
constexpr int TableauPileCount = LastTableauPile - FirstTableauPile + 1;

constexpr bool IsGoalPile(int p) { return p >= FirstGoalPile && p <= LastGoalPile; }
constexpr bool IsTableauPile(int p) { return p >= FirstTableauPile && p <= LastTableauPile; }
// The goal pile that takes a suit.
constexpr int GoalPileOf(int suit) { return FirstGoalPile + suit; }

// The deck: four suits (0 clubs, 1 diamonds, 2 hearts, 3 spades) of thirteen
// ranks (1 ace .. 13 king). A pile never holds more than MaxPileCount cards.
constexpr int SuitCount = 4;
constexpr int RankCount = 13;
constexpr int CardCount = SuitCount * RankCount;
constexpr int MaxPileCount = 24;

// The deal: tableau pile p gets FaceDownDealt(p) cards face down and one face
// up on them, card numbers in ascending order; the rest go to the hand, only
// its top card face up.
constexpr int FaceDownDealt(int tableauPile) { return tableauPile - FirstTableauPile; }
constexpr int TableauDealt = TableauPileCount * (TableauPileCount + 1) / 2;
constexpr int HandDealt = CardCount - TableauDealt;
