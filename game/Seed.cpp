/*
 * Makes a seed from the time of day and draws evenly spread numbers below a bound using integer
 * arithmetic alone.
 */
#include "game/Seed.h"

#include <chrono>

namespace kobrlin {

uint32_t millisecondsSinceMidnightUtc()
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(sinceEpoch % (24LL * 60 * 60 * 1000));
}

int32_t drawBelow(std::mt19937& generator, int32_t count)
{
    const auto range = static_cast<uint32_t>(count);
    uint64_t product = uint64_t{generator()} * range;
    auto low = static_cast<uint32_t>(product);
    if (low < range) {
        // This is 2^32 mod range: for 12 it is 4, so low halves 0 to 3 are drawn again.
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = uint64_t{generator()} * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int32_t>(product >> 32);
}

} // namespace kobrlin
