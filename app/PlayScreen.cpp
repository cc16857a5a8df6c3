#include "app/GameWindow.h"

namespace kobrlin {

namespace {
using ui::Action;
constexpr Action kPlayActions[] = {Action::toMenu, Action::slow, Action::fast, Action::musicOff, Action::musicOn};
} // namespace

void PlayScreen::key(int virtualKey)
{
    GameWindow& w = window_;
    if (virtualKey == vk::m)
        w.toggleMusicSwitch(); // the switch is in reach on the game screen
    else if (roundKey(virtualKey, false) == RoundKey::togglePause)
        w.togglePause();
    else
        w.engine_.turn(virtualKey);
}

std::span<const ui::Action> PlayScreen::actions() const
{
    return kPlayActions;
}

void PlayScreen::act(ui::Action action)
{
    GameWindow& w = window_;
    w.playSound(SoundId::click);
    switch (action) {
    case Action::toMenu:
        if (w.engine_.paused()) {
            // Leaving a paused round leaves it as leaving a running one does.
            w.engine_.resume();
            ++w.pauseRevision_;
        }
        w.engine_.backToMenu();
        break;
    case Action::slow: w.engine_.chooseSpeed(Speed::slow); break;
    case Action::fast: w.engine_.chooseSpeed(Speed::fast); break;
    case Action::musicOff: w.music_.turnOff(); break;
    case Action::musicOn: w.music_.turnOn(); break;
    default: break;
    }
}

} // namespace kobrlin
