#pragma once
// The window's screens as objects: the menu, each of its three panels, the round, the pause and
// the game-over dialog. GameWindow holds them in a ScreenStack: the screen on top takes the
// keys. A screen's buttons are its own wherever they are clicked (the menu's stay clickable
// beside an open panel, the round's head-up row beside the dialog), so a click goes to the
// screen that owns its action. Which screen is up is the stack's alone, never worked out from
// what the controls show. Each screen is one file (app/*Screen.cpp) with its layout rows in
// ui/Controls.cpp. Window thread only.
#include "app/MenuPanels.h"
#include "ui/Buttons.h"

#include <span>
#include <vector>

namespace kobrlin {

class GameWindow;

enum class ScreenId { menu, helpPanel, recordPanel, linksPanel, round, pause, gameOver };

class Screen {
public:
    explicit Screen(GameWindow& window) : window_(window) {}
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
    GameWindow& window_;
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
    PanelScreen(GameWindow& window, MenuPanel panel) : Screen(window), panel_(panel) {}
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
};

} // namespace kobrlin
