/*
 * Turns one SDL event into the HostEvent the game loop reads. toHostEvent picks the kind and fills
 * in the fields that go with it, asking virtualKeyOf for keys and padButtonOf for controller
 * buttons. Nothing is remembered between calls, and a false result means the event is to be
 * dropped.
 */
#include "platform/SdlEvents.h"

#include "base/VirtualKeys.h"

namespace kobrlin::platform {

int virtualKeyOf(SDL_Keycode key)
{
    // Both Enter keys share one code, and so do the left and right key of each modifier; the game
    // cannot tell them apart.
    switch (key) {
    case SDLK_LEFT: return vk::left;
    case SDLK_RIGHT: return vk::right;
    case SDLK_UP: return vk::up;
    case SDLK_DOWN: return vk::down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::enter;
    case SDLK_ESCAPE: return vk::escape;
    case SDLK_BACKSPACE: return vk::back;
    case SDLK_DELETE: return vk::del;
    case SDLK_HOME: return vk::home;
    case SDLK_END: return vk::end;
    case SDLK_TAB: return vk::tab;
    case SDLK_SPACE: return vk::space;
    case SDLK_PAUSE: return vk::pause;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::alt;
    case SDLK_LGUI:
    case SDLK_RGUI: return vk::system;
    default: break;
    }
    // SDL names a letter key by its lowercase character, with or without Shift, and the game's
    // code is the capital: SDLK_c gives 'A' + 2, which is 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    // SDL numbers F1 to F12 in sequence, so F5 becomes vk::f1 + 4. This needs the vk codes to run
    // in the same order.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return vk::f1 + (key - SDLK_F1);
    // Real codes are not negative; toHostEvent relies on that to drop unknown keys.
    return -1;
}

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
    // Unlike an unknown key, an unknown button is still reported, as `other`.
    default: return PadButton::other;
    }
}

bool toHostEvent(const SDL_Event& e, HostEvent& event)
{
    using Kind = HostEvent::Kind;
    // Clears what an earlier event left behind, then sets the kind. Cases that carry data must
    // call it before filling their fields, or the reset would wipe them.
    const auto is = [&event](Kind kind) {
        event = HostEvent{};
        event.kind = kind;
        return true;
    };
    switch (e.type) {
    case SDL_QUIT: return is(Kind::quit);
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        // SDL may send SDL_QUIT as well when the last window closes, so one closing can give two
        // quits.
        case SDL_WINDOWEVENT_CLOSE: return is(Kind::quit);
        case SDL_WINDOWEVENT_FOCUS_GAINED: return is(Kind::focusGained);
        case SDL_WINDOWEVENT_FOCUS_LOST: return is(Kind::focusLost);
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: return is(Kind::redraw);
        default: return false;
        }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: return is(Kind::redraw);
    case SDL_MOUSEMOTION:
        is(Kind::mouseMove);
        event.x = e.motion.x;
        event.y = e.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Leaves before `is` runs, so `event` keeps its old contents for the other mouse buttons.
        if (e.button.button != SDL_BUTTON_LEFT)
            return false;
        is(e.type == SDL_MOUSEBUTTONDOWN ? Kind::mouseDown : Kind::mouseUp);
        event.x = e.button.x;
        event.y = e.button.y;
        return true;
    case SDL_KEYDOWN:
        is(Kind::key);
        event.key = virtualKeyOf(e.key.keysym.sym);
        event.repeat = e.key.repeat != 0;
        // For an unknown key `event` is already overwritten, with key -1, so callers must go by
        // the result. Held keys pass through with `repeat` set rather than being filtered.
        return event.key >= 0;
    case SDL_TEXTINPUT:
        is(Kind::text);
        event.text = e.text.text;
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        is(e.type == SDL_CONTROLLERBUTTONDOWN ? Kind::padDown : Kind::padUp);
        event.pad = e.cbutton.which;
        event.button = padButtonOf(e.cbutton.button);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: // an instance id, as the buttons' `which`
        is(Kind::padGone);
        // SDL_CONTROLLERDEVICEADDED carries a device index in `which` instead, so it could not
        // share this case.
        event.pad = e.cdevice.which;
        return true;
    // Key releases end here too: the loop hears of presses only.
    default: return false;
    }
}

} // namespace kobrlin::platform
