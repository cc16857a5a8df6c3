#pragma once
// The game's time: microseconds on a clock the platform (or the scenario runner) passes in,
// counted from the window's creation. Every layer uses it; none reads a clock of its own.
#include <cstdint>

namespace kobrlin {

using Micros = int64_t;

} // namespace kobrlin
