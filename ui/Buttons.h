#pragma once
// The image buttons: every clickable picture is a normal picture with a highlighted twin on
// top of it. Hovering the normal picture plays "over", shows its twin and hides the twins
// listed; clearing controls hide twins when the pointer passes over them; the twin carries the
// click. Both tables are data here; the window applies them. Window thread only.
#include "ui/ControlIds.h"

#include <span>

namespace kobrlin::ui {

// What a click does. The window maps each to its handler.
enum class Action {
    none,
    start,       // startClicked
    help,        // toggleHelp
    highScore,   // toggleRecordPanel
    links,       // toggleLinks
    exit,        // exitGame
    helpOk,      // closeHelp
    highScoreOk, // closeRecordPanel
    linksOk,     // closeLinks
    gameOverOk,  // gameOverOk
    noSave,      // leaveWithoutSaving
    toMenu,      // backToMenu
    slow,        // chooseSlow
    fast,        // chooseFast
    firstLink,   // Image24Click
    secondLink,  // Image23Click
    musicOff,    // musicOff
    musicOn,     // musicOn
    focusEdit,   // a click into the name box
};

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
