#pragma once
// The game's page in a web browser (WebAssembly builds only): what the desktop gets from the
// window system, the browser gets from the page around the canvas (web/index.html), which keeps
// its half in `Module.kobrlin`. Main thread only; the browser has no other for us.
//
// Storage: the files the game writes under data/ live in memory, which a reload forgets; they are
// kept in the browser's IndexedDB under /persist. At start the kept copies replace the shipped
// ones; after a file changes it is copied there and the database is flushed.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kobrlin::platform::web {

// Mounts the kept files and reads them from IndexedDB, then calls ready (from a later browser
// task). A browser without storage still starts the game: ready(false), with the shipped files.
void loadStorage(std::function<void(bool stored)> ready);

// The files under data/ that the game may write, copied to and from /persist.
class KeptFiles {
public:
    // failed hears the path of a file that could not be kept, later, from the browser's task.
    KeptFiles(std::vector<std::string> paths, std::function<void(const std::string& path)> failed);
    // Replaces each shipped file by its kept copy; a file never kept before (a first visit) is
    // kept now, so the record is there from the first start on. stored: loadStorage's answer.
    void restore(bool stored);
    // Keeps every file that changed since the last call; cheap enough for every frame.
    void keepChanges();

private:
    bool keep(const std::string& path);

    std::vector<std::string> paths_;
    // Each file's bytes when last looked at (none: missing or unreadable). The bytes, not a size
    // and time: the browser's file times have whole seconds, and a record rarely changes size.
    std::map<std::string, std::optional<std::string>> seen_;
};

// The page's half.
void showErrorDialog(const std::string& text); // the game's error box, over the canvas
bool errorDialogOpen();
bool soundAllowed(); // after the player's first click or key on the page
void openInNewTab(const std::string& url);
void toggleFullscreen();
void gameEnded(); // EXIT: the thanks screen

} // namespace kobrlin::platform::web
