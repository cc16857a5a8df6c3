#pragma once
// The keyboard's and the pad's way through the menu, its panels and the game-over dialog: a
// highlight over the buttons in front, shown as the pointer shows a hover twin (with the same
// sound), moved by Up, Down and Tab, clicked by Enter or Space; Escape closes a panel or leaves
// the dialog. In the dialog the name box is a stop too: on it, the box holds the keyboard, and
// Enter is OK. On the high-score panel the top ten's rows are stops too: Enter plays the row's
// round. A mouse movement takes the highlight over. Window thread only.
//
// Invariant: the highlight is one of the stops of the screen in front, or none; at most one
// twin of those stops shows because of it.
#include "app/MenuPanels.h"
#include "app/NameBox.h"
#include "ui/Controls.h"
#include "ui/FocusRing.h"

#include <functional>
#include <optional>
#include <vector>

namespace kobrlin {

class KeyNavigation {
public:
    struct Hooks {
        std::function<void()> playOver;                // the hover sound
        std::function<void(ui::ControlId twin)> click; // the twin's click, as the mouse gives it
        std::function<bool()> dialogInFront;           // the game-over dialog is the screen on top
    };
    KeyNavigation(ui::ControlTree& controls, NameBox& nameBox, Hooks hooks)
        : controls_(controls), nameBox_(nameBox), hooks_(std::move(hooks))
    {
    }

    // The dialog is what the keys reach (the in-game menu button can leave it under the menu).
    bool dialogInFront() const { return hooks_.dialogInFront(); }
    // The round end opened the dialog: for a record the name box takes the keyboard with its
    // old text selected.
    void dialogOpened(bool record);
    // A key on the menu and its panels; false when it is not theirs (the game's arrow keys).
    bool menuKey(int virtualKey);
    // A key while the dialog is in front: every key is the dialog's.
    void dialogKey(int virtualKey);
    // The highlight back where it was before a replay, shown without the hover sound.
    void restore(std::optional<int> stop);
    // A new screen in front: the highlight is the twin of its stops that shows lit, if one does,
    // so the next Up or Down goes on from what the player sees.
    void adoptShownTwin();
    void mouseTookOver()
    {
        ring_.clear();
        if (rowHighlighted_)
            controls_.touch();
        rowHighlighted_ = false;
    }
    // The highlighted control, if any.
    std::optional<int> highlighted() const { return ring_.current(); }

private:
    std::vector<int> stops() const;
    // New stops for the screen in front; `to` moves the highlight there.
    void refresh(std::optional<ui::ControlId> to = std::nullopt);
    void show(std::optional<int> stop);
    void move(int direction);
    void clickHighlighted();
    // With no highlight, the stop whose twin shows becomes the highlight.
    void adoptTwin();
    bool isRow(int stop) const;

    ui::ControlTree& controls_;
    NameBox& nameBox_;
    Hooks hooks_;
    ui::FocusRing ring_;
    bool rowHighlighted_ = false; // the highlight is on a top-ten row (painted, not a twin)
};

} // namespace kobrlin
