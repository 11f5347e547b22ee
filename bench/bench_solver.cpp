// The solver on 1000 deals sampled as the game makes them: from the deck
// after the first tick, the random source advances by the three draws of
// each attract tick (a random count of 1 to 5000 ticks between games), then
// "新しいゲーム (&N)" shuffles. Prints the share won, lost and undecided, the
// time per deal (median, 99th percentile, maximum) and the peak memory.
//   bench_solver [--deals N] [--budget N] [--seed N] [--verbose] [--only I,J,...] [--lines]
// --only solves just the deals of those numbers (0-based) of the same sample;
// --lines prints each deal as lantern-solve reads it, with its verdict.
#include "model/Deck.h"
#include "model/Solver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Resident memory of this process now and at its peak, in KiB.
long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int deals = 1000;
    std::int64_t budget = Model::DefaultBudget;
    unsigned seed = 1;
    bool verbose = false, lines = false;
    std::set<int> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--deals" && i + 1 < argc)
            deals = std::atoi(argv[++i]);
        else if (a == "--budget" && i + 1 < argc)
            budget = std::atoll(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = unsigned(std::atol(argv[++i]));
        else if (a == "--verbose")
            verbose = true;
        else if (a == "--lines")
            lines = true;
        else if (a == "--only" && i + 1 < argc) {
            std::istringstream list(argv[++i]);
            for (std::string n; std::getline(list, n, ',');)
                only.insert(std::atoi(n.c_str()));
        }
        else {
            std::fprintf(stderr, "usage: bench_solver [--deals N] [--budget N] [--seed N] [--verbose] [--only I,J,...] [--lines]\n");
            return 2;
        }
    }

    std::mt19937_64 ticks(seed);  // how long the attract mode runs between games
    Model::TRandom random;
    Model::TDeck deck = Model::FirstDeck(&random);
    long baseKiB = StatusKiB("VmRSS:");
    std::vector<double> ms;
    std::int64_t won = 0, lost = 0, unknown = 0, states = 0, maxStates = 0;
    for (int d = 0; d < deals; ++d) {
        int attractTicks = 1 + int(ticks() % 5000);
        for (int k = 0; k < Model::DrawsPerAttractTick * attractTicks; ++k)
            random.Below(0);
        Model::Shuffle(deck, random);
        if (!only.empty() && !only.count(d))
            continue;
        Model::TPosition position = Model::Deal(deck);
        auto start = std::chrono::steady_clock::now();
        Model::TSolution s = Model::Solve(position, budget);
        double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ms.push_back(t);
        states += s.States;
        maxStates = std::max(maxStates, s.States);
        (s.Verdict == Model::TVerdict::Won ? won : s.Verdict == Model::TVerdict::Lost ? lost : unknown)++;
        if (verbose)
            std::printf("deal %d: %s, %lld states, %.2f ms\n", d,
                        s.Verdict == Model::TVerdict::Won ? "won" : s.Verdict == Model::TVerdict::Lost ? "lost" : "unknown",
                        static_cast<long long>(s.States), t);
        if (lines) {
            std::printf("%s", s.Verdict == Model::TVerdict::Won ? "won" : s.Verdict == Model::TVerdict::Lost ? "lost" : "unknown");
            for (const Model::TIdentity& id : deck)
                std::printf(" %s", Model::CardName(id).c_str());
            std::printf("  # deal %d\n", d);
        }
    }
    long peakKiB = StatusKiB("VmHWM:");
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };
    const int solved = int(ms.size());
    auto share = [&](std::int64_t n) { return 100.0 * double(n) / double(solved); };
    std::printf("deals: %d (budget %lld states)\n", solved, static_cast<long long>(budget));
    std::printf("won: %lld (%.1f %%), lost: %lld (%.1f %%), undecided: %lld (%.1f %%)\n",
                static_cast<long long>(won), share(won), static_cast<long long>(lost), share(lost),
                static_cast<long long>(unknown), share(unknown));
    std::printf("time per deal: median %.2f ms, 99th percentile %.2f ms, max %.2f ms\n", at(0.5), at(0.99), ms.back());
    std::printf("states per deal: mean %.0f, max %lld\n", double(states) / solved, static_cast<long long>(maxStates));
    std::printf("peak memory: %ld KiB resident, %ld KiB above the start\n", peakKiB, peakKiB - baseKiB);
    return 0;
}
