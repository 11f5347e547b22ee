// The move rules as a table of cases, asked of the window and of the model
// alike. Positions are written as Arrange writes them.
#pragma once

#include <QtTest>

struct TDropCase {
    const char* Name;
    const char* Position;
    const char* Run;  // bottom card first
    int Pile;
    bool Allowed;
};

inline constexpr TDropCase DropCases[] = {
    // Building down on a tableau pile: another suit, one rank lower; colour plays no part.
    {"H6 on D7", "4: CK; 8: #S5 D7", "H6", 8, true},
    {"H6 on H7", "4: CK; 8: #S5 H7", "H6", 8, false},
    {"H6 on D8", "4: CK; 8: #S5 D8", "H6", 8, false},
    {"H6 on D6", "4: CK; 8: #S5 D6", "H6", 8, false},
    {"run headed by H6 on D7", "4: CK; 12: S9 C8 D7", "H6 S5 D4", 12, true},
    // Goal piles: one card, of the pile's suit, next in rank.
    {"D5 on A-D4", "4: CK; 1: DA D2 D3 D4", "D5", 1, true},
    {"D5 C4 on A-D4", "4: CK; 1: DA D2 D3 D4", "D5 C4", 1, false},
    {"C5 on A-D4", "4: CK; 1: DA D2 D3 D4", "C5", 1, false},
    {"H5 on A-D4", "4: CK; 1: DA D2 D3 D4", "H5", 1, false},
    {"S5 on A-D4", "4: CK; 1: DA D2 D3 D4", "S5", 1, false},
    {"D6 on A-D4", "4: CK; 1: DA D2 D3 D4", "D6", 1, false},
    {"SA on empty goal 0", "4: CK", "SA", 0, false},
    {"SA on empty goal 1", "4: CK", "SA", 1, false},
    {"SA on empty goal 2", "4: CK", "SA", 2, false},
    {"SA on empty goal 3", "4: CK", "SA", 3, true},
    {"S2 on empty goal 3", "4: CK", "S2", 3, false},
    // A lone tableau card is frozen while the hand holds even one card.
    {"H6 on lone D7, hand holds a card", "4: CK; 6: D7", "H6", 6, false},
    {"H6 on lone D7, hand empty", "6: D7", "H6", 6, true},
    {"H6 S5 on lone D7, hand empty", "10: D7", "H6 S5", 10, true},
    // An empty tableau pile takes any run.
    {"CA on empty tableau", "4: CK", "CA", 7, true},
    {"lone D7 on empty tableau", "4: CK", "D7", 9, true},
    {"run of five from HQ on empty tableau", "4: CK", "HQ SJ H10 S9 H8", 12, true},
    // A king goes only onto an empty tableau pile.
    {"SK on lone DQ, hand empty", "6: DQ", "SK", 6, false},
    {"SK on C3 D4", "4: CK; 7: C3 D4", "SK", 7, false},
    {"SK on HK", "4: CK; 11: #C2 HK", "SK", 11, false},
    {"SK on HA", "4: CK; 12: #C2 HA", "SK", 12, false},
    // The hand and the discard pile take nothing, not even a fitting card.
    {"H6 on hand D7", "4: #CK D7", "H6", 4, false},
    {"H6 on empty hand", "", "H6", 4, false},
    {"H6 on discard D7", "4: CK; 5: D7", "H6", 5, false},
    {"H6 on empty discard", "4: CK", "H6", 5, false},
};

struct TLockCase {
    const char* Name;
    const char* Position;
    int Pile;
    int Slot;
    bool Locked;
};

inline constexpr TLockCase LockCases[] = {
    {"6,1 hand holds cards", "4: #C2 CK; 6: D7", 6, 1, true},
    {"12,1 hand holds one card", "4: CK; 12: #D7 S5", 12, 1, true},
    {"6,1 hand empty", "6: D7", 6, 1, false},
    {"6,2 hand holds cards", "4: CK; 6: #D7 S6", 6, 2, false},
    {"4,1 hand holds cards", "4: CK", 4, 1, false},
    {"5,1 hand holds cards", "4: CK; 5: D7", 5, 1, false},
    {"5,1 hand empty", "5: D7", 5, 1, false},
};

// The rows of a data function, the same for every suite that asks the rules.
inline void AddDropCaseRows()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("run");
    QTest::addColumn<int>("pile");
    QTest::addColumn<bool>("allowed");
    for (const TDropCase& c : DropCases)
        QTest::newRow(c.Name) << QString(c.Position) << QString(c.Run) << c.Pile << c.Allowed;
}

inline void AddLockCaseRows()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("pile");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("locked");
    for (const TLockCase& c : LockCases)
        QTest::newRow(c.Name) << QString(c.Position) << c.Pile << c.Slot << c.Locked;
}
