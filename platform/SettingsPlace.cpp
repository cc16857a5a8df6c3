/*
 * Builds a file-backed settings store on the path settingsPath() names, or null without one.
 */
#include "platform/SettingsPlace.h"

namespace kobrlin::platform {

std::unique_ptr<SettingsStore> openSettingsStore()
{
    const std::filesystem::path path = settingsPath();
    if (path.empty())
        return nullptr;
    return std::make_unique<SettingsFile>(path);
}

} // namespace kobrlin::platform
