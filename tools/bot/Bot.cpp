#include "tools/bot/Bot.h"

#include "app/HighScores.h"
#include "base/Decimal.h"
#include "game/Gifts.h"
#include "game/Round.h"

namespace kobrlin::bot {

namespace {

// Finer than a fast timer tick (15.625 ms), so no gift is drawn and kicked between two looks.
constexpr const char* kStep = "wait 5";
// A round lasts about 133 s; one that runs longer has hung.
constexpr Micros kRoundLimitUs = 200 * 1000000LL;

KickDirection bestDirection(int32_t giftType)
{
    KickDirection best = KickDirection::left;
    for (KickDirection d : {KickDirection::right, KickDirection::up})
        if (awardFor(giftType, d).points > awardFor(giftType, best).points)
            best = d;
    return best;
}

bool flying(const GameState& s)
{
    return s.kickLeft || s.kickRight || s.kickUp;
}

} // namespace

int32_t bestPoints(int32_t giftType)
{
    return awardFor(giftType, bestDirection(giftType)).points;
}

int32_t bestPose(int32_t giftType)
{
    return kickStance(bestDirection(giftType));
}

int turnSteps(int32_t from, int32_t to)
{
    const int d = ((to - from) % 8 + 8) % 8;
    return d <= 4 ? d : d - 8;
}

bool Bot::gameOverShown() const
{
    return runner_.window().controls().isShown(ui::ControlId::gameOverDialog);
}

RoundReport Bot::playRound(bool daily)
{
    RoundReport report;
    // START or the day's round: the hover shows its twin, which takes the click.
    runner_.execute(daily ? "click 70 185" : "click 180 180");
    if (!runner_.window().onGameScreen()) {
        report.problem = "START did not start a round";
        return report;
    }
    const Micros startedUs = runner_.now();
    const Micros limit = startedUs + kRoundLimitUs;
    bool typeRead = false;    // the falling gift's type is known
    bool lockedAtTop = false; // ... and the stance was locked while it was still far away
    bool inFlight = false;
    int32_t currentType = 0;
    int32_t wantedPose = 1;
    int32_t lives = runner_.state().lives;
    int32_t bestSum = 0;

    while (!gameOverShown()) {
        if (runner_.finished() || runner_.now() > limit) {
            report.problem = "the round did not end";
            return report;
        }
        const GameState& s = runner_.state();
        if (inFlight && !flying(s)) { // the flight ended with its award
            ++report.giftsScored;
            bestSum += bestPoints(currentType);
            inFlight = false;
            typeRead = false;
        }
        if (s.lives < lives) { // a miss sends a new gift without a flight
            ++(lockedAtTop ? report.lockedMisses : report.misses);
            lives = s.lives;
            if (trace_)
                *trace_ << runner_.now() / 1000 << " miss: type " << currentType << " pose " << s.pose << '\n';
            typeRead = false;
        }
        inFlight = inFlight || flying(s);
        // The new gift's type is drawn by the one-shot gift-draw tick; until then the old one shows.
        if (!typeRead && !inFlight && !runner_.window().timers().enabled(TimerId::giftDraw) && s.giftY <= kCatchTopY) {
            currentType = s.giftType;
            wantedPose = bestPose(currentType);
            typeRead = true;
            lockedAtTop = s.inputLocked;
            ++report.giftsSeen;
            if (onGift_)
                onGift_(report.giftsSeen);
            if (trace_)
                *trace_ << runner_.now() / 1000 << " gift " << currentType << " at y " << s.giftY << " pose " << s.pose
                        << " -> " << wantedPose << (s.inputLocked ? " locked" : "") << '\n';
        }
        if (typeRead && !inFlight && !s.inputLocked && s.pose != wantedPose) {
            const int steps = turnSteps(s.pose, wantedPose);
            for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
                if (keys_)
                    *keys_ << (runner_.now() - startedUs) / 1000 << (steps < 0 ? " left\n" : " right\n");
                runner_.execute(steps < 0 ? "key left" : "key right");
            }
            continue; // look again before time passes: a locked stance would have ignored keys
        }
        runner_.execute(kStep);
    }
    // A gift still in flight when the clock ran out is never scored.
    report.score = runner_.state().score;
    report.bestPossible = bestSum + (kStartLives - report.lockedMisses) * kBonusPerLife;
    if (runner_.window().controls()[ui::ControlId::finalScore].text != decimal(report.score))
        report.problem = "the dialog shows " + runner_.window().controls()[ui::ControlId::finalScore].text;
    if (report.misses > 0 && report.problem.empty())
        report.problem = std::to_string(report.misses) + " missed";
    leaveDialog(report);
    return report;
}

void Bot::leaveDialog(RoundReport& report)
{
    const auto& controls = runner_.window().controls();
    report.newBest = controls[ui::ControlId::nameBox].enabled;
    if (report.newBest) {
        runner_.execute("click 248 248"); // into the name box
        runner_.execute("key end");
        const size_t length = controls[ui::ControlId::nameBox].text.size(); // bytes: at least the characters
        for (size_t i = 0; i < length; ++i)
            runner_.execute("key backspace");
        runner_.execute("type " + name_);
        if (controls[ui::ControlId::nameBox].text != name_ && report.problem.empty())
            report.problem = "the name box holds '" + controls[ui::ControlId::nameBox].text + "'";
    }
    runner_.execute("move 409 280"); // onto OK, whose twin takes the click
    runner_.execute("click 410 281");
    report.ended = !gameOverShown() && controls.isShown(ui::ControlId::menuScreen);
    if (!report.ended && report.problem.empty())
        report.problem = "OK did not close the dialog";
    if (report.newBest) {
        HighScores file;
        try {
            file.read();
            report.saved = file.recordScore() == decimal(report.score) && file.recordName() == name_;
        } catch (const std::exception&) {
            report.saved = false;
        }
        if (!report.saved && report.problem.empty())
            report.problem = "the record was not saved";
    }
}

} // namespace kobrlin::bot
