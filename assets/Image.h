#pragma once
// A decoded picture: 32-bit pixels 0xAARRGGBB (ARGB8888), row-major, no padding.
#include "base/AssetIds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kobrlin {

constexpr uint32_t kKeyGreen = 0xFF00FF00u; // pure green see-through colour of the sprites

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A playfield sprite as the composition draws it. Pixels already in the playfield's format,
// so drawing converts nothing. Colour keys compare the RGB bits only.
struct Sprite {
    std::string name;
    Image image;
    bool transparent = true;
    uint32_t transparentColor = kKeyGreen;
};

// The playfield's sprites by id.
class SpriteBook {
public:
    virtual ~SpriteBook() = default;
    virtual const Sprite& sprite(SpriteId id) const = 0;
};

} // namespace kobrlin
