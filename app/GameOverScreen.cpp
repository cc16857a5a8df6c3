#include "app/HighScores.h"
#include "app/KeyNavigation.h"
#include "app/NameBox.h"
#include "app/RoundArchive.h"
#include "app/RoundScreens.h"
#include "app/Screens.h"
#include "base/Decimal.h"
#include "game/RoundEngine.h"

namespace kobrlin {

namespace {
using ui::Action;
constexpr Action kDialogActions[] = {Action::gameOverOk, Action::noSave, Action::focusEdit};
} // namespace

void GameOverScreen::opened(bool seen)
{
    ScreenContext& w = window_;
    const GameState& round = w.round().state();
    w.controlTree().setText(kFinalScoreLabel, decimal(round.score));
    try {
        w.round().setBestScore(w.highScores().readBest());
        if (const std::optional<std::string> problem = w.highScores().takeProblem())
            w.showError(*problem);
    } catch (const std::exception& e) {
        // No record to compare with (out of memory included): the score is shown, nothing can
        // be saved, the player leaves with OK, and the round end goes on to stop the catch zone.
        w.controlTree().setVisible(ui::ControlId::noSaveButton, false);
        w.nameBox().setEnabled(false);
        w.showError(e.what());
        if (seen)
            w.guarded([&] { w.archive().recordCompared(false); });
        return;
    }
    if (!seen)
        return;
    const bool newBest = HighScores::isNewBest(round.score, round.bestScore);
    w.controlTree().setVisible(ui::ControlId::noSaveButton, newBest);
    if (!newBest)
        w.nameBox().show(w.archive().unnamedName()); // what the top ten will call this round
    w.nameBox().setEnabled(newBest);
    w.keys().dialogOpened(newBest);
    w.guarded([&] { w.archive().recordCompared(newBest); });
}

void GameOverScreen::key(int virtualKey)
{
    window_.keys().dialogKey(virtualKey);
}

std::span<const ui::Action> GameOverScreen::actions() const
{
    return kDialogActions;
}

void GameOverScreen::act(ui::Action action)
{
    ScreenContext& w = window_;
    if (action == Action::focusEdit) {
        w.nameBox().setFocus(true);
        return;
    }
    w.playSound(SoundId::click);
    const std::string name = w.nameBox().text();
    if (action == Action::gameOverOk)
        w.highScores().saveIfNewBest(w.round().state().score, w.round().state().bestScore, name);
    w.closeDialogToMenu();
    if (action == Action::gameOverOk)
        w.guarded([&] { w.recordNamed(name); });
}

} // namespace kobrlin
