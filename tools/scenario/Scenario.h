#pragma once
// The scenario runner: plays a script against the real window object on a virtual clock, with
// no screen and no sound device, and prints what happens. Single-threaded.
#include "app/GameWindow.h"
#include "app/Ports.h"

#include <istream>
#include <ostream>
#include <string>

namespace kobrlin::scenario {

class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An `expect` that did not hold; its line has been printed.
class ExpectFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Runner : private Services {
public:
    Runner(const Catalogue& catalogue, ui::TextRasterizer& text, audio::AudioSystem* audio, uint32_t seed,
           std::ostream& out);
    // A catalogue the runner may change: a language the player chooses on the settings card is
    // spoken at once, as on the desktop (with a fixed one the choice is only kept).
    Runner(Catalogue& catalogue, ui::TextRasterizer& text, audio::AudioSystem* audio, uint32_t seed, std::ostream& out)
        : Runner(static_cast<const Catalogue&>(catalogue), text, audio, seed, out)
    {
        speaking_ = &catalogue;
    }
    // Runs the script to its end or to the window's close. Throws ParseError (with the line
    // number) for a line it cannot parse, ExpectFailed for an `expect` that did not hold,
    // std::runtime_error for other failures.
    void run(std::istream& script);
    // One script line, for programs that drive the game themselves (the bot, tests).
    void execute(const std::string& line) { command(line, 0); }
    const GameState& state() const { return gameWindow_.state(); }
    const GameWindow& window() const { return gameWindow_; }
    // For input the script language has no words for (a controller's buttons).
    GameWindow& window() { return gameWindow_; }
    Micros now() const { return now_; }
    bool finished() const { return finished_; }
    // The whole client area as it would be on screen, and the round's state when the
    // playfield shown there was composed.
    Image screen();
    const GameState& lastFrameState() const { return lastFrameState_; }

private:
    // Services
    void showError(const std::string& text) override;
    void openUrl(const std::string& url) override;
    void requestClose() override;
    void setTextInput(bool) override {}
    void setCursor(const std::optional<CursorImage>&) override {}
    void presentPlayfield(const render::Surface& surface) override;
    void soundStarted(SoundId sound) override;
    void musicRequested(bool start) override;
    bool speak(i18n::Language language) override;
    ShareResult shareText(const std::string& text) override;
    void logLine(const std::string& text) override;

    void command(const std::string& line, int lineNumber);
    // Lets virtual time pass to `target`, delivering timer ticks and frames in time order;
    // `check` runs after every event and stops the wait when it returns true.
    bool passTime(Micros target, const std::function<bool()>& check);
    void printState();
    void printTimers();
    void screenshot(const std::string& path);
    void close();
    int64_t field(const std::string& name, int lineNumber) const;
    std::ostream& line();

    GameWindow gameWindow_;
    Catalogue* speaking_ = nullptr;
    std::ostream& out_;
    Micros now_ = 0;
    int64_t frameIndex_ = 0; // frames fall on a 60 Hz grid
    GameState lastFrameState_;
    bool closeRequested_ = false;
    bool finished_ = false;
};

} // namespace kobrlin::scenario
