// Several games on one data folder finishing rounds at the same instant (forked processes let go
// together): every round is in the top ten, the best round is the best of them, no save fails;
// two game-over dialogs leave the higher record whichever saves first; two games rewriting the
// record in a read-only folder leave one whole record. Repetitions are fixed, not timed.
#include "app/HighScores.h"
#include "app/RoundArchive.h"
#include "app/TopTen.h"
#include "base/GameError.h"
#include "base/SafeSave.h"
#include "ui/LineBuffer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace kobrlin {
namespace {

namespace fs = std::filesystem;

// A replay here is "score N" padded to its size: the archive only needs its score.
std::string replayOf(int32_t score, size_t bytes)
{
    std::string replay = "score " + std::to_string(score) + "\n";
    // The larger size is taken so that a small `bytes` never cuts the score line itself.
    replay.resize(std::max(bytes, replay.size()), '.');
    return replay;
}

int32_t scoreOfReplay(std::string_view replay)
{
    if (!replay.starts_with("score "))
        throw GameError("no replay");
    // Skips the six characters of "score "; stol stops at the line end, so the dots do not matter.
    return static_cast<int32_t>(std::stol(std::string(replay.substr(6))));
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Folder : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kobrlin-keptrace-XXXXXX";
        // mkdtemp writes the real name over the X's, so the pattern has to be a writable array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // The owner's rights come back first: a folder without write permission could not be
        // emptied.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    ArchivePaths paths() const
    {
        return {(dir_ / "last-round.replay").string(), (dir_ / "best-round.replay").string(),
                (dir_ / "top-ten.dat").string()};
    }

    // Runs `play(i)` in `count` processes let go at one instant; the exit statuses, in order.
    template <typename Play> std::vector<int> together(int count, Play play)
    {
        // Nothing is ever written to this pipe. A read on it returns at end of file, which comes
        // only when every copy of the write end is closed: each child closes its own and the
        // parent closes the last after all the forks.
        int gate[2];
        EXPECT_EQ(pipe(gate), 0);
        std::vector<pid_t> games;
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                ::close(gate[1]);
                char c;
                (void)!::read(gate[0], &c, 1); // returns when the parent closes its end
                // _exit ends the child here, so it never returns into the test and its TearDown,
                // which would delete the folder the others are using.
                _exit(play(i));
            }
            games.push_back(pid);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        std::vector<int> statuses;
        for (pid_t pid : games) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // A game killed by a signal also gets a nonzero status, for example 139 for signal 11,
            // so callers count it as failed.
            statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        return statuses;
    }

    fs::path dir_;
};

struct RaceCase {
    int games;
    bool fullTable; // ten rounds of 170 KB already kept: 1.7 MB a save
    int repetitions;
};

class GamesFinishingTogether : public Folder, public testing::WithParamInterface<RaceCase> {};

TEST_P(GamesFinishingTogether, KeepEveryRoundWithNoMessage)
{
    const RaceCase c = GetParam();
    int lost = 0, failed = 0;
    for (int rep = 0; rep < c.repetitions; ++rep) {
        TopTen kept;
        // The kept scores are 10 to 19, all below the games' 1000 and up, so new rounds push old
        // ones out and even eight games fit in the ten places.
        if (c.fullTable)
            for (int i = 0; i < 10; ++i)
                kept.add({"Star\xC3\xA1 " + std::to_string(i), 10 + i, "2026-12-24", replayOf(10 + i, 170000)});
        SaveFileOps ops;
        ASSERT_EQ(saveWhole(paths().topTen, kept.write(), ops), SaveResult::saved);
        // Each repetition uses the same scores, so a best round left by the last one would pass
        // the check below without being saved again.
        fs::remove(paths().bestRound);

        const std::vector<int> statuses = together(c.games, [&](int i) {
            // Built after the fork, so the games share nothing but the files in the folder.
            RoundArchive archive(paths(), scoreOfReplay, [] { return std::string("2026-12-25"); });
            archive.setLastName("Hr\xC3\xA1\xC4\x8D " + std::to_string(i));
            try {
                archive.roundEnded(replayOf(1000 + i, 600), 1000 + i);
                archive.recordCompared(false);
            } catch (const GameError& e) {
                // stderr is not held back in a full buffer, so the message is out before _exit,
                // which flushes nothing.
                std::fprintf(stderr, "game %d: %s\n", i, e.what());
                return 1;
            }
            return 0;
        });
        for (int status : statuses)
            failed += status != 0;

        // A new archive in the parent sees only what the games left in the files.
        RoundArchive reader(paths(), scoreOfReplay);
        std::set<int32_t> scores;
        for (const TopTenRound& round : reader.topTen().rounds())
            scores.insert(round.score);
        // Each game has a score of its own, so a missing 1000 + i is that game's round lost.
        for (int i = 0; i < c.games; ++i)
            lost += scores.count(1000 + i) == 0;
        const std::optional<std::string> best = reader.bestRound();
        ASSERT_TRUE(best.has_value());
        // The last game has the highest score: 1007 with eight games.
        EXPECT_EQ(scoreOfReplay(*best), 1000 + c.games - 1) << "repetition " << rep;
        EXPECT_EQ(reader.takeProblem(), std::nullopt);
    }
    std::printf("%d games at once, %s table, %d times: %d rounds lost, %d saves failed\n", c.games,
                c.fullTable ? "full" : "small", c.repetitions, lost, failed);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(failed, 0);
    // Counted once after all repetitions, as the folder is kept between them: any temporary file
    // left by any save shows here.
    size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
        leftovers += entry.path().filename().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(leftovers, 0u);
}

INSTANTIATE_TEST_SUITE_P(Games, GamesFinishingTogether,
                         testing::Values(RaceCase{2, false, 100}, RaceCase{4, false, 100}, RaceCase{8, false, 100},
                                         RaceCase{2, true, 20}, RaceCase{4, true, 20}, RaceCase{8, true, 20}),
                         [](const testing::TestParamInfo<RaceCase>& info) {
                             return std::to_string(info.param.games) + (info.param.fullTable ? "Full" : "Small");
                         });

// Two dialogs open over one record of 100: 500 and 300 reached it. Whichever OK comes first, and
// when both come at once, 500 stays.
TEST_F(Folder, TwoDialogsLeaveTheHigherRecordWhicheverSavesFirst)
{
    const std::string path = (dir_ / "data.dat").string();
    for (const bool higherFirst : {true, false}) {
        std::ofstream(path, std::ios::binary) << "100\r\nOld\r\n";
        HighScores a(path), b(path);
        // Both read 100 before either saves, so the second save works from a best that is already
        // out of date.
        const int32_t bestA = a.readBest(), bestB = b.readBest();
        HighScores& first = higherFirst ? a : b;
        HighScores& second = higherFirst ? b : a;
        EXPECT_TRUE(first.saveIfNewBest(higherFirst ? 500 : 300, higherFirst ? bestA : bestB, "First"));
        // After 500, the 300 must be refused although it beats the 100 its dialog read; after 300,
        // the 500 must be saved. Hence !higherFirst.
        EXPECT_EQ(second.saveIfNewBest(higherFirst ? 300 : 500, higherFirst ? bestB : bestA, "Second"), !higherFirst);
        EXPECT_EQ(readFile(path), higherFirst ? "500\r\nFirst\r\n" : "500\r\nSecond\r\n");
    }
    int lower = 0;
    constexpr int kPairs = 100;
    for (int rep = 0; rep < kPairs; ++rep) {
        std::ofstream(path, std::ios::binary) << "100\r\nOld\r\n";
        const std::vector<int> statuses = together(2, [&](int i) {
            HighScores scores(path);
            try {
                const int32_t best = scores.readBest();
                // The result is not looked at, since the 300 may be saved or refused depending on
                // who comes first; only the final file decides.
                scores.saveIfNewBest(i == 0 ? 500 : 300, best, i == 0 ? "High" : "Low");
            } catch (const GameError&) {
                return 1;
            }
            return 0;
        });
        EXPECT_EQ(statuses, (std::vector<int>{0, 0}));
        lower += readFile(path) != "500\r\nHigh\r\n";
    }
    std::printf("%d pairs of dialogs saving at once: %d left the lower record\n", kPairs, lower);
    EXPECT_EQ(lower, 0);
}

// No temporary file can be made: each save rewrites the record in place.
class NoTemporaryOps : public SaveFileOps {
public:
    int createTemporary(const std::string&, std::string&) override
    {
        errno = EACCES;
        return -1;
    }
};

std::string bigRecord(int score, char letter)
{
    // Longer than a page, so that a write could be met half-way.
    std::string bytes = std::to_string(score) + "\r\n" + std::string(15, letter) + "\r\n";
    // Sixty lines of 100 bytes after a 23-byte head make 6023 bytes for the score 2000, more than
    // a 4096-byte page.
    for (int i = 0; i < 60; ++i)
        bytes += std::string(98, letter) + "\r\n";
    return bytes;
}

TEST_F(Folder, TwoGamesRewritingTheRecordInPlaceLeaveOneWholeRecord)
{
    const std::string path = (dir_ / "data.dat").string();
    const std::string shortOld = "7\r\nBob\r\n";
    // The only contents a reader may ever meet: the old record or one of the two new ones, byte
    // for byte.
    const std::set<std::string> whole{shortOld, bigRecord(2000, 'a'), "3000\r\nBobbie\r\n"};
    constexpr int kPairs = 100;
    int torn = 0, tornReads = 0, reads = 0, failed = 0;
    for (int rep = 0; rep < kPairs; ++rep) {
        std::ofstream(path, std::ios::binary) << shortOld;
        // Forked before the two writers are let go, so its reads run alongside their saves.
        const pid_t reader = fork();
        if (reader == 0) {
            // Reads as the game does until the pair is done; the count of torn reads is its status.
            int bad = 0, n = 0;
            // An exit status carries only eight bits; stopping at 100 bad reads keeps the count
            // from wrapping round to 0 at 256.
            for (; n < 400 && bad < 100; ++n) {
                ui::LineBuffer buffer;
                try {
                    buffer.loadFromFile(path);
                    bad += whole.count(buffer.text()) == 0;
                } catch (const GameError&) {
                    // A read that fails counts as torn too.
                    ++bad;
                }
            }
            _exit(bad);
        }
        const std::vector<int> statuses = together(2, [&](int i) {
            ui::LineBuffer record;
            record.setText(i == 0 ? bigRecord(2000, 'a') : std::string("3000\r\nBobbie\r\n"));
            NoTemporaryOps ops;
            try {
                // Twenty saves each make the two overlap often. The lengths differ widely, 6023
                // bytes against 14, so a short record written over the long one would show any
                // tail left behind.
                for (int k = 0; k < 20; ++k)
                    record.saveToFile(path, ops);
            } catch (const GameError&) {
                return 1;
            }
            return 0;
        });
        // together() waits for its own children by pid, so the reader is still to be collected
        // here.
        int status = 0;
        ::waitpid(reader, &status, 0);
        tornReads += WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        // An upper figure, as the reader stops early after 100 bad reads.
        reads += 400;
        for (int s : statuses)
            failed += s != 0;
        // The old record is whole but also wrong here, since it would mean neither game's save had
        // reached the file.
        torn += whole.count(readFile(path)) == 0 || readFile(path) == shortOld;
    }
    std::printf("%d pairs of in-place saves: %d final records torn, %d of about %d reads torn, %d saves failed\n",
                kPairs, torn, tornReads, reads, failed);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(tornReads, 0);
    EXPECT_EQ(failed, 0);
}

} // namespace
} // namespace kobrlin
