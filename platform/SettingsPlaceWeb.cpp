#include "platform/SettingsPlace.h"

#include "base/DataPaths.h"

namespace kobrlin::platform {

// The page keeps what the game writes under data/ in the browser's storage (platform/WebPage.h).
std::filesystem::path settingsPath()
{
    return data::kWebSettingsPath;
}

} // namespace kobrlin::platform
