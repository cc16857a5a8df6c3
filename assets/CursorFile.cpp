#include "assets/CursorFile.h"

#include "assets/DataFile.h"

#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kobrlin {

namespace {

// Icon directories cannot name anything larger; bigger claims inside an image are lies.
constexpr int kMaxSide = 256;
constexpr size_t kMaxFileBytes = 4u << 20;
// A broken best entry falls back to the next best, but only a few times: a directory of
// 65535 entries that all point at the same damaged image must not take minutes.
constexpr size_t kMaxAttempts = 8;

using Bytes = std::span<const uint8_t>;

uint16_t u16(Bytes b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t u32(Bytes b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

struct Entry {
    int width = 0;
    int height = 0;
    uint16_t planes = 0;   // hot spot x in a cursor
    uint16_t bitCount = 0; // hot spot y in a cursor
    Bytes data;
    size_t index = 0;
};

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    // See-through pixels carry no colour, so equal pictures compare equal.
    if (a == 0)
        return 0;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

#ifdef __EMSCRIPTEN__
// The page's icon and cursor are bitmaps, built in: its code carries no PNG decoder (37 KB
// gzipped before the menu), so a PNG entry there is one it cannot show.
std::optional<Image> decodePng(Bytes)
{
    return std::nullopt;
}
#else
std::optional<Image> decodePng(Bytes data)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size()))
        return std::nullopt;
    if (png.width < 1 || png.height < 1 || png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, buffer.data(), 0, nullptr))
        return std::nullopt;

    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint8_t* p = &buffer[i * 4];
        image.pixels[i] = argb(p[3], p[2], p[1], p[0]);
    }
    return image;
}
#endif

std::optional<Image> decodeDib(Bytes data)
{
    if (data.size() < 40)
        return std::nullopt;
    const uint32_t headerSize = u32(data, 0);
    const int32_t width = static_cast<int32_t>(u32(data, 4));
    const int32_t doubledHeight = static_cast<int32_t>(u32(data, 8));
    const uint16_t bpp = u16(data, 14);
    const uint32_t compression = u32(data, 16);
    const uint32_t coloursUsed = u32(data, 32);

    if (headerSize < 40 || headerSize > data.size() || compression != 0)
        return std::nullopt;
    // The height counts the colour rows and the mask rows; top-down images do not exist here.
    if (width < 1 || width > kMaxSide || doubledHeight < 2 || doubledHeight % 2 != 0 || doubledHeight / 2 > kMaxSide)
        return std::nullopt;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return std::nullopt;
    if (coloursUsed > 256)
        return std::nullopt;
    const int height = doubledHeight / 2;

    // Deep images may still carry an optimisation palette; it only has to be skipped.
    size_t paletteSize = coloursUsed;
    if (bpp <= 8 && paletteSize == 0)
        paletteSize = size_t{1} << bpp;
    const size_t paletteAt = headerSize;
    const size_t pixelsAt = paletteAt + paletteSize * 4;
    const size_t colourStride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t maskAt = pixelsAt + colourStride * height;
    if (maskAt > data.size())
        return std::nullopt;
    const bool maskPresent = maskAt + maskStride * height <= data.size();

    std::vector<uint32_t> palette(paletteSize);
    for (size_t i = 0; i < paletteSize; ++i) {
        const uint8_t* p = &data[paletteAt + i * 4];
        palette[i] = argb(255, p[2], p[1], p[0]);
    }
    const auto paletteColour = [&](size_t index) { return index < palette.size() ? palette[index] : 0xFF000000u; };

    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &data[pixelsAt + colourStride * (height - 1 - y)];
        uint32_t* out = &image.pixels[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            switch (bpp) {
            case 1: out[x] = paletteColour((row[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: out[x] = paletteColour((row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F); break;
            case 8: out[x] = paletteColour(row[x]); break;
            case 24: out[x] = argb(255, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
            default: {
                const uint8_t* p = &row[x * 4];
                anyAlpha = anyAlpha || p[3] != 0;
                // Opaque until we know whether the alpha channel is used at all; if it is
                // not, the mask decides.
                out[x] = argb(p[3] == 0 ? 255 : p[3], p[2], p[1], p[0]);
                break;
            }
            }
        }
    }

    if (bpp == 32 && anyAlpha) {
        // The alpha channel rules; the mask is only the fallback for old viewers.
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = &data[pixelsAt + colourStride * (height - 1 - y)];
            for (int x = 0; x < width; ++x)
                if (row[x * 4 + 3] == 0)
                    image.pixels[static_cast<size_t>(y) * width + x] = 0;
        }
        return image;
    }

    if (!maskPresent)
        return std::nullopt;
    // A set mask bit shows the screen through; an inverting pixel (mask set, colour not
    // black) cannot be drawn by a colour cursor and becomes see-through as well.
    for (int y = 0; y < height; ++y) {
        const uint8_t* mask = &data[maskAt + maskStride * (height - 1 - y)];
        for (int x = 0; x < width; ++x)
            if ((mask[x / 8] >> (7 - x % 8)) & 1)
                image.pixels[static_cast<size_t>(y) * width + x] = 0;
    }
    return image;
}

std::optional<Image> decodeEntry(const Entry& entry)
{
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (entry.data.size() >= 8 && std::memcmp(entry.data.data(), kPngSignature, 8) == 0)
        return decodePng(entry.data);
    return decodeDib(entry.data);
}

std::optional<CursorImage> read(Bytes bytes, int wantedSize)
{
    if (bytes.size() < 6 || u16(bytes, 0) != 0)
        return std::nullopt;
    const uint16_t type = u16(bytes, 2);
    const size_t count = u16(bytes, 4);
    if ((type != 1 && type != 2) || count == 0 || 6 + count * 16 > bytes.size())
        return std::nullopt;

    std::vector<Entry> entries;
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 6 + i * 16;
        const uint64_t size = u32(bytes, at + 8);
        const uint64_t offset = u32(bytes, at + 12);
        if (size == 0 || offset + size > bytes.size())
            continue;
        Entry entry;
        entry.width = bytes[at] == 0 ? 256 : bytes[at];
        entry.height = bytes[at + 1] == 0 ? 256 : bytes[at + 1];
        entry.planes = u16(bytes, at + 4);
        entry.bitCount = u16(bytes, at + 6);
        entry.data = bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(size));
        entry.index = i;
        entries.push_back(entry);
    }

    if (wantedSize <= 0)
        wantedSize = 32;
    // Closest first; of two equally close, the larger scales down better; then file order.
    const auto distance = [&](const Entry& e) {
        return std::abs(e.width - wantedSize) + std::abs(e.height - wantedSize);
    };
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (distance(a) != distance(b))
            return distance(a) < distance(b);
        return a.width + a.height > b.width + b.height;
    });

    for (size_t i = 0; i < entries.size() && i < kMaxAttempts; ++i) {
        std::optional<Image> image = decodeEntry(entries[i]);
        if (!image)
            continue;
        CursorImage cursor;
        if (type == 2) {
            cursor.hotX = std::min<int>(entries[i].planes, image->width - 1);
            cursor.hotY = std::min<int>(entries[i].bitCount, image->height - 1);
        }
        cursor.image = std::move(*image);
        return cursor;
    }
    return std::nullopt;
}

} // namespace

std::optional<CursorImage> readCursor(std::span<const uint8_t> bytes, int wantedSize)
{
    try {
        return read(bytes, wantedSize);
    } catch (...) {
        // Only allocation can throw here; a cursor is optional, so that is "no cursor" too.
        return std::nullopt;
    }
}

std::optional<CursorImage> readCursorFile(const std::string& path)
{
    try {
        std::string bytes;
        if (readDataFile(path, kMaxFileBytes, bytes) != DataFileStatus::ok)
            return std::nullopt;
        return readCursor(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace kobrlin
