// The server's pieces on their own: tokens, names, base64, the rate limiter, the verifier's
// threads and limits.
#include "base/GameError.h"
#include "server/ApiError.h"
#include "server/Crypto.h"
#include "server/Names.h"
#include "server/RateLimiter.h"
#include "server/ScoreService.h"
#include "server/Tokens.h"
#include "server/Verifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace kobrlin::scores {
namespace {

constexpr const char* kSecret = "a secret of the pieces test";
constexpr int64_t kNow = 1798000000; // 2026-12-23

int statusOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ApiError& e) {
        return e.status();
    }
    return 0;
}

TEST(Tokens, CheckGivesBackWhatWasIssued)
{
    const TokenSigner signer(kSecret);
    const TokenClaims issued = signer.issue(kNow, 60);
    const TokenClaims checked = signer.check(signer.sign(issued), kNow + 59);
    EXPECT_EQ(checked.id, issued.id);
    EXPECT_EQ(checked.seed, issued.seed);
    EXPECT_EQ(checked.expires, kNow + 60);
}

TEST(Tokens, EachIssueHasAFreshIdAndSeed)
{
    const TokenSigner signer(kSecret);
    std::set<std::string> ids;
    std::set<uint32_t> seeds;
    for (int i = 0; i < 100; ++i) {
        const TokenClaims t = signer.issue(kNow, 60);
        ids.insert(t.id);
        seeds.insert(t.seed);
    }
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_GT(seeds.size(), 95u);
}

TEST(Tokens, TheDaysTokensShareItsSeedAndKeepTheirDay)
{
    const TokenSigner signer(kSecret), other("another secret, not ours");
    const int64_t midnight = 1798934400; // 2027-01-03T00:00:00Z
    const TokenClaims a = signer.issueDaily(midnight, 60), b = signer.issueDaily(midnight + 86399, 60);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.day, 20821);
    EXPECT_NE(signer.issueDaily(midnight + 86400, 60).seed, a.seed);
    EXPECT_NE(other.dailySeed(20821), a.seed);
    const TokenClaims checked = signer.check(signer.sign(b), midnight + 86400 + 10);
    EXPECT_EQ(checked.day, 20821);
    EXPECT_EQ(checked.seed, a.seed);
    EXPECT_EQ(signer.check(signer.sign(signer.issue(midnight, 60)), midnight).day, std::nullopt);
    // The day is signed: moved to another, the token is not ours.
    std::string moved = signer.sign(a);
    moved.replace(moved.find(".20821."), 7, ".20822.");
    EXPECT_THROW(signer.check(moved, midnight), ApiError);
}

TEST(Days, AreReadOnlyAsRealCalendarDates)
{
    EXPECT_EQ(dayOf(1798934400), 20821);
    EXPECT_EQ(dayOf(1798934399), 20820);
    EXPECT_EQ(dayText(20821), "2027-01-03");
    EXPECT_EQ(parseDay("2027-01-03"), 20821);
    EXPECT_EQ(parseDay("2028-02-29"), dayOf(1835395200));
    for (const char* bad : {"", "2027-1-03", "2027-01-3", "2027-02-29", "2027-13-01", "2027-00-10", "2027-01-00",
                            "1999-12-31", "02027-01-03", "2027/01/03", "2027-01-03 ", "+027-01-03", "2027-0a-03"})
        EXPECT_EQ(parseDay(bad), std::nullopt) << bad;
}

TEST(Tokens, RefusesForgedTamperedAndExpiredOnes)
{
    const TokenSigner signer(kSecret);
    const TokenClaims claims = signer.issue(kNow, 60);
    const std::string good = signer.sign(claims);
    std::string otherSeed = signer.sign(TokenClaims{claims.id, claims.seed + 1, claims.expires, {}});
    otherSeed = otherSeed.substr(0, otherSeed.rfind('.')) + good.substr(good.rfind('.'));
    std::string flipped = good;
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    struct Case {
        std::string token;
        int64_t now;
        int status;
    } cases[] = {
        {good, kNow, 0},
        {good, kNow + 60, 410},
        {TokenSigner("another secret, not ours").sign(claims), kNow, 401},
        {otherSeed, kNow, 401},
        {flipped, kNow, 401},
        {"", kNow, 401},
        {"1.2.3", kNow, 401},
        {good + good, kNow, 401},
        {std::string(100000, 'a'), kNow, 401},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusOf([&] { signer.check(c.token, c.now); }), c.status) << c.token.substr(0, 80);
}

TEST(Tokens, ShortSecretsAreRefused)
{
    EXPECT_THROW(TokenSigner(""), GameError);
    EXPECT_THROW(TokenSigner("short"), GameError);
}

TEST(Names, FollowTheNameBoxRules)
{
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"Ježíšek", true},
        {"Kuba 2", true},
        {"123456789012345", true},   // 15
        {"ŽŽŽŽŽŽŽŽŽŽŽŽŽŽŽ", true},   // 15 characters, 30 bytes
        {"1234567890123456", false}, // 16
        {"", false},
        {"   ", false},
        {"a\nb", false},
        {"a\tb", false},
        {"\xC2\x85x", false},     // C1 control
        {"日本", false},          // outside Windows-1250
        {"\xFF\xFEname", false},  // not UTF-8
        {"\xC3", false},          // cut UTF-8
        {"a\xE2\x80\xA8", false}, // line separator
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidName(c.name), c.valid) << c.name;
}

TEST(Base64, DecodesOnlyStrictStandardText)
{
    EXPECT_EQ(decodeBase64(""), "");
    EXPECT_EQ(decodeBase64("a29icmxpbg=="), "kobrlin");
    EXPECT_EQ(decodeBase64("a29icmxpbiE="), "kobrlin!");
    EXPECT_EQ(decodeBase64(encodeBase64(std::string("\0\xFF\x10", 3))), std::string("\0\xFF\x10", 3));
    for (const char* bad : {"a29icmxpbg", "a29icmxpbg=", "a29i cmxp", "a29icmxpbh==", "a2=9", "a29i\n", "a-_b", "===="})
        EXPECT_EQ(decodeBase64(bad), std::nullopt) << bad;
}

TEST(RateLimiter, CountsEachAddressPerMinute)
{
    RateLimiter limiter(2);
    EXPECT_TRUE(limiter.allow("a", 60));
    EXPECT_TRUE(limiter.allow("a", 61));
    EXPECT_FALSE(limiter.allow("a", 62));
    EXPECT_TRUE(limiter.allow("b", 62));
    EXPECT_TRUE(limiter.allow("a", 120));
    RateLimiter none(0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(none.allow("a", 60));
}

TEST(Seasons, RunFromDecemberToNovember)
{
    EXPECT_EQ(seasonOf(1796083200), 2026); // 2026-12-01 00:00 UTC
    EXPECT_EQ(seasonOf(1796083199), 2025); // a second before
    EXPECT_EQ(seasonOf(1798761600), 2026); // 2027-01-01
    EXPECT_EQ(isoTime(1796083200), "2026-12-01T00:00:00Z");
}

ReplayResult resultOf(const Replay& r)
{
    return ReplayResult{r.score, r.lives, r.seed, r.draws};
}

TEST(Verifier, GivesTheCheckersResultOrItsReason)
{
    Verifier verifier(
        [] {
            return [](const Replay& r) {
                if (r.score < 0)
                    throw GameError("the round does not end");
                return resultOf(r);
            };
        },
        2, 8, std::chrono::seconds(10));
    Replay r;
    r.score = 4200;
    EXPECT_EQ(verifier.verify(r).score, 4200);
    r.score = -1;
    try {
        verifier.verify(r);
        FAIL();
    } catch (const ApiError& e) {
        EXPECT_EQ(e.status(), 422);
        EXPECT_STREQ(e.what(), "round does not verify: the round does not end");
    }
}

// A checker that holds every round until released (no sleeping: the test says when).
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> entered{0};
    CheckerFactory factory()
    {
        return [this] {
            return [this](const Replay& r) {
                ++entered;
                std::unique_lock lock(mutex);
                cv.wait(lock, [&] { return open; });
                return resultOf(r);
            };
        };
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        cv.notify_all();
    }
};

TEST(Verifier, AnswersARoundOverTheTimeLimitWithoutWaitingForIt)
{
    Gate gate;
    {
        Verifier verifier(gate.factory(), 1, 8, std::chrono::milliseconds(50));
        EXPECT_EQ(statusOf([&] { verifier.verify(Replay{}); }), 422);
        gate.release();
        EXPECT_EQ(statusOf([&] { verifier.verify(Replay{}); }), 0);
    }
}

TEST(Verifier, RefusesRoundsOverTheQueueAtOnce)
{
    Gate gate;
    Verifier verifier(gate.factory(), 1, 1, std::chrono::seconds(30));
    auto first = std::async(std::launch::async, [&] { return statusOf([&] { verifier.verify(Replay{}); }); });
    while (gate.entered == 0)
        std::this_thread::yield();
    // One place in the queue, two rounds for it: one waits there, the other is refused at once.
    auto second = std::async(std::launch::async, [&] { return statusOf([&] { verifier.verify(Replay{}); }); });
    auto third = std::async(std::launch::async, [&] { return statusOf([&] { verifier.verify(Replay{}); }); });
    using namespace std::chrono_literals;
    while (second.wait_for(1ms) != std::future_status::ready && third.wait_for(1ms) != std::future_status::ready) {
    }
    gate.release();
    EXPECT_EQ(first.get(), 0);
    EXPECT_EQ(second.get() + third.get(), 503);
}

} // namespace
} // namespace kobrlin::scores
