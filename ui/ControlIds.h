#pragma once
// The window's controls, in the layout table's creation order (ui/Controls.cpp checks the table
// against this list when it compiles). Code names a control by its ControlId, named for what the
// control is, so a misspelt control does not compile. Each also has its layout name, the one the
// scenario runner's scripts, the picture files and the catalogue's picture table use: the one
// place that maps the two.
#include <array>
#include <cstddef>
#include <string_view>

namespace kobrlin::ui {

// clang-format off
#define KOBRLIN_CONTROLS(X) \
    X(gameBackdrop, Image1) X(youngMan, Image2) X(oldWoman, Image3) X(life1, santa1) X(life2, santa2) \
    X(life3, santa3) X(scoreLabel, skore) X(scoreIcon, Image4) X(clockIcon, Image5) X(clockLabel, cas) \
    X(menuButton, Image11) X(menuButtonLit, menu) X(musicOnButton, zvukoff) X(musicOffButton, zvukon) \
    X(slowButton, Image22) X(slowButtonLit, pomalu2) X(fastButton, rychle1) X(fastButtonLit, rychle2) \
    X(playfield, DXDraw1) X(gameOverDialog, gameover) X(dialogFrame, Shape1) X(gameOverHeading, Image6) \
    X(finalScore, Label3) X(nickCaption, Image7) X(okButton, Image8) X(noSaveButton, nosave) \
    X(scoreCaption, Image10) X(saveNote, Image9) X(noSaveButtonLit, nosave2) X(okButtonLit, ok2) \
    X(nameBox, Edit1) X(recordLines, body) X(menuScreen, main) X(menuBackdrop, Image12) X(startButton, Image13) \
    X(startButtonLit, start2) X(helpButton, Image15) X(scoreButton, Image16) X(linksButton, Image17) \
    X(exitButton, Image18) X(helpButtonLit, help2) X(linksButtonLit, odkazy2) X(exitButtonLit, exit2) \
    X(scoreButtonLit, score2) X(logoLink, Image21) X(helpPanel, napoveda) X(helpText, Image14) X(helpTextTouch, Image28) X(keysCard, Image25) X(helpOk, helpok) \
    X(helpOkLit, helpok2) X(keysButton, Image26) X(keysButtonLit, klavesy2) \
    X(backButton, Image27) X(backButtonLit, zpet2) X(recordPanel, hiskore) X(recordCaptions, Image19) X(recordOk, okscore) \
    X(recordOkLit, okscore2) X(recordScore, scoremenu) X(recordName, namemenu) \
    X(topTenCaption, topcaption) X(topTenRow1, top1) X(topTenRow2, top2) X(topTenRow3, top3) X(topTenRow4, top4) \
    X(topTenRow5, top5) X(topTenRow6, top6) X(topTenRow7, top7) X(topTenRow8, top8) X(topTenRow9, top9) \
    X(topTenRow10, top10) X(topTenNone, topnone) X(linksPanel, links) \
    X(linksText, Image20) X(linksOk, linksok) X(linksOkLit, linksok2) X(developerLink, Image23) \
    X(publisherLink, Image24) X(settingsCard, settings) X(languageBackPlace, languageback) X(languageOnPlace, languageon) \
    X(musicLessPlace, musicless) X(musicMorePlace, musicmore) X(effectsLessPlace, effectsless) X(effectsMorePlace, effectsmore) X(turnLeftPlace, turnleft) \
    X(turnRightPlace, turnright) X(dailyButton, Image29) X(dailyButtonLit, denni2) X(dailyDay, dailyday) \
    X(dailyState, dailystate) X(boardPage, boardpage)
// clang-format on

enum class ControlId {
#define KOBRLIN_CONTROL_ID(id, layoutName) id,
    KOBRLIN_CONTROLS(KOBRLIN_CONTROL_ID)
#undef KOBRLIN_CONTROL_ID
};

inline constexpr std::array kControlNames = {
#define KOBRLIN_CONTROL_NAME(id, layoutName) std::string_view(#layoutName),
    KOBRLIN_CONTROLS(KOBRLIN_CONTROL_NAME)
#undef KOBRLIN_CONTROL_NAME
};

constexpr size_t kControlCount = kControlNames.size();

// The control's layout name (scripts, picture files).
constexpr std::string_view controlName(ControlId id)
{
    return kControlNames[static_cast<size_t>(id)];
}

// The control tree's index of a control: its place in creation order.
constexpr int indexOf(ControlId id)
{
    return static_cast<int>(id);
}

} // namespace kobrlin::ui
