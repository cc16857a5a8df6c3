#pragma once
// What a player sets for themself: the music's and the effects' volume, off to full in steps
// (full, the default, is the level the game was balanced at), and the keys that turn Santa (the
// arrows by default). Turn keys are the arrows, a letter or a digit, never one of the game's own
// keys (P, M and the rest) and never both the same. The language is a row of the language table,
// or none: the system's, as at a first start. Pure; any thread.
#include "i18n/Language.h"

#include <optional>
#include <string>
#include <string_view>

namespace kobrlin {

struct PlayerSettings {
    static constexpr int kFullVolume = 10;
    int musicVolume = kFullVolume;
    int effectsVolume = kFullVolume;
    int turnLeftKey = 37;  // vk::left
    int turnRightKey = 39; // vk::right
    std::optional<i18n::Language> language = {};

    bool operator==(const PlayerSettings&) const = default;
};

// Whether the key may turn Santa.
bool canTurnWith(int virtualKey);
// The key's name in settings.ini ("left", "right", "up", "down", a letter or a digit); empty for
// a key that cannot turn.
std::string turnKeyName(int virtualKey);
std::optional<int> turnKeyFromName(std::string_view name);
// The key as the round hears it: a turn key becomes the arrow of its direction; the arrows
// still turn as they are unless one was given to the other direction.
int asRoundKey(const PlayerSettings& settings, int virtualKey);
// The turn key chosen for one direction: the other direction's key moves over to the key that
// was this one's, so that the two stay apart. False, and nothing changes, for a key that
// cannot turn.
bool chooseTurnKey(PlayerSettings& settings, bool left, int virtualKey);

} // namespace kobrlin
