#pragma once
// SDL's game controllers: opens every pad present at start and each one plugged in later, and
// closes it when it is pulled out. Their buttons reach the loop as neutral events
// (platform/SdlEvents.h), which turns them into keys (app/Gamepad.h). Window thread only.
//
// Invariant: every open controller is in pads_ under its joystick instance id, once.
#include <SDL.h>

#include <map>

namespace kobrlin::platform {

class SdlGamepads {
public:
    // Starts SDL's controller support if it can; without it the game simply has no pads.
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Pass every event; pads plugged in or pulled out are taken care of, the others ignored.
    void handle(const SDL_Event& event);

private:
    void open(int deviceIndex);
    void close(SDL_JoystickID id);

    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

} // namespace kobrlin::platform
