#include "app/Screens.h"
#include "base/VirtualKeys.h"
#include "game/RoundEngine.h"

namespace kobrlin {

void PauseScreen::key(int virtualKey)
{
    ScreenContext& w = window_;
    if (virtualKey == vk::m)
        w.toggleMusicSwitch();
    else if (roundKey(virtualKey, true) == RoundKey::togglePause)
        w.togglePause();
    else if (roundKey(virtualKey, true) == RoundKey::toMenu)
        w.runAction(ui::Action::toMenu); // a second Escape: as the head-up row's menu button
    // Santa stands still with the rest of the round.
}

} // namespace kobrlin
