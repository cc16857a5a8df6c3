// Saves killed at random instants, a fixed number of times: the record (and the top ten, saved
// the same way) is whole after every kill and while a save runs, and what killed saves leave
// behind is cleared by the next save.
#include "app/RoundArchive.h"
#include "app/TopTen.h"
#include "base/GameError.h"
#include "base/SafeSave.h"
#include "ui/LineBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kobrlin::ui {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 60;

// At 28 bytes and 8, the two records make the saves shrink and grow the file in turn. Each 0xE1 is
// a single byte, not UTF-8.
const std::string kLong = "123456\r\nAlexandra Nov\xE1kov\xE1\r\n";
const std::string kShort = "90\r\nBo\r\n";

// A folder the game may not create files in: every save rewrites the record in place.
class NoTemporaryOps : public SaveFileOps {
public:
    // Fails as a folder without write permission does: -1, with the reason in errno.
    int createTemporary(const std::string&, std::string&) override
    {
        errno = EACCES;
        return -1;
    }
};

class SaveKill : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the six X, so the pattern must be a writable array.
        char pattern[] = "/tmp/kobrlin-savekill-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "data.dat").string();
        // A whole record is there before a saver starts, so reads made ahead of the child's first
        // save find one too.
        std::ofstream(path_, std::ios::binary) << kLong;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A child that saves the two records in turn until it is killed.
    pid_t startSaving(bool inPlace) const
    {
        const pid_t pid = fork();
        // The parent, or a failed fork with -1; the callers check for a positive pid.
        if (pid != 0)
            return pid;
        LineBuffer longRecord, shortRecord;
        longRecord.setText(kLong);
        shortRecord.setText(kShort);
        NoTemporaryOps noTemporary;
        SaveFileOps plain;
        SaveFileOps& ops = inPlace ? static_cast<SaveFileOps&>(noTemporary) : plain;
        try {
            for (;;) {
                longRecord.saveToFile(path_, ops);
                shortRecord.saveToFile(path_, ops);
            }
        } catch (const GameError&) {
            // _exit skips the exit handlers and the return into the test, whose TearDown would
            // delete the folder the parent still uses. Leaving with a status instead of a signal
            // lets the in-place test notice that the saver failed.
            _exit(1);
        }
    }

    // The record's two lines as the game reads them (under the folder's lock, so never in the
    // middle of a save): the old or the new record, or "" when not.
    std::string recordNow() const
    {
        LineBuffer buffer;
        try {
            buffer.loadFromFile(path_);
            // Only the first two lines count; anything after them is not looked at. The line ends
            // are put back so that the text compares with the constants.
            const std::string record = buffer.line(0) + "\r\n" + buffer.line(1) + "\r\n";
            return record == kLong || record == kShort ? record : "";
        } catch (const GameError&) {
            return "";
        }
    }

    int leftovers() const
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir_))
            count += entry.path().filename().string().starts_with("data.dat.tmp-");
        return count;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(SaveKill, InPlaceRewriteShowsAWholeRecordAtEveryInstantAndAfterEveryKill)
{
    // A fixed seed gives the same read counts in each run; where a kill falls within a save still
    // depends on scheduling.
    std::mt19937 random(31);
    int readsDuring = 0, brokenDuring = 0, brokenAfter = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t saver = startSaving(true);
        // Stops here on a failed fork: kill with -1 would signal every process it may reach.
        ASSERT_GT(saver, 0);
        // Reading while it saves doubles as the random delay before the kill.
        const int reads = 1 + static_cast<int>(random() % 200);
        for (int i = 0; i < reads; ++i, ++readsDuring)
            brokenDuring += recordNow().empty();
        ::kill(saver, SIGKILL);
        int status = 0;
        ::waitpid(saver, &status, 0);
        // Once waitpid has returned, no writer is left, so the read below sees exactly what the
        // kill left behind. A saver that met a GameError has exited with 1 and fails here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself";
        brokenAfter += recordNow().empty();
    }
    std::printf("%d kills: %d broken records after a kill, %d of %d reads during saves\n", kKills, brokenAfter,
                brokenDuring, readsDuring);
    EXPECT_EQ(brokenAfter, 0);
    EXPECT_EQ(brokenDuring, 0);
}

TEST_F(SaveKill, KilledSavesLeaveTemporariesThatTheNextSaveRemoves)
{
    std::mt19937 random(1224);
    int brokenAfter = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t saver = startSaving(false);
        ASSERT_GT(saver, 0);
        // The reads serve only as a delay of 1 to 200 loads; their results are dropped.
        const int reads = 1 + static_cast<int>(random() % 200);
        for (int i = 0; i < reads; ++i)
            (void)recordNow();
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        brokenAfter += recordNow().empty();
    }
    // Counted ahead of the next save, which is to remove them. The number depends on where the
    // kills fell, so it is printed and not checked.
    const int before = leftovers();
    LineBuffer buffer;
    buffer.setText(kShort);
    buffer.saveToFile(path_);
    std::printf("%d kills: %d broken records, %d temporaries left, %d after the next save\n", kKills, brokenAfter,
                before, leftovers());
    EXPECT_EQ(brokenAfter, 0);
    EXPECT_EQ(leftovers(), 0);
    EXPECT_EQ(recordNow(), kShort);
}

// The same folder and helpers under a suite name of its own.
class StaleTemporaries : public SaveKill {};

TEST_F(StaleTemporaries, OnlyTheGamesOwnUnheldFilesGo)
{
    const auto make = [&](const std::string& name) { std::ofstream(dir_ / name, std::ios::binary) << "x"; };
    make("data.dat.tmp-0123456789");                                // a killed save's: goes
    make("data.dat.tmp-abcdefghij");                                // goes
    make("data.dat.tmp-ABCDEFGHIJ");                                // not the game's letters
    make("data.dat.tmp-012345678");                                 // too short
    make("data.dat.tmp-0123456789x");                               // too long
    make("other.dat.tmp-0123456789");                               // another file's
    make("victim");                                                 //
    fs::create_symlink("victim", dir_ / "data.dat.tmp-link000000"); // a link is never removed
    fs::create_directory(dir_ / "data.dat.tmp-folder0000");         // nor a folder
    std::string heldPath;
    SaveFileOps ops;
    // The open descriptor is what marks this file as in use; its name alone looks like a
    // leftover's.
    const int held = ops.createTemporary(path_, heldPath); // a save still writing
    ASSERT_GE(held, 0);

    EXPECT_EQ(removeStaleTemporaries(path_), 2);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so both lists are sorted before they are compared.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected{"data.dat",
                                      "data.dat.tmp-012345678",
                                      "data.dat.tmp-0123456789x",
                                      "data.dat.tmp-ABCDEFGHIJ",
                                      "data.dat.tmp-folder0000",
                                      "data.dat.tmp-link000000",
                                      fs::path(heldPath).filename().string(),
                                      "other.dat.tmp-0123456789",
                                      "victim"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);

    ::close(held);
    // Closing is enough to let it go: the same file now counts as the one leftover.
    EXPECT_EQ(removeStaleTemporaries(path_), 1);
    EXPECT_FALSE(fs::exists(heldPath));
}

TEST(TemporaryNames, AreTheFilesNameAMarkAndTenLettersOrDigits)
{
    // Judges the name alone; no file has to exist. The rejected ones have nine characters, a
    // hyphen as the tenth, and another file's name in front.
    EXPECT_TRUE(isTemporaryNameOf("data.dat.tmp-0a1b2c3d4e", "data.dat"));
    EXPECT_FALSE(isTemporaryNameOf("data.dat.tmp-0a1b2c3d4", "data.dat"));
    EXPECT_FALSE(isTemporaryNameOf("data.dat.tmp-0a1b2c3d4-", "data.dat"));
    EXPECT_FALSE(isTemporaryNameOf("settings.ini.tmp-0a1b2c3d4e", "data.dat"));
    EXPECT_TRUE(isTemporaryNameOf("settings.ini.tmp-zzzzzzzzzz", "settings.ini"));
}

// The top ten saved as the archive saves it, a table of ten large rounds and one of a single
// small one in turn, killed at random: every read finds one of the two tables. Where no
// temporary file can be made (a read-only folder) the table is left as it was, never
// rewritten in place, which a kill could cut half-way.
class TopTenSaveKill : public SaveKill, public testing::WithParamInterface<bool> {
protected:
    static std::string table(int rounds, size_t replayBytes)
    {
        TopTen t;
        for (int i = 0; i < rounds; ++i)
            t.add({"Hr\xC3\xA1\xC4\x8D " + std::to_string(i), 1000 - i, "2026-12-24",
                   std::string(replayBytes, static_cast<char>('a' + i))});
        return t.write();
    }
    // The table a reader finds: 10 or 1 rounds, or -1 when the file is no table.
    int roundsNow(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        try {
            return static_cast<int>(TopTen::read(s.str()).rounds().size());
        } catch (const GameError&) {
            return -1;
        }
    }
};

TEST_P(TopTenSaveKill, EveryReadFindsAWholeTable)
{
    const bool inPlace = GetParam();
    const std::string path = (dir_ / "top-ten.dat").string();
    const std::string big = table(10, 40000), small = table(1, 10);
    SaveFileOps plainOps;
    ASSERT_EQ(saveWhole(path, big, plainOps), SaveResult::saved);
    std::mt19937 random(inPlace ? 7 : 8);
    int brokenDuring = 0, brokenAfter = 0, reads = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            NoTemporaryOps noTemporary;
            SaveFileOps plain;
            SaveFileOps& ops = inPlace ? static_cast<SaveFileOps&>(noTemporary) : plain;
            const SaveResult expected = inPlace ? SaveResult::cannotCreate : SaveResult::saved;
            for (;;) {
                if (saveWhole(path, small, ops) != expected || saveWhole(path, big, ops) != expected)
                    _exit(1);
            }
        }
        const int during = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < during; ++i, ++reads)
            brokenDuring += roundsNow(path) < 0;
        ::kill(saver, SIGKILL);
        int status = 0;
        ::waitpid(saver, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself";
        brokenAfter += roundsNow(path) < 0;
    }
    std::printf("%s: %d kills: %d broken tables after a kill, %d of %d reads during saves\n",
                inPlace ? "in place" : "temporary", kKills, brokenAfter, brokenDuring, reads);
    EXPECT_EQ(brokenAfter, 0);
    EXPECT_EQ(brokenDuring, 0);
    if (inPlace)
        EXPECT_EQ(roundsNow(path), 10) << "rewritten in place";
    // What killed saves left goes with the next save.
    ASSERT_EQ(saveWhole(path, small, plainOps), SaveResult::saved);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_FALSE(entry.path().filename().string().starts_with("top-ten.dat.tmp-")) << entry.path();
    EXPECT_EQ(roundsNow(path), 1);
}

INSTANTIATE_TEST_SUITE_P(Saves, TopTenSaveKill, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "InPlace" : "Temporary"; });

} // namespace
} // namespace kobrlin::ui
