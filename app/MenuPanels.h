#pragma once
// The menu's three panels (help, high score, links) share one place beside the menu card:
// at most one is open, opening one closes the others, its menu button opens and closes it,
// its OK button closes it. The help panel has two pages, its text (the taps' text once a touch
// was seen) and the keys card; it opens on its text. Window thread only.
#include "ui/Controls.h"

namespace kobrlin {

enum class MenuPanel { help, highScore, links };

class MenuPanels {
public:
    explicit MenuPanels(ui::ControlTree& controls) : controls_(controls) {}

    // Opens the panel when closed and closes it when open; the others close.
    void toggle(MenuPanel panel);
    // The help panel's page: the keys card or the text. A lit page button stays lit as the other
    // page's button under the pointer.
    void showHelpPage(bool keys);
    bool keysPageShown() const { return controls_[ui::ControlId::keysCard].visible; }
    // The player has touched the screen: the help speaks of taps from now on.
    void touchSeen();
    bool seenTouch() const { return touchSeen_; }
    void close(MenuPanel panel);
    bool isOpen(MenuPanel panel) const;

    static ui::ControlId controlOf(MenuPanel panel);

private:
    ui::ControlTree& controls_;
    bool touchSeen_ = false;
};

} // namespace kobrlin
