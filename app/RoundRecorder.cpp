/*
 * Records a round as a start point plus timed inputs. begin fixes the origin on the engine's
 * clock, input and clockStep append entries measured from it, and finish closes the replay with
 * its end time and result. Outside a recording those three do nothing.
 */
#include "app/RoundRecorder.h"

namespace kobrlin {

void RoundRecorder::begin(const RoundEngine& round)
{
    Recording r;
    // The start point is taken at this same instant, so offset 0 in the replay is exactly the
    // state stored here.
    r.origin = round.now();
    const RoundStartPoint start = round.startPoint(r.origin);
    r.replay.seed = start.seed;
    r.replay.draws = start.draws;
    r.replay.start = start.state;
    r.replay.timers = start.timers;
    recording_ = std::move(r);
}

void RoundRecorder::input(Micros now, ReplayInputKind kind, int32_t a, int32_t b, const std::string& text)
{
    if (!recording_ || recording_->replay.inputs.size() >= kMaxReplayInputs)
        return;
    ReplayInput in;
    // With the origin at 5,000,000, an input at 5,250,000 is kept as 250,000.
    in.at = now - recording_->origin;
    in.kind = kind;
    in.a = a;
    in.b = b;
    in.text = text.substr(0, 64);
    recording_->replay.inputs.push_back(std::move(in));
}

void RoundRecorder::clockStep(Micros from, Micros to)
{
    // A step of exactly kStallLimitUs is not recorded, only a longer one.
    if (!recording_ || to - from <= kStallLimitUs)
        return;
    ReplayInput jump;
    jump.kind = ReplayInputKind::jump;
    jump.from = from - recording_->origin;
    jump.at = to - recording_->origin;
    recording_->replay.inputs.push_back(jump);
}

std::optional<Replay> RoundRecorder::finish(const RoundEngine& round)
{
    if (!recording_)
        return std::nullopt;
    Replay replay = std::move(recording_->replay);
    replay.endAt = round.now() - recording_->origin;
    // Score and lives are read from the engine as it stands, so finish has to run before another
    // round replaces this state.
    replay.score = round.state().score;
    replay.lives = round.state().lives;
    recording_.reset();
    return replay;
}

} // namespace kobrlin
