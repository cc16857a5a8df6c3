#include "platform/SdlGamepad.h"

#include <cstdio>

namespace kobrlin::platform {

namespace {

PadButton padButtonOf(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::a;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::b;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::x;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::leftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::rightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::leftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::rightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::dpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::dpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::dpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::dpadRight;
    default: return PadButton::other;
    }
}

} // namespace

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
    if (id < 0 || pads_.count(id))
        return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
        pads_[id] = pad;
}

void SdlGamepads::close(SDL_JoystickID id)
{
    keys_.removePad(id);
    const auto it = pads_.find(id);
    if (it == pads_.end())
        return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
}

void SdlGamepads::handle(const SDL_Event& event, Micros now, const KeySink& deliver)
{
    if (!started_)
        return;
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: open(event.cdevice.which); break;    // a device index
    case SDL_CONTROLLERDEVICEREMOVED: close(event.cdevice.which); break; // an instance id
    case SDL_CONTROLLERBUTTONDOWN:
        if (auto key = keys_.press(event.cbutton.which, padButtonOf(event.cbutton.button), now))
            deliver(*key);
        break;
    case SDL_CONTROLLERBUTTONUP: keys_.release(event.cbutton.which, padButtonOf(event.cbutton.button)); break;
    default: break;
    }
}

void SdlGamepads::deliverRepeats(Micros now, const KeySink& deliver)
{
    if (auto key = keys_.repeatDue(now))
        deliver(*key);
}

} // namespace kobrlin::platform
