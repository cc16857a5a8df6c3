/*
 * Opens and closes the menu's panels and turns the help's pages. Whether a panel is open is read
 * from its control's visible flag, so toggling one hides the others first.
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
    const bool open = !controls_[controlOf(panel)].visible;
    for (MenuPanel other : kPanels)
        if (other != panel)
            close(other);
    controls_.setVisible(controlOf(panel), open);
    // Help opens on its text page, even when it was closed on the keys card.
    if (panel == MenuPanel::help && open)
        showHelpPage(false);
}

void MenuPanels::showHelpPage(bool keys)
{
    using ui::ControlId;
    // Read before the calls below overwrite both flags: with the keys button lit, turning to the
    // keys card leaves the back button lit instead.
    const bool lit = controls_[ControlId::keysButtonLit].visible || controls_[ControlId::backButtonLit].visible;
    controls_.setVisible(ControlId::helpText, !keys && !touchSeen_);
    controls_.setVisible(ControlId::helpTextTouch, !keys && touchSeen_);
    controls_.setVisible(ControlId::keysCard, keys);
    controls_.setVisible(ControlId::keysButton, !keys);
    controls_.setVisible(ControlId::backButton, keys);
    controls_.setVisible(ControlId::keysButtonLit, !keys && lit);
    controls_.setVisible(ControlId::backButtonLit, keys && lit);
}

void MenuPanels::touchSeen()
{
    if (touchSeen_)
        return;
    touchSeen_ = true;
    // On the keys card no text shows, so the touch text waits for the next turn back.
    if (isOpen(MenuPanel::help) && !keysPageShown())
        showHelpPage(false);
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
