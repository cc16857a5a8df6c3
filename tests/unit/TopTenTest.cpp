/*
 * Exercises the top-ten table in two forms: in memory, where rounds go in through add() and come
 * back ranked through rounds(), and as bytes, where read() must restore what write() produced.
 * Small builders supply valid rounds and files, which the refusal cases then spoil, or seal a bad
 * body with a matching checksum. The refusals of read() run as one parameterised suite that pairs
 * damaged bytes with the message expected.
 */
#include "app/TopTen.h"

#include "base/GameError.h"

#include <gtest/gtest.h>

namespace kobrlin {
namespace {

// The replay defaults to a non-empty text because add() refuses a round without one.
TopTenRound round(std::string name, int32_t score, std::string replay = "R")
{
    return {std::move(name), score, "2026-12-24", std::move(replay)};
}

std::vector<int32_t> scores(const TopTen& table)
{
    std::vector<int32_t> out;
    for (const TopTenRound& r : table.rounds())
        out.push_back(r.score);
    return out;
}

TEST(TopTen, KeepsTheTenBestWithTheEarlierOfEqualScoresAbove)
{
    TopTen table;
    for (int32_t score : {50, 10, 90, 50, 30, 70, 20, 80, 60, 40})
        EXPECT_TRUE(table.add(round("r" + std::to_string(score), score)));
    // Both 50s carry the name "r50", so this proves the ranking but not which of two equals stands
    // first; "late" below does that.
    EXPECT_EQ(scores(table), (std::vector<int32_t>{90, 80, 70, 60, 50, 50, 40, 30, 20, 10}));
    // A tie with the tenth stays out; a better round pushes the tenth out.
    EXPECT_FALSE(table.placeFor(10));
    EXPECT_FALSE(table.add(round("tie", 10)));
    // 11 beats just the 10 at index 9. Asking does not insert anything: no 11 turns up in the
    // scores afterwards.
    EXPECT_EQ(table.placeFor(11), 9u);
    EXPECT_TRUE(table.add(round("late", 50)));
    EXPECT_EQ(scores(table), (std::vector<int32_t>{90, 80, 70, 60, 50, 50, 50, 40, 30, 20}));
    // The new 50 lands under the earlier ones at indexes 4 and 5, and the 10 falls off the end.
    EXPECT_EQ(table.rounds()[6].name, "late");
    EXPECT_EQ(table.placeFor(1000), 0u);
}

TEST(TopTen, NegativeScoresTakeFreePlaces)
{
    TopTen table;
    EXPECT_TRUE(table.add(round("a", -40)));
    EXPECT_TRUE(table.add(round("b", -5)));
    EXPECT_EQ(scores(table), (std::vector<int32_t>{-5, -40}));
}

TEST(TopTen, RefusesFieldsOutOfBounds)
{
    TopTen table;
    EXPECT_THROW(table.add(round("", 5)), GameError);
    EXPECT_THROW(table.add(round(std::string(65, 'x'), 5)), GameError);
    EXPECT_THROW(table.add(round("a\nb", 5)), GameError);
    // The literal is split because a hex escape swallows every hex digit after it, and the "e" of
    // "ert" is one.
    EXPECT_THROW(table.add(round("\xE8"
                                 "ert",
                                 5)),
                 GameError); // Windows-1250 bytes, not UTF-8
    EXPECT_THROW(table.add(round("a", 5, "")), GameError);
    EXPECT_THROW(table.add(round("a", 5, std::string(kMaxReplayBytes + 1, 'r'))), GameError);
    TopTenRound badDate = round("a", 5);
    badDate.date = "2026-13-01";
    EXPECT_THROW(table.add(badDate), GameError);
    EXPECT_TRUE(table.rounds().empty());
}

TEST(TopTen, FileGivesBackTheSameTable)
{
    TopTen table;
    table.add(round("Novák Čert", 250, "kobrlin-replay 1\nline two\n"));
    // The length is given because the text starts with a NUL, at which a plain literal would end.
    table.add(round("a b", -3, std::string("\0\n\r binary", 10)));
    const std::string bytes = table.write();
    // The last two numbers are lengths in bytes, not letters: the name has 10 letters but 12
    // bytes, as á and Č take two each.
    EXPECT_TRUE(bytes.starts_with("kobrlin-top-ten 1\nrounds 2\nround 250 2026-12-24 12 26\nNovák Čert\n"));
    EXPECT_EQ(TopTen::read(bytes).rounds(), table.rounds());
    EXPECT_TRUE(TopTen::read(TopTen().write()).rounds().empty());
}

// Seals a hand-written body, so that read() has no checksum to complain of and must find the fault
// in the contents.
std::string withChecksum(std::string body)
{
    char check[32];
    std::snprintf(check, sizeof check, "check %08x\n", static_cast<unsigned>(topTenChecksum(body)));
    return body + check;
}

struct BadFile {
    const char* what;
    std::string bytes;
    const char* reason;
};

class TopTenBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(TopTenBadFile, IsRefusedWithItsReason)
{
    try {
        TopTen::read(GetParam().bytes);
        FAIL() << "read " << GetParam().what;
    } catch (const GameError& e) {
        // The whole message is compared, so a file refused for the wrong reason fails too.
        EXPECT_EQ(std::string(e.what()), std::string("the top-ten file ") + GetParam().reason) << GetParam().what;
    }
}

std::string good()
{
    TopTen table;
    table.add(round("Santa", 250, "replay"));
    table.add(round("Rudolf", 100, "other"));
    return table.write();
}

// Flipping the lowest bit turns the "S" of "Santa" into "R": still a valid name of the same
// length, which leaves the checksum to notice it.
std::string flipped(std::string bytes, size_t at)
{
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
}

// The cuts count bytes of good(): 20 ends after "ro" of its second line, 60 after "re" of the
// first replay.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopTenBadFile,
    ::testing::Values(
        BadFile{"empty", "", "is cut short"}, BadFile{"a replay instead", "kobrlin-replay 1\n", "holds something else"},
        BadFile{"newer version", "kobrlin-top-ten 2\nrounds 0\n", "is of another version (2)"},
        BadFile{"binary junk", std::string(300, '\x7f'), "has a line too long"},
        BadFile{"cut in the header", good().substr(0, 20), "is cut short"},
        BadFile{"cut in a replay", good().substr(0, 60), "is cut short"},
        BadFile{"cut before the checksum", good().substr(0, good().find("check")), "is cut short"},
        BadFile{"one byte changed", flipped(good(), good().find("Santa")), "is damaged (checksum)"},
        BadFile{"eleven rounds", withChecksum("kobrlin-top-ten 1\nrounds 11\n"), "is damaged (its number of rounds)"},
        BadFile{"huge length", withChecksum("kobrlin-top-ten 1\nrounds 1\nround 5 2026-12-24 5 99999999999\n"),
                "is damaged (round 1)"},
        BadFile{"length off by one", withChecksum("kobrlin-top-ten 1\nrounds 1\nround 5 2026-12-24 4 1\nSanta\nR\n"),
                "is damaged (a length does not match)"},
        BadFile{"bad date", withChecksum("kobrlin-top-ten 1\nrounds 1\nround 5 24.12.2026 1 1\nS\nR\n"),
                "is damaged (round 1)"},
        BadFile{
            "out of order",
            withChecksum("kobrlin-top-ten 1\nrounds 2\nround 5 2026-12-24 1 1\nS\nR\nround 6 2026-12-24 1 1\nT\nR\n"),
            "is out of order"},
        BadFile{"trailing bytes", good() + "x", "has bytes after its checksum"},
        BadFile{"too large", std::string(kMaxTopTenBytes + 1, 'x'), "is too large"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique, so two descriptions must not differ in punctuation alone.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
} // namespace kobrlin
