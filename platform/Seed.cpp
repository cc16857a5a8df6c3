/*
 * Reduces the wall clock to a number that restarts daily.
 */
#include "platform/Seed.h"

#include <chrono>

namespace kobrlin {

uint32_t millisecondsSinceMidnightUtc()
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // 86,400,000 ms a day, so the remainder fits 32 bits.
    return static_cast<uint32_t>(sinceEpoch % (24LL * 60 * 60 * 1000));
}

} // namespace kobrlin
