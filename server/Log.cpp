/*
 * Turns an event into one line of printable ASCII with a UTC time stamp and writes it to standard
 * error under a lock.
 */
#include "server/Log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace kobrlin::scores {

std::string printable(std::string_view text, size_t maxChars)
{
    std::string out;
    // Line breaks become '?' too, so one event stays one line; bytes from 0x80 up fail the test
    // whether char is signed or not.
    for (char c : text.substr(0, maxChars))
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return out;
}

void logLine(std::string_view event)
{
    static std::mutex mutex;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    const std::string line = std::string(stamp) + ' ' + printable(event, 600) + '\n';
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace kobrlin::scores
