/*
 * Decides which keys may turn Santa, converts them to and from their names in the settings, and
 * maps the chosen ones to the arrows the round understands. Naming, parsing and choosing all ask
 * canTurnWith, so a key it refuses has no name and cannot be chosen. Letters and digits are their
 * own character codes.
 */
#include "app/PlayerSettings.h"

#include "base/VirtualKeys.h"

#include <cctype>

namespace kobrlin {

// The header writes the default keys as bare numbers; the build stops here if they and the vk
// names part.
static_assert(PlayerSettings{}.turnLeftKey == vk::left && PlayerSettings{}.turnRightKey == vk::right);

bool canTurnWith(int virtualKey)
{
    if (virtualKey == vk::left || virtualKey == vk::right || virtualKey == vk::up || virtualKey == vk::down)
        return true;
    if (virtualKey >= '0' && virtualKey <= '9')
        return true;
    // M and P are the music switch and the pause.
    return virtualKey >= 'A' && virtualKey <= 'Z' && virtualKey != vk::m && virtualKey != vk::p;
}

std::string turnKeyName(int virtualKey)
{
    if (!canTurnWith(virtualKey))
        return {};
    switch (virtualKey) {
    case vk::left: return "left";
    case vk::right: return "right";
    case vk::up: return "up";
    case vk::down: return "down";
    default: return std::string(1, static_cast<char>(virtualKey));
    }
}

std::optional<int> turnKeyFromName(std::string_view name)
{
    for (int key : {vk::left, vk::right, vk::up, vk::down})
        if (name == turnKeyName(key))
            return key;
    if (name.size() == 1) {
        // Lower case is accepted: "a" becomes 65, the key A. The cast matters because toupper is
        // undefined for a negative char.
        const int key = std::toupper(static_cast<unsigned char>(name[0]));
        if (canTurnWith(key))
            return key;
    }
    return std::nullopt;
}

int asRoundKey(const PlayerSettings& settings, int virtualKey)
{
    if (virtualKey == settings.turnLeftKey)
        return vk::left;
    if (virtualKey == settings.turnRightKey)
        return vk::right;
    return virtualKey;
}

bool chooseTurnKey(PlayerSettings& settings, bool left, int virtualKey)
{
    if (!canTurnWith(virtualKey))
        return false;
    int& mine = left ? settings.turnLeftKey : settings.turnRightKey;
    int& other = left ? settings.turnRightKey : settings.turnLeftKey;
    // The other direction must take the old key before mine is overwritten. With left 37 and right
    // 39, choosing 39 for left makes right 37 and then left 39.
    if (other == virtualKey)
        other = mine;
    mine = virtualKey;
    return true;
}

} // namespace kobrlin
