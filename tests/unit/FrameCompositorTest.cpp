// The one compositor every host and the runner's screenshots use: layers, playfield and the
// over layer's blending as the plan says, in both byte orders, rectangle by rectangle.
#include "ui/FrameCompositor.h"

#include "ui/WindowPainter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kobrlin::ui {
namespace {

Image filled(uint32_t argb)
{
    Image image;
    image.width = kClientWidth;
    image.height = kClientHeight;
    image.pixels.assign(static_cast<size_t>(kClientWidth) * kClientHeight, argb);
    return image;
}

// A layer with every alpha the blending meets, and a pattern that tells places apart.
Image patterned(uint32_t alphaMask)
{
    Image image = filled(0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // 7 and 256 share no factor, so 256 neighbours in a row run through every alpha from 0
            // to 255. At x = 1, y = 2 the alpha is 7 + 6 = 13 and the colour 131 + 34 = 165, which
            // gives the pixel 0x0D0000A5.
            const uint32_t alpha = static_cast<uint32_t>((x * 7 + y * 3) % 256) & (alphaMask >> 24);
            image.pixels[static_cast<size_t>(y) * image.width + x] =
                (alpha << 24) | static_cast<uint32_t>(x * 131 + y * 17) % 0x1000000u;
        }
    return image;
}

// Owns the pixels that a snapshot only points at, so a Parts object must outlive every snapshot
// taken from it.
struct Parts {
    Image under = patterned(0xff000000u);
    Image over = patterned(0xff000000u);
    std::vector<uint32_t> field;
    Parts()
    {
        // Only the alpha is forced to 255 here; the pattern's colours stay, so misplaced pixels
        // still show.
        for (auto& p : under.pixels)
            p |= 0xff000000u;
        field.resize(static_cast<size_t>(kPlayfieldRect.w) * kPlayfieldRect.h);
        // Multiplying by an odd number is one-to-one in the low 24 bits, so no two field pixels
        // share a colour while the field has fewer than 2^24 of them. A shifted or swapped pixel
        // therefore fails the comparison.
        for (size_t i = 0; i < field.size(); ++i)
            field[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00ffffffu; // alpha 0, as the surface keeps it
    }
    FrameSnapshot snapshot(const FramePlan& plan, bool withField = true) const
    {
        return {plan, &under, &over, withField ? field.data() : nullptr, {}};
    }
};

// What the plan means, pixel by pixel.
uint32_t expected(const Parts& parts, const FramePlan& plan, bool withField, int x, int y)
{
    // Follows the layers from the bottom up: under, then the field in its rectangle, then over
    // where the plan blends it. overOnly outranks the other settings and returns at once.
    const uint32_t above = parts.over.at(x, y);
    if (plan.overOnly)
        return above | 0xff000000u;
    // Inside the playfield the field replaces the under layer outright. Its index counts from the
    // rectangle's own corner, so window point (kPlayfieldRect.x, kPlayfieldRect.y) is element 0.
    // With no field the base is opaque black.
    uint32_t base = parts.under.at(x, y);
    if (plan.playfield && kPlayfieldRect.contains(x, y))
        base = withField
                   ? parts.field[static_cast<size_t>(y - kPlayfieldRect.y) * kPlayfieldRect.w + (x - kPlayfieldRect.x)]
                   : 0xff000000u;
    const bool blended = plan.overWhole || (plan.overPart && plan.overPart->contains(x, y));
    if (blended && (above >> 24))
        base = blendPixel(above, base);
    // The field's pixels come with alpha 0, so opacity has to be set last, after any blending.
    return base | 0xff000000u;
}

struct PlanCase {
    const char* name;
    FramePlan plan;
    bool withField;
};

// Together the cases reach each branch of expected(): the over layer alone, a playfield with and
// without its buffer, and blending over the whole window, over a part or not at all.
const PlanCase kPlans[] = {
    {"menu panel", {true, true, false, std::nullopt}, true},
    {"round", {false, true, false, std::nullopt}, true},
    {"round before its first frame", {false, true, false, std::nullopt}, false},
    {"tool-tip or pause", {false, true, true, std::nullopt}, true},
    {"game-over dialog", {false, true, false, ScreenRect{100, 150, 300, 200}}, true},
    {"no playfield", {false, false, true, std::nullopt}, true},
};

TEST(FrameCompositor, ComposesEachPlanAsItSays)
{
    const Parts parts;
    for (const PlanCase& c : kPlans) {
        SCOPED_TRACE(c.name);
        const Image out = composeImage(parts.snapshot(c.plan, c.withField));
        // The sizes are asserted before the pixels, because the loops below index the image by the
        // client size.
        ASSERT_EQ(out.width, kClientWidth);
        ASSERT_EQ(out.height, kClientHeight);
        // An ASSERT ends the test at the first wrong pixel; an EXPECT could print a failure for
        // each pixel of the window.
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x)
                ASSERT_EQ(out.at(x, y), expected(parts, c.plan, c.withField, x, y)) << "at " << x << ", " << y;
    }
}

TEST(FrameCompositor, CanvasOrderHoldsTheSameColours)
{
    const Parts parts;
    for (const PlanCase& c : kPlans) {
        SCOPED_TRACE(c.name);
        const FrameSnapshot frame = parts.snapshot(c.plan, c.withField);
        const Image argb = composeImage(frame);
        std::vector<uint32_t> rgba(argb.pixels.size());
        composeFrame(frame, kWindowRect, PixelOrder::rgba, rgba.data());
        for (size_t i = 0; i < rgba.size(); ++i) {
            const uint32_t p = argb.pixels[i];
            // Red and blue change places while green and the full alpha stay: 0xFF112233 becomes
            // 0xFF332211, which lies in little-endian memory as the bytes 11 22 33 FF, that is R,
            // G, B, A.
            const uint32_t bytes = 0xff000000u | ((p & 0xffu) << 16) | (p & 0xff00u) | ((p >> 16) & 0xffu);
            ASSERT_EQ(rgba[i], bytes) << "pixel " << i;
        }
    }
}

TEST(FrameCompositor, RectangleChangesOnlyItsPixels)
{
    const Parts parts;
    const FramePlan round{false, true, false, ScreenRect{60, 20, 200, 100}};
    const Image whole = composeImage(parts.snapshot(round));
    // The last rectangle is the very part that the plan blends, so the edges of both coincide
    // there.
    const ScreenRect rects[] = {kPlayfieldRect, {0, 0, 10, 10}, {630, 470, 40, 40}, {60, 20, 200, 100}};
    for (const ScreenRect& rect : rects) {
        // Composed pixels are opaque, so this filler with alpha 0x12 cannot be mistaken for one.
        std::vector<uint32_t> out(whole.pixels.size(), 0x12345678u);
        composeFrame(parts.snapshot(round), rect, PixelOrder::argb, out.data());
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x) {
                const size_t i = static_cast<size_t>(y) * kClientWidth + x;
                ASSERT_EQ(out[i], rect.contains(x, y) ? whole.pixels[i] : 0x12345678u) << x << ", " << y;
            }
    }
}

TEST(FrameCompositor, MissingOrMisSizedLayersComposeNothing)
{
    Parts parts;
    // Only the stated width changes; the pixel buffer keeps its full size. The compositor has to
    // refuse the layer by its dimensions.
    parts.over.width = 10;
    std::vector<uint32_t> out(static_cast<size_t>(kClientWidth) * kClientHeight, 7u);
    composeFrame(parts.snapshot({}), kWindowRect, PixelOrder::argb, out.data());
    // The same buffer goes through both calls, so the count below holds only if neither of them
    // wrote a pixel.
    composeFrame(FrameSnapshot{}, kWindowRect, PixelOrder::argb, out.data());
    EXPECT_EQ(std::count(out.begin(), out.end(), 7u), static_cast<long>(out.size()));
}

} // namespace
} // namespace kobrlin::ui
