#pragma once
// The window's two cached layers around the playfield, repainted only when stale, and the
// plan of what the platform presents in a frame, so that no platform layer needs to know a
// control. Window thread only.
//
// Invariant: a layer is repainted exactly when its revision moved since the last paint.
#include "assets/Catalogue.h"
#include "assets/Image.h"
#include "ui/Controls.h"
#include "ui/FrameCompositor.h"
#include "ui/Text.h"
#include "ui/WindowPainter.h"

#include <cstdint>
#include <optional>

namespace kobrlin {

using FramePlan = ui::FramePlan;

// The plan for the controls as they stand. A paused round's sign dims the whole playfield; a
// demo's sign lies over the playfield's top.
FramePlan planFrame(const ui::ControlTree& controls, bool hintShown, bool hasPlayfield, bool paused = false,
                    bool demo = false);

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

// Hands out the frame's snapshots with what changed since the one before: the whole window when
// a layer or the plan changed, else the playfield when a new frame of it can be seen.
class FrameTracker {
public:
    ui::FrameSnapshot take(const FramePlan& plan, const Image& under, const Image& over, uint64_t layersRevision,
                           const uint32_t* playfield, uint64_t playfieldRevision);

private:
    bool taken_ = false;
    FramePlan plan_;
    uint64_t layersRevision_ = 0, playfieldRevision_ = 0;
};

} // namespace kobrlin
