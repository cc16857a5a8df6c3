/*
 * Turns the remembered settings into key=value text and back, and keeps one copy in memory in step
 * with a store. RememberedSettings loads the text once when built, passes it through parseSettings
 * and keeps the defaults when that fails; later, update takes new settings, formats them and hands
 * the text to the store. The file store reads with a size cap and saves by replacement. The
 * storedMatches_ flag joins the two halves: while it is false, the next update tries to write even
 * if nothing changed. Failures end as a warning, and the settings in memory stay in use.
 */
#include "app/UserSettings.h"

#include "app/TopTen.h"
#include "assets/DataFile.h"
#include "base/SafeSave.h"

#include <cstdio>
#include <sstream>
#include <system_error>

namespace kobrlin {

namespace {

constexpr size_t kMaxFileBytes = 4096; // a settings file is a few lines; anything larger is not one

// The result is a view into the caller's text and lasts only as long as that text. A carriage
// return is dropped at the end only, so a file with CRLF line ends reads like one with plain line
// feeds.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Only the exact lower-case words count: "On", "1" or an empty value give nothing, and
// parseSettings then rejects the whole text.
std::optional<bool> onOff(std::string_view v)
{
    if (v == "on")
        return true;
    if (v == "off")
        return false;
    return std::nullopt;
}

} // namespace

// Builds the text from the struct alone, so hand-written comments and unknown keys of an earlier
// file do not carry over into a save. A key left out here reads back as its field's default.
std::string formatSettings(const UserSettings& settings)
{
    std::ostringstream out;
    out << "# Kobrlin! remembers these between runs.\n"
        << "music=" << (settings.music ? "on" : "off") << '\n'
        << "fullscreen=" << (settings.fullscreen ? "on" : "off") << '\n'
        << "scale=" << settings.scale << '\n';
    // The player's own settings where they differ from the game's.
    const PlayerSettings& player = settings.player;
    const PlayerSettings defaults;
    // Without a line the volume is the default of whichever game reads the file, so an untouched
    // volume is not pinned to today's value.
    if (player.musicVolume != defaults.musicVolume)
        out << "music_volume=" << player.musicVolume << '\n';
    if (player.effectsVolume != defaults.effectsVolume)
        out << "effects_volume=" << player.effectsVolume << '\n';
    // Both keys are written when either differs: with one line only, the other key would come from
    // the reader's defaults and could be the same key, which parseSettings rejects.
    if (player.turnLeftKey != defaults.turnLeftKey || player.turnRightKey != defaults.turnRightKey)
        out << "turn_left=" << turnKeyName(player.turnLeftKey) << '\n'
            << "turn_right=" << turnKeyName(player.turnRightKey) << '\n';
    if (player.language)
        out << "language=" << i18n::languageCode(*player.language) << '\n';
    // A name the file could not give back as it is (spaces at its ends, a line break) stays out.
    if (!settings.name.empty() && settings.name.size() <= UserSettings::kMaxNameBytes &&
        trim(settings.name) == settings.name && settings.name.find_first_of("\r\n") == std::string::npos)
        out << "name=" << settings.name << '\n';
    // A line break inside the value would end its line early, and the remainder would be read as a
    // line of its own.
    if (!settings.scoresUrl.empty() && settings.scoresUrl.find_first_of("\r\n") == std::string::npos)
        out << "scores_url=" << settings.scoresUrl << '\n';
    if (!settings.scoresCa.empty() && settings.scoresCa.find_first_of("\r\n") == std::string::npos)
        out << "scores_ca=" << settings.scoresCa << '\n';
    if (!settings.shareUrl.empty() && settings.shareUrl.find_first_of("\r\n") == std::string::npos)
        out << "share_url=" << settings.shareUrl << '\n';
    return out.str();
}

// Fills a struct that starts at the defaults, so a missing key keeps its default and a repeated
// key takes its last value. One bad line makes the whole result nothing, whatever was read before
// it.
std::optional<UserSettings> parseSettings(std::string_view text, std::string& problem)
{
    UserSettings out;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // The last line may lack its line feed: end is then npos, raw is the rest of the text, and
        // removing all of it ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Blank and comment lines count too, so the number in a problem is the one an editor
        // shows.
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#')
            continue;
        auto bad = [&](const char* why) {
            problem = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        if (line.find('\0') != std::string_view::npos)
            return bad("not text");
        // The first equals sign splits the line, so a value may hold more of them: "name=a=b"
        // gives the name "a=b".
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return bad("expected key=value");
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        if (key == "music" || key == "fullscreen") {
            const std::optional<bool> on = onOff(value);
            if (!on)
                return bad("expected on or off");
            (key == "music" ? out.music : out.fullscreen) = *on;
        } else if (key == "scale") {
            // At most two digits get through, so std::stoi can neither throw nor overflow. "16"
            // passes, "17" fails the limit below, and "016" and "-1" are refused here.
            if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string_view::npos)
                return bad("expected a whole number");
            const int scale = std::stoi(std::string(value));
            if (scale > UserSettings::kMaxScale)
                return bad("scale too large");
            out.scale = scale;
        } else if (key == "music_volume" || key == "effects_volume") {
            if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string_view::npos ||
                std::stoi(std::string(value)) > PlayerSettings::kFullVolume)
                return bad("expected a volume from 0 to 10");
            (key == "music_volume" ? out.player.musicVolume : out.player.effectsVolume) = std::stoi(std::string(value));
        } else if (key == "turn_left" || key == "turn_right") {
            const std::optional<int> turn = turnKeyFromName(value);
            if (!turn)
                return bad("expected left, right, up, down, a letter or a digit");
            (key == "turn_left" ? out.player.turnLeftKey : out.player.turnRightKey) = *turn;
        } else if (key == "language") {
            // A language this game does not have (a newer game's, a typo) leaves the choice to
            // the system rather than the whole file to the defaults.
            out.player.language = i18n::parseLanguageCode(value);
        } else if (key == "name") {
            if (value.size() > UserSettings::kMaxNameBytes)
                return bad("name too long");
            out.name = std::string(value);
        } else if (key == "scores_url") {
            out.scoresUrl = std::string(value); // one line, so it cannot break the file it is written back to
        } else if (key == "scores_ca") {
            out.scoresCa = std::string(value);
        } else if (key == "share_url") {
            out.shareUrl = std::string(value);
        }
    }
    // Checked only after the last line, because a file that swaps the two default keys has both
    // turns on one key until its second line is read.
    if (out.player.turnLeftKey == out.player.turnRightKey) {
        problem = "one key for both turns";
        return std::nullopt;
    }
    return out;
}

namespace {

// The game's file calls take UTF-8, also where the system's own paths are wide (Windows).
std::string utf8Of(const std::filesystem::path& path)
{
    // In C++20 u8string holds char8_t, which does not convert to std::string, so the bytes are
    // copied across one by one.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

// Nothing with `problem` untouched means there is no file yet; nothing with `problem` set means it
// could not be read. The caller must pass `problem` in empty to tell the two apart.
std::optional<std::string> SettingsFile::load(std::string& problem)
{
    std::error_code ec;
    // When the existence check itself fails, ec is set and the read goes ahead, so that the
    // trouble is reported instead of passing for a first run.
    if (!std::filesystem::exists(path_, ec) && !ec)
        return std::nullopt;
    const std::string where = utf8Of(path_);
    std::string text;
    switch (readDataFile(where, kMaxFileBytes, text)) {
    case DataFileStatus::ok: return text;
    case DataFileStatus::notAFile: problem = where + " is not a file"; break;
    case DataFileStatus::tooLarge: problem = where + " is too large to be a settings file"; break;
    case DataFileStatus::cannotOpen:
    case DataFileStatus::readError: problem = "cannot read " + where; break;
    }
    return std::nullopt;
}

bool SettingsFile::save(const std::string& text, std::string& problem)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A bare file name has no folder to make; ec then stays clear and the save goes on. A folder
    // that already exists is no error either.
    if (path_.has_parent_path())
        fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        problem = "cannot make " + utf8Of(path_.parent_path()) + ": " + ec.message();
        return false;
    }
    // The record's own routine: a fresh temporary name, never a planted link or FIFO.
    switch (saveReplacing(utf8Of(path_), text, kMaxFileBytes)) {
    case SaveResult::saved: return true;
    case SaveResult::cannotCreate: problem = "cannot write " + utf8Of(path_); break;
    case SaveResult::writeError: problem = "cannot replace " + utf8Of(path_); break;
    }
    return false;
}

// Ends in one of three states: the stored settings, the defaults with storedMatches_ true (no file
// yet), or the defaults with it false (no store, unreadable or damaged).
RememberedSettings::RememberedSettings(SettingsStore* store, Warn warn) : store_(store), warn_(std::move(warn))
{
    // Set before the load, whose failure warns at once; calling an empty std::function would
    // throw.
    if (!warn_)
        warn_ = [](const std::string& what) { std::fprintf(stderr, "kobrlin: settings: %s\n", what.c_str()); };
    if (!store_)
        return;
    std::string problem;
    const std::optional<std::string> text = store_->load(problem);
    if (!text) {
        if (problem.empty())
            storedMatches_ = true; // no file yet: the defaults need no writing until they change
        else
            warn_(problem + "; the defaults are used");
        return;
    }
    if (std::optional<UserSettings> read = parseSettings(*text, problem)) {
        current_ = *read;
        storedMatches_ = true;
        // A hand-edited name the top ten cannot hold (a tab, a control character, another code
        // page) is mended once here, not refused at every round's end.
        if (!current_.name.empty() && !isTopTenName(current_.name)) {
            std::string cleaned = cleanTopTenName(current_.name);
            warn_(cleaned.empty() ? "the name= line holds no usable name; it is ignored"
                                  : "the name= line is not plain UTF-8 text; \"" + cleaned + "\" is used");
            current_.name = std::move(cleaned);
            // The store still has the old name, so the next update writes the mended one even if
            // the player changes nothing.
            storedMatches_ = false;
        }
    } else {
        warn_("damaged settings (" + problem + "); the defaults are used and the file is replaced on the next change");
    }
}

void RememberedSettings::update(const UserSettings& settings)
{
    if (settings == current_ && storedMatches_)
        return;
    current_ = settings;
    // Stays false when the save fails, so a later update with the very same settings tries again.
    // current_ already has the new values by then, and the game uses them either way.
    storedMatches_ = false;
    if (!store_)
        return;
    std::string problem;
    if (store_->save(formatSettings(current_), problem))
        storedMatches_ = true;
    else
        warn_(problem + "; the settings are not remembered");
}

} // namespace kobrlin
