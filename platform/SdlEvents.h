#pragma once
// SDL's events in the loop's neutral form (app/Host.h), for the desktop and the browser alike.
// Window thread only.
#include "app/Host.h"

#include <SDL.h>

namespace kobrlin::platform {

// The virtual key of an SDL key, -1 for keys the game does not know.
int virtualKeyOf(SDL_Keycode key);
PadButton padButtonOf(Uint8 button);

// The event the loop takes for `e`; false for events it has no use for.
bool toHostEvent(const SDL_Event& e, HostEvent& event);

} // namespace kobrlin::platform
