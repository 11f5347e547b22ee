// The player's record of games: how many were started, won and given up, and
// the winning streaks, with the text form it is kept in.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace Model {

struct TRecord {
    std::int64_t Started = 0;  // every deal
    std::int64_t Won = 0;
    std::int64_t GivenUp = 0;  // the give-up button, or a game left unfinished
    std::int64_t Streak = 0;   // games won one after another, up to now
    std::int64_t LongestStreak = 0;

    bool operator==(const TRecord&) const = default;
};

enum class TOutcome { Started, Won, GivenUp };

// Counts one event of a game: a win lengthens the streak, a give-up breaks it.
// The counts never disagree: a start past the largest count, or the end of a
// game the record never saw start (it was wiped meanwhile, or its start could
// not be counted), is not counted, and false says so.
bool Count(TRecord& record, TOutcome outcome);

// The largest count a record holds.
constexpr std::int64_t LargestCount = std::numeric_limits<std::int64_t>::max();

// The share of the games that ended (won or given up) that were won, in whole
// percent rounded down; none before any game has ended.
std::optional<int> SharePercent(const TRecord& record);

// The text form: one "key=value" line per count. Reading accepts blank lines,
// comments (#) and keys it does not know; it refuses anything else, a count
// missing or given twice, and counts that contradict one another.
std::string WriteRecord(const TRecord& record);
std::optional<TRecord> ReadRecord(std::string_view text);

}  // namespace Model
