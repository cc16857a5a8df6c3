#include "app/UserSettings.h"

#include "app/TopTen.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kobrlin {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("kobrlin-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left. The folder is not
        // created here, so a test can start with nothing on disk.
        fs::remove_all(dir);
        path = dir / "kobrlin" / "settings.ini";
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const std::string& text)
    {
        fs::create_directories(path.parent_path());
        // Binary mode keeps carriage returns and zero bytes as given. The stream is a temporary,
        // so the text is flushed and the file closed when the statement ends.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Gives an empty string for a missing file as well as for an empty one; tests that care about
    // the difference ask fs::exists.
    std::string read() const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Loading happens inside this call, so its warnings are already in the list on return. The
    // store is passed as a plain pointer and has to outlive the settings.
    RememberedSettings open(SettingsStore* store)
    {
        return RememberedSettings(store, [this](const std::string& w) { warnings.push_back(w); });
    }

    fs::path dir, path;
    std::vector<std::string> warnings;
};

TEST_F(SettingsFileTest, MissingFileGivesTheDefaultsQuietlyAndAChangeMakesItsFolder)
{
    SettingsFile file(path);
    RememberedSettings settings = open(&file);
    EXPECT_EQ(settings.current(), UserSettings{});
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(fs::exists(path));
    settings.update({false, true, 2, {}});
    EXPECT_EQ(read(), "# Kobrlin! remembers these between runs.\nmusic=off\nfullscreen=on\nscale=2\n");
    EXPECT_FALSE(fs::exists(path.string() + ".new"));
    EXPECT_EQ(open(&file).current(), (UserSettings{false, true, 2, {}}));
}

TEST_F(SettingsFileTest, ReadsWhatItWroteAndSkipsUnknownKeysAndComments)
{
    write("# mine\r\n  music = off \r\n\r\nvolume=11\r\nscale=3\r\n");
    SettingsFile file(path);
    EXPECT_EQ(open(&file).current(), (UserSettings{false, false, 3, {}}));
    EXPECT_TRUE(warnings.empty());
}

// The score server is written by hand into the file; the game's own saves keep the line.
TEST_F(SettingsFileTest, ScoresUrlWrittenByHandSurvivesTheGamesSaves)
{
    write("music=on\nscores_url = http://127.0.0.1:8080 \r\nscale=2\n");
    SettingsFile file(path);
    RememberedSettings settings = open(&file);
    EXPECT_EQ(settings.current().scoresUrl, "http://127.0.0.1:8080");
    UserSettings changed = settings.current();
    changed.fullscreen = true;
    settings.update(changed);
    EXPECT_EQ(read(), "# Kobrlin! remembers these between runs.\nmusic=on\nfullscreen=on\nscale=2\n"
                      "scores_url=http://127.0.0.1:8080\n");
    EXPECT_EQ(open(&file).current(), changed);
    EXPECT_TRUE(warnings.empty());
    // Off by default: no line at all.
    EXPECT_EQ(formatSettings(UserSettings{}).find("scores_url"), std::string::npos);
}

// An https server with an authority of its own: the authority's file is named by hand too.
TEST_F(SettingsFileTest, ScoresAuthorityWrittenByHandSurvivesTheGamesSaves)
{
    write("scores_url=https://scores.example:8443\nscores_ca = C:/Hry/Kobrlín/ca.pem \r\n");
    SettingsFile file(path);
    RememberedSettings settings = open(&file);
    EXPECT_EQ(settings.current().scoresCa, "C:/Hry/Kobrlín/ca.pem");
    UserSettings changed = settings.current();
    changed.music = false;
    settings.update(changed);
    EXPECT_NE(read().find("scores_url=https://scores.example:8443\nscores_ca=C:/Hry/Kobrlín/ca.pem\n"),
              std::string::npos);
    EXPECT_EQ(open(&file).current(), changed);
    EXPECT_EQ(formatSettings(UserSettings{}).find("scores_ca"), std::string::npos);
}

TEST_F(SettingsFileTest, RemembersTheLastNameTypedAsItWasTyped)
{
    SettingsFile file(path);
    RememberedSettings settings = open(&file);
    settings.update({true, false, 0, "Novák = Čert #1"});
    EXPECT_EQ(read(), "# Kobrlin! remembers these between runs.\nmusic=on\nfullscreen=off\nscale=0\n"
                      "name=Novák = Čert #1\n");
    EXPECT_EQ(open(&file).current().name, "Novák = Čert #1");
    // A name the file could not give back whole is not written: spaces at its ends, a line break.
    for (const std::string& name : std::vector<std::string>{" Santa", "Santa ", "a\nscale=9", std::string(65, 'x')}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(formatSettings({true, false, 0, name}), formatSettings(UserSettings{}));
    }
    write("name=" + std::string(65, 'x') + "\n");
    EXPECT_EQ(open(&file).current().name, "");
    EXPECT_EQ(warnings.size(), 1u);
}

// The player's volumes and turn keys come back after a restart; the defaults take no line.
TEST_F(SettingsFileTest, ThePlayersVolumesAndTurnKeysAreKeptAcrossARestart)
{
    UserSettings mine;
    mine.player = {0, 7, 'A', 'D'};
    {
        SettingsFile file(path);
        open(&file).update(mine);
    }
    EXPECT_EQ(read(), "# Kobrlin! remembers these between runs.\nmusic=on\nfullscreen=off\nscale=0\n"
                      "music_volume=0\neffects_volume=7\nturn_left=A\nturn_right=D\n");
    SettingsFile again(path);
    EXPECT_EQ(open(&again).current(), mine);
    write("turn_left = up\nturn_right=down\nmusic_volume=10\n");
    EXPECT_EQ(open(&again).current().player, (PlayerSettings{10, 10, 38, 40}));
    write("turn_left=x\n");
    EXPECT_EQ(open(&again).current().player, (PlayerSettings{10, 10, 'X', 39}));
    EXPECT_TRUE(warnings.empty());
}

// The language chosen in the game comes back after a restart, every language of the table; none
// chosen takes no line; a language this game does not have leaves the choice to the system and
// the rest of the file as it was.
TEST_F(SettingsFileTest, TheChosenLanguageIsKeptAndAnUnknownOneLeavesItToTheSystem)
{
    for (const i18n::LanguageRow& row : i18n::kLanguages) {
        SCOPED_TRACE(row.code);
        UserSettings mine;
        mine.player.language = i18n::parseLanguageCode(row.code);
        {
            SettingsFile file(path);
            open(&file).update(mine);
        }
        EXPECT_NE(read().find("\nlanguage=" + std::string(row.code) + "\n"), std::string::npos) << read();
        SettingsFile again(path);
        EXPECT_EQ(open(&again).current(), mine);
    }
    EXPECT_EQ(formatSettings(UserSettings{}).find("language"), std::string::npos);
    for (const char* bad : {"xx", "", "CS", "cs_CZ", "en-GB", "de,en", "česky"}) {
        SCOPED_TRACE(bad);
        write(std::string("music=off\nlanguage=") + bad + "\nmusic_volume=3\n");
        SettingsFile file(path);
        const UserSettings read = open(&file).current();
        EXPECT_FALSE(read.player.language);
        EXPECT_FALSE(read.music);
        EXPECT_EQ(read.player.musicVolume, 3);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SettingsFileTest, DamagedFileIsIgnoredWithAWarningAndReplacedOnTheNextChange)
{
    const std::vector<std::string> damaged{
        "music=maybe\n",
        "fullscreen\n",
        "scale=-1\n",
        "scale=17\n",
        "scale=999999999999\n",
        std::string("music=on\0\n", 10),
        "scale=\n",
        std::string(5000, 'x'),
        "music_volume=11\n",
        "effects_volume=-1\n",
        "music_volume=\n",
        "turn_left=escape\n",
        "turn_right=M\n",
        "turn_left=right\n",
        "turn_left=ab\n",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 40));
        warnings.clear();
        write(text);
        SettingsFile file(path);
        RememberedSettings settings = open(&file);
        EXPECT_EQ(settings.current(), UserSettings{});
        ASSERT_EQ(warnings.size(), 1u);
        settings.update(UserSettings{}); // the same values: the bad file is replaced all the same
        EXPECT_EQ(read(), formatSettings(UserSettings{}));
        EXPECT_EQ(warnings.size(), 1u);
    }
}

TEST_F(SettingsFileTest, UnwritablePlaceWarnsAndTheGameGoesOn)
{
    // A folder where the file should be (the rename fails) and a place under /proc, which no
    // one can write, root included.
    for (const fs::path& where : {path, fs::path("/proc/kobrlin-no-such-dir/settings.ini")}) {
        SCOPED_TRACE(where.string());
        warnings.clear();
        if (where == path)
            fs::create_directories(path / "taken");
        SettingsFile file(where);
        RememberedSettings settings = open(&file);
        settings.update({false, false, 1, {}});
        EXPECT_EQ(settings.current(), (UserSettings{false, false, 1, {}}));
        EXPECT_EQ(warnings.size(), where == path ? 2u : 1u); // the folder also cannot be read as a file
        EXPECT_FALSE(fs::exists(where.string() + ".new"));
    }
}

TEST_F(SettingsFileTest, UnchangedSettingsAreNotWrittenAgain)
{
    write(formatSettings({false, true, 2, {}}));
    SettingsFile file(path);
    RememberedSettings settings = open(&file);
    fs::remove(path);
    settings.update({false, true, 2, {}});
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(warnings.empty());
}

// Whatever lies at the old fixed temporary name, another file of the player's behind a link or
// a FIFO nobody reads, the save neither writes through it nor waits on it.
TEST_F(SettingsFileTest, PlantedFilesBesideTheSettingsAreNeverWrittenThrough)
{
    const fs::path planted = path.string() + ".new";
    const fs::path victim = dir / "victim.txt";
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link");
        fs::remove_all(dir);
        write(formatSettings({true, false, 0, {}}));
        std::ofstream(victim, std::ios::binary) << "the player's own file";
        int reader = -1;
        if (fifo) {
            ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
            // A reader at its other end: an old save would write into the pipe instead of waiting.
            reader = ::open(planted.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
        } else {
            fs::create_symlink(victim, planted);
        }
        SettingsFile file(path);
        RememberedSettings settings = open(&file);
        settings.update({false, true, 3, {}});
        EXPECT_TRUE(warnings.empty());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(read(), formatSettings({false, true, 3, {}}));
        EXPECT_EQ(fs::symlink_status(planted).type(), fifo ? fs::file_type::fifo : fs::file_type::symlink);
        std::ifstream in(victim, std::ios::binary);
        std::ostringstream victimText;
        victimText << in.rdbuf();
        EXPECT_EQ(victimText.str(), "the player's own file");
        if (reader >= 0) {
            char byte;
            EXPECT_LE(::read(reader, &byte, 1), 0) << "the settings went into the FIFO";
            ::close(reader);
        }
    }
}

TEST_F(SettingsFileTest, ASettingsFileThatIsAFifoIsNotWaitedOn)
{
    fs::create_directories(path.parent_path());
    // Nobody opens the other end, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    SettingsFile file(path);
    RememberedSettings settings = open(&file);
    EXPECT_EQ(settings.current(), UserSettings{});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("is not a file"), std::string::npos) << warnings[0];
}

TEST(RememberedSettings, WithoutAStoreTheSettingsStillChange)
{
    RememberedSettings settings(nullptr, [](const std::string&) { FAIL(); });
    settings.update({true, true, 4, {}});
    EXPECT_EQ(settings.current(), (UserSettings{true, true, 4, {}}));
}

// A name= the top ten cannot hold is mended (or dropped) once at start with one line, and the
// rounds then enter the top ten under it.
TEST_F(SettingsFileTest, NameTheTopTenCannotHoldIsMendedOnceAtStart)
{
    struct Case {
        const char* what;
        std::string line;
        std::string name; // what the game then uses; empty: none
    };
    const std::vector<Case> cases{
        {"a tab inside", "name=Jan\tNov\xC3\xA1k", "Jan Nov\xC3\xA1k"},
        {"a control character", "name=Jan\x01\x02", "Jan"},
        {"invalid UTF-8", "name=\xC3\x28Jan", "\xC4\x82(Jan"},
        {"Windows-1250", "name=Ji\xF8\xED \x8A\x9D", "Ji\xC5\x99\xC3\xAD \xC5\xA0\xC5\xA5"},
        {"only control characters", "name=\x01\x02\x7F", ""},
        {"a plain name stays", "name=Santa", "Santa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        warnings.clear();
        write("music=off\n" + c.line + "\n");
        SettingsFile file(path);
        RememberedSettings settings = open(&file);
        EXPECT_EQ(settings.current().name, c.name);
        EXPECT_FALSE(settings.current().music) << "the rest of the file still reads";
        EXPECT_EQ(warnings.size(), c.name == "Santa" ? 0u : 1u);
        if (!c.name.empty()) {
            EXPECT_TRUE(isTopTenName(c.name));
            TopTen table;
            EXPECT_TRUE(table.add({settings.current().name, 10, "2026-12-24", "r"}));
        }
    }
}

} // namespace
} // namespace kobrlin
