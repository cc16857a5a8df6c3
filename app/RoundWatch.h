#pragma once
// Watching a round of the shared tables, asked for by its id: the replay is fetched through the
// SharedScores (bounded in size and time there), read and played headless on the round engine
// before the window plays a frame of it, and refused when it does not verify or ends with
// another score than the row that asked showed. Only the last round asked for counts; one that
// comes back after the player asked for another is dropped. Window thread only.
//
// Invariant: a replay is handed to the window only verified, and at most once per ask.
#include "app/SharedScores.h"
#include "game/Replay.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kobrlin {

// The round of a fetched replay file when it verifies (and, when `score` is given, ends with it);
// throws GameError with the reason otherwise.
Replay verifiedSharedRound(std::string_view bytes, std::optional<int32_t> score);

class RoundWatch {
public:
    struct Outcome {
        std::optional<Replay> replay; // verified, to be played
        std::string refusal;          // why not, for the log; empty when it plays
        bool thenPractice = false;    // the page's link asked: its gifts offered as practice after
    };

    // Asks `scores` for round `id` (nothing when there is no server); `score`, when given, is
    // the one it must end with.
    void ask(SharedScores* scores, const std::string& id, std::optional<int32_t> score, bool thenPractice);
    bool waiting() const { return wanted_.has_value(); }
    // The answer for the round asked for last, once it came.
    std::optional<Outcome> poll(SharedScores* scores);

private:
    struct Wanted {
        std::string id;
        std::optional<int32_t> score;
        bool thenPractice = false;
    };
    std::optional<Wanted> wanted_;
};

} // namespace kobrlin
