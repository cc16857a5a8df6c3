/*
 * Keeps the rounds in one SQLite file and opens whichever store the address asks for. SqliteStore
 * brings the file's schema up to date, prepares its frequent statements, and then serves each call
 * under one mutex; the private helpers expect the caller to hold it. Ranks of ordinary rounds come
 * from score_counts, which has to change in the same transaction as the rounds it counts, while a
 * day's rounds are counted directly. Failures reach the caller as GameError. Backups use
 * connections of their own and can run beside a live store.
 */
#include "base/GameError.h"
#include "server/Store.h"

#include <sqlite3.h>

#include <iterator>
#include <mutex>

namespace kobrlin::scores {

std::unique_ptr<ScoreStore> openPostgresStore(const std::string& url, const StoreOptions& options);

// Equal scores share a rank and the next lower score skips the places they took: 900, 900, 700 get
// 1, 1 and 3, the last from a size of 2 plus 1. This agrees with the rank queries (one more than
// the number of higher scores) only if entries arrive best first, starting from the top of the
// table.
void addRanked(std::vector<TableEntry>& entries, TableEntry e)
{
    e.rank = entries.empty() ? 1 : entries.back().score == e.score ? entries.back().rank : int64_t(entries.size()) + 1;
    entries.push_back(std::move(e));
}

namespace {

// WAL and synchronous=NORMAL: a transaction is in the file once it commits, so killing the
// process never loses or halves a round (only a power cut can lose the last few).
constexpr const char* kSettings = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;";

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
    seed INTEGER NOT NULL,
    season INTEGER NOT NULL,
    played_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS rounds_by_score ON rounds (season, score DESC, played_at);
CREATE INDEX IF NOT EXISTS rounds_by_name ON rounds (name, season, score DESC);
CREATE INDEX IF NOT EXISTS rounds_by_score_ever ON rounds (score DESC, played_at);
CREATE TABLE IF NOT EXISTS score_counts (
    season INTEGER NOT NULL,
    score INTEGER NOT NULL,
    rounds INTEGER NOT NULL,
    PRIMARY KEY (season, score)
) WITHOUT ROWID;
)sql",
    // hidden: 1 the round is hidden, 2 its name is; score_counts counts only rounds with 0.
    R"sql(
ALTER TABLE rounds ADD COLUMN hidden INTEGER NOT NULL DEFAULT 0;
CREATE INDEX rounds_by_time ON rounds (played_at);
CREATE TABLE hidden_names (name TEXT PRIMARY KEY) WITHOUT ROWID;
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
// migrate() indexes kMigrations by the version it finds, so the array must have exactly one entry
// for each version below kSchemaVersion. Appending a migration means raising that constant too.
static_assert(std::size(kMigrations) == kSchemaVersion);

// selectRound() reads these columns by position, so the order here and there must change together.
// There is no test of hidden: a repeat of a hidden round still finds it.
constexpr const char* kSelectRound = "SELECT token_id, request_hash, name, score, lives, seed, season, played_at, day "
                                     "FROM rounds WHERE token_id = ?1";
// No conflict target: the token's id and the name's round of the day both keep a round out.
constexpr const char* kInsert =
    "INSERT INTO rounds (token_id, request_hash, name, score, lives, seed, season, played_at, day, replay, hidden) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, CASE WHEN EXISTS (SELECT 1 FROM hidden_names WHERE name = ?3) "
    "THEN 2 ELSE 0 END) ON CONFLICT DO NOTHING";
// How many shown rounds have each score: a rank sums a few hundred counts instead of counting rows.
constexpr const char* kCount = "INSERT INTO score_counts (season, score, rounds) SELECT ?1, ?2, 1 "
                               "WHERE NOT EXISTS (SELECT 1 FROM hidden_names WHERE name = ?3) "
                               "ON CONFLICT (season, score) DO UPDATE SET rounds = rounds + 1";
// Moderation moves the counts by the rounds it shows or hides (?2: the flags they have now).
constexpr const char* kCountRound = "INSERT INTO score_counts (season, score, rounds) SELECT season, score, ?3 "
                                    "FROM rounds WHERE token_id = ?1 AND hidden = ?2 AND day IS NULL "
                                    "ON CONFLICT (season, score) DO UPDATE SET rounds = rounds + excluded.rounds";
// The same for all of a name's rounds, which GROUP BY folds into one row for each season and
// score. Hiding a name with three shown rounds of 500 in one season adds -1 * 3 to that count.
constexpr const char* kCountName =
    "INSERT INTO score_counts (season, score, rounds) SELECT season, score, ?3 * COUNT(*) "
    "FROM rounds WHERE name = ?1 AND hidden = ?2 AND day IS NULL GROUP BY season, score "
    "ON CONFLICT (season, score) DO UPDATE SET rounds = rounds + excluded.rounds";
// Sets the bits of ?2 and clears those of ?3, leaving the other flag alone. Hiding a round whose
// name is hidden gives (2 | 1) & ~0 = 3, and showing it again gives (3 | 0) & ~1 = 2, so it stays
// hidden by its name.
constexpr const char* kFlagRound = "UPDATE rounds SET hidden = (hidden | ?2) & ~?3 WHERE token_id = ?1";
constexpr const char* kFlagName = "UPDATE rounds SET hidden = (hidden | ?2) & ~?3 WHERE name = ?1";
// The name is kept apart from its rounds because kInsert and kCount look it up for rounds still to
// come. Hiding a name twice changes nothing.
constexpr const char* kHideName = "INSERT INTO hidden_names (name) VALUES (?1) ON CONFLICT (name) DO NOTHING";
constexpr const char* kShowName = "DELETE FROM hidden_names WHERE name = ?1";
// For moderation, so hidden rounds and the rounds of a day are listed as well.
constexpr const char* kRecent = "SELECT token_id, name, score, season, played_at, hidden FROM rounds "
                                "ORDER BY played_at DESC, token_id LIMIT ?1";
// One more than the number of shown rounds with a higher score. With counts of 2 at 900 and 5 at
// 700, a score of 700 gets 2 + 1 = 3. SUM over no rows is NULL, which COALESCE turns into 0, so
// the best score gets 1.
constexpr const char* kRankSeason =
    "SELECT COALESCE(SUM(rounds), 0) + 1 FROM score_counts WHERE season = ?1 AND score > ?2";
// The test ?1 = ?1 filters nothing; it lets rank() bind the same two values to this statement and
// to the season's. kTopAll and kBestAll do likewise.
constexpr const char* kRankAll = "SELECT COALESCE(SUM(rounds), 0) + 1 FROM score_counts WHERE score > ?2 AND ?1 = ?1";
// On equal scores the earlier round stands first, and token_id settles equal times, so the order
// is the same on each call.
constexpr const char* kTopSeason =
    "SELECT token_id, name, score, played_at FROM rounds WHERE season = ?1 AND hidden = 0 AND day IS NULL "
    "ORDER BY score DESC, played_at, token_id LIMIT ?2";
constexpr const char* kTopAll =
    "SELECT token_id, name, score, played_at FROM rounds WHERE ?1 = ?1 AND hidden = 0 AND day IS NULL "
    "ORDER BY score DESC, played_at, token_id LIMIT ?2";
// By name first: a season's rounds are many, one name's few.
constexpr const char* kBestSeason = "SELECT token_id, name, score, played_at FROM rounds INDEXED BY rounds_by_name "
                                    "WHERE name = ?2 AND season = ?1 AND hidden = 0 AND day IS NULL "
                                    "ORDER BY score DESC, played_at LIMIT 1";
constexpr const char* kBestAll =
    "SELECT token_id, name, score, played_at FROM rounds WHERE name = ?2 AND ?1 = ?1 AND hidden = 0 AND day IS NULL "
    "ORDER BY score DESC, played_at LIMIT 1";
// A day's rounds are few enough to count.
constexpr const char* kDailyTop = "SELECT token_id, name, score, played_at FROM rounds WHERE day = ?1 AND hidden = 0 "
                                  "ORDER BY score DESC, played_at, token_id LIMIT ?2";
// Counts the rows themselves, since rounds with a day are never entered in score_counts.
constexpr const char* kDailyRank = "SELECT COUNT(*) + 1 FROM rounds WHERE day = ?1 AND hidden = 0 AND score > ?2";
// Gives one row at most: the unique index rounds_daily_name allows a single round for a day and
// name.
constexpr const char* kDailyPlace =
    "SELECT token_id, name, score, played_at FROM rounds WHERE day = ?1 AND name = ?2 AND hidden = 0";
// Hidden rounds count here on purpose of the rule of one round per name and day: the unique index
// would refuse a second one whatever the flags say.
constexpr const char* kPlayedDaily = "SELECT COUNT(*) FROM rounds WHERE day = ?1 AND name = ?2";
constexpr const char* kReplay = "SELECT replay FROM rounds WHERE token_id = ?1 AND hidden = 0 AND replay IS NOT NULL";

// Owns one prepared statement. It must be gone before its connection is closed, because
// sqlite3_close refuses while a statement is left.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        // On an error SQLite sets the pointer to null, so nothing is left to finalize although the
        // destructor doesn't run after this throw.
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            throw GameError(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// A statement in use: reset when done, so that no read transaction stays open past the call
// (one left open would make this connection's next write fail at once against another's).
class Use {
public:
    explicit Use(const std::unique_ptr<Statement>& statement) : s(statement->get()) {}
    ~Use()
    {
        // The result is ignored, as reset only repeats the error of the last step, which step()
        // has thrown already. Reset keeps the bound values, hence the separate call to clear them.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* const s;
};

// The text is fetched before its length, because sqlite3_column_text may convert the value and the
// byte count has to be that of the converted text. NULL becomes an empty string, so a caller that
// must tell them apart checks the column type.
std::string columnText(sqlite3_stmt* s, int column)
{
    const unsigned char* text = sqlite3_column_text(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column)) : std::string();
}

void bindText(sqlite3_stmt* s, int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the string need not outlive
    // it. The length is passed along, so no terminator is looked for.
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// One connection behind a mutex: SQLite writes one at a time anyway, and each statement here
// takes microseconds.
class SqliteStore : public ScoreStore {
public:
    // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, which leaves mutex_ as
    // the only thing keeping two threads apart. The steps are ordered: the busy timeout comes
    // first so that the migration waits for other writers too, and the statements come after the
    // migration because preparing them needs its tables and columns.
    SqliteStore(const std::string& path, const StoreOptions& options)
    {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands out a connection even when opening fails; it carries the
            // message and still has to be closed. The message is copied first, since closing frees
            // it.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw GameError("cannot open " + path + ": " + why);
        }
        // Another writer (the backup, the moderator) holds the lock for milliseconds; a call
        // that waits longer than its time fails (503) instead of hanging.
        sqlite3_busy_timeout(db_, static_cast<int>(options.statementTime.count()));
        try {
            exec(kSettings);
            migrate(path);
        } catch (...) {
            sqlite3_close(db_);
            throw;
        }
        select_ = std::make_unique<Statement>(db_, kSelectRound);
        insert_ = std::make_unique<Statement>(db_, kInsert);
        count_ = std::make_unique<Statement>(db_, kCount);
        // IMMEDIATE takes the write lock at the start, where the busy timeout applies. A plain
        // BEGIN would take it at the first write, and a transaction that had already read could
        // then fail at once.
        begin_ = std::make_unique<Statement>(db_, "BEGIN IMMEDIATE");
        commit_ = std::make_unique<Statement>(db_, "COMMIT");
        rollback_ = std::make_unique<Statement>(db_, "ROLLBACK");
        rankSeason_ = std::make_unique<Statement>(db_, kRankSeason);
        rankAll_ = std::make_unique<Statement>(db_, kRankAll);
        topSeason_ = std::make_unique<Statement>(db_, kTopSeason);
        topAll_ = std::make_unique<Statement>(db_, kTopAll);
        bestSeason_ = std::make_unique<Statement>(db_, kBestSeason);
        bestAll_ = std::make_unique<Statement>(db_, kBestAll);
    }

    // Runs all the statements in a text, which the migrations need: a prepared statement covers
    // only the first one.
    void exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            // The message belongs to SQLite's allocator, so it is copied before it is freed and
            // before the throw.
            const std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw GameError("SQLite: " + why);
        }
    }

    int version()
    {
        Statement s(db_, "PRAGMA user_version");
        if (sqlite3_step(s.get()) != SQLITE_ROW)
            throw GameError(std::string("SQLite: ") + sqlite3_errmsg(db_));
        return sqlite3_column_int(s.get(), 0);
    }

    // Each turn of the loop does one step in its own transaction. A new file reports version 0 and
    // runs entries 0, 1 and 2; a file at version 1 runs entries 1 and 2, and the next turn finds
    // version 3 and returns. The version is read again under the write lock each time, so two
    // processes opening the same file can't both run one step.
    void migrate(const std::string& path)
    {
        for (;;) {
            exec("BEGIN IMMEDIATE");
            try {
                const int at = version();
                if (at > kSchemaVersion)
                    throw GameError(path + " is of schema version " + std::to_string(at) +
                                    ", newer than this server's " + std::to_string(kSchemaVersion) +
                                    ": run a newer kobrlin-scores");
                if (at == kSchemaVersion) {
                    exec("COMMIT");
                    return;
                }
                exec(kMigrations[at]);
                exec(("PRAGMA user_version = " + std::to_string(at + 1)).c_str());
                exec("COMMIT");
            } catch (...) {
                // The result is ignored because SQLite may have rolled back by itself, and the
                // first error is the one to pass on.
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    }
    ~SqliteStore() override
    {
        // Members are destroyed only after this body has run, which would be too late for
        // sqlite3_close, so each statement is finalized by hand. A new statement member needs its
        // line here.
        select_.reset();
        insert_.reset();
        count_.reset();
        begin_.reset();
        commit_.reset();
        rollback_.reset();
        rankSeason_.reset();
        rankAll_.reset();
        topSeason_.reset();
        topAll_.reset();
        bestSeason_.reset();
        bestAll_.reset();
        sqlite3_close(db_);
    }

    std::optional<RoundRow> roundOfToken(const std::string& tokenId) override
    {
        std::lock_guard lock(mutex_);
        return selectRound(tokenId);
    }

    // Returns the row with true when it was stored now. Otherwise the second value is false and
    // the first is the round already stored for this token, or a default RoundRow when the token
    // is new but the name has played that day.
    std::pair<RoundRow, bool> insertOnce(const RoundRow& row) override
    {
        std::lock_guard lock(mutex_);
        // The round and its score's count in one transaction: a kill between them undoes both.
        run(begin_);
        bool inserted = false;
        try {
            {
                Use use(insert_);
                sqlite3_stmt* s = use.s;
                bindText(s, 1, row.tokenId);
                bindText(s, 2, row.requestHash);
                bindText(s, 3, row.name);
                sqlite3_bind_int(s, 4, row.score);
                sqlite3_bind_int(s, 5, row.lives);
                sqlite3_bind_int64(s, 6, row.seed);
                sqlite3_bind_int(s, 7, row.season);
                sqlite3_bind_int64(s, 8, row.playedAt);
                // A NULL day keeps the round out of the daily unique index, so an ordinary round
                // can only clash on its token.
                if (row.day)
                    sqlite3_bind_int(s, 9, *row.day);
                else
                    sqlite3_bind_null(s, 9);
                bindText(s, 10, row.replay);
                step(s, SQLITE_DONE);
                // ON CONFLICT DO NOTHING ends without an error, so the number of changed rows is
                // what tells a new round from a repeat. It must be read before the next insert
                // replaces it.
                inserted = sqlite3_changes(db_) == 1;
            }
            // A repeat must not be counted twice, and a day's round is not counted at all. kCount
            // itself leaves out hidden names.
            if (inserted && !row.day) {
                Use use(count_);
                sqlite3_bind_int(use.s, 1, row.season);
                sqlite3_bind_int(use.s, 2, row.score);
                bindText(use.s, 3, row.name);
                step(use.s, SQLITE_DONE);
            }
            run(commit_);
        } catch (...) {
            // Some errors make SQLite end the transaction itself, and autocommit is then on again,
            // with nothing to roll back. sqlite3_step is called directly since step() could throw
            // and replace the error being passed on.
            if (!sqlite3_get_autocommit(db_)) {
                Use use(rollback_);
                sqlite3_step(use.s);
            }
            throw;
        }
        if (inserted)
            return {row, true};
        // selectRound() is used because roundOfToken() would lock mutex_ a second time.
        std::optional<RoundRow> existing = selectRound(row.tokenId);
        if (!existing && !row.day)
            throw GameError("SQLite: a round neither stored nor found");
        return {existing.value_or(RoundRow{}), false};
    }

    int64_t rank(int season, int32_t score) override
    {
        std::lock_guard lock(mutex_);
        // The score need not belong to a stored round. The query is an aggregate and gives one row
        // even for an empty table, so the step below treats anything else as an error.
        Use use((season == kAllSeasons ? rankAll_ : rankSeason_));
        sqlite3_stmt* s = use.s;
        sqlite3_bind_int(s, 1, season);
        sqlite3_bind_int(s, 2, score);
        step(s, SQLITE_ROW);
        return sqlite3_column_int64(s, 0);
    }

    std::vector<TableEntry> top(int season, int count) override
    {
        std::vector<TableEntry> entries;
        std::lock_guard lock(mutex_);
        Use use((season == kAllSeasons ? topAll_ : topSeason_));
        sqlite3_stmt* s = use.s;
        sqlite3_bind_int(s, 1, season);
        sqlite3_bind_int(s, 2, count);
        // step() returns false at the end of the rows. They come best first, as addRanked()
        // requires.
        while (step(s, SQLITE_ROW, true))
            addRanked(entries, entryAt(s));
        return entries;
    }

    std::vector<TableEntry> dailyTop(int day, int count) override
    {
        std::vector<TableEntry> entries;
        std::lock_guard lock(mutex_);
        // Prepared for this call and finalized at its end, so no Use is needed. It is declared
        // after the lock and therefore destroyed before the lock is released.
        Statement statement(db_, kDailyTop);
        sqlite3_stmt* s = statement.get();
        sqlite3_bind_int(s, 1, day);
        sqlite3_bind_int(s, 2, count);
        while (step(s, SQLITE_ROW, true))
            addRanked(entries, entryAt(s));
        return entries;
    }

    int64_t dailyRank(int day, int32_t score) override
    {
        std::lock_guard lock(mutex_);
        return countOf(kDailyRank, day, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, score); });
    }

    std::optional<TableEntry> dailyPlace(int day, const std::string& name) override
    {
        std::optional<TableEntry> entry;
        {
            std::lock_guard lock(mutex_);
            Statement statement(db_, kDailyPlace);
            sqlite3_stmt* s = statement.get();
            sqlite3_bind_int(s, 1, day);
            bindText(s, 2, name);
            if (!step(s, SQLITE_ROW, true))
                return std::nullopt;
            entry = entryAt(s);
        }
        // The block above has ended, so mutex_ is free again; dailyRank() locks it itself, and a
        // std::mutex can't be locked twice by one thread. best() is built the same way.
        entry->rank = dailyRank(day, entry->score);
        return entry;
    }

    bool playedDaily(int day, const std::string& name) override
    {
        std::lock_guard lock(mutex_);
        return countOf(kPlayedDaily, day, [&](sqlite3_stmt* s) { bindText(s, 2, name); }) > 0;
    }

    // Gives the stored base64 text as it is. An unknown id, a hidden round and a round without a
    // replay all give nothing.
    std::optional<std::string> replayOf(const std::string& id) override
    {
        std::lock_guard lock(mutex_);
        Statement statement(db_, kReplay);
        bindText(statement.get(), 1, id);
        if (!step(statement.get(), SQLITE_ROW, true))
            return std::nullopt;
        return columnText(statement.get(), 0);
    }

    std::optional<TableEntry> best(int season, const std::string& name) override
    {
        std::optional<TableEntry> entry;
        {
            std::lock_guard lock(mutex_);
            Use use((season == kAllSeasons ? bestAll_ : bestSeason_));
            sqlite3_stmt* s = use.s;
            sqlite3_bind_int(s, 1, season);
            bindText(s, 2, name);
            if (!step(s, SQLITE_ROW, true))
                return std::nullopt;
            entry = entryAt(s);
        }
        entry->rank = rank(season, entry->score);
        return entry;
    }

    // Reads a real table, so it needs a working schema and not just an open connection; a failure
    // throws.
    void ping() override
    {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT COUNT(*) FROM score_counts WHERE season = 0");
        step(s.get(), SQLITE_ROW);
    }

    std::vector<ListedRound> recent(int count) override
    {
        std::lock_guard lock(mutex_);
        Statement statement(db_, kRecent);
        sqlite3_stmt* s = statement.get();
        sqlite3_bind_int(s, 1, count);
        std::vector<ListedRound> rounds;
        while (step(s, SQLITE_ROW, true)) {
            // The flags are split into two fields: 3 means that both the round and its name are
            // hidden.
            const int hidden = sqlite3_column_int(s, 5);
            rounds.push_back(ListedRound{columnText(s, 0), columnText(s, 1), sqlite3_column_int(s, 2),
                                         sqlite3_column_int(s, 3), sqlite3_column_int64(s, 4), (hidden & 1) != 0,
                                         (hidden & 2) != 0});
        }
        return rounds;
    }

    bool setRoundHidden(const std::string& tokenId, bool hidden) override
    {
        // The count has to move before the flag changes, because kCountRound finds the round by
        // its present flags. Hiding a round twice matches no row the second time and leaves the
        // count alone. The result is true whenever the round exists, even if its flag already had
        // that value, since SQLite counts each row an UPDATE matches.
        std::lock_guard lock(mutex_);
        return inTransaction([&] {
                   // Hiding takes a shown round out of the counts; showing puts back one hidden only by itself.
                   runWith(kCountRound, tokenId, hidden ? 0 : 1, hidden ? -1 : 1);
                   runWith(kFlagRound, tokenId, hidden ? 1 : 0, hidden ? 0 : 1);
                   return sqlite3_changes(db_) > 0 ? 1 : 0;
               }) > 0;
    }

    int64_t setNameHidden(const std::string& name, bool hidden) override
    {
        // Take rounds with the flags 0, 0 and 1. Hiding the name lowers the counts by 2, makes the
        // flags 2, 2 and 3 and returns 3. Showing it adds back the two that have exactly 2 and
        // leaves 0, 0 and 1, so the round hidden by itself stays hidden. The counts must again
        // move before the flags.
        std::lock_guard lock(mutex_);
        return inTransaction([&] {
            {
                Statement names(db_, hidden ? kHideName : kShowName);
                bindText(names.get(), 1, name);
                step(names.get(), SQLITE_DONE);
            }
            runWith(kCountName, name, hidden ? 0 : 2, hidden ? -1 : 1);
            runWith(kFlagName, name, hidden ? 2 : 0, hidden ? 0 : 2);
            return static_cast<int64_t>(sqlite3_changes(db_));
        });
    }

private:
    // Expects the columns token_id, name, score, played_at in that order. The rank stays 0 until
    // addRanked() or the caller fills it in.
    static TableEntry entryAt(sqlite3_stmt* s)
    {
        return TableEntry{columnText(s, 0), columnText(s, 1), sqlite3_column_int(s, 2), sqlite3_column_int64(s, 3), 0};
    }

    // For queries that take the day as ?1 and give one number; `bind` sets ?2. The caller holds
    // mutex_.
    template <typename Bind> int64_t countOf(const char* sql, int day, Bind bind)
    {
        Statement statement(db_, sql);
        sqlite3_bind_int(statement.get(), 1, day);
        bind(statement.get());
        step(statement.get(), SQLITE_ROW);
        return sqlite3_column_int64(statement.get(), 0);
    }

    void runWith(const char* sql, const std::string& key, int a, int b)
    {
        Statement statement(db_, sql);
        bindText(statement.get(), 1, key);
        sqlite3_bind_int(statement.get(), 2, a);
        sqlite3_bind_int(statement.get(), 3, b);
        step(statement.get(), SQLITE_DONE);
    }

    // Commits what the body did, or rolls it back and passes the error on. The body's result is
    // returned only after the commit has succeeded. The caller holds mutex_, so the body may use
    // the private helpers but none of the locking methods.
    template <typename F> int64_t inTransaction(F body)
    {
        run(begin_);
        try {
            const int64_t result = body();
            run(commit_);
            return result;
        } catch (...) {
            if (!sqlite3_get_autocommit(db_)) {
                Use use(rollback_);
                sqlite3_step(use.s);
            }
            throw;
        }
    }

    // Runs one step; with `rows`, false at the end of the rows instead of an error.
    bool step(sqlite3_stmt* s, int expected, bool rows = false)
    {
        const int result = sqlite3_step(s);
        if (result == expected)
            return true;
        // Any result other than the expected one or a permitted end of rows throws, a busy timeout
        // included.
        if (rows && result == SQLITE_DONE)
            return false;
        throw GameError(std::string("SQLite: ") + sqlite3_errmsg(db_));
    }

    void run(const std::unique_ptr<Statement>& statement)
    {
        Use use(statement);
        step(use.s, SQLITE_DONE);
    }

    std::optional<RoundRow> selectRound(const std::string& tokenId)
    {
        Use use(select_);
        sqlite3_stmt* s = use.s;
        bindText(s, 1, tokenId);
        if (!step(s, SQLITE_ROW, true))
            return std::nullopt;
        RoundRow row;
        row.tokenId = columnText(s, 0);
        row.requestHash = columnText(s, 1);
        row.name = columnText(s, 2);
        row.score = sqlite3_column_int(s, 3);
        row.lives = sqlite3_column_int(s, 4);
        // A seed uses all 32 bits unsigned, so it is read as 64 bits and then narrowed; 4294967295
        // would not fit a signed int.
        row.seed = static_cast<uint32_t>(sqlite3_column_int64(s, 5));
        row.season = sqlite3_column_int(s, 6);
        row.playedAt = sqlite3_column_int64(s, 7);
        // sqlite3_column_int gives 0 for NULL, so without this check an ordinary round would come
        // back as one of day 0.
        if (sqlite3_column_type(s, 8) != SQLITE_NULL)
            row.day = sqlite3_column_int(s, 8);
        return row;
    }

    // Guards the connection and all the prepared statements, whose bindings and current row are
    // shared state. Public methods lock it and private ones rely on that.
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> select_, insert_, count_, begin_, commit_, rollback_, rankSeason_, rankAll_, topSeason_,
        topAll_, bestSeason_, bestAll_;
};

} // namespace

// The prefix alone decides: an address with either PostgreSQL scheme goes to that store, and any
// other text is taken as a file path. An empty path is refused because SQLite would open a
// temporary database for it and drop it on closing.
std::unique_ptr<ScoreStore> openStore(const std::string& pathOrUrl, const StoreOptions& options)
{
    if (pathOrUrl.rfind("postgresql://", 0) == 0 || pathOrUrl.rfind("postgres://", 0) == 0)
        return openPostgresStore(pathOrUrl, options);
    if (pathOrUrl.empty())
        throw GameError("no database given");
    return std::make_unique<SqliteStore>(pathOrUrl, options);
}

// Leaves the other options at their defaults. The number of connections has no effect on a
// SqliteStore, which has just one.
std::unique_ptr<ScoreStore> openStore(const std::string& pathOrUrl, int connections)
{
    StoreOptions options;
    options.connections = connections;
    return openStore(pathOrUrl, options);
}

void backupSqlite(const std::string& path, const std::string& target)
{
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    // Takes the message as a std::string, so it is copied before closing the connection that owns
    // it. Closing a null connection does nothing, so this works at each stage, and as it always
    // throws, the code after a call to it runs only on success.
    auto fail = [&](const std::string& why) {
        sqlite3_close(from);
        sqlite3_close(to);
        throw GameError("backup of " + path + " to " + target + ": " + why);
    };
    if (sqlite3_open_v2(path.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail(from ? sqlite3_errmsg(from) : "out of memory");
    if (sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(to ? sqlite3_errmsg(to) : "out of memory");
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        fail(sqlite3_errmsg(to));
    // A few hundred pages at a time, letting the server write in between; a write restarts the copy
    // from where it changed, so the result is the database as of one moment.
    int result = SQLITE_OK;
    // SQLITE_OK means that pages are left, and busy or locked means to try again after the pause;
    // SQLITE_DONE or a real error ends the loop. A database of 10000 pages takes 40 steps of 256
    // if nothing interrupts it.
    while ((result = sqlite3_backup_step(backup, 256)) == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED)
        sqlite3_sleep(5);
    // The backup must be finished before either connection is closed, on failure as well. The
    // loop's own result is kept for the message.
    sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE)
        fail(sqlite3_errstr(result));
    sqlite3_close(from);
    sqlite3_close(to);
}

} // namespace kobrlin::scores
