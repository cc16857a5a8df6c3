/*
 * Builds the window's pixels for one rectangle from up to three layers: a base picture, the
 * playfield laid into it, and an overlay blended on top. Each row is first written opaque from
 * base and playfield, then the overlay is mixed in where the plan asks for it. The output is
 * addressed as a whole window, so only pixels inside the rectangle change.
 */
#include "ui/FrameCompositor.h"

#include "ui/WindowPainter.h"

#include <algorithm>

namespace kobrlin::ui {

namespace {

constexpr uint32_t kOpaque = 0xff000000u;

// Inlined, so that a row's conversion becomes a few vector instructions per four pixels.
template <PixelOrder order> [[gnu::always_inline]] inline uint32_t shown(uint32_t argb)
{
    // Source alpha is dropped. The other order swaps red and blue: 0xFF0080C0 becomes 0xFFC08000.
    if constexpr (order == PixelOrder::argb)
        return argb | kOpaque;
    else
        return kOpaque | (argb & 0x0000ff00u) | ((argb >> 16) & 0xffu) | ((argb & 0xffu) << 16);
}

template <PixelOrder order> void compose(const FrameSnapshot& frame, ScreenRect rect, uint32_t* out)
{
    const FramePlan& plan = frame.plan;
    rect = intersect(rect, kWindowRect);
    if (rect.w <= 0 || rect.h <= 0 || !frame.under || !frame.over)
        return;
    const Image& under = *frame.under;
    const Image& over = *frame.over;
    // The row arithmetic below assumes window-sized layers; on a mismatch the output stays
    // untouched.
    if (under.width != kClientWidth || under.height != kClientHeight || over.width != kClientWidth ||
        over.height != kClientHeight)
        return;
    const ScreenRect blended = plan.overWhole ? rect : plan.overPart ? intersect(*plan.overPart, rect) : ScreenRect{};
    const bool field = plan.playfield && !plan.overOnly;
    const ScreenRect& f = kPlayfieldRect;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const size_t row = static_cast<size_t>(y) * kClientWidth;
        uint32_t* line = out + row;
        const uint32_t* below = (plan.overOnly ? over.pixels.data() : under.pixels.data()) + row;
        const uint32_t* above = over.pixels.data() + row;
        const uint32_t* fieldRow = nullptr;
        // Equal bounds mean no playfield in this row: the middle part is empty and the last loop
        // copies the full width.
        int fx0 = rect.x, fx1 = rect.x;
        if (field && y >= f.y && y < f.y + f.h) {
            fx0 = std::clamp(f.x, rect.x, rect.x + rect.w);
            fx1 = std::clamp(f.x + f.w, rect.x, rect.x + rect.w);
            // Shifted left by f.x so that it can be indexed by window x.
            if (frame.playfield)
                fieldRow = frame.playfield + static_cast<size_t>(y - f.y) * f.w - f.x;
        }
        for (int x = rect.x; x < fx0; ++x)
            line[x] = shown<order>(below[x]);
        if (fieldRow)
            for (int x = fx0; x < fx1; ++x)
                line[x] = shown<order>(fieldRow[x]);
        else
            std::fill(line + fx0, line + fx1, shown<order>(kOpaque)); // black until the first frame
        for (int x = fx1; x < rect.x + rect.w; ++x)
            line[x] = shown<order>(below[x]);
        if (y < blended.y || y >= blended.y + blended.h)
            continue;
        for (int x = blended.x; x < blended.x + blended.w; ++x) {
            if (!(above[x] >> 24))
                continue;
            // Read again from the source, because line[x] is already in the output's channel
            // order.
            const uint32_t base = x >= fx0 && x < fx1 ? (fieldRow ? fieldRow[x] : kOpaque) : below[x];
            line[x] = shown<order>(blendPixel(above[x], base));
        }
    }
}

} // namespace

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a zero size, never a negative one.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void composeFrame(const FrameSnapshot& frame, const ScreenRect& rect, PixelOrder order, uint32_t* out)
{
    // Choosing the order once here keeps the test out of the pixel loops.
    if (order == PixelOrder::argb)
        compose<PixelOrder::argb>(frame, rect, out);
    else
        compose<PixelOrder::rgba>(frame, rect, out);
}

Image composeImage(const FrameSnapshot& frame)
{
    Image out;
    out.width = kClientWidth;
    out.height = kClientHeight;
    // Stays black if composing returns early.
    out.pixels.assign(static_cast<size_t>(kClientWidth) * kClientHeight, kOpaque);
    composeFrame(frame, kWindowRect, PixelOrder::argb, out.pixels.data());
    return out;
}

} // namespace kobrlin::ui
