/*
 * Keeps a map of open controllers in step with SDL's device events: the constructor opens what is
 * already connected, handle() adds and removes, and the destructor closes the rest before it stops
 * the subsystem.
 */
#include "platform/SdlGamepad.h"

#include <cstdio>

namespace kobrlin::platform {

SdlGamepads::SdlGamepads()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "kobrlin: no game controllers: %s\n", SDL_GetError());
        return;
    }
    started_ = true;
    // SDL also announces these pads as added; open() takes each one once.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        open(i);
}

SdlGamepads::~SdlGamepads()
{
    // The handles belong to the controller subsystem, so they are closed while it still runs.
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    pads_.clear();
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::open(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
        return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL gives a negative id on failure. A known id is a pad announced twice; opening it again
    // would need a second close.
    if (id < 0 || pads_.count(id))
        return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
        pads_[id] = pad;
}

void SdlGamepads::close(SDL_JoystickID id)
{
    const auto it = pads_.find(id);
    if (it == pads_.end())
        return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
}

void SdlGamepads::handle(const SDL_Event& event)
{
    if (!started_)
        return;
    if (event.type == SDL_CONTROLLERDEVICEADDED)
        open(event.cdevice.which); // a device index
    else if (event.type == SDL_CONTROLLERDEVICEREMOVED)
        close(event.cdevice.which); // an instance id
}

} // namespace kobrlin::platform
