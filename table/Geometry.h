// Where things lie on the table: each pile's place, the fan of a tableau
// pile, and the place of the card in a slot. The game, its tests and the
// benchmarks use these and nothing else.
#pragma once

#include "cards/SheetLayout.h"
#include "model/Checked.h"
#include "model/Table.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// Top-left corner of a pile's place on the table: the hand and the discard
// pile at the left of the top row, the goal piles at its right, the tableau
// piles in the row beneath, from left to right.
struct TPlace {
    int X = 0, Y = 0;
    bool operator==(const TPlace&) const = default;
};

constexpr TPlace PlaceOf(int pile)
{
    if (IsGoalPile(pile))
        return {450 + 100 * (pile - FirstGoalPile), 30};
    if (pile == HandPile)
        return {150, 30};
    if (pile == DiscardPile)
        return {250, 30};
    return {100 * pile - 450, 140};
}

// Tableau piles fan downwards by 15 pixels a card; all others stack exactly.
constexpr int FanStep = 15;

// Cards of a run carried by the pointer lie this far apart, the pressed card
// as far below the point where it was grabbed.
constexpr int RunStep = 10;

// The top-left corner of the card in a slot (1-based) of a pile.
constexpr TPlace CardPlace(int pile, int slot)
{
    const TPlace p = PlaceOf(pile);
    return IsTableauPile(pile) ? TPlace{p.X, p.Y + FanStep * (slot - 1)} : p;
}

// The piles whose places lie in one row with the pile's, left to right as
// on screen: the hand, the discard pile and the goal piles; the tableau.
inline std::vector<int> ScreenRow(int pile)
{
    std::vector<int> row;
    for (int p = 0; p < PileCount; ++p)
        if (PlaceOf(p).Y == PlaceOf(pile).Y)
            row.push_back(p);
    std::ranges::sort(row, {}, [](int p) { return PlaceOf(p).X; });
    return row;
}

// The pile whose place lies nearest a card's top-left corner, counted along
// the rows and columns: where a card let go there lands.
inline TPileNumber NearestPile(TCoord x, TCoord y)
{
    double best = 10000000;
    TPileNumber result = 0;
    for (int n = 0; n < PileCount; ++n) {
        int distance = std::abs(PlaceOf(n).X - x) + std::abs(PlaceOf(n).Y - y);
        if (double(distance) < best) {
            best = distance;
            result = n;
        }
    }
    return result;
}
