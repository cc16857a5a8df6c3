#include "base/ThreadSleep.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace kobrlin {

void sleepFor(std::chrono::milliseconds duration)
{
    // sleep_for waits on the thread's cancellation event (winpthreads), which under Wine is a
    // round trip to its server every turn; a plain Sleep stays inside the process.
    ::Sleep(static_cast<DWORD>(duration.count() > 0 ? duration.count() : 1));
}

} // namespace kobrlin
