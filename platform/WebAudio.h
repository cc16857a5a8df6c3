#pragma once
// The game's sound in a web browser (WebAssembly builds only): the mixer renders on the main
// thread, once per display frame, what a small AudioWorklet will play next, about 100 ms ahead of
// the speakers. (SDL's emscripten audio uses a ScriptProcessorNode, which the browser reports as
// deprecated in the console and runs on the main thread anyway.)
//
// Thread: the page's main thread; the worklet only copies samples. Invariant: frames sent minus
// frames the worklet reports played is what is queued, never more than the lead plus one frame's
// worth. The device opens only once the page allows sound (after the player's first click or key);
// until then the game is silent and nothing is reported, as without a sound card.
#include "audio/AudioOutput.h"

#include <memory>

namespace kobrlin::platform::web {

std::unique_ptr<audio::AudioOutput> openAudioOutput();

// Once per frame: opens the device as soon as it may, and tops the worklet's queue up.
void pumpAudio();

} // namespace kobrlin::platform::web
