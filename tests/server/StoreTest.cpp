// Both databases behind the one interface: a token's round stored once, the tables' order.
#include "server/Store.h"
#include "tests/server/Harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kobrlin::scores::test {
namespace {

// Runs each test once per backend. SetUp makes a new database and opens one store on it, and the
// tests speak only through the ScoreStore interface; the race opens a second store on the same
// db_.
class StoreTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        db_ = freshDatabase(GetParam(), dir_);
        // The skip returns from SetUp and the test body does not run, so nothing uses the store_
        // left null here.
        if (db_.empty())
            GTEST_SKIP() << "Debian's PostgreSQL server is not installed";
        store_ = openStore(db_, 4);
    }

    RoundRow row(const std::string& token, const std::string& name, int32_t score, int64_t at = 1798000000,
                 int season = 2026)
    {
        // The hash follows from the token, so two rows of one token differ in hash only when a
        // test changes it.
        return RoundRow{token, "hash-" + token, name, score, 3, 77, season, at, {}, {}};
    }

    ScratchDir dir_;
    std::string db_;
    // Declared last, so it is destroyed first, before db_ and dir_.
    std::unique_ptr<ScoreStore> store_;
};

TEST_P(StoreTest, StoresARoundOnceAndGivesTheFirstBackToARepeat)
{
    EXPECT_EQ(store_->roundOfToken("t1"), std::nullopt);
    auto [first, inserted] = store_->insertOnce(row("t1", "Ježíšek", 500));
    EXPECT_TRUE(inserted);
    RoundRow other = row("t1", "Kuba", 900);
    // Name, score and hash all differ from the first row, so the answers below can only come from
    // what was stored first.
    other.requestHash = "another";
    auto [again, insertedAgain] = store_->insertOnce(other);
    EXPECT_FALSE(insertedAgain);
    EXPECT_EQ(again.name, "Ježíšek");
    EXPECT_EQ(again.score, 500);
    EXPECT_EQ(again.requestHash, "hash-t1");
    ASSERT_TRUE(store_->roundOfToken("t1"));
    EXPECT_EQ(store_->roundOfToken("t1")->seed, 77u);
    EXPECT_EQ(store_->top(kAllSeasons, 10).size(), 1u);
}

TEST_P(StoreTest, ListsBestFirstWithSharedRanksBySeason)
{
    store_->insertOnce(row("a", "Anna", 300, 10));
    store_->insertOnce(row("b", "Bára", 700, 20));
    store_->insertOnce(row("c", "Cyril", 700, 30));
    store_->insertOnce(row("d", "Anna", 100, 40));
    store_->insertOnce(row("e", "Dan", 900, 50, 2025));
    const std::vector<TableEntry> top = store_->top(2026, 10);
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0].name, "Bára"); // first to 700
    EXPECT_EQ(top[1].name, "Cyril");
    // Scores 700, 700, 300, 100 rank 1, 1, 3, 4: one more than the number of higher scores.
    EXPECT_EQ(top[0].rank, 1);
    EXPECT_EQ(top[1].rank, 1);
    EXPECT_EQ(top[2].rank, 3);
    EXPECT_EQ(top[3].score, 100);
    EXPECT_EQ(store_->top(2026, 2).size(), 2u);
    EXPECT_EQ(store_->top(kAllSeasons, 1)[0].name, "Dan");
    EXPECT_EQ(store_->rank(2026, 700), 1);
    // The score asked for need not be in the table: nobody beats 701, two beat 699, and over all
    // seasons Dan's 900 makes it three.
    EXPECT_EQ(store_->rank(2026, 701), 1);
    EXPECT_EQ(store_->rank(2026, 699), 3);
    EXPECT_EQ(store_->rank(kAllSeasons, 699), 4);
    const std::optional<TableEntry> anna = store_->best(2026, "Anna");
    ASSERT_TRUE(anna);
    EXPECT_EQ(anna->score, 300);
    EXPECT_EQ(anna->rank, 3);
    EXPECT_EQ(store_->best(2025, "Anna"), std::nullopt);
    // Names are matched whole, never as patterns.
    EXPECT_EQ(store_->best(2026, "%"), std::nullopt);
    EXPECT_EQ(store_->best(2026, "Anna' OR '1'='1"), std::nullopt);
}

TEST_P(StoreTest, TwoConnectionsRacingForATokenStoreItOnce)
{
    std::unique_ptr<ScoreStore> second = openStore(db_, 4);
    std::atomic<int> inserted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            ScoreStore& store = t % 2 ? *second : *store_;
            // All eight threads insert the same 50 tokens, half of them through each store: 400
            // tries, of which 50 may report an insertion.
            for (int i = 0; i < 50; ++i)
                if (store.insertOnce(row("token" + std::to_string(i), "P" + std::to_string(t), i)).second)
                    ++inserted;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(inserted, 50);
    EXPECT_EQ(store_->top(kAllSeasons, 100).size(), 50u);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
} // namespace kobrlin::scores::test
