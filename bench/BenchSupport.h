// Shared set-up for the benchmarks: the game's two windows made as start-up
// makes them, the deck built by the first tick, and positions laid out card
// by card.
#pragma once

#include "app/FormMain.h"
#include "cards/FormTrump.h"
#include "platform/Application.h"

#include <QString>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <vector>

// A card's identity, as the card sheet names it.
struct TIdentity {
    int Suit;  // 0 clubs, 1 diamonds, 2 hearts, 3 spades
    int Rank;  // 1 ace .. 13 king
};

// One pile of a position, its cards bottom first.
struct TPileLayout {
    int Pile;
    std::vector<TIdentity> Cards;
};

class BenchTable {
public:
    // Makes the application and both windows in the game's order, shows the
    // main window at (0, 0), stops its timer and runs the first tick, which
    // builds and shuffles the deck and paints the table.
    BenchTable();
    ~BenchTable();

    TFormMain& Form() { return *FormMain; }

    // Card number of the card that shows this identity now.
    int CardOf(TIdentity id);
    // Empties the table and lays out a position: in every pile the top card
    // face up, the others face down except on the discard and goal piles.
    void Arrange(const std::vector<TPileLayout>& position);
    // Lets the window system draw everything that is pending.
    void Settle(std::chrono::milliseconds atLeast = std::chrono::milliseconds{0});

private:
    std::unique_ptr<TApplication> app;
};

// A suit from ace up to a rank, or from a rank down: helpers for positions.
std::vector<TIdentity> Run(int suit, int fromRank, int toRank);
std::vector<TIdentity> Join(std::initializer_list<std::vector<TIdentity>> parts);

// CPU time (user + system) of a process so far, in seconds; 0 if unknown.
double ProcessCpuSeconds(long pid);

// The X server whose CPU time a benchmark reports, from LANTERN_XSERVER_PID;
// 0 when not set.
long XServerPid();

// Closes the game's end-of-game message box as soon as it shows, noting when.
class MessageBoxCloser : public QObject {
public:
    MessageBoxCloser();
    ~MessageBoxCloser() override;
    int Shown = 0;
    std::chrono::steady_clock::time_point LastShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
