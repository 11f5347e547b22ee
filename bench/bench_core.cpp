// The game's core operations, timed without the window system drawing:
// the shuffle, the deal, the move rules and one automatic goal-in.
// Runs on Qt's offscreen platform.
#include "BenchSupport.h"

#include "model/Move.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <array>

namespace {

BenchTable* table = nullptr;
// The identities the first tick's shuffle gave the cards: the first game.
std::array<TIdentity, 52> firstDeck;

TFormMain& form() { return table->Form(); }

void rememberFirstDeck()
{
    for (int n = 0; n < 52; ++n) {
        const Model::TIdentity id = form().Game.Deck().Order()[n];
        firstDeck[n] = {id.Suit, id.Rank};
    }
}

// Puts the first game's order back in the deck by exchanges, as a shuffle
// makes them (and so redraws the faces, out of the timed part), so that
// every benchmark starts from it.
void restoreFirstDeck()
{
    for (int n = 0; n < 52; ++n)
        form().Game.Deck().Swap(n, table->CardOf(firstDeck[n]));
}

// The table between games: cards hidden, as a new game finds them.
void endOfGame()
{
    form().Game.Deck().HideAll();
    table->Settle();
}

void newDeal()
{
    form().Game.Deck().HideAll();
    form().Game.DrawTable();
    form().Game.Deal();
    table->Settle();
}

int cardsOnGoalPiles()
{
    int n = 0;
    for (int g = 0; g <= 3; ++g)
        n += form().Game.Piles()[g].Count;
    return n;
}

// "新しいゲーム" shuffles the hidden deck: 51 draws, then each card's new
// face drawn into its own picture.
void BM_Shuffle(benchmark::State& state)
{
    endOfGame();
    for (auto _ : state)
        form().Game.Deck().Shuffle();
    state.SetItemsProcessed(state.iterations());
    restoreFirstDeck();
}
BENCHMARK(BM_Shuffle);

// The random draws of one shuffle alone, for comparison.
void BM_ShuffleDrawsOnly(benchmark::State& state)
{
    for (auto _ : state)
        for (std::uint32_t n = 52; n >= 2; --n)
            benchmark::DoNotOptimize(form().Game.Deck().RandomBelow(n));
}
BENCHMARK(BM_ShuffleDrawsOnly);

// The deal onto a freshly painted table: 52 cards shown, stacked and placed,
// 44 backs drawn. The window system's painting that follows is not timed.
void BM_Deal(benchmark::State& state)
{
    restoreFirstDeck();
    for (auto _ : state) {
        state.PauseTiming();
        form().Game.Deck().HideAll();
        form().Game.DrawTable();
        table->Settle();
        state.ResumeTiming();
        form().Game.Deal();
    }
    state.SetItemsProcessed(state.iterations());
    table->Settle();
}
BENCHMARK(BM_Deal);

// A table of typical questions on the first game's deal: each face-up card
// alone, and runs of three headed by it, against every pile; then the same
// on a table with one empty tableau pile and the hand used up.
void BM_CanDrop(benchmark::State& state)
{
    restoreFirstDeck();
    newDeal();
    TFormMain& f = form();
    struct TQuestion {
        TPile run;
        TPileNumber pile;
    };
    std::vector<TQuestion> questions;
    const int faceUp[] = {0, 2, 5, 9, 14, 20, 27, 51};
    for (int runLength : {1, 3})
        for (int c : faceUp)
            for (int p = 0; p <= 12; ++p) {
                TPile run{};
                run.Count = runLength;
                run.Items[1] = c;
                for (int i = 2; i <= runLength; ++i)
                    run.Items[i] = (c + i) % 52;
                questions.push_back({run, p});
            }
    const std::size_t onDeal = questions.size();
    std::size_t allowed = 0;
    for (const auto& q : questions)
        allowed += f.Game.Play().CanDrop(q.run.Items[1], q.run.Count, q.pile);
    for (auto _ : state)
        for (const auto& q : questions)
            benchmark::DoNotOptimize(f.Game.Play().CanDrop(q.run.Items[1], q.run.Count, q.pile));
    state.SetItemsProcessed(std::int64_t(state.iterations() * onDeal));
    state.counters["questions"] = double(onDeal);
    state.counters["allowed"] = double(allowed);
}
BENCHMARK(BM_CanDrop);

void BM_IsLocked(benchmark::State& state)
{
    restoreFirstDeck();
    newDeal();
    TFormMain& f = form();
    for (auto _ : state)
        for (int p = 4; p <= 12; ++p)
            for (int s = 1; s <= 3; ++s)
                benchmark::DoNotOptimize(f.Game.Play().IsLocked(p, s));
    state.SetItemsProcessed(state.iterations() * 27);
}
BENCHMARK(BM_IsLocked);

// One automatic goal-in where nothing fits: the first game after its ace and
// two of clubs went home. One pass over nine piles, then the win check.
void BM_AutoGoalNothingFits(benchmark::State& state)
{
    restoreFirstDeck();
    newDeal();
    TFormMain& f = form();
    Model::TPosition clubs = f.Game.Play().Position();
    for (int i = 0; i < 2; ++i)
        Model::Apply(clubs, Model::TMove{HandPile, std::uint8_t(clubs.HandCount()), 0});
    f.Game.Arrange(clubs);
    f.Game.Place();
    table->Settle();
    const int before = cardsOnGoalPiles();
    for (auto _ : state)
        f.Game.AutoGoal();
    if (cardsOnGoalPiles() != before)
        state.SkipWithError("a card went home: the position is not one where nothing fits");
}
BENCHMARK(BM_AutoGoalNothingFits);

// One automatic goal-in right after the first game's deal: the hand's ace of
// clubs and the two of clubs beneath it fly home (two 100-step flights with no
// step floor, drawn offscreen), then a second pass finds nothing.
void BM_AutoGoalTwoCardsFly(benchmark::State& state)
{
    restoreFirstDeck();
    for (auto _ : state) {
        state.PauseTiming();
        newDeal();
        state.ResumeTiming();
        form().Game.AutoGoal();
        state.PauseTiming();
        if (cardsOnGoalPiles() != 2)
            state.SkipWithError("expected two cards to go home");
        state.ResumeTiming();
    }
    state.counters["flights"] = 2;
    table->Settle();
}
BENCHMARK(BM_AutoGoalTwoCardsFly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TGameTuning::FlightStepFloor = std::chrono::microseconds{0};
    {
        BenchTable t;
        table = &t;
        rememberFirstDeck();
        benchmark::RunSpecifiedBenchmarks();
        table = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
