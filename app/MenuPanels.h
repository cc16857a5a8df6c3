#pragma once
// The menu's three panels (help, high score, links) share one place beside the menu card:
// at most one is open, opening one closes the others, its menu button opens and closes it,
// its OK button closes it. Window thread only.
#include "ui/Controls.h"

namespace kobrlin {

enum class MenuPanel { help, highScore, links };

class MenuPanels {
public:
    explicit MenuPanels(ui::ControlTree& controls) : controls_(controls) {}

    // Opens the panel when closed and closes it when open; the others close.
    void toggle(MenuPanel panel);
    void close(MenuPanel panel);
    bool isOpen(MenuPanel panel) const;

    static ui::ControlId controlOf(MenuPanel panel);

private:
    ui::ControlTree& controls_;
};

} // namespace kobrlin
