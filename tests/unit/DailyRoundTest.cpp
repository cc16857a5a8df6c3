// The day's round on its own: the UTC days it counts, the server's answers for it read strictly,
// and its kept days: one ranked try a day, practice after, a kept seed offline, the date alone
// with no server, a best per day, and a kept file that is not of its form read as none.
#include "app/DailyRound.h"
#include "app/ScoresAnswers.h"
#include "app/UtcDay.h"
#include "i18n/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kobrlin {
namespace {

TEST(UtcDay, ReadsOnlyRealDaysOfTheServersRange)
{
    // 2000 is a leap year because 400 divides it, so its 29 February stands. 1900 is not one, and
    // it also lies before the range, which starts with 2000-01-01.
    for (const char* good : {"2027-01-03", "2000-01-01", "9999-12-31", "2028-02-29", "2000-02-29"})
        EXPECT_TRUE(isDayText(good)) << good;
    // The form is strict as well as the date: a one-digit month, slashes, full-width digits, a
    // trailing space and empty text are refused like a day that does not exist.
    for (const char* bad : {"2027-02-29", "1900-02-29", "1999-12-31", "2027-13-01", "2027-00-10", "2027-01-32",
                            "2027-1-03", "2027/01/03", "２０２７-01-03", "2027-01-03 ", ""})
        EXPECT_FALSE(isDayText(bad)) << bad;
}

TEST(UtcDay, CountsDaysAcrossMonthsYearsAndLeapDays)
{
    struct Case {
        const char* day;
        const char* before;
    };
    for (const Case& c :
         {Case{"2027-01-03", "2027-01-02"}, Case{"2027-01-01", "2026-12-31"}, Case{"2028-03-01", "2028-02-29"},
          Case{"2027-03-01", "2027-02-28"}, Case{"2000-03-01", "2000-02-29"}})
        EXPECT_EQ(previousDay(c.day), c.before) << c.day;
    // The range has no day before its first one, so the answer is nullopt, the same as for text
    // that is no day.
    EXPECT_EQ(previousDay("2000-01-01"), std::nullopt);
    EXPECT_EQ(previousDay("not a day"), std::nullopt);
    // 1798934400 is 20821 times 86400, the exact start of a UTC day, so one second less must
    // already give the day before.
    EXPECT_EQ(utcDayOf(1798934400), "2027-01-03");     // midnight
    EXPECT_EQ(utcDayOf(1798934400 - 1), "2027-01-02"); // a second before
    EXPECT_EQ(utcDayOf(951782400), "2000-02-29");
    EXPECT_EQ(utcDayOf(0), std::nullopt); // 1970: before the range
    // This reads the real clock, so just the form of the answer can be checked, not its value.
    EXPECT_TRUE(isDayText(utcToday()));
}

TEST(ScoresAnswers, TakesADaysTicketOnlyWithItsDay)
{
    // The second argument tells whether a day's ticket was asked for. With true, a real day must
    // come along; with it left out, a day in the answer is refused, so neither kind of ticket can
    // pass for the other.
    const std::optional<RoundTicket> day = ticketOf(R"({"token":"d.1","seed":7,"daily":"2027-01-03"})", true);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->daily, "2027-01-03");
    EXPECT_FALSE(ticketOf(R"({"token":"d.1","seed":7})", true)) << "no day";
    EXPECT_FALSE(ticketOf(R"({"token":"d.1","seed":7,"daily":"2027-02-30"})", true));
    EXPECT_FALSE(ticketOf(R"({"token":"d.1","seed":7,"daily":true})", true));
    EXPECT_FALSE(ticketOf(R"({"token":"d.1","seed":7,"daily":"2027-01-03"})")) << "a day's where none was asked";
    // A null day counts as no day, so an ordinary ticket may carry the field.
    EXPECT_TRUE(ticketOf(R"({"token":"d.1","seed":7,"daily":null})"));
}

TEST(ScoresAnswers, TakesADaysBoardWithItsRowsIdsAndThePlayersPlace)
{
    // Thirty-two times 'c' passes as an id. Below, thirty-two times 'g', the first letter past the
    // hexadecimal digits, and the short "ABC" are refused.
    const std::string id(32, 'c');
    const std::string row = R"({"id":")" + id + R"(","rank":3,"name":"Eva","score":120,"date":"2027-01-03T10:00:00Z"})";
    // The same row stands in the list and as the player's own, so both are read from one form. Its
    // rank is 3 though it is first in the list: the rank comes from the answer, not from the
    // position.
    const std::optional<DailyBoard> board =
        dailyBoardOf(R"({"date":"2027-01-03","rounds":[)" + row + R"(],"player":)" + row + "}");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->date, "2027-01-03");
    ASSERT_EQ(board->rounds.size(), 1u);
    EXPECT_EQ(board->rounds[0].id, id);
    ASSERT_TRUE(board->player);
    EXPECT_EQ(board->player->rank, 3);
    // An empty day with a null player is a good answer. A missing "rounds" is not, as the cases
    // below show.
    const std::optional<DailyBoard> none = dailyBoardOf(R"({"date":"2027-01-02","rounds":[],"player":null})");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->player);
    const std::string bad[] = {
        R"({"date":"2027-01-32","rounds":[],"player":null})",
        R"({"date":"2027-01-03","player":null})",
        R"({"date":"2027-01-03","rounds":{},"player":null})",
        R"({"date":"2027-01-03","rounds":[],"player":7})",
        R"({"date":"2027-01-03","rounds":[{"id":"ABC","rank":1,"name":"Eva","score":1,"date":"d"}],"player":null})",
        R"({"date":"2027-01-03","rounds":[{"id":")" + std::string(32, 'g') +
            R"(","rank":1,"name":"Eva","score":1,"date":"d"}],"player":null})",
        R"([])",
        std::string(kMaxDailyAnswerBytes + 1, ' '),
    };
    // The message is cut to 120 characters because the last answer is one byte over
    // kMaxDailyAnswerBytes and would flood the output.
    for (const std::string& answer : bad)
        EXPECT_FALSE(dailyBoardOf(answer)) << answer.substr(0, 120);
    // Letters outside ASCII go out as their UTF-8 bytes, so ř becomes %C5%99. The space becomes
    // %20, and & and = are escaped because they would otherwise end the value and start another
    // parameter.
    EXPECT_EQ(queryValue("Jiří Nový&x=1"), "Ji%C5%99%C3%AD%20Nov%C3%BD%26x%3D1");
}

// The day's token and board as a server gives them, with nothing on the network.
class FakeDays final : public SharedScores {
public:
    std::optional<RoundTicket> takeTicket() override { return std::nullopt; }
    void submit(const RoundTicket&, const std::string&, const std::string&) override {}
    std::optional<SharedScoreReport> takeReport() override { return std::nullopt; }
    std::vector<SharedTableEntry> table() const override { return {}; }
    uint64_t tableRevision() const override { return revision; }
    // The exchange hands the ticket over and leaves nullopt behind, so a second call gives
    // nothing. dailyTicketInHand() just looks, which lets a test see whether a start took the
    // token.
    std::optional<RoundTicket> takeDailyTicket() override { return std::exchange(daily, std::nullopt); }
    std::optional<RoundTicket> dailyTicketInHand() const override { return daily; }
    std::vector<DailyBoard> dailyBoards() const override { return boards; }
    std::optional<RoundTicket> daily;
    std::vector<DailyBoard> boards;
    // Nothing here raises this by itself: a test that changes boards must also step it before the
    // next poll().
    uint64_t revision = 0;
};

class DailyRoundKeeping : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests of this suite that run at the same time do
        // not share a file.
        path = (std::filesystem::temp_directory_path() /
                ("kobrlin-daily-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                   .string();
        // A file left by a run that broke off would be read as kept days and change the result, so
        // it goes before the test as well as after it.
        std::filesystem::remove(path);
    }
    void TearDown() override { std::filesystem::remove(path); }
    static DailyRound::Today day(const char* text)
    {
        // The lambda keeps the pointer, not the text, so the text must outlive the DailyRound that
        // asks for the day. The string literals used here do.
        return [text] { return std::string(text); };
    }
    std::string path;
    FakeDays server;
};

TEST_F(DailyRoundKeeping, TheDaysFirstRoundIsRankedOnceAndTheRestArePractice)
{
    DailyRound days(path, day("2027-01-03"));
    days.connect(&server);
    // The order matters: the server must be connected and hold the ticket before poll(), and
    // nextKind() is asked after it.
    server.daily = RoundTicket{"t", 99, "2027-01-03"};
    days.poll();
    // nextKind() foretells without using up the try; start() uses it, which is why the same
    // question gives practice below.
    EXPECT_EQ(days.nextKind(), DailyKind::ranked);
    const DailyStart ranked = days.start();
    EXPECT_EQ(ranked.kind, DailyKind::ranked);
    ASSERT_TRUE(ranked.ticket);
    EXPECT_EQ(ranked.ticket->token, "t");
    EXPECT_EQ(ranked.seed, 99u);
    server.daily = RoundTicket{"t2", 99, "2027-01-03"}; // the next token, fetched ahead
    EXPECT_EQ(days.nextKind(), DailyKind::practice);
    const DailyStart practice = days.start();
    EXPECT_EQ(practice.kind, DailyKind::practice);
    EXPECT_FALSE(practice.ticket);
    // Practice deals from the same seed as the ranked round, so the player meets the same day
    // again.
    EXPECT_EQ(practice.seed, 99u);
    EXPECT_TRUE(server.daily) << "practice takes no token";
    // A new run of the game remembers the try is used.
    DailyRound again(path, day("2027-01-03"));
    // There is no poll() here and the server still holds "t2", yet the answer is practice: the
    // used try comes from the kept file.
    again.connect(&server);
    EXPECT_EQ(again.nextKind(), DailyKind::practice);
    // The next day's token: a free try again, other gifts.
    server.daily = RoundTicket{"t3", 5, "2027-01-04"};
    again.poll();
    // The clock given to this object still says 3 January. The day of the server's ticket goes
    // before it.
    EXPECT_EQ(again.day(), "2027-01-04");
    EXPECT_EQ(again.nextKind(), DailyKind::ranked);
}

TEST_F(DailyRoundKeeping, TheDaysBoardWithThePlayersRowUsesTheTry)
{
    DailyRound days(path, day("2027-01-03"));
    days.connect(&server);
    server.daily = RoundTicket{"t", 99, "2027-01-03"};
    days.poll();
    // The board of the same day has a row for the player, so the try counts as used although
    // start() was never called and a ticket is still in hand.
    server.boards = {{"2027-01-03", {}, SharedTableEntry{"Eva", 10, "d", 4, {}}}};
    ++server.revision;
    days.poll();
    EXPECT_EQ(days.nextKind(), DailyKind::practice);
    EXPECT_EQ(days.stateLine(), i18n::tr("Pokus použit: trénink, neodesílá se"));
}

TEST_F(DailyRoundKeeping, WithNoServerTheKeptSeedOrTheDateDealsAndTheBestIsKept)
{
    {
        // A poll alone, with no start(), is enough to keep the day's seed. The block ends this
        // object before the next one reads the same file.
        DailyRound online(path, day("2027-01-03"));
        online.connect(&server);
        server.daily = RoundTicket{"t", 1234, "2027-01-03"};
        online.poll();
    }
    DailyRound offline(path, day("2027-01-03"));
    EXPECT_EQ(offline.nextKind(), DailyKind::keptSeed);
    EXPECT_EQ(offline.stateLine(), i18n::tr("Bez serveru: trénink, neodesílá se"));
    const DailyStart kept = offline.start();
    EXPECT_EQ(kept.seed, 1234u);
    EXPECT_FALSE(kept.ticket);
    // finished() is told the day that start() gave, so the score goes to the day of the round and
    // not to whatever the clock says at its end.
    offline.finished(kept.day, 300);
    offline.finished(kept.day, 200); // no better
    EXPECT_EQ(offline.bestToday(), 300);
    EXPECT_EQ(offline.dayLine(), i18n::tr("Kolo dne %s (UTC)", "2027-01-03") + i18n::tr(" · nejlépe %d", 300));

    // The seed kept for 3 January is of no use on the 4th, so with no server the seed is worked
    // out from the date alone.
    DailyRound nextDay(path, day("2027-01-04"));
    EXPECT_EQ(nextDay.nextKind(), DailyKind::dateOnly);
    EXPECT_EQ(nextDay.stateLine(), i18n::tr("Bez serveru: kolo podle data"));
    const DailyStart dated = nextDay.start();
    EXPECT_EQ(dated.seed, dateOnlySeed("2027-01-04"));
    EXPECT_NE(dateOnlySeed("2027-01-04"), dateOnlySeed("2027-01-05"));
    EXPECT_FALSE(nextDay.bestToday());
    // A first score below zero must stand as the best. If "no best yet" were held as 0, -40 would
    // be lost.
    nextDay.finished(dated.day, -40);
    EXPECT_EQ(DailyRound(path, day("2027-01-04")).bestToday(), -40);
    EXPECT_EQ(DailyRound(path, day("2027-01-03")).bestToday(), 300) << "each day its own best";
}

TEST_F(DailyRoundKeeping, KeepsTheLastFortnightAndReadsAFileNotOfItsFormAsNone)
{
    {
        DailyRound days(path, day("2027-01-01"));
        // Twenty days go in, one score each. The last fourteen stay, so days 1 to 6 drop out and
        // the file starts with day 7.
        for (int d = 1; d <= 20; ++d) {
            char text[16];
            std::snprintf(text, sizeof text, "2027-01-%02d", d);
            days.finished(text, d);
        }
    }
    std::ifstream in(path);
    const std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), static_cast<long>(DailyRound::kKeptDays));
    // rfind with position 0 matches at the very start or not at all, so this asks whether the
    // oldest kept day is the first line.
    EXPECT_EQ(kept.rfind("2027-01-07 ", 0), 0u) << kept;
    EXPECT_EQ(DailyRound(path, day("2027-01-20")).bestToday(), 20);

    // The lines fail in different ways: a field too few, 30 February, a seed that is no number, an
    // unknown letter, and 4294967296, which is 2 to the power 32 and one past what 32 bits hold.
    // The filler alone is as long as the limit, so the whole file is over it.
    std::ofstream(path, std::ios::trunc) << "2027-01-03 12 s 1\n2027-02-30 1 s 0 5\n2027-01-03 x s 0 5\n"
                                            "2027-01-04 7 q 0 5\n2027-01-05 4294967296 s 0 -\n"
                                         << std::string(DailyRound::kMaxFileBytes, 'x');
    DailyRound damaged(path, day("2027-01-03"));
    EXPECT_EQ(damaged.nextKind(), DailyKind::dateOnly);
    // This file is short, so it is judged line by line. A damaged line does not take the good one
    // with it, and the good one may end in a carriage return and a line feed.
    std::ofstream(path, std::ios::trunc) << "2027-01-03 12 s 1\n2027-02-30 1 s 0 5\n2027-01-04 7 q 0 5\n"
                                            "2027-01-05 12 d 0 x\n2027-01-06 33 s 0 -\r\n";
    DailyRound mixed(path, day("2027-01-06"));
    EXPECT_EQ(mixed.nextKind(), DailyKind::keptSeed) << "the one good line stands";
    EXPECT_EQ(mixed.start().seed, 33u);
}

} // namespace
} // namespace kobrlin
