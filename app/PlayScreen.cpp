#include "app/GameWindow.h"

namespace kobrlin {

namespace {
using ui::Action;
constexpr Action kPlayActions[] = {Action::toMenu, Action::slow, Action::fast, Action::musicOff, Action::musicOn};
} // namespace

void PlayScreen::key(int virtualKey)
{
    GameWindow& w = window_;
    if (virtualKey == vk::p || virtualKey == vk::pause || virtualKey == vk::escape)
        w.togglePause();
    else if (virtualKey == vk::m)
        w.toggleMusicSwitch(); // the switch is in reach on the game screen
    else
        turnSanta(w.state_, virtualKey);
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
        if (w.pause_.paused()) {
            // Leaving a paused round leaves it as leaving a running one does.
            w.pause_.resume(w.timers_);
            ++w.pauseRevision_;
        }
        returnToMenu(w.state_, w);
        break;
    case Action::slow: chooseSpeed(w.state_, Speed::slow); break;
    case Action::fast: chooseSpeed(w.state_, Speed::fast); break;
    case Action::musicOff: w.music_.turnOff(); break;
    case Action::musicOn: w.music_.turnOn(); break;
    default: break;
    }
}

} // namespace kobrlin
