#include "app/KeyNavigation.h"
#include "app/Ports.h"
#include "app/Screens.h"
#include "app/Settings.h"
#include "game/RoundEngine.h"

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
    if (!window_.keys().menuKey(virtualKey))
        window_.round().turn(virtualKey);
}

std::span<const ui::Action> MenuScreen::actions() const
{
    return kMenuActions;
}

void MenuScreen::act(ui::Action action)
{
    ScreenContext& w = window_;
    w.playSound(SoundId::click);
    switch (action) {
    // The round and the panels show files that may still be on their way: they wait for them.
    case Action::start: w.whenFilesIn([&w] { w.round().start(); }); break;
    case Action::daily: w.whenFilesIn([&w] { w.startDailyRound(); }); break;
    case Action::help: w.whenFilesIn([&w] { w.togglePanel(MenuPanel::help); }); break;
    case Action::links: w.whenFilesIn([&w] { w.togglePanel(MenuPanel::links); }); break;
    case Action::highScore:
        w.whenFilesIn([&w] {
            w.togglePanel(MenuPanel::highScore);
            w.showHighScores();
        });
        break;
    case Action::exit: w.services().requestClose(); break;
    case Action::firstLink: w.services().openUrl(settings::kPublisherHomePage); break;
    default: break;
    }
}

} // namespace kobrlin
