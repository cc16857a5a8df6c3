#pragma once
// Days as the day's round counts them: UTC calendar dates written "YYYY-MM-DD" (years 2000 to
// 9999, the score server's range). Pure functions; any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kobrlin {

// A real date of that form ("2027-02-29" is none).
bool isDayText(std::string_view text);
// The day before (none for a text that is not a day, or for the first day of the range).
std::optional<std::string> previousDay(std::string_view day);
// The UTC day of a moment, in seconds since 1970; none outside the range.
std::optional<std::string> utcDayOf(int64_t unixSeconds);
// Today's UTC day on this machine's clock.
std::string utcToday();

} // namespace kobrlin
