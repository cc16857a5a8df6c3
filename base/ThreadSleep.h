#pragma once
// A worker thread's pause between turns: ThreadSleepPosix.cpp or ThreadSleepWindows.cpp,
// chosen at build time. Any thread; no state.
#include <chrono>

namespace kobrlin {

// Pauses the calling thread for about `duration`, at least a millisecond.
void sleepFor(std::chrono::milliseconds duration);

} // namespace kobrlin
