// Positions of the model written as the window's suites write theirs:
// "pile: cards; pile: cards", cards as the model and lantern-solve write them ("SA", "D10", "H6"),
// a leading '#' for a card that lies face down. Card numbers are those of a
// new deck (suit * 13 + rank - 1); cards not named lie in no pile.
#pragma once

#include "model/Move.h"

#include <QString>
#include <QStringList>

#include <functional>

int ModelCard(const QString& name);
QString ModelCardName(const Model::TPosition& position, int card);

// Reads a written position: place(pile, card name, face down) for each card,
// bottom card of each pile first. The window's suites arrange with it too.
void ForEachWrittenCard(const QString& text, const std::function<void(int, const QString&, bool)>& place);

Model::TPosition ModelPosition(const QString& text);
QString PositionText(const Model::TPosition& position);

// A run of named cards, bottom card first.
Model::TStack ModelRun(const QString& names);

// A move written "p,s,q", and back.
QString MoveText(Model::TMove move);
Model::TMove MoveOf(const QString& text);
QStringList MovesText(const std::vector<Model::TMove>& moves);

// A position no line wins (the aces to sixes are missing) with so many ways
// to rearrange its runs among the tableau piles that the solver cannot go
// through them all in the time a test waits: for tests that stop it.
const QString EndlessRearranging = QStringLiteral(
    "6: SK HQ SJ H10 S9 H8 S7; 7: HK SQ HJ S10 H9 S8 H7; 8: DK CQ DJ C10 D9 C8 D7; 9: CK DQ CJ D10 C9 D8 C7");

// A deal and the moves a player made in it with automatic goal-in on, each
// followed by the goal-in: the plain solver's next move there loses.
struct TAutoGoalTrap {
    const char* Code;
    const char* Moves;
};
inline constexpr TAutoGoalTrap AutoGoalTrap = {
    "0SNJ0-S6MEQ-1PK33-PYQX5-V24D5-XD3AC-1T2H4-CQFP9-JGP20-G6",
    "4,24,7 9,4,7 4,23,11 9,3,11 4,22,5 4,21,9 4,20,10 4,19,5 4,18,11 4,16,5 4,14,9 4,13,5 4,12,5 4,10,9 4,9,5 "
    "4,8,8 11,6,8 5,6,11 4,7,5 7,2,12 4,5,10 4,4,5 4,3,5 4,2,5 4,1,10 8,3,7 8,2,12 8,1,11",
};
