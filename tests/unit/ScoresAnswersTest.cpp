// The score server's answers read strictly: what is of its form is taken whole, anything else
// is none; and the round's request body.
#include "app/ScoresAnswers.h"
#include "game/Replay.h"

#include <gtest/gtest.h>

namespace kobrlin {
namespace {

// Feeds literal JSON bodies, HTTP statuses and an overflow flag to the score server's answer
// readers, and compares what comes back with exact values. The readers signal failure in their
// result: an empty optional, or a report or fetched replay whose reason says what went wrong. Bad
// inputs mostly differ from a good one in a single detail, so a failure points at one rule. The
// last cases follow a round's id from table and accepted answer into the replay's path, then the
// bytes fetched under it.
TEST(ScoresAnswers, TakesATicketOfItsFormOnly)
{
    // 4294967295 is 2^32 - 1, the largest seed that fits 32 bits. Surrounding spaces and the
    // unknown member "expires" don't spoil the ticket.
    const std::optional<RoundTicket> good = ticketOf(R"( {"token":"1.abc","seed":4294967295,"expires":"x"} )");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->token, "1.abc");
    EXPECT_EQ(good->seed, 4294967295u);
    // One past the 32-bit range, a sign, and even 7.0, a whole number in value, are all refused as
    // seeds. In the raw string \n stays a JSON escape, so the token holds a line break only once
    // decoded; 07 is not a JSON number at all.
    for (const char* bad :
         {R"({"token":"1.abc","seed":4294967296})", R"({"token":"1.abc","seed":-1})", R"({"token":"1.abc","seed":7.0})",
          R"({"token":"","seed":7})", R"({"token":7,"seed":7})", R"({"token":"a\nb","seed":7})", R"({"seed":7})",
          R"(["1.abc",7])", R"({"token":"1.abc","seed":7)", R"({"token":"1.abc","seed":07})", ""})
        EXPECT_FALSE(ticketOf(bad)) << bad;
}

TEST(ScoresAnswers, TakesATableOfTenRowsInRankOrderWithNamesTheBoxKeeps)
{
    const std::optional<std::vector<SharedTableEntry>> table =
        tableOf(R"([{"rank":1,"name":"Je\u017e\u00ed\u0161ek","score":1930,"date":"2026-12-24T18:00:00Z"},)"
                R"({"rank":2,"name":"Eva","score":-20,"date":"2026-12-25T09:00:00Z","extra":[1,{"a":null}]}])");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ((*table)[0].name, "Ježíšek");
    EXPECT_EQ((*table)[0].score, 1930);
    EXPECT_EQ((*table)[1].rank, 2);
    EXPECT_EQ((*table)[1].score, -20);
    // An empty array is a table with no rows, which differs from no table.
    EXPECT_TRUE(tableOf("[]"));
    const auto row = [](const std::string& fields) { return "[{" + fields + "}]"; };
    const std::string bad[] = {
        row(R"("rank":1,"name":"Eva","score":1,"date":20270101)"),
        row(R"("rank":1,"name":"Eva","score":"lots","date":"d")"),
        row(R"("rank":1,"name":"Eva","score":2147483648,"date":"d")"),
        row(R"("rank":0,"name":"Eva","score":1,"date":"d")"),
        row(R"("rank":1,"name":"   ","score":1,"date":"d")"),
        row(R"("rank":1,"name":"Eva\u0007","score":1,"date":"d")"),
        row(R"("rank":1,"name":"\ud800","score":1,"date":"d")"),
        row(R"("rank":1,"name":"Sixteen letters!","score":1,"date":"d")"),
        row(R"("rank":1,"name":"\u4e2d","score":1,"date":"d")"), // no Windows-1250 letter
        R"([{"rank":2,"name":"A","score":1,"date":"d"},{"rank":1,"name":"B","score":1,"date":"d"}])",
        R"({"rank":1})",
        "[" + std::string(6, '[') + std::string(6, ']') + "]",
    };
    for (const std::string& b : bad)
        EXPECT_FALSE(tableOf(b)) << b;
}

TEST(ScoresAnswers, ARoundsAnswerSettlesItOrLetsItGoAgain)
{
    const std::optional<SharedScoreReport> accepted = roundReportOf(201, R"({"score":120,"rank":3})", false);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->news, SharedScoreNews::accepted);
    EXPECT_EQ(accepted->rank, 3);
    EXPECT_EQ(roundReportOf(200, R"({"score":"lots","rank":3})", false)->news, SharedScoreNews::badAnswer);
    // The flag alone settles this round as a bad answer; the same status 0 and empty body without
    // it, at the end of this test, give no report.
    EXPECT_EQ(roundReportOf(0, "", true)->news, SharedScoreNews::badAnswer);
    const std::optional<SharedScoreReport> refused = roundReportOf(409, R"({"error":"token already used"})", false);
    EXPECT_EQ(refused->news, SharedScoreNews::refused);
    EXPECT_EQ(refused->reason, "token already used");
    // The doubled backslash leaves a JSON escape for the reader to decode into ESC, and the reason
    // is then dropped whole rather than stripped.
    EXPECT_EQ(roundReportOf(400, "{\"error\":\"\\u001b[31mred\"}", false)->reason, "")
        << "no terminal codes in the log";
    // An empty optional means the round is not settled, even though this body carries an error
    // text just like the 409 above.
    EXPECT_FALSE(roundReportOf(503, R"({"error":"busy"})", false));
    EXPECT_FALSE(roundReportOf(0, "", false));
}

TEST(ScoresAnswers, TheRoundsBodyEscapesTheNameAndEncodesTheReplay)
{
    EXPECT_EQ(roundBody({"1.t", 7}, "A\"\\b\x01", "replay"),
              R"({"token":"1.t","name":"A\"\\b\u0001","replay":"cmVwbGF5"})");
    EXPECT_EQ(base64(""), "");
    EXPECT_EQ(base64("f"), "Zg==");
    EXPECT_EQ(base64("fo"), "Zm8=");
    EXPECT_EQ(base64("foo"), "Zm9v");
    // Bytes above 0x7f must count as unsigned: ff fe splits into 63, 63 and 56, giving "//4" and
    // one pad.
    EXPECT_EQ(base64("\xff\xfe"), "//4=");
}

// Every accepted round has an id: the key its replay is fetched by, and so part of a request path.
TEST(ScoresAnswers, ARoundsIdIsThirtyTwoLowercaseHexDigitsWhereverItComes)
{
    const std::string id = "0123456789abcdef0123456789abcdef";
    const std::optional<std::vector<SharedTableEntry>> table =
        tableOf(R"([{"id":")" + id + R"(","rank":1,"name":"Eva","score":300,"date":"d"}])");
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)[0].id, id);
    const std::optional<SharedScoreReport> accepted =
        acceptedRoundOf(R"({"id":")" + id + R"(","score":300,"lives":2,"rank":4,"season":2027})");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->id, id);
    EXPECT_EQ(accepted->lives, 2);
    // Wrong case, half the length, a path, one digit too many, and a final g that is not hex.
    for (const std::string& bad :
         std::vector<std::string>{"0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef", "../../../../etc/passwd",
                                  id + "0", "0123456789abcdef0123456789abcdeg"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(tableOf(R"([{"id":")" + bad + R"(","rank":1,"name":"Eva","score":300,"date":"d"}])"));
        EXPECT_FALSE(acceptedRoundOf(R"({"id":")" + bad + R"(","score":300,"rank":4})"));
        EXPECT_FALSE(isRoundId(bad));
    }
    EXPECT_FALSE(tableOf(R"([{"id":7,"rank":1,"name":"Eva","score":300,"date":"d"}])"));
    // The id is good here, so it is the 4 lives that refuse the answer; 2 passed above.
    EXPECT_FALSE(acceptedRoundOf(R"({"id":")" + id + R"(","score":300,"lives":4,"rank":4})"));
    EXPECT_EQ(replayPath(id), "/api/v1/rounds/" + id + "/replay");
}

TEST(ScoresAnswers, AFetchedReplayIsItsBytesOrWhyNone)
{
    const std::string id = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(fetchedReplayOf(id, 200, "kobrlin-replay 1\n", false).bytes, "kobrlin-replay 1\n");
    EXPECT_EQ(fetchedReplayOf(id, 200, "", true).reason, "a replay too large");
    // One byte over the limit gives the same reason as the flag does with an empty body.
    EXPECT_EQ(fetchedReplayOf(id, 200, std::string(kMaxReplayBytes + 1, 'k'), false).reason, "a replay too large");
    EXPECT_EQ(fetchedReplayOf(id, 404, "{}", false).reason, "status 404");
    EXPECT_EQ(fetchedReplayOf(id, 0, "", false).reason, "no answer");
    // A body that reads like a replay counts for nothing unless the status allows it.
    EXPECT_FALSE(fetchedReplayOf(id, 500, "kobrlin-replay 1\n", false).bytes);
}

} // namespace
} // namespace kobrlin
