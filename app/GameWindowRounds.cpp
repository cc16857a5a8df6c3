// The window's part of the kept rounds: the archive's hooks at a round's end and at a record's
// OK, the high-score panel's top ten and its replays, and the demo on an idle menu.
#include "app/GameWindow.h"

#include "base/Decimal.h"
#include "base/GameError.h"
#include "i18n/Messages.h"

#include <algorithm>
#include <utility>

namespace kobrlin {

namespace {

// The row's fields, tab-separated: rank, name, score, date.
std::string topTenRowText(size_t rank, const TopTenRound& round)
{
    return std::to_string(rank + 1) + ".\t" + round.name + '\t' + decimal(round.score) + '\t' + topTenDate(round.date);
}

} // namespace

// --- the archive --------------------------------------------------------------------------------

void GameWindow::keepRound(const Replay& replay)
{
    guarded([&] { archive_.roundEnded(writeReplay(replay), replay.score); });
    // A damaged kept round that this one replaced is said once.
    if (const std::optional<std::string> problem = archive_.takeProblem())
        services_.showError(errorBoxText(*problem));
}

void GameWindow::recordNamed(const std::string& name)
{
    if (archive_.recordNamed(name))
        services_.nameTyped(name);
}

void GameWindow::showHighScores()
{
    showTopTen();
    highScores_.read();
    controls_.setText(ui::ControlId::recordScore, highScores_.recordScore());
    controls_.setText(ui::ControlId::recordName, highScores_.recordName());
}

void GameWindow::showTopTen()
{
    const TopTen& table = archive_.topTen();
    if (const std::optional<std::string> problem = archive_.takeProblem())
        services_.showError(errorBoxText(*problem));
    for (size_t i = 0; i < std::size(ui::kTopTenRows); ++i) {
        const bool kept = i < table.rounds().size();
        controls_.setVisible(ui::kTopTenRows[i], kept);
        controls_.setText(ui::kTopTenRows[i], kept ? topTenRowText(i, table.rounds()[i]) : std::string());
    }
    controls_.setVisible(ui::ControlId::topTenNone, table.rounds().empty());
}

void GameWindow::playTopTenRound(size_t rank)
{
    // The rows as the panel shows them, even when another copy of the game saved meanwhile.
    const std::vector<TopTenRound>& rounds = archive_.table().rounds();
    if (rank < rounds.size())
        playReplay(readReplay(rounds[rank].replay), ReplayPurpose::topTen);
}

int GameWindow::highlightedRow() const
{
    const int control = highlighted();
    return control >= 0 && controls_.at(control).kind == ui::ControlKind::tableRow ? control : -1;
}

// --- the demo -----------------------------------------------------------------------------------

void GameWindow::setDemoEnabled(bool enabled)
{
    demoEnabled_ = enabled;
    demo_.input(engine_.now()); // the half minute counts from now
}

bool GameWindow::demoCanStart() const
{
    // Not for a window in the background (another program's, another tab in front): its half
    // minute starts when it comes back; nor before the round's files are in (it plays once they
    // are), nor while the player's own ask waits for them.
    return demoEnabled_ && active_ && !replaying() && screens_.bottomId() == ScreenId::menu && catalogue_.complete() &&
           !waiting_;
}

void GameWindow::whenFilesIn(std::function<void()> action)
{
    if (catalogue_.complete()) {
        waiting_ = nullptr;
        action();
        return;
    }
    waiting_ = std::move(action);
}

void GameWindow::filesArrived()
{
    // Pictures that came show at once.
    layers_.picturesChanged();
    controls_.touch();
    if (!catalogue_.complete() || !waiting_)
        return;
    const std::function<void()> action = std::exchange(waiting_, nullptr);
    guarded(action);
}

std::optional<Micros> GameWindow::nextTimerDue() const
{
    std::optional<Micros> due = engine_.nextDue();
    // Never in the past: the clock's callers step to what this says.
    const Micros demoAt = std::max(demo_.dueAt(), engine_.now());
    if (demoCanStart() && (!due || demoAt < *due))
        due = demoAt;
    return due;
}

bool GameWindow::startDemoIfDue(Micros now)
{
    if (!demo_.due(now, demoCanStart()))
        return false;
    bool started = false;
    guarded([&] {
        // The best round when one is kept and plays; else the bot's round the game ships with.
        std::optional<Replay> replay;
        if (const std::optional<std::string> best = archive_.bestRound()) {
            try {
                replay = readReplay(*best);
            } catch (const GameError&) {
            }
        }
        if (!replay)
            replay = readReplay(catalogue_.demoReplay());
        playReplay(*replay, ReplayPurpose::demo);
        started = true;
    });
    // A demo that cannot play is not tried again every half minute.
    if (!started)
        demoEnabled_ = false;
    return started;
}

} // namespace kobrlin
