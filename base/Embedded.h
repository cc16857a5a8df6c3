#pragma once
// The asset files built into the program (cmake/EmbedAssets.cmake generates the definitions).
// Read-only data, any thread. In the browser the sprites, the lettered pictures and most effects
// arrive later, beside the program (kAssetsArriveLater): looked up there on the window thread.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kobrlin {

// The bytes of an embedded file by its path under assets/ ("sprites/namesti.bmp"); empty
// when no such file is embedded.
std::span<const uint8_t> embeddedAsset(std::string_view path);

// Whether some asset files come after start-up: a file missing now may be there later.
#ifdef __EMSCRIPTEN__
inline constexpr bool kAssetsArriveLater = true;
#else
inline constexpr bool kAssetsArriveLater = false;
#endif

// Every embedded path, sorted.
std::vector<std::string_view> embeddedAssetPaths();

} // namespace kobrlin
