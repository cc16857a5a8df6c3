#include "app/GameWindow.h"

namespace kobrlin {

void PauseScreen::key(int virtualKey)
{
    GameWindow& w = window_;
    if (virtualKey == vk::p || virtualKey == vk::pause)
        w.togglePause();
    else if (virtualKey == vk::m)
        w.toggleMusicSwitch();
    else if (virtualKey == vk::escape)
        w.runAction(ui::Action::toMenu); // a second Escape: as the head-up row's menu button
    // Santa stands still with the rest of the round.
}

} // namespace kobrlin
