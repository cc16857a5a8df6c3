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
#include "ui/SettingsCard.h"
#include "ui/SharedTableCard.h"
#include "ui/Text.h"
#include "ui/WindowPainter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kobrlin {

using FramePlan = ui::FramePlan;

// Where the shared table's line stands on the menu: under the buttons, between Santa and the tree.
constexpr int kNewsCentreX = 228;
constexpr int kNewsTopY = 374;

// The plan for the controls as they stand. A paused round's sign dims the whole playfield; a
// demo's or a replay's sign lies over the playfield's top.
FramePlan planFrame(const ui::ControlTree& controls, bool hintShown, bool hasPlayfield, bool paused = false,
                    bool replaySign = false);

class WindowLayers {
public:
    WindowLayers(const Catalogue* catalogue, ui::TextRasterizer& text) : text_(text), painter_(catalogue, text) {}

    // `revision` covers the controls, the overlay, the news and the shared table; the under layer
    // depends on the controls only. `news`, the shared table's line, shows on the menu when no
    // panel is open; `shared`, the shared top ten (null: no server), beside the high-score panel;
    // `settings`, the player's settings card beside the help (null: not shown); `sharedCaption`
    // the shared card's page (empty: the top ten), `sharedLit` the keys' highlight on it.
    const Image& under(const ui::ControlTree& controls);
    const Image& over(const ui::ControlTree& controls, const ui::Overlay& overlay, uint64_t revision,
                      const std::string& news = {}, const std::vector<ui::SharedTableRow>* shared = nullptr,
                      const ui::SettingsView* settings = nullptr, const std::string& sharedCaption = {},
                      bool sharedLit = false);
    // The keys the keys card shows for turning Santa; both layers are painted again at their next
    // call (the caller touches the controls, so the frame shows it).
    void setTurnKeys(const ui::TurnKeys& keys)
    {
        painter_.setTurnKeys(keys);
        underRevision_ = overRevision_ = ~uint64_t{0};
    }

    // More of the catalogue's pictures are in: both layers are painted again at their next call.
    void picturesChanged() { underRevision_ = overRevision_ = ~uint64_t{0}; }

private:
    ui::TextRasterizer& text_;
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
