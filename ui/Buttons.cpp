/*
 * Answers three questions about a control by searching constant tables: which twin lights up over
 * it, which twins go out when the pointer crosses it, and what a click on it does. The menu's
 * share is derived from kMenuButtons, so a new menu row brings its own hiding and click along,
 * while the other buttons are written out by hand. No control is changed here: the caller gets a
 * table entry or an action and applies it. A control found in no table gives null or Action::none.
 */
#include "ui/Buttons.h"

#include <array>

namespace kobrlin::ui {

namespace {

using Ids = std::span<const ControlId>;

// For each menu button, the other menu buttons' twins.
constexpr auto kMenuOtherTwins = [] {
    // k counts the slots filled in row i and moves only when j is not i, so each row ends with
    // exactly kMenuButtonCount - 1 twins and no gap. With six buttons, row 2 (help) holds the
    // twins of start, daily, score, links and exit.
    std::array<std::array<ControlId, kMenuButtonCount - 1>, kMenuButtonCount> others{};
    for (size_t i = 0; i < kMenuButtonCount; ++i)
        for (size_t j = 0, k = 0; j < kMenuButtonCount; ++j)
            if (j != i)
                others[i][k++] = kMenuButtons[j].twin;
    return others;
}();
// The pairs and clearing entries hold spans, which borrow these arrays and don't copy them, so the
// arrays must be named objects that live as long as the program.
constexpr std::array<ControlId, 1> kHelpOkTwin{ControlId::helpOkLit};
constexpr std::array<ControlId, 2> kHelpPageTwins{ControlId::keysButtonLit, ControlId::backButtonLit};
constexpr std::array<ControlId, 1> kSlowHides{ControlId::fastButtonLit};
constexpr std::array<ControlId, 1> kFastHides{ControlId::slowButtonLit};

// An empty list means that lighting this twin puts out no other. Slow and fast hide each other,
// and so do the help panel's OK and its page buttons.
const ButtonPair kOtherPairs[] = {
    {ControlId::helpOk, ControlId::helpOkLit, Ids(kHelpPageTwins)},
    {ControlId::keysButton, ControlId::keysButtonLit, Ids(kHelpOkTwin)},
    {ControlId::backButton, ControlId::backButtonLit, Ids(kHelpOkTwin)},
    {ControlId::recordOk, ControlId::recordOkLit, {}},
    {ControlId::linksOk, ControlId::linksOkLit, {}},
    {ControlId::okButton, ControlId::okButtonLit, {}},
    {ControlId::noSaveButton, ControlId::noSaveButtonLit, {}},
    {ControlId::menuButton, ControlId::menuButtonLit, {}},
    {ControlId::slowButton, ControlId::slowButtonLit, Ids(kSlowHides)},
    {ControlId::fastButton, ControlId::fastButtonLit, Ids(kFastHides)},
};

// The panels' OK twins and the help's page twins, which the menu card's backdrop puts out with
// the menu's own.
constexpr ControlId kPanelTwins[] = {ControlId::linksOkLit, ControlId::helpOkLit, ControlId::recordOkLit,
                                     ControlId::keysButtonLit, ControlId::backButtonLit};
constexpr auto kMenuCardHides = [] {
    // The size is computed from both sources, here 6 + 5 = 11, so a longer menu or panel list
    // needs no edit. Writing past the end would not compile, as the lambda runs in a constant
    // expression.
    std::array<ControlId, kMenuButtonCount + std::size(kPanelTwins)> hides{};
    size_t k = 0;
    for (const MenuButton& b : kMenuButtons)
        hides[k++] = b.twin;
    for (ControlId twin : kPanelTwins)
        hides[k++] = twin;
    return hides;
}();
constexpr std::array<ControlId, 3> kHelpTwins{ControlId::helpOkLit, ControlId::keysButtonLit, ControlId::backButtonLit};
constexpr std::array<ControlId, 1> kHighScoreOkTwin{ControlId::recordOkLit};
constexpr std::array<ControlId, 1> kLinksOkTwin{ControlId::linksOkLit};
constexpr std::array<ControlId, 2> kDialogTwins{ControlId::noSaveButtonLit, ControlId::okButtonLit};
constexpr std::array<ControlId, 3> kGameScreenTwins{ControlId::menuButtonLit, ControlId::fastButtonLit,
                                                    ControlId::slowButtonLit};

// The panels' own areas (outside their controls) hide their own OK twin.
const ClearingControl kClearing[] = {
    {ControlId::menuBackdrop, Ids(kMenuCardHides)},
    {ControlId::helpPanel, Ids(kHelpTwins)},
    {ControlId::helpText, Ids(kHelpTwins)},
    {ControlId::keysCard, Ids(kHelpTwins)},
    {ControlId::recordPanel, Ids(kHighScoreOkTwin)},
    {ControlId::recordCaptions, Ids(kHighScoreOkTwin)},
    {ControlId::recordScore, Ids(kHighScoreOkTwin)},
    {ControlId::recordName, Ids(kHighScoreOkTwin)},
    {ControlId::topTenCaption, Ids(kHighScoreOkTwin)},
    {ControlId::topTenNone, Ids(kHighScoreOkTwin)},
    {ControlId::linksPanel, Ids(kLinksOkTwin)},
    {ControlId::linksText, Ids(kLinksOkTwin)},
    {ControlId::developerLink, Ids(kLinksOkTwin)},
    {ControlId::publisherLink, Ids(kLinksOkTwin)},
    {ControlId::dialogFrame, Ids(kDialogTwins)},
    {ControlId::nickCaption, Ids(kDialogTwins)},
    {ControlId::saveNote, Ids(kDialogTwins)},
    {ControlId::nameBox, Ids(kDialogTwins)},
    {ControlId::gameBackdrop, Ids(kGameScreenTwins)},
    {ControlId::helpTextTouch, Ids(kHelpTwins)},
};

// Several controls may share an action: logoLink and publisherLink both give firstLink. okButton
// is bound as well as its twin, so that click works whether or not the twin is lit.
struct ClickBinding {
    ControlId control;
    Action action;
};

// The menu's twins click as kMenuButtons says.
const ClickBinding kClicks[] = {
    {ControlId::helpOkLit, Action::helpOk},
    {ControlId::recordOkLit, Action::highScoreOk},
    {ControlId::linksOkLit, Action::linksOk},
    {ControlId::okButton, Action::gameOverOk},
    {ControlId::okButtonLit, Action::gameOverOk},
    {ControlId::noSaveButtonLit, Action::noSave},
    {ControlId::menuButtonLit, Action::toMenu},
    {ControlId::slowButtonLit, Action::slow},
    {ControlId::fastButtonLit, Action::fast},
    {ControlId::logoLink, Action::firstLink},
    {ControlId::publisherLink, Action::firstLink},
    {ControlId::developerLink, Action::secondLink},
    {ControlId::musicOffButton, Action::musicOff},
    {ControlId::musicOnButton, Action::musicOn},
    {ControlId::nameBox, Action::focusEdit},
    {ControlId::keysButtonLit, Action::keysPage},
    {ControlId::backButtonLit, Action::textPage},
    {ControlId::topTenRow1, Action::playRound1},
    {ControlId::topTenRow2, Action::playRound2},
    {ControlId::topTenRow3, Action::playRound3},
    {ControlId::topTenRow4, Action::playRound4},
    {ControlId::topTenRow5, Action::playRound5},
    {ControlId::topTenRow6, Action::playRound6},
    {ControlId::topTenRow7, Action::playRound7},
    {ControlId::topTenRow8, Action::playRound8},
    {ControlId::topTenRow9, Action::playRound9},
    {ControlId::topTenRow10, Action::playRound10},
    {ControlId::musicLessPlace, Action::musicLess},
    {ControlId::musicMorePlace, Action::musicMore},
    {ControlId::effectsLessPlace, Action::effectsLess},
    {ControlId::effectsMorePlace, Action::effectsMore},
    {ControlId::turnLeftPlace, Action::chooseTurnLeft},
    {ControlId::turnRightPlace, Action::chooseTurnRight},
    {ControlId::boardPage, Action::nextBoard},
    {ControlId::languageBackPlace, Action::languageBack},
    {ControlId::languageOnPlace, Action::languageOn},
};

} // namespace

const ButtonPair* pairWithNormal(ControlId control)
{
    // Static because the function returns pointers into this array, which must outlive the call.
    // It is built once, on the first call.
    static const auto kMenuPairs = [] {
        std::array<ButtonPair, kMenuButtonCount> pairs{};
        // Row i of kMenuButtons is matched with row i of kMenuOtherTwins, which was built in the
        // same order.
        for (size_t i = 0; i < kMenuButtonCount; ++i)
            pairs[i] = {kMenuButtons[i].picture, kMenuButtons[i].twin, Ids(kMenuOtherTwins[i])};
        return pairs;
    }();
    for (const ButtonPair& p : kMenuPairs)
        if (control == p.normal)
            return &p;
    for (const ButtonPair& p : kOtherPairs)
        if (control == p.normal)
            return &p;
    // Twins end up here too, since only the normal picture is compared.
    return nullptr;
}

const ClearingControl* clearingControl(ControlId control)
{
    for (const ClearingControl& c : kClearing)
        if (control == c.control)
            return &c;
    return nullptr;
}

Action clickAction(ControlId control)
{
    // Only the twin is compared: exitButtonLit gives Action::exit, while exitButton falls through
    // both tables to Action::none.
    for (const MenuButton& b : kMenuButtons)
        if (control == b.twin)
            return b.action;
    for (const ClickBinding& b : kClicks)
        if (control == b.control)
            return b.action;
    return Action::none;
}

} // namespace kobrlin::ui
