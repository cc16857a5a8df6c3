/*
 * Routes mouse, keyboard, pad and text input to the window, and feeds a replay's recorded input
 * through the same handlers. Live input is recorded before it is acted on. While a replay is being
 * watched, live input is ignored or goes to the replay's own controls; feeding_ marks the recorded
 * events so that they get past that barrier.
 */
#include "app/WindowInput.h"

#include "app/HoverTwins.h"
#include "app/KeyNavigation.h"
#include "app/NameBox.h"
#include "app/WindowReplay.h"
#include "base/VirtualKeys.h"
#include "game/RoundEngine.h"
#include "ui/Controls.h"

namespace kobrlin {

using ui::ControlId;

// False during replayed(), although the replay is active: the recorded events must act on the game
// as live ones would.
bool WindowInput::watching() const
{
    return replay_.active() && !feeding_;
}

void WindowInput::mouseMove(int x, int y)
{
    host_.inputArrived();
    if (watching())
        return;
    pointerX_ = x;
    pointerY_ = y;
    host_.record(ReplayInputKind::mouseMove, x, y, {});
    keys_.mouseTookOver();
    hover_.pointerAt(x, y);
    // A covered point counts as no control, so nothing beneath the cover reacts to the move.
    const int control = host_.covered(x, y) ? -1 : controls_.hitTest(x, y);
    if (control >= 0)
        host_.guarded([&] { hover_.movedOver(control, [&] { host_.playSound(SoundId::hover); }); });
    // A twin the move just showed now lies under the pointer, and its hint is the one to show.
    hover_.rest(controls_.hitTest(x, y));
}

void WindowInput::mouseDown(int x, int y)
{
    host_.inputArrived();
    if (watching()) {
        // The click that stops a replay has its release still to come. By then watching() may be
        // false, and without this flag the release would be recorded and handled as the player's
        // own.
        swallowMouseUp_ = true;
        replay_.stop();
        return;
    }
    host_.record(ReplayInputKind::mouseDown, x, y, {});
    hover_.pointerAt(x, y);
    pressedControl_ = controls_.hitTest(x, y);
    hover_.rest(-1);
}

void WindowInput::mouseUp(int x, int y)
{
    host_.inputArrived();
    if (swallowMouseUp_ && !feeding_) {
        swallowMouseUp_ = false;
        return;
    }
    if (watching())
        return;
    host_.record(ReplayInputKind::mouseUp, x, y, {});
    const int control = host_.covered(x, y) ? -1 : controls_.hitTest(x, y);
    const int pressed = pressedControl_;
    // Cleared before any early return, so a press can serve one release at most. A click needs
    // both on the same control: pressing one and letting go over another runs nothing.
    pressedControl_ = -1;
    if (host_.clickTaken(x, y))
        return;
    if (control >= 0 && control == pressed)
        host_.guarded([&] { host_.runAction(ui::clickAction(static_cast<ControlId>(control))); });
}

void WindowInput::keyDown(int virtualKey)
{
    host_.inputArrived();
    // Modifiers leave here before the recording, so they never reach a replay as keys.
    if (vk::isModifier(virtualKey)) {
        // Shift, Ctrl or Alt alone ends the demo as any key does; elsewhere it is no key of the game's.
        if (watching() && replay_.purpose() == ReplayPurpose::demo)
            host_.guarded([&] { replay_.stop(); });
        return;
    }
    // F10 and F11 are let through while watching, since they change the window and not the round.
    if (watching() && virtualKey != vk::f10 && virtualKey != vk::f11) {
        host_.guarded([&] { replay_.key(virtualKey); });
        return;
    }
    // The player's turn keys reach the round (and its recording) as the arrows they stand for.
    virtualKey = host_.roundKey(virtualKey);
    if (!isWindowKey(virtualKey))
        host_.record(ReplayInputKind::key, virtualKey, 0, {});
    dispatchKey(virtualKey);
}

void WindowInput::dispatchKey(int virtualKey)
{
    if (virtualKey == vk::f11) {
        services_.toggleFullscreen();
        return;
    }
    if (virtualKey == vk::f10) {
        services_.nextWindowScale();
        return;
    }
    host_.screenKey(virtualKey);
}

void WindowInput::padKey(int virtualKey)
{
    host_.inputArrived();
    if (watching()) {
        host_.guarded([&] { replay_.key(virtualKey); });
        return;
    }
    if (!isWindowKey(virtualKey))
        host_.record(ReplayInputKind::padKey, virtualKey, 0, {});
    // With a dialog on top the name box has first call on a pad key; only a key it does not take
    // goes on to the screen.
    if (host_.dialogOnTop() && nameBox_.padKey(virtualKey))
        return;
    dispatchKey(virtualKey);
}

void WindowInput::textInput(const std::string& utf8)
{
    host_.inputArrived();
    if (watching())
        return;
    if (utf8.empty())
        return; // nothing typed: nothing for a replay to read
    host_.record(ReplayInputKind::text, 0, 0, utf8);
    nameBox_.textInput(utf8);
}

// Window keys in a recording are skipped, so a replay cannot switch the viewer's fullscreen or
// scale.
void WindowInput::replayed(const ReplayInput& input)
{
    feeding_ = true;
    switch (input.kind) {
    case ReplayInputKind::key:
        if (!isWindowKey(input.a))
            keyDown(input.a);
        break;
    case ReplayInputKind::padKey:
        if (!isWindowKey(input.a))
            padKey(input.a);
        break;
    case ReplayInputKind::pointer:
        // Where the pointer already stood: nothing moved onto anything, so nothing sounds.
        pointerX_ = input.a;
        pointerY_ = input.b;
        hover_.pointerAt(input.a, input.b);
        break;
    case ReplayInputKind::mouseMove: mouseMove(input.a, input.b); break;
    case ReplayInputKind::mouseDown: mouseDown(input.a, input.b); break;
    case ReplayInputKind::mouseUp: mouseUp(input.a, input.b); break;
    case ReplayInputKind::text: textInput(input.text); break;
    case ReplayInputKind::jump: break;
    }
    // From here live input counts as the viewer's again, and watching() is true while the replay
    // runs.
    feeding_ = false;
}

} // namespace kobrlin
