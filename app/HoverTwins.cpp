/*
 * Applies the button tables as the pointer moves over controls, and runs the tool-tip: rest arms
 * the hint timer for a new control, and hintDue, on its tick, takes that control's text and the
 * latest pointer position.
 */
#include "app/HoverTwins.h"

#include "ui/Buttons.h"

namespace kobrlin {

void HoverTwins::movedOver(int control, const std::function<void()>& playOver)
{
    const auto id = static_cast<ui::ControlId>(control);
    if (const ui::ButtonPair* pair = ui::pairWithNormal(id)) {
        playOver();
        controls_.setVisible(pair->twin, true);
        for (ui::ControlId other : pair->alsoHides)
            controls_.setVisible(other, false);
    } else if (const ui::ClearingControl* clearing = ui::clearingControl(id)) {
        for (ui::ControlId twin : clearing->hides)
            controls_.setVisible(twin, false);
    }
}

void HoverTwins::rest(int control)
{
    // Movement within one control must not restart the delay or take down its hint.
    if (control == hintControl_)
        return;
    hintControl_ = control;
    timers_.disable(TimerId::hint);
    if (!hintText_.empty()) {
        hintText_.clear();
        ++revision_;
    }
    if (control >= 0 && !controls_.at(control).hint.empty())
        timers_.enable(TimerId::hint);
}

void HoverTwins::hintDue()
{
    // Makes the hint one-shot: one tick for each control the pointer comes to rest on.
    timers_.disable(TimerId::hint);
    // The control may have been hidden during the delay; then no hint comes up.
    if (hintControl_ >= 0 && controls_.isShown(hintControl_)) {
        hintText_ = controls_.at(hintControl_).hint;
        hintX_ = pointerX_;
        hintY_ = pointerY_;
        ++revision_;
    }
}

} // namespace kobrlin
