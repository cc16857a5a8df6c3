#include "base/GameError.h"
#include "server/Store.h"

#include <libpq-fe.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace kobrlin::scores {

namespace {

// Several instances may start at once: the advisory lock makes them set up the table one
// after the other (CREATE ... IF NOT EXISTS alone races in the catalogue).
constexpr const char* kSchema = R"sql(
SELECT pg_advisory_lock(4711028);
CREATE TABLE IF NOT EXISTS rounds (
    token_id TEXT PRIMARY KEY,
    request_hash TEXT NOT NULL,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    lives INTEGER NOT NULL,
    seed BIGINT NOT NULL,
    season INTEGER NOT NULL,
    played_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS rounds_by_score ON rounds (season, score DESC, played_at);
CREATE INDEX IF NOT EXISTS rounds_by_name ON rounds (name, season, score DESC);
CREATE INDEX IF NOT EXISTS rounds_by_score_ever ON rounds (score DESC, played_at);
CREATE TABLE IF NOT EXISTS score_counts (
    season INTEGER NOT NULL,
    score INTEGER NOT NULL,
    rounds BIGINT NOT NULL,
    PRIMARY KEY (season, score)
);
SELECT pg_advisory_unlock(4711028);
)sql";

constexpr const char* kSelectRound = "SELECT token_id, request_hash, name, score, lives, seed, season, played_at "
                                     "FROM rounds WHERE token_id = $1";
// The round and its score's count in one statement (so in one transaction): a rank sums a few
// hundred counts instead of counting rows. One row back when the round was stored.
constexpr const char* kInsert =
    "WITH stored AS (INSERT INTO rounds (token_id, request_hash, name, score, lives, seed, season, played_at) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (token_id) DO NOTHING RETURNING season, score) "
    "INSERT INTO score_counts (season, score, rounds) SELECT season, score, 1 FROM stored "
    "ON CONFLICT (season, score) DO UPDATE SET rounds = score_counts.rounds + 1";
constexpr const char* kRankSeason =
    "SELECT COALESCE(SUM(rounds), 0) + 1 FROM score_counts WHERE season = $1::int AND score > $2::int";
constexpr const char* kRankAll =
    "SELECT COALESCE(SUM(rounds), 0) + 1 FROM score_counts WHERE score > $2::int AND $1::int = $1::int";
constexpr const char* kTopSeason = "SELECT name, score, played_at FROM rounds WHERE season = $1::int "
                                   "ORDER BY score DESC, played_at, token_id LIMIT $2::int";
constexpr const char* kTopAll = "SELECT name, score, played_at FROM rounds WHERE $1::int = $1::int "
                                "ORDER BY score DESC, played_at, token_id LIMIT $2::int";
constexpr const char* kBestSeason = "SELECT name, score, played_at FROM rounds WHERE name = $2 AND season = $1::int "
                                    "ORDER BY score DESC, played_at LIMIT 1";
constexpr const char* kBestAll = "SELECT name, score, played_at FROM rounds WHERE name = $2 AND $1::int = $1::int "
                                 "ORDER BY score DESC, played_at LIMIT 1";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

std::string firstLine(const char* message)
{
    std::string text = message ? message : "unknown error";
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// A fixed set of connections, one per request at a time; a broken one is reset on its next use.
class PostgresStore : public ScoreStore {
public:
    PostgresStore(const std::string& url, int connections)
    {
        try {
            connect(url, connections);
        } catch (...) {
            for (PGconn* c : all_)
                PQfinish(c);
            throw;
        }
    }
    ~PostgresStore() override
    {
        for (PGconn* c : all_)
            PQfinish(c);
    }

    void connect(const std::string& url, int connections)
    {
        for (int i = 0; i < std::max(1, connections); ++i) {
            PGconn* c = PQconnectdb(url.c_str());
            if (PQstatus(c) != CONNECTION_OK) {
                // The message never holds the password; the URL might, so it is not repeated.
                const std::string why = firstLine(PQerrorMessage(c));
                PQfinish(c);
                throw GameError("cannot connect to PostgreSQL: " + why);
            }
            all_.push_back(c);
            free_.push_back(c);
        }
        Lease lease(*this);
        Result r(PQexec(lease.connection, kSchema), PQclear);
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK && PQresultStatus(r.get()) != PGRES_COMMAND_OK)
            throw GameError("cannot set up the PostgreSQL table: " + firstLine(PQerrorMessage(lease.connection)));
    }

    std::optional<RoundRow> roundOfToken(const std::string& tokenId) override
    {
        Lease lease(*this);
        return selectRound(lease.connection, tokenId);
    }

    std::pair<RoundRow, bool> insertOnce(const RoundRow& row) override
    {
        const std::string score = std::to_string(row.score), lives = std::to_string(row.lives),
                          seed = std::to_string(row.seed), season = std::to_string(row.season),
                          playedAt = std::to_string(row.playedAt);
        const std::array<const char*, 8> values{row.tokenId.c_str(), row.requestHash.c_str(), row.name.c_str(),
                                                score.c_str(),       lives.c_str(),           seed.c_str(),
                                                season.c_str(),      playedAt.c_str()};
        Lease lease(*this);
        Result r = query(lease.connection, kInsert, values.size(), values.data(), PGRES_COMMAND_OK);
        if (std::string_view(PQcmdTuples(r.get())) == "1")
            return {row, true};
        std::optional<RoundRow> existing = selectRound(lease.connection, row.tokenId);
        if (!existing)
            throw GameError("PostgreSQL: a round neither stored nor found");
        return {*existing, false};
    }

    int64_t rank(int season, int32_t score) override
    {
        const std::string s = std::to_string(season), points = std::to_string(score);
        const std::array<const char*, 2> values{s.c_str(), points.c_str()};
        Lease lease(*this);
        Result r =
            query(lease.connection, season == kAllSeasons ? kRankAll : kRankSeason, 2, values.data(), PGRES_TUPLES_OK);
        return std::stoll(PQgetvalue(r.get(), 0, 0));
    }

    std::vector<TableEntry> top(int season, int count) override
    {
        const std::string s = std::to_string(season), n = std::to_string(count);
        const std::array<const char*, 2> values{s.c_str(), n.c_str()};
        Lease lease(*this);
        Result r =
            query(lease.connection, season == kAllSeasons ? kTopAll : kTopSeason, 2, values.data(), PGRES_TUPLES_OK);
        std::vector<TableEntry> entries;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            TableEntry e{PQgetvalue(r.get(), i, 0), std::stoi(PQgetvalue(r.get(), i, 1)),
                         std::stoll(PQgetvalue(r.get(), i, 2)), 0};
            e.rank = entries.empty()                   ? 1
                     : entries.back().score == e.score ? entries.back().rank
                                                       : int64_t(entries.size()) + 1;
            entries.push_back(std::move(e));
        }
        return entries;
    }

    std::optional<TableEntry> best(int season, const std::string& name) override
    {
        const std::string s = std::to_string(season);
        const std::array<const char*, 2> values{s.c_str(), name.c_str()};
        std::optional<TableEntry> entry;
        {
            Lease lease(*this);
            Result r = query(lease.connection, season == kAllSeasons ? kBestAll : kBestSeason, 2, values.data(),
                             PGRES_TUPLES_OK);
            if (PQntuples(r.get()) == 0)
                return std::nullopt;
            entry = TableEntry{PQgetvalue(r.get(), 0, 0), std::stoi(PQgetvalue(r.get(), 0, 1)),
                               std::stoll(PQgetvalue(r.get(), 0, 2)), 0};
        }
        entry->rank = rank(season, entry->score);
        return entry;
    }

private:
    struct Lease {
        explicit Lease(PostgresStore& store) : store(store)
        {
            std::unique_lock lock(store.mutex_);
            store.available_.wait(lock, [&] { return !store.free_.empty(); });
            connection = store.free_.back();
            store.free_.pop_back();
            if (PQstatus(connection) != CONNECTION_OK)
                PQreset(connection);
        }
        ~Lease()
        {
            {
                std::lock_guard lock(store.mutex_);
                store.free_.push_back(connection);
            }
            store.available_.notify_one();
        }
        PostgresStore& store;
        PGconn* connection = nullptr;
    };

    // Parameters travel apart from the statement's text (PQexecParams); none is ever spliced in.
    static Result query(PGconn* c, const char* sql, size_t count, const char* const* values, ExecStatusType expected)
    {
        Result r(PQexecParams(c, sql, static_cast<int>(count), nullptr, values, nullptr, nullptr, 0), PQclear);
        if (PQresultStatus(r.get()) != expected)
            throw GameError("PostgreSQL: " + firstLine(PQerrorMessage(c)));
        return r;
    }

    static std::optional<RoundRow> selectRound(PGconn* c, const std::string& tokenId)
    {
        const char* values[] = {tokenId.c_str()};
        Result r = query(c, kSelectRound, 1, values, PGRES_TUPLES_OK);
        if (PQntuples(r.get()) == 0)
            return std::nullopt;
        RoundRow row;
        row.tokenId = PQgetvalue(r.get(), 0, 0);
        row.requestHash = PQgetvalue(r.get(), 0, 1);
        row.name = PQgetvalue(r.get(), 0, 2);
        row.score = std::stoi(PQgetvalue(r.get(), 0, 3));
        row.lives = std::stoi(PQgetvalue(r.get(), 0, 4));
        row.seed = static_cast<uint32_t>(std::stoll(PQgetvalue(r.get(), 0, 5)));
        row.season = std::stoi(PQgetvalue(r.get(), 0, 6));
        row.playedAt = std::stoll(PQgetvalue(r.get(), 0, 7));
        return row;
    }

    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<PGconn*> free_;
    std::vector<PGconn*> all_;
};

} // namespace

std::unique_ptr<ScoreStore> openPostgresStore(const std::string& url, int connections)
{
    return std::make_unique<PostgresStore>(url, connections);
}

} // namespace kobrlin::scores
