#pragma once
// The shared high-score table (a kobrlin-scores server) as the window sees it. Every call
// returns at once: the network is someone else's thread, and play never waits for it.
//   - takeTicket() at round start: a token fetched beforehand, whose seed the round is dealt
//     from (GameWindow::setNextRoundSeed); nothing when none is ready, and the round is then
//     only the local table's.
//   - submit() at game over with the round's replay file; the answer comes back later as one
//     report (at most one line for the player per round, whatever the network did).
//   - table(): the shared top ten as last fetched, for the high-score panel; tableRevision()
//     changes when it does, so that the window copies it only then.
//   - A report may also come of itself: an answer of the server's was refused.
//   - The day's round (app/DailyRound.h): takeDailyTicket() at its start, a token for the day's
//     seed fetched beforehand as the others are; dailyBoards() the day's board and yesterday's as
//     last fetched. A server without them gives none, and the day's round is then dealt offline.
//   - refreshTables(): the tables are fetched again soon (the high-score panel opened).
//   - askReplay(id) for a listed round's replay file; the answer comes back later, once, by
//     takeReplay() (the file's bytes as the server sent them, unread: the caller checks them).
// Window thread only (the implementation does its own locking).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kobrlin {

struct RoundTicket {
    std::string token; // opaque, never shown or logged
    uint32_t seed = 0;
    std::string daily = {}; // a day's round: its day, "2027-01-03"; empty for an ordinary round
    bool operator==(const RoundTicket&) const = default;
};

enum class SharedScoreNews {
    accepted,    // on the table: score and rank
    refused,     // the server would not take it (the reason is the server's, in English)
    unreachable, // no answer after a few tries
    badAnswer,   // an answer not of its form (a wrong field, too large): refused
};

struct SharedScoreReport {
    SharedScoreNews news = SharedScoreNews::unreachable;
    int32_t score = 0;
    int64_t rank = 0;
    std::string id = {};     // the accepted round's, 32 hex digits; empty from a server that gives none
    int32_t lives = -1;      // the lives the server counted, -1 when it did not say
    std::string reason = {}; // for the log, not for the player
    std::string daily = {};  // accepted on this day's board ("2027-01-03"); empty: the seasons' tables
};

// A listed round's replay as the server answered: the file's bytes (bounded by kMaxReplayBytes),
// or why there are none (for the log).
struct FetchedReplay {
    std::string id;
    std::optional<std::string> bytes;
    std::string reason;
};

struct SharedTableEntry {
    std::string name; // UTF-8, as the name box takes it
    int32_t score = 0;
    std::string date; // "2026-12-24T18:00:00Z"
    int64_t rank = 0;
    std::string id = {}; // the round's, by which its replay is fetched; empty when the server gave none
    bool operator==(const SharedTableEntry&) const = default;
};

// One day's board: its top ten, best first, and the player's own best row that day, if any.
struct DailyBoard {
    std::string date; // "2027-01-03"
    std::vector<SharedTableEntry> rounds;
    std::optional<SharedTableEntry> player;
    bool operator==(const DailyBoard&) const = default;
};

class SharedScores {
public:
    virtual ~SharedScores() = default;
    virtual std::optional<RoundTicket> takeTicket() = 0;
    virtual void submit(const RoundTicket& ticket, const std::string& name, const std::string& replayFile) = 0;
    virtual std::optional<SharedScoreReport> takeReport() = 0;
    virtual std::vector<SharedTableEntry> table() const = 0;
    virtual uint64_t tableRevision() const = 0;

    virtual std::optional<RoundTicket> takeDailyTicket() { return std::nullopt; }
    // The day of the day's token in hand and its seed, without taking it (the menu says which day
    // it is, and the seed is kept for playing offline).
    virtual std::optional<RoundTicket> dailyTicketInHand() const { return std::nullopt; }
    // Today's board first, then yesterday's; the player's row is the one under `name`
    // (setPlayerName, the last name typed).
    virtual std::vector<DailyBoard> dailyBoards() const { return {}; }
    virtual void setPlayerName(const std::string& /*name*/) {}
    virtual void refreshTables() {}
    // A client without replays never answers.
    virtual void askReplay(const std::string& /*id*/) {}
    virtual std::optional<FetchedReplay> takeReplay() { return std::nullopt; }
};

} // namespace kobrlin
