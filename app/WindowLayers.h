#pragma once
// The window's two cached layers around the playfield, repainted only when stale, and the
// plan of what the platform presents in a frame, so that no platform layer needs to know a
// control. Window thread only.
//
// Invariant: a layer is repainted exactly when its revision moved since the last paint.
#include "assets/Catalogue.h"
#include "assets/Image.h"
#include "ui/Controls.h"
#include "ui/Text.h"
#include "ui/WindowPainter.h"

#include <cstdint>
#include <optional>

namespace kobrlin {

// What the platform shows this frame, bottom to top.
struct FramePlan {
    // An opaque panel (the menu) covers the whole client area: only the over layer is seen,
    // copied without blending; nothing below it needs an upload or a draw.
    bool overOnly = false;
    // The playfield lies at its place between the layers (it exists).
    bool playfield = false;
    // Then the over layer is blended: all of it (a tool-tip may lie anywhere), or only the
    // part given (the dialog), or none.
    bool overWhole = false;
    std::optional<ui::ScreenRect> overPart;
};

// The plan for the controls as they stand. A paused round's sign dims the whole playfield.
FramePlan planFrame(const ui::ControlTree& controls, bool hintShown, bool hasPlayfield, bool paused = false);

class WindowLayers {
public:
    WindowLayers(const Catalogue* catalogue, ui::TextRasterizer& text) : painter_(catalogue, text) {}

    // `revision` covers the controls and the overlay; the under layer depends on the controls only.
    const Image& under(const ui::ControlTree& controls);
    const Image& over(const ui::ControlTree& controls, const ui::Overlay& overlay, uint64_t revision);

private:
    ui::WindowPainter painter_;
    Image under_, over_;
    uint64_t underRevision_ = 0, overRevision_ = 0;
};

} // namespace kobrlin
