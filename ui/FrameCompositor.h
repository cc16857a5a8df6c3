#pragma once
// The window's frame from its parts: the under layer, the playfield at its place, and the over
// layer blended where the plan shows it. The desktop, the browser's canvas and the runner's
// screenshots all compose with this one code, so every host shows the same pixels. Pure: any
// thread, on buffers of its own.
#include "assets/Image.h"
#include "render/Surface.h"
#include "ui/Controls.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kobrlin::ui {

// What the host shows this frame, bottom to top.
struct FramePlan {
    // An opaque panel (the menu) covers the whole client area: only the over layer is seen,
    // copied without blending; nothing below it needs an upload or a draw.
    bool overOnly = false;
    // The playfield lies at its place between the layers (it exists).
    bool playfield = false;
    // Then the over layer is blended: all of it (a tool-tip may lie anywhere), or only the
    // part given (the dialog), or none.
    bool overWhole = false;
    std::optional<ScreenRect> overPart;

    bool operator==(const FramePlan&) const = default;
};

constexpr ScreenRect kWindowRect{0, 0, kClientWidth, kClientHeight};
constexpr ScreenRect kPlayfieldRect{render::kPlayfieldLeft, render::kPlayfieldTop, render::kPlayfieldWidth,
                                    render::kPlayfieldHeight};

// Everything a host needs to show one frame, handed out by the window object in one call.
struct FrameSnapshot {
    FramePlan plan;
    const Image* under = nullptr; // the window's size, opaque
    const Image* over = nullptr;  // the window's size, alpha 0 where what is below shows
    // The playfield's last frame (ARGB, the playfield's size); null before the first: black.
    const uint32_t* playfield = nullptr;
    // What changed since the last snapshot was handed out; the whole window when it must all
    // be shown again. Empty: the frame on screen stands.
    std::vector<ScreenRect> dirty;
};

// The byte order of the frame's pixels: the desktop's textures take ARGB words, the canvas
// R, G, B, A bytes.
enum class PixelOrder { argb, rgba };

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b);

// Composes `rect` of the frame into `out` (the window's size, opaque pixels in `order`); the
// rest of `out` is left as it was.
void composeFrame(const FrameSnapshot& frame, const ScreenRect& rect, PixelOrder order, uint32_t* out);

// The whole frame as an ARGB image (the runner's screenshots).
Image composeImage(const FrameSnapshot& frame);

} // namespace kobrlin::ui
