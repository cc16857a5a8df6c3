#include "app/GameWindow.h"

namespace kobrlin {

namespace {
using ui::Action;
constexpr Action kDialogActions[] = {Action::gameOverOk, Action::noSave, Action::focusEdit};
} // namespace

void GameOverScreen::key(int virtualKey)
{
    window_.keys_.dialogKey(virtualKey);
}

std::span<const ui::Action> GameOverScreen::actions() const
{
    return kDialogActions;
}

void GameOverScreen::act(ui::Action action)
{
    GameWindow& w = window_;
    if (action == Action::focusEdit) {
        w.nameBox_.setFocus(true);
        return;
    }
    w.playSound(SoundId::click);
    const std::string name = w.nameBox_.text();
    if (action == Action::gameOverOk)
        w.highScores_.saveIfNewBest(w.state().score, w.state().bestScore, name);
    w.closeDialogToMenu();
    if (action == Action::gameOverOk)
        w.guarded([&] { w.recordNamed(name); });
}

} // namespace kobrlin
