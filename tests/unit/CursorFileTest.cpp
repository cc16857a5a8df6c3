// Cursor and icon reading: pictures built here bit by bit for every format the reader knows,
// damaged files that must give nullopt without reading out of bounds, and files written by
// icotool (tests/data/cursors/make_fixtures.py) checked against their source pictures.
#include "assets/CursorFile.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kobrlin {
namespace {

using Bytes = std::vector<uint8_t>;
using PixelFn = std::function<uint32_t(int x, int y)>; // ARGB, alpha 0 or 255 for masked depths

// Writes the low 16 bits in little-endian order, so 0x1234 becomes 34 12. The buffer must already
// reach at + 1, since nothing is appended.
void put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

// Little-endian like put16: 0x12345678 becomes 78 56 34 12. It overwrites in place, which also
// lets the damage cases patch single header fields of a finished file.
void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A palette big enough for the depth, each entry a distinct opaque colour.
std::vector<uint32_t> paletteFor(int bpp)
{
    std::vector<uint32_t> palette(size_t{1} << bpp);
    // The factors are odd, and an odd factor modulo 256 does not repeat within 256 steps. The
    // colours therefore stay distinct, and makeDib can turn a colour back into its index.
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0xFF000000u | static_cast<uint32_t>((i * 0x3B) & 0xFF) << 16 |
                     static_cast<uint32_t>((i * 0x71 + 5) & 0xFF) << 8 | static_cast<uint32_t>((i * 0x17) & 0xFF);
    if (bpp == 1)
        palette = {0xFF000000u, 0xFFFFFFFFu};
    return palette;
}

// A BITMAPINFOHEADER image with colour rows and AND mask, bottom-up. For palette depths
// `pixel` must return palette colours (or 0 for see-through).
Bytes makeDib(int width, int height, int bpp, const PixelFn& pixel, bool writeMask = true)
{
    const std::vector<uint32_t> palette = bpp <= 8 ? paletteFor(bpp) : std::vector<uint32_t>{};
    // Rows are padded to whole 32-bit units. A 24-bit row of 7 pixels has 21 bytes and takes 24,
    // and a 1-bit row of 13 pixels takes 4. The mask rows follow the same rule at one bit per
    // pixel.
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t pixelsAt = 40 + palette.size() * 4;
    const size_t maskAt = pixelsAt + stride * height;
    // The vector starts zeroed, so header fields not set below, row padding and the fourth byte of
    // palette entries are all 0, and the |= on bits further down works.
    Bytes b(maskAt + (writeMask ? maskStride * height : 0));
    put32(b, 0, 40);
    put32(b, 4, static_cast<uint32_t>(width));
    // The header height counts the colour rows and the mask rows together, so an 8-pixel picture
    // stores 16. It stays doubled even when the mask is left out.
    put32(b, 8, static_cast<uint32_t>(height * 2));
    put16(b, 12, 1);
    put16(b, 14, static_cast<uint32_t>(bpp));
    for (size_t i = 0; i < palette.size(); ++i) {
        b[40 + i * 4] = palette[i] & 0xFF;
        b[40 + i * 4 + 1] = (palette[i] >> 8) & 0xFF;
        b[40 + i * 4 + 2] = (palette[i] >> 16) & 0xFF;
    }
    for (int y = 0; y < height; ++y) {
        // Picture row 0 goes to the last stored row and the bottom row comes first. The mask below
        // is laid out the same way.
        uint8_t* row = &b[pixelsAt + stride * (height - 1 - y)];
        uint8_t* mask = writeMask ? &b[maskAt + maskStride * (height - 1 - y)] : nullptr;
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixel(x, y);
            const bool seeThrough = (c >> 24) == 0;
            // A set mask bit means see-through. At 32 bits the alpha byte carries that instead, so
            // the mask is left all zero and a test that needs it sets the bits itself.
            if (mask && seeThrough && bpp != 32)
                mask[x / 8] |= 0x80 >> (x % 8);
            if (bpp <= 8) {
                size_t index = 0;
                // A colour missing from the palette would give an index one past the end, which
                // does not fit the pixel's bits. See-through pixels keep index 0 and rely on the
                // mask.
                if (!seeThrough)
                    index = std::find(palette.begin(), palette.end(), c) - palette.begin();
                // The leftmost pixel sits in the highest bits: at 1 bit, x 0 is shifted by 7 and x
                // 7 by 0. At 4 bits, even x takes the upper half of the byte.
                if (bpp == 1)
                    row[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8));
                else if (bpp == 4)
                    row[x / 2] |= static_cast<uint8_t>(index << (x % 2 == 0 ? 4 : 0));
                else
                    row[x] = static_cast<uint8_t>(index);
            } else {
                uint8_t* p = &row[x * (bpp / 8)];
                p[0] = c & 0xFF;
                p[1] = (c >> 8) & 0xFF;
                p[2] = (c >> 16) & 0xFF;
                if (bpp == 32)
                    p[3] = c >> 24;
            }
        }
    }
    return b;
}

Bytes makePng(int width, int height, const PixelFn& pixel)
{
    std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixel(x, y);
            uint8_t* p = &bgra[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = (c >> 16) & 0xFF, p[3] = c >> 24;
        }
    png_image image;
    // libpng's simplified interface wants a zeroed struct with the version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    // The first write has no buffer and just reports the size needed. The second fills the buffer
    // and updates size to the bytes really written, which the final resize applies.
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, bgra.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, bgra.data(), 0, nullptr));
    out.resize(size);
    return out;
}

struct EntrySpec {
    int width; // as written in the directory byte: 256 is stored as 0
    int height;
    // The two fields share their place in the directory: a cursor (type 2) stores its hot spot
    // here, an icon (type 1) its planes and bit count.
    uint16_t planesOrHotX;
    uint16_t bitCountOrHotY;
    Bytes image;
};

// Lays out a 6-byte header, then 16 bytes per entry, then the images in entry order. With one
// entry the image starts at byte 22.
Bytes makeDirectory(uint16_t type, const std::vector<EntrySpec>& entries)
{
    Bytes b(6 + entries.size() * 16);
    put16(b, 2, type);
    put16(b, 4, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        // Kept as an index rather than a pointer, because appending an image can move the vector's
        // storage.
        const size_t at = 6 + i * 16;
        b[at] = static_cast<uint8_t>(entries[i].width & 0xFF);
        b[at + 1] = static_cast<uint8_t>(entries[i].height & 0xFF);
        put16(b, at + 4, entries[i].planesOrHotX);
        put16(b, at + 6, entries[i].bitCountOrHotY);
        put32(b, at + 8, static_cast<uint32_t>(entries[i].image.size()));
        // Must be taken before the insert: the current end of the buffer is where this entry's
        // image will begin.
        put32(b, at + 12, static_cast<uint32_t>(b.size()));
        b.insert(b.end(), entries[i].image.begin(), entries[i].image.end());
    }
    return b;
}

Bytes makeCursor(int width, int height, int hotX, int hotY, Bytes image)
{
    return makeDirectory(2,
                         {{width, height, static_cast<uint16_t>(hotX), static_cast<uint16_t>(hotY), std::move(image)}});
}

uint32_t patternFor(int bpp, int x, int y)
{
    // Punches see-through holes along slanted lines, for example at (0, 0), (7, 0) and (5, 1), so
    // a mask read with swapped axes or reversed bits gives a different picture.
    if ((x + 2 * y) % 7 == 0)
        return 0;
    if (bpp <= 8) {
        const std::vector<uint32_t> palette = paletteFor(bpp);
        // For palette depths the colour has to come from paletteFor, since makeDib searches that
        // same palette for it.
        return palette[static_cast<size_t>(x * 3 + y) % palette.size()];
    }
    // Alpha runs from 1 to 255 and is never 0, so a visible pixel cannot be mistaken for a
    // see-through one. The colour terms fit a byte for sizes up to 32, as 31 * 8 = 248.
    const uint32_t alpha = bpp == 32 ? static_cast<uint32_t>(1 + (x * 8 + y) % 255) : 255;
    return alpha << 24 | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8 | 0x80;
}

void expectPixels(const Image& image, int width, int height, const std::function<uint32_t(int, int)>& expected)
{
    // The sizes are asserted first because the loop below reads pixels by position. A failed
    // ASSERT leaves this helper only, and the calling test carries on.
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(width) * height);
    // Counts all the mismatches but prints the first three at most. The increment sits behind the
    // comparison, so matching pixels do not touch it.
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (image.at(x, y) != expected(x, y) && ++wrong <= 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << image.at(x, y)
                              << " != " << expected(x, y);
    EXPECT_EQ(wrong, 0);
}

// Odd widths check the row padding and the bit order within a byte.
struct DepthCase {
    int bpp;
    int width;
    int height;
};

class CursorDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(CursorDepth, DecodesColoursMaskAndHotSpot)
{
    const auto [depth, width, height] = GetParam();
    const int bpp = depth; // clang 14 cannot capture a structured binding
    const auto pattern = [bpp](int x, int y) { return patternFor(bpp, x, y); };
    // The hot spot is chosen unevenly, (16, 31) for a 32x32 picture, so reading the two
    // coordinates in the wrong order shows.
    auto cursor = readCursor(makeCursor(width, height, width / 2, height - 1, makeDib(width, height, bpp, pattern)));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->hotX, width / 2);
    EXPECT_EQ(cursor->hotY, height - 1);
    expectPixels(cursor->image, width, height, pattern);
}

INSTANTIATE_TEST_SUITE_P(AllDepths, CursorDepth,
                         testing::Values(DepthCase{1, 32, 32}, DepthCase{1, 13, 7}, DepthCase{4, 32, 32},
                                         DepthCase{4, 11, 9}, DepthCase{8, 32, 32}, DepthCase{8, 5, 3},
                                         DepthCase{24, 32, 32}, DepthCase{24, 7, 5}, DepthCase{32, 32, 32},
                                         DepthCase{32, 3, 2}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, giving "1bpp_13x7" for the second case.
                             return std::to_string(info.param.bpp) + "bpp_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(CursorFile, ThirtyTwoBitsWithoutAlphaUseTheMask)
{
    const auto colour = [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 0x10101 + y); };
    const auto seeThrough = [](int x, int y) { return x == y || x == 0; };
    // Colour bytes with alpha 0 everywhere, the shape in the mask only.
    Bytes dib = makeDib(16, 16, 32, [&](int x, int y) { return colour(x, y) & 0x00FFFFFFu; });
    // There is no palette at 32 bits, so the mask follows the 40-byte header and 16 * 16 * 4
    // colour bytes, at offset 1064. Its rows are 4 bytes each and bottom-up.
    const size_t maskAt = 40 + 16 * 16 * 4;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (seeThrough(x, y))
                dib[maskAt + 4 * (15 - y) + x / 8] |= 0x80 >> (x % 8);

    auto cursor = readCursor(makeCursor(16, 16, 0, 0, dib));
    ASSERT_TRUE(cursor.has_value());
    // Pixels outside the mask must come back opaque although their stored alpha is 0, and masked
    // ones must become 0 although their colour bytes are not.
    expectPixels(cursor->image, 16, 16, [&](int x, int y) { return seeThrough(x, y) ? 0u : colour(x, y); });
}

TEST(CursorFile, ThirtyTwoBitsWithAlphaNeedNoMask)
{
    const auto pattern = [](int x, int y) { return patternFor(32, x, y); };
    // The file ends right after the colour rows. Since the pattern has non-zero alpha, the reader
    // must accept it without the mask.
    auto cursor = readCursor(makeCursor(8, 8, 1, 1, makeDib(8, 8, 32, pattern, false)));
    ASSERT_TRUE(cursor.has_value());
    expectPixels(cursor->image, 8, 8, pattern);
}

TEST(CursorFile, PngEntry)
{
    const auto pattern = [](int x, int y) { return patternFor(32, x, y); };
    // A PNG holds no hot spot of its own, so 9 and 4 can only come from the directory entry.
    auto cursor = readCursor(makeCursor(32, 32, 9, 4, makePng(32, 32, pattern)));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->hotX, 9);
    EXPECT_EQ(cursor->hotY, 4);
    expectPixels(cursor->image, 32, 32, pattern);
}

TEST(CursorFile, IconHotSpotIsTheCorner)
{
    // In an icon these fields are planes and bit count, not a hot spot.
    const auto pattern = [](int x, int y) { return patternFor(24, x, y); };
    // Read as a hot spot, the 1 and 24 would give (1, 15) once pulled into the picture, so the
    // expected (0, 0) shows they were ignored.
    auto icon = readCursor(makeDirectory(1, {{16, 16, 1, 24, makeDib(16, 16, 24, pattern)}}));
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->hotX, 0);
    EXPECT_EQ(icon->hotY, 0);
    expectPixels(icon->image, 16, 16, pattern);
}

TEST(CursorFile, HotSpotOutsideThePictureIsPulledIn)
{
    // Both values exceed the last index of an 8x8 picture: 200 and 9 each become 7, so a bad hot
    // spot does not reject the cursor.
    auto cursor = readCursor(makeCursor(8, 8, 200, 9, makeDib(8, 8, 1, [](int, int) { return 0xFF000000u; })));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->hotX, 7);
    EXPECT_EQ(cursor->hotY, 7);
}

// Each size is a solid colour so the picked entry shows in the result.
uint32_t colourOfSize(int size)
{
    // Size 16 gives 0xFF102030 and size 32 gives 0xFF204060. At 256 the product runs into the
    // alpha byte, which is already full, leaving the still distinct 0xFF020300.
    return 0xFF000000u | static_cast<uint32_t>(size * 0x010203);
}

EntrySpec solidEntry(int size, bool png = false)
{
    const auto fill = [size](int, int) { return colourOfSize(size); };
    // The hot spot x is half the size, so it identifies the picked entry as well as the colour
    // does and shows that picture and hot spot come from the same entry.
    return {size, size, static_cast<uint16_t>(size / 2), 0,
            png ? makePng(size, size, fill) : makeDib(size, size, 24, fill)};
}

struct PickCase {
    std::vector<int> sizes;
    int wanted;
    int picked;
};

class CursorPick : public testing::TestWithParam<PickCase> {};

TEST_P(CursorPick, PicksTheClosestEntry)
{
    const PickCase& c = GetParam();
    std::vector<EntrySpec> entries;
    // Entries of 128 and above are stored as PNG, so the 256 cases also cover a directory that
    // mixes both image kinds.
    for (int size : c.sizes)
        entries.push_back(solidEntry(size, size >= 128));
    auto cursor = readCursor(makeDirectory(2, entries), c.wanted);
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->image.width, c.picked);
    EXPECT_EQ(cursor->image.at(0, 0), colourOfSize(c.picked));
    EXPECT_EQ(cursor->hotX, c.picked / 2);
}

// For 19, size 16 is 3 away and 24 is 5 away, so 16 wins. A wanted size of 0 is not matched by
// distance: 16 would be nearer, yet 32 is expected.
INSTANTIATE_TEST_SUITE_P(Sizes, CursorPick,
                         testing::Values(PickCase{{16, 48, 32, 24}, 32, 32}, PickCase{{16, 48, 32, 24}, 48, 48},
                                         PickCase{{16, 48, 32, 24}, 19, 16},
                                         // equally close: the larger one scales down better
                                         PickCase{{24, 40}, 32, 40}, PickCase{{16}, 32, 16},
                                         // a directory byte of 0 means 256
                                         PickCase{{32, 256}, 256, 256}, PickCase{{256, 32}, 32, 32},
                                         PickCase{{16, 32}, 0, 32}));

TEST(CursorFile, BrokenBestEntryFallsBackToTheNextBest)
{
    // Damages the image only; its directory entry still promises 32x32. The reader therefore
    // prefers it first and finds the fault on decoding. The other two are both 16 away from 32,
    // and the larger is expected.
    EntrySpec broken = solidEntry(32);
    put32(broken.image, 0, 7); // header size below 40
    auto cursor = readCursor(makeDirectory(2, {broken, solidEntry(48), solidEntry(16)}));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->image.width, 48);
}

TEST(CursorFile, EveryTruncationIsRejected)
{
    for (bool png : {false, true}) {
        const Bytes whole = makeDirectory(2, {solidEntry(8, png)});
        ASSERT_TRUE(readCursor(whole).has_value());
        // Covers each cut from an empty file to one byte short. The bitmap file is 22 + 40 + 192 +
        // 32 = 286 bytes, so the cuts fall in the directory, header, colour rows and mask.
        for (size_t length = 0; length < whole.size(); ++length) {
            // A heap copy of exactly this length, so AddressSanitizer sees any read past it.
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_FALSE(readCursor(cut).has_value()) << "png " << png << ", length " << length;
        }
    }
}

// The checksum PNG uses, worked bit by bit from the lowest bit up. 0u - (crc & 1) is all ones when
// that bit is set and 0 otherwise, so the polynomial is applied without a branch.
uint32_t crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A valid PNG whose header claims another size (CRC mended, so only the size is wrong).
Bytes pngClaiming(uint32_t width, uint32_t height)
{
    Bytes png = makePng(4, 4, [](int, int) { return 0xFF123456u; });
    const size_t ihdr = 8 + 8; // signature, then length and type of the first chunk
    for (int i = 0; i < 4; ++i) {
        // PNG numbers are big-endian, the reverse of put32, so the highest byte goes first. The
        // height follows 4 bytes after the width.
        png[ihdr + i] = (width >> (24 - 8 * i)) & 0xFF;
        png[ihdr + 4 + i] = (height >> (24 - 8 * i)) & 0xFF;
    }
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12. It is stored right after the data, at offset 29.
    const uint32_t crc = crc32(&png[12], 17);
    for (int i = 0; i < 4; ++i)
        png[ihdr + 13 + i] = (crc >> (24 - 8 * i)) & 0xFF;
    return png;
}

struct DamageCase {
    const char* name;
    std::function<void(Bytes&)> damage; // applied to a one-entry 8x8 24-bit cursor
};

class CursorDamage : public testing::TestWithParam<DamageCase> {};

// Offsets for a file with one entry: the directory entry starts at 6, with its image size at
// kEntry + 8 and image offset at kEntry + 12, and the image itself starts at 22.
constexpr size_t kEntry = 6;
constexpr size_t kDib = 6 + 16;

TEST_P(CursorDamage, IsRejected)
{
    Bytes file = makeDirectory(2, {solidEntry(8)});
    // Checks that the untouched file is accepted, so the rejection below can only come from the
    // damage.
    ASSERT_TRUE(readCursor(file).has_value());
    GetParam().damage(file);
    EXPECT_FALSE(readCursor(file).has_value());
}

// Swaps the picture of a one-entry file and corrects its size field. The stored offset needs no
// change, since the new image starts at kDib too.
void replaceImage(Bytes& file, const Bytes& image)
{
    file.resize(kDib);
    file.insert(file.end(), image.begin(), image.end());
    put32(file, kEntry + 8, static_cast<uint32_t>(image.size()));
}

// Header fields are patched relative to kDib: width at 4, doubled height at 8, bit count at 14,
// compression at 16 and palette count at 32. In OffsetPlusSizeWraps, 22 + 0xFFFFFFF0 is 6 in 32
// bits, so a plain sum would look in range. HeightBeyondTheData claims 200 rows of 24 bytes where
// 224 bytes follow the header, and PaletteBeyondTheData claims 256 * 4 = 1024 bytes there.
INSTANTIATE_TEST_SUITE_P(
    Damage, CursorDamage,
    testing::Values(DamageCase{"Reserved", [](Bytes& f) { put16(f, 0, 1); }},
                    DamageCase{"TypeThree", [](Bytes& f) { put16(f, 2, 3); }},
                    DamageCase{"NoEntries", [](Bytes& f) { put16(f, 4, 0); }},
                    DamageCase{"MoreEntriesThanTheFileHolds", [](Bytes& f) { put16(f, 4, 0xFFFF); }},
                    DamageCase{"OffsetPastTheEnd", [](Bytes& f) { put32(f, kEntry + 12, 0xFFFFFF00u); }},
                    DamageCase{"OffsetPlusSizeWraps", [](Bytes& f) { put32(f, kEntry + 8, 0xFFFFFFF0u); }},
                    DamageCase{"SizeZero", [](Bytes& f) { put32(f, kEntry + 8, 0); }},
                    DamageCase{"SizeOneBytePastTheEnd",
                               [](Bytes& f) { put32(f, kEntry + 8, static_cast<uint32_t>(f.size() - kDib + 1)); }},
                    DamageCase{"HeaderSizeSmall", [](Bytes& f) { put32(f, kDib, 12); }},
                    DamageCase{"HeaderSizeHuge", [](Bytes& f) { put32(f, kDib, 0x7FFFFFFF); }},
                    DamageCase{"WidthZero", [](Bytes& f) { put32(f, kDib + 4, 0); }},
                    DamageCase{"WidthNegative", [](Bytes& f) { put32(f, kDib + 4, 0xFFFFFFF8u); }},
                    DamageCase{"HeightZero", [](Bytes& f) { put32(f, kDib + 8, 0); }},
                    DamageCase{"HeightOdd", [](Bytes& f) { put32(f, kDib + 8, 15); }},
                    DamageCase{"TopDown", [](Bytes& f) { put32(f, kDib + 8, static_cast<uint32_t>(-16)); }},
                    DamageCase{"Huge", [](Bytes& f) { put32(f, kDib + 4, 65535), put32(f, kDib + 8, 131070); }},
                    DamageCase{"HeightBeyondTheData", [](Bytes& f) { put32(f, kDib + 8, 2 * 200); }},
                    DamageCase{"SixteenBits", [](Bytes& f) { put16(f, kDib + 14, 16); }},
                    DamageCase{"ZeroBits", [](Bytes& f) { put16(f, kDib + 14, 0); }},
                    DamageCase{"Compressed", [](Bytes& f) { put32(f, kDib + 16, 1); }},
                    DamageCase{"PaletteOfMillions", [](Bytes& f) { put32(f, kDib + 32, 1000000); }},
                    DamageCase{"PaletteBeyondTheData", [](Bytes& f) { put32(f, kDib + 32, 256); }},
                    DamageCase{"MaskMissing",
                               [](Bytes& f) {
                                   // Drops one 4-byte mask row and lowers the size field to match,
                                   // so the entry still fits the file and the short mask is what
                                   // has to be noticed.
                                   f.resize(f.size() - 4), put32(f, kEntry + 8, static_cast<uint32_t>(f.size() - kDib));
                               }},
                    DamageCase{"PngOfHugeClaim", [](Bytes& f) { replaceImage(f, pngClaiming(65535, 65535)); }},
                    DamageCase{"PngWiderThan256", [](Bytes& f) { replaceImage(f, pngClaiming(257, 4)); }},
                    DamageCase{"PngCorruptData",
                               [](Bytes& f) {
                                   Bytes png =
                                       makePng(8, 8, [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(x); });
                                   // The file ends with a 12-byte IEND chunk, preceded by the
                                   // 4-byte checksum of the image data, so the 20th byte from the
                                   // end is among the last four data bytes.
                                   png[png.size() - 20] ^= 0xFF; // inside the image data: its CRC no longer matches
                                   replaceImage(f, png);
                               }},
                    DamageCase{"PngSignatureOnly",
                               [](Bytes& f) {
                                   // Enough to be recognised as a PNG, but no chunk follows, so
                                   // the reader has to fail in decoding.
                                   replaceImage(f, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CursorFile, FileReading)
{
    EXPECT_FALSE(readCursorFile("/nonexistent/cursor.cur").has_value());
    // On Linux a folder can be opened for reading and only the read fails, so a successful open
    // alone does not mean there is a file.
    EXPECT_FALSE(readCursorFile(KOBRLIN_SOURCE_DIR "/tests/data/cursors").has_value()) << "a folder";
    EXPECT_TRUE(readCursorFile(KOBRLIN_SOURCE_DIR "/tests/data/cursors/alpha32.cur").has_value());
}

// --- files written by icotool ----------------------------------------------------------------

Image readPng(const std::string& path)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    Image image;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        // The failure is already recorded, and the empty image makes the size check in
        // expectPixels fail as well.
        return image;
    }
    // Setting the format between begin and finish makes libpng convert any source, palette or grey
    // included, to four bytes per pixel.
    png.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> bgra(PNG_IMAGE_SIZE(png));
    EXPECT_TRUE(png_image_finish_read(&png, nullptr, bgra.data(), 0, nullptr));
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    for (size_t i = 0; i < bgra.size(); i += 4) {
        // Fully transparent pixels become 0 whatever colour lies under them, because that is how
        // the expected cursor pixels show see-through.
        const uint32_t a = bgra[i + 3];
        image.pixels.push_back(a == 0 ? 0
                                      : a << 24 | uint32_t{bgra[i + 2]} << 16 | uint32_t{bgra[i + 1]} << 8 | bgra[i]);
    }
    return image;
}

struct FixtureCase {
    const char* file;
    const char* source; // the picture icotool was given for the picked entry
    int hotX;
    int hotY;
};

class IcotoolFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(IcotoolFixture, MatchesItsSourcePicture)
{
    const std::string folder = KOBRLIN_SOURCE_DIR "/tests/data/cursors/";
    const FixtureCase& c = GetParam();
    // No wanted size is passed, so the files with several sizes also check the default choice,
    // which has to be the 32-pixel picture.
    auto cursor = readCursorFile(folder + c.file);
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->hotX, c.hotX);
    EXPECT_EQ(cursor->hotY, c.hotY);
    const Image expected = readPng(folder + c.source);
    expectPixels(cursor->image, expected.width, expected.height, [&](int x, int y) { return expected.at(x, y); });
}

INSTANTIATE_TEST_SUITE_P(
    Icotool, IcotoolFixture,
    testing::Values(FixtureCase{"alpha32.cur", "alpha32.png", 3, 5}, FixtureCase{"rgb24.cur", "rgb24.png", 31, 0},
                    FixtureCase{"palette8.cur", "palette8.png", 7, 9},
                    FixtureCase{"palette4.cur", "palette4.png", 0, 31}, FixtureCase{"mono1.cur", "mono1.png", 16, 16},
                    FixtureCase{"sizes.cur", "size32.png", 2, 4}, FixtureCase{"png.cur", "alpha32.png", 1, 2},
                    FixtureCase{"sizes.ico", "size32.png", 0, 0}),
    [](const auto& info) {
        std::string name = info.param.file;
        // A dot is not allowed in a test name. Replacing it keeps the extension, so sizes_cur and
        // sizes_ico remain different names.
        name[name.find('.')] = '_';
        return name;
    });

TEST(CursorFile, IcotoolIconPicksOtherSizes)
{
    const std::string folder = KOBRLIN_SOURCE_DIR "/tests/data/cursors/";
    std::vector<uint8_t> bytes;
    {
        FILE* f = std::fopen((folder + "sizes.ico").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        uint8_t chunk[4096];
        // fread returns 0 at the end of the file, which ends the loop. A short last chunk is
        // appended with just the bytes got.
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(f);
    }
    // The same bytes are read twice with different wanted sizes, and each result is compared with
    // the picture that size was made from.
    for (int size : {16, 48}) {
        auto icon = readCursor(bytes, size);
        ASSERT_TRUE(icon.has_value());
        const Image expected = readPng(folder + "size" + std::to_string(size) + ".png");
        expectPixels(icon->image, size, size, [&](int x, int y) { return expected.at(x, y); });
    }
}

} // namespace
} // namespace kobrlin
