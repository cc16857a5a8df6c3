#pragma once
// The asset files built into the program (cmake/EmbedAssets.cmake generates the definitions).
// Read-only data, any thread.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kobrlin {

// The bytes of an embedded file by its path under assets/ ("sprites/namesti.bmp"); empty
// when no such file is embedded.
std::span<const uint8_t> embeddedAsset(std::string_view path);

// Every embedded path, sorted.
std::vector<std::string_view> embeddedAssetPaths();

} // namespace kobrlin
