/*
 * Turns the settings card's clicks and key presses into changed player settings, and gives the
 * card the values to draw. A turn key is changed in two calls: act() remembers which turn awaits
 * its key, and key() takes the next press and ends the waiting. Both calls raise the revision even
 * when no setting changes, since an awaiting cap may have appeared or gone.
 */
#include "app/SettingsPanel.h"

#include "base/VirtualKeys.h"
#include "i18n/Messages.h"

#include <algorithm>

namespace kobrlin {

using ui::Action;
using ui::SettingsPlace;

bool SettingsPanel::act(Action action)
{
    ++revision_;
    // Every action ends an earlier wait first, so a click on a volume also abandons a turn key
    // being chosen.
    choosing_.reset();
    // Compares after clamping: a minus at volume 0 stays at 0 and reports no change.
    auto step = [](int& volume, int by) {
        const int was = volume;
        volume = std::clamp(volume + by, 0, PlayerSettings::kFullVolume);
        return volume != was;
    };
    switch (action) {
    case Action::musicLess: return step(settings_.musicVolume, -1);
    case Action::musicMore: return step(settings_.musicVolume, 1);
    case Action::effectsLess: return step(settings_.effectsVolume, -1);
    case Action::effectsMore: return step(settings_.effectsVolume, 1);
    case Action::chooseTurnLeft: choosing_ = SettingsPlace::turnLeft; return false;
    case Action::chooseTurnRight: choosing_ = SettingsPlace::turnRight; return false;
    case Action::languageBack:
    case Action::languageOn:
        // From the language spoken, which --lang may have made another than the one kept.
        settings_.language = i18n::nextLanguage(i18n::language(), action == Action::languageOn ? 1 : -1);
        chosenLanguage_ = settings_.language;
        return *settings_.language != i18n::language();
    default: return false;
    }
}

bool SettingsPanel::key(int virtualKey)
{
    // Copied before the reset below, which would otherwise lose which turn was being set.
    const std::optional<SettingsPlace> place = choosing_;
    ++revision_;
    choosing_.reset();
    if (!place || virtualKey == vk::escape)
        return false;
    const PlayerSettings was = settings_;
    chooseTurnKey(settings_, *place == SettingsPlace::turnLeft, virtualKey);
    // The comparison tells a key that was taken from one that left the settings as they were.
    return !(settings_ == was);
}

ui::SettingsView SettingsPanel::view(int highlightedPlace) const
{
    const int choosing = choosing_ ? static_cast<int>(*choosing_) : -1;
    ui::SettingsView out{settings_.musicVolume, settings_.effectsVolume, keyCap(settings_.turnLeftKey),
                         keyCap(settings_.turnRightKey), std::string(i18n::language().row().ownName)};
    out.highlighted = highlightedPlace;
    out.choosing = choosing;
    return out;
}

std::string keyCap(int virtualKey)
{
    switch (virtualKey) {
    case vk::left: return "←";
    case vk::right: return "→";
    case vk::up: return "↑";
    case vk::down: return "↓";
    default: return turnKeyName(virtualKey);
    }
}

} // namespace kobrlin
