#include "app/KeptRounds.h"

#include "app/HighScores.h"
#include "app/Ports.h"
#include "assets/Catalogue.h"
#include "base/Decimal.h"
#include "base/GameError.h"
#include "ui/Controls.h"

#include <algorithm>

namespace kobrlin {

namespace {

// The row's fields, tab-separated: rank, name, score, date.
std::string topTenRowText(size_t rank, const TopTenRound& round)
{
    return std::to_string(rank + 1) + ".\t" + round.name + '\t' + decimal(round.score) + '\t' + topTenDate(round.date);
}

} // namespace

// --- the archive --------------------------------------------------------------------------------

void KeptRounds::keep(const Replay& replay)
{
    host_.guarded([&] { archive_.roundEnded(writeReplay(replay), replay.score); });
    // A damaged kept round that this one replaced is said once.
    if (const std::optional<std::string> problem = archive_.takeProblem())
        host_.showError(*problem);
}

void KeptRounds::recordNamed(const std::string& name)
{
    if (archive_.recordNamed(name))
        services_.nameTyped(name);
}

void KeptRounds::showHighScores()
{
    showTopTen();
    highScores_.read();
    controls_.setText(ui::ControlId::recordScore, highScores_.recordScore());
    controls_.setText(ui::ControlId::recordName, highScores_.recordName());
}

void KeptRounds::showTopTen()
{
    const TopTen& table = archive_.topTen();
    if (const std::optional<std::string> problem = archive_.takeProblem())
        host_.showError(*problem);
    for (size_t i = 0; i < std::size(ui::kTopTenRows); ++i) {
        const bool kept = i < table.rounds().size();
        controls_.setVisible(ui::kTopTenRows[i], kept);
        controls_.setText(ui::kTopTenRows[i], kept ? topTenRowText(i, table.rounds()[i]) : std::string());
    }
    controls_.setVisible(ui::ControlId::topTenNone, table.rounds().empty());
}

void KeptRounds::playTopTenRound(size_t rank)
{
    // The rows as the panel shows them, even when another copy of the game saved meanwhile.
    const std::vector<TopTenRound>& rounds = archive_.table().rounds();
    if (rank < rounds.size())
        host_.playReplay(readReplay(rounds[rank].replay), ReplayPurpose::topTen);
}

// --- the demo -----------------------------------------------------------------------------------

void KeptRounds::setDemoEnabled(bool enabled, Micros now)
{
    demoEnabled_ = enabled;
    demo_.input(now); // the half minute counts from now
}

std::optional<Micros> KeptRounds::nextDue(std::optional<Micros> due, Micros now) const
{
    // Never in the past: the clock's callers step to what this says.
    const Micros demoAt = std::max(demo_.dueAt(), now);
    if (demoCanStart() && (!due || demoAt < *due))
        due = demoAt;
    return due;
}

bool KeptRounds::startDemoIfDue(Micros now)
{
    if (!demo_.due(now, demoCanStart()))
        return false;
    bool started = false;
    host_.guarded([&] {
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
        host_.playReplay(*replay, ReplayPurpose::demo);
        started = true;
    });
    // A demo that cannot play is not tried again every half minute.
    if (!started)
        demoEnabled_ = false;
    return started;
}

} // namespace kobrlin
