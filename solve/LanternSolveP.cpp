// lantern-solve: decides deals read from standard input, one a line: the 52
// cards of card numbers 0 to 51, e.g. "S8 H4 HQ ...", or the deal's code.
// Prints one JSON object a line: the verdict, the winning line, the positions
// visited and the time.
//   lantern-solve [--budget N] [--first] [--code] [--auto]
// --first solves the game that "ゲーム開始 (&S)" deals first after start-up;
// --code adds each deal's code to its answer; --auto plays with automatic
// goal-in on (the line holds the player's moves, each followed by it).
// A malformed line is reported on standard error, naming the line and its
// fault, the bad input quoted escaped and shortened; the other lines are
// still solved, and the status is then 2. An answer that cannot be written,
// or input that cannot be read, ends the program with one line on standard
// error and status 1.
#include "model/DealCode.h"
#include "model/Deck.h"
#include "model/Solver.h"
#include "model/Text.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* VerdictName(Model::TVerdict v)
{
    return v == Model::TVerdict::Won ? "won" : v == Model::TVerdict::Lost ? "lost" : "unknown";
}

// The most positions a deal may be given: far past what any deal needs (the
// solver's benchmark saw at most 80 218); a larger number is a mistake.
constexpr std::int64_t MaxBudget = 1'000'000'000;
// Longer lines are no deal; only their start is kept to be named.
constexpr std::size_t MaxLine = 64 * 1024;

[[noreturn]] void Fail(const char* what, int error)
{
    std::fprintf(stderr, "lantern-solve: %s: %s\n", what, std::strerror(error));
    std::exit(1);
}

// Every answer goes out as soon as it is found, and must arrive.
void Answer(const std::string& line)
{
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fputc('\n', stdout) == EOF ||
        std::fflush(stdout) != 0)
        Fail("cannot write the answer to standard output", errno ? errno : EIO);
}

// Reads a line without its line break; false at the end of the input.
bool ReadLine(std::string& line, bool& cut)
{
    line.clear();
    cut = false;
    errno = 0;
    int c = std::getchar();
    if (c == EOF) {
        if (std::ferror(stdin))
            Fail("cannot read standard input", errno ? errno : EIO);
        return false;
    }
    for (; c != EOF && c != '\n'; c = std::getchar()) {
        if (line.size() < MaxLine)
            line += char(c);
        else
            cut = true;
    }
    if (c == EOF && std::ferror(stdin))
        Fail("cannot read standard input", errno ? errno : EIO);
    return true;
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
    Answer(out.str());
}

// Reads a deal, as card names or as its code: a line whose first word is a
// card name, or with more words than a code has characters, holds cards. On
// a fault, says what is wrong and gives false.
bool ParseDeal(const std::string& line, Model::TDeck& deck, std::string& fault)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    Model::TIdentity id;
    constexpr std::size_t CodeCharacters = 47;  // so a code has at most as many words
    if (!words.empty() && words.size() <= CodeCharacters && !Model::ParseCardName(words[0], id)) {
        const Model::TCodeReading reading = Model::ReadDealCode(line);
        if (reading.Fault != Model::TCodeFault::None)
            fault = "malformed code: " + Model::CodeFaultText(reading);
        else
            deck = reading.Deck;
        return reading.Fault == Model::TCodeFault::None;
    }
    int count = 0;
    bool seen[CardCount] = {};
    for (const std::string& name : words) {
        if (!Model::ParseCardName(name, id)) {
            fault = "unknown card \"" + Model::Quoted(name) + "\"";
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

// A number of positions written in plain digits, within the range.
bool ParseBudget(const char* text, std::int64_t& budget)
{
    budget = 0;
    if (!*text)
        return false;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        budget = budget * 10 + (*c - '0');
        if (budget > MaxBudget)
            return false;
    }
    return budget >= 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: lantern-solve [--budget N] [--first] [--code] [--auto] < deals\n"
                         "  N: the positions tried a deal, 1 to 1000000000 (default 100000)\n");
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
            if (!ParseBudget(argv[++i], options.Budget))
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
    bool cut = false;
    for (int number = 1; ReadLine(line, cut); ++number) {
        Model::TDeck deck;
        std::string fault;
        if (cut)
            fault = "longer than " + std::to_string(MaxLine) + " bytes: \"" + Model::Quoted(line) + "\"";
        if (!cut && ParseDeal(line, deck, fault)) {
            SolveDeal(deck, options);
        } else {
            std::fprintf(stderr, "lantern-solve: line %d: %s\n", number, fault.c_str());
            status = 2;
        }
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        Fail("cannot write the answer to standard output", errno ? errno : EIO);
    return status;
}
