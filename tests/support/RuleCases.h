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
    {"6H on 7D", "4: KC; 8: #5S 7D", "6H", 8, true},
    {"6H on 7H", "4: KC; 8: #5S 7H", "6H", 8, false},
    {"6H on 8D", "4: KC; 8: #5S 8D", "6H", 8, false},
    {"6H on 6D", "4: KC; 8: #5S 6D", "6H", 8, false},
    {"run headed by 6H on 7D", "4: KC; 12: 9S 8C 7D", "6H 5S 4D", 12, true},
    // Goal piles: one card, of the pile's suit, next in rank.
    {"5D on A-4D", "4: KC; 1: AD 2D 3D 4D", "5D", 1, true},
    {"5D 4C on A-4D", "4: KC; 1: AD 2D 3D 4D", "5D 4C", 1, false},
    {"5C on A-4D", "4: KC; 1: AD 2D 3D 4D", "5C", 1, false},
    {"5H on A-4D", "4: KC; 1: AD 2D 3D 4D", "5H", 1, false},
    {"5S on A-4D", "4: KC; 1: AD 2D 3D 4D", "5S", 1, false},
    {"6D on A-4D", "4: KC; 1: AD 2D 3D 4D", "6D", 1, false},
    {"AS on empty goal 0", "4: KC", "AS", 0, false},
    {"AS on empty goal 1", "4: KC", "AS", 1, false},
    {"AS on empty goal 2", "4: KC", "AS", 2, false},
    {"AS on empty goal 3", "4: KC", "AS", 3, true},
    {"2S on empty goal 3", "4: KC", "2S", 3, false},
    // A lone tableau card is frozen while the hand holds even one card.
    {"6H on lone 7D, hand holds a card", "4: KC; 6: 7D", "6H", 6, false},
    {"6H on lone 7D, hand empty", "6: 7D", "6H", 6, true},
    {"6H 5S on lone 7D, hand empty", "10: 7D", "6H 5S", 10, true},
    // An empty tableau pile takes any run.
    {"AC on empty tableau", "4: KC", "AC", 7, true},
    {"lone 7D on empty tableau", "4: KC", "7D", 9, true},
    {"run of five from QH on empty tableau", "4: KC", "QH JS TH 9S 8H", 12, true},
    // A king goes only onto an empty tableau pile.
    {"KS on lone QD, hand empty", "6: QD", "KS", 6, false},
    {"KS on 3C 4D", "4: KC; 7: 3C 4D", "KS", 7, false},
    {"KS on KH", "4: KC; 11: #2C KH", "KS", 11, false},
    {"KS on AH", "4: KC; 12: #2C AH", "KS", 12, false},
    // The hand and the discard pile take nothing, not even a fitting card.
    {"6H on hand 7D", "4: #KC 7D", "6H", 4, false},
    {"6H on empty hand", "", "6H", 4, false},
    {"6H on discard 7D", "4: KC; 5: 7D", "6H", 5, false},
    {"6H on empty discard", "4: KC", "6H", 5, false},
};

struct TLockCase {
    const char* Name;
    const char* Position;
    int Pile;
    int Slot;
    bool Locked;
};

inline constexpr TLockCase LockCases[] = {
    {"6,1 hand holds cards", "4: #2C KC; 6: 7D", 6, 1, true},
    {"12,1 hand holds one card", "4: KC; 12: #7D 5S", 12, 1, true},
    {"6,1 hand empty", "6: 7D", 6, 1, false},
    {"6,2 hand holds cards", "4: KC; 6: #7D 6S", 6, 2, false},
    {"4,1 hand holds cards", "4: KC", 4, 1, false},
    {"5,1 hand holds cards", "4: KC; 5: 7D", 5, 1, false},
    {"5,1 hand empty", "5: 7D", 5, 1, false},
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
