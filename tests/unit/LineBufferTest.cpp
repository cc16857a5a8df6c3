// The high-score file's line buffer: how text is cut into lines, the number rules of the
// first line, and saving that never loses the old record.
#include "ui/LineBuffer.h"

#include "base/GameError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kobrlin::ui {
namespace {

namespace fs = std::filesystem;

std::string gameErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const GameError& e) {
        return e.what();
    }
    return "(no error)";
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

// Short parameter descriptions keep the test list (and ctest's output) readable.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(LineSplit, CutsAtEveryKindOfBreak)
{
    LineBuffer buffer;
    buffer.setText("old\r\ncontents\r\nhere");
    buffer.setText(GetParam().text);
    EXPECT_EQ(buffer.lines(), GetParam().lines);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Text, LineSplit,
    testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"NoBreak", "1200", {"1200"}},
        SplitCase{"CrLf", "1200\r\nEva\r\n", {"1200", "Eva"}}, SplitCase{"LoneLf", "1200\nEva\n", {"1200", "Eva"}},
        SplitCase{"LoneCr", "1200\rEva\r", {"1200", "Eva"}}, SplitCase{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}}, SplitCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
        SplitCase{"OnlyFinalBreak", "\r\n", {""}}, SplitCase{"EmptyLinesKept", "\n\n\nx", {"", "", "", "x"}},
        SplitCase{"FinalBreakGivesNoExtraLine", "a\r\n\r\n", {"a", ""}},
        SplitCase{"NulEndsTheText", "12\r\nEva\0hidden\r\nmore"s, {"12", "Eva"}}, SplitCase{"NulFirst", "\0abc"s, {}},
        SplitCase{"SpacesAndUtf8Kept", " 5 \r\nJi\xC5\x99\xC3\xAD  \r\n", {" 5 ", "Ji\xC5\x99\xC3\xAD  "}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* text;
    std::optional<int32_t> value;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class NumberRules : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberRules, ParsesOrRefuses)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
    if (c.value)
        EXPECT_EQ(toInteger(c.text), *c.value);
    else
        EXPECT_EQ(gameErrorOf([&] { toInteger(c.text); }), "'"s + c.text + "' is not a valid integer value");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NumberRules,
    testing::Values(NumberCase{"0", 0}, NumberCase{"1200", 1200}, NumberCase{"-35", -35}, NumberCase{"+7", 7},
                    NumberCase{"   42", 42}, NumberCase{"  -42", -42}, NumberCase{"007", 7},
                    NumberCase{"2147483647", 2147483647}, NumberCase{"-2147483648", INT32_MIN},
                    NumberCase{"0000000000002147483647", 2147483647}, NumberCase{"$1F", 31}, NumberCase{"x1f", 31},
                    NumberCase{"X10", 16}, NumberCase{"0x10", 16}, NumberCase{"0XfF", 255}, NumberCase{"  $10", 16},
                    NumberCase{"$FFFFFFFF", -1}, NumberCase{"$80000000", INT32_MIN}, NumberCase{"$000000000000001", 1},
                    NumberCase{"", std::nullopt}, NumberCase{"   ", std::nullopt}, NumberCase{"12 ", std::nullopt},
                    NumberCase{"1 2", std::nullopt}, NumberCase{"\t5", std::nullopt}, NumberCase{"-", std::nullopt},
                    NumberCase{"+", std::nullopt}, NumberCase{"--5", std::nullopt}, NumberCase{"+-5", std::nullopt},
                    NumberCase{"- 5", std::nullopt}, NumberCase{"2147483648", std::nullopt},
                    NumberCase{"-2147483649", std::nullopt}, NumberCase{"99999999999999999999", std::nullopt},
                    NumberCase{"-0x10", std::nullopt}, NumberCase{"+$10", std::nullopt},
                    NumberCase{"-$10", std::nullopt}, NumberCase{"$", std::nullopt}, NumberCase{"0x", std::nullopt},
                    NumberCase{"$1G", std::nullopt}, NumberCase{"$100000000", std::nullopt},
                    NumberCase{"$10 ", std::nullopt}, NumberCase{"12abc", std::nullopt},
                    NumberCase{"1e3", std::nullopt},
                    NumberCase{"\xEF\xBB\xBF"
                               "5",
                               std::nullopt}));

TEST(LineBuffer, LineOutOfRangeNamesTheIndex)
{
    LineBuffer buffer;
    buffer.setText("1200\r\n");
    EXPECT_EQ(buffer.line(0), "1200");
    EXPECT_EQ(gameErrorOf([&] { buffer.line(1); }), "List index out of bounds (1)");
    buffer.setText("");
    EXPECT_EQ(gameErrorOf([&] { buffer.line(0); }), "List index out of bounds (0)");
}

TEST(LineBuffer, SetLineJustPastTheEndAppends)
{
    LineBuffer buffer;
    buffer.setText("1200");
    buffer.setLine(0, "1500");
    buffer.setLine(1, "jmeno");
    EXPECT_EQ(buffer.lines(), (std::vector<std::string>{"1500", "jmeno"}));
    EXPECT_EQ(gameErrorOf([&] { buffer.setLine(3, "x"); }), "List index out of bounds (3)");
    EXPECT_EQ(buffer.count(), 2u);
}

// --- files ---------------------------------------------------------------------------------

class LineBufferFile : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kobrlin-linebuffer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "data.dat").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Nothing but the record itself may be left in the folder.
    std::vector<std::string> folderContents() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(LineBufferFile, LoadReplacesTheLines)
{
    write(path_, "1200\nEva\n");
    LineBuffer buffer;
    buffer.setText("a\nb\nc\nd");
    buffer.loadFromFile(path_);
    EXPECT_EQ(buffer.lines(), (std::vector<std::string>{"1200", "Eva"}));
}

TEST_F(LineBufferFile, LoadFailureNamesThePathAsGivenAndKeepsTheLines)
{
    LineBuffer buffer;
    buffer.setText("kept");
    // A relative path is named as given, not resolved.
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    const std::string relative = gameErrorOf([&] { buffer.loadFromFile("data/data.dat"); });
    fs::current_path(previous);
    EXPECT_EQ(relative, "Cannot open file data/data.dat");
    EXPECT_EQ(gameErrorOf([&] { buffer.loadFromFile(dir_.string()); }), "Cannot open file " + dir_.string());
    EXPECT_EQ(buffer.lines(), std::vector<std::string>{"kept"});
}

TEST_F(LineBufferFile, SaveWritesCrLfAfterEveryLineAndCarriesExtraLines)
{
    write(path_, "900\nold name\nthird\n\nfifth");
    LineBuffer buffer;
    buffer.loadFromFile(path_);
    buffer.setLine(0, "1200");
    buffer.setLine(1, "");
    buffer.saveToFile(path_);
    EXPECT_EQ(read(path_), "1200\r\n\r\nthird\r\n\r\nfifth\r\n");
    EXPECT_EQ(folderContents(), std::vector<std::string>{"data.dat"});

    LineBuffer reread;
    reread.loadFromFile(path_);
    EXPECT_EQ(reread.lines(), buffer.lines());
}

TEST_F(LineBufferFile, SaveOfAnEmptyBufferWritesAnEmptyFile)
{
    write(path_, "1200\r\n");
    LineBuffer().saveToFile(path_);
    EXPECT_EQ(read(path_), "");
}

TEST_F(LineBufferFile, SaveKeepsTheFilePermissions)
{
    write(path_, "1\r\n");
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    LineBuffer buffer;
    buffer.setText("2");
    buffer.saveToFile(path_);
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(LineBufferFile, SaveIntoAMissingFolderCannotCreate)
{
    const std::string path = (dir_ / "nowhere" / "data.dat").string();
    LineBuffer buffer;
    buffer.setText("1");
    EXPECT_EQ(gameErrorOf([&] { buffer.saveToFile(path); }), "Cannot create file " + path);
}

TEST_F(LineBufferFile, SaveOverAFolderFailsAndLeavesNoTemporary)
{
    fs::create_directory(path_);
    LineBuffer buffer;
    buffer.setText("1");
    EXPECT_EQ(gameErrorOf([&] { buffer.saveToFile(path_); }), "Stream write error");
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_EQ(folderContents(), std::vector<std::string>{"data.dat"});
}

enum class Fault { none, create, write, shortThenZero, sync, close, rename };

// Real file operations, one of which fails the way a full disk or a broken rename would.
class FaultyOps : public SaveFileOps {
public:
    explicit FaultyOps(Fault fault) : fault_(fault) {}

    int createTemporary(const std::string& tempPath, const std::string& target) override
    {
        return fail(Fault::create, ENOSPC) ? -1 : SaveFileOps::createTemporary(tempPath, target);
    }
    long write(int fd, const char* data, size_t size) override
    {
        if (fail(Fault::write, ENOSPC))
            return -1;
        if (fault_ == Fault::shortThenZero)
            return written_++ == 0 ? SaveFileOps::write(fd, data, 1) : 0;
        // Partial writes must be carried on, not taken for the whole.
        return SaveFileOps::write(fd, data, std::min<size_t>(size, 3));
    }
    int sync(int fd) override { return fail(Fault::sync, EIO) ? -1 : SaveFileOps::sync(fd); }
    int close(int fd) override
    {
        int result = SaveFileOps::close(fd);
        return fail(Fault::close, EIO) ? -1 : result;
    }
    int rename(const std::string& from, const std::string& to) override
    {
        return fail(Fault::rename, EXDEV) ? -1 : SaveFileOps::rename(from, to);
    }

private:
    bool fail(Fault which, int error)
    {
        if (fault_ != which)
            return false;
        errno = error;
        return true;
    }
    Fault fault_;
    int written_ = 0;
};

struct FaultCase {
    const char* name;
    Fault fault;
    const char* message; // nullptr: the save succeeds; a final space: the path follows
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class SaveFault : public LineBufferFile, public testing::WithParamInterface<FaultCase> {};

TEST_P(SaveFault, OldRecordSurvivesAndTheErrorIsRight)
{
    const std::string oldRecord = "900\r\nEva\r\nextra\r\n";
    write(path_, oldRecord);
    LineBuffer buffer;
    buffer.loadFromFile(path_);
    buffer.setLine(0, "1200");
    buffer.setLine(1, "Adam");

    FaultyOps ops(GetParam().fault);
    const std::string error = gameErrorOf([&] { buffer.saveToFile(path_, ops); });
    if (GetParam().message) {
        std::string expected = GetParam().message;
        if (expected.back() == ' ')
            expected += path_;
        EXPECT_EQ(error, expected);
        EXPECT_EQ(read(path_), oldRecord);
        // The buffer keeps the new lines so that OK can try again.
        EXPECT_EQ(buffer.line(1), "Adam");
    } else {
        EXPECT_EQ(error, "(no error)");
        EXPECT_EQ(read(path_), "1200\r\nAdam\r\nextra\r\n");
    }
    EXPECT_EQ(folderContents(), std::vector<std::string>{"data.dat"});
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveFault,
                         testing::Values(FaultCase{"PartialWrites", Fault::none, nullptr},
                                         FaultCase{"CreateFails", Fault::create, "Cannot create file "},
                                         FaultCase{"DiskFull", Fault::write, "Stream write error"},
                                         FaultCase{"WriteStalls", Fault::shortThenZero, "Stream write error"},
                                         FaultCase{"SyncFails", Fault::sync, "Stream write error"},
                                         FaultCase{"CloseFails", Fault::close, "Stream write error"},
                                         FaultCase{"RenameFails", Fault::rename, "Stream write error"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- absurd files ----------------------------------------------------------------------------

TEST_F(LineBufferFile, ReadsTenMegabytes)
{
    // A million numbered lines of ten bytes, every third ending in CR LF.
    std::string bytes(10u << 20, '\n');
    size_t at = 0;
    for (int i = 0; at + 11 <= bytes.size(); ++i) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%09d", i);
        bytes.replace(at, 9, digits, 9);
        bytes[at + 9] = i % 3 == 0 ? '\r' : '\n';
        at += i % 3 == 0 ? 11 : 10;
    }
    bytes.resize(at);
    write(path_, bytes);
    LineBuffer buffer;
    buffer.loadFromFile(path_);
    ASSERT_GT(buffer.count(), 1000000u);
    EXPECT_EQ(buffer.line(0), "000000000");
    EXPECT_EQ(buffer.line(123456), "000123456");
    EXPECT_LE(buffer.lines().capacity(), buffer.count()) << "no spare capacity for a huge file";
}

TEST_F(LineBufferFile, ReadsAMegabyteFirstLine)
{
    const std::string first(1u << 20, '7');
    write(path_, first + "\r\nname\r\n");
    LineBuffer buffer;
    buffer.loadFromFile(path_);
    ASSERT_EQ(buffer.count(), 2u);
    EXPECT_EQ(buffer.line(0), first);
    EXPECT_EQ(parseInteger(buffer.line(0)), std::nullopt);
}

} // namespace
} // namespace kobrlin::ui
