#include "platform/SettingsPlace.h"

#include <cstdlib>

namespace kobrlin::platform {

namespace {

std::filesystem::path fromEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

} // namespace

std::filesystem::path settingsPath()
{
#ifdef _WIN32
    std::filesystem::path base = fromEnv("APPDATA");
#else
    // XDG: a relative XDG_CONFIG_HOME is invalid and ignored.
    std::filesystem::path base = fromEnv("XDG_CONFIG_HOME");
    if (base.empty() || base.is_relative()) {
        const std::filesystem::path home = fromEnv("HOME");
        base = home.empty() ? std::filesystem::path() : home / ".config";
    }
#endif
    if (base.empty())
        return {};
    return base / "kobrlin" / "settings.ini";
}

std::unique_ptr<SettingsStore> openSettingsStore()
{
    const std::filesystem::path path = settingsPath();
    if (path.empty())
        return nullptr;
    return std::make_unique<SettingsFile>(path);
}

} // namespace kobrlin::platform
