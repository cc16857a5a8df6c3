#include "app/HighScores.h"

#include "base/Decimal.h"
#include "i18n/Messages.h"

#include <limits>

namespace kobrlin {

int32_t HighScores::readBest()
{
    bestRead_ = false;
    problem_.reset();
    body_.loadFromFile(path_);
    if (body_.count() == 0) {
        problem_ = i18n::tr("List index out of bounds (%d)", 0);
        bestRead_ = true;
        return std::numeric_limits<int32_t>::min();
    }
    const int32_t best = ui::toInteger(body_.line(0), body_.encoding());
    bestRead_ = true;
    return best;
}

void HighScores::saveIfNewBest(int32_t score, int32_t best, const std::string& name)
{
    if (!bestRead_ || !isNewBest(score, best))
        return;
    body_.setLine(0, decimal(score));
    body_.setLineText(1, name);
    body_.saveToFile(path_);
}

} // namespace kobrlin
