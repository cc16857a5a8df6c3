#include "platform/SettingsPlace.h"

#include <objbase.h>
#include <shlobj.h>

namespace kobrlin::platform {

// The folder as wide characters: %APPDATA% through the ANSI code page turns a user "Jiří" into
// "Jiøí" or "Jirí", a folder that is not the user's.
std::filesystem::path settingsPath()
{
    PWSTR wide = nullptr;
    std::filesystem::path folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &wide) == S_OK && wide)
        folder = std::filesystem::path(wide);
    CoTaskMemFree(wide);
    if (folder.empty())
        return {};
    return folder / "kobrlin" / "settings.ini";
}

} // namespace kobrlin::platform
