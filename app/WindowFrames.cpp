/*
 * Gathers what the window shows into a playfield surface, two painted layers and snapshots of
 * them. Numbers from the composer go into the controls, whose revision, added to those of the
 * other painting units, tells when the layers are out of date. The playfield has its own count,
 * raised with each presented frame, and take hands both counts on with the pictures.
 */
#include "app/WindowFrames.h"

#include "app/HoverTwins.h"
#include "app/NameBox.h"
#include "app/RoundScreens.h"
#include "app/SettingsPanel.h"
#include "app/SharedRound.h"
#include "base/Decimal.h"

#include <algorithm>

namespace kobrlin {

using ui::ControlId;

void WindowFrames::makePlayfield()
{
    surface_ = std::make_unique<render::Surface>();
    render::fillSurface(*surface_, 0);
}

void WindowFrames::showScore(int32_t score)
{
    controls_.setText(kScoreLabel, decimal(score));
}

void WindowFrames::showTimeLeft(int32_t clockTicks)
{
    controls_.setText(kTimeLeftLabel, decimal(clockTicks));
}

void WindowFrames::presentFrame()
{
    if (!surface_)
        return;
    ++playfieldRevision_;
    services_.presentPlayfield(*surface_);
}

uint64_t WindowFrames::revision() const
{
    const FrameParts& p = parts_;
    // The final 1 keeps the sum above 0 while all the counters still stand at 0.
    return controls_.revision() * 1000003u + p.hover.revision() + p.nameBox.revision() + pauseRevision_ +
           p.shared.revision() + p.settings.revision() + 1;
}

const Image& WindowFrames::under()
{
    return layers_.under(controls_);
}

const Image& WindowFrames::over()
{
    const FrameParts& p = parts_;
    ui::Overlay overlay;
    overlay.hintText = p.hover.hintText();
    overlay.hintX = p.hover.hintX();
    overlay.hintY = p.hover.hintY();
    overlay.focusedEdit = p.nameBox.focused() ? ui::indexOf(ControlId::nameBox) : -1;
    overlay.caretByte = p.nameBox.caretByte();
    overlay.editSelected = p.nameBox.focused() && p.nameBox.allSelected();
    overlay.paused = source_.paused();
    overlay.touch = p.panels.seenTouch();
    const std::optional<ReplayPurpose> replay = source_.replayPurpose();
    overlay.demo = replay == ReplayPurpose::demo;
    overlay.replay = replay.has_value() && !overlay.demo;
    const int lit = source_.highlighted();
    // The highlight can be on any control; only a table row is passed on as a row, and anything
    // else becomes -1.
    overlay.highlightedRow = lit >= 0 && controls_.at(lit).kind == ui::ControlKind::tableRow ? lit : -1;
    std::optional<ui::SettingsView> settings;
    if (controls_.isShown(ControlId::settingsCard)) {
        const auto& places = ui::kSettingsPlaceControls;
        const auto place = std::find(places.begin(), places.end(), static_cast<ControlId>(lit));
        // Turns the highlighted control into its position in kSettingsPlaceControls, so the third
        // entry gives 2. With no highlight lit is -1, and the result of the search is ignored.
        settings = p.settings.view(lit >= 0 && place != places.end() ? static_cast<int>(place - places.begin()) : -1);
    }
    // The settings view is a local, so the pointer to it is good only during this call.
    return layers_.over(controls_, overlay, revision(), p.shared.news(),
                        p.shared.connected() ? &p.shared.pageRows() : nullptr, settings ? &*settings : nullptr,
                        p.shared.pageCaption(), lit == ui::indexOf(ControlId::boardPage));
}

ui::FrameSnapshot WindowFrames::take(const FramePlan& plan)
{
    // A surface that exists but was never presented counts as no playfield, so its blank first
    // fill is not handed out as a frame.
    const uint32_t* playfield = surface_ && playfieldRevision_ ? surface_->pixels() : nullptr;
    return frames_.take(plan, under(), over(), revision(), playfield, playfieldRevision_);
}

} // namespace kobrlin
