#include "platform/WebPage.h"

#include "app/RoundArchive.h"
#include "app/TopTen.h"
#include "assets/DataFile.h"
#include "base/DataPaths.h"
#include "base/GameError.h"
#include "i18n/Messages.h"
#include "ui/LineBuffer.h"

#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace kobrlin::platform::web {

namespace {

namespace fs = std::filesystem;

constexpr const char* kKeptDir = "/persist";
// A store that has not answered by then never will (a browser that hangs IndexedDB): the game
// starts without it.
constexpr int kStoreWaitMs = 4000;

// The saves in flight and the files waiting for the next: one at a time, so that the store
// holds the newest bytes last.
struct Storage {
    std::function<void(bool)> ready;
    std::function<void(const std::string&)> failed;
    std::string failedPath; // the first file of the flush in flight that was not stored
    bool storeFull = false; // ... because the browser's storage is full
    KeptFiles* kept = nullptr;
    bool available = false; // the store answered
    bool toldLost = false;  // the player heard that records cannot be kept
    bool flushing = false;
    int pendingPuts = 0;      // entries of the flush in flight not yet answered
    bool flushFailed = false; // one of them failed
    // The files each flush carries, and whether its failure is the player's to hear: a save's is,
    // a first visit's seeding is not (the game has saved nothing yet).
    std::vector<std::pair<std::string, bool>> inFlight;
    std::vector<std::pair<std::string, bool>> waiting;
    bool reloadWhenKept = false; // the player chose another language: the page starts again in it
};

Storage& storage()
{
    static Storage s;
    return s;
}

std::string keptName(const std::string& path)
{
    return fs::path(path).filename().string();
}

std::string keptPath(const std::string& path)
{
    return std::string(kKeptDir) + "/" + keptName(path);
}

// The store is IndexedDB's "/persist" database in the layout the page always used (one entry
// a file: its bytes, mode and time), read and written here so that a damaged entry is found and
// reported rather than breaking every later save. Entries arrive in MEMFS under /persist.
// clang-format off
EM_JS(void, kobrlin_store_open, (const char* names, int waitMs, int maxBytes), {
    var files = UTF8ToString(names).split("/");
    var finished = false;
    function finish(ok) {
        if (finished) return;
        finished = true;
        Module["_kobrlin_storage_loaded"](ok);
    }
    try { FS.mkdir("/persist"); } catch (e) {}
    Module["kobrlinMaxBytes"] = maxBytes;
    setTimeout(function() { finish(0); }, waitMs);
    // Reads every kept file's entry into /persist; status 1 whole, 0 missing, 2 damaged.
    Module["kobrlinStoreRead"] = function(done) {
        var db = Module["kobrlinStore"];
        if (!db) return;
        var status = {};
        try {
            var store = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA");
            files.forEach(function(name) {
                var get = store.get("/persist/" + name);
                get.onsuccess = function() {
                    var entry = get.result, where = "/persist/" + name;
                    try { FS.unlink(where); } catch (e) {}
                    if (entry === undefined) { status[name] = 0; return; }
                    var bytes = entry && ArrayBuffer.isView(entry.contents) ? entry.contents : null;
                    var ok = bytes && bytes.byteLength <= maxBytes && entry.timestamp instanceof Date &&
                             !isNaN(entry.timestamp.getTime());
                    if (ok) FS.writeFile(where, new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength));
                    status[name] = ok ? 1 : 2;
                };
            });
            store.transaction.oncomplete = function() { Module["kobrlinKeptStatus"] = status; if (done) done(); };
            store.transaction.onerror = store.transaction.onabort = function() { if (done) done(); };
        } catch (e) {
            if (done) done();
        }
    };
    try {
        var request = indexedDB.open("/persist", 21);
        request.onupgradeneeded = function() {
            var db = request.result;
            if (!db.objectStoreNames.contains("FILE_DATA"))
                db.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", { unique: false });
        };
        request.onsuccess = function() {
            if (finished) { request.result.close(); return; }
            Module["kobrlinStore"] = request.result;
            // Another tab's save, or this tab coming back to the front: the record as stored now.
            var refresh = function() { Module["kobrlinStoreRead"](function() { Module["_kobrlin_store_refreshed"](); }); };
            try { Module["kobrlinChannel"] = new BroadcastChannel("kobrlin-store"); Module["kobrlinChannel"].onmessage = refresh; } catch (e) {}
            document.addEventListener("visibilitychange", function() { if (!document.hidden) refresh(); });
            Module["kobrlinStoreRead"](function() { finish(1); });
        };
        request.onerror = function(e) { if (e && e.preventDefault) e.preventDefault(); finish(0); };
    } catch (e) {
        setTimeout(function() { finish(0); }, 0);
    }
});

EM_JS(int, kobrlin_store_status, (const char* name), {
    var status = Module["kobrlinKeptStatus"];
    var s = status ? status[UTF8ToString(name)] : undefined;
    return s === undefined ? 0 : s;
});

// Reads the entry, merges this tab's copy into it (kobrlin_store_merge) and writes the result in
// one transaction: IndexedDB runs another tab's transaction on the store before or after it,
// never between, so two tabs saving at once both keep their rounds. Status to
// kobrlin_storage_flushed: 1 stored, 0 failed, 2 the browser's storage is full.
EM_JS(void, kobrlin_store_put, (int index, const char* name), {
    var key = UTF8ToString(name);
    var db = Module["kobrlinStore"];
    function done(status) {
        setTimeout(function() { Module["_kobrlin_storage_flushed"](status, index); }, 0);
        if (status === 1 && Module["kobrlinChannel"]) Module["kobrlinChannel"].postMessage(key);
    }
    if (!db) { done(0); return; }
    try {
        var tx = db.transaction("FILE_DATA", "readwrite");
        var store = tx.objectStore("FILE_DATA");
        var get = store.get("/persist/" + key);
        get.onsuccess = function() {
            var entry = get.result;
            var bytes = entry && ArrayBuffer.isView(entry.contents) &&
                        entry.contents.byteLength <= Module["kobrlinMaxBytes"] ? entry.contents : null;
            try { FS.unlink("/persist/.theirs"); } catch (e) {}
            if (bytes) FS.writeFile("/persist/.theirs", new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength));
            Module["_kobrlin_store_merge"](index);
            store.put({ timestamp: new Date(), mode: 33206, contents: FS.readFile("/persist/.merged") }, "/persist/" + key);
        };
        tx.oncomplete = function() { done(1); };
        tx.onerror = function(e) { if (e && e.preventDefault) e.preventDefault(); };
        tx.onabort = function() { done(tx.error && tx.error.name === "QuotaExceededError" ? 2 : 0); };
    } catch (e) {
        done(0);
    }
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

EM_JS(double, kobrlin_page_seed, (), {
    var page = Module["kobrlin"];
    return page && page.seed ? page.seed() : -1;
});

EM_JS(void, kobrlin_page_name_box_focused, (int focused), {
    var page = Module["kobrlin"];
    if (page && page.nameBoxFocused) page.nameBoxFocused(!!focused);
});

// Into the caller's buffer: the module exports no allocator to the page.
EM_JS(int, kobrlin_page_name_field, (char* buffer, int size), {
    var page = Module["kobrlin"];
    var bytes = new TextEncoder().encode(page && page.nameFieldText ? page.nameFieldText() : "");
    var n = Math.min(bytes.length, size - 1);
    HEAPU8.set(bytes.subarray(0, n), buffer);
    HEAPU8[buffer + n] = 0;
    return n;
});

// The page's own texts follow the game's language from the next load on (web/index.html reads
// it back); then the page loads again, as the game starts in a language.
EM_JS(void, kobrlin_page_keep_language, (const char* code), {
    try { localStorage.setItem("kobrlin-language", UTF8ToString(code)); } catch (e) {}
});
EM_JS(void, kobrlin_page_reload, (), {
    location.reload();
});

// The share sheet on a phone (navigator.share), else the clipboard: 2 offered, 1 copied, 0 none.
// Both answer later; the game says what it asked for.
EM_JS(int, kobrlin_page_share, (const char* text), {
    var t = UTF8ToString(text);
    if (navigator.share) { navigator.share({ text: t }).catch(function () {}); return 2; }
    if (navigator.clipboard && navigator.clipboard.writeText) { navigator.clipboard.writeText(t).catch(function () {}); return 1; }
    return 0;
});

// Into the caller's buffer, as the name field: the page's own address without its #..., and its #....
EM_JS(int, kobrlin_page_address, (int fragment, char* buffer, int size), {
    var href = String(location.href), at = href.indexOf("#");
    var text = fragment ? (at < 0 ? "" : href.substring(at)) : (at < 0 ? href : href.substring(0, at));
    var bytes = new TextEncoder().encode(text);
    if (bytes.length >= size) return 0;
    HEAPU8.set(bytes, buffer);
    HEAPU8[buffer + bytes.length] = 0;
    return bytes.length;
});

EM_JS(void, kobrlin_page_language_chosen, (const char* code), {
    var page = Module["kobrlin"];
    if (page && page.languageChosen) page.languageChosen(UTF8ToString(code));
});

EM_JS(void, kobrlin_page_game_ended, (), {
    var page = Module["kobrlin"];
    if (page && page.gameEnded) page.gameEnded();
});
// clang-format on

// The files the game keeps, in the order kobrlin_store_put and kobrlin_store_merge number them,
// and how two tabs' copies become one (none: the newest save is the one kept).
constexpr std::pair<const char*, std::optional<KeptFile>> kKeptFiles[] = {
    {data::kHighScorePath, KeptFile::record},
    {data::kLastRoundPath, KeptFile::lastRound},
    {data::kBestRoundPath, KeptFile::bestRound},
    {data::kTopTenPath, KeptFile::topTen},
    {data::kPageSettingsPath, KeptFile::settings}, // the music switch, the last name typed, the volumes and turn keys
    {data::kDailyPath, std::nullopt}};             // the day's round: the days' seeds, ranked tries and bests

int keptIndex(const std::string& path)
{
    for (size_t i = 0; i < std::size(kKeptFiles); ++i)
        if (path == kKeptFiles[i].first)
            return static_cast<int>(i);
    return -1;
}

// Kept files are small (the high-score file is two lines, a replay tens of kilobytes); the top
// ten of the largest rounds a replay may be is the largest. A larger one is left in memory only.
constexpr size_t kMaxKeptBytes = kMaxTopTenBytes;

std::optional<std::string> contents(const std::string& path)
{
    std::string bytes;
    if (readDataFile(path, kMaxKeptBytes, bytes) != DataFileStatus::ok)
        return std::nullopt;
    return bytes;
}

// A kept record must be one the game can read; anything else is a damaged entry.
bool usable(const std::string& path, const std::string& bytes)
{
    if (path != data::kHighScorePath)
        return true;
    ui::LineBuffer lines;
    lines.setText(bytes);
    return lines.count() >= 2 && ui::parseInteger(lines.line(0));
}

void startFlush()
{
    Storage& s = storage();
    s.flushing = true;
    s.inFlight = std::exchange(s.waiting, {});
    // Each file's newest bytes, once, in the order they changed.
    std::vector<std::string> sent;
    for (const auto& [path, report] : s.inFlight) {
        if (std::find(sent.begin(), sent.end(), path) != sent.end())
            continue;
        sent.push_back(path);
    }
    s.pendingPuts = static_cast<int>(sent.size());
    // The bytes are taken when the store is ready for them (kobrlin_store_merge): the newest.
    for (const std::string& path : sent)
        kobrlin_store_put(keptIndex(path), keptName(path).c_str());
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_storage_loaded(int ok)
{
    storage().available = ok != 0;
    if (auto ready = std::exchange(storage().ready, nullptr))
        ready(ok != 0);
}

// In the put's transaction: this tab's copy of file `index` merged into the store's
// (/persist/.theirs, missing when the store holds none) goes to /persist/.merged, and becomes
// this tab's copy too, so that the next round adds to every tab's rounds.
extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_store_merge(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= std::size(kKeptFiles))
        return;
    const std::string path = kKeptFiles[index].first;
    const std::string mine = contents(path).value_or("");
    const std::optional<std::string> theirs = contents(std::string(kKeptDir) + "/.theirs");
    const std::optional<KeptFile> kind = kKeptFiles[index].second;
    const std::string merged = theirs && kind ? mergeKeptCopies(*kind, mine, *theirs) : mine;
    std::ofstream(std::string(kKeptDir) + "/.merged", std::ios::binary | std::ios::trunc) << merged;
    if (merged != mine) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << merged;
        if (KeptFiles* kept = storage().kept)
            kept->adopt(path, merged);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_storage_flushed(int status, int index)
{
    Storage& s = storage();
    s.flushFailed = s.flushFailed || status != 1;
    if (status != 1 && s.failedPath.empty() && index >= 0 && static_cast<size_t>(index) < std::size(kKeptFiles)) {
        s.failedPath = kKeptFiles[index].first;
        s.storeFull = status == 2;
    }
    if (--s.pendingPuts > 0)
        return;
    const bool failed = std::exchange(s.flushFailed, false);
    const std::string failedPath = std::exchange(s.failedPath, {});
    const bool full = std::exchange(s.storeFull, false);
    s.flushing = false;
    const auto done = std::exchange(s.inFlight, {});
    // The file that was not stored is the one named, and only when it was the player's save.
    const auto reported = [&](const auto& item) { return item.first == failedPath && item.second; };
    if (failed && s.failed && std::any_of(done.begin(), done.end(), reported))
        s.failed(full ? i18n::tr("The browser's storage is full; %s was not kept", failedPath)
                      : i18n::tr("Cannot create file %s", failedPath));
    if (!s.waiting.empty())
        startFlush();
    else if (s.reloadWhenKept)
        kobrlin_page_reload();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kobrlin_store_refreshed()
{
    if (KeptFiles* kept = storage().kept)
        kept->refresh();
}

std::vector<std::string> keptFilePaths()
{
    std::vector<std::string> paths;
    for (const auto& [path, kind] : kKeptFiles)
        paths.emplace_back(path);
    return paths;
}

void loadStorage(std::function<void(bool stored)> ready)
{
    storage().ready = std::move(ready);
    std::string names;
    for (const auto& [path, kind] : kKeptFiles)
        names += (names.empty() ? "" : "/") + keptName(path);
    kobrlin_store_open(names.c_str(), kStoreWaitMs, static_cast<int>(kMaxKeptBytes));
}

void KeptFiles::restore(bool stored)
{
    Storage& s = storage();
    for (const std::string& path : paths_) {
        if (stored) {
            const int status = kobrlin_store_status(keptName(path).c_str());
            const std::optional<std::string> kept = status == 1 ? contents(keptPath(path)) : std::nullopt;
            if (kept && usable(path, *kept)) {
                std::error_code ec;
                fs::copy_file(keptPath(path), path, fs::copy_options::overwrite_existing, ec);
            } else if (status == 0) {
                // A first visit: the shipped record is kept from now on.
                if (contents(path))
                    s.waiting.emplace_back(path, false);
            } else {
                // As a damaged file on the desktop: said once; the shipped file plays, and the
                // next save replaces the entry.
                showErrorDialog(
                    errorBoxText(i18n::tr("The kept copy of %s is damaged; the next record replaces it", path)));
            }
        }
        seen_[path] = contents(path);
    }
    if (!s.waiting.empty() && !s.flushing)
        startFlush();
}

void KeptFiles::adopt(const std::string& path, std::string bytes)
{
    seen_[path] = std::move(bytes);
}

void KeptFiles::refresh()
{
    // This tab's own saves first: what they changed is queued, and so not overwritten below.
    keepChanges();
    const Storage& s = storage();
    for (const std::string& path : paths_) {
        // A save of this tab's own still on its way is newer than what the store holds.
        const auto mine = [&](const auto& item) { return item.first == path; };
        if (std::any_of(s.waiting.begin(), s.waiting.end(), mine) ||
            std::any_of(s.inFlight.begin(), s.inFlight.end(), mine))
            continue;
        if (kobrlin_store_status(keptName(path).c_str()) != 1)
            continue;
        std::optional<std::string> kept = contents(keptPath(path));
        if (!kept || !usable(path, *kept) || kept == seen_[path])
            continue;
        std::error_code ec;
        fs::copy_file(keptPath(path), path, fs::copy_options::overwrite_existing, ec);
        if (ec)
            continue;
        seen_[path] = std::move(kept);
        if (replaced_)
            replaced_(path);
    }
}

KeptFiles::KeptFiles(std::vector<std::string> paths, std::function<void(const std::string& path)> failed)
    : paths_(std::move(paths))
{
    storage().failed = std::move(failed);
    storage().kept = this;
}

KeptFiles::~KeptFiles()
{
    if (storage().kept == this)
        storage().kept = nullptr;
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
        if (!s.available) {
            // No store: the player hears it once, at the first record that cannot be kept; the
            // kept rounds follow the record quietly.
            if (path == data::kHighScorePath && !std::exchange(s.toldLost, true))
                showErrorDialog(
                    errorBoxText(i18n::tr("Records cannot be kept: the browser's storage does not answer")));
            continue;
        }
        s.waiting.emplace_back(path, true);
        changed = true;
    }
    if (changed && !s.flushing)
        startFlush();
}

void startAgainIn(const std::string& languageCode)
{
    Storage& s = storage();
    kobrlin_page_keep_language(languageCode.c_str());
    s.reloadWhenKept = true;
    if (s.kept)
        s.kept->keepChanges();
    if (!s.flushing)
        kobrlin_page_reload(); // nothing on its way to the store (or no store at all)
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

double chosenSeed()
{
    return kobrlin_page_seed();
}

ShareResult share(const std::string& text)
{
    switch (kobrlin_page_share(text.c_str())) {
    case 2: return ShareResult::offered;
    case 1: return ShareResult::copied;
    default: return ShareResult::none;
    }
}

std::string pageAddress(bool fragment)
{
    char buffer[1024];
    return kobrlin_page_address(fragment ? 1 : 0, buffer, sizeof buffer) > 0 ? std::string(buffer) : std::string();
}

void nameBoxFocused(bool focused)
{
    kobrlin_page_name_box_focused(focused ? 1 : 0);
}

std::string nameFieldText()
{
    char buffer[256]; // 15 characters of Windows-1250 are at most 45 bytes of UTF-8
    const int n = kobrlin_page_name_field(buffer, static_cast<int>(sizeof buffer));
    return std::string(buffer, static_cast<size_t>(std::max(0, n)));
}

void languageChosen(const std::string& code)
{
    kobrlin_page_language_chosen(code.c_str());
}

void gameEnded()
{
    kobrlin_page_game_ended();
}

} // namespace kobrlin::platform::web
