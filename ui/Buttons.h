#pragma once
// The image buttons: every clickable picture is a normal picture with a highlighted twin on
// top of it. Hovering the normal picture plays "over", shows its twin and hides the twins
// listed; clearing controls hide twins when the pointer passes over them; the twin carries the
// click. Both tables are data here; the window applies them. Window thread only.
#include "ui/ControlIds.h"

#include <cstddef>
#include <iterator>
#include <optional>
#include <span>

namespace kobrlin::ui {

// What a click does. The window maps each to its handler.
enum class Action {
    none,
    start,
    help,
    highScore,
    links,
    exit,
    helpOk,
    highScoreOk,
    linksOk,
    gameOverOk,
    noSave,
    toMenu,
    slow,
    fast,
    firstLink,
    secondLink,
    musicOff,
    musicOn,
    focusEdit, // a click into the name box
    keysPage,  // the help panel's second page, the keys card
    textPage,  // and back to the help text
    // A top-ten row: its round's replay plays (kept in order: playRound1 + rank).
    playRound1,
    playRound2,
    playRound3,
    playRound4,
    playRound5,
    playRound6,
    playRound7,
    playRound8,
    playRound9,
    playRound10,
    // The settings card beside the help panel (ui/SettingsCard.h).
    musicLess,
    musicMore,
    effectsLess,
    effectsMore,
    chooseTurnLeft,
    chooseTurnRight,
    languageBack, // the language before, round the table
    languageOn,   // and after
    daily,        // the day's round (app/DailyRound.h)
    nextBoard,    // the shared card's next page: the top ten, today's board, yesterday's
};

// The rank (0-based) a playRound action plays; nothing for any other action.
constexpr std::optional<size_t> rankOf(Action action)
{
    if (action < Action::playRound1 || action > Action::playRound10)
        return std::nullopt;
    return static_cast<size_t>(action) - static_cast<size_t>(Action::playRound1);
}

// The menu's buttons, top to bottom, one row each: the picture, its lit twin and the twin's click.
// The rest follows from this table: each twin puts out the others', the menu card's backdrop puts
// out all of them, and the keys' highlight goes through the twins in this order.
struct MenuButton {
    ControlId picture;
    ControlId twin;
    Action action;
};
inline constexpr MenuButton kMenuButtons[] = {
    {ControlId::startButton, ControlId::startButtonLit, Action::start},
    {ControlId::dailyButton, ControlId::dailyButtonLit, Action::daily},
    {ControlId::helpButton, ControlId::helpButtonLit, Action::help},
    {ControlId::scoreButton, ControlId::scoreButtonLit, Action::highScore},
    {ControlId::linksButton, ControlId::linksButtonLit, Action::links},
    {ControlId::exitButton, ControlId::exitButtonLit, Action::exit},
};
constexpr size_t kMenuButtonCount = std::size(kMenuButtons);

struct ButtonPair {
    ControlId normal;
    ControlId twin;
    std::span<const ControlId> alsoHides;
};

struct ClearingControl {
    ControlId control;
    std::span<const ControlId> hides;
};

const ButtonPair* pairWithNormal(ControlId control);
const ClearingControl* clearingControl(ControlId control);
Action clickAction(ControlId control);

} // namespace kobrlin::ui
