#include "render/Surface.h"

#include <algorithm>
#include <cstring>

namespace kobrlin::render {

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kOpaqueAlpha = 0xFF000000u;

// The colour key ignores the alpha byte: decoders disagree on it, the picture does not.
inline bool isKey(uint32_t pixel, uint32_t key)
{
    return ((pixel ^ key) & kRgbMask) == 0;
}

// Red and blue share one multiply, green gets its own; no lane can carry into the next because
// s*A + d*(255-A) never exceeds 255*255. Exactly (s*A + d*(255-A)) / 256 per channel.
inline uint32_t mix(uint32_t s, uint32_t d, uint32_t a, uint32_t inv)
{
    const uint32_t rb = (((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * inv) >> 8) & 0x00FF00FFu;
    const uint32_t g = (((s & 0x0000FF00u) * a + (d & 0x0000FF00u) * inv) >> 8) & 0x0000FF00u;
    return kOpaqueAlpha | rb | g;
}

// Bytes are mixed in 16-bit lanes (the sum fits exactly), which plain SSE2 multiplies eight
// at a time; 32-bit lane multiplies would need SSE4.1 and leave the loop scalar.
constexpr int kBlendChunk = 64;

void mixBytes(unsigned char* out, const unsigned char* s, const unsigned char* d, int count, uint16_t a)
{
    const uint16_t inv = static_cast<uint16_t>(255 - a);
    for (int k = 0; k < count; ++k)
        out[k] = static_cast<unsigned char>(static_cast<uint16_t>(s[k] * a + d[k] * inv) >> 8);
}

bool hasPixels(const Image& image)
{
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() >= static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
}

// One span of the blend, source pixels already contiguous: mix in chunks on the stack, then
// pick per pixel between the mix and the untouched surface.
void blendSpan(uint32_t* dst, const uint32_t* src, int count, bool keyed, uint32_t key, uint32_t a)
{
    uint32_t mixed[kBlendChunk];
    for (int done = 0; done < count; done += kBlendChunk) {
        const int n = std::min(kBlendChunk, count - done);
        uint32_t* d = dst + done;
        const uint32_t* s = src + done;
        mixBytes(reinterpret_cast<unsigned char*>(mixed), reinterpret_cast<const unsigned char*>(s),
                 reinterpret_cast<const unsigned char*>(d), n * 4, static_cast<uint16_t>(a));
        if (keyed) {
            for (int i = 0; i < n; ++i)
                d[i] = isKey(s[i], key) ? d[i] : (mixed[i] | kOpaqueAlpha);
        } else {
            for (int i = 0; i < n; ++i)
                d[i] = mixed[i] | kOpaqueAlpha;
        }
    }
}

void copySpan(uint32_t* dst, const uint32_t* src, int count, bool keyed, uint32_t key)
{
    if (keyed) {
        for (int i = 0; i < count; ++i) {
            const uint32_t s = src[i];
            dst[i] = isKey(s, key) ? dst[i] : s;
        }
    } else {
        std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(uint32_t));
    }
}

} // namespace

Surface::Surface(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0u)
{
}

void fillSurface(Surface& surface, uint32_t value)
{
    const size_t count = static_cast<size_t>(surface.width()) * static_cast<size_t>(surface.height());
    // The C library's memset uses the widest stores the machine has; a byte-repeating value
    // (the black of every frame) can take it.
    if (value == (value & 0xFFu) * 0x01010101u)
        std::memset(surface.pixels(), static_cast<int>(value & 0xFFu), count * sizeof(uint32_t));
    else
        std::fill_n(surface.pixels(), count, value);
}

void drawSprite(Surface& surface, const Sprite& sprite, int x, int y)
{
    const Image& image = sprite.image;
    if (x > surface.width() || y > surface.height() || !hasPixels(image))
        return;

    // 64-bit edges: a position far off the surface must not overflow the clip.
    const int64_t srcLeft = x < 0 ? -static_cast<int64_t>(x) : 0;
    const int64_t srcTop = y < 0 ? -static_cast<int64_t>(y) : 0;
    const int64_t dstRight = std::min<int64_t>(static_cast<int64_t>(x) + image.width, surface.width());
    const int64_t dstBottom = std::min<int64_t>(static_cast<int64_t>(y) + image.height, surface.height());
    const int64_t dstLeft = std::max(x, 0);
    const int64_t dstTop = std::max(y, 0);
    if (dstLeft >= dstRight || dstTop >= dstBottom || srcLeft >= image.width || srcTop >= image.height)
        return;

    const int cols = static_cast<int>(dstRight - dstLeft);
    const int rows = static_cast<int>(dstBottom - dstTop);
    const size_t srcStride = static_cast<size_t>(image.width);
    const size_t dstStride = static_cast<size_t>(surface.width());
    const uint32_t* src = image.pixels.data() + static_cast<size_t>(srcTop) * srcStride + srcLeft;
    uint32_t* dst = surface.pixels() + static_cast<size_t>(dstTop) * dstStride + dstLeft;
    if (!sprite.transparent && static_cast<size_t>(cols) == srcStride && srcStride == dstStride) {
        // Full-width opaque picture (the background): the rows are one block on both sides.
        std::memcpy(dst, src, static_cast<size_t>(rows) * srcStride * sizeof(uint32_t));
        return;
    }
    for (int row = 0; row < rows; ++row, src += srcStride, dst += dstStride)
        copySpan(dst, src, cols, sprite.transparent, sprite.transparentColor);
}

void drawSpriteBlended(Surface& surface, const Sprite& sprite, Rect rect, int opacity)
{
    const Image& image = sprite.image;
    if (opacity <= 0 || surface.width() <= 0 || surface.height() <= 0 || !hasPixels(image))
        return;
    const int64_t rectWidth = static_cast<int64_t>(rect.right) - rect.left;
    const int64_t rectHeight = static_cast<int64_t>(rect.bottom) - rect.top;
    if (rectWidth <= 0 || rectHeight <= 0)
        return;

    // 16.16 steps of the whole rectangle; clipping below must not change them.
    const int64_t stepX = static_cast<int64_t>(image.width) * 65536 / rectWidth;
    const int64_t stepY = static_cast<int64_t>(image.height) * 65536 / rectHeight;

    // Rectangle-relative range of columns and rows that land on the surface.
    const int64_t firstCol = std::max<int64_t>(0, -static_cast<int64_t>(rect.left));
    const int64_t endCol = std::min<int64_t>(rectWidth, static_cast<int64_t>(surface.width()) - rect.left);
    const int64_t firstRow = std::max<int64_t>(0, -static_cast<int64_t>(rect.top));
    const int64_t endRow = std::min<int64_t>(rectHeight, static_cast<int64_t>(surface.height()) - rect.top);
    if (firstCol >= endCol || firstRow >= endRow)
        return;

    const bool keyed = sprite.transparent;
    const uint32_t key = sprite.transparentColor;
    const bool opaque = opacity >= 255;
    const uint32_t a = opaque ? 255u : static_cast<uint32_t>(opacity);
    const size_t srcStride = static_cast<size_t>(image.width);
    const size_t dstStride = static_cast<size_t>(surface.width());
    const int cols = static_cast<int>(endCol - firstCol);
    uint32_t* dstRow = surface.pixels() + static_cast<size_t>(rect.top + firstRow) * dstStride +
                       static_cast<size_t>(rect.left + firstCol);

    if (stepX == 65536 && stepY == 65536) {
        // Sprite and rectangle of one size: contiguous spans, no sampling.
        const uint32_t* srcRow = image.pixels.data() + static_cast<size_t>(firstRow) * srcStride + firstCol;
        for (int64_t row = firstRow; row < endRow; ++row, srcRow += srcStride, dstRow += dstStride) {
            if (opaque)
                copySpan(dstRow, srcRow, cols, keyed, key);
            else
                blendSpan(dstRow, srcRow, cols, keyed, key, a);
        }
        return;
    }

    const uint32_t inv = 255 - a;
    for (int64_t row = firstRow; row < endRow; ++row, dstRow += dstStride) {
        const uint32_t* srcRow = image.pixels.data() + static_cast<size_t>((row * stepY) >> 16) * srcStride;
        int64_t pos = firstCol * stepX;
        for (int i = 0; i < cols; ++i, pos += stepX) {
            const uint32_t s = srcRow[pos >> 16];
            if (keyed && isKey(s, key))
                continue;
            dstRow[i] = opaque ? s : mix(s, dstRow[i], a, inv);
        }
    }
}

} // namespace kobrlin::render
