#pragma once
// The gift generator's seed, as the game takes it at window creation, and its draws.
#include <cstdint>
#include <random>

namespace kobrlin {

// Milliseconds since midnight UTC, read from the system clock.
uint32_t millisecondsSinceMidnightUtc();

// A number from 0 to count - 1 (count > 0), the same on every platform for the same generator: the
// standard distributions are each library's own (the browser's libc++ and GCC's libstdc++ draw
// other gifts from one seed). This is libstdc++'s way, which the desktop game always drew by:
// the top bits of one 64-bit product, drawn again while the low bits fall in the biased part.
int32_t drawBelow(std::mt19937& generator, int32_t count);

} // namespace kobrlin
