#include "platform/SettingsPlace.h"

#include "base/DataPaths.h"

namespace kobrlin::platform {

// Kept in the browser's storage with the record (platform/WebHost.cpp), so a reload remembers it.
std::filesystem::path settingsPath()
{
    return data::kPageSettingsPath;
}

} // namespace kobrlin::platform
