/*
 * Plays a recorded round again without a window and accepts it only if it ends at the recorded
 * moment with the recorded score and lives. The checker first tests the start values, then a
 * playback object walks the engine's clock to each input, delivers it, and finally walks to the
 * recorded end. Mouse input first goes through a model of the game screen that turns a press and
 * release into a button. Meanwhile the engine's callbacks note the round's end, a return to the
 * menu and the first failed tick, and the final check turns these into a result or a GameError.
 */
#include "game/ReplayCheck.h"

#include "base/GameError.h"
#include "base/VirtualKeys.h"
#include "game/GameScreenMap.h"
#include "game/RoundEngine.h"
#include "game/RoundStart.h"

#include <algorithm>
#include <array>
#include <string>

namespace kobrlin {

namespace {

// The recorded pointer on the game screen: which twins are lit, which control the button went
// down on, and so which clicks reach a button.
class GameScreenPointer {
public:
    // Keeps a reference, so hit tests follow the lives as the round loses them; the state must
    // outlive this object.
    explicit GameScreenPointer(const GameState& round) : round_(round) {}

    // A lit twin stays lit when the pointer moves on to empty ground. It goes out only over a
    // clearing spot or, for slow and fast, when the other one lights.
    void move(int x, int y)
    {
        const int spot = hit(x, y);
        if (spot < 0)
            return;
        const ScreenSpot& s = kGameScreenSpots[static_cast<size_t>(spot)];
        if (s.role == SpotRole::button) {
            lit_[index(s.button)] = true;
            if (s.button == HeadUpButton::slow)
                lit_[index(HeadUpButton::fast)] = false;
            if (s.button == HeadUpButton::fast)
                lit_[index(HeadUpButton::slow)] = false;
        } else if (s.role == SpotRole::clears) {
            lit_.fill(false);
        }
    }
    void down(int x, int y) { pressed_ = hit(x, y); }
    // The button clicked, if the press and the release met on its lit twin.
    HeadUpButton up(int x, int y)
    {
        const int spot = hit(x, y);
        const int pressed = pressed_;
        pressed_ = -1;
        // The test for -1 comes first: a press and a release that both hit nothing would compare
        // equal and index the table with -1.
        if (spot < 0 || spot != pressed)
            return HeadUpButton::none;
        const ScreenSpot& s = kGameScreenSpots[static_cast<size_t>(spot)];
        return s.role == SpotRole::twin ? s.button : HeadUpButton::none;
    }

private:
    // The value indexes `lit_`, so every button a spot names must have a value from 0 to 2.
    static size_t index(HeadUpButton b) { return static_cast<size_t>(b); }
    bool shown(const ScreenSpot& s) const
    {
        if (s.role == SpotRole::twin)
            return lit_[index(s.button)];
        // With 2 lives left, life spots 0 and 1 can be hit and spot 2 cannot, so the pointer
        // reaches whatever lies beneath it.
        if (s.role == SpotRole::life)
            return s.life < round_.lives;
        return true;
    }
    int hit(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight)
            return -1;
        // Searched from the back, so where shown spots overlap the later table entry wins.
        for (size_t i = kGameScreenSpots.size(); i-- > 0;)
            if (shown(kGameScreenSpots[i]) && kGameScreenSpots[i].contains(x, y))
                return static_cast<int>(i);
        return -1;
    }

    const GameState& round_;
    std::array<bool, 3> lit_{};
    int pressed_ = -1;
};

class Playback final : public RoundListener {
public:
    explicit Playback(const Replay& replay) : replay_(replay), engine_(replay.seed, *this), pointer_(engine_.state())
    {
        engine_.startFrom(replay);
        // Replay times count from here: an input at 500000 is due at `origin_` + 500000 on the
        // engine's clock.
        origin_ = engine_.now();
    }

    // The round up to the replay's end time; when it ended after its start, if it did.
    std::optional<Micros> play()
    {
        const Micros until = origin_ + replay_.endAt;
        for (const ReplayInput& input : replay_.inputs) {
            const Micros due = origin_ + (input.kind == ReplayInputKind::jump ? input.from : input.at);
            walkTo(std::min(due, until));
            if (ended_ || due > until)
                break;
            // A jump from 1000000 to 4000000 is walked normally to 1 s, then crossed in a single
            // advance without Stalls::kept, so that ticks drop as they did in the recording.
            if (input.kind == ReplayInputKind::jump)
                engine_.advance(origin_ + input.at);
            else
                deliver(input);
            if (leftRound_)
                return std::nullopt;
        }
        walkTo(until);
        if (!ended_)
            return std::nullopt;
        return *ended_ - origin_;
    }
    const GameState& state() const { return engine_.state(); }
    const std::string& error() const { return error_; }

private:
    void happened(RoundEvent event) override
    {
        // Only the first end counts; its time is on the engine's clock until play() subtracts
        // `origin_`.
        if (event == RoundEvent::ended && !ended_)
            ended_ = engine_.now();
        if (event == RoundEvent::backToMenu)
            leftRound_ = true;
    }
    // Keeps the first failure and lets the playback go on; checkReplayEnd reports it ahead of any
    // mismatch.
    void tickFailed(std::exception_ptr failure) override
    {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            if (error_.empty())
                error_ = e.what();
        } catch (...) {
            if (error_.empty())
                error_ = "Unknown exception";
        }
    }

    // Every walk starts with no timer overdue (a round starts with its timers' next ticks ahead,
    // and each input comes after the walk to it): in steps of kReplayStepUs no tick would be
    // dropped, so one step goes as far.
    void walkTo(Micros until)
    {
        // Once the round has ended or been left, time stands still, so state() still shows the
        // round as it finished.
        if (!ended_ && !leftRound_ && engine_.now() < until)
            engine_.advance(until, TimerEngine::Stalls::kept);
    }

    void key(int virtualKey)
    {
        if (isWindowKey(virtualKey))
            return;
        switch (roundKey(virtualKey, engine_.paused())) {
        case RoundKey::turn:
            if (!engine_.paused())
                engine_.turn(virtualKey);
            break;
        case RoundKey::togglePause:
            // Pausing needs the render tick, which the rules switch off at the round's end and on
            // the return to the menu; resuming does not.
            if (engine_.paused())
                engine_.resume();
            else if (engine_.renderTick())
                engine_.pause();
            break;
        case RoundKey::toMenu: toMenu(); break;
        }
    }
    void toMenu()
    {
        // The menu can be chosen while paused, so the engine is resumed before it leaves the
        // round.
        engine_.resume();
        engine_.backToMenu();
    }
    void click(HeadUpButton button)
    {
        switch (button) {
        case HeadUpButton::menu: toMenu(); break;
        case HeadUpButton::slow: engine_.chooseSpeed(Speed::slow); break;
        case HeadUpButton::fast: engine_.chooseSpeed(Speed::fast); break;
        case HeadUpButton::none: break;
        }
    }
    void deliver(const ReplayInput& input)
    {
        switch (input.kind) {
        case ReplayInputKind::key:
        case ReplayInputKind::padKey: key(input.a); break;
        case ReplayInputKind::mouseMove: pointer_.move(input.a, input.b); break;
        case ReplayInputKind::mouseDown: pointer_.down(input.a, input.b); break;
        case ReplayInputKind::mouseUp: click(pointer_.up(input.a, input.b)); break;
        case ReplayInputKind::pointer: // where the pointer stood: nothing moved onto anything
        case ReplayInputKind::text:    // the name box is not on the game screen
        case ReplayInputKind::jump: break;
        }
    }

    const Replay& replay_;
    // Declared before `pointer_`, which is built from this engine's state.
    RoundEngine engine_;
    GameScreenPointer pointer_;
    Micros origin_ = 0;
    std::optional<Micros> ended_;
    bool leftRound_ = false;
    std::string error_;
};

std::string result(int32_t score, int32_t lives)
{
    return "score " + std::to_string(score) + " and " + std::to_string(lives) + " lives";
}

} // namespace

ReplayResult ReplayChecker::verify(const Replay& replay) const
{
    if (const std::optional<std::string> why = whyNotARoundStart(replay))
        throw GameError(*why);
    Playback playback(replay);
    // With an end time of 95 s, a round over at 93 s is treated as not ended, while one over at 94
    // s is kept and fails on its time in checkReplayEnd.
    std::optional<Micros> ended = playback.play();
    // A round that ended more than the last frame's hold before the replay's end is over by then.
    if (ended && replay.endAt - *ended >= kReplayHoldUs)
        ended.reset();
    return checkReplayEnd(replay, ended, playback.error(), playback.state());
}

ReplayResult checkReplayEnd(const Replay& replay, std::optional<Micros> endedAfter, const std::string& failure,
                            const GameState& end)
{
    if (!failure.empty())
        throw GameError("the replayed round failed: " + failure);
    if (!endedAfter)
        throw GameError("the replayed round does not end where the replay says");
    if (*endedAfter != replay.endAt)
        throw GameError("the replayed round ends " + std::to_string(*endedAfter / 1000) + " ms after its start, not " +
                        std::to_string(replay.endAt / 1000));
    // The score already holds the lives bonus, added before the end is reported: 450 points with 3
    // lives left compare as 750.
    if (end.score != replay.score || end.lives != replay.lives)
        throw GameError("the replayed round ends with " + result(end.score, end.lives) + ", the replay says " +
                        result(replay.score, replay.lives));
    return {end.score, end.lives, replay.seed, replay.draws};
}

} // namespace kobrlin
