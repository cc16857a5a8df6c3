/*
 * Turns the player's input during a round into calls on the round engine, the music switch and the
 * window. A key is tried as the music switch, then as pause, and otherwise goes to the engine as a
 * turn; a button's action clicks first and then makes its one call.
 */
#include "app/MusicSwitch.h"
#include "app/Screens.h"
#include "base/VirtualKeys.h"
#include "game/RoundEngine.h"

namespace kobrlin {

namespace {
using ui::Action;
constexpr Action kPlayActions[] = {Action::toMenu, Action::slow, Action::fast, Action::musicOff, Action::musicOn};
} // namespace

void PlayScreen::key(int virtualKey)
{
    ScreenContext& w = window_;
    if (virtualKey == vk::m)
        w.toggleMusicSwitch(); // the switch is in reach on the game screen
    else if (roundKey(virtualKey, false) == RoundKey::togglePause)
        w.togglePause();
    else
        w.round().turn(virtualKey);
}

std::span<const ui::Action> PlayScreen::actions() const
{
    return kPlayActions;
}

void PlayScreen::act(ui::Action action)
{
    ScreenContext& w = window_;
    w.playSound(SoundId::click);
    switch (action) {
    case Action::toMenu: w.leaveRound(); break;
    case Action::slow: w.round().chooseSpeed(Speed::slow); break;
    case Action::fast: w.round().chooseSpeed(Speed::fast); break;
    // Each picture's action sets one fixed state, unlike the M key, which toggles.
    case Action::musicOff: w.music().turnOff(); break;
    case Action::musicOn: w.music().turnOn(); break;
    // Any action not handled above has still made the click.
    default: break;
    }
}

} // namespace kobrlin
