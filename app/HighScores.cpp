#include "app/HighScores.h"

#include "render/Composer.h"

namespace kobrlin {

int32_t HighScores::readBest()
{
    bestRead_ = false;
    body_.loadFromFile(path_);
    const int32_t best = ui::toInteger(body_.line(0));
    bestRead_ = true;
    return best;
}

void HighScores::saveIfNewBest(int32_t score, int32_t best, const std::string& name)
{
    if (!bestRead_ || !isNewBest(score, best))
        return;
    body_.setLine(0, render::decimal(score));
    body_.setLineText(1, name);
    body_.saveToFile(path_);
}

} // namespace kobrlin
