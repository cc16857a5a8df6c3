/*
 * Waits through the standard library, which blocks only the calling thread.
 */
#include "base/ThreadSleep.h"

#include <thread>

namespace kobrlin {

void sleepFor(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

} // namespace kobrlin
