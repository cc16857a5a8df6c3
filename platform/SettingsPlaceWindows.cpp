#include "platform/SettingsPlace.h"

#include <cstdlib>

namespace kobrlin::platform {

std::filesystem::path settingsPath()
{
    const char* appData = std::getenv("APPDATA");
    if (!appData || !*appData)
        return {};
    return std::filesystem::path(appData) / "kobrlin" / "settings.ini";
}

} // namespace kobrlin::platform
