// The window's side of the day's round: the menu's button and lines, the round's deal, its end.
#include "app/GameWindow.h"

namespace kobrlin {

using ui::ControlId;

void GameWindow::startDailyRound()
{
    dailyAsked_ = true;
    engine_.start();
    dailyAsked_ = false; // a start the round did not take leaves the next one ordinary
}

void GameWindow::dealRound()
{
    dailyDay_.reset();
    if (!dailyAsked_) {
        if (const std::optional<uint32_t> seed = shared_.roundStarting())
            nextRoundSeed_ = seed;
        return;
    }
    DailyStart start = daily_.start();
    shared_.dailyRoundStarting(std::move(start.ticket));
    nextRoundSeed_ = start.seed;
    dailyDay_ = start.day;
    showDailyLines();
}

void GameWindow::dailyRoundEnded(int32_t score)
{
    if (const std::optional<std::string> day = std::exchange(dailyDay_, std::nullopt))
        daily_.finished(*day, score);
}

void GameWindow::nextBoardPage()
{
    shared_.nextPage();
}

void GameWindow::showDailyLines()
{
    if (daily_.revision() == dailyLinesRevision_)
        return;
    dailyLinesRevision_ = daily_.revision();
    controls_.setText(ControlId::dailyDay, daily_.dayLine());
    controls_.setText(ControlId::dailyState, daily_.stateLine());
}

} // namespace kobrlin
