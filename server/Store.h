#pragma once
// Where accepted rounds live: SQLite in a file for one machine, PostgreSQL for several
// instances. The rounds table's key is the token's id, so a token is accepted once whichever
// instance took it, and a submission sent again (a client retrying) finds its own row.
// Every statement is a constant text with parameters; nothing from outside is spliced in.
// Implementations are safe to call from any thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kobrlin::scores {

struct RoundRow {
    std::string tokenId;
    std::string requestHash; // hex SHA-256 of the name and the replay file
    std::string name;        // UTF-8
    int32_t score = 0;
    int32_t lives = 0;
    uint32_t seed = 0;
    int season = 0;       // the year of the December the round belongs to
    int64_t playedAt = 0; // unix seconds, when it was accepted
    // The day's round: its UTC day (days since 1970-01-01). Such a round is on its day's board
    // only: its seed is everyone's, so its replay, once watched, could be sent again.
    std::optional<int> day;
    std::string replay; // the replay file in base64, as sent; only written
};

// A round's id is its token's id: 32 hex digits, public (it cannot sign anything).
struct TableEntry {
    std::string id;
    std::string name;
    int32_t score = 0;
    int64_t playedAt = 0;
    int64_t rank = 0; // 1 + rounds of the season with a higher score
};

// A round as the moderator's list shows it.
struct ListedRound {
    std::string tokenId;
    std::string name;
    int32_t score = 0;
    int season = 0;
    int64_t playedAt = 0;
    bool roundHidden = false;
    bool nameHidden = false;
};

// The layout of the tables this server reads and writes. Databases are moved forward one
// migration at a time when opened; one newer than this is refused.
constexpr int kSchemaVersion = 3;

// Season 0 in the queries below: every season.
constexpr int kAllSeasons = 0;

class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    virtual std::optional<RoundRow> roundOfToken(const std::string& tokenId) = 0;
    // Stores the row unless its token already has one, or (the day's round) its name already has
    // a round that day. Returns the row the token has now and whether it is this one; a row with
    // an empty token id when the name's round of the day is another.
    virtual std::pair<RoundRow, bool> insertOnce(const RoundRow& row) = 0;
    virtual int64_t rank(int season, int32_t score) = 0;
    // Best first; ties by who got there first.
    virtual std::vector<TableEntry> top(int season, int count) = 0;
    // The name's best round and its rank.
    virtual std::optional<TableEntry> best(int season, const std::string& name) = 0;
    // The day's board, best first, shown rounds only; ranks as in top().
    virtual std::vector<TableEntry> dailyTop(int day, int count) = 0;
    // 1 + the day's shown rounds with a higher score.
    virtual int64_t dailyRank(int day, int32_t score) = 0;
    // The name's shown round of the day and its place.
    virtual std::optional<TableEntry> dailyPlace(int day, const std::string& name) = 0;
    // Whether the name has a round of the day at all, hidden or not: its one ranked try is used.
    virtual bool playedDaily(int day, const std::string& name) = 0;
    // The replay (base64) of a shown round; nullopt for an unknown or hidden round, or one
    // stored before replays were kept.
    virtual std::optional<std::string> replayOf(const std::string& id) = 0;
    // Throws unless the database answers a trivial statement.
    virtual void ping() = 0;

    // Moderation. A hidden round (or every round of a hidden name, now and later) leaves the
    // tables and every rank; nothing is deleted, unhiding brings it back.
    virtual std::vector<ListedRound> recent(int count) = 0;
    // False when no round has this id.
    virtual bool setRoundHidden(const std::string& tokenId, bool hidden) = 0;
    // The number of rounds under the name.
    virtual int64_t setNameHidden(const std::string& name, bool hidden) = 0;
};

struct StoreOptions {
    int connections = 8;                           // PostgreSQL's pool
    std::chrono::milliseconds statementTime{2000}; // a call's time on the database
    std::chrono::milliseconds poolWait{1000};      // waiting for a free connection
    std::string password;                          // PostgreSQL's, when not in ~/.pgpass
    std::function<void(const std::string&)> log;   // the database's own notices
};

// "postgresql://..." or "postgres://..." connects to PostgreSQL with that many connections; anything
// else is a SQLite file, created when missing. Creates the table if needed. Throws GameError.
// A call over its time (or its wait for a connection) throws GameError.
std::unique_ptr<ScoreStore> openStore(const std::string& pathOrUrl, const StoreOptions& options);
std::unique_ptr<ScoreStore> openStore(const std::string& pathOrUrl, int connections);
// Appends a row of a table read best first: ties share a rank, one more than the rounds that
// scored higher.
void addRanked(std::vector<TableEntry>& entries, TableEntry entry);
// A consistent copy of a SQLite database into `target`, while servers write to it (SQLite's
// online backup). Throws GameError.
void backupSqlite(const std::string& path, const std::string& target);

} // namespace kobrlin::scores
