#pragma once
// The game's one SDL audio device: the default output, opened once at 44100 Hz stereo
// signed 16-bit (SDL may change rate and channels; we take what it gives), pulled by the
// mixer through its callback. When the device is unplugged the game carries on silently and
// the device is opened again, at most once a second, from the main loop.
//
// Threads: everything here on the window thread; SDL calls the mixer on its device thread.
// Invariant: at most one output exists; it is open, or closed and waiting to retry.
#include "audio/AudioOutput.h"

#include <SDL.h>

#include <memory>

namespace kobrlin::platform {

// Null when SDL audio cannot start or no device opens: the game runs silently.
std::unique_ptr<audio::AudioOutput> openSdlAudioOutput();

// Pass every SDL_AUDIODEVICEADDED / SDL_AUDIODEVICEREMOVED event.
void handleSdlAudioEvent(const SDL_Event& event);

// Call from the main loop: retries a lost device (throttled to once a second).
void pollSdlAudio();

} // namespace kobrlin::platform
