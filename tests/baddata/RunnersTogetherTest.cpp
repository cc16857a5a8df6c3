// Several copies of the real game (the scenario runner) on one data folder, started together and
// finishing their rounds at about the same moment: every round is in the top ten afterwards, and
// no copy shows a message. N = 2, 4 and 8; an empty and a full (1.7 MB) top ten; a fixed number
// of repetitions.
#include "BadFiles.h"

#include "app/TopTen.h"
#include "base/GameError.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace kobrlin::baddata {
namespace {

namespace fs = std::filesystem;

const std::string kRepo = KOBRLIN_SOURCE_DIR;
const std::string kRunner = KOBRLIN_SCENARIO_EXE;
const std::string kWork = KOBRLIN_BADDATA_WORK;
const std::string kScript = kRepo + "/tests/baddata/together.scn";

// Without a full table the test expects exactly `games` rounds afterwards, so `games` must stay at
// ten or below: the table keeps no more than that.
struct Together {
    int games;
    bool fullTable;
    int repetitions;
};

class RunnersTogether : public testing::TestWithParam<Together> {};

std::string text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST_P(RunnersTogether, KeepEveryRoundWithNoMessage)
{
    const Together c = GetParam();
    // Each case has a folder of its own, such as together-8-full, so no case sees another's table
    // or output.
    const fs::path work = fs::path(kWork) / ("together-" + std::to_string(c.games) + (c.fullTable ? "-full" : ""));
    fs::remove_all(work);
    fs::create_directories(work / "data");
    for (const char* file : {"cursor.cur", "thorazin.ttf"})
        fs::copy_file(kRepo + "/data/" + file, work / "data" / file);
    const std::string record = "99999\r\nSanta\r\n"; // no round reaches it
    ASSERT_TRUE(writeAll((work / "data" / "data.dat").string(), Bytes(record.begin(), record.end())));
    TopTen full;
    // Scores run from -1 to -10, so any score of 0 or more found later belongs to a round the
    // games played. Ten texts of 170000 bytes make up the 1.7 MB.
    if (c.fullTable)
        for (int i = 0; i < 10; ++i)
            full.add({"Star " + std::to_string(i), -1 - i, "2026-12-24", std::string(170000, 'r')});
    const std::string table = full.write();

    int lost = 0, messages = 0, failed = 0;
    for (int rep = 0; rep < c.repetitions; ++rep) {
        // Rounds of the repetition before would otherwise be counted again and hide a lost one.
        fs::remove(work / "data" / "top-ten.dat");
        if (c.fullTable)
            ASSERT_TRUE(writeAll((work / "data" / "top-ten.dat").string(), Bytes(table.begin(), table.end())));
        std::vector<pid_t> games;
        for (int i = 0; i < c.games; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                const std::string out = "out-" + std::to_string(i) + ".txt";
                // Differs for every game of a case: repetition 3, game 2 gets 302.
                const std::string seed = std::to_string(100 * rep + i);
                // The folder change comes first because `out` is a relative name and the parent
                // looks for it in `work`.
                if (chdir(work.c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout))
                    _exit(126);
                execl(kRunner.c_str(), kRunner.c_str(), "--seed", seed.c_str(), kScript.c_str(),
                      static_cast<char*>(nullptr));
                // Reached only when execl fails. The child must not return into the test loop, and
                // _exit skips the exit handlers it inherited from the test process.
                _exit(127);
            }
            games.push_back(pid);
        }
        // Waiting starts only after every game was launched, so they overlap; once it ends, their
        // output and the table are final.
        for (pid_t pid : games) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // A game killed by a signal has no exit status and counts as failed too, as do the 126
            // and 127 above.
            failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        }
        for (int i = 0; i < c.games; ++i) {
            const std::string out = text(readAll((work / ("out-" + std::to_string(i) + ".txt")).string()));
            // Counts a game once, however many errors it printed.
            if (out.find(" error ") != std::string::npos) {
                ++messages;
                std::printf("%s", out.substr(out.find(" error ")).c_str());
            }
        }
        TopTen after;
        try {
            after = TopTen::read(text(readAll((work / "data" / "top-ten.dat").string())));
        } catch (const GameError& e) {
            ADD_FAILURE() << e.what();
        }
        // A full table keeps its ten best: the games' rounds (score 0) push out the old ones.
        const size_t rounds = after.rounds().size();
        // With eight games on a full table, their eight rounds stay along with -1 and -2.
        const size_t expected = c.fullTable ? 10 : static_cast<size_t>(c.games);
        size_t played = 0;
        for (const TopTenRound& r : after.rounds())
            played += r.score >= 0;
        EXPECT_EQ(rounds, expected);
        // The row count alone would miss a loss in a full table, where an old round fills the gap:
        // eight games with seven rounds found still give ten rows, but one lost.
        lost += c.games - static_cast<int>(played);
    }
    std::printf("%d runners at once, %s top ten, %d times: %d rounds lost, %d messages, %d runs failed\n", c.games,
                c.fullTable ? "full" : "empty", c.repetitions, lost, messages, failed);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Runners, RunnersTogether,
                         testing::Values(Together{2, false, 100}, Together{4, false, 100}, Together{8, false, 50},
                                         Together{2, true, 20}, Together{4, true, 20}, Together{8, true, 10}),
                         [](const testing::TestParamInfo<Together>& info) {
                             return std::to_string(info.param.games) + (info.param.fullTable ? "Full" : "Empty");
                         });

} // namespace
} // namespace kobrlin::baddata
