#pragma once
// The window's picture: the playfield's surface and its frames as presented, the head-up
// numbers the composer reports, the two layers around the playfield (from the controls and
// the units that paint over them: hint, name box, pause sign, shared table, settings card) and
// the frame's snapshots. Window thread only.
//
// Invariant: revision() moves whenever anything either layer paints from changes.
#include "app/MenuPanels.h"
#include "app/Ports.h"
#include "app/ReplayPlayback.h"
#include "app/WindowLayers.h"
#include "render/Composer.h"
#include "render/Surface.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kobrlin {

class HoverTwins;
class NameBox;
class SettingsPanel;
class SharedRound;

// What the over layer shows of the window's moment that the units it paints from do not hold.
class FrameSource {
public:
    virtual bool paused() const = 0;
    virtual std::optional<ReplayPurpose> replayPurpose() const = 0;
    // The control the keys' highlight is on, -1 for none.
    virtual int highlighted() const = 0;

protected:
    ~FrameSource() = default;
};

// The painting units the layers read, all owned by the window.
struct FrameParts {
    const HoverTwins& hover;
    const NameBox& nameBox;
    const SharedRound& shared;
    const SettingsPanel& settings;
    const MenuPanels& panels;
};

class WindowFrames final : public render::FrameHost {
public:
    // The head-up numbers go into `controls`; the layers are painted from them and `parts`.
    WindowFrames(const FrameSource& source, FrameParts parts, ui::ControlTree& controls, Services& services,
                 const Catalogue& catalogue, ui::TextRasterizer& text)
        : source_(source), parts_(parts), controls_(controls), services_(services), layers_(&catalogue, text)
    {
    }

    // The playfield's surface, once the window is shown; null before.
    void makePlayfield();
    render::Surface* playfield() const { return surface_.get(); }
    // The pause sign changed (paused, resumed, or what it names).
    void pauseChanged() { ++pauseRevision_; }
    void setTurnKeys(const ui::TurnKeys& keys) { layers_.setTurnKeys(keys); }
    // More of the catalogue's pictures are in: the layers are painted again.
    void picturesChanged() { layers_.picturesChanged(); }

    uint64_t revision() const;
    const Image& under();
    const Image& over();
    ui::FrameSnapshot take(const FramePlan& plan);

    // render::FrameHost
    void showScore(int32_t score) override;
    void showTimeLeft(int32_t clockTicks) override;
    void presentFrame() override;

private:
    const FrameSource& source_;
    FrameParts parts_;
    ui::ControlTree& controls_;
    Services& services_;
    WindowLayers layers_;
    std::unique_ptr<render::Surface> surface_;
    uint64_t playfieldRevision_ = 0; // frames presented; 0: none yet
    uint64_t pauseRevision_ = 0;
    FrameTracker frames_;
};

} // namespace kobrlin
