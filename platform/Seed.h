#pragma once
// The gift generator's seed, as the game takes it at window creation.
#include <cstdint>

namespace kobrlin {

// Milliseconds since midnight UTC, read from the system clock.
uint32_t millisecondsSinceMidnightUtc();

} // namespace kobrlin
