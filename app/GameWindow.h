#pragma once
// The game's one window object: owns the round engine, the control tree, the screen stack and
// the units below, and reaches the platform only through Services, the text rasterizer and the
// audio system. The game and the scenario runner drive the same object. Window thread only.
// What it does itself, and nothing more:
//   1. the error boundary and the window's life (created, shown, active, closed);
//   2. the round's host: the rules' events into screens and controls, sounds, the recording,
//      the shared round's seed and result, the clock's steps;
//   3. the screens' context: the moves between screens (panels, pause, leaving, the dialog);
//   4. the player's settings taking effect;
//   5. what the platform asks of it (the frame and its plan, the round's state, a replay to
//      play), answered from the units;
//   6. the wiring of the units it routes to: the input (WindowInput), the replays
//      (WindowReplay), the picture (WindowFrames), the kept rounds and the demo (KeptRounds);
//   7. the shared tables' rounds watched and shared (app/WindowShared.cpp, on RoundWatch and
//      ShareLine).
//
// Every handler runs inside an error boundary: any exception stops that handler, its message
// (cut to a readable length) goes to Services::showError once and the program goes on.
#include "app/DailyRound.h"
#include "app/HighScores.h"
#include "app/HoverTwins.h"
#include "app/KeptRounds.h"
#include "app/KeyNavigation.h"
#include "app/MenuPanels.h"
#include "app/MusicSwitch.h"
#include "app/NameBox.h"
#include "app/Ports.h"
#include "app/ReplayPlayback.h"
#include "app/RoundArchive.h"
#include "app/RoundRecorder.h"
#include "app/RoundWatch.h"
#include "app/ScreenSet.h"
#include "app/Screens.h"
#include "app/SettingsPanel.h"
#include "app/SharedRound.h"
#include "app/WindowFrames.h"
#include "app/WindowInput.h"
#include "app/WindowLayers.h"
#include "app/WindowReplay.h"
#include "assets/Catalogue.h"
#include "audio/AudioSystem.h"
#include "base/GameError.h"
#include "game/GameState.h"
#include "game/Replay.h"
#include "game/RoundEngine.h"
#include "game/Timers.h"
#include "ui/Buttons.h"
#include "ui/Controls.h"
#include "ui/Text.h"

#include <functional>
#include <memory>
#include <optional>

namespace kobrlin {

// Every round the player plays is recorded from its start (the generator, the round variables,
// the timers' phases) with each input that reaches the window during it, on the timer clock;
// a replay feeds those inputs back at their times, stepping the timers in steps short enough
// that none is dropped except where the recording says the clock jumped.
class GameWindow : private RoundListener,
                   private ScreenContext,
                   private InputHost,
                   private ReplayStage,
                   private FrameSource,
                   private RoundsHost {
public:
    // audio may be null (no sound at all); seed is the random generator's seed.
    GameWindow(const Catalogue& catalogue, Services& services, ui::TextRasterizer& text, audio::AudioSystem* audio,
               uint32_t seed);
    ~GameWindow() override;

    // create: cursor, font, start values. Runs once, right after construction.
    void create();
    // The window is shown for the first time: the playfield surface is set up, unless the
    // platform could not make it (then `failure` is the message to report, once).
    void windowShown(const std::string& failure = {});
    // Activation changes; the first activation starts the music.
    void setActive(bool active);
    // A close request, from the system or the exit button: close.
    void close();
    bool closed() const { return closed_; }

    // Input, in window client pixels.
    void mouseMove(int x, int y) { input_.mouseMove(x, y); }
    void mouseDown(int x, int y) { input_.mouseDown(x, y); }
    void mouseUp(int x, int y) { input_.mouseUp(x, y); }
    void keyDown(int virtualKey) { input_.keyDown(virtualKey); }
    // A key from a game controller (GamepadKeys' virtual keys): as the keyboard's, except while
    // the name box holds the focus, where the D-pad turns and moves through letters.
    void padKey(int virtualKey) { input_.padKey(virtualKey); }
    void textInput(const std::string& utf8) { input_.textInput(utf8); }

    // Delivers the timer ticks due up to `now` (microseconds since window creation).
    void advanceTo(Micros now);
    // Delivers only the earliest tick due by `now`; false when none is due.
    bool deliverNextTick(Micros now);
    std::optional<Micros> nextTimerDue() const;
    // One frame is wanted per display refresh while this holds; a paused round's frame stands.
    bool renderTickRunning() const { return engine_.renderTick() && active_ && !engine_.paused(); }
    // The render tick, composeFrame.
    void renderFrame();

    // The window's layers, repainted when stale, and what the platform presents of them.
    const Image& underLayer() { return frames_.under(); }
    const Image& overLayer() { return frames_.over(); }
    uint64_t layersRevision() const { return frames_.revision(); }
    FramePlan framePlan() const { return planFrame(controls_, hintShown(), hasPlayfield(), paused(), replaying()); }
    // The frame as it stands (plan, layers, the playfield's last frame) and what changed since
    // the last call.
    ui::FrameSnapshot takeFrame() { return frames_.take(framePlan()); }

    const GameState& state() const { return engine_.state(); }
    const TimerEngine& timers() const { return engine_.timers(); }
    bool renderTickEnabled() const { return engine_.renderTick(); }
    const ui::ControlTree& controls() const { return controls_; }
    // The shared top ten's card lies over the partner's logo while the high-score panel is open.
    // Its caption turns its pages.
    bool underSharedCard(int x, int y) const
    {
        return shared_.connected() && controls_.isShown(ui::ControlId::recordPanel) &&
               ui::kSharedTableRect.contains(x, y) && !ui::kSharedCaptionRect.contains(x, y);
    }
    bool hasPlayfield() const { return frames_.playfield() != nullptr; }
    bool hintShown() const { return hover_.hintShown(); }
    bool onGameScreen() const { return screens_.bottomId() == ScreenId::round; }
    ScreenId screenInFront() const { return screens_.topId(); }
    // A round is being played: the game screen with no game-over dialog and the render tick on.
    bool roundRunning() const { return screens_.topId() == ScreenId::round && engine_.renderTick(); }
    bool paused() const override { return engine_.paused(); }
    // The control the keys' highlight is on, -1 for none.
    int highlighted() const override { return keys_.highlighted().value_or(-1); }
    // The settings card as it shows now, for a page that draws it again.
    ui::SettingsView settingsView() const { return settingsPanel_.view(-1); }
    // The music switch as remembered from an earlier run; before the first activation.
    void setMusicSwitch(bool on) { music_.setRemembered(on); }
    bool musicSwitchOn() const { return music_.on(); }
    // The music switch as the M key turns it: exactly a click on the switch's top picture.
    void toggleMusicSwitch() override;
    // The player has touched the screen (a phone, a tablet): the help speaks of taps from now on.
    void touchSeen()
    {
        panels_.touchSeen();
        frames_.pauseChanged(); // a pause sign up now names the touch button
    }
    // The player's volumes and turn keys, as remembered from an earlier run (the settings card
    // beside the help panel changes them; Services::playerSettingsChanged says so).
    void setPlayerSettings(const PlayerSettings& settings);
    const PlayerSettings& playerSettings() const { return settingsPanel_.settings(); }

    // Plays a recorded round on the game screen, from the menu or one of its panels (elsewhere
    // nothing happens). The player's input does not reach the round; at its end (after a short
    // hold on the last frame) or when stopped, the window is back where it was: the menu, the
    // panel, the round variables and the generator as they were. A replay opens no dialog and
    // records nothing.
    void playReplay(const Replay& replay, ReplayPurpose purpose) override;
    bool replaying() const { return replay_.active(); }
    std::optional<ReplayPurpose> replayPurpose() const override { return replay_.purpose(); }
    void stopReplay() { replay_.stop(); }
    // A round (or a panel) the player asked for waits for the files that come after start-up.
    bool waitingForFiles() const { return static_cast<bool>(waiting_); }
    // The host has put more of them in the catalogue: what waited for them runs once all are in.
    void filesArrived();
    // The replay's round has ended: when, on the timer clock (the result is in state() until
    // the replay stops).
    std::optional<Micros> replayEndedAt() const { return replay_.endedAt(); }
    // The last round the player finished, as recorded.
    const std::optional<Replay>& lastRound() const { return lastRound_; }
    // The next round the player starts deals its gifts from this seed (a score server's).
    void setNextRoundSeed(uint32_t seed) { nextRoundSeed_ = seed; }
    // The shared high-score table (app/SharedRound.h); null, the default, for none. It must
    // outlive the window.
    void connectSharedScores(SharedScores* scores)
    {
        shared_.connect(scores);
        daily_.connect(scores);
    }
    // The shared table's one line for the player (the menu shows it a few seconds); empty: none.
    const std::string& sharedScoreNews() const { return shared_.news(); }
    // The shared card's rows as the high-score panel shows them beside the local table: the top
    // ten, or the day's board its page turned to.
    const std::vector<ui::SharedTableRow>& sharedTable() const { return shared_.pageRows(); }
    // Plays round `id` of the shared tables (app/WindowShared.cpp), the one call for any board's
    // row: fetched, verified headless (ending with `score`, when given: the score its row shows)
    // and played as a top-ten row's round, writing nothing; a bad one is one line on the menu.
    // `thenPractice`: its gifts are offered after it as a practice round, never sent (the page's
    // #round= link).
    void watchSharedRound(const std::string& id, std::optional<int32_t> score = std::nullopt,
                          bool thenPractice = false);
    bool watchingSharedRound() const { return watch_.waiting(); }
    // The link base a shared round's link watches it from (empty: nothing to share).
    void setShareBase(std::string base) { shareBase_ = std::move(base); }
    // The share of the last round the server accepted, to Services::shareText; false when
    // there is none (no round accepted since the last start, or no link base).
    bool shareRound();
    bool canShare() const { return shared_.shareable().has_value() && !shareBase_.empty(); }
    // The next round the player starts is a watched link's gifts, as practice.
    bool practiceAhead() const { return shared_.practiceAhead(); }
    // Where a tap or a click shares (the menu's line while it offers the share), for the page's
    // touch targets; empty while there is nothing to share.
    std::optional<ui::ScreenRect> shareSpot() const;

    // The kept rounds (app/KeptRounds.h): the last name typed for a record, as
    // remembered from an earlier run (empty: none yet), which rounds outside the record take
    // in the top ten; the demo after 30 s idle on the menu, when enabled (the game enables it,
    // the scenario runner only on request).
    void setLastName(const std::string& name) { rounds_.archive().setLastName(name); }
    const std::string& lastName() const { return rounds_.archive().lastName(); }
    void setDemoEnabled(bool enabled) { rounds_.setDemoEnabled(enabled, engine_.now()); }
    // The host's clock as the events of a step arrive: the timers' clock moves on only after
    // them, and may have stood still meanwhile (nothing due, a tab behind another), so an
    // input's time for the demo's half minute is the later of the two.
    void setInputClock(Micros now) { inputClock_ = now; }
    RoundArchive& archive() override { return rounds_.archive(); }
    // The day's round (app/GameWindowDaily.cpp): its kept days, and the shared card's page.
    DailyRound& daily() { return daily_; }
    const SharedRound& sharedRound() const { return shared_; }
    // The running round is the day's (its day), else none.
    const std::optional<std::string>& dailyRoundDay() const { return dailyDay_; }

private:
    // RoundListener
    void playSound(SoundId sound) override;
    void renderTickChanged(bool running) override;
    void happened(RoundEvent event) override;
    void lifeLost(int32_t lives) override;
    void kicked(KickDirection house, int32_t points) override;
    void otherTimerDue(TimerId id) override;
    void tickFailed(std::exception_ptr error) override
    {
        guarded([&] { std::rethrow_exception(error); });
    }
    // InputHost
    void inputArrived() override { rounds_.inputArrived(std::max(engine_.now(), inputClock_)); }
    void record(ReplayInputKind kind, int32_t a, int32_t b, const std::string& text) override
    {
        recorder_.input(engine_.now(), kind, a, b, text);
    }
    int roundKey(int virtualKey) override;
    void screenKey(int virtualKey) override;
    bool dialogOnTop() const override { return screens_.topId() == ScreenId::gameOver; }
    bool covered(int x, int y) const override { return underSharedCard(x, y); }
    bool clickTaken(int x, int y) override;
    // ReplayStage
    void pauseShown(bool paused) override;
    void pauseLeft() override { frames_.pauseChanged(); }
    void deliver(const ReplayInput& input) override { input_.replayed(input); }
    void replayEnded() override;

    // The shared tables' rounds (app/WindowShared.cpp): a watched round come back, a row or the
    // share line clicked.
    void pollWatch(Micros now);
    bool sharedRowClicked(int x, int y);
    bool shareSpotClicked(int x, int y);

    // The player's round (not a replay's) has started: its seed (the shared table's, or one
    // set for it) and its recording from the start; it has finished, at the dialog's opening.
    void playerRoundStarted();
    void roundFinished(const Replay& replay);
    // ScreenContext
    RoundEngine& round() override { return engine_; }
    Services& services() override { return services_; }
    KeyNavigation& keys() override { return keys_; }
    NameBox& nameBox() override { return nameBox_; }
    HighScores& highScores() override { return highScores_; }
    MusicSwitch& music() override { return music_; }
    ui::ControlTree& controlTree() override { return controls_; }
    void showError(const std::string& text) override { services_.showError(errorBoxText(text)); }
    void guarded(const std::function<void()>& handler) override;
    void runAction(ui::Action action) override;
    void leaveRound() override;
    void menuKey(int virtualKey) override { allScreens_[ScreenId::menu].key(virtualKey); }
    void showControl(ui::ControlId control, bool shown);
    void togglePause() override;

    void togglePanel(MenuPanel panel) override;
    SettingsPanel& settingsCard() override { return settingsPanel_; }
    void playerSettingsChanged() override;
    void applyPlayerSettings();
    // The language chosen on the settings card, spoken at once where the platform can.
    void speakChosenLanguage();
    // The help panel's two pages: the help text, or the keys card. A lit page button stays lit
    // as the other page's button under the pointer.
    void showHelpPage(bool keys) override { panels_.showHelpPage(keys); }
    void closePanel(MenuPanel panel) override;
    // The panel screens follow the panels: at most one, on the menu.
    void panelsChanged();
    void closeDialogToMenu() override;

    // KeptRounds
    void recordNamed(const std::string& name) override { rounds_.recordNamed(name); }
    void playTopTenRound(size_t rank) override { rounds_.playTopTenRound(rank); }
    void showHighScores() override { rounds_.showHighScores(); }
    void whenFilesIn(std::function<void()> action) override;
    // Not for a window in the background (another program's, another tab in front): its half
    // minute starts when it comes back; nor before the round's files are in (it plays once they
    // are), nor while the player's own ask waits for them.
    bool demoMayStart() const override
    {
        return active_ && !replaying() && screens_.bottomId() == ScreenId::menu && catalogue_.complete() && !waiting_;
    }
    // The day's round (app/GameWindowDaily.cpp).
    void startDailyRound() override;
    void nextBoardPage() override;
    // A round of the player's starts: the day's, when that is what was asked for.
    void dealRound();
    void dailyRoundEnded(int32_t score);
    void showDailyLines();

    const Catalogue& catalogue_;
    Services& services_;
    ui::TextRasterizer& text_;
    audio::AudioSystem* audio_;

    RoundEngine engine_;
    ui::ControlTree controls_;
    HoverTwins hover_{controls_, engine_.timers()};
    NameBox nameBox_{controls_, services_};
    SharedRound shared_{nameBox_, [this] { return rounds_.archive().unnamedName(); }};
    DailyRound daily_;
    bool dailyAsked_ = false;             // the next round to start is the day's
    std::optional<std::string> dailyDay_; // the running round's day, when it is the day's
    uint64_t dailyLinesRevision_ = 0;     // the menu's lines as last shown
    bool recordPanelWasOpen_ = false;
    MenuPanels panels_{controls_};
    SettingsPanel settingsPanel_;
    MusicSwitch music_{controls_, services_, audio_};
    KeyNavigation keys_{controls_,
                        nameBox_,
                        {[this] { playSound(SoundId::hover); },
                         [this](ui::ControlId twin) { runAction(ui::clickAction(twin)); },
                         [this] { return screens_.topId() == ScreenId::gameOver; }}};
    HighScores highScores_;
    WindowFrames frames_{*this, {hover_, nameBox_, shared_, settingsPanel_, panels_}, controls_, services_, catalogue_,
                         text_};
    KeptRounds rounds_{*this, services_, controls_, highScores_, catalogue_};
    std::function<void()> waiting_; // what waits for the round's files
    Micros inputClock_ = 0;

    ScreenSet allScreens_{*this};
    // The window opens on the menu.
    ScreenStack screens_{allScreens_[ScreenId::menu]};

    RoundRecorder recorder_;
    WindowReplay replay_{*this, engine_, controls_, panels_, keys_};
    WindowInput input_{*this, services_, controls_, hover_, keys_, nameBox_, replay_};
    std::optional<Replay> lastRound_;
    std::optional<uint32_t> nextRoundSeed_;
    RoundKicks roundKicks_; // the player's round's, for its share
    RoundWatch watch_;
    std::optional<uint32_t> practiceSeed_; // a watched link's gifts, offered once it ends
    std::string shareBase_;

    bool active_ = false;
    bool activatedOnce_ = false;
    bool shownOnce_ = false;
    bool closed_ = false;
};

} // namespace kobrlin
