// One flight of a card to its goal pile, and the automatic goal-in of a whole
// deck at the end of a game, drawn by the window system that QT_QPA_PLATFORM
// names: offscreen by default, xcb on an X display (scripts/bench-flight runs
// both). Each is timed with the game's own step floor and with none.
//
// With LANTERN_XSERVER_PID set, the X server's CPU time is reported too.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

namespace {

BenchTable* table = nullptr;

// The offscreen platform warns each time the win message's box is shown.
QtMessageHandler standardHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (standardHandler)
        standardHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

TFormMain& form() { return table->Form(); }

// Runs a benchmark with the given floor for each step of a flight.
class StepFloor {
public:
    explicit StepFloor(std::int64_t us) : saved(TGameTuning::FlightStepFloor)
    {
        TGameTuning::FlightStepFloor = std::chrono::microseconds{us};
    }
    ~StepFloor() { TGameTuning::FlightStepFloor = saved; }

private:
    std::chrono::microseconds saved;
};

// The X server's CPU time over the timed parts of a benchmark (and the redraw
// that ends each), reported per iteration when the server is known.
class XServerCpu {
public:
    void Start()
    {
        if (pid)
            started = ProcessCpuSeconds(pid);
    }
    void Stop()
    {
        if (pid)
            used += ProcessCpuSeconds(pid) - started;
    }
    void Report(benchmark::State& state, const char* name)
    {
        if (pid && state.iterations() > 0)
            state.counters[name] = used * 1000 / double(state.iterations());
    }

private:
    long pid = XServerPid();
    double started = 0;
    double used = 0;
};

// The first game's top card of tableau pile 6 (at 150, 140) flies to goal
// pile 3 (at 750, 30): the longest flight of the table, passing behind the
// cards dealt after it, over the dealt table. Between flights the card is put
// back and the window system draws everything, untimed.
void BM_FlyCard(benchmark::State& state)
{
    StepFloor floor(state.range(0));
    TFormMain& f = form();
    f.Game.Deck().HideAll();
    f.Game.DrawTable();
    f.Game.Deal();
    table->Settle(std::chrono::milliseconds{40});
    TCard* card = f.Game.Deck().Cards[0];
    XServerCpu xserver;
    std::chrono::duration<double, std::micro> flying{0};
    for (auto _ : state) {
        state.PauseTiming();
        card->SetLeft(150);
        card->SetTop(140);
        table->Settle();
        state.ResumeTiming();
        xserver.Start();
        auto start = std::chrono::steady_clock::now();
        f.Game.FlyCard(card, {f.Game.Piles()[3].X, f.Game.Piles()[3].Y});
        flying += std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        table->Settle();
        xserver.Stop();
        state.ResumeTiming();
    }
    table->Settle();
    xserver.Report(state, "xserver_ms_per_flight");
    // The flight's time divided by its 100 steps.
    state.counters["step_us"] = flying.count() / double(std::max<benchmark::IterationCount>(state.iterations(), 1) * 100);
}
BENCHMARK(BM_FlyCard)->ArgName("floor_us")->Arg(2000)->Iterations(25)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlyCard)->ArgName("floor_us")->Arg(0)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);

// The end of a game in automatic mode: every card is in reach, so one
// automatic goal-in sends all 52 home in a single pass (the hand first: the
// clubs and ace to jack of diamonds; the discard pile: queen and king of
// diamonds; then the tableau piles: hearts, then spades), then the win. Timed
// from the start of the goal-in until the win message shows.
void BM_AutoGoalWholeDeck(benchmark::State& state)
{
    StepFloor floor(state.range(0));
    TFormMain& f = form();
    const std::vector<TPileLayout> endOfGame = {
        {HandPile, Join({Run(1, 11, 1), Run(0, 13, 1)})},  // top: ace of clubs
        {DiscardPile, Run(1, 13, 12)},                      // top: queen of diamonds
        {6, Run(2, 4, 1)},
        {7, Run(2, 8, 5)},
        {8, Run(2, 12, 9)},
        {9, Join({Run(3, 3, 1), {{2, 13}}})},
        {10, Run(3, 7, 4)},
        {11, Run(3, 11, 8)},
        {12, Run(3, 13, 12)},
    };
    MessageBoxCloser closer;
    XServerCpu xserver;
    std::chrono::duration<double, std::micro> flying{0};
    for (auto _ : state) {
        state.PauseTiming();
        table->Arrange(endOfGame);
        table->Settle(std::chrono::milliseconds{40});
        state.ResumeTiming();
        const int shownBefore = closer.Shown;
        xserver.Start();
        auto start = std::chrono::steady_clock::now();
        f.Game.AutoGoal();
        xserver.Stop();
        // The win restarts the attract mode; the benchmark keeps it still.
        f.Timer->SetEnabled(false);
        if (closer.Shown != shownBefore + 1) {
            state.SkipWithError("the goal-in did not end in a win");
            break;
        }
        std::chrono::duration<double, std::micro> took = closer.LastShown - start;
        flying += took;
        state.SetIterationTime(took.count() / 1e6);
    }
    table->Settle();
    xserver.Report(state, "xserver_ms_per_deck");
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["card_ms"] = flying.count() / 1000 / (iterations * 52);
    state.counters["step_us"] = flying.count() / (iterations * 5200);
}
BENCHMARK(BM_AutoGoalWholeDeck)->ArgName("floor_us")->Arg(2000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoGoalWholeDeck)->ArgName("floor_us")->Arg(0)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler = qInstallMessageHandler(quietHandler);
    {
        BenchTable t;
        table = &t;
        benchmark::AddCustomContext("platform", QGuiApplication::platformName().toStdString());
        benchmark::RunSpecifiedBenchmarks();
        table = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
