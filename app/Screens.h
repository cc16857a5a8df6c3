#pragma once
// The window's screens as objects: the menu, each of its three panels, the round, the pause and
// the game-over dialog. GameWindow holds them in a ScreenStack: the screen on top takes the
// keys. A screen's buttons are its own wherever they are clicked (the menu's stay clickable
// beside an open panel, the round's head-up row beside the dialog), so a click goes to the
// screen that owns its action. Which screen is up is the stack's alone, never worked out from
// what the controls show. Each screen is one file (app/*Screen.cpp) with its row in ScreenSet and
// its layout rows in ui/Controls.cpp; it reaches the window only through ScreenContext. Window
// thread only.
#include "app/MenuPanels.h"
#include "base/AssetIds.h"
#include "ui/Buttons.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kobrlin {

class HighScores;
class KeyNavigation;
class MusicSwitch;
class NameBox;
class RoundArchive;
class RoundEngine;
class Services;
class SettingsPanel;

// What a screen may ask of the window around it: the round, the units it shares with the other
// screens and the window's few moves between screens. GameWindow is the one implementation.
class ScreenContext {
public:
    virtual RoundEngine& round() = 0;
    virtual Services& services() = 0;
    virtual KeyNavigation& keys() = 0;
    virtual NameBox& nameBox() = 0;
    virtual HighScores& highScores() = 0;
    virtual MusicSwitch& music() = 0;
    virtual RoundArchive& archive() = 0;
    virtual ui::ControlTree& controlTree() = 0;
    virtual void playSound(SoundId sound) = 0;
    // Runs `handler` inside the window's error boundary; shows an error's text as it would.
    virtual void guarded(const std::function<void()>& handler) = 0;
    virtual void showError(const std::string& text) = 0;
    // A button's action, as a click on it.
    virtual void runAction(ui::Action action) = 0;
    virtual void togglePause() = 0;
    virtual void toggleMusicSwitch() = 0;
    // From a running or paused round back to the menu.
    virtual void leaveRound() = 0;
    // The menu's keys (its panels take the same).
    virtual void menuKey(int virtualKey) = 0;
    virtual void togglePanel(MenuPanel panel) = 0;
    virtual void closePanel(MenuPanel panel) = 0;
    // The high-score panel's record lines and top ten, as they stand in the files now.
    virtual void showHighScores() = 0;
    virtual void showHelpPage(bool keys) = 0;
    // The settings card beside the help; its volumes and keys take effect and are kept once
    // playerSettingsChanged says they changed.
    virtual SettingsPanel& settingsCard() = 0;
    virtual void playerSettingsChanged() = 0;
    virtual void playTopTenRound(size_t rank) = 0;
    // The day's round starts (app/DailyRound.h); the shared card turns to its next page.
    virtual void startDailyRound() = 0;
    virtual void nextBoardPage() = 0;
    // Runs `action` now when the round's files are in (always, where all are built in), else
    // once they are; a later ask takes the place of one still waiting.
    virtual void whenFilesIn(std::function<void()> action) = 0;
    // The game-over dialog closes to the menu; `recordName` is the name OK saved a record with.
    virtual void closeDialogToMenu() = 0;
    virtual void recordNamed(const std::string& name) = 0;

protected:
    ~ScreenContext() = default;
};

enum class ScreenId { menu, helpPanel, recordPanel, linksPanel, round, pause, gameOver };
constexpr size_t kScreenCount = static_cast<size_t>(ScreenId::gameOver) + 1;

class Screen {
public:
    explicit Screen(ScreenContext& window) : window_(window) {}
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    virtual ScreenId id() const = 0;
    // A key while this screen is on top. F10 and F11 are the window's and never come here.
    virtual void key(int virtualKey) = 0;
    // The actions of this screen's buttons, and what each does.
    virtual std::span<const ui::Action> actions() const { return {}; }
    virtual void act(ui::Action /*action*/) {}

protected:
    ScreenContext& window_;
};

// Invariant: never empty; the menu or the round lies at the bottom, and a screen is in it at
// most once.
class ScreenStack {
public:
    explicit ScreenStack(Screen& bottom) : screens_{&bottom} {}
    Screen& top() const { return *screens_.back(); }
    ScreenId topId() const { return top().id(); }
    ScreenId bottomId() const { return screens_.front()->id(); }
    bool has(ScreenId id) const;
    // `screen` on top of the others; nothing when it is already in the stack.
    void push(Screen& screen);
    // Closes `id` and every screen above it; never the bottom.
    void close(ScreenId id);
    // `screen` alone.
    void reset(Screen& screen) { screens_.assign(1, &screen); }

private:
    std::vector<Screen*> screens_;
};

// The menu: its buttons, the logo's link; the keys' highlight through its buttons.
class MenuScreen final : public Screen {
public:
    using Screen::Screen;
    ScreenId id() const override { return ScreenId::menu; }
    void key(int virtualKey) override;
    std::span<const ui::Action> actions() const override;
    void act(ui::Action action) override;
};

// One of the menu's panels beside the menu card (help, high score, links): its OK and links.
class PanelScreen final : public Screen {
public:
    PanelScreen(ScreenContext& window, MenuPanel panel) : Screen(window), panel_(panel) {}
    ScreenId id() const override;
    MenuPanel panel() const { return panel_; }
    void key(int virtualKey) override;
    std::span<const ui::Action> actions() const override;
    void act(ui::Action action) override;

private:
    MenuPanel panel_;
};

// The round being played: the arrows turn Santa; the head-up row's buttons (menu, speed, music).
class PlayScreen final : public Screen {
public:
    using Screen::Screen;
    ScreenId id() const override { return ScreenId::round; }
    void key(int virtualKey) override;
    std::span<const ui::Action> actions() const override;
    void act(ui::Action action) override;
};

// The paused round: P (or Pause, or the pad's Start) resumes, Escape leaves for the menu.
class PauseScreen final : public Screen {
public:
    using Screen::Screen;
    ScreenId id() const override { return ScreenId::pause; }
    void key(int virtualKey) override;
};

// The game-over dialog: the name box, OK and "no save"; every key is the dialog's.
class GameOverScreen final : public Screen {
public:
    using Screen::Screen;
    ScreenId id() const override { return ScreenId::gameOver; }
    void key(int virtualKey) override;
    std::span<const ui::Action> actions() const override;
    void act(ui::Action action) override;
    // The round has ended: the final score, and whether it may be saved as a new record; a
    // dialog not `seen` (under the menu) only reads the record.
    void opened(bool seen);
};

} // namespace kobrlin
