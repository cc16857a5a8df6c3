#include "platform/SettingsPlace.h"

#include <cstdlib>

#ifdef _WIN32
#include <objbase.h>
#include <shlobj.h>
#endif

namespace kobrlin::platform {

namespace {

#ifndef _WIN32
std::filesystem::path fromEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}
#else
// The folder as wide characters: %APPDATA% through the ANSI code page turns a user "Jiří" into
// "Jiøí" or "Jirí", a folder that is not the user's.
std::filesystem::path roamingAppData()
{
    PWSTR wide = nullptr;
    std::filesystem::path folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &wide) == S_OK && wide)
        folder = std::filesystem::path(wide);
    CoTaskMemFree(wide);
    return folder;
}
#endif

} // namespace

std::filesystem::path settingsPath()
{
#ifdef _WIN32
    std::filesystem::path base = roamingAppData();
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
