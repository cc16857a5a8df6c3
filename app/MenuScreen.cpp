#include "app/GameWindow.h"
#include "app/Settings.h"

namespace kobrlin {

namespace {
using ui::Action;
// The logo's link is the menu's; the links panel opens the same page from its own logo.
constexpr Action kMenuActions[] = {Action::start, Action::help, Action::highScore,
                                   Action::links, Action::exit, Action::firstLink};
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
