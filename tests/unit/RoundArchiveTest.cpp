/*
 * Drives a RoundArchive through rounds of play and checks the files it keeps: the last round, the
 * best round and the top ten. The fixture gives a test a temporary folder, builds archives over
 * the paths in it, and plays rounds by calling the archive as the record dialog would. Checks go
 * both through the archive's own getters and through raw reads of the files, so a wrong file
 * cannot hide behind a right answer in memory. The last test needs no folder: it merges pairs of
 * file contents as plain strings.
 */
#include "app/RoundArchive.h"

#include "base/GameError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kobrlin {
namespace {

namespace fs = std::filesystem;

// A stand-in replay: "replay N" scores N; anything else is no replay.
int32_t fakeScore(std::string_view replay)
{
    if (!replay.starts_with("replay "))
        throw GameError("not a replay");
    // stoi stops at the first character that is no digit, so "replay 40x" scores 40 just like
    // "replay 40". The merge test at the end relies on this.
    return std::stoi(std::string(replay.substr(7)));
}
std::string fakeReplay(int32_t score)
{
    return "replay " + std::to_string(score);
}

class RoundArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep test processes running side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("kobrlin-archive-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a crashed run with the same process id and test name may have left, since
        // TearDown never ran for it.
        fs::remove_all(dir);
        // The name of a parameterized test holds a slash ("ARoundTakes.../RecordSavedWithOk"), so
        // the folder can be two levels deep and its parent has to be made too.
        fs::create_directories(dir);
        paths = {(dir / "last-round.replay").string(), (dir / "best-round.replay").string(),
                 (dir / "top-ten.dat").string()};
    }
    void TearDown() override { fs::remove_all(dir); }

    RoundArchive archive() const
    {
        // A fixed date lets the tests compare whole rows of the table. The scorer is the fake one,
        // so no real replay is needed.
        RoundArchive a(paths, fakeScore, [] { return std::string("2026-12-24"); });
        a.setDefaultName("jmeno");
        return a;
    }
    // A file that cannot be opened reads as "", the same as an empty one.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // One round through the dialog: the score, whether it reached the record, and the name OK
    // saved it under (none: left without saving, or no record).
    static void play(RoundArchive& a, int32_t score, bool record, std::optional<std::string> named = {},
                     bool comparedFirst = false)
    {
        // The verdict on the record is reported once per round, either before the replay arrives
        // or after it; the archive has to cope with both orders.
        if (comparedFirst)
            a.recordCompared(record);
        a.roundEnded(fakeReplay(score), score);
        if (!comparedFirst)
            a.recordCompared(record);
        if (named)
            a.recordNamed(*named);
    }
    // One string per round in the table's own order, so comparing the vectors checks the ranking
    // as well as the fields.
    std::vector<std::string> rows(RoundArchive& a) const
    {
        std::vector<std::string> out;
        for (const TopTenRound& r : a.topTen().rounds())
            out.push_back(r.name + " " + std::to_string(r.score) + " " + r.date + " " + r.replay);
        return out;
    }

    fs::path dir;
    ArchivePaths paths;
};

TEST_F(RoundArchiveTest, KeepsTheLastRoundAndTheBestRound)
{
    RoundArchive a = archive();
    play(a, 40, false);
    EXPECT_EQ(read(paths.lastRound), fakeReplay(40));
    EXPECT_EQ(read(paths.bestRound), fakeReplay(40));
    play(a, 25, false);
    EXPECT_EQ(read(paths.lastRound), fakeReplay(25));
    EXPECT_EQ(read(paths.bestRound), fakeReplay(40));
    play(a, 40, false); // a tie keeps the earlier best
    play(a, 41, false);
    EXPECT_EQ(a.bestRound(), fakeReplay(41));
    EXPECT_EQ(a.lastRound(), fakeReplay(41));
}

struct NameCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    bool record;
    std::optional<std::string> named;
    bool comparedFirst;
    std::vector<std::string> rows; // the table after one round of 70 over a round of 50 by "Santa"
    std::string lastName;
};

class ArchiveNames : public RoundArchiveTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ArchiveNames, ARoundTakesTheNameItsDialogGives)
{
    const NameCase& c = GetParam();
    RoundArchive a = archive();
    // Leaves "Santa" as the last name typed, which the cases without a record then fall back on.
    play(a, 50, true, "Santa");
    play(a, 70, c.record, c.named, c.comparedFirst);
    EXPECT_EQ(rows(a), c.rows);
    EXPECT_EQ(a.lastName(), c.lastName);
    EXPECT_EQ(read(paths.lastRound), fakeReplay(70)); // whatever the dialog did
}

// A record round enters the table only when OK gives it a name: left without saving, the 70 is
// missing and only Santa's 50 remains. A round that is no record enters without asking, under the
// last name typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveNames,
    ::testing::Values(
        NameCase{"RecordSavedWithOk",
                 true,
                 "Rudolf",
                 false,
                 {"Rudolf 70 2026-12-24 replay 70", "Santa 50 2026-12-24 replay 50"},
                 "Rudolf"},
        NameCase{"RecordComparedBeforeTheReplayCame",
                 true,
                 "Rudolf",
                 true,
                 {"Rudolf 70 2026-12-24 replay 70", "Santa 50 2026-12-24 replay 50"},
                 "Rudolf"},
        NameCase{"RecordLeftWithoutSaving", true, std::nullopt, false, {"Santa 50 2026-12-24 replay 50"}, "Santa"},
        NameCase{"NoRecordTakesTheLastNameTyped",
                 false,
                 std::nullopt,
                 false,
                 {"Santa 70 2026-12-24 replay 70", "Santa 50 2026-12-24 replay 50"},
                 "Santa"},
        NameCase{"NoRecordComparedFirst",
                 false,
                 std::nullopt,
                 true,
                 {"Santa 70 2026-12-24 replay 70", "Santa 50 2026-12-24 replay 50"},
                 "Santa"},
        // OK with no record saves nothing and names nothing.
        NameCase{"NoRecordThenOk",
                 false,
                 "Ignored",
                 false,
                 {"Santa 70 2026-12-24 replay 70", "Santa 50 2026-12-24 replay 50"},
                 "Santa"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.what; });

TEST_F(RoundArchiveTest, WithNoNameTypedYetTheDefaultNameIsTaken)
{
    RoundArchive a = archive();
    play(a, 5, false);
    EXPECT_EQ(rows(a), std::vector<std::string>{"jmeno 5 2026-12-24 replay 5"});
}

TEST_F(RoundArchiveTest, ARoundOutsideTheTenLeavesTheFileAlone)
{
    RoundArchive a = archive();
    // Scores 10 to 100 fill the ten places, so the further 10 below only ties with the lowest and
    // must not get in.
    for (int score = 10; score <= 100; score += 10)
        play(a, score, false);
    const std::string before = read(paths.topTen);
    // Equal bytes would not betray a rewrite with the same contents; the time stamp does.
    const auto stamp = fs::last_write_time(paths.topTen);
    play(a, 10, false);
    EXPECT_EQ(read(paths.topTen), before);
    EXPECT_EQ(fs::last_write_time(paths.topTen), stamp);
    ASSERT_EQ(a.topTen().rounds().size(), 10u);
    EXPECT_EQ(a.topTen().rounds().front().score, 100);
}

TEST_F(RoundArchiveTest, DamagedFilesAreSaidOnceAndReplacedByTheNextRound)
{
    std::ofstream(paths.topTen, std::ios::binary) << "kobrlin-top-ten 1\nrounds 1\nround 5 2026-12-24 1 1\nS\nR\n";
    std::ofstream(paths.bestRound, std::ios::binary) << "garbage";
    RoundArchive a = archive();
    // A damaged table counts as empty instead of throwing; the reason waits in takeProblem, which
    // hands it out once.
    EXPECT_TRUE(a.topTen().rounds().empty());
    const std::optional<std::string> problem = a.takeProblem();
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("top-ten.dat: the top-ten file is cut short"), std::string::npos) << *problem;
    a.topTen();
    EXPECT_FALSE(a.takeProblem()); // said once
    play(a, 3, false);
    EXPECT_EQ(rows(a), std::vector<std::string>{"jmeno 3 2026-12-24 replay 3"});
    EXPECT_EQ(read(paths.bestRound), fakeReplay(3)); // a damaged best gives way to any round
    const std::optional<std::string> replaced = a.takeProblem();
    ASSERT_TRUE(replaced) << "a damaged best round goes without a word";
    EXPECT_NE(replaced->find("best-round.replay is damaged; this round replaces it"), std::string::npos) << *replaced;
}

// A remembered name the table cannot hold (a hand-edited settings file) never costs a round.
TEST_F(RoundArchiveTest, ANameTheTableCannotHoldGivesWayToTheDefault)
{
    // A tab, a byte pair that is not valid UTF-8 (0x28 cannot follow 0xC3), and a name of 65
    // characters.
    for (const std::string& name : {std::string("Jan\tNov"), std::string("\xC3\x28"), std::string(65, 'x')}) {
        RoundArchive a = archive();
        a.setLastName(name);
        EXPECT_NO_THROW(play(a, 7, false));
        ASSERT_FALSE(rows(a).empty());
        EXPECT_EQ(rows(a).front(), "jmeno 7 2026-12-24 replay 7");
        // Without this the next name would find the row of the one before it, and the check would
        // pass on that.
        fs::remove(paths.topTen);
    }
}

TEST_F(RoundArchiveTest, AFolderOrFifoInAFilesPlaceIsNoFileAndNeverBlocks)
{
    fs::create_directories(paths.topTen);
    // Opening a fifo for reading normally waits for a writer, and none ever comes here: an archive
    // that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(paths.bestRound.c_str(), 0600), 0);
    RoundArchive a = archive();
    EXPECT_TRUE(a.topTen().rounds().empty());
    EXPECT_TRUE(a.takeProblem());
    EXPECT_FALSE(a.bestRound());
    // Nothing is written through them; the last round still lands.
    EXPECT_THROW(play(a, 3, false), GameError);
    EXPECT_TRUE(fs::is_directory(paths.topTen));
    // The last round must be on disk even though the same call to play threw.
    EXPECT_EQ(read(paths.lastRound), fakeReplay(3));
}

TEST_F(RoundArchiveTest, SavesFollowLinksAndLeaveThemInPlace)
{
    const fs::path real = dir / "elsewhere.dat";
    // The link's target does not exist yet, so the first save has to create it. Renaming a new
    // file over the link's own path would turn the link into a plain file.
    fs::create_symlink(real, paths.topTen);
    RoundArchive a = archive();
    play(a, 9, false);
    EXPECT_TRUE(fs::is_symlink(paths.topTen));
    EXPECT_EQ(rows(a), std::vector<std::string>{"jmeno 9 2026-12-24 replay 9"});
    EXPECT_FALSE(read(real.string()).empty());
}

TEST_F(RoundArchiveTest, AReadOnlyFileIsLeftAloneAndTheFailureSaid)
{
    RoundArchive a = archive();
    play(a, 9, false);
    const std::string before = read(paths.topTen);
    // Replaces the whole mode, leaving just the owner's right to read. A rename over the file
    // would need rights on the folder only, so the file's own mode has to be respected separately.
    fs::permissions(paths.topTen, fs::perms::owner_read);
    try {
        play(a, 19, false);
        // Root is not held back by permission bits, so a save that succeeds is no failure there.
        if (::geteuid() != 0)
            FAIL() << "saved over a read-only file";
    } catch (const GameError& e) {
        EXPECT_NE(std::string(e.what()).find("top-ten.dat"), std::string::npos) << e.what();
    }
    EXPECT_EQ(read(paths.topTen), before);
    EXPECT_EQ(read(paths.lastRound), fakeReplay(19));
}

// Two tabs' copies of a kept file made one, as the page's store merges them.
TEST(KeptCopies, MergeKeepsEveryRoundTheBetterBestAndTheHigherRecord)
{
    // "Old" is the same round in both copies and must come out once, while "A" and "B" each come
    // from one side.
    TopTen mine, theirs;
    mine.add({"A", 30, "2026-12-24", fakeReplay(30)});
    mine.add({"Old", 5, "2026-12-20", fakeReplay(5)});
    theirs.add({"B", 40, "2026-12-24", fakeReplay(40)});
    theirs.add({"Old", 5, "2026-12-20", fakeReplay(5)});
    const TopTen merged = TopTen::read(mergeKeptCopies(KeptFile::topTen, mine.write(), theirs.write(), fakeScore));
    std::vector<std::string> names;
    for (const TopTenRound& r : merged.rounds())
        names.push_back(r.name + " " + std::to_string(r.score));
    EXPECT_EQ(names, (std::vector<std::string>{"B 40", "A 30", "Old 5"}));
    // A copy that cannot be read loses to the readable one, whichever side it is on.
    EXPECT_EQ(mergeKeptCopies(KeptFile::topTen, mine.write(), "garbage", fakeScore), mine.write());
    EXPECT_EQ(mergeKeptCopies(KeptFile::topTen, "garbage", theirs.write(), fakeScore), theirs.write());

    EXPECT_EQ(mergeKeptCopies(KeptFile::bestRound, fakeReplay(30), fakeReplay(40), fakeScore), fakeReplay(40));
    EXPECT_EQ(mergeKeptCopies(KeptFile::bestRound, fakeReplay(50), fakeReplay(40), fakeScore), fakeReplay(50));
    // Both copies score 40 with fakeScore, and the second is expected back; the tied records below
    // keep the first.
    EXPECT_EQ(mergeKeptCopies(KeptFile::bestRound, "replay 40x", fakeReplay(40), fakeScore), fakeReplay(40));
    EXPECT_EQ(mergeKeptCopies(KeptFile::bestRound, fakeReplay(3), "junk", fakeScore), fakeReplay(3));
    // The score plays no part for the last round: the first copy stays, 3 against 9.
    EXPECT_EQ(mergeKeptCopies(KeptFile::lastRound, fakeReplay(3), fakeReplay(9), fakeScore), fakeReplay(3));

    // A record is a score line and a name line. The higher score wins with its name, and a copy
    // whose score is no number, or that is empty, gives way.
    EXPECT_EQ(mergeKeptCopies(KeptFile::record, "300\r\nLow\r\n", "500\r\nHigh\r\n"), "500\r\nHigh\r\n");
    EXPECT_EQ(mergeKeptCopies(KeptFile::record, "500\r\nMine\r\n", "500\r\nTheirs\r\n"), "500\r\nMine\r\n");
    EXPECT_EQ(mergeKeptCopies(KeptFile::record, "700\r\nMine\r\n", "x\r\n"), "700\r\nMine\r\n");
    EXPECT_EQ(mergeKeptCopies(KeptFile::record, "", "500\r\nTheirs\r\n"), "500\r\nTheirs\r\n");
}

} // namespace
} // namespace kobrlin
