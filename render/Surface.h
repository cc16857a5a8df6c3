#pragma once
// The playfield surface: a pixel buffer of our own, 32-bit ARGB8888, and the three drawing
// operations the composition relies on. Pure: knows nothing of SDL. Window thread only.
#include "assets/Image.h"

#include <cstdint>
#include <vector>

namespace kobrlin::render {

// Where the window shows the playfield (DXDraw1), in client pixels, and its size.
constexpr int kPlayfieldLeft = 72;
constexpr int kPlayfieldTop = 33;
constexpr int kPlayfieldWidth = 425;
constexpr int kPlayfieldHeight = 296;

struct Rect { // left, top, right, bottom; right and bottom excluded
    int left = 0, top = 0, right = 0, bottom = 0;
};

class Surface {
public:
    explicit Surface(int width = kPlayfieldWidth, int height = kPlayfieldHeight);
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t* pixels() { return pixels_.data(); }
    const uint32_t* pixels() const { return pixels_.data(); }
    uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

void fillSurface(Surface& surface, uint32_t value);
void drawSprite(Surface& surface, const Sprite& sprite, int x, int y);
void drawSpriteBlended(Surface& surface, const Sprite& sprite, Rect rect, int opacity);

} // namespace kobrlin::render
