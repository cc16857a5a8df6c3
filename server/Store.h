#pragma once
// Where accepted rounds live: SQLite in a file for one machine, PostgreSQL for several
// instances. The rounds table's key is the token's id, so a token is accepted once whichever
// instance took it, and a submission sent again (a client retrying) finds its own row.
// Every statement is a constant text with parameters; nothing from outside is spliced in.
// Implementations are safe to call from any thread.
#include <cstdint>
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
};

struct TableEntry {
    std::string name;
    int32_t score = 0;
    int64_t playedAt = 0;
    int64_t rank = 0; // 1 + rounds of the season with a higher score
};

// Season 0 in the queries below: every season.
constexpr int kAllSeasons = 0;

class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    virtual std::optional<RoundRow> roundOfToken(const std::string& tokenId) = 0;
    // Stores the row unless its token already has one. Returns the row the token has now
    // and whether it is this one.
    virtual std::pair<RoundRow, bool> insertOnce(const RoundRow& row) = 0;
    virtual int64_t rank(int season, int32_t score) = 0;
    // Best first; ties by who got there first.
    virtual std::vector<TableEntry> top(int season, int count) = 0;
    // The name's best round and its rank.
    virtual std::optional<TableEntry> best(int season, const std::string& name) = 0;
};

// "postgresql://..." or "postgres://..." connects to PostgreSQL with that many connections; anything
// else is a SQLite file, created when missing. Creates the table if needed. Throws GameError.
std::unique_ptr<ScoreStore> openStore(const std::string& pathOrUrl, int connections);

} // namespace kobrlin::scores
