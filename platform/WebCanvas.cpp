#include "platform/WebCanvas.h"

#include "render/Surface.h"
#include "ui/WindowPainter.h"

#include <emscripten.h>

#include <algorithm>
#include <tuple>

namespace kobrlin::platform::web {

namespace {

constexpr ui::ScreenRect kField{render::kPlayfieldLeft, render::kPlayfieldTop, render::kPlayfieldWidth,
                                render::kPlayfieldHeight};

// ARGB to the canvas's R, G, B, A bytes, opaque: the window has no see-through pixels. Inlined,
// so that a row's conversion becomes a few vector instructions per four pixels.
[[gnu::always_inline]] inline uint32_t canvasPixel(uint32_t argb)
{
    return 0xff000000u | (argb & 0x0000ff00u) | ((argb >> 16) & 0xffu) | ((argb & 0xffu) << 16);
}

ui::ScreenRect intersect(const ui::ScreenRect& a, const ui::ScreenRect& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool samePlan(const FramePlan& a, const FramePlan& b)
{
    const auto part = [](const FramePlan& p) {
        return p.overPart ? std::make_tuple(true, p.overPart->x, p.overPart->y, p.overPart->w, p.overPart->h)
                          : std::make_tuple(false, 0, 0, 0, 0);
    };
    return a.overOnly == b.overOnly && a.playfield == b.playfield && a.overWhole == b.overWhole && part(a) == part(b);
}

// clang-format off
// The canvas reads a picture where it lies in the module's memory (the window's frame, or the
// playfield's); the views are made again when that memory has grown (and moved).
EM_JS(void, kobrlin_canvas_put, (const void* pixels, int width, int height, int x, int y, int w, int h, int atX, int atY), {
    var c = Module["kobrlinCanvas"];
    if (!c || c.buffer !== HEAPU8.buffer) {
        c = { context: Module["canvas"].getContext("2d", { alpha: false }), buffer: HEAPU8.buffer, images: {} };
        Module["kobrlinCanvas"] = c;
    }
    var image = c.images[pixels];
    if (!image || image.width !== width || image.height !== height) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
        c.images[pixels] = image;
    }
    c.context.putImageData(image, atX, atY, x, y, w, h);
});
// clang-format on

} // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), frame_(static_cast<size_t>(width) * height, 0xff000000u)
{
}

void Canvas::setPlayfield(const uint32_t* pixels)
{
    playfield_.resize(static_cast<size_t>(kField.w) * kField.h);
    uint32_t* out = playfield_.data();
    for (size_t i = 0, n = playfield_.size(); i < n; ++i)
        out[i] = canvasPixel(pixels[i]);
    playfieldChanged_ = true;
}

void Canvas::compose(const FramePlan& plan, const Image& under, const Image& over, ui::ScreenRect rect)
{
    const ui::ScreenRect blended = plan.overWhole  ? rect
                                   : plan.overPart ? intersect(*plan.overPart, rect)
                                                   : ui::ScreenRect{};
    const bool field = plan.playfield && !plan.overOnly;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        uint32_t* out = frame_.data() + static_cast<size_t>(y) * width_;
        const uint32_t* below = under.pixels.data() + static_cast<size_t>(y) * width_;
        const uint32_t* above = over.pixels.data() + static_cast<size_t>(y) * width_;
        // What lies under the over layer at (x, y): the layers' pixels are ARGB, the playfield's
        // the canvas's already.
        const uint32_t* fieldRow = nullptr;
        int fx0 = rect.x, fx1 = rect.x;
        if (field && y >= kField.y && y < kField.y + kField.h) {
            fx0 = std::clamp(kField.x, rect.x, rect.x + rect.w);
            fx1 = std::clamp(kField.x + kField.w, rect.x, rect.x + rect.w);
            if (!playfield_.empty())
                fieldRow = playfield_.data() + static_cast<size_t>(y - kField.y) * kField.w - kField.x;
        }
        const auto base = [&](int x) {
            if (x >= fx0 && x < fx1)
                return fieldRow ? canvasPixel(fieldRow[x]) : 0xff000000u; // black until the first frame
            return plan.overOnly ? above[x] : below[x];
        };
        for (int x = rect.x; x < fx0; ++x)
            out[x] = canvasPixel(base(x));
        if (fieldRow)
            std::copy(fieldRow + fx0, fieldRow + fx1, out + fx0);
        else
            std::fill(out + fx0, out + fx1, 0xff000000u);
        for (int x = fx1; x < rect.x + rect.w; ++x)
            out[x] = canvasPixel(base(x));
        if (y >= blended.y && y < blended.y + blended.h)
            for (int x = blended.x; x < blended.x + blended.w; ++x)
                if (above[x] >> 24)
                    out[x] = canvasPixel(ui::blendPixel(above[x], base(x)));
    }
}

void Canvas::draw(const FramePlan& plan, const Image& under, const Image& over)
{
    if (under.width != width_ || under.height != height_ || over.width != width_ || over.height != height_)
        return;
    if (!lastPlan_ || !samePlan(*lastPlan_, plan))
        whole_ = true;
    const bool fieldSeen = plan.playfield && !plan.overOnly;
    const ui::ScreenRect overOnField = plan.overPart ? intersect(*plan.overPart, kField) : ui::ScreenRect{};
    const bool overField = plan.overWhole || (overOnField.w > 0 && overOnField.h > 0);
    if (whole_) {
        compose(plan, under, over, {0, 0, width_, height_});
        kobrlin_canvas_put(frame_.data(), width_, height_, 0, 0, width_, height_, 0, 0);
    } else if (playfieldChanged_ && fieldSeen && overField) {
        compose(plan, under, over, kField);
        kobrlin_canvas_put(frame_.data(), width_, height_, kField.x, kField.y, kField.w, kField.h, 0, 0);
    } else if (playfieldChanged_ && fieldSeen && !playfield_.empty()) {
        // Nothing lies over the playfield: the canvas takes the new frame as it stands. (The
        // window's frame keeps the old one there until a draw composes that part again.)
        kobrlin_canvas_put(playfield_.data(), kField.w, kField.h, 0, 0, kField.w, kField.h, kField.x, kField.y);
    }
    whole_ = false;
    playfieldChanged_ = false;
    lastPlan_ = plan;
}

} // namespace kobrlin::platform::web
