/*
 * Decides what a frame presents and keeps the two painted layers it is built from. The plan comes
 * from the controls' state. The under and over images are cached members, repainted when the
 * revision passed in differs from the one last painted. The tracker then joins plan, layers and
 * playfield into a snapshot listing the rectangles that changed since the snapshot before. A
 * snapshot holds the addresses of the images, not copies, so it shows whatever a later repaint
 * puts into them.
 */
#include "app/WindowLayers.h"

#include "ui/HintBox.h"
#include "ui/Lettering.h"
#include "ui/PauseSign.h"

namespace kobrlin {

// The first match wins. On the menu the plan is the over layer alone, whatever the other flags
// say. With a hint and the game-over dialog both up, the whole over layer is blended, not just the
// dialog's rectangle.
FramePlan planFrame(const ui::ControlTree& controls, bool hintShown, bool hasPlayfield, bool paused, bool replaySign)
{
    FramePlan plan;
    if (controls.isShown(ui::ControlId::menuScreen)) {
        plan.overOnly = true;
        return plan;
    }
    plan.playfield = hasPlayfield;
    // Only what lies above the playfield is blended: the dialog, the tool-tip, the pause sign.
    if (hintShown || paused)
        plan.overWhole = true;
    else if (controls.isShown(ui::ControlId::gameOverDialog))
        plan.overPart = controls.screenRect(ui::ControlId::gameOverDialog);
    else if (replaySign)
        plan.overPart = ui::demoSignRect(controls.screenRect(ui::ControlId::playfield));
    return plan;
}

const Image& WindowLayers::under(const ui::ControlTree& controls)
{
    if (underRevision_ != controls.revision()) {
        painter_.paintUnder(controls, under_);
        underRevision_ = controls.revision();
    }
    return under_;
}

const Image& WindowLayers::over(const ui::ControlTree& controls, const ui::Overlay& overlay, uint64_t revision,
                                const std::string& news, const std::vector<ui::SharedTableRow>* shared,
                                const ui::SettingsView* settings, const std::string& sharedCaption, bool sharedLit)
{
    using ui::ControlId;
    // The cards below are blended into the cached image itself, so paintOver has to come first,
    // and a later card lies on top of an earlier one.
    if (overRevision_ != revision) {
        painter_.paintOver(controls, overlay, over_);
        overRevision_ = revision;
        const bool panelOpen = controls.isShown(ControlId::helpPanel) || controls.isShown(ControlId::recordPanel) ||
                               controls.isShown(ControlId::linksPanel);
        const bool sharedCard = controls.isShown(ControlId::recordPanel);
        if (!news.empty() && controls.isShown(ControlId::menuScreen) && (!panelOpen || sharedCard)) {
            // The tool-tip's card: the game's lettering on snow white; over the shared card's top
            // when that is up (a round of it asked for).
            const Image card = ui::hintCard(text_, news);
            // Above the shared card the line's lower edge stays 2 pixels clear: a card 20 high
            // starts 22 above the table. If the panel is open without shared rows, the menu
            // position is used.
            const int y = sharedCard && shared ? ui::kSharedTableRect.y - card.height - 2 : kNewsTopY;
            ui::blendImage(over_, card, kNewsCentreX - card.width / 2, y);
        }
        if (shared && controls.isShown(ControlId::recordPanel))
            ui::blendImage(over_, ui::sharedTableCard(text_, *shared, sharedCaption, sharedLit), ui::kSharedTableRect.x,
                           ui::kSharedTableRect.y);
        if (settings)
            ui::blendImage(over_, ui::settingsCard(text_, *settings), ui::kSettingsCardRect.x, ui::kSettingsCardRect.y);
    }
    return over_;
}

ui::FrameSnapshot FrameTracker::take(const FramePlan& plan, const Image& under, const Image& over,
                                     uint64_t layersRevision, const uint32_t* playfield, uint64_t playfieldRevision)
{
    ui::FrameSnapshot frame{plan, &under, &over, playfield, {}};
    // A frame where nothing moved leaves the dirty list empty. A new playfield hidden by an
    // over-only plan is not listed either; once the plan shows it again, the changed plan marks
    // the whole window.
    if (!taken_ || layersRevision != layersRevision_ || !(plan == plan_))
        frame.dirty.push_back(ui::kWindowRect);
    else if (playfieldRevision != playfieldRevision_ && plan.playfield && !plan.overOnly)
        frame.dirty.push_back(ui::kPlayfieldRect);
    taken_ = true;
    plan_ = plan;
    layersRevision_ = layersRevision;
    playfieldRevision_ = playfieldRevision;
    return frame;
}

} // namespace kobrlin
