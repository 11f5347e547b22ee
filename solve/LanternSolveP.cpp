// lantern-solve: decides deals read from standard input, one a line: the 52
// cards of card numbers 0 to 51, e.g. "S8 H4 HQ ...", or the deal's code.
// Prints one JSON object a line: the verdict, the winning line, the positions
// visited and the time.
//   lantern-solve [--budget N] [--first] [--code] [--auto]
// --first solves the game that "ゲーム開始 (&S)" deals first after start-up;
// --code adds each deal's code to its answer; --auto plays with automatic
// goal-in on (the line holds the player's moves, each followed by it).
// A malformed line is reported on standard error, naming the line and its
// fault; the other lines are still solved, and the status is then 2.
#include "model/DealCode.h"
#include "model/Deck.h"
#include "model/Solver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const char* VerdictName(Model::TVerdict v)
{
    return v == Model::TVerdict::Won ? "won" : v == Model::TVerdict::Lost ? "lost" : "unknown";
}

struct TOptions {
    std::int64_t Budget = Model::DefaultBudget;
    bool First = false, WithCode = false, AutoGoal = false;
};

void SolveDeal(const Model::TDeck& deck, const TOptions& options)
{
    auto start = std::chrono::steady_clock::now();
    Model::TSolution s = Model::Solve(Model::Deal(deck), options.Budget, nullptr, options.AutoGoal);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::ostringstream out;
    out << "{\"verdict\": \"" << VerdictName(s.Verdict) << "\", \"moves\": [";
    for (std::size_t i = 0; i < s.Moves.size(); ++i)
        out << (i ? ", " : "") << '[' << int(s.Moves[i].From) << ", " << int(s.Moves[i].Slot) << ", "
            << int(s.Moves[i].To) << ']';
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", ms);
    out << "], \"states\": " << s.States << ", \"ms\": " << time;
    if (options.WithCode)
        out << ", \"code\": \"" << Model::DealCode(deck) << '"';
    out << '}';
    std::cout << out.str() << std::endl;
}

// Reads a deal, as card names or as its code (one word longer than a card
// name); on a fault, says what is wrong and gives false.
bool ParseDeal(const std::string& line, Model::TDeck& deck, std::string& fault)
{
    std::istringstream in(line);
    std::string name;
    std::istringstream words(line);
    std::string word, more;
    if (words >> word && !(words >> more) && word.size() > 3) {
        const Model::TCodeFault f = Model::ParseDealCode(word, deck);
        if (f != Model::TCodeFault::None)
            fault = std::string("malformed code: ") + Model::CodeFaultText(f);
        return f == Model::TCodeFault::None;
    }
    int count = 0;
    bool seen[CardCount] = {};
    while (in >> name) {
        Model::TIdentity id;
        if (!Model::ParseCardName(name, id)) {
            fault = "unknown card \"" + name + "\"";
            return false;
        }
        int index = id.Suit * RankCount + id.Rank - 1;
        if (seen[index]) {
            fault = "card " + name + " repeated";
            return false;
        }
        seen[index] = true;
        if (count < CardCount)
            deck[count] = id;
        ++count;
    }
    if (count != CardCount) {
        fault = std::to_string(count) + " cards, " + std::to_string(CardCount) + " needed";
        return false;
    }
    return true;
}

int Usage()
{
    std::cerr << "usage: lantern-solve [--budget N] [--first] [--code] [--auto] < deals\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--first") {
            options.First = true;
        } else if (a == "--code") {
            options.WithCode = true;
        } else if (a == "--auto") {
            options.AutoGoal = true;
        } else if (a == "--budget" && i + 1 < argc) {
            char* end = nullptr;
            options.Budget = std::strtoll(argv[++i], &end, 10);
            if (*end || options.Budget < 1)
                return Usage();
        } else {
            return Usage();
        }
    }
    if (options.First) {
        SolveDeal(Model::FirstDeck(), options);
        return 0;
    }
    int status = 0;
    std::string line;
    for (int number = 1; std::getline(std::cin, line); ++number) {
        Model::TDeck deck;
        std::string fault;
        if (ParseDeal(line, deck, fault)) {
            SolveDeal(deck, options);
        } else {
            std::cerr << "lantern-solve: line " << number << ": " << fault << std::endl;
            status = 2;
        }
    }
    return status;
}
