// The high-score file's line buffer: how text is cut into lines, the number rules of the
// first line, and saving that never loses the old record.
#include "ui/LineBuffer.h"

#include "base/GameError.h"
#include "ui/EditBox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kobrlin::ui {
namespace {

namespace fs = std::filesystem;

// Turns the outcome into one string, so a missing error and a wrong message both show up in the
// same comparison. Exceptions of other types pass through and fail the test.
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
    // A std::string and not a char pointer, because some cases carry a NUL byte in the middle.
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
    // Three lines are put in first, so that anything left over from them would show: setText must
    // replace, not append.
    buffer.setText("old\r\ncontents\r\nhere");
    buffer.setText(GetParam().text);
    EXPECT_EQ(buffer.lines(), GetParam().lines);
}

using namespace std::string_literals;

// Only CR directly followed by LF counts as one break. In "a\n\rb" the LF ends "a" and the CR ends
// an empty line, giving three lines. A break ends a line without opening another, so "\r\n" alone
// is one empty line and "a\r\n\r\n" is two lines. The s suffix keeps the bytes after a NUL in the
// literal; without it the string would end there and the case would test nothing.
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
    // Empty means that the text must be refused.
    std::optional<int32_t> value;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class NumberRules : public testing::TestWithParam<NumberCase> {};

// Both functions must agree on each text: where parseInteger gives a value toInteger returns the
// same one, and where it gives none toInteger throws, quoting the line after conversion to UTF-8.
TEST_P(NumberRules, ParsesOrRefuses)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
    if (c.value)
        EXPECT_EQ(toInteger(c.text), *c.value);
    else
        EXPECT_EQ(gameErrorOf([&] { toInteger(c.text); }),
                  "'"s + utf8FromFileLine(c.text) + "' is not a valid integer value");
}

// Leading spaces are skipped but a tab is not, and anything after the digits refuses the text,
// even a space. Hexadecimal takes the prefixes $, x and 0x in either case, without a sign. It is
// read as a 32-bit pattern, so $FFFFFFFF is -1 and $80000000 is the smallest value, while
// $100000000 needs a 33rd bit and is refused. Decimal must fit the signed range: 2147483647 passes
// and 2147483648 does not. Leading zeros never count towards overflow.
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
    // An empty text leaves no lines at all, so even index 0 is out of range.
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
    // With two lines held, index 2 would append and 3 would leave a gap. The refusal must not
    // change the buffer, hence the count afterwards.
    EXPECT_EQ(gameErrorOf([&] { buffer.setLine(3, "x"); }), "List index out of bounds (3)");
    EXPECT_EQ(buffer.count(), 2u);
}

// --- files ---------------------------------------------------------------------------------

class LineBufferFile : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal. Each test gets a folder of its own.
        char pattern[] = "/tmp/kobrlin-linebuffer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "data.dat").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void write(const std::string& path, const std::string& bytes)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // it, so the bytes are in the file when the function returns.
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
        // Directory iteration comes in no particular order, so the names are sorted before they
        // are compared with a list.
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
    // Four lines before and two after, so a load that only overwrote the first ones would be
    // caught.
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
    // The working directory belongs to the whole process, so it is put back right after the call
    // and before any check.
    fs::current_path(dir_);
    const std::string relative = gameErrorOf([&] { buffer.loadFromFile("data/data.dat"); });
    fs::current_path(previous);
    EXPECT_EQ(relative, "Cannot open file data/data.dat");
    // POSIX lets a folder be opened for reading, so a bare open would not be enough to refuse it.
    EXPECT_EQ(gameErrorOf([&] { buffer.loadFromFile(dir_.string()); }), "Cannot open file " + dir_.string());
    EXPECT_EQ(buffer.lines(), std::vector<std::string>{"kept"});
}

TEST_F(LineBufferFile, SaveWritesCrLfAfterEveryLineAndCarriesExtraLines)
{
    // Five lines with bare LF and no final break. The save must rewrite each ending as CR LF and
    // add the last one, while the lines beyond the first two, the blank one included, go through
    // unchanged.
    write(path_, "900\nold name\nthird\n\nfifth");
    LineBuffer buffer;
    buffer.loadFromFile(path_);
    buffer.setLine(0, "1200");
    // An emptied line stays as a line of its own; dropping it would move "third" up into its
    // place.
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
    // No lines means no breaks either, so the old ten-thousandths of a record must not linger: the
    // file ends up with zero bytes.
    LineBuffer().saveToFile(path_);
    EXPECT_EQ(read(path_), "");
}

TEST_F(LineBufferFile, SaveKeepsTheFilePermissions)
{
    write(path_, "1\r\n");
    // 0640 differs from the 0600 that mkstemp gives a new file and from the 0644 usual under a
    // umask of 022, so a save that swaps in a new file without carrying the mode over would be
    // noticed.
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    LineBuffer buffer;
    buffer.setText("2");
    buffer.saveToFile(path_);
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    // The mask drops the file-type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(LineBufferFile, SaveIntoAMissingFolderCannotCreate)
{
    // The parent folder does not exist, and a save must report that instead of making the folder.
    const std::string path = (dir_ / "nowhere" / "data.dat").string();
    LineBuffer buffer;
    buffer.setText("1");
    EXPECT_EQ(gameErrorOf([&] { buffer.saveToFile(path); }), "Cannot create file " + path);
}

TEST_F(LineBufferFile, SaveOverAFolderFailsAndLeavesNoTemporary)
{
    // A folder stands where the record should go. It must still be there afterwards, with no
    // temporary file beside it.
    fs::create_directory(path_);
    LineBuffer buffer;
    buffer.setText("1");
    EXPECT_EQ(gameErrorOf([&] { buffer.saveToFile(path_); }), "Cannot create file " + path_);
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_EQ(folderContents(), std::vector<std::string>{"data.dat"});
}

// Bits that can be combined with |. The enumerators share their names with methods of FaultyOps,
// so inside that class they need the Fault:: prefix.
enum Fault : unsigned {
    none = 0,
    create = 1,        // no temporary file (a read-only folder)
    write = 2,         // every write: a full disk
    shortThenZero = 4, // one byte, then nothing
    firstWrite = 8,    // the first write only
    sync = 16,
    close = 32,
    replace = 64, // the file cannot be replaced (a mount point, a sticky folder)
    openInPlace = 128,
};

// Real file operations, some of which fail the way a full disk or a refused replace would.
class FaultyOps : public SaveFileOps {
public:
    explicit FaultyOps(unsigned faults) : faults_(faults) {}

    // When the fault is set, nothing is created and tempPath is left as it was.
    int createTemporary(const std::string& target, std::string& tempPath) override
    {
        return fail(Fault::create, EACCES) ? -1 : SaveFileOps::createTemporary(target, tempPath);
    }
    int openInPlace(const std::string& target) override
    {
        return fail(Fault::openInPlace, EACCES) ? -1 : SaveFileOps::openInPlace(target);
    }
    long write(int fd, const char* data, size_t size) override
    {
        // The counter goes up only when the permanent fault is off. With firstWrite, call 1 fails
        // and later calls work, which leaves a saver able to write the old record back.
        if (fail(Fault::write, ENOSPC) || (writes_++ == 0 && fail(Fault::firstWrite, ENOSPC)))
            return -1;
        // The counter already includes this call, so 1 means the first. One byte goes out, and
        // later calls return 0, which is neither progress nor an error; a loop that merely retried
        // would never end.
        if (faults_ & Fault::shortThenZero)
            return writes_ == 1 ? SaveFileOps::write(fd, data, 1) : 0;
        // Partial writes must be carried on, not taken for the whole.
        return SaveFileOps::write(fd, data, std::min<size_t>(size, 3));
    }
    int sync(int fd) override { return fail(Fault::sync, EIO) ? -1 : SaveFileOps::sync(fd); }
    int close(int fd) override
    {
        // The descriptor is really closed even when a failure is to be reported; otherwise each
        // such case would leak one.
        int result = SaveFileOps::close(fd);
        return fail(Fault::close, EIO) ? -1 : result;
    }
    int replaceFile(const std::string& from, const std::string& to) override
    {
        return fail(Fault::replace, EBUSY) ? -1 : SaveFileOps::replaceFile(from, to);
    }

private:
    // Sets errno only when the fault is on, so the caller sees what a failing system call would
    // leave behind.
    bool fail(Fault which, int error)
    {
        if (!(faults_ & which))
            return false;
        errno = error;
        return true;
    }
    unsigned faults_;
    // Counts over the whole save and is never reset, so writes to a temporary file and writes in
    // place share one sequence.
    int writes_ = 0;
};

struct FaultCase {
    const char* name;
    unsigned faults;
    const char* message; // nullptr: the save succeeds; a final space: the path follows
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

// LineBufferFile is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SaveFault : public LineBufferFile, public testing::WithParamInterface<FaultCase> {};

TEST_P(SaveFault, OldRecordSurvivesAndTheErrorIsRight)
{
    // The third line is there to show that a save carries lines nobody edited.
    const std::string oldRecord = "900\r\nEva\r\nextra\r\n";
    write(path_, oldRecord);
    LineBuffer buffer;
    buffer.loadFromFile(path_);
    buffer.setLine(0, "1200");
    buffer.setLine(1, "Adam");

    // With no faults set, a write still passes on at most 3 bytes. The new record is 6 + 6 + 7 =
    // 19 bytes, so saving it takes at least seven calls and a saver that ignored the returned
    // count would lose text.
    FaultyOps ops(GetParam().faults);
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
    // Holds for success and failure alike: no path through the save may leave a temporary file.
    EXPECT_EQ(folderContents(), std::vector<std::string>{"data.dat"});
}

// Without a temporary file, or when the replace is refused, the save must fall back to writing in
// place, and only if that cannot be opened either is it an error. A failure in the temporary file
// leaves the record untouched, whereas one during an in-place write comes after the old bytes may
// be gone, so they have to be written back. A failing close counts as a write error because some
// file systems report lost data only then.
INSTANTIATE_TEST_SUITE_P(
    Steps, SaveFault,
    testing::Values(
        FaultCase{"PartialWrites", Fault::none, nullptr}, FaultCase{"NoTemporaryWritesInPlace", Fault::create, nullptr},
        FaultCase{"NoReplaceWritesInPlace", Fault::replace, nullptr},
        FaultCase{"NoTemporaryNorInPlace", Fault::create | Fault::openInPlace, "Cannot create file "},
        FaultCase{"NoReplaceNorInPlace", Fault::replace | Fault::openInPlace, "Cannot create file "},
        FaultCase{"InPlaceDiskFullRestoresTheOldRecord", Fault::create | Fault::firstWrite, "Stream write error"},
        FaultCase{"InPlaceSyncFailsRestoresTheOldRecord", Fault::create | Fault::sync, "Stream write error"},
        FaultCase{"DiskFull", Fault::write, "Stream write error"},
        FaultCase{"WriteStalls", Fault::shortThenZero, "Stream write error"},
        FaultCase{"SyncFails", Fault::sync, "Stream write error"},
        FaultCase{"CloseFails", Fault::close, "Stream write error"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- where the record lies ---------------------------------------------------------------------

// A folder tree under test: every entry with its kind and, for files, its bytes.
using Tree = std::map<std::string, std::string>;

// Describes the folder as a map, so that one comparison finds missing, changed and unexpected
// entries together.
Tree treeOf(const fs::path& root)
{
    Tree tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        // Works on the text of the paths alone and follows no links, so the keys read like
        // "data/data.dat".
        const std::string name = it->path().lexically_relative(root).string();
        // Looks at the entry itself and not at what a link points to; otherwise a link would pass
        // for its target and a dangling one for nothing.
        const fs::file_status st = it->symlink_status();
        if (fs::is_symlink(st))
            tree[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (fs::is_directory(st))
            tree[name] = "folder";
        else if (fs::is_fifo(st))
            tree[name] = "fifo";
        else {
            // Links, folders and fifos are sorted out before this point. Opening a fifo for
            // reading would wait until somebody opened it for writing.
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream all;
            all << in.rdbuf();
            tree[name] = all.str();
        }
    }
    return tree;
}

struct PlaceCase {
    const char* name;
    // Makes the tree under root; the save goes to root/data/data.dat.
    std::function<void(const fs::path& root)> make;
    const char* message; // nullptr: saved; otherwise the path follows
    // The whole tree is compared, so a forgotten temporary file fails the case just as a wrong
    // record does.
    Tree after;          // every entry under root afterwards
};

void PrintTo(const PlaceCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::string kOld = "900\r\nEva\r\n";
// Goes in through setText and must come back byte for byte, which works because its lines already
// end in CR LF.
const std::string kNew = "1200\r\nAdam\r\n";

void file(const fs::path& path, const std::string& bytes, fs::perms perms = fs::perms(0644))
{
    std::ofstream(path, std::ios::binary) << bytes;
    // Set after writing, so that the umask has no say and a mode such as 0444 does not get in the
    // way of filling the file.
    fs::permissions(path, perms);
}

class SavePlace : public testing::TestWithParam<PlaceCase> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kobrlin-saveplace-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directory(root_ / "data");
    }
    void TearDown() override
    {
        // An ordinary user cannot delete entries from a 0555 folder, so the owner's rights are
        // given back first. Links are left out because is_directory and permissions both follow
        // them and would reach the target.
        for (auto& entry : fs::recursive_directory_iterator(root_))
            if (entry.is_directory() && !entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }

    // Saves as an ordinary user would: root ignores permissions, so a test run as root hands
    // the tree to "nobody" and saves from a child that is nobody.
    std::string saveAsUser()
    {
        const std::string path = (root_ / "data" / "data.dat").string();
        // Reports the outcome as text, empty for success, so that it can be returned directly or
        // sent through a pipe from a child.
        const auto save = [&] {
            LineBuffer buffer;
            buffer.setText(kNew);
            std::string error;
            try {
                buffer.saveToFile(path);
            } catch (const GameError& e) {
                error = e.what();
            }
            return error;
        };
        if (geteuid() != 0)
            return save();
        constexpr uid_t kNobody = 65534;
        // lchown changes the link itself. Plain chown would follow it, and for the case that links
        // to /dev/null it would hand over the device.
        for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it)
            if (lchown(it->path().c_str(), kNobody, kNobody) != 0)
                return "(cannot hand " + it->path().string() + " over)";
        // The iteration does not include its starting folder, and mkdtemp makes that 0700, so
        // without this step the child could not even enter the tree.
        if (chown(root_.c_str(), kNobody, kNobody) != 0)
            return "(cannot hand the root over)";
        int pipeFds[2];
        // Has to exist before the fork so that both processes hold its ends.
        if (pipe(pipeFds) != 0)
            return "(no pipe)";
        const pid_t child = fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            // The group goes first: once the user id is given up, the process no longer has the
            // right to change its group.
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(3);
            const std::string error = save();
            // The leading :: is needed because the plain name would find Fault's enumerator write.
            // A message not written whole turns into exit code 4, so the parent does not take a
            // cut text for the result.
            const ssize_t wrote = ::write(pipeFds[1], error.data(), error.size());
            // _exit skips exit handlers and the flushing of stdio buffers copied from the parent,
            // which would otherwise print the test output twice. It also keeps the child from
            // running on into the remaining tests.
            _exit(wrote == static_cast<ssize_t>(error.size()) ? 0 : 4);
        }
        ::close(pipeFds[1]);
        std::string error;
        char chunk[256];
        // Ends at end of file, which comes only when no process holds the write end any more; that
        // is why the parent closes its own copy above.
        for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
            error.append(chunk, static_cast<size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        // Waits only after the pipe is drained, since a child blocked on a full pipe would never
        // exit.
        waitpid(child, &status, 0);
        // An empty text means success, so a child that failed before sending anything must be told
        // apart by its status.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return "(the saving child failed)";
        return error;
    }

    fs::path root_;
};

TEST_P(SavePlace, RecordLandsWhereItBelongsOrNothingChanges)
{
    const PlaceCase& c = GetParam();
    c.make(root_);
    const std::string error = saveAsUser();
    if (c.message)
        EXPECT_EQ(error, c.message + (root_ / "data" / "data.dat").string());
    else
        EXPECT_EQ(error, "");
    // Checked whether or not the save succeeded: on refusal the expected tree is the one that make
    // built.
    EXPECT_EQ(treeOf(root_), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    States, SavePlace,
    testing::Values(PlaceCase{"PlainFile",
                              [](const fs::path& r) { file(r / "data/data.dat", kOld); },
                              nullptr,
                              {{"data", "folder"}, {"data/data.dat", kNew}}},
                    PlaceCase{"LinkToAFile",
                              [](const fs::path& r) {
                                  fs::create_directory(r / "shared");
                                  file(r / "shared/record", kOld);
                                  // Replacing data.dat by a rename would turn the link into a
                                  // plain file. The link must stay, and the record it points to
                                  // must change.
                                  fs::create_symlink("../shared/record", r / "data/data.dat");
                              },
                              nullptr,
                              {{"data", "folder"},
                               {"data/data.dat", "-> ../shared/record"},
                               {"shared", "folder"},
                               {"shared/record", kNew}}},
                    PlaceCase{"ChainOfLinks",
                              [](const fs::path& r) {
                                  fs::create_directory(r / "shared");
                                  file(r / "shared/record", kOld);
                                  // A relative target counts from the link's own folder, so this
                                  // one means shared/record although the chain starts in data.
                                  fs::create_symlink("record", r / "shared/latest");
                                  fs::create_symlink("../shared/latest", r / "data/data.dat");
                              },
                              nullptr,
                              {{"data", "folder"},
                               {"data/data.dat", "-> ../shared/latest"},
                               {"shared", "folder"},
                               {"shared/latest", "-> record"},
                               {"shared/record", kNew}}},
                    PlaceCase{"LinkToAMissingFile",
                              [](const fs::path& r) {
                                  fs::create_directory(r / "shared");
                                  // The link dangles at first; the save must create the file it
                                  // points to and keep the link.
                                  fs::create_symlink("../shared/record", r / "data/data.dat");
                              },
                              nullptr,
                              {{"data", "folder"},
                               {"data/data.dat", "-> ../shared/record"},
                               {"shared", "folder"},
                               {"shared/record", kNew}}},
                    PlaceCase{"ReadOnlyFolderWritableFile",
                              [](const fs::path& r) {
                                  // The folder allows no new files, so no temporary can be made
                                  // beside the record. The record itself is writable, which leaves
                                  // writing in place.
                                  file(r / "data/data.dat", kOld, fs::perms(0666));
                                  fs::permissions(r / "data", fs::perms(0555));
                              },
                              nullptr,
                              {{"data", "folder"}, {"data/data.dat", kNew}}},
                    PlaceCase{"ReadOnlyFile",
                              [](const fs::path& r) { file(r / "data/data.dat", kOld, fs::perms(0444)); },
                              "Cannot create file ",
                              {{"data", "folder"}, {"data/data.dat", kOld}}},
                    PlaceCase{"ReadOnlyFileInReadOnlyFolder",
                              [](const fs::path& r) {
                                  file(r / "data/data.dat", kOld, fs::perms(0444));
                                  fs::permissions(r / "data", fs::perms(0555));
                              },
                              "Cannot create file ",
                              {{"data", "folder"}, {"data/data.dat", kOld}}},
                    PlaceCase{"LinkToAReadOnlyFile",
                              [](const fs::path& r) {
                                  // The target's mode decides here, not the link, so the save is
                                  // refused in the same way as for a plain read-only file.
                                  file(r / "data/record", kOld, fs::perms(0444));
                                  fs::create_symlink("record", r / "data/data.dat");
                              },
                              "Cannot create file ",
                              {{"data", "folder"}, {"data/data.dat", "-> record"}, {"data/record", kOld}}},
                    PlaceCase{"HardLinkedFile",
                              [](const fs::path& r) {
                                  file(r / "data/data.dat", kOld);
                                  // Both names share one file. Swapping in a new file would leave
                                  // backup with the old record, so the new bytes must be written
                                  // into the existing one.
                                  fs::create_hard_link(r / "data/data.dat", r / "data/backup");
                              },
                              nullptr,
                              {{"data", "folder"}, {"data/data.dat", kNew}, {"data/backup", kNew}}},
                    PlaceCase{"StaleTemporaryFile",
                              [](const fs::path& r) {
                                  file(r / "data/data.dat", kOld);
                                  // A file that happens to bear a likely temporary name is not the
                                  // save's own, so it must be neither reused nor deleted.
                                  file(r / "data/data.dat.tmp", "half a rec");
                              },
                              nullptr,
                              {{"data", "folder"}, {"data/data.dat", kNew}, {"data/data.dat.tmp", "half a rec"}}},
                    PlaceCase{"StaleTemporaryFolder",
                              [](const fs::path& r) {
                                  file(r / "data/data.dat", kOld);
                                  fs::create_directory(r / "data/data.dat.tmp");
                              },
                              nullptr,
                              {{"data", "folder"}, {"data/data.dat", kNew}, {"data/data.dat.tmp", "folder"}}},
                    PlaceCase{"StaleTemporaryLink",
                              [](const fs::path& r) {
                                  file(r / "data/data.dat", kOld);
                                  fs::create_directory(r / "outside");
                                  // Writable by everybody, so permissions would not stop a save
                                  // that opened the .tmp link and wrote through it; only leaving
                                  // the link alone keeps these bytes.
                                  file(r / "outside/victim", "not yours", fs::perms(0666));
                                  fs::create_symlink("../outside/victim", r / "data/data.dat.tmp");
                              },
                              nullptr,
                              {{"data", "folder"},
                               {"data/data.dat", kNew},
                               {"data/data.dat.tmp", "-> ../outside/victim"},
                               {"outside", "folder"},
                               {"outside/victim", "not yours"}}},
                    PlaceCase{"StaleTemporaryFifo",
                              [](const fs::path& r) {
                                  file(r / "data/data.dat", kOld);
                                  // Opening this for writing would wait for a reader, so a save
                                  // that tried the name could hang instead of failing.
                                  ASSERT_EQ(mkfifo((r / "data/data.dat.tmp").c_str(), 0666), 0);
                              },
                              nullptr,
                              {{"data", "folder"}, {"data/data.dat", kNew}, {"data/data.dat.tmp", "fifo"}}},
                    PlaceCase{"FolderInItsPlace",
                              [](const fs::path& r) { fs::create_directory(r / "data/data.dat"); },
                              "Cannot create file ",
                              {{"data", "folder"}, {"data/data.dat", "folder"}}},
                    PlaceCase{"FifoInItsPlace",
                              [](const fs::path& r) { ASSERT_EQ(mkfifo((r / "data/data.dat").c_str(), 0666), 0); },
                              "Cannot create file ",
                              {{"data", "folder"}, {"data/data.dat", "fifo"}}},
                    PlaceCase{"LinkToADevice",
                              [](const fs::path& r) { fs::create_symlink("/dev/null", r / "data/data.dat"); },
                              "Cannot create file ",
                              {{"data", "folder"}, {"data/data.dat", "-> /dev/null"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- absurd files ----------------------------------------------------------------------------

TEST_F(LineBufferFile, ReadsAMegabyteOfNumberedLines)
{
    // Numbered lines of ten bytes up to the limit, every third ending in CR LF.
    std::string bytes(LineBuffer::kMaxFileBytes, '\n');
    size_t at = 0;
    // The longest line takes 11 bytes, so the loop stops while there is still room for a whole
    // one.
    for (int i = 0; at + 11 <= bytes.size(); ++i) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%09d", i);
        // Copies exactly the nine digits and leaves out the NUL that snprintf adds, which would
        // end the text for the buffer.
        bytes.replace(at, 9, digits, 9);
        // For every third line only the CR is written; the LF after it is already there from
        // filling the string with '\n'. Hence the step of 11 instead of 10.
        bytes[at + 9] = i % 3 == 0 ? '\r' : '\n';
        at += i % 3 == 0 ? 11 : 10;
    }
    // Cuts off the unused tail, whose line feeds would be read as extra empty lines.
    bytes.resize(at);
    write(path_, bytes);
    LineBuffer buffer;
    buffer.loadFromFile(path_);
    // Three lines take 11 + 10 + 10 = 31 bytes, so 100,000 lines need about 1,033,000 bytes.
    ASSERT_GT(buffer.count(), 100000u);
    EXPECT_EQ(buffer.line(0), "000000000");
    EXPECT_EQ(buffer.line(12345), "000012345");
    EXPECT_EQ(buffer.line(buffer.count() - 1), buffer.lines().back());
}

TEST_F(LineBufferFile, ReadsAFileOfNothingButLineBreaksUpToTheLimit)
{
    // The densest file possible: each byte is a line of its own, so the count equals the size, and
    // a file exactly at the limit is still accepted.
    write(path_, std::string(LineBuffer::kMaxFileBytes, '\n'));
    LineBuffer buffer;
    buffer.loadFromFile(path_);
    EXPECT_EQ(buffer.count(), LineBuffer::kMaxFileBytes);
    EXPECT_EQ(buffer.line(LineBuffer::kMaxFileBytes - 1), "");
}

TEST_F(LineBufferFile, ReadsANearlyMegabyteFirstLineAndQuotesItCut)
{
    // The 8 bytes left over are CR LF, "name" and CR LF, which brings the file exactly to the
    // limit.
    const std::string first(LineBuffer::kMaxFileBytes - 8, '7');
    write(path_, first + "\r\nname\r\n");
    LineBuffer buffer;
    buffer.loadFromFile(path_);
    ASSERT_EQ(buffer.count(), 2u);
    EXPECT_EQ(buffer.line(0), first);
    EXPECT_EQ(parseInteger(buffer.line(0)), std::nullopt);
    // The quoted text is cut to kMaxQuotedChars characters, the last of them the ellipsis, so a
    // huge line cannot make a huge message.
    EXPECT_EQ(gameErrorOf([&] { toInteger(buffer.line(0)); }),
              "'" + std::string(kMaxQuotedChars - 1, '7') + "\u2026' is not a valid integer value");
}

// Whatever stands in the file's place, the read takes bounded memory and never blocks.
struct HostileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* message; // the path follows
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostileFile : public LineBufferFile, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFile, ReadFailsWithAMessageAndKeepsTheLines)
{
    GetParam().make(path_);
    LineBuffer buffer;
    // A failed load must leave these lines as they are, so the file has to be judged before the
    // buffer is changed.
    buffer.setText("kept");
    const std::string message = GetParam().message;
    // The space in the message tells where the path goes: "Cannot open file " ends in one and
    // takes it after, " is too large" starts with one and takes it in front.
    EXPECT_EQ(gameErrorOf([&] { buffer.loadFromFile(path_); }),
              message.back() == ' ' ? message + path_ : path_ + message);
    EXPECT_EQ(buffer.lines(), std::vector<std::string>{"kept"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFile,
    testing::Values(
        HostileCase{"OneByteOverTheLimit",
                    [](const std::string& p) { std::ofstream(p) << std::string(LineBuffer::kMaxFileBytes + 1, '\n'); },
                    " is too large"},
        HostileCase{"SparseGigabyte",
                    [](const std::string& p) {
                        std::ofstream(p).close();
                        // Extending a file this way normally stores no data, so the case is quick
                        // and takes hardly any disk space, yet the file reports 2^30 bytes.
                        fs::resize_file(p, 1ull << 30);
                    },
                    " is too large"},
        HostileCase{"Fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "Cannot open file "},
        HostileCase{"LinkToDevZero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
                    "Cannot open file "},
        HostileCase{"Folder", [](const std::string& p) { fs::create_directory(p); }, "Cannot open file "},
        HostileCase{"Missing", [](const std::string&) {}, "Cannot open file "}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the file's code page ------------------------------------------------------------------------

struct NameCase {
    const char* name;
    // UTF-8, as are the contents of the box; fileBytes holds the same name in Windows-1250.
    std::string typed;
    std::string inBox;     // what the name box keeps
    std::string fileBytes; // line 2 as saved
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.name;
}

class NameInFile : public LineBufferFile, public testing::WithParamInterface<NameCase> {};

TEST_P(NameInFile, IsOneWindows1250ByteACharacter)
{
    const NameCase& c = GetParam();
    EditBox box("");
    box.insertText(c.typed);
    EXPECT_EQ(box.text(), c.inBox);
    LineBuffer buffer;
    buffer.setText("5\r\nold\r\n\xE8\xE1ra\r\n"); // line 3 is not touched, whatever its bytes
    buffer.setLine(0, "250");
    // setLineText converts from UTF-8 to the file's encoding, while setLine above stores its bytes
    // as given.
    buffer.setLineText(1, box.text());
    buffer.saveToFile(path_);
    EXPECT_EQ(read(path_), "250\r\n" + c.fileBytes + "\r\n\xE8\xE1ra\r\n");
    // The box limits characters and the code page uses one byte for each, so the same limit holds
    // for the bytes.
    EXPECT_LE(c.fileBytes.size(), EditBox::kMaxLength);

    LineBuffer reread;
    reread.loadFromFile(path_);
    EXPECT_EQ(reread.lineText(1), c.inBox);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameInFile,
    testing::Values(NameCase{"Ascii", "Santa Claus 2026", "Santa Claus 202", "Santa Claus 202"},
                    NameCase{"CzechFifteenCharacters", "Je\u017E\u00ED\u0161ek z \u010Cech!",
                             "Je\u017E\u00ED\u0161ek z \u010Cech!",
                             "Je\x9E\xED\x9A"
                             "ek z \xC8"
                             "ech!"},
                    NameCase{"CzechCapitals", "\u0158\u00C1D\u011A\u017D\u016E\u0147",
                             "\u0158\u00C1D\u011A\u017D\u016E\u0147",
                             "\xD8\xC1"
                             "D\xCC\x8E\xD9\xD2"},
                    NameCase{"Slovak", "\u013Dubo\u0161 \u013E\u00F4\u0155\u013A\u00E4",
                             "\u013Dubo\u0161 \u013E\u00F4\u0155\u013A\u00E4", "\xBCubo\x9A \xBE\xF4\xE0\xE5\xE4"},
                    NameCase{"OutsideTheCodePageRefused", "Ji\u0159\u00F1\u00ED \U0001F385\u20AC \u00F8\u4E2D",
                             "Ji\u0159\u00ED \u20AC ", "Ji\xF8\xED \x80 "}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineTextCase {
    const char* name;
    std::string bytes;
    std::string text;
    bool bom = false; // the file starts with UTF-8's byte-order mark
};

void PrintTo(const LineTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileLineText : public testing::TestWithParam<LineTextCase> {};

TEST_P(FileLineText, ReadsAsTheFileWasWritten)
{
    LineBuffer buffer;
    // The mark goes at the very start of the text, in front of the number and not of the name
    // under test.
    buffer.setText(std::string(GetParam().bom ? kUtf8ByteOrderMark : "") + "250\r\n" + GetParam().bytes + "\r\n");
    EXPECT_EQ(buffer.lineText(1), GetParam().text);
    EXPECT_EQ(buffer.line(1), GetParam().bytes);
    EXPECT_EQ(toInteger(buffer.line(0)), 250);
}

// Only the mark selects UTF-8; the bytes are never used to guess. C4 8C would be one letter in
// UTF-8 but without a mark reads as two. With a mark, a stray C8 becomes U+FFFD, and so does each
// byte to which Windows-1250 gives no character, such as 81 and 98.
INSTANTIATE_TEST_SUITE_P(
    Lines, FileLineText,
    testing::Values(LineTextCase{"Ascii", "Santa", "Santa"},
                    LineTextCase{"Windows1250",
                                 "Nov\xE1k \xC8"
                                 "ert",
                                 "Nov\u00E1k \u010Cert"},
                    // The game's own bytes that happen to be valid UTF-8 stay Windows-1250.
                    LineTextCase{"Windows1250ThatIsValidUtf8CS", "\xC8\x8A", "\u010C\u0160"},
                    LineTextCase{"Windows1250ThatIsValidUtf8Lowercase", "\xEC\x9A\x9D", "\u011B\u0161\u0165"},
                    LineTextCase{"Windows1250ThatIsValidUtf8Mixed", "D\xCC\x8A", "D\u011A\u0160"},
                    LineTextCase{"Utf8WithoutAMarkIsWindows1250", "\xC4\x8C", "\u00C4\u015A"},
                    LineTextCase{"Utf8AfterAByteOrderMark", "Nov\u00E1k \u010Cert", "Nov\u00E1k \u010Cert", true},
                    LineTextCase{"InvalidUtf8AfterAMark", "a\xC8z", "a\uFFFDz", true},
                    LineTextCase{"Windows1250ThatLooksLikeUtf8Lead", "\xC8\xE1p", "\u010C\u00E1p"},
                    LineTextCase{"UnassignedBytes", "a\x81\x98z", "a\uFFFD\uFFFDz"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineBufferFile, AUtf8FileKeepsItsMarkAndItsEncodingWhenANameIsSaved)
{
    write(path_, std::string(kUtf8ByteOrderMark) + "250\r\nNov\u00E1k\r\n");
    LineBuffer buffer;
    buffer.loadFromFile(path_);
    buffer.setLine(0, "300");
    // The buffer remembers that the file had a mark, so this name is stored as UTF-8 and the mark
    // is written back on saving.
    buffer.setLineText(1, "\u010Cert");
    buffer.saveToFile(path_);
    EXPECT_EQ(read(path_), std::string(kUtf8ByteOrderMark) + "300\r\n\u010Cert\r\n");
    // A new text without a mark takes the buffer back to Windows-1250, so the same letter is now
    // the single byte C8. There is only one line, so setLineText at index 1 appends.
    buffer.setText("1\r\n");
    buffer.setLineText(1, "\u010Cert");
    EXPECT_EQ(buffer.text(), "1\r\n\xC8"
                             "ert\r\n");
}

} // namespace
} // namespace kobrlin::ui
