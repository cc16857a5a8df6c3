#include "platform/EventWait.h"

#include <windows.h>

namespace kobrlin::platform {

bool waitEvent(SDL_Event& e, int timeoutMs)
{
    // SDL polls the pads' drivers itself while any is open.
    if (SDL_NumJoysticks() > 0)
        return SDL_WaitEventTimeout(&e, timeoutMs) == 1;
    // Events queued by SDL itself (another thread's push, a window event of our own drawing).
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        return true;
    // SDL's own wait arms a window-system timer for every wait (SetTimer, GetMessage, KillTimer,
    // and pumps around them): several round trips to Wine's server each frame, and on Windows
    // no wait shorter than 10 ms. One wait on the thread's message queue does the same.
    // A wait that ran out found nothing to read: asking the queue again would be one more round
    // trip each frame.
    if (MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMs), QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
        WAIT_TIMEOUT)
        return false;
    return SDL_PollEvent(&e) == 1;
}

} // namespace kobrlin::platform
