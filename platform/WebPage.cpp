#include "platform/WebPage.h"

#include "assets/DataFile.h"

#include <emscripten.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace kobrlin::platform::web {

namespace {

namespace fs = std::filesystem;

constexpr const char* kKeptDir = "/persist";

// The flush in flight and the files waiting for the next: one at a time, as IDBFS does the
// whole mount each time and warns on overlapping calls.
struct Storage {
    std::function<void(bool)> ready;
    std::function<void(const std::string&)> failed;
    bool flushing = false;
    // The files each flush carries, and whether its failure is the player's to hear: a save's is,
    // a first visit's seeding is not (the game has saved nothing yet).
    std::vector<std::pair<std::string, bool>> inFlight;
    std::vector<std::pair<std::string, bool>> waiting;
};

Storage& storage()
{
    static Storage s;
    return s;
}

std::string keptPath(const std::string& path)
{
    return std::string(kKeptDir) + "/" + fs::path(path).filename().string();
}

// clang-format off
EM_JS(void, kobrlin_load_storage, (), {
    try {
        FS.mkdir("/persist");
        FS.mount(IDBFS, {}, "/persist");
        Module["kobrlinStorageMounted"] = true;
    } catch (e) {
        setTimeout(function() { Module["_kobrlin_storage_loaded"](0); }, 0);
        return;
    }
    FS.syncfs(true, function(err) { Module["_kobrlin_storage_loaded"](err ? 0 : 1); });
});

EM_JS(void, kobrlin_flush_storage, (), {
    if (!Module["kobrlinStorageMounted"]) {
        setTimeout(function() { Module["_kobrlin_storage_flushed"](0); }, 0);
        return;
    }
    FS.syncfs(false, function(err) { Module["_kobrlin_storage_flushed"](err ? 0 : 1); });
});

EM_JS(void, kobrlin_page_show_error, (const char* text), {
    var page = Module["kobrlin"];
    if (page && page.showError) page.showError(UTF8ToString(text));
});

EM_JS(int, kobrlin_page_dialog_open, (), {
    var page = Module["kobrlin"];
    return page && page.dialogOpen && page.dialogOpen() ? 1 : 0;
});

EM_JS(int, kobrlin_page_sound_allowed, (), {
    var page = Module["kobrlin"];
    return !page || !page.soundAllowed || page.soundAllowed() ? 1 : 0;
});

EM_JS(void, kobrlin_page_open_url, (const char* url), {
    var page = Module["kobrlin"];
    if (page && page.openUrl) page.openUrl(UTF8ToString(url));
    else window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(void, kobrlin_page_toggle_fullscreen, (), {
    var page = Module["kobrlin"];
    if (page && page.toggleFullscreen) page.toggleFullscreen();
});

EM_JS(void, kobrlin_page_game_ended, (), {
    var page = Module["kobrlin"];
    if (page && page.gameEnded) page.gameEnded();
});
// clang-format on

// Kept files are small (the high-score file is two lines); a larger one is left in memory only.
constexpr size_t kMaxKeptBytes = 1 << 20;

std::optional<std::string> contents(const std::string& path)
{
    std::string bytes;
    if (readDataFile(path, kMaxKeptBytes, bytes) != DataFileStatus::ok)
        return std::nullopt;
    return bytes;
}

void startFlush()
{
    Storage& s = storage();
    s.flushing = true;
    s.inFlight = std::exchange(s.waiting, {});
    kobrlin_flush_storage();
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_storage_loaded(int ok)
{
    if (auto ready = std::exchange(storage().ready, nullptr))
        ready(ok != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_storage_flushed(int ok)
{
    Storage& s = storage();
    s.flushing = false;
    const auto done = std::exchange(s.inFlight, {});
    if (!ok && s.failed)
        for (const auto& [path, report] : done)
            if (report) {
                s.failed(path);
                break;
            }
    if (!s.waiting.empty())
        startFlush();
}

void loadStorage(std::function<void(bool stored)> ready)
{
    storage().ready = std::move(ready);
    kobrlin_load_storage();
}

bool KeptFiles::keep(const std::string& path)
{
    std::error_code ec;
    fs::copy_file(path, keptPath(path), fs::copy_options::overwrite_existing, ec);
    return !ec;
}

void KeptFiles::restore(bool stored)
{
    Storage& s = storage();
    for (const std::string& path : paths_) {
        std::error_code ec;
        const std::string kept = keptPath(path);
        if (fs::is_regular_file(kept, ec))
            fs::copy_file(kept, path, fs::copy_options::overwrite_existing, ec);
        else if (stored && fs::is_regular_file(path, ec) && keep(path))
            s.waiting.emplace_back(path, false);
        seen_[path] = contents(path);
    }
    if (!s.waiting.empty() && !s.flushing)
        startFlush();
}

KeptFiles::KeptFiles(std::vector<std::string> paths, std::function<void(const std::string& path)> failed)
    : paths_(std::move(paths))
{
    storage().failed = std::move(failed);
}

void KeptFiles::keepChanges()
{
    Storage& s = storage();
    bool changed = false;
    for (const std::string& path : paths_) {
        auto now = contents(path);
        if (!now || now == seen_[path])
            continue;
        seen_[path] = std::move(now);
        if (!keep(path)) {
            if (s.failed)
                s.failed(path);
            continue;
        }
        s.waiting.emplace_back(path, true);
        changed = true;
    }
    if (changed && !s.flushing)
        startFlush();
}

void showErrorDialog(const std::string& text)
{
    kobrlin_page_show_error(text.c_str());
}

bool errorDialogOpen()
{
    return kobrlin_page_dialog_open() != 0;
}

bool soundAllowed()
{
    return kobrlin_page_sound_allowed() != 0;
}

void openInNewTab(const std::string& url)
{
    kobrlin_page_open_url(url.c_str());
}

void toggleFullscreen()
{
    kobrlin_page_toggle_fullscreen();
}

void gameEnded()
{
    kobrlin_page_game_ended();
}

} // namespace kobrlin::platform::web
