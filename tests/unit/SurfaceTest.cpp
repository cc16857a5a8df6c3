/*
 * Checks drawSprite and drawSpriteBlended pixel by pixel against values worked out in the tests.
 * Each test builds a Sprite in memory, fills a Surface with a known colour, draws, and then
 * compares single pixels or counts those that differ from the fill. Coordinate sprites show which
 * source pixel landed where, so they serve the clipping and scaling tests; solid sprites hide the
 * sampling, so they serve the blending arithmetic. The parameterised suites take their expected
 * numbers from tables, and each test starts from its own surface, so the order of tests does not
 * matter.
 */
#include "render/Surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <vector>

namespace kobrlin::render {
namespace {

// Counting against this colour needs a sprite that does not contain it. A coordinate sprite does
// at (258, 48), since 258 is 0x102 and 48 is 0x30, so the ones passed through countChanged with
// this background stay smaller than that.
constexpr uint32_t kBackground = 0xFF102030u;

// Every source pixel names its own coordinates (up to 511 each); bits 9..11 stay clear, so the
// green byte never reaches 0xFF and no pixel is the key.
uint32_t sourcePixel(int sx, int sy)
{
    // Column 3 of row 2 becomes 0xFF003002: the column starts at bit 12 and the row at bit 0, so a
    // failed comparison printed in hex can be read back as a position.
    return 0xFF000000u | static_cast<uint32_t>(sx) << 12 | static_cast<uint32_t>(sy);
}

// The key colour stays at the Sprite's default. A test that needs another key sets
// transparentColor on the result.
Sprite makeSprite(int width, int height, const std::function<uint32_t(int, int)>& pixelAt, bool transparent = true)
{
    Sprite sprite;
    sprite.image.width = width;
    sprite.image.height = height;
    // Rows go in from the top and each from left to right, so pixel (x, y) ends up at index y *
    // width + x. Swapping the loops would transpose the picture.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sprite.image.pixels.push_back(pixelAt(x, y));
    sprite.transparent = transparent;
    return sprite;
}

// The sprite is marked transparent but holds no key pixel, so every pixel inside the clip must
// show.
Sprite coordinateSprite(int width, int height)
{
    return makeSprite(width, height, sourcePixel);
}

Sprite solidSprite(int width, int height, uint32_t colour)
{
    return makeSprite(width, height, [colour](int, int) { return colour; });
}

// The defaults give a whole playfield in the background colour, which is also what countChanged
// compares with by default.
Surface filledSurface(int width = kPlayfieldWidth, int height = kPlayfieldHeight, uint32_t value = kBackground)
{
    Surface surface(width, height);
    fillSurface(surface, value);
    return surface;
}

// Compares all 32 bits, so a pixel whose alpha alone changed counts too. Passing an expected
// result as the background turns the check round: 0 then means that the whole surface holds that
// value.
int countChanged(const Surface& surface, uint32_t background = kBackground)
{
    int changed = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            changed += surface.pixel(x, y) != background;
    return changed;
}

TEST(Surface, FillSetsEveryPixel)
{
    Surface surface(7, 5);
    fillSurface(surface, 0xDEADBEEFu);
    EXPECT_EQ(countChanged(surface, 0xDEADBEEFu), 0);
    // The second fill goes over a surface that is not clear, so it shows that 0 is written as a
    // value and not taken as nothing to do.
    fillSurface(surface, 0);
    EXPECT_EQ(countChanged(surface, 0), 0);
}

TEST(DrawSprite, ColourKeyComparesOnlyRgb)
{
    // The second to fourth pixels share the RGB value 00FF00 under different alpha bytes and must
    // all be skipped. The last two are one step away in blue and in red, so a key test with any
    // tolerance would lose them.
    const std::vector<uint32_t> row{0xFFFF0000u, kKeyGreen, 0x0000FF00u, 0x8000FF00u, 0xFF00FF01u, 0xFF01FF00u};
    const Sprite keyed = makeSprite(6, 1, [&](int x, int) { return row[x]; });
    Surface surface = filledSurface(6, 1);
    drawSprite(surface, keyed, 0, 0);
    const std::vector<uint32_t> expected{0xFFFF0000u, kBackground, kBackground, kBackground, 0xFF00FF01u, 0xFF01FF00u};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(surface.pixel(x, 0), expected[x]) << "column " << x;

    // The surface still holds the first result. With the flag off, the three key pixels must
    // replace the background left there, and their alpha bytes must arrive unchanged, 0x0000FF00
    // included.
    Sprite opaque = keyed;
    opaque.transparent = false;
    drawSprite(surface, opaque, 0, 0);
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(surface.pixel(x, 0), row[x]) << "column " << x;
}

TEST(DrawSprite, KeyIsTheSpritesOwnColour)
{
    // The key is given with alpha 0 and the pixel has alpha 0xFF, so they match on RGB alone.
    // Green is an ordinary colour for this sprite and has to be drawn.
    Sprite sprite = makeSprite(2, 1, [](int x, int) { return x == 0 ? 0xFFFF00FFu : kKeyGreen; });
    sprite.transparentColor = 0x00FF00FFu;
    Surface surface = filledSurface(2, 1);
    drawSprite(surface, sprite, 0, 0);
    EXPECT_EQ(surface.pixel(0, 0), kBackground);
    EXPECT_EQ(surface.pixel(1, 0), kKeyGreen);
}

// A 41x37 gift on the 425x296 playfield.
struct ClipCase {
    // Where the sprite's top left corner goes; it may lie outside the surface on any side.
    int x, y;
    // The size of the overlap. Their product is the number of changed pixels, so a case with no
    // overlap has 0 in both.
    int visibleColumns, visibleRows;
};

// GoogleTest finds this function by argument lookup, so it must stay in the namespace of ClipCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << "at " << c.x << "," << c.y;
}

class DrawSpriteClip : public testing::TestWithParam<ClipCase> {};

TEST_P(DrawSpriteClip, ShowsTheOverlapOneToOne)
{
    const ClipCase c = GetParam();
    const Sprite gift = coordinateSprite(41, 37);
    Surface surface = filledSurface();
    drawSprite(surface, gift, c.x, c.y);

    // The count alone would accept a right-sized overlap in the wrong place or with the wrong
    // pixels; the loop below settles both.
    EXPECT_EQ(countChanged(surface), c.visibleColumns * c.visibleRows);
    for (int py = 0; py < surface.height(); ++py) {
        for (int px = 0; px < surface.width(); ++px) {
            // Widened before the subtraction because the table holds INT_MIN: 0 - INT_MIN is
            // 2147483648, one more than an int can hold.
            const int64_t sx = static_cast<int64_t>(px) - c.x;
            const int64_t sy = static_cast<int64_t>(py) - c.y;
            const bool inside = sx >= 0 && sx < 41 && sy >= 0 && sy < 37;
            const uint32_t expected = inside ? sourcePixel(static_cast<int>(sx), static_cast<int>(sy)) : kBackground;
            // ASSERT stops at the first wrong pixel; EXPECT could report up to 425 * 296 = 125800
            // of them for one case.
            ASSERT_EQ(surface.pixel(px, py), expected) << "at " << px << "," << py;
        }
    }
}

// Visible columns are min(425, x + 41) - max(0, x), and rows follow the same rule with 296 and 37.
// At (400, 280) that gives 25 by 16, at (-20, -30) it gives 21 by 7, and a negative result means
// 0. The last case lies so far right that x + 41 no longer fits an int, so the clip must not
// depend on that sum in int.
INSTANTIATE_TEST_SUITE_P(Edges, DrawSpriteClip,
                         testing::Values(ClipCase{190, 100, 41, 37}, // wholly inside
                                         ClipCase{-40, 100, 1, 37},  // kicked left: last column only
                                         ClipCase{-41, 100, 0, 0},   //
                                         ClipCase{-1, 100, 40, 37},  //
                                         ClipCase{384, 100, 41, 37}, // touching the right edge
                                         ClipCase{385, 100, 40, 37}, // kicked right: loses a column
                                         ClipCase{424, 100, 1, 37},  //
                                         ClipCase{425, 100, 0, 0},   //
                                         ClipCase{426, 100, 0, 0},   // beyond the width
                                         ClipCase{190, -40, 0, 0},   // a new gift
                                         ClipCase{190, -37, 0, 0},   //
                                         ClipCase{190, -36, 41, 1},  // its bottom row appears
                                         ClipCase{190, 259, 41, 37}, // touching the bottom
                                         ClipCase{190, 260, 41, 36}, //
                                         ClipCase{190, 295, 41, 1},  //
                                         ClipCase{190, 296, 0, 0},   //
                                         ClipCase{190, 297, 0, 0},   // beyond the height
                                         ClipCase{-20, -30, 21, 7},  // two edges at once
                                         ClipCase{400, 280, 25, 16}, //
                                         ClipCase{INT_MIN, INT_MIN, 0, 0}, ClipCase{INT_MAX, 0, 0, 0}));

TEST(DrawSprite, FullWidthBackgroundClipsLikeAnyPicture)
{
    Sprite background = coordinateSprite(425, 296);
    background.transparent = false;
    // Unmoved, cut at the top, nearly off the bottom, cut at the left while pushed down, and cut
    // at the right. At (0, 290) only source rows 0 to 5 show; at (-1, 5) surface column 0 shows
    // source column 1.
    const std::pair<int, int> placements[] = {{0, 0}, {0, -10}, {0, 290}, {-1, 5}, {3, 0}};
    for (const auto& [x, y] : placements) {
        Surface surface = filledSurface();
        drawSprite(surface, background, x, y);
        for (int py = 0; py < surface.height(); ++py) {
            for (int px = 0; px < surface.width(); ++px) {
                const int sx = px - x;
                const int sy = py - y;
                const bool inside = sx >= 0 && sx < 425 && sy >= 0 && sy < 296;
                // Compared pixel by pixel and not counted, because this sprite is large enough to
                // contain the background colour itself.
                ASSERT_EQ(surface.pixel(px, py), inside ? sourcePixel(sx, sy) : kBackground)
                    << "placed at " << x << "," << y << ", pixel " << px << "," << py;
            }
        }
    }
}

TEST(DrawSprite, EmptySpriteDrawsNothing)
{
    // A default Sprite has no pixels to read, so the draw must end before it touches the pixel
    // vector.
    Surface surface = filledSurface(4, 4);
    drawSprite(surface, Sprite{}, 0, 0);
    EXPECT_EQ(countChanged(surface), 0);
}

// Source s = (200, 100, 50) over surface d = (16, 32, 240); (s*A + d*(255-A)) / 256 per channel.
struct BlendCase {
    // Values outside 0 to 255 are allowed and act like the nearer end of that range.
    int opacity;
    uint32_t expected;
};

void PrintTo(const BlendCase& c, std::ostream* os)
{
    *os << "opacity " << c.opacity;
}

// The rectangle has the sprite's own size here, so no scaling takes part.
class DrawSpriteBlendedOpacity : public testing::TestWithParam<BlendCase> {};

TEST_P(DrawSpriteBlendedOpacity, MixesEachChannel)
{
    const BlendCase c = GetParam();
    const Sprite sprite = solidSprite(3, 2, 0xFFC86432u);
    Surface surface = filledSurface(3, 2, 0xFF1020F0u);
    drawSpriteBlended(surface, sprite, Rect{0, 0, 3, 2}, c.opacity);
    EXPECT_EQ(countChanged(surface, c.expected), 0) << std::hex << surface.pixel(0, 0);
}

// Division rounds down: at 128 red is (200 * 128 + 16 * 127) / 256 = 27632 / 256 = 107, which is
// 0x6B. The ends do not follow the formula. At 255 it would give 199 for red and at 0 it would
// give 15, yet the table wants 200 and 16, so full opacity has to copy the source and zero has to
// leave the surface alone.
INSTANTIATE_TEST_SUITE_P(Opacities, DrawSpriteBlendedOpacity,
                         testing::Values(BlendCase{-1, 0xFF1020F0u},  //
                                         BlendCase{0, 0xFF1020F0u},   //
                                         BlendCase{1, 0xFF1020EEu},   //
                                         BlendCase{128, 0xFF6B4190u}, //
                                         BlendCase{200, 0xFF9F555Au}, //
                                         BlendCase{254, 0xFFC66332u}, //
                                         BlendCase{255, 0xFFC86432u}, //
                                         BlendCase{300, 0xFFC86432u}));

// The colours halve to 100, 50 and 25 over black, but alpha must come out as 0xFF. Mixed like a
// colour channel it would be 255 * 128 / 256 = 127.
TEST(DrawSpriteBlended, ResultIsOpaqueOverAClearedSurface)
{
    const Sprite sprite = solidSprite(1, 1, 0xFFC86432u);
    Surface surface = filledSurface(1, 1, 0);
    drawSpriteBlended(surface, sprite, Rect{0, 0, 1, 1}, 128);
    EXPECT_EQ(surface.pixel(0, 0), 0xFF643219u);
}

TEST(DrawSpriteBlended, KeyPixelsLeaveTheSurface)
{
    const Sprite sprite = makeSprite(2, 1, [](int x, int) { return x == 0 ? 0x0000FF00u : 0xFFC86432u; });
    // 1 and 128 go through the mixing formula, while 255 and 1000 count as full opacity; the key
    // has to hold in both.
    for (int opacity : {1, 128, 255, 1000}) {
        Surface surface = filledSurface(4, 1);
        drawSpriteBlended(surface, sprite, Rect{0, 0, 2, 1}, opacity); // 1:1
        drawSpriteBlended(surface, sprite, Rect{2, 0, 4, 1}, opacity); // scaled by one, same sampling
        EXPECT_EQ(surface.pixel(0, 0), kBackground) << opacity;
        // This holds even at opacity 1, though only just: blue goes from 48 to (50 + 48 * 254) /
        // 256 = 47, while red and green round back to their old values.
        EXPECT_NE(surface.pixel(1, 0), kBackground) << opacity;
        EXPECT_EQ(surface.pixel(2, 0), kBackground) << opacity;
    }
}

TEST(DrawSpriteBlended, PopupAtTheRightEdgeLosesFiveColumns)
{
    const Sprite popup = coordinateSprite(80, 30);
    Surface surface = filledSurface();
    // Right and bottom are exclusive, so this is 80 by 30 at full size. It ends at 430 on a
    // surface 425 wide, which leaves columns 350 to 424, source columns 0 to 74.
    drawSpriteBlended(surface, popup, Rect{350, 230, 430, 260}, 255);
    EXPECT_EQ(countChanged(surface), 75 * 30);
    EXPECT_EQ(surface.pixel(350, 230), sourcePixel(0, 0));
    EXPECT_EQ(surface.pixel(424, 259), sourcePixel(74, 29));
    EXPECT_EQ(surface.pixel(349, 230), kBackground);
    EXPECT_EQ(surface.pixel(350, 229), kBackground);
}

TEST(DrawSpriteBlended, DegenerateInputsDrawNothing)
{
    const Sprite sprite = coordinateSprite(4, 4);
    // One surface takes all six calls, so a single count at the end covers them together.
    Surface surface = filledSurface(10, 8);
    drawSpriteBlended(surface, sprite, Rect{3, 3, 3, 7}, 255);   // no width
    drawSpriteBlended(surface, sprite, Rect{3, 5, 7, 2}, 255);   // bottom above top
    drawSpriteBlended(surface, sprite, Rect{10, 0, 14, 4}, 255); // right of the surface
    drawSpriteBlended(surface, sprite, Rect{-4, 0, 0, 4}, 255);  // left of it
    drawSpriteBlended(surface, sprite, Rect{0, 8, 4, 12}, 255);  // below it
    drawSpriteBlended(surface, Sprite{}, Rect{0, 0, 4, 4}, 255);
    EXPECT_EQ(countChanged(surface), 0);

    // There is no pixel to check on a 0 by 0 surface; the test is that both calls return without
    // reading or writing out of bounds.
    Surface none(0, 0);
    drawSpriteBlended(none, sprite, Rect{0, 0, 4, 4}, 255);
    drawSprite(none, sprite, 0, 0);
}

TEST(DrawSpriteBlended, HugeRectangleSamplesWithoutOverflow)
{
    const Sprite sprite = coordinateSprite(4, 4);
    Surface surface = filledSurface(10, 8);
    // Right minus left is 4294967295, and the offset from the left edge to column 0 is 2147483648.
    // Neither fits a signed 32-bit int.
    drawSpriteBlended(surface, sprite, Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 255);
    // The step rounds down to 0 for a rectangle this large: every pixel samples the first one.
    EXPECT_EQ(countChanged(surface, sourcePixel(0, 0)), 0);
}

// columns[i] / rows[i]: the source column / row surface column / row i shows, -1 for untouched.
struct ScaleCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    int spriteWidth, spriteHeight;
    Rect rect;
    // Needs exactly one entry for each of the 10 surface columns, and rows one for each of the 8
    // surface rows, because the test indexes them without a bounds check.
    std::vector<int> columns;
    std::vector<int> rows;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrawSpriteBlendedScale : public testing::TestWithParam<ScaleCase> {};

// Clipping must not restart the sampling. Enlarged from 4 to 6, the columns read 0, 0, 1, 1, 2, 3;
// moved two to the left, the surface begins with the third of these and shows 1, 1, 2, 3.
// Shrinking 8 to 3 steps by 174762 / 65536, about 2.67, and picks 0, 2 and 5.
TEST_P(DrawSpriteBlendedScale, SamplesNearestInFixedPoint)
{
    const ScaleCase& c = GetParam();
    const Sprite sprite = coordinateSprite(c.spriteWidth, c.spriteHeight);
    Surface surface = filledSurface(10, 8);
    drawSpriteBlended(surface, sprite, c.rect, 255);
    for (int py = 0; py < 8; ++py) {
        for (int px = 0; px < 10; ++px) {
            const int sx = c.columns[px];
            const int sy = c.rows[py];
            // A pixel is drawn only where both its column and its row are covered; one -1 is
            // enough to leave the background.
            const uint32_t expected = sx >= 0 && sy >= 0 ? sourcePixel(sx, sy) : kBackground;
            EXPECT_EQ(surface.pixel(px, py), expected) << "at " << px << "," << py;
        }
    }
}

// 4 into 6 steps by 43690 (not 43690.67): column 3 takes source 1 where exact scaling gives 2.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, DrawSpriteBlendedScale,
    testing::Values(
        ScaleCase{"oneToOne", 4, 4, {3, 2, 7, 6}, {-1, -1, -1, 0, 1, 2, 3, -1, -1, -1}, {-1, -1, 0, 1, 2, 3, -1, -1}},
        ScaleCase{"oneToOneClipped",
                  4,
                  4,
                  {-1, -1, 3, 3},
                  {1, 2, 3, -1, -1, -1, -1, -1, -1, -1},
                  {1, 2, 3, -1, -1, -1, -1, -1}},
        ScaleCase{"enlarged", 4, 4, {0, 0, 6, 6}, {0, 0, 1, 1, 2, 3, -1, -1, -1, -1}, {0, 0, 1, 1, 2, 3, -1, -1}},
        ScaleCase{"enlargedClippedLeft",
                  4,
                  4,
                  {-2, 0, 4, 6},
                  {1, 1, 2, 3, -1, -1, -1, -1, -1, -1},
                  {0, 0, 1, 1, 2, 3, -1, -1}},
        ScaleCase{"enlargedClippedTop",
                  4,
                  4,
                  {0, -3, 6, 3},
                  {0, 0, 1, 1, 2, 3, -1, -1, -1, -1},
                  {1, 2, 3, -1, -1, -1, -1, -1}},
        ScaleCase{
            "enlargedCutRight", 4, 4, {7, 0, 13, 6}, {-1, -1, -1, -1, -1, -1, -1, 0, 0, 1}, {0, 0, 1, 1, 2, 3, -1, -1}},
        ScaleCase{"enlargedCutBottom",
                  4,
                  4,
                  {0, 5, 6, 11},
                  {0, 0, 1, 1, 2, 3, -1, -1, -1, -1},
                  {-1, -1, -1, -1, -1, 0, 0, 1}},
        ScaleCase{"shrunk", 8, 4, {1, 1, 4, 3}, {-1, 0, 2, 5, -1, -1, -1, -1, -1, -1}, {-1, 0, 2, -1, -1, -1, -1, -1}},
        ScaleCase{"shrunkClipped",
                  8,
                  4,
                  {-1, -1, 2, 1},
                  {2, 5, -1, -1, -1, -1, -1, -1, -1, -1},
                  {2, -1, -1, -1, -1, -1, -1, -1}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(DrawSpriteBlended, ScaledBlendMixesLikeOneToOne)
{
    // One colour throughout, so whichever source pixel is sampled the result must be the same as
    // in the opacity table's 128 case. The zero count also proves that the enlarged sprite leaves
    // no gap.
    const Sprite sprite = solidSprite(2, 3, 0xFFC86432u);
    Surface surface = filledSurface(5, 7, 0xFF1020F0u);
    drawSpriteBlended(surface, sprite, Rect{0, 0, 5, 7}, 128);
    EXPECT_EQ(countChanged(surface, 0xFF6B4190u), 0);
}

} // namespace
} // namespace kobrlin::render
