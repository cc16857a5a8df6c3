/*
 * Keeps rounds, the counts of their scores and the hidden names in PostgreSQL, through libpq's
 * non-blocking calls. The constructor brings the schema up to date over one connection; after that
 * a public call takes a Lease on a connection, runs its statements through query() against the
 * lease's deadline, and hands the connection back when the lease ends. A failure inside query()
 * marks the lease broken, which closes the connection and returns its slot empty. Season and
 * all-time ranks are summed from score_counts alone, so it has to change in the same transaction
 * as the rounds it counts.
 */
#include "base/GameError.h"
#include "server/Store.h"

#include <libpq-fe.h>

#include <poll.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

namespace kobrlin::scores {

namespace {

// Several instances may start at once: the advisory lock makes them migrate one after the
// other (CREATE ... IF NOT EXISTS alone races in the catalogue).
constexpr const char* kLock = "SELECT pg_advisory_lock(4711028)";
// The advisory lock belongs to the session, so it is released on the connection that took it, with
// the same key as in kLock.
constexpr const char* kUnlock = "SELECT pg_advisory_unlock(4711028)";
// Made outside the migrations, because the version must be readable before the first of them runs.
constexpr const char* kVersionTable = "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
// An empty table reads as version 0, so a new database starts at kMigrations[0].
constexpr const char* kVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_version";

// The migrations, in order: migration i takes a database from version i to i + 1, in one
// transaction with the version's change. Only ever appended to.
constexpr const char* kMigrations[] = {
    R"sql(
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
)sql",
    // hidden: 1 the round is hidden, 2 its name is; score_counts counts only rounds with 0.
    R"sql(
ALTER TABLE rounds ADD COLUMN hidden INTEGER NOT NULL DEFAULT 0;
CREATE INDEX rounds_by_time ON rounds (played_at);
CREATE TABLE hidden_names (name TEXT PRIMARY KEY);
)sql",
    // day: the day's round's UTC day (NULL for others: they alone are in score_counts); replay: the
    // file in base64 (NULL for rounds stored before). One round per name and day.
    R"sql(
ALTER TABLE rounds ADD COLUMN day INTEGER;
ALTER TABLE rounds ADD COLUMN replay TEXT;
CREATE UNIQUE INDEX rounds_daily_name ON rounds (day, name) WHERE day IS NOT NULL;
CREATE INDEX rounds_by_day ON rounds (day, score DESC, played_at) WHERE day IS NOT NULL;
)sql",
};
// The constructor indexes kMigrations by the version it finds, up to kSchemaVersion - 1. A
// migration added without raising kSchemaVersion, or the reverse, does not compile.
static_assert(std::size(kMigrations) == kSchemaVersion);

// selectRound() reads these columns by position, so the order here and the indexes there change
// together. The replay is not fetched.
constexpr const char* kSelectRound = "SELECT token_id, request_hash, name, score, lives, seed, season, played_at, day "
                                     "FROM rounds WHERE token_id = $1";
// The round and its score's count in one statement (so in one transaction): a rank sums a few
// hundred counts instead of counting rows. One row back when the round was stored. No conflict
// target: the token's id and the name's round of the day both keep a round out.
constexpr const char* kInsert =
    "WITH stored AS (INSERT INTO rounds (token_id, request_hash, name, score, lives, seed, season, played_at, day, "
    "replay, hidden) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9::int, $10, CASE WHEN EXISTS (SELECT 1 FROM "
    "hidden_names WHERE name = $3) THEN 2 ELSE 0 END) ON CONFLICT DO NOTHING RETURNING season, score, hidden, day) "
    ", counted AS (INSERT INTO score_counts (season, score, rounds) SELECT season, score, 1 FROM stored "
    "WHERE hidden = 0 AND day IS NULL ON CONFLICT (season, score) DO UPDATE SET rounds = score_counts.rounds + 1) "
    "SELECT COUNT(*) FROM stored";
// Moderation moves the counts by the rounds it shows or hides ($2: the flags they have now).
constexpr const char* kCountRound =
    "INSERT INTO score_counts (season, score, rounds) SELECT season, score, $3::int FROM rounds "
    "WHERE token_id = $1 AND hidden = $2::int AND day IS NULL "
    "ON CONFLICT (season, score) DO UPDATE SET rounds = score_counts.rounds + excluded.rounds";
// GROUP BY yields one row per season and score, as ON CONFLICT DO UPDATE may not touch the same
// row twice in one statement. Hiding a name with three shown rounds of 500 points in a season adds
// -3 to that one count.
constexpr const char* kCountName =
    "INSERT INTO score_counts (season, score, rounds) SELECT season, score, $3::int * COUNT(*) FROM rounds "
    "WHERE name = $1 AND hidden = $2::int AND day IS NULL GROUP BY season, score "
    "ON CONFLICT (season, score) DO UPDATE SET rounds = score_counts.rounds + excluded.rounds";
// The two flags are independent bits: a round hidden by itself (1) whose name is then hidden
// becomes 3, and showing the name again leaves 1, so the round stays hidden.
constexpr const char* kFlagRound = "UPDATE rounds SET hidden = (hidden | $2::int) & ~$3::int WHERE token_id = $1";
constexpr const char* kFlagName = "UPDATE rounds SET hidden = (hidden | $2::int) & ~$3::int WHERE name = $1";
// Hiding a name twice is harmless. The name needs no rounds yet: kInsert looks it up here and
// stores later rounds of that name with flag 2.
constexpr const char* kHideName = "INSERT INTO hidden_names (name) VALUES ($1) ON CONFLICT (name) DO NOTHING";
constexpr const char* kShowName = "DELETE FROM hidden_names WHERE name = $1";
// The moderator's list: unlike the tables below it keeps hidden rounds and the rounds of the day.
constexpr const char* kRecent = "SELECT token_id, name, score, season, played_at, hidden FROM rounds "
                                "ORDER BY played_at DESC, token_id LIMIT $1::int";
// Only strictly better scores count, so equal scores share a rank. With one round at 900 and two
// at 800, a score of 800 ranks 2 and a score of 700 ranks 4. With nothing better the sum is NULL,
// which COALESCE turns into rank 1.
constexpr const char* kRankSeason =
    "SELECT COALESCE(SUM(rounds), 0) + 1 FROM score_counts WHERE season = $1::int AND score > $2::int";
// The test on $1 is true for any season; it gives the otherwise unused parameter a type, so rank()
// can bind the same two values to either statement. kTopAll and kBestAll do the same.
constexpr const char* kRankAll =
    "SELECT COALESCE(SUM(rounds), 0) + 1 FROM score_counts WHERE score > $2::int AND $1::int = $1::int";
// Among equal scores the earlier round comes first, and token_id settles what is left, so the
// order is the same on each call.
constexpr const char* kTopSeason =
    "SELECT token_id, name, score, played_at FROM rounds WHERE season = $1::int AND hidden = 0 AND day IS NULL "
    "ORDER BY score DESC, played_at, token_id LIMIT $2::int";
constexpr const char* kTopAll =
    "SELECT token_id, name, score, played_at FROM rounds WHERE $1::int = $1::int AND hidden = 0 AND day IS NULL "
    "ORDER BY score DESC, played_at, token_id LIMIT $2::int";
constexpr const char* kBestSeason = "SELECT token_id, name, score, played_at FROM rounds WHERE name = $2 AND "
                                    "season = $1::int AND hidden = 0 AND day IS NULL "
                                    "ORDER BY score DESC, played_at LIMIT 1";
constexpr const char* kBestAll = "SELECT token_id, name, score, played_at FROM rounds WHERE name = $2 AND "
                                 "$1::int = $1::int AND hidden = 0 AND day IS NULL "
                                 "ORDER BY score DESC, played_at LIMIT 1";
// A day's rounds are few enough to count.
constexpr const char* kDailyTop = "SELECT token_id, name, score, played_at FROM rounds WHERE day = $1::int AND "
                                  "hidden = 0 ORDER BY score DESC, played_at, token_id LIMIT $2::int";
// Counts the rows themselves, since rounds with a day are left out of score_counts.
constexpr const char* kDailyRank =
    "SELECT COUNT(*) + 1 FROM rounds WHERE day = $1::int AND hidden = 0 AND score > $2::int";
// No LIMIT is needed: the unique index on day and name allows one row at most.
constexpr const char* kDailyPlace =
    "SELECT token_id, name, score, played_at FROM rounds WHERE day = $1::int AND name = $2 AND hidden = 0";
// Hidden rounds count here on purpose: they still occupy the name's place for that day in the
// unique index, so a second round would be refused on insert.
constexpr const char* kPlayedDaily = "SELECT COUNT(*) FROM rounds WHERE day = $1::int AND name = $2";
constexpr const char* kReplay = "SELECT replay FROM rounds WHERE token_id = $1 AND hidden = 0 AND replay IS NOT NULL";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// libpq's messages end in a newline and may run over several lines; one line is enough for an
// error or a log entry.
std::string firstLine(const char* message)
{
    std::string text = message ? message : "unknown error";
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

using Clock = std::chrono::steady_clock;

// Must be called before anything else is done with the connection, as the detail comes from its
// latest error message.
[[noreturn]] void fail(PGconn* c, const char* what)
{
    throw GameError(std::string("PostgreSQL: ") + what + (c ? ": " + firstLine(PQerrorMessage(c)) : ""));
}

// Waits until the connection's socket is ready or the deadline passes (a frozen server answers
// nothing, and libpq's blocking calls would wait for ever).
void waitFor(PGconn* c, short events, Clock::time_point deadline)
{
    for (;;) {
        // Worked out afresh on each pass, so interrupted or short waits do not stretch the total.
        // Less than a whole millisecond left counts as passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            throw GameError("PostgreSQL: no answer in time");
        pollfd p{PQsocket(c), events, 0};
        // Waiting a second at most per pass also keeps the value within poll's int.
        const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
        // This includes a socket in error or hung up; the libpq call that follows then reports the
        // failure.
        if (ready > 0)
            return;
        if (ready < 0 && errno != EINTR)
            throw GameError(std::string("PostgreSQL: poll: ") + std::strerror(errno));
    }
}

// A fixed set of connections, one per call at a time. A connection that failed or ran out of
// time is dropped and opened afresh on its next use, within the call's time.
class PostgresStore : public ScoreStore {
public:
    PostgresStore(const std::string& url, const StoreOptions& options) : url_(url), options_(options)
    {
        // The password travels as its own parameter, never in a URL others could see.
        if (!options_.password.empty()) {
            // connect() has libpq expand the URL given as dbname. The password comes after it
            // because a later key overrides an earlier one. Both lists end in nullptr and point
            // into url_ and options_, so those members must stay unchanged as long as the store
            // lives.
            keys_ = {"dbname", "password", nullptr};
            values_ = {url_.c_str(), options_.password.c_str(), nullptr};
        } else {
            keys_ = {"dbname", nullptr};
            values_ = {url_.c_str(), nullptr};
        }
        // The slots start empty, and a connection is opened when its slot is first leased. At
        // least one slot is needed, or a lease could only time out.
        free_.assign(static_cast<size_t>(std::max(1, options.connections)), nullptr);
        // The first connection at start-up: a wrong address or password ends the start at once.
        Lease lease(*this, Clock::now() + std::max(options_.statementTime, std::chrono::milliseconds(5000)));
        // Waiting for another instance's migration and running our own share this lease's single
        // deadline, which is at least five seconds away.
        Result r = query(lease, kLock, 0, nullptr, PGRES_TUPLES_OK);
        try {
            query(lease, kVersionTable, 0, nullptr, PGRES_COMMAND_OK);
            for (;;) {
                // Read only once the lock is held, and again after each step: another instance may
                // have migrated the database while this one waited.
                const int at = std::stoi(PQgetvalue(query(lease, kVersion, 0, nullptr, PGRES_TUPLES_OK).get(), 0, 0));
                if (at > kSchemaVersion)
                    throw GameError("the database is of schema version " + std::to_string(at) +
                                    ", newer than this server's " + std::to_string(kSchemaVersion) +
                                    ": run a newer kobrlin-scores");
                if (at == kSchemaVersion)
                    break;
                // With version 1 found, this runs kMigrations[1] and writes version 2. DELETE
                // before INSERT keeps a single row in the table. The text goes out as one simple
                // query: if a statement fails the server skips the rest, COMMIT included, and the
                // version stays as it was.
                const std::string step = std::string("BEGIN;") + kMigrations[at] +
                                         "DELETE FROM schema_version; INSERT INTO schema_version VALUES (" +
                                         std::to_string(at + 1) + "); COMMIT;";
                query(lease, step.c_str(), 0, nullptr, PGRES_COMMAND_OK);
            }
        } catch (...) {
            lease.broken = true; // drops the session, its lock and any open transaction with it
            throw;
        }
        query(lease, kUnlock, 0, nullptr, PGRES_TUPLES_OK);
    }
    // Closes only what lies in free_, so no call may still be running on the store; slots without
    // a connection are skipped.
    ~PostgresStore() override
    {
        for (PGconn* c : free_)
            if (c)
                PQfinish(c);
    }

    std::optional<RoundRow> roundOfToken(const std::string& tokenId) override
    {
        Lease lease(*this);
        return selectRound(lease, tokenId);
    }

    // Gives back the row and true when it was stored. Otherwise false comes with the round already
    // stored under that token, or with a default RoundRow when the name has played that day under
    // another token.
    std::pair<RoundRow, bool> insertOnce(const RoundRow& row) override
    {
        const std::string score = std::to_string(row.score), lives = std::to_string(row.lives),
                          seed = std::to_string(row.seed), season = std::to_string(row.season),
                          playedAt = std::to_string(row.playedAt), day = row.day ? std::to_string(*row.day) : "";
        // In the order of $1 to $10 in kInsert. The pointers refer to the strings above, which
        // therefore have to live until the query is done. A null pointer is sent as SQL NULL,
        // which marks a round that belongs to no day.
        const std::array<const char*, 10> values{
            row.tokenId.c_str(), row.requestHash.c_str(), row.name.c_str(),
            score.c_str(),       lives.c_str(),           seed.c_str(),
            season.c_str(),      playedAt.c_str(),        row.day ? day.c_str() : nullptr,
            row.replay.c_str()};
        Lease lease(*this);
        Result r = query(lease, kInsert, values.size(), values.data(), PGRES_TUPLES_OK);
        if (std::string_view(PQgetvalue(r.get(), 0, 0)) == "1")
            return {row, true};
        std::optional<RoundRow> existing = selectRound(lease, row.tokenId);
        // Without a day, only the token's primary key can keep the round out, so its row must be
        // there. With a day, the name's earlier round may be the cause.
        if (!existing && !row.day)
            throw GameError("PostgreSQL: a round neither stored nor found");
        return {existing.value_or(RoundRow{}), false};
    }

    // The score need not be stored: the result is the place it takes among the rounds that count,
    // 1 being the best.
    int64_t rank(int season, int32_t score) override
    {
        const std::string s = std::to_string(season), points = std::to_string(score);
        const std::array<const char*, 2> values{s.c_str(), points.c_str()};
        Lease lease(*this);
        Result r = query(lease, season == kAllSeasons ? kRankAll : kRankSeason, 2, values.data(), PGRES_TUPLES_OK);
        return std::stoll(PQgetvalue(r.get(), 0, 0));
    }

    std::vector<TableEntry> top(int season, int count) override
    {
        const std::string s = std::to_string(season), n = std::to_string(count);
        const std::array<const char*, 2> values{s.c_str(), n.c_str()};
        Lease lease(*this);
        Result r = query(lease, season == kAllSeasons ? kTopAll : kTopSeason, 2, values.data(), PGRES_TUPLES_OK);
        return ranked(r.get());
    }

    std::vector<TableEntry> dailyTop(int day, int count) override
    {
        const std::string d = std::to_string(day), n = std::to_string(count);
        const std::array<const char*, 2> values{d.c_str(), n.c_str()};
        Lease lease(*this);
        // The temporary result lives until the end of this statement, so ranked() has copied the
        // rows before it is cleared.
        return ranked(query(lease, kDailyTop, 2, values.data(), PGRES_TUPLES_OK).get());
    }

    int64_t dailyRank(int day, int32_t score) override
    {
        const std::string d = std::to_string(day), points = std::to_string(score);
        const std::array<const char*, 2> values{d.c_str(), points.c_str()};
        Lease lease(*this);
        return std::stoll(PQgetvalue(query(lease, kDailyRank, 2, values.data(), PGRES_TUPLES_OK).get(), 0, 0));
    }

    std::optional<TableEntry> dailyPlace(int day, const std::string& name) override
    {
        const std::string d = std::to_string(day);
        const std::array<const char*, 2> values{d.c_str(), name.c_str()};
        std::optional<TableEntry> entry;
        {
            // This lease has to end before dailyRank() takes its own. With a pool of one
            // connection, holding it here would make the second lease wait for the first until
            // poolWait ran out.
            Lease lease(*this);
            Result r = query(lease, kDailyPlace, 2, values.data(), PGRES_TUPLES_OK);
            if (PQntuples(r.get()) == 0)
                return std::nullopt;
            entry = entryAt(r.get(), 0);
        }
        entry->rank = dailyRank(day, entry->score);
        return entry;
    }

    bool playedDaily(int day, const std::string& name) override
    {
        const std::string d = std::to_string(day);
        const std::array<const char*, 2> values{d.c_str(), name.c_str()};
        Lease lease(*this);
        return std::stoll(PQgetvalue(query(lease, kPlayedDaily, 2, values.data(), PGRES_TUPLES_OK).get(), 0, 0)) > 0;
    }

    // Gives nothing alike for an unknown round, a hidden one and one stored without a replay.
    std::optional<std::string> replayOf(const std::string& id) override
    {
        const char* values[] = {id.c_str()};
        Lease lease(*this);
        Result r = query(lease, kReplay, 1, values, PGRES_TUPLES_OK);
        if (PQntuples(r.get()) == 0)
            return std::nullopt;
        return std::string(PQgetvalue(r.get(), 0, 0), PQgetlength(r.get(), 0, 0));
    }

    std::optional<TableEntry> best(int season, const std::string& name) override
    {
        const std::string s = std::to_string(season);
        const std::array<const char*, 2> values{s.c_str(), name.c_str()};
        std::optional<TableEntry> entry;
        {
            // Scoped for the same reason as in dailyPlace(): rank() leases a connection of its
            // own.
            Lease lease(*this);
            Result r = query(lease, season == kAllSeasons ? kBestAll : kBestSeason, 2, values.data(), PGRES_TUPLES_OK);
            if (PQntuples(r.get()) == 0)
                return std::nullopt;
            entry = entryAt(r.get(), 0);
        }
        entry->rank = rank(season, entry->score);
        return entry;
    }

    // Goes through the pool like any other call, so it also fails when no connection comes free in
    // time, and it reopens a dropped one.
    void ping() override
    {
        Lease lease(*this);
        query(lease, "SELECT 1", 0, nullptr, PGRES_TUPLES_OK);
    }

    std::vector<ListedRound> recent(int count) override
    {
        const std::string n = std::to_string(count);
        const char* values[] = {n.c_str()};
        Lease lease(*this);
        Result r = query(lease, kRecent, 1, values, PGRES_TUPLES_OK);
        std::vector<ListedRound> rounds;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            // Bit 1 is the round's own flag and bit 2 its name's, so 3 sets both fields below.
            const int hidden = std::stoi(PQgetvalue(r.get(), i, 5));
            rounds.push_back(ListedRound{PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1),
                                         std::stoi(PQgetvalue(r.get(), i, 2)), std::stoi(PQgetvalue(r.get(), i, 3)),
                                         std::stoll(PQgetvalue(r.get(), i, 4)), (hidden & 1) != 0, (hidden & 2) != 0});
        }
        return rounds;
    }

    // True means that the round exists, even if it already was as asked, because kFlagRound
    // updates the row either way.
    bool setRoundHidden(const std::string& tokenId, bool hidden) override
    {
        Lease lease(*this);
        return moderate(lease, nullptr, kCountRound, kFlagRound, tokenId, hidden ? 1 : 0) > 0;
    }

    // Returns how many rounds bear the name. Zero is no failure: the name's place in hidden_names
    // has changed all the same.
    int64_t setNameHidden(const std::string& name, bool hidden) override
    {
        Lease lease(*this);
        return moderate(lease, hidden ? kHideName : kShowName, kCountName, kFlagName, name, hidden ? 2 : 0,
                        hidden ? 0 : 2);
    }

private:
    // Expects token_id, name, score and played_at in this order. The rank is left at 0 for the
    // caller to fill in.
    static TableEntry entryAt(const PGresult* r, int i)
    {
        return TableEntry{PQgetvalue(r, i, 0), PQgetvalue(r, i, 1), std::stoi(PQgetvalue(r, i, 2)),
                          std::stoll(PQgetvalue(r, i, 3)), 0};
    }

    static std::vector<TableEntry> ranked(const PGresult* r)
    {
        std::vector<TableEntry> entries;
        for (int i = 0; i < PQntuples(r); ++i)
            addRanked(entries, entryAt(r, i));
        return entries;
    }

    // Holds one slot of the pool for as long as it lives. The deadline is fixed before the wait
    // for a slot, so waiting, connecting and all the lease's statements draw on the same time.
    struct Lease {
        explicit Lease(PostgresStore& store) : Lease(store, Clock::now() + store.options_.statementTime) {}
        Lease(PostgresStore& store, Clock::time_point deadline) : store(store), deadline(deadline)
        {
            {
                // The lock covers only the taking of the slot. Connecting happens after it is
                // released, so a slow server does not keep other threads from the pool.
                std::unique_lock lock(store.mutex_);
                if (!store.available_.wait_for(lock, store.options_.poolWait, [&] { return !store.free_.empty(); }))
                    throw GameError("PostgreSQL: no connection free in time");
                // The slot given back last is taken first; it may be null.
                connection = store.free_.back();
                store.free_.pop_back();
            }
            // This tells only what libpq has already noticed. A connection the server dropped in
            // silence shows up as an error in the next query().
            if (connection && PQstatus(connection) != CONNECTION_OK) {
                PQfinish(connection);
                connection = nullptr;
            }
            if (!connection) {
                try {
                    connection = store.connect(deadline);
                } catch (...) {
                    // The destructor does not run for an object whose constructor throws, so
                    // without this the pool would lose a slot with every failed connect.
                    giveBack(nullptr);
                    throw;
                }
            }
        }
        ~Lease()
        {
            // A closed connection still returns its slot, as null, and the next lease of that slot
            // opens a new one.
            if (broken) {
                PQfinish(connection);
                connection = nullptr;
            }
            giveBack(connection);
        }
        // The pool never holds more slots than the constructor made, so the push needs no new
        // memory, which matters in a destructor. One slot returned wakes one waiting thread.
        void giveBack(PGconn* c)
        {
            {
                std::lock_guard lock(store.mutex_);
                store.free_.push_back(c);
            }
            store.available_.notify_one();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        PostgresStore& store;
        Clock::time_point deadline;
        PGconn* connection = nullptr;
        bool broken = false;
    };

    // libpq calls this on whichever thread is using the connection, so options_.log may be entered
    // by several threads at once.
    static void notice(void* arg, const char* message)
    {
        const auto* store = static_cast<const PostgresStore*>(arg);
        if (store->options_.log)
            store->options_.log("PostgreSQL notice: " + firstLine(message));
    }

    PGconn* connect(Clock::time_point deadline)
    {
        // The final 1 lets libpq read the dbname value as a whole connection URL.
        PGconn* c = PQconnectStartParams(keys_.data(), values_.data(), 1);
        if (!c)
            throw GameError("PostgreSQL: out of memory");
        try {
            // The message never holds the password; the URL might, so it is not repeated.
            auto refused = [c] { throw GameError("cannot connect to PostgreSQL: " + firstLine(PQerrorMessage(c))); };
            if (PQstatus(c) == CONNECTION_BAD)
                refused();
            // libpq asks for the first wait to be for writing, as if PQconnectPoll had just said
            // so. waitFor() fetches the socket anew on each pass, since it may change while
            // connecting.
            for (PostgresPollingStatusType state = PGRES_POLLING_WRITING;;) {
                if (state == PGRES_POLLING_OK)
                    break;
                if (state == PGRES_POLLING_FAILED)
                    refused();
                try {
                    waitFor(c, state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline);
                } catch (const GameError&) {
                    throw GameError("cannot connect to PostgreSQL: no answer in time");
                }
                state = PQconnectPoll(c);
            }
            // From here on sending does not block either, which is why query() has to flush by
            // itself.
            if (PQsetnonblocking(c, 1) != 0)
                refused();
        } catch (...) {
            // No lease owns the connection yet, so it has to be closed here.
            PQfinish(c);
            throw;
        }
        // Its notices and warnings become log lines of the server's own form.
        PQsetNoticeProcessor(c, &PostgresStore::notice, this);
        return c;
    }

    // Parameters travel apart from the statement's text (PQsendQueryParams); none is ever spliced
    // in. The last result of the statement(s) is returned.
    static Result query(Lease& lease, const char* sql, size_t count, const char* const* values, ExecStatusType expected)
    {
        PGconn* c = lease.connection;
        try {
            // Without parameters the simple protocol is used, which takes several statements in
            // one text, as the migrations need; with them only one is allowed. No parameter types
            // are given, so the server infers them or follows the ::int casts. The final 0 asks
            // for results as text, hence the number parsing in the callers.
            const bool sent =
                count == 0 ? PQsendQuery(c, sql)
                           : PQsendQueryParams(c, sql, static_cast<int>(count), nullptr, values, nullptr, nullptr, 0);
            if (!sent)
                fail(c, "cannot send");
            for (int flushed; (flushed = PQflush(c)) != 0;) {
                if (flushed < 0)
                    fail(c, "cannot send");
                // Reading is watched as well: a server busy sending to us may not take more until
                // we have read, and both sides would wait for each other.
                waitFor(c, POLLOUT | POLLIN, lease.deadline);
                if (!PQconsumeInput(c))
                    fail(c, "connection lost");
            }
            Result last(nullptr, PQclear);
            std::string error;
            // Results are fetched until PQgetResult returns null, even after an error; only then
            // does the connection accept another command.
            for (;;) {
                while (PQisBusy(c)) {
                    waitFor(c, POLLIN, lease.deadline);
                    if (!PQconsumeInput(c))
                        fail(c, "connection lost");
                }
                PGresult* r = PQgetResult(c);
                if (!r)
                    break;
                // The first error is kept, since it is the cause of what follows.
                if (PQresultStatus(r) == PGRES_FATAL_ERROR && error.empty())
                    error = firstLine(PQresultErrorMessage(r));
                last.reset(r);
            }
            if (!error.empty())
                throw GameError("PostgreSQL: " + error);
            // Callers read fields without checking, so a result of another kind must not reach
            // them.
            if (!last || PQresultStatus(last.get()) != expected)
                fail(c, "unexpected answer");
            return last;
        } catch (...) {
            // Its answer may still come, or never: the connection cannot be trusted with another call.
            lease.broken = true;
            throw;
        }
    }

    // A moderation step in one transaction: the name's list (when given), the counts by the rounds
    // whose visibility changes, then the flags. Returns the rounds the flags touched.
    static int64_t moderate(Lease& lease, const char* nameSql, const char* countSql, const char* flagSql,
                            const std::string& key, int setBits, int clearBits = -1)
    {
        // A round's flag is 1, so leaving clearBits out means: hiding sets 1 and clears nothing,
        // showing sets nothing and clears 1. For a name the caller passes both, with flag 2.
        if (clearBits < 0)
            clearBits = setBits ? 0 : 1;
        // One of the two is zero, so this is the flag being changed. Hiding a name (2) takes
        // rounds at 0 out of the counts, while one at 1 becomes 3 and was not counted anyway.
        // Showing it adds the rounds at 2, which go back to 0, while one at 3 becomes 1 and stays
        // uncounted.
        const int bit = setBits | clearBits;
        // Rounds that are shown now (hiding) or hidden by this flag alone (showing).
        const std::string now = std::to_string(setBits ? 0 : bit), delta = setBits ? "-1" : "1";
        const std::string set = std::to_string(setBits), clear = std::to_string(clearBits);
        query(lease, "BEGIN", 0, nullptr, PGRES_COMMAND_OK);
        try {
            const char* one[] = {key.c_str()};
            if (nameSql)
                query(lease, nameSql, 1, one, PGRES_COMMAND_OK);
            const char* counted[] = {key.c_str(), now.c_str(), delta.c_str()};
            // The counts go before the flags, because the statement picks its rounds by the flags
            // they have before the change.
            query(lease, countSql, 3, counted, PGRES_COMMAND_OK);
            const char* flagged[] = {key.c_str(), set.c_str(), clear.c_str()};
            Result r = query(lease, flagSql, 3, flagged, PGRES_COMMAND_OK);
            const int64_t changed = std::stoll(PQcmdTuples(r.get()));
            query(lease, "COMMIT", 0, nullptr, PGRES_COMMAND_OK);
            return changed;
        } catch (...) {
            // Closing the session rolls back the open transaction, so the name list, the counts
            // and the flags change together or not at all.
            lease.broken = true;
            throw;
        }
    }

    // Works on the caller's lease, so insertOnce() can look up the round without a second
    // connection.
    static std::optional<RoundRow> selectRound(Lease& lease, const std::string& tokenId)
    {
        const char* values[] = {tokenId.c_str()};
        Result r = query(lease, kSelectRound, 1, values, PGRES_TUPLES_OK);
        if (PQntuples(r.get()) == 0)
            return std::nullopt;
        RoundRow row;
        row.tokenId = PQgetvalue(r.get(), 0, 0);
        row.requestHash = PQgetvalue(r.get(), 0, 1);
        row.name = PQgetvalue(r.get(), 0, 2);
        row.score = std::stoi(PQgetvalue(r.get(), 0, 3));
        row.lives = std::stoi(PQgetvalue(r.get(), 0, 4));
        // A seed uses all 32 bits without a sign; 4000000000 would overflow INTEGER and stoi, so
        // the column is BIGINT and is read with stoll.
        row.seed = static_cast<uint32_t>(std::stoll(PQgetvalue(r.get(), 0, 5)));
        row.season = std::stoi(PQgetvalue(r.get(), 0, 6));
        row.playedAt = std::stoll(PQgetvalue(r.get(), 0, 7));
        // libpq gives NULL as an empty string, on which stoi would throw.
        if (!PQgetisnull(r.get(), 0, 8))
            row.day = std::stoi(PQgetvalue(r.get(), 0, 8));
        return row;
    }

    std::string url_;
    StoreOptions options_;
    std::vector<const char*> keys_, values_;
    // Guards free_ alone; a leased connection belongs to its lease and is used without the lock.
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<PGconn*> free_; // nullptr: a connection to open on its next use
};

} // namespace

// Returns only once the database has answered and its schema is at kSchemaVersion; otherwise the
// constructor's exception reaches the caller.
std::unique_ptr<ScoreStore> openPostgresStore(const std::string& url, const StoreOptions& options)
{
    return std::make_unique<PostgresStore>(url, options);
}

} // namespace kobrlin::scores
