#pragma once
// Where this platform keeps the remembered settings: $XDG_CONFIG_HOME/kobrlin/settings.ini
// (~/.config when unset) on Linux, %APPDATA%\kobrlin\settings.ini on Windows, data/settings.ini
// in the browser, which keeps it in its storage with the record. Window thread only.
#include "app/UserSettings.h"

#include <memory>

namespace kobrlin::platform {

// The settings file's path; empty when the environment names no home for it.
std::filesystem::path settingsPath();
// The store for this platform; null when there is nowhere to keep settings.
std::unique_ptr<SettingsStore> openSettingsStore();

} // namespace kobrlin::platform
