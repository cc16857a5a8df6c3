/*
 * Leaves the wait to SDL, whose 1 means an event came.
 */
#include "platform/EventWait.h"

namespace kobrlin::platform {

bool waitEvent(SDL_Event& e, int timeoutMs)
{
    return SDL_WaitEventTimeout(&e, timeoutMs) == 1;
}

} // namespace kobrlin::platform
