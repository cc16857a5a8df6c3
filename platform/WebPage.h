#pragma once
// The game's page in a web browser (WebAssembly builds only): what the desktop gets from the
// window system, the browser gets from the page around the canvas (web/index.html), which keeps
// its half in `Module.kobrlin`. Main thread only; the browser has no other for us.
//
// Storage: the files the game writes under data/ live in memory, which a reload forgets; they are
// kept in the browser's IndexedDB. At start the kept copies replace the shipped ones; in the
// frame a file changes it is stored again, merged with what the store holds (mergeKeptCopies)
// in one transaction, so two tabs saving at once both keep their rounds and the higher record.
// Another tab's save, or this tab coming back to the front, reads the store again, so that a
// round ends against the record as it is stored now, as the desktop reads its file. A damaged entry is reported once
// and replaced by the next save; a store that does not answer within a few seconds leaves the game with the shipped
// files.
#include "app/Ports.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kobrlin::platform::web {

// Opens the store and reads the kept files, then calls ready (from a later browser task). A
// browser without storage, or whose storage never answers, still starts the game: ready(false),
// with the shipped files.
void loadStorage(std::function<void(bool stored)> ready);
// Every file the page keeps in the store: the record, the kept rounds, the settings.
std::vector<std::string> keptFilePaths();

// The files under data/ that the game may write, copied to and from /persist.
class KeptFiles {
public:
    // failed hears what could not be kept (a message naming the file), later, from the browser's task.
    KeptFiles(std::vector<std::string> paths, std::function<void(const std::string& message)> failed);
    ~KeptFiles();
    KeptFiles(const KeptFiles&) = delete;
    KeptFiles& operator=(const KeptFiles&) = delete;
    // Replaces each shipped file by its kept copy; a file never kept before (a first visit) is
    // kept now, so the record is there from the first start on. stored: loadStorage's answer.
    void restore(bool stored);
    // Keeps every file that changed since the last call; cheap enough for every frame.
    void keepChanges();
    // The store changed under us (another tab saved): its whole entries replace the files this
    // tab has no save of its own waiting for.
    void refresh();
    // A merge with the store made `bytes` this tab's copy of `path`: nothing new to keep.
    void adopt(const std::string& path, std::string bytes);
    // Hears each file refresh() replaced with another tab's copy.
    void onReplaced(std::function<void(const std::string& path)> replaced) { replaced_ = std::move(replaced); }

private:
    std::vector<std::string> paths_;
    // Each file's bytes when last looked at (none: missing or unreadable). The bytes, not a size
    // and time: the browser's file times have whole seconds, and a record rarely changes size.
    std::map<std::string, std::optional<std::string>> seen_;
    std::function<void(const std::string& path)> replaced_;
};

// The player chose another language: the page loads again in it (its pictures are that
// language's only) once the settings and every other changed file are kept.
void startAgainIn(const std::string& languageCode);

// The page's half.
void showErrorDialog(const std::string& text); // the game's error box, over the canvas
bool errorDialogOpen();
bool soundAllowed(); // after the player's first click or key on the page
void openInNewTab(const std::string& url);
void toggleFullscreen();
void gameEnded(); // EXIT: the thanks screen
// The game has started in this language: the page brings its files (the pictures of that
// language only) and says when they are in (kobrlin_files_arrived), the menu's first.
void languageChosen(const std::string& code);
// The page's ?seed=N (to play a round again as the scenario runner's --seed does), -1 without.
double chosenSeed();
// The phone's share sheet, else the clipboard.
ShareResult share(const std::string& text);
// The page's address without what follows its '#' (fragment false), or just that, '#' first.
std::string pageAddress(bool fragment);
void nameBoxFocused(bool focused); // the page's own field follows the game's name box
std::string nameFieldText();       // what the page's name field holds (UTF-8)

} // namespace kobrlin::platform::web
