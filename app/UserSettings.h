#pragma once
// What the game remembers between runs: the music switch, fullscreen, the window's scale, the
// player's volumes, turn keys and language, and the last name typed for a record (the name the top ten gives rounds
// outside the record), kept as a small "key=value" text file, and the score server the player chose (written by hand,
// kept as written). Reading a damaged file gives the defaults and a warning for stderr; a save replaces the file as the
// high-score record is replaced (saveReplacing), so a crash never leaves half a file. Nothing here ever stops the game.
// Window thread only.
#include "app/PlayerSettings.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kobrlin {

struct UserSettings {
    static constexpr int kMaxScale = 16;
    static constexpr size_t kMaxNameBytes = 64;
    bool music = true;
    bool fullscreen = false;
    int scale = 0;    // whole-number window scale; 0: the largest that fits the desktop
    std::string name; // UTF-8, as the name box held it; empty: none typed yet
    // scores_url: the shared table's server, as the file gives it (the platform checks its form);
    // empty: no shared table, the default.
    std::string scoresUrl = {};
    // scores_ca: a PEM file of the certificate authorities an https server's certificate must
    // chain to, in place of the system's (a server of one's own with its own authority);
    // empty: the system's, the default. Verification is never off.
    std::string scoresCa = {};
    std::string shareUrl = {}; // share_url: the link base a shared round's link watches it from
    PlayerSettings player = {};

    bool operator==(const UserSettings&) const = default;
};

std::string formatSettings(const UserSettings& settings);
// The settings in the text, or nothing (and why, in `problem`) when the text is damaged.
// Unknown keys are skipped, so that a newer game's file still reads.
std::optional<UserSettings> parseSettings(std::string_view text, std::string& problem);

// Where the settings live. The platform names the place (a file on the desktop, browser
// storage on the web); the game only loads and saves text through it.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text; nothing when there is none yet. Throws nothing: unreadable is `problem`.
    virtual std::optional<std::string> load(std::string& problem) = 0;
    // False (and why, in `problem`) when the text could not be stored.
    virtual bool save(const std::string& text, std::string& problem) = 0;
};

// A file, written atomically; its folder is made when missing. Only a regular file is read.
class SettingsFile : public SettingsStore {
public:
    explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}
    const std::filesystem::path& path() const { return path_; }
    std::optional<std::string> load(std::string& problem) override;
    bool save(const std::string& text, std::string& problem) override;

private:
    std::filesystem::path path_;
};

// Reads the settings at start and writes them when they change; every failure becomes one
// line on stderr and the game goes on with what it has.
class RememberedSettings {
public:
    using Warn = std::function<void(const std::string&)>;
    // store may be null: nothing is remembered. Warnings go to stderr unless `warn` is given.
    explicit RememberedSettings(SettingsStore* store, Warn warn = {});
    const UserSettings& current() const { return current_; }
    // Stores the settings when they differ from the stored ones (or the stored file was bad).
    void update(const UserSettings& settings);

private:
    SettingsStore* store_;
    Warn warn_;
    UserSettings current_;
    bool storedMatches_ = false; // the store holds exactly current_
};

} // namespace kobrlin
