/*
 * Checks the record file of two CRLF lines, the score and the name, byte by byte in a fresh
 * temporary directory. The tests write a file, let HighScores read it and then compare what a save
 * leaves on disk. The order matters: readBest() comes before saveIfNewBest(), which gets the best
 * score as an argument but still writes nothing if that read failed. A missing or unreadable score
 * throws, while an empty file is kept as a problem to be taken once.
 */
#include "app/HighScores.h"

#include "base/GameError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kobrlin {
namespace {

namespace fs = std::filesystem;

class HighScoresTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp() writes the unique name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kobrlin-highscores-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "data.dat").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
    // A file that is missing or cannot be opened reads as an empty string.
    std::string read() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(HighScoresTest, AScoreThatReachesTheRecordReplacesItWithTheName)
{
    write("1200\r\nEva\r\n");
    HighScores scores(path_);
    EXPECT_EQ(scores.readBest(), 1200);
    scores.saveIfNewBest(1199, 1200, "Jan");
    EXPECT_EQ(read(), "1200\r\nEva\r\n");
    // A tie counts: 1200 against 1200 replaces the name, while 1199 above left the file untouched.
    scores.saveIfNewBest(1200, 1200, "Jan");
    EXPECT_EQ(read(), "1200\r\nJan\r\n");
}

TEST_F(HighScoresTest, NothingIsSavedWhenTheRecordCouldNotBeRead)
{
    for (const char* contents : {"", "many\r\nEva\r\n"}) {
        // The empty entry stands for no file at all, so nothing is written for it, and read() must
        // still find nothing after the save.
        if (*contents)
            write(contents);
        HighScores scores(path_);
        EXPECT_THROW(scores.readBest(), GameError);
        scores.saveIfNewBest(5000, 0, "Jan");
        EXPECT_EQ(read(), contents);
    }
}

// An empty file is what an old save cut short by a crash left: it says so once and the next
// new best mends it, instead of failing every round end for ever.
TEST_F(HighScoresTest, AnEmptyRecordIsReportedOnceAndReplacedByTheNextSave)
{
    write("");
    HighScores scores(path_);
    const int32_t best = scores.readBest();
    EXPECT_TRUE(HighScores::isNewBest(0, best));
    // Even the lowest 32-bit score has to beat an empty record. It is written as a subtraction
    // because 2147483648 does not fit an int.
    EXPECT_TRUE(HighScores::isNewBest(-2147483647 - 1, best));
    EXPECT_EQ(scores.takeProblem(), "List index out of bounds (0)");
    // Taking the problem also clears it, so the second call has nothing to give.
    EXPECT_EQ(scores.takeProblem(), std::nullopt);
    scores.saveIfNewBest(0, best, "Jan");
    EXPECT_EQ(read(), "0\r\nJan\r\n");
    EXPECT_EQ(scores.readBest(), 0);
    EXPECT_EQ(scores.takeProblem(), std::nullopt);
}

TEST_F(HighScoresTest, TheMenuGetsTheScoreBeforeAMissingNameFails)
{
    // A score with no line after it: read() accepts the file, and only asking for the name throws.
    write("1500");
    HighScores scores(path_);
    scores.read();
    EXPECT_EQ(scores.recordScore(), "1500");
    EXPECT_THROW(scores.recordName(), GameError);
}

} // namespace
} // namespace kobrlin
