#include "app/UserSettings.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kobrlin {

namespace {

constexpr size_t kMaxFileBytes = 4096; // a settings file is a few lines; anything larger is not one

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<bool> onOff(std::string_view v)
{
    if (v == "on")
        return true;
    if (v == "off")
        return false;
    return std::nullopt;
}

} // namespace

std::string formatSettings(const UserSettings& settings)
{
    std::ostringstream out;
    out << "# Kobrlin! remembers these between runs.\n"
        << "music=" << (settings.music ? "on" : "off") << '\n'
        << "fullscreen=" << (settings.fullscreen ? "on" : "off") << '\n'
        << "scale=" << settings.scale << '\n';
    return out.str();
}

std::optional<UserSettings> parseSettings(std::string_view text, std::string& problem)
{
    UserSettings out;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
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
            if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string_view::npos)
                return bad("expected a whole number");
            const int scale = std::stoi(std::string(value));
            if (scale > UserSettings::kMaxScale)
                return bad("scale too large");
            out.scale = scale;
        }
    }
    return out;
}

std::optional<std::string> SettingsFile::load(std::string& problem)
{
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec) && !ec)
        return std::nullopt;
    if (!std::filesystem::is_regular_file(path_, ec)) {
        problem = path_.string() + " is not a file";
        return std::nullopt;
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        problem = "cannot read " + path_.string();
        return std::nullopt;
    }
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        problem = "cannot read " + path_.string();
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        problem = path_.string() + " is too large to be a settings file";
        return std::nullopt;
    }
    return text;
}

bool SettingsFile::save(const std::string& text, std::string& problem)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path_.has_parent_path())
        fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        problem = "cannot make " + path_.parent_path().string() + ": " + ec.message();
        return false;
    }
    fs::path temporary = path_;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, ec);
            problem = "cannot write " + temporary.string();
            return false;
        }
    }
    // rename replaces the old file in one step, on Windows too (libstdc++ and MSVC both ask
    // for MOVEFILE_REPLACE_EXISTING).
    fs::rename(temporary, path_, ec);
    if (ec) {
        problem = "cannot replace " + path_.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

RememberedSettings::RememberedSettings(SettingsStore* store, Warn warn) : store_(store), warn_(std::move(warn))
{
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
    } else {
        warn_("damaged settings (" + problem + "); the defaults are used and the file is replaced on the next change");
    }
}

void RememberedSettings::update(const UserSettings& settings)
{
    if (settings == current_ && storedMatches_)
        return;
    current_ = settings;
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
