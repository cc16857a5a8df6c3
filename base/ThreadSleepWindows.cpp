#include "base/ThreadSleep.h"

// kernel32's Sleep, declared here so that this file needs no system header.
extern "C" __declspec(dllimport) void __stdcall Sleep(unsigned long milliseconds);

namespace kobrlin {

void sleepFor(std::chrono::milliseconds duration)
{
    // sleep_for waits on the thread's cancellation event (winpthreads), which under Wine is a
    // round trip to its server every turn; a plain Sleep stays inside the process.
    Sleep(static_cast<unsigned long>(duration.count() > 0 ? duration.count() : 1));
}

} // namespace kobrlin
