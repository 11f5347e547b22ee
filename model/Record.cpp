/*
 * Counts the events of games into a record, works out the share won, and writes and reads the
 * record as text. One table of keys drives both writing and reading, so the two forms cannot drift
 * apart. Counting relies on a record that already agrees with itself; reading makes sure of that
 * before it hands one back.
 */
#include "model/Record.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Model {

namespace {

// Reading demands every key listed here, so a key added to the table makes texts written without
// it unreadable.
constexpr std::array<std::pair<std::string_view, std::int64_t TRecord::*>, 5> Keys{{
    {"started", &TRecord::Started},
    {"won", &TRecord::Won},
    {"given-up", &TRecord::GivenUp},
    {"streak", &TRecord::Streak},
    {"longest-streak", &TRecord::LongestStreak},
}};

std::string_view Trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::optional<std::int64_t> Number(std::string_view s)
{
    std::int64_t n = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    // from_chars takes a minus sign and stops at the first character that is no digit, so "-3" and
    // "12x" are refused here; a number too large comes back as an error.
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || n < 0)
        return std::nullopt;
    return n;
}

// A record that could have come about by play: no more games ended than
// started, no streak longer than the wins or than the longest.
bool Consistent(const TRecord& r)
{
    // Subtracts rather than adding Won and GivenUp, whose sum could overflow when read from a
    // text; Won <= Started is tested first, so the difference is not negative.
    return r.Won <= r.Started && r.GivenUp <= r.Started - r.Won && r.Streak <= r.LongestStreak &&
           r.LongestStreak <= r.Won;
}

}  // namespace

bool Count(TRecord& record, TOutcome outcome)
{
    if (outcome == TOutcome::Started) {
        if (record.Started == LargestCount)
            return false;
        ++record.Started;
        return true;
    }
    // Every game ended was started, so no count below can pass the largest.
    if (record.Won + record.GivenUp >= record.Started)
        return false;
    if (outcome == TOutcome::Won) {
        ++record.Won;
        ++record.Streak;
        record.LongestStreak = std::max(record.LongestStreak, record.Streak);
    } else {
        ++record.GivenUp;
        record.Streak = 0;
    }
    return true;
}

std::optional<int> SharePercent(const TRecord& record)
{
    const std::int64_t ended = record.Won + record.GivenUp;
    if (ended <= 0)
        return std::nullopt;
    // Multiplying in floating point keeps a huge Won from overflowing; the cast drops the
    // fraction, so 2 won and 1 given up give 66.
    return static_cast<int>(static_cast<long double>(record.Won) * 100 / ended);
}

std::string WriteRecord(const TRecord& record)
{
    std::string text = "# Lantern: the record of games\n";
    for (const auto& [key, count] : Keys)
        text += std::string(key) + "=" + std::to_string(record.*count) + "\n";
    return text;
}

std::optional<TRecord> ReadRecord(std::string_view text)
{
    TRecord record;
    std::array<bool, Keys.size()> seen{};
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // A last line without a line break ends the loop by leaving the text empty.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const auto known = std::find_if(Keys.begin(), Keys.end(), [&](const auto& k) { return k.first == key; });
        // The value of an unknown key is not looked at, so it need not be a number.
        if (known == Keys.end())
            continue;
        const auto i = static_cast<std::size_t>(known - Keys.begin());
        const std::optional<std::int64_t> n = Number(Trimmed(line.substr(equals + 1)));
        if (!n || seen[i])
            return std::nullopt;
        seen[i] = true;
        record.*(known->second) = *n;
    }
    // Counts can be compared only now, since the lines may come in any order.
    if (!std::all_of(seen.begin(), seen.end(), [](bool s) { return s; }) || !Consistent(record))
        return std::nullopt;
    return record;
}

}  // namespace Model
