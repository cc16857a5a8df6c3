#pragma once
// The day's round: one seed each UTC day, the same for every player. With a score server the
// day's token deals it, and the first round of the day is ranked on the day's board; every later
// one that day is practice, said on the menu before it starts, and not sent. A seed the server
// gave is kept in the data folder (safe save), so that day's gifts play again offline, not sent.
// With no server at all the round is dealt from the date alone, said so, with a best score kept
// for each day. Nothing here waits for the network. Window thread only.
//
// Invariants: a day's ranked try is handed out at most once (its ticket to SharedRound), and
// marked as used before its round starts; the kept file holds the last kKeptDays days.
#include "app/SharedScores.h"
#include "base/DataPaths.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kobrlin {

enum class DailyKind {
    ranked,   // the server's seed, the day's first round: sent and ranked
    practice, // the server's seed, the ranked try used: not sent
    keptSeed, // the server's seed kept from earlier, no server now: not sent
    dateOnly, // no server's seed for the day: dealt from the date alone, not sent
};

struct DailyStart {
    std::string day; // "2027-01-03"
    uint32_t seed = 0;
    DailyKind kind = DailyKind::dateOnly;
    std::optional<RoundTicket> ticket; // the ranked round's, to be sent
};

// The seed a day's round is dealt from when no server gave one.
uint32_t dateOnlySeed(const std::string& day);

class DailyRound {
public:
    static constexpr size_t kKeptDays = 14;
    static constexpr size_t kMaxFileBytes = 4096;
    using Today = std::function<std::string()>; // the UTC day, "YYYY-MM-DD"

    // An empty `today`: this machine's clock (app/UtcDay.h).
    explicit DailyRound(std::string path = data::kDailyPath, Today today = {});

    // scores may be null (no server); it outlives this.
    void connect(SharedScores* scores) { scores_ = scores; }
    void setToday(Today today);
    // Keeps the day's seed the server's token carries and the ranked try the day's board shows
    // taken; cheap when nothing changed (once a turn).
    void poll();

    // What a day's round started now would be.
    DailyKind nextKind() const;
    std::string day() const;
    std::optional<int32_t> bestToday() const;
    // The menu's two lines: which day (and its best score here), and what a round of it now is.
    std::string dayLine() const;
    std::string stateLine() const;
    // Changes whenever the menu's lines may have.
    uint64_t revision() const { return revision_; }

    // The day's round starts now: what to deal it from, and the ticket when it is ranked.
    DailyStart start();
    // The day's round ended with this score.
    void finished(const std::string& day, int32_t score);

private:
    struct Day {
        std::string day;
        uint32_t seed = 0;
        bool serverSeed = false;
        bool rankedUsed = false;
        std::optional<int32_t> best;
    };
    const Day* find(const std::string& day) const;
    Day& entry(const std::string& day);
    // The day's token in hand, when it is of today or yesterday (a round started before midnight).
    std::optional<RoundTicket> ticketInHand() const;
    void load();
    void save();

    std::string path_;
    Today today_;
    SharedScores* scores_ = nullptr;
    std::vector<Day> days_; // oldest first
    uint64_t boardsRevision_ = ~uint64_t{0};
    uint64_t revision_ = 1;
};

} // namespace kobrlin
