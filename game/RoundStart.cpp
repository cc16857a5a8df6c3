/*
 * Decides whether a replay's opening state and timers could be those of a real round. It runs
 * startRound on a copy of the state and refuses the replay if a field changes. Fields that
 * startRound leaves alone pass that comparison whatever they hold, so some get range checks
 * afterwards. The timer phases come last, and the first check that fails supplies the text.
 */
#include "game/RoundStart.h"

#include "game/Pause.h"
#include "game/Round.h"
#include "game/Timers.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace kobrlin {

namespace {

// Takes what startRound does to a state and nothing else.
class NullRoundHost final : public RoundHost {
public:
    void playSound(SoundId) override {}
    void enableTimer(TimerId) override {}
    void disableTimer(TimerId) override {}
    void setRenderTick(bool) override {}
    void report(RoundEvent) override {}
    void livesChanged(int32_t) override {}
    // A fixed answer needs no generator, so a replay gets the same verdict each time.
    int32_t drawGiftType() override { return 0; }
};

constexpr TimerId kStartedTimers[] = {TimerId::catchZone, TimerId::roundClock, TimerId::giftMotion, TimerId::giftDraw};
constexpr int32_t kMaxGiftType = 11;
constexpr int32_t kMaxAlpha = 255;
constexpr int32_t kMaxPlace = 1000; // far outside the 425x296 playfield either way

} // namespace

std::optional<std::string> whyNotARoundStart(const Replay& replay)
{
    GameState started = replay.start;
    NullRoundHost host;
    startRound(started, host);
    std::optional<std::string> field;
    // The fields are visited one at a time, so each is paired with all of the copy's and the name
    // picks its partner; the first difference is kept.
    forEachField(replay.start, [&](const char* name, const auto& value) {
        forEachField(started, [&](const char* otherName, const auto& otherValue) {
            // The inner lambda is compiled for every pair of field types, and unlike types need
            // not have an == between them.
            if constexpr (std::is_same_v<decltype(value), decltype(otherValue)>)
                if (!field && std::string_view(name) == otherName && !(value == otherValue))
                    field = name;
        });
    });
    if (field)
        return "the replay's round does not start as a round starts (" + *field + ")";
    const GameState& s = replay.start;
    const auto outside = [](int32_t v, int32_t low, int32_t high) { return v < low || v > high; };
    // Both ends of a range are allowed: an alpha of -1 or 255 passes, 256 does not.
    const char* odd = outside(s.giftType, 0, kMaxGiftType)       ? "giftType"
                      : outside(s.missAlpha, -1, kMaxAlpha)      ? "missAlpha"
                      : outside(s.popupAlpha, -1, kMaxAlpha)     ? "popupAlpha"
                      : outside(s.popupX, -kMaxPlace, kMaxPlace) ? "popupX"
                      : outside(s.popupY, -kMaxPlace, kMaxPlace) ? "popupY"
                                                                 : nullptr;
    if (odd)
        return std::string("the replay's round starts with values no round has (") + odd + ")";

    const TimerEngine engine; // the game's periods
    for (TimerId id : kRoundTimers) {
        const TimerPhase& t = replay.timers[static_cast<size_t>(id)];
        const bool mustRun =
            std::find(std::begin(kStartedTimers), std::end(kStartedTimers), id) != std::end(kStartedTimers);
        // The due time counts from the round's start: 15625 passes for the catch zone, 15626 does
        // not. A stopped timer's due time is not looked at.
        if (t.frozen || (mustRun && !t.enabled) || (t.enabled && (t.due < 0 || t.due > engine.interval(id))))
            return std::string("the replay's timers do not start as a round's do");
    }
    return std::nullopt;
}

} // namespace kobrlin
