#include "app/HighScores.h"

#include "base/Decimal.h"
#include "base/FileSystem.h"
#include "base/FolderLock.h"
#include "base/GameError.h"
#include "i18n/Messages.h"

#include <limits>

namespace kobrlin {

int32_t HighScores::readBest()
{
    // Cleared before loading, so that a throw on the way leaves saving off.
    bestRead_ = false;
    problem_.reset();
    body_.loadFromFile(path_);
    if (body_.count() == 0) {
        problem_ = i18n::tr("List index out of bounds (%d)", 0);
        bestRead_ = true;
        // The lowest int32_t, so that isNewBest holds for every score.
        return std::numeric_limits<int32_t>::min();
    }
    const int32_t best = ui::toInteger(body_.line(0), body_.encoding());
    bestRead_ = true;
    return best;
}

bool HighScores::saveIfNewBest(int32_t score, int32_t best, const std::string& name)
{
    if (!bestRead_ || !isNewBest(score, best))
        return false;
    // Another copy of the game (another tab) may have saved a higher record since this round
    // ended: the file as it is now decides, read and replaced under the folder's lock.
    const FolderLock lock(resolveLinks(path_), FolderLock::Mode::exclusive);
    ui::LineBuffer now;
    try {
        now.loadFromFile(path_);
        if (now.count() > 0)
            if (const std::optional<int32_t> current = ui::parseInteger(now.line(0));
                current && !isNewBest(score, *current))
                return false;
        body_ = std::move(now);
    } catch (const GameError&) {
        // Gone or unreadable since the round's end: the save puts back what was read then.
    }
    body_.setLine(0, decimal(score));
    body_.setLineText(1, name);
    body_.saveToFile(path_);
    return true;
}

} // namespace kobrlin

namespace kobrlin {

std::string HighScores::higherRecord(const std::string& mine, const std::string& theirs)
{
    const auto score = [](const std::string& bytes) {
        ui::LineBuffer lines;
        lines.setText(bytes);
        return lines.count() >= 2 ? ui::parseInteger(lines.line(0)) : std::nullopt;
    };
    const std::optional<int32_t> my = score(mine), their = score(theirs);
    return my && (!their || isNewBest(*my, *their)) ? mine : theirs;
}

} // namespace kobrlin
