#pragma once
// SDL's game controllers as arrow keys for the game: opens every pad present at start and each
// one plugged in later, closes it when it is pulled out, and turns its button events into
// virtual keys through GamepadKeys (which also paces the held-button repeats).
// Window thread only.
//
// Invariant: every open controller is in pads_ under its joystick instance id, once.
#include "app/Gamepad.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>

namespace kobrlin::platform {

class SdlGamepads {
public:
    using KeySink = std::function<void(int virtualKey)>;

    // Starts SDL's controller support if it can; without it the game simply has no pads.
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Pass every event; controller events are taken care of, the others ignored.
    void handle(const SDL_Event& event, Micros now, const KeySink& deliver);
    // The window lost the focus: SDL sends no releases meanwhile, so nothing may go on repeating.
    void focusLost() { keys_.releaseAll(); }
    // Delivers the repeat due by `now`, if any.
    void deliverRepeats(Micros now, const KeySink& deliver);
    // When the loop must wake for the next repeat.
    std::optional<Micros> nextRepeat() const { return keys_.nextRepeat(); }

private:
    void open(int deviceIndex);
    void close(SDL_JoystickID id);

    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    GamepadKeys keys_;
};

} // namespace kobrlin::platform
