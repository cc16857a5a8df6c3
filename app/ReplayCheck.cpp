/*
 * Reads replay files and plays a replay through a complete GameWindow whose services show nothing.
 * playInWindow refuses an unusable start, seeds the window from the replay, advances it to the
 * recorded end in one call, and gives the end time, the first error and the final state to
 * checkReplayEnd for the result.
 */
#include "app/ReplayCheck.h"

#include "app/GameWindow.h"
#include "assets/DataFile.h"
#include "base/GameError.h"
#include "game/RoundStart.h"
#include "ui/Text.h"

namespace kobrlin {

namespace {

// Nothing to show and nothing to open: a round checked headless only has its errors to tell.
class QuietServices final : public Services {
public:
    void showError(const std::string& text) override
    {
        // The first error is kept and later ones do not overwrite it, so the result carries the
        // one that came first.
        if (error.empty())
            error = text;
    }
    void openUrl(const std::string&) override {}
    void requestClose() override {}
    void setTextInput(bool) override {}
    void setCursor(const std::optional<CursorImage>&) override {}
    void presentPlayfield(const render::Surface&) override {}

    std::string error;
};

} // namespace

std::string readReplayFile(const std::string& path)
{
    std::string bytes;
    switch (readDataFile(path, kMaxReplayBytes, bytes)) {
    case DataFileStatus::ok: return bytes;
    case DataFileStatus::notAFile: throw GameError(path + " is not a file");
    case DataFileStatus::tooLarge:
        throw GameError(path + ": the replay is larger than " + std::to_string(kMaxReplayBytes / 1024) + " KB");
    case DataFileStatus::cannotOpen:
    case DataFileStatus::readError: break;
    }
    // A file that cannot be opened and one that fails while being read both end here with the same
    // message.
    throw GameError("cannot read " + path);
}

ReplayResult playInWindow(const Catalogue& catalogue, const Replay& replay)
{
    if (const std::optional<std::string> why = whyNotARoundStart(replay))
        throw GameError(*why);
    QuietServices services;
    ui::NullTextRasterizer text;
    // No create(): the round needs no cursor, font or record, and no frame is composed.
    GameWindow window(catalogue, services, text, nullptr, replay.seed);
    window.playReplay(replay, ReplayPurpose::viewer);
    if (!window.replaying())
        throw GameError("the replay could not be started");
    // The replay counts from its own start, the window from its own clock, so times are shifted by
    // origin on the way in and back out. With origin 500 and endAt 2000 the window runs to 2500,
    // and an end at 2300 is passed on as 1800.
    const Micros origin = window.timers().now();
    window.advanceTo(origin + replay.endAt);
    std::optional<Micros> ended = window.replayEndedAt();
    // A playback that is no longer running has its end time discarded, and the check is then told
    // that the round did not end.
    if (!window.replaying())
        ended.reset();
    return checkReplayEnd(replay, ended ? std::optional<Micros>(*ended - origin) : std::nullopt, services.error,
                          window.state());
}

} // namespace kobrlin
