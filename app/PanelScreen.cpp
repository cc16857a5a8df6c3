/*
 * Serves whichever menu panel panel_ names: the screen's id, its list of actions and its answer to
 * keys and clicks all depend on that one value. A key goes to the settings card while the help
 * panel is open and the card is choosing, otherwise to the menu's handling. An action first
 * clicks, then is sorted by kind, and one that no test claims closes the panel, which is how the
 * OK buttons work.
 */
#include "app/Ports.h"
#include "app/Screens.h"
#include "app/Settings.h"
#include "app/SettingsPanel.h"

namespace kobrlin {

namespace {
using ui::Action;
constexpr Action kHelpActions[] = {Action::helpOk,       Action::keysPage,       Action::textPage,
                                   Action::musicLess,    Action::musicMore,      Action::effectsLess,
                                   Action::effectsMore,  Action::chooseTurnLeft, Action::chooseTurnRight,
                                   Action::languageBack, Action::languageOn};
constexpr Action kRecordActions[] = {Action::highScoreOk, Action::playRound1, Action::playRound2,  Action::playRound3,
                                     Action::playRound4,  Action::playRound5, Action::playRound6,  Action::playRound7,
                                     Action::playRound8,  Action::playRound9, Action::playRound10, Action::nextBoard};
// The publisher's logo on the panel opens the menu logo's page (the menu's firstLink).
constexpr Action kLinksActions[] = {Action::linksOk, Action::secondLink};
} // namespace

ScreenId PanelScreen::id() const
{
    switch (panel_) {
    case MenuPanel::help: return ScreenId::helpPanel;
    case MenuPanel::highScore: return ScreenId::recordPanel;
    case MenuPanel::links: return ScreenId::linksPanel;
    }
    // Reached only if panel_ holds none of the three enumerators.
    return ScreenId::helpPanel;
}

void PanelScreen::key(int virtualKey)
{
    // The settings card beside the help awaits a turn key: this is it.
    SettingsPanel& card = window_.settingsCard();
    if (panel_ == MenuPanel::help && card.choosing()) {
        // The key ends here whether or not the card accepts it, so an arrow meant as a turn key
        // does not reach the menu as well. Settings are reported as changed only when the card
        // returns true.
        if (card.key(virtualKey))
            window_.playerSettingsChanged();
        return;
    }
    // The menu's buttons stay in reach beside the panel: its keys are the menu's, the highlight
    // going through both.
    window_.menuKey(virtualKey);
}

std::span<const ui::Action> PanelScreen::actions() const
{
    switch (panel_) {
    case MenuPanel::help: return kHelpActions;
    case MenuPanel::highScore: return kRecordActions;
    case MenuPanel::links: return kLinksActions;
    }
    return {};
}

void PanelScreen::act(ui::Action action)
{
    window_.playSound(SoundId::click);
    // An action with a rank plays that row of the top ten and is finished; an empty result goes on
    // to the tests below.
    if (const std::optional<size_t> rank = ui::rankOf(action)) {
        window_.playTopTenRound(*rank);
        return;
    }
    // A range test on the order of ui::Action: the card's actions must stay together between these
    // two, and the page, link, board and OK actions outside them, or the card would receive them.
    if (action >= Action::musicLess && action <= Action::languageOn) {
        if (window_.settingsCard().act(action))
            window_.playerSettingsChanged();
    } else if (action == Action::secondLink)
        window_.services().openUrl(settings::kSecondPage);
    else if (action == Action::nextBoard)
        window_.nextBoardPage();
    else if (action == Action::keysPage || action == Action::textPage)
        window_.showHelpPage(action == Action::keysPage);
    else
        window_.closePanel(panel_);
}

} // namespace kobrlin
