// Two games saving the record at once, and a third reading it meanwhile: every read finds
// one whole record, and no temporary file is left behind.
#include "base/GameError.h"
#include "ui/LineBuffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace kobrlin::ui {
namespace {

namespace fs = std::filesystem;

// Big enough that a torn write would show: many pages of its own letter.
std::string record(int score, char letter)
{
    // Each filler line is 98 letters and two line-end bytes, so record(2000, 'a') comes to 4 + 2 +
    // 15 + 2 + 400 * 100 = 40023 bytes.
    std::string bytes = std::to_string(score) + "\r\n" + std::string(15, letter) + "\r\n";
    for (int i = 0; i < 400; ++i)
        bytes += std::string(98, letter) + "\r\n";
    return bytes;
}

TEST(SaveRace, ReaderOnlyEverSeesAWholeRecord)
{
    char pattern[] = "/tmp/kobrlin-saverace-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const std::string path = (dir / "data.dat").string();
    // The reader compares the whole text with these three, so a cut-off record or a mixture of two
    // letters matches none of them.
    const std::set<std::string> records{record(1, 'o'), record(2000, 'a'), record(3000, 'b')};
    // The unnamed stream closes at the end of this statement, so a complete record is on disk
    // before the savers are forked.
    std::ofstream(path, std::ios::binary) << record(1, 'o');

    constexpr int kSaves = 150;
    std::vector<pid_t> savers;
    for (const auto& [score, letter] : {std::pair{2000, 'a'}, std::pair{3000, 'b'}}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child must leave through _exit: returning from here would run the rest of the test a
        // second time in the copied process.
        if (pid == 0) {
            LineBuffer buffer;
            buffer.setText(record(score, letter));
            try {
                for (int i = 0; i < kSaves; ++i)
                    buffer.saveToFile(path);
            } catch (const GameError&) {
                _exit(1);
            }
            _exit(0);
        }
        savers.push_back(pid);
    }

    int reads = 0, torn = 0, failed = 0;
    // Reading goes on until both savers have been reaped and at least 100 reads are done, so quick
    // savers do not shorten the test.
    for (size_t running = savers.size(); running > 0 || reads < 100;) {
        LineBuffer buffer;
        try {
            buffer.loadFromFile(path);
            const std::string text = buffer.text();
            if (records.count(text) == 0)
                ++torn;
        } catch (const GameError&) {
            ++failed; // the file was missing for a moment
        }
        ++reads;
        for (pid_t& pid : savers) {
            int status = 0;
            // WNOHANG lets the reader carry on while a saver runs. A reaped saver's entry becomes
            // 0, and the pid > 0 check skips it from then on, since waitpid(0, ...) would wait for
            // other children.
            if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
                pid = 0;
                --running;
            }
        }
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(failed, 0) << "of " << reads << " reads";
    LineBuffer last;
    last.loadFromFile(path);
    // Either saver may finish last, so both final records are accepted, but not the starting one.
    EXPECT_TRUE(last.text() == record(2000, 'a') || last.text() == record(3000, 'b'));
    // Both savers have ended by now, so the listing is stable and should hold data.dat alone.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
    fs::remove_all(dir);
}

} // namespace
} // namespace kobrlin::ui
