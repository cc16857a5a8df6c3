/*
 * Fetches a shared round and lets it out only after a headless replay of it. ask notes what is
 * wanted and sends the request; poll, called until it answers, matches the fetched id against that
 * note and turns the bytes into a replay or a refusal.
 */
#include "app/RoundWatch.h"

#include "base/GameError.h"
#include "game/ReplayCheck.h"
#include "game/RoundStart.h"

namespace kobrlin {

Replay verifiedSharedRound(std::string_view bytes, std::optional<int32_t> score)
{
    // The size is checked before readReplay spends any work on the bytes.
    if (bytes.size() > kMaxReplayBytes)
        throw GameError("the replay is too large");
    Replay replay = readReplay(bytes);
    // The window plays only what the headless checker played to the same end.
    const ReplayResult result = ReplayChecker().verify(replay);
    if (score && result.score != *score)
        throw GameError("the replay scores " + std::to_string(result.score) + ", its row " + std::to_string(*score));
    return replay;
}

void RoundWatch::ask(SharedScores* scores, const std::string& id, std::optional<int32_t> score, bool thenPractice)
{
    if (!scores)
        return;
    // Overwrites an earlier ask, whose answer then fails the id comparison in poll.
    wanted_ = Wanted{id, score, thenPractice};
    scores->askReplay(id);
}

std::optional<RoundWatch::Outcome> RoundWatch::poll(SharedScores* scores)
{
    if (!scores || !wanted_)
        return std::nullopt;
    std::optional<FetchedReplay> fetched = scores->takeReplay();
    // An answer for another id has been taken and is dropped here, while wanted_ stays set for the
    // right one.
    if (!fetched || fetched->id != wanted_->id)
        return std::nullopt;
    const Wanted wanted = std::move(*wanted_);
    // Cleared before verification, so a replay that fails also ends the ask.
    wanted_.reset();
    Outcome outcome;
    outcome.thenPractice = wanted.thenPractice;
    if (!fetched->bytes) {
        outcome.refusal = fetched->reason.empty() ? std::string("no replay") : fetched->reason;
        return outcome;
    }
    try {
        outcome.replay = verifiedSharedRound(*fetched->bytes, wanted.score);
    } catch (const GameError& e) {
        outcome.refusal = e.what();
    }
    return outcome;
}

} // namespace kobrlin
