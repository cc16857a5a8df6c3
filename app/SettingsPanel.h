#pragma once
// The settings card beside the help panel: the player's language, volumes and turn keys, changed
// by the card's places (a click, a tap, or Enter on the keys' highlight; the pad's A is Enter). An
// arrow chooses the language before or after the one spoken; a minus or a plus moves a volume one step; a turn key's
// cap waits for the next key, which becomes that turn's key (Escape, or a key that cannot turn, leaves it as it was).
// Window thread only.
#include "app/PlayerSettings.h"
#include "ui/Buttons.h"
#include "ui/SettingsCard.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace kobrlin {

class SettingsPanel {
public:
    const PlayerSettings& settings() const { return settings_; }
    void set(const PlayerSettings& settings)
    {
        settings_ = settings;
        ++revision_;
    }

    // A place of the card was clicked (its action); true when the settings changed.
    bool act(ui::Action action);
    // Waiting for a turn key: the next key press is the card's.
    bool choosing() const { return choosing_.has_value(); }
    // The key pressed while choosing; true when the settings changed. Ends the choosing.
    bool key(int virtualKey);
    // The card went away: no key is awaited any more.
    void hidden()
    {
        if (choosing_)
            ++revision_;
        choosing_.reset();
    }
    // The language the player chose on the card since the last call, once (a kept language
    // that --lang overrode for this run is not a choice).
    std::optional<i18n::Language> takeChosenLanguage() { return std::exchange(chosenLanguage_, std::nullopt); }
    // Goes up with every change the card shows (a volume, a key, a cap awaiting its key).
    uint64_t revision() const { return revision_; }

    ui::SettingsView view(int highlightedPlace) const;

private:
    PlayerSettings settings_;
    std::optional<ui::SettingsPlace> choosing_;
    std::optional<i18n::Language> chosenLanguage_;
    uint64_t revision_ = 0;
};

// The key cap's text: an arrow, a letter or a digit.
std::string keyCap(int virtualKey);

} // namespace kobrlin
