#pragma once
// Waiting for the next SDL event with a timeout, in the way that costs least on this system.
// Window thread only.
#include <SDL.h>

namespace kobrlin::platform {

// Takes the next event into `e`, waiting at most `timeoutMs` (> 0) for one; false when none came.
bool waitEvent(SDL_Event& e, int timeoutMs);

} // namespace kobrlin::platform
