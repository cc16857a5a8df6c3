/*
 * Builds the settings path from the environment alone, touching no disk: XDG_CONFIG_HOME first,
 * then HOME.
 */
#include "platform/SettingsPlace.h"

#include <cstdlib>

namespace kobrlin::platform {

std::filesystem::path settingsPath()
{
    const auto fromEnv = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset.
        return value && *value ? std::filesystem::path(value) : std::filesystem::path();
    };
    // XDG: a relative XDG_CONFIG_HOME is invalid and ignored.
    std::filesystem::path base = fromEnv("XDG_CONFIG_HOME");
    if (base.empty() || base.is_relative()) {
        const std::filesystem::path home = fromEnv("HOME");
        base = home.empty() ? std::filesystem::path() : home / ".config";
    }
    // Joining onto an empty base would give kobrlin/settings.ini, relative to the working
    // directory.
    if (base.empty())
        return {};
    return base / "kobrlin" / "settings.ini";
}

} // namespace kobrlin::platform
