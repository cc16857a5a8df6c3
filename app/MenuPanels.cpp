/*
 * A panel's open state is the visibility of its control and nothing else: toggling and closing
 * write that flag, and isOpen reads it back.
 */
#include "app/MenuPanels.h"

namespace kobrlin {

namespace {

constexpr MenuPanel kPanels[] = {MenuPanel::help, MenuPanel::highScore, MenuPanel::links};

} // namespace

ui::ControlId MenuPanels::controlOf(MenuPanel panel)
{
    switch (panel) {
    case MenuPanel::help: return ui::ControlId::helpPanel;
    case MenuPanel::highScore: return ui::ControlId::recordPanel;
    case MenuPanel::links: return ui::ControlId::linksPanel;
    }
    return ui::ControlId::helpPanel;
}

void MenuPanels::toggle(MenuPanel panel)
{
    // With help open, toggling links gives true, hides help and highScore, then shows links;
    // toggling links again gives false and hides it.
    const bool open = !controls_[controlOf(panel)].visible;
    for (MenuPanel other : kPanels)
        if (other != panel)
            close(other);
    controls_.setVisible(controlOf(panel), open);
}

void MenuPanels::close(MenuPanel panel)
{
    controls_.setVisible(controlOf(panel), false);
}

bool MenuPanels::isOpen(MenuPanel panel) const
{
    return controls_[controlOf(panel)].visible;
}

} // namespace kobrlin
