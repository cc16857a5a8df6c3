#include "app/GameWindow.h"
#include "app/Settings.h"

#include <array>

namespace kobrlin {

namespace {
using ui::Action;
// The menu buttons' actions, and the logo's link (the links panel opens the same page from its
// own logo).
constexpr auto kMenuActions = [] {
    std::array<Action, ui::kMenuButtonCount + 1> actions{};
    for (size_t i = 0; i < ui::kMenuButtonCount; ++i)
        actions[i] = ui::kMenuButtons[i].action;
    actions.back() = Action::firstLink;
    return actions;
}();
} // namespace

void MenuScreen::key(int virtualKey)
{
    // Keys the highlight does not take reach the rules: the arrows turn Santa on the menu too.
    if (!window_.keys_.menuKey(virtualKey))
        window_.engine_.turn(virtualKey);
}

std::span<const ui::Action> MenuScreen::actions() const
{
    return kMenuActions;
}

void MenuScreen::act(ui::Action action)
{
    GameWindow& w = window_;
    w.playSound(SoundId::click);
    switch (action) {
    case Action::start: w.engine_.start(); break;
    case Action::help: w.togglePanel(MenuPanel::help); break;
    case Action::links: w.togglePanel(MenuPanel::links); break;
    case Action::highScore:
        w.togglePanel(MenuPanel::highScore);
        w.showTopTen();
        w.highScores_.read();
        w.controls_.setText(ui::ControlId::recordScore, w.highScores_.recordScore());
        w.controls_.setText(ui::ControlId::recordName, w.highScores_.recordName());
        break;
    case Action::exit: w.services_.requestClose(); break;
    case Action::firstLink: w.services_.openUrl(settings::kPublisherHomePage); break;
    default: break;
    }
}

} // namespace kobrlin
