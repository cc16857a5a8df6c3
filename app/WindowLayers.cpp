#include "app/WindowLayers.h"

namespace kobrlin {

FramePlan planFrame(const ui::ControlTree& controls, bool hintShown, bool hasPlayfield, bool paused)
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

const Image& WindowLayers::over(const ui::ControlTree& controls, const ui::Overlay& overlay, uint64_t revision)
{
    if (overRevision_ != revision) {
        painter_.paintOver(controls, overlay, over_);
        overRevision_ = revision;
    }
    return over_;
}

} // namespace kobrlin
