#pragma once
// The pointer over the window: the image buttons' twins and the tool-tip. Moving onto a
// normal picture shows its highlighted twin (after the "over" sound) and hides the twins its
// row lists; clearing controls hide twins. A control's hint shows kHintDelayUs after the
// pointer came onto it, by the pointer (ui/HintBox places it), until the pointer moves to
// another control, a button goes down or the control is hidden. Window thread only.
#include "game/Timers.h"
#include "ui/Controls.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kobrlin {

class HoverTwins {
public:
    HoverTwins(ui::ControlTree& controls, TimerEngine& timers) : controls_(controls), timers_(timers) {}

    void pointerAt(int x, int y)
    {
        pointerX_ = x;
        pointerY_ = y;
    }
    // The pointer moved over `control` (a hit): applies the twin tables. playOver runs just
    // before a twin is shown.
    void movedOver(int control, const std::function<void()>& playOver);
    // The control under the pointer now, -1 for none: a new one restarts the hint delay.
    void rest(int control);
    // The hint timer's tick.
    void hintDue();

    bool hintShown() const { return !hintText_.empty() && hintControl_ >= 0 && controls_.isShown(hintControl_); }
    // The tool-tip as the over layer paints it: empty when none shows; (hintX, hintY) is where
    // the pointer was when it came up.
    std::string hintText() const { return hintShown() ? hintText_ : std::string(); }
    int hintX() const { return hintX_; }
    int hintY() const { return hintY_; }
    // Bumped whenever the tool-tip appears or goes.
    uint64_t revision() const { return revision_; }

private:
    ui::ControlTree& controls_;
    TimerEngine& timers_;
    std::string hintText_;
    int hintControl_ = -1;
    int hintX_ = 0, hintY_ = 0;
    int pointerX_ = 0, pointerY_ = 0;
    uint64_t revision_ = 0;
};

} // namespace kobrlin
