/*
 * Blends straight-alpha ARGB pixels in software and builds rounded boxes and outlined lettering
 * from them. Everything that is laid over something else goes through blendOver, one pixel at a
 * time. Shapes and outlines start as a coverage from 0 to 1, which withAlpha turns into the alpha
 * of a colour. The boxes and texts come back as images of their own, and blendImage then puts them
 * on a layer.
 */
#include "ui/Lettering.h"

#include <algorithm>
#include <cmath>

namespace kobrlin::ui {

uint32_t blendOver(uint32_t src, uint32_t dst)
{
    const uint32_t sa = src >> 24;
    if (sa == 255)
        return src;
    if (sa == 0)
        return dst;
    // Over an opaque target the result stays opaque: sa 128 and da 255 give 128 + 255 * 127 / 255
    // = 255. A channel going from 0 towards 255 then becomes 128.
    const uint32_t da = dst >> 24;
    // out = src + dst * (1 - sa), in straight alpha.
    const uint32_t outA = sa + da * (255 - sa) / 255;
    if (outA == 0)
        return 0;
    auto channel = [&](int shift) {
        const uint32_t s = (src >> shift) & 0xFF;
        const uint32_t d = (dst >> shift) & 0xFF;
        // Straight alpha: each colour is weighted by its own alpha, and the sum is divided by the
        // resulting alpha again. The factor 255 keeps it all in whole numbers.
        return (s * sa * 255 + d * da * (255 - sa)) / (outA * 255);
    };
    return (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void blendImage(Image& target, const Image& image, int x, int y)
{
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + image.width, target.width), y1 = std::min(y + image.height, target.height);
    for (int row = y0; row < y1; ++row) {
        // Where the image starts left of or above the target, the hidden part is skipped in the
        // source too: x = -3 starts at its column 3.
        const uint32_t* src = image.pixels.data() + static_cast<size_t>(row - y) * image.width + (x0 - x);
        uint32_t* dst = target.pixels.data() + static_cast<size_t>(row) * target.width + x0;
        for (int col = x0; col < x1; ++col, ++src, ++dst)
            *dst = blendOver(*src, *dst);
    }
}

void tintRect(Image& target, int x, int y, int w, int h, uint32_t colour)
{
    // Clipped as in blendImage. The tint mixes with what is there, so a second call over the same
    // pixels tints them again.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, target.width), y1 = std::min(y + h, target.height);
    for (int row = y0; row < y1; ++row) {
        uint32_t* dst = target.pixels.data() + static_cast<size_t>(row) * target.width;
        for (int col = x0; col < x1; ++col)
            dst[col] = blendOver(colour, dst[col]);
    }
}

namespace {

// Distance from the pixel centre to the rounded rectangle's edge: negative inside.
float roundedDistance(int px, int py, int w, int h, int radius)
{
    const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(py) + 0.5f;
    const float r = static_cast<float>(radius);
    // The nearest point of the inner rectangle that holds the corner circles' centres. The radius
    // must be at most half of each side, or the clamp's bounds would cross; roundedBox limits it
    // first.
    const float cx = std::clamp(x, r, static_cast<float>(w) - r);
    const float cy = std::clamp(y, r, static_cast<float>(h) - r);
    const float dx = x - cx, dy = y - cy;
    if (dx == 0.0f && dy == 0.0f) // the straight part: distance to the nearest side
        return -std::min({x, y, static_cast<float>(w) - x, static_cast<float>(h) - y});
    // For radius 6 the pixel (0, 0) has its centre 5.5 from the circle's on both axes: 7.78 - 6 =
    // 1.78, so it lies outside.
    return std::sqrt(dx * dx + dy * dy) - r;
}

uint32_t withAlpha(uint32_t colour, float coverage)
{
    // Scales the colour's own alpha, so a translucent colour stays translucent at full coverage:
    // alpha 90 at coverage 0.5 gives 45.
    const auto a = static_cast<uint32_t>(std::lround(std::clamp(coverage, 0.0f, 1.0f) * ((colour >> 24) & 0xFF)));
    return (a << 24) | (colour & 0xFFFFFFu);
}

} // namespace

Image roundedBox(int w, int h, int radius, int border, uint32_t fill, uint32_t borderColour)
{
    Image out;
    out.width = std::max(0, w);
    out.height = std::max(0, h);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    radius = std::clamp(radius, 0, std::min(w, h) / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const float d = roundedDistance(x, y, w, h, radius);
            // Coverage falls from 1 to 0 over one pixel across the edge. With a border of 2, the
            // outermost pixel of a straight side has d = -0.5: outer is 1 and inner is -1, so it
            // is all border. The third pixel in has d = -2.5 and inner 1, so it is all fill.
            const float outer = 0.5f - d;                                // coverage of the whole box
            const float inner = 0.5f - (d + static_cast<float>(border)); // coverage of the fill
            uint32_t p = withAlpha(borderColour, outer);
            if (inner > 0.0f)
                p = blendOver(withAlpha(fill, inner), p);
            out.pixels[static_cast<size_t>(y) * out.width + x] = p;
        }
    return out;
}

Image outlinedText(TextRasterizer& text, const FontSpec& font, const std::string& utf8, uint32_t fill, uint32_t outline,
                   int outlinePx)
{
    const Image glyphs = text.render(font, utf8, fill);
    Image out;
    if (glyphs.width == 0 || glyphs.height == 0)
        return out;
    const int r = std::max(0, outlinePx);
    out.width = glyphs.width + 2 * r;
    out.height = glyphs.height + 2 * r;
    // The outline's coverage: the glyphs' coverage spread over a disc of radius r.
    std::vector<uint8_t> spread(static_cast<size_t>(out.width) * out.height, 0);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // The extra r rounds the disc out a little: for r = 2 the limit is 6, which takes the
            // offset (1, 2) and leaves out (2, 2).
            if (dx * dx + dy * dy > r * r + r)
                continue;
            for (int y = 0; y < glyphs.height; ++y)
                for (int x = 0; x < glyphs.width; ++x) {
                    const auto a = static_cast<uint8_t>(glyphs.at(x, y) >> 24);
                    // The margin of r on each side keeps every shifted position inside the buffer.
                    // The strongest coverage wins; a sum would overflow the byte where shifted
                    // copies overlap.
                    uint8_t& s = spread[static_cast<size_t>(y + r + dy) * out.width + (x + r + dx)];
                    s = std::max(s, a);
                }
        }
    out.pixels.resize(spread.size());
    for (size_t i = 0; i < spread.size(); ++i)
        out.pixels[i] = withAlpha(outline, static_cast<float>(spread[i]) / 255.0f);
    // The glyphs go on last, so their soft edges mix with the outline and not with the background.
    for (int y = 0; y < glyphs.height; ++y)
        for (int x = 0; x < glyphs.width; ++x) {
            uint32_t& p = out.pixels[static_cast<size_t>(y + r) * out.width + (x + r)];
            p = blendOver(glyphs.at(x, y), p);
        }
    return out;
}

} // namespace kobrlin::ui
