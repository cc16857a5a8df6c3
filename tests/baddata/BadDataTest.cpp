// Broken cursor, font, high-score and kept-round files, and hostile things in their place (a FIFO, a
// device, a folder, a sparse gigabyte), each tried in the real game under the scenario
// runner: the round is played to its end, the dialog left and the high-score panel opened.
// Cursor and font trouble must change nothing the runner reports; high-score trouble must
// give exactly the messages of the file rules. Nothing may be written that a good run does
// not write, the runner ends within a minute, and its peak memory stays within a fixed
// margin of a good run's.
#include "BadFiles.h"

#include "base/Cp1250.h"
#include "base/GameError.h"
#include "ui/LineBuffer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

namespace kobrlin::baddata {
namespace {

namespace fs = std::filesystem;
using Folder = std::map<std::string, Bytes>;
// Every entry of a folder by name: a file's bytes (its size alone past kWholeFileBytes), or
// the kind of anything else.
using Tree = std::map<std::string, std::string>;
constexpr uintmax_t kWholeFileBytes = 4u << 20;

const std::string kRepo = KOBRLIN_SOURCE_DIR;
const std::string kRunner = KOBRLIN_SCENARIO_EXE;
const std::string kWork = KOBRLIN_BADDATA_WORK;
const std::string kScript = kRepo + "/tests/baddata/round.scn";
const std::string kRecord = "250\r\nSanta\r\n";
// What the round saves over an empty record: its score and the name box's untouched text.
const std::string kMendedRecord = "0\r\njmeno\r\n";
// The files a round keeps beside the record (app/RoundArchive.h).
constexpr const char* kArchiveFiles[] = {"last-round.replay", "best-round.replay", "top-ten.dat"};
// Room for a 1 MiB record held a few times over (and the sanitizers' redzones), nowhere
// near what a file taken at its word would ask for.
constexpr long kMemoryMarginKb = 64 * 1024;
constexpr auto kRunLimit = std::chrono::seconds(60);

struct RunnerRun {
    int exitStatus = -1;
    long maxRssKb = 0;
    std::string out;
    Tree dataAfter;
};

Tree treeOf(const fs::path& dir)
{
    Tree tree;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const fs::file_status st = entry.symlink_status();
        std::string& what = tree[entry.path().filename().string()];
        if (fs::is_symlink(st)) {
            what = "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_directory(st)) {
            what = "folder";
        } else if (fs::is_fifo(st)) {
            what = "fifo";
        } else if (entry.file_size() > kWholeFileBytes) {
            what = std::to_string(entry.file_size()) + " bytes";
        } else {
            const Bytes bytes = readAll(entry.path().string());
            what.assign(bytes.begin(), bytes.end());
        }
    }
    return tree;
}

Folder goodData()
{
    return {{"cursor.cur", readAll(kRepo + "/data/cursor.cur")},
            {"thorazin.ttf", readAll(kRepo + "/data/thorazin.ttf")},
            {"data.dat", Bytes(kRecord.begin(), kRecord.end())}};
}

// `place`, when given, puts something else where data/<hostileFile> would be.
RunnerRun runRound(const std::string& name, const Folder& data, const std::function<void(const fs::path&)>& place = {})
{
    const fs::path work = fs::path(kWork) / name;
    fs::remove_all(work);
    fs::create_directories(work / "data");
    for (const auto& [file, bytes] : data)
        if (!writeAll((work / "data" / file).string(), bytes))
            throw std::runtime_error("cannot write " + file);
    if (place)
        place(work / "data");
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(work.c_str()) != 0 || !std::freopen("out.txt", "w", stdout) || !std::freopen("err.txt", "w", stderr))
            _exit(126);
        execl(kRunner.c_str(), kRunner.c_str(), "--seed", "1", kScript.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        throw std::runtime_error("cannot run the scenario runner");
    RunnerRun run;
    int status = 0;
    rusage usage{};
    // A runner stuck on a FIFO would hold the whole suite: it gets a minute.
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    pid_t done = 0;
    while ((done = wait4(pid, &status, WNOHANG, &usage)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            done = wait4(pid, &status, 0, &usage);
            run.out = "(killed after a minute)\n";
            break;
        }
        usleep(10000);
    }
    if (done != pid)
        throw std::runtime_error("cannot wait for the scenario runner");
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.maxRssKb = usage.ru_maxrss;
    const Bytes out = readAll((work / "out.txt").string());
    run.out.append(out.begin(), out.end());
    run.dataAfter = treeOf(work / "data");
    return run;
}

// Each case has a good run of its own: ctest runs the cases as parallel processes.
const RunnerRun& goodRun(const std::string& caseName)
{
    static const RunnerRun run = runRound(caseName + "-good", goodData());
    return run;
}

// Lines of a high-score file, cut as the game cuts them.
std::vector<std::string> linesOf(const Bytes& bytes)
{
    std::string text(bytes.begin(), bytes.end());
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// Decimal only: the files made here hold no hexadecimal.
bool isNumber(const std::string& line)
{
    size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos)
        return false;
    if (line[at] == '+' || line[at] == '-')
        ++at;
    if (at == line.size() || line.find_first_not_of("0123456789", at) != std::string::npos)
        return false;
    errno = 0;
    const long long v = std::strtoll(line.c_str(), nullptr, 10);
    return errno == 0 && v >= INT_MIN && v <= INT_MAX;
}

// The runner's lines of one kind ("error", "text", "shown"), without their times.
std::vector<std::string> linesOfKind(const std::string& out, const std::string& kind)
{
    std::vector<std::string> found;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space != std::string::npos && line.compare(space + 1, kind.size() + 1, kind + " ") == 0)
            found.push_back(line.substr(space + 1));
    }
    return found;
}

struct Case {
    std::string name;
    std::string file;
    std::function<Bytes(const Bytes& good)> make; // the file's bytes, or
    std::optional<Hostile> hostile;               // something else in its place
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const std::string file : {"cursor.cur", "thorazin.ttf", "data.dat"}) {
        std::string stem = file.substr(0, file.find('.'));
        all.push_back({stem + "_empty", file, [](const Bytes&) { return Bytes{}; }, {}});
        for (int tenths = 1; tenths <= 9; ++tenths)
            all.push_back({stem + "_cut" + std::to_string(tenths * 10),
                           file,
                           [tenths](const Bytes& good) { return truncated(good, tenths); },
                           {}});
        all.push_back({stem + "_random", file, [](const Bytes& good) { return randomBytes(good.size(), 1224); }, {}});
        for (Hostile kind : kHostiles)
            all.push_back({stem + "_" + hostileName(kind), file, {}, kind});
    }
    all.push_back({"cursor_65535_square", "cursor.cur", [](const Bytes&) { return hugeCursor(); }, {}});
    all.push_back({"thorazin_65535_tables",
                   "thorazin.ttf",
                   [](const Bytes& good) { return fontWithTableCount(good, 65535); },
                   {}});
    all.push_back({"data_10MB", "data.dat", [](const Bytes&) { return hugeHighScore(10u << 20); }, {}});
    all.push_back(
        {"data_1MB", "data.dat", [](const Bytes&) { return hugeHighScore(ui::LineBuffer::kMaxFileBytes); }, {}});
    all.push_back({"data_1MB_first_line",
                   "data.dat",
                   [](const Bytes&) { return highScoreWithLongFirstLine(ui::LineBuffer::kMaxFileBytes - 16); },
                   {}});
    return all;
}

// What the round end and the high-score panel report for a high-score file that fails to
// load with `message`.
std::vector<std::string> loadFailures(const std::string& message)
{
    return {"error " + errorBoxText(message), "error " + errorBoxText(message)};
}

class BadDataFile : public ::testing::TestWithParam<Case> {};

TEST_P(BadDataFile, GameGoesOnAsForAGoodFile)
{
    const Case& c = GetParam();
    Folder data = goodData();
    std::function<void(const fs::path&)> place;
    if (c.hostile) {
        data.erase(c.file);
        place = [&](const fs::path& dir) { placeHostile(*c.hostile, (dir / c.file).string()); };
    } else {
        data[c.file] = c.make(data[c.file]);
    }
    const RunnerRun& good = goodRun(c.name);
    ASSERT_EQ(good.exitStatus, 0) << good.out;
    const RunnerRun run = runRound(c.name, data, place);
    std::printf("peak memory %ld kB (good run %ld kB)\n", run.maxRssKb, good.maxRssKb);

    ASSERT_EQ(run.exitStatus, 0) << run.out.substr(0, 2000);
    EXPECT_LE(run.maxRssKb, good.maxRssKb + kMemoryMarginKb) << "good run: " << good.maxRssKb << " kB";
    EXPECT_NE(run.out.find(" quit\n"), std::string::npos) << "the script did not reach its end";
    // Nothing is written that a good run does not write: the file in question stays as it
    // was, and a failed read is followed by no save.
    Tree expected = good.dataAfter;
    if (c.file == "data.dat" || c.hostile) {
        const fs::path before = fs::path(kWork) / (c.name + "-before");
        fs::remove_all(before);
        fs::create_directories(before);
        for (const auto& [file, bytes] : data)
            writeAll((before / file).string(), bytes);
        if (place)
            place(before);
        expected = treeOf(before);
        if (c.file != "data.dat")
            expected["data.dat"] = good.dataAfter.at("data.dat");
        // The round is kept as in a good run, whatever the record file held.
        for (const char* kept : kArchiveFiles)
            expected[kept] = good.dataAfter.at(kept);
        // An empty record (what a crash could leave) holds no best: the round's OK mends it.
        if (c.file == "data.dat" && !c.hostile && data["data.dat"].empty())
            expected["data.dat"] = kMendedRecord;
        fs::remove_all(before);
    } else {
        expected[c.file].assign(data[c.file].begin(), data[c.file].end());
    }
    EXPECT_TRUE(run.dataAfter == expected) << "the data folder differs from what it should hold";

    if (c.file != "data.dat") {
        // Silence: the runner reports exactly what it reports with good files.
        EXPECT_EQ(run.out, good.out);
        return;
    }

    std::vector<std::string> errors;
    std::vector<std::string> texts{"text Label3 0", "text scoremenu 0", "text namemenu 0"};
    const size_t size = c.hostile ? 0 : data["data.dat"].size();
    if (c.hostile == Hostile::hugeLine || c.hostile == Hostile::lineBreaks || c.hostile == Hostile::sparseGigabyte ||
        size > ui::LineBuffer::kMaxFileBytes) {
        errors = loadFailures("data/data.dat is too large");
    } else if (c.hostile) {
        errors = loadFailures("Cannot open file data/data.dat");
    } else {
        std::vector<std::string> lines = linesOf(data["data.dat"]);
        if (lines.empty()) {
            errors.push_back("error List index out of bounds (0)"); // round end, once
            lines = linesOf(Bytes(kMendedRecord.begin(), kMendedRecord.end()));
        } else if (!isNumber(lines[0]))
            errors.push_back("error '" + cutText(utf8FromFileLine(lines[0]), ui::kMaxQuotedChars) +
                             "' is not a valid integer value.");
        if (lines.size() < 2) // the high-score panel
            errors.push_back("error List index out of bounds (" + std::to_string(lines.size()) + ")");
        if (!lines.empty())
            texts[1] = "text scoremenu " + utf8FromFileLine(lines[0]);
        if (lines.size() >= 2)
            texts[2] = "text namemenu " + utf8FromFileLine(lines[1]);
    }
    for (const std::string& error : linesOfKind(run.out, "error"))
        EXPECT_LE(error.size(), 6 + 3 * kMaxErrorBoxChars) << "an error box too long to read";
    EXPECT_TRUE(linesOfKind(run.out, "error") == errors) << run.out.substr(0, 2000);
    EXPECT_TRUE(linesOfKind(run.out, "text") == texts) << run.out.substr(0, 2000);
    EXPECT_EQ(linesOfKind(run.out, "shown"),
              (std::vector<std::string>{"shown gameover 1", "shown main 1", "shown hiskore 1"}));
}

INSTANTIATE_TEST_SUITE_P(Files, BadDataFile, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The kept rounds' files, broken or replaced by something hostile before the round: a damaged
// regular file gives way to the round's (as a good run writes it), anything else stays as it
// was; every message names the file, and the record's rules are untouched.
std::vector<Case> archiveCases()
{
    std::vector<Case> all;
    for (const std::string file : kArchiveFiles) {
        std::string stem = file.substr(0, file.find('.'));
        std::replace(stem.begin(), stem.end(), '-', '_');
        all.push_back({stem + "_empty", file, [](const Bytes&) { return Bytes{}; }, {}});
        for (int tenths : {1, 5, 9})
            all.push_back({stem + "_cut" + std::to_string(tenths * 10),
                           file,
                           [tenths](const Bytes& good) { return truncated(good, tenths); },
                           {}});
        all.push_back({stem + "_random", file, [](const Bytes& good) { return randomBytes(good.size(), 1224); }, {}});
        for (Hostile kind : kHostiles)
            all.push_back({stem + "_" + hostileName(kind), file, {}, kind});
    }
    return all;
}

class BadArchiveFile : public ::testing::TestWithParam<Case> {};

TEST_P(BadArchiveFile, RoundIsKeptOrRefusedAndTheGameGoesOn)
{
    const Case& c = GetParam();
    const RunnerRun& good = goodRun(c.name);
    ASSERT_EQ(good.exitStatus, 0) << good.out;
    Folder data = goodData();
    std::function<void(const fs::path&)> place;
    const fs::path before = fs::path(kWork) / (c.name + "-before");
    fs::remove_all(before);
    fs::create_directories(before);
    if (c.hostile) {
        place = [&](const fs::path& dir) { placeHostile(*c.hostile, (dir / c.file).string()); };
        place(before);
    } else {
        const std::string goodBytes = good.dataAfter.at(c.file);
        data[c.file] = c.make(Bytes(goodBytes.begin(), goodBytes.end()));
        writeAll((before / c.file).string(), data[c.file]);
    }
    const std::string placed = treeOf(before).at(c.file);
    fs::remove_all(before);
    const RunnerRun run = runRound(c.name, data, place);
    std::printf("peak memory %ld kB (good run %ld kB)\n", run.maxRssKb, good.maxRssKb);

    ASSERT_EQ(run.exitStatus, 0) << run.out.substr(0, 2000);
    EXPECT_LE(run.maxRssKb, good.maxRssKb + kMemoryMarginKb) << "good run: " << good.maxRssKb << " kB";
    EXPECT_NE(run.out.find(" quit\n"), std::string::npos) << "the script did not reach its end";
    const bool regular = !c.hostile || c.hostile == Hostile::hugeLine || c.hostile == Hostile::lineBreaks ||
                         c.hostile == Hostile::sparseGigabyte;
    Tree expected = good.dataAfter;
    if (!regular)
        expected[c.file] = placed; // never written through, never replaced
    EXPECT_TRUE(run.dataAfter == expected) << "the data folder differs from what it should hold";
    const std::vector<std::string> errors = linesOfKind(run.out, "error");
    EXPECT_LE(errors.size(), 2u) << run.out.substr(0, 2000);
    if (!regular)
        EXPECT_FALSE(errors.empty()) << "a file that cannot be kept is said";
    for (const std::string& error : errors) {
        EXPECT_NE(error.find("data/" + c.file), std::string::npos) << error;
        EXPECT_LE(error.size(), 6 + 3 * kMaxErrorBoxChars) << "an error box too long to read";
    }
    EXPECT_EQ(linesOfKind(run.out, "text"), linesOfKind(good.out, "text"));
    EXPECT_EQ(linesOfKind(run.out, "shown"), linesOfKind(good.out, "shown"));
}

INSTANTIATE_TEST_SUITE_P(Files, BadArchiveFile, ::testing::ValuesIn(archiveCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
} // namespace kobrlin::baddata
