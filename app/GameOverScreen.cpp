#include "app/HighScores.h"
#include "app/KeyNavigation.h"
#include "app/NameBox.h"
#include "app/Screens.h"
#include "game/RoundEngine.h"

namespace kobrlin {

namespace {
using ui::Action;
constexpr Action kDialogActions[] = {Action::gameOverOk, Action::noSave, Action::focusEdit};
} // namespace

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
