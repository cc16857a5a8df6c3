/*
 * Checks, steps back and produces UTC dates as ten-character text. Text is taken apart into year,
 * month and day only after its form is checked, and a moment in seconds becomes a day count and
 * then a civil date. The results stay within the years 2000 to 9999.
 */
#include "app/UtcDay.h"

#include <cstdio>
#include <ctime>

namespace kobrlin {

namespace {

constexpr int kFirstYear = 2000, kLastYear = 9999;

bool leap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysIn(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Callers check the year first: four digits make ten characters, which fit the buffer with their
// terminator.
std::string written(int y, int m, int d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

// Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
void civilOf(int64_t days, int& y, int& m, int& d)
{
    // Moves day 0 to 0000-03-01, so that a leap day comes last in its year. For 1970-01-01 this
    // gives era 4, yoe 369, doy 306 and mp 10, hence day 1, month 1, year 369 + 1600 + 1.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

} // namespace

bool isDayText(std::string_view t)
{
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9')
            return false;
    const auto number = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i)
            v = v * 10 + (t[i] - '0');
        return v;
    };
    // The month is tested before daysIn, which would index outside its table for month 0 or 13.
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    return y >= kFirstYear && y <= kLastYear && m >= 1 && m <= 12 && d >= 1 && d <= daysIn(y, m);
}

std::optional<std::string> previousDay(std::string_view day)
{
    if (!isDayText(day))
        return std::nullopt;
    int y = std::stoi(std::string(day.substr(0, 4)));
    int m = std::stoi(std::string(day.substr(5, 2)));
    int d = std::stoi(std::string(day.substr(8, 2)));
    if (--d == 0) {
        if (--m == 0) {
            m = 12;
            --y;
        }
        // Needs the month and year already stepped back: 2024-03-01 becomes month 2 of 2024, and
        // so day 29.
        d = daysIn(y, m);
    }
    if (y < kFirstYear)
        return std::nullopt;
    return written(y, m, d);
}

std::optional<std::string> utcDayOf(int64_t unixSeconds)
{
    // Rounds down for negative moments too: second -1 belongs to day -1, where plain division
    // would give day 0.
    const int64_t days = unixSeconds >= 0 ? unixSeconds / 86400 : (unixSeconds - 86399) / 86400;
    int y = 0, m = 0, d = 0;
    civilOf(days, y, m, d);
    if (y < kFirstYear || y > kLastYear)
        return std::nullopt;
    return written(y, m, d);
}

std::string utcToday()
{
    return utcDayOf(static_cast<int64_t>(std::time(nullptr))).value_or("2000-01-01");
}

} // namespace kobrlin
