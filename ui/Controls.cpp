/*
 * Builds the window's tree of controls from one constant layout table and answers questions about
 * it: what is shown, where it lies on the screen, in which order it is painted and what is under
 * the pointer. A control's id is also its index in the tree and parents come before their
 * children, which is checked at compile time and which the constructor and the walks up the tree
 * depend on. Positions are relative to the parent, so walking up adds offsets and walking down
 * subtracts them. Translated texts are filled in by speak, which the constructor runs and which
 * can run again after a change of language. Changes of state end in touch().
 */
#include "ui/Controls.h"
#include "ui/SettingsCard.h"

#include "i18n/Messages.h"
#include "render/Surface.h"
#include "ui/EditBox.h"
#include "ui/SharedTableCard.h"

#include <algorithm>
#include <optional>

namespace kobrlin::ui {

namespace {

// The lower three bytes are red, green and blue in that order, and the top byte is FF in each of
// these colours.
constexpr uint32_t kGreenText = 0xFF008000u; // RGB 0, 128, 0
constexpr uint32_t kBlueText = 0xFF0080C0u;  // RGB 0, 128, 192
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kCaptionRed = 0xFFC92A2Eu; // the panels' lettered captions
constexpr uint32_t kBlack = 0xFF000000u;

// Bits of Row::flags, joined with |. With none set, a control starts visible, its picture is not
// centred, and a picture control gets a picture.
enum Flags : unsigned {
    kHidden = 1u << 0,
    kCentred = 1u << 1,
    // Looked at only for ControlKind::picture, as the constructor gives no other kind a picture.
    // logoLink and the two link areas use it: they have a place that can be hit but nothing of
    // their own to show.
    kNoPicture = 1u << 2,
};

// One line of the layout. The optional fields at the end have defaults, so a plain row stops after
// its height.
struct Row {
    ControlId id;
    ControlKind kind;
    std::optional<ControlId> parent; // none: the window
    // In pixels, with left and top counted from the parent's corner, or from the window's when
    // there is no parent.
    int left, top, width, height;
    unsigned flags = 0;
    std::optional<ControlId> picture = {}; // none: the control's own picture
    // The Czech source text, only marked with N_ here. speak translates it, as a constant table
    // can't know the language. Null means no hint.
    const char* hint = nullptr;
};

// A place of the settings card: a row of the card, where ui/SettingsCard draws it.
constexpr Row settingsPlace(ControlId id, SettingsPlace place)
{
    // The enum value is the index, so kSettingsPlaces must keep the order of SettingsPlace. The
    // rectangle is used as it stands for an offset within settingsCard, the row's parent.
    const ScreenRect& r = kSettingsPlaces[static_cast<size_t>(place)];
    return {id, ControlKind::tableRow, ControlId::settingsCard, r.x, r.y, r.w, r.h};
}

// The window's layout, in creation order. Every picture control shows the picture stored under
// its own name unless `picture` names another control's.
constexpr Row kLayout[] = {
    {ControlId::gameBackdrop, ControlKind::picture, {}, 0, 0, 640, 480},
    {ControlId::youngMan, ControlKind::picture, {}, 536, 152, 46, 46},
    {ControlId::oldWoman, ControlKind::picture, {}, 32, 304, 46, 46},
    {ControlId::life1, ControlKind::picture, {}, 24, 408, 60, 60},
    {ControlId::life2, ControlKind::picture, {}, 72, 408, 60, 60, 0, ControlId::life1},
    {ControlId::life3, ControlKind::picture, {}, 120, 408, 60, 60, 0, ControlId::life1},
    {ControlId::scoreLabel, ControlKind::label, {}, 280, 450, 12, 24},
    {ControlId::scoreIcon, ControlKind::picture, {}, 248, 445, 34, 34, 0, {}, N_("Skóre")},
    {ControlId::clockIcon, ControlKind::picture, {}, 360, 443, 37, 37, 0, {}, N_("Zbývající čas")},
    {ControlId::clockLabel, ControlKind::label, {}, 400, 450, 12, 24},
    {ControlId::menuButton, ControlKind::picture, {}, 538, 445, 64, 32},
    {ControlId::menuButtonLit, ControlKind::picture, {}, 538, 445, 64, 32, kHidden, {}, N_("Na Menu")},
    {ControlId::musicOnButton, ControlKind::picture, {}, 192, 445, 29, 31, 0, {}, N_("Zapnout hudbu")},
    {ControlId::musicOffButton, ControlKind::picture, {}, 191, 445, 41, 32, 0, {}, N_("Vypnout hudbu")},
    {ControlId::slowButton, ControlKind::picture, {}, 472, 448, 55, 14},
    {ControlId::slowButtonLit, ControlKind::picture, {}, 472, 448, 55, 14, kHidden},
    {ControlId::fastButton, ControlKind::picture, {}, 473, 464, 53, 14},
    {ControlId::fastButtonLit, ControlKind::picture, {}, 473, 464, 53, 14, kHidden},
    {ControlId::playfield,
     ControlKind::playfield,
     {},
     render::kPlayfieldLeft,
     render::kPlayfieldTop,
     render::kPlayfieldWidth,
     render::kPlayfieldHeight},
    {ControlId::gameOverDialog, ControlKind::panel, {}, 128, 112, 350, 225, kHidden},
    {ControlId::dialogFrame, ControlKind::shape, ControlId::gameOverDialog, 0, 0, 350, 225},
    {ControlId::gameOverHeading, ControlKind::picture, ControlId::gameOverDialog, 72, 2, 200, 100},
    {ControlId::finalScore, ControlKind::label, ControlId::gameOverDialog, 1, 96, 348, 33},
    {ControlId::nickCaption, ControlKind::picture, ControlId::gameOverDialog, 64, 135, 58, 23},
    {ControlId::okButton, ControlKind::picture, ControlId::gameOverDialog, 280, 167, 58, 23},
    {ControlId::noSaveButton, ControlKind::picture, ControlId::gameOverDialog, 16, 167, 116, 24},
    {ControlId::scoreCaption, ControlKind::picture, ControlId::gameOverDialog, 1, 72, 348, 24, kCentred},
    {ControlId::saveNote, ControlKind::picture, ControlId::gameOverDialog, 1, 192, 348, 30, kCentred},
    {ControlId::noSaveButtonLit, ControlKind::picture, ControlId::gameOverDialog, 16, 167, 116, 24, kHidden},
    {ControlId::okButtonLit, ControlKind::picture, ControlId::gameOverDialog, 280, 167, 58, 23, kHidden},
    {ControlId::nameBox, ControlKind::edit, ControlId::gameOverDialog, 120, 136, 145, 19},
    {ControlId::recordLines, ControlKind::listBox, {}, 560, 80, 49, 57, kHidden},
    {ControlId::menuScreen, ControlKind::panel, {}, 0, 0, 641, 481},
    {ControlId::menuBackdrop, ControlKind::picture, ControlId::menuScreen, 0, 0, 640, 480},
    {ControlId::startButton, ControlKind::picture, ControlId::menuScreen, 135, 168, 111, 34},
    {ControlId::startButtonLit, ControlKind::picture, ControlId::menuScreen, 135, 168, 111, 34, kHidden},
    {ControlId::helpButton, ControlKind::picture, ControlId::menuScreen, 135, 208, 111, 34},
    {ControlId::scoreButton, ControlKind::picture, ControlId::menuScreen, 135, 248, 111, 34},
    {ControlId::linksButton, ControlKind::picture, ControlId::menuScreen, 127, 288, 129, 31},
    {ControlId::exitButton, ControlKind::picture, ControlId::menuScreen, 135, 328, 111, 34},
    {ControlId::helpButtonLit, ControlKind::picture, ControlId::menuScreen, 135, 208, 111, 34, kHidden},
    {ControlId::linksButtonLit, ControlKind::picture, ControlId::menuScreen, 127, 289, 129, 31, kHidden},
    {ControlId::exitButtonLit, ControlKind::picture, ControlId::menuScreen, 135, 328, 111, 34, kHidden},
    {ControlId::scoreButtonLit, ControlKind::picture, ControlId::menuScreen, 135, 248, 111, 34, kHidden},
    {ControlId::logoLink, ControlKind::picture, ControlId::menuScreen, 32, 408, 153, 33, kNoPicture},
    {ControlId::helpPanel, ControlKind::panel, ControlId::menuScreen, 352, 112, 177, 289, kHidden},
    {ControlId::helpText, ControlKind::picture, ControlId::helpPanel, 1, 1, 170, 270},
    // The same text where a touch has been seen: taps instead of the arrow keys.
    {ControlId::helpTextTouch, ControlKind::picture, ControlId::helpPanel, 1, 1, 170, 270, kHidden},
    {ControlId::keysCard, ControlKind::picture, ControlId::helpPanel, 1, 1, 170, 270, kHidden},
    {ControlId::helpOk, ControlKind::picture, ControlId::helpPanel, 112, 264, 58, 23, 0, ControlId::okButton},
    {ControlId::helpOkLit, ControlKind::picture, ControlId::helpPanel, 112, 264, 58, 23, kHidden,
     ControlId::okButtonLit},
    // The help's second page, the keys card, and the buttons between the two pages.
    {ControlId::keysButton, ControlKind::picture, ControlId::helpPanel, 8, 264, 96, 23},
    {ControlId::keysButtonLit, ControlKind::picture, ControlId::helpPanel, 8, 264, 96, 23, kHidden},
    {ControlId::backButton, ControlKind::picture, ControlId::helpPanel, 8, 264, 96, 23, kHidden},
    {ControlId::backButtonLit, ControlKind::picture, ControlId::helpPanel, 8, 264, 96, 23, kHidden},
    {ControlId::recordPanel, ControlKind::panel, ControlId::menuScreen, 352, 112, 177, 289, kHidden},
    // The picture's first caption only, above the record; the ten best rounds below it.
    {ControlId::recordCaptions, ControlKind::picture, ControlId::recordPanel, 4, 0, 170, 50},
    {ControlId::recordOk, ControlKind::picture, ControlId::recordPanel, 112, 264, 58, 23, 0, ControlId::okButton},
    {ControlId::recordOkLit, ControlKind::picture, ControlId::recordPanel, 112, 264, 58, 23, kHidden,
     ControlId::okButtonLit},
    {ControlId::recordScore, ControlKind::label, ControlId::recordPanel, 0, 48, 177, 26},
    {ControlId::recordName, ControlKind::label, ControlId::recordPanel, 0, 72, 177, 20},
    {ControlId::topTenCaption, ControlKind::label, ControlId::recordPanel, 0, 93, 177, 18},
    {ControlId::topTenRow1, ControlKind::tableRow, ControlId::recordPanel, 4, 111, 169, 15, kHidden},
    {ControlId::topTenRow2, ControlKind::tableRow, ControlId::recordPanel, 4, 126, 169, 15, kHidden},
    {ControlId::topTenRow3, ControlKind::tableRow, ControlId::recordPanel, 4, 141, 169, 15, kHidden},
    {ControlId::topTenRow4, ControlKind::tableRow, ControlId::recordPanel, 4, 156, 169, 15, kHidden},
    {ControlId::topTenRow5, ControlKind::tableRow, ControlId::recordPanel, 4, 171, 169, 15, kHidden},
    {ControlId::topTenRow6, ControlKind::tableRow, ControlId::recordPanel, 4, 186, 169, 15, kHidden},
    {ControlId::topTenRow7, ControlKind::tableRow, ControlId::recordPanel, 4, 201, 169, 15, kHidden},
    {ControlId::topTenRow8, ControlKind::tableRow, ControlId::recordPanel, 4, 216, 169, 15, kHidden},
    {ControlId::topTenRow9, ControlKind::tableRow, ControlId::recordPanel, 4, 231, 169, 15, kHidden},
    {ControlId::topTenRow10, ControlKind::tableRow, ControlId::recordPanel, 4, 246, 169, 15, kHidden},
    {ControlId::topTenNone, ControlKind::label, ControlId::recordPanel, 0, 113, 177, 15, kHidden},
    {ControlId::linksPanel, ControlKind::panel, ControlId::menuScreen, 352, 112, 177, 289, kHidden},
    {ControlId::linksText, ControlKind::picture, ControlId::linksPanel, 0, 0, 177, 270, kCentred},
    {ControlId::linksOk, ControlKind::picture, ControlId::linksPanel, 112, 264, 58, 23, 0, ControlId::okButton},
    {ControlId::linksOkLit, ControlKind::picture, ControlId::linksPanel, 112, 264, 58, 23, kHidden,
     ControlId::okButtonLit},
    {ControlId::developerLink, ControlKind::picture, ControlId::linksPanel, 16, 72, 145, 73, kNoPicture},
    {ControlId::publisherLink, ControlKind::picture, ControlId::linksPanel, 8, 192, 161, 49, kNoPicture},
    // The settings card beside the help panel, drawn by ui/SettingsCard; its places are rows the
    // keys' highlight goes through.
    {ControlId::settingsCard, ControlKind::panel, ControlId::menuScreen, kSettingsCardRect.x, kSettingsCardRect.y,
     kSettingsCardRect.w, kSettingsCardRect.h, kHidden | kNoPicture},
    settingsPlace(ControlId::languageBackPlace, SettingsPlace::languageBack),
    settingsPlace(ControlId::languageOnPlace, SettingsPlace::languageOn),
    settingsPlace(ControlId::musicLessPlace, SettingsPlace::musicLess),
    settingsPlace(ControlId::musicMorePlace, SettingsPlace::musicMore),
    settingsPlace(ControlId::effectsLessPlace, SettingsPlace::effectsLess),
    settingsPlace(ControlId::effectsMorePlace, SettingsPlace::effectsMore),
    settingsPlace(ControlId::turnLeftPlace, SettingsPlace::turnLeft),
    settingsPlace(ControlId::turnRightPlace, SettingsPlace::turnRight),
    // The day's round beside START, and what it is today under the game's name.
    {ControlId::dailyButton, ControlKind::picture, ControlId::menuScreen, 24, 168, 107, 38},
    {ControlId::dailyButtonLit, ControlKind::picture, ControlId::menuScreen, 24, 168, 107, 38, kHidden},
    {ControlId::dailyDay, ControlKind::label, ControlId::menuScreen, 8, 134, 276, 15},
    {ControlId::dailyState, ControlKind::label, ControlId::menuScreen, 8, 149, 276, 15},
    // The shared card's caption beside the high-score panel: it turns the card's pages.
    {ControlId::boardPage,
     ControlKind::tableRow,
     ControlId::menuScreen,
     kSharedCaptionRect.x,
     kSharedCaptionRect.y,
     kSharedCaptionRect.w,
     kSharedCaptionRect.h,
     kHidden,
     {},
     N_("Další tabulka")},
};

// The table follows ControlIds.h, so a control's id is its index, and a parent comes first.
constexpr bool layoutFollowsTheIds()
{
    // Compared first, so that a missing or surplus row is caught before the order is looked at.
    if (std::size(kLayout) != kControlCount)
        return false;
    for (size_t i = 0; i < std::size(kLayout); ++i) {
        // Lookups by ControlId go straight to this index. Two swapped rows would make code that
        // names one control change the other, so the order has to match exactly.
        if (indexOf(kLayout[i].id) != static_cast<int>(i))
            return false;
        // The test is strict, so a row can't be its own parent either. The constructor adds a
        // child to a parent that must already be in the vector, and the walks up the tree end
        // because each step goes to a smaller index.
        if (kLayout[i].parent && indexOf(*kLayout[i].parent) >= static_cast<int>(i))
            return false;
    }
    return true;
}
static_assert(layoutFollowsTheIds(), "the layout table and ControlIds.h list the controls in different orders");

// What a label needs beyond its Row: the type, the colour, how the text is aligned and whether the
// label is marked as autoSize.
struct LabelStyle {
    ControlId id;
    FontSpec font;
    uint32_t colour;
    TextAlign align;
    bool autoSize;
};

// Each row of kind label in kLayout has an entry here. Nothing checks this at compile time, so a
// new label must be added by hand or it keeps Control's default look.
const LabelStyle kLabels[] = {
    {ControlId::scoreLabel, {FontFace::thorazin, 20, true}, kGreenText, TextAlign::left, true},
    {ControlId::clockLabel, {FontFace::thorazin, 20, true}, kGreenText, TextAlign::left, true},
    {ControlId::recordScore, {FontFace::thorazin, 22, true}, kBlueText, TextAlign::centre, false},
    {ControlId::recordName, {FontFace::thorazin, 15, true}, kBlueText, TextAlign::centre, false},
    {ControlId::topTenCaption, {FontFace::thorazin, 14, true}, kCaptionRed, TextAlign::centre, false},
    {ControlId::topTenNone, {FontFace::thorazin, 11, true}, kBlueText, TextAlign::centre, false},
    {ControlId::finalScore, {FontFace::sansSerif, 20, true}, kBlueText, TextAlign::centre, false},
    {ControlId::dailyDay, {FontFace::thorazin, 12, true}, kCaptionRed, TextAlign::centre, false},
    {ControlId::dailyState, {FontFace::thorazin, 11, true}, kBlueText, TextAlign::centre, false},
};

} // namespace

// The order matters: first all controls are made, then the labels are styled, then speak puts in
// the translated texts, and the remaining colours and fonts come last.
ControlTree::ControlTree()
{
    controls_.reserve(std::size(kLayout));
    for (const Row& row : kLayout) {
        Control c;
        c.name = controlName(row.id);
        c.kind = row.kind;
        // -1 stands for the window itself, and paintOrder and hitTestIn take the same value to
        // mean the top level.
        c.parent = row.parent ? indexOf(*row.parent) : -1;
        c.left = row.left;
        c.top = row.top;
        c.width = row.width;
        c.height = row.height;
        // This is the control's own flag only. helpText starts visible but isn't shown, because
        // its parent helpPanel starts hidden; isShown takes the parents into account.
        c.visible = (row.flags & kHidden) == 0;
        c.pictureCentred = (row.flags & kCentred) != 0;
        // The picture is kept by layout name. helpOk names okButton and so gets "Image8", while
        // startButton names none and gets its own "Image13".
        if (c.kind == ControlKind::picture && (row.flags & kNoPicture) == 0)
            c.picture = controlName(row.picture.value_or(row.id));
        // Taken before the push, so it is the place this control is about to have, which equals
        // its id.
        const int index = static_cast<int>(controls_.size());
        // The parent is already in the vector, as the layout check guarantees. Children are added
        // in creation order, which paintOrder relies on.
        if (c.parent >= 0)
            controls_[static_cast<size_t>(c.parent)].children.push_back(index);
        // The name has to be registered before c is moved from on the next line.
        byName_.emplace(c.name, index);
        controls_.push_back(std::move(c));
    }
    for (const LabelStyle& style : kLabels) {
        Control& c = (*this)[style.id];
        // A starting value for each label. For topTenCaption and topTenNone it is replaced by
        // speak, which therefore has to run after this loop.
        c.text = "0";
        c.font = style.font;
        c.textColour = style.colour;
        c.align = style.align;
        c.autoSize = style.autoSize;
    }
    speak({});
    // The top-ten rows are of kind tableRow, so they are not in kLabels and get their look here.
    for (ControlId row : kTopTenRows) {
        Control& c = (*this)[row];
        c.font = {FontFace::thorazin, 11, true};
        c.textColour = kBlueText;
    }
    Control& edit = (*this)[ControlId::nameBox];
    // Set outright, so the name box starts with the default name whatever speak did with it above.
    edit.text = i18n::tr(kDefaultName);
    edit.font = {FontFace::sansSerif, 11, false};
    edit.textColour = kBlack;
    edit.fillColour = kWhite;
    Control& shape = (*this)[ControlId::dialogFrame];
    shape.fillColour = kWhite;
    shape.frameColour = kBlueText;
    shape.frameWidth = 2;
    // settingsCard is a panel too but is left out, since ui/SettingsCard draws it.
    for (ControlId panel : {ControlId::gameOverDialog, ControlId::menuScreen, ControlId::helpPanel,
                            ControlId::recordPanel, ControlId::linksPanel})
        (*this)[panel].fillColour = kWhite;
}

// Fills in the texts that depend on the language: the hints, two captions of the record panel and
// the default player name. When the language changes, wasDefaultName must be the default name as
// it read in the language before, so the caller has to fetch it before switching. Other texts,
// such as the scores, are left alone.
void ControlTree::speak(const std::string& wasDefaultName)
{
    for (const Row& row : kLayout)
        if (row.hint)
            (*this)[row.id].hint = i18n::tr(row.hint);
    (*this)[ControlId::topTenCaption].text = i18n::tr("Deset nejlepších");
    (*this)[ControlId::topTenNone].text = i18n::tr("zatím žádné kolo");
    // A name the player typed differs from the old default and is kept; only an untouched default
    // follows the language. A typed name that happens to equal the old default counts as untouched
    // and is translated as well.
    if (Control& edit = (*this)[ControlId::nameBox]; edit.text == wasDefaultName)
        edit.text = i18n::tr(kDefaultName);
    // Called without comparing old and new texts, unlike in the setters below, which call it only
    // for a real change.
    touch();
}

// Looks up the layout name, not the ControlId's: "okscore" finds recordOk, while "recordOk" finds
// nothing. An unknown name gives -1, which must not be used as an index; isShown accepts it and
// answers false.
int ControlTree::find(std::string_view name) const
{
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? -1 : it->second;
}

// Sets only the control's own flag. Children keep theirs, so hiding a panel and showing it again
// brings back the same children as before.
void ControlTree::setVisible(ControlId id, bool shown)
{
    Control& c = (*this)[id];
    // Setting the value it already has does not call touch(), so callers may set the state
    // repeatedly without marking a change.
    if (c.visible != shown) {
        c.visible = shown;
        touch();
    }
}

// A disabled control is passed over by the hit test together with all its children, but isShown
// still counts it as shown.
void ControlTree::setEnabled(ControlId id, bool enabled)
{
    Control& c = (*this)[id];
    if (c.enabled != enabled) {
        c.enabled = enabled;
        touch();
    }
}

// Only the text changes here; the control's stored width and height stay as they were.
void ControlTree::setText(ControlId id, const std::string& text)
{
    Control& c = (*this)[id];
    if (c.text != text) {
        c.text = text;
        touch();
    }
}

bool ControlTree::isShown(int index) const
{
    // Without this test a missing control would skip the loop below and be reported as shown.
    if (index < 0)
        return false;
    // The control and all its ancestors must be visible. The walk stops at -1, the parent of a
    // top-level control.
    for (int i = index; i >= 0; i = controls_[static_cast<size_t>(i)].parent)
        if (!controls_[static_cast<size_t>(i)].visible)
            return false;
    return true;
}

// The index must be valid, as it is not checked. Visibility plays no part, so a hidden control has
// a rectangle too, and the result is not clipped to the parent.
ScreenRect ControlTree::screenRect(int index) const
{
    ScreenRect r;
    const Control& c = controls_[static_cast<size_t>(index)];
    r.w = c.width;
    r.h = c.height;
    // The control's own offset is added first, then each ancestor's. For helpOk that is x = 112 +
    // 352 + 0 = 464 and y = 264 + 112 + 0 = 376, with the size 58 by 23 taken from the control
    // alone.
    for (int i = index; i >= 0; i = controls_[static_cast<size_t>(i)].parent) {
        r.x += controls_[static_cast<size_t>(i)].left;
        r.y += controls_[static_cast<size_t>(i)].top;
    }
    return r;
}

// Lists the direct children of a control, or the top-level controls for a negative parent, from
// the bottom to the top. Hidden controls are included, so the caller has to skip them.
std::vector<int> ControlTree::paintOrder(int parent) const
{
    std::vector<int> order;
    // One pass takes either the child windows or the rest, and keeps creation order within it.
    // Among controls of the same pass a later row of the layout thus lies on top, which is how a
    // lit twin covers its normal picture.
    auto collect = [&](bool windows) {
        if (parent < 0) {
            for (size_t i = 0; i < controls_.size(); ++i)
                if (controls_[i].parent < 0 && controls_[i].isChildWindow() == windows)
                    order.push_back(static_cast<int>(i));
        } else {
            for (int child : controls_[static_cast<size_t>(parent)].children)
                if (controls_[static_cast<size_t>(child)].isChildWindow() == windows)
                    order.push_back(child);
        }
    };
    // Child windows go last, so they lie above their plain siblings even when the layout lists
    // them earlier.
    collect(false);
    collect(true);
    return order;
}

// Finds the topmost control at a point given relative to the parent's corner, and returns its
// index or -1. It shares paintOrder with painting, so what is hit agrees with that order.
int ControlTree::hitTestIn(int parent, int x, int y) const
{
    const std::vector<int> order = paintOrder(parent);
    // Backwards, from the top down, so the first control that fits is the one in front.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Control& c = controls_[static_cast<size_t>(*it)];
        // Skipping here also skips the children, so nothing inside a hidden or disabled panel can
        // be hit.
        if (!c.visible || !c.enabled)
            continue;
        // From here on the point is relative to this control, which is what the children's offsets
        // need.
        const int lx = x - c.left;
        const int ly = y - c.top;
        // The right and bottom edges lie outside: a control 58 wide takes lx from 0 to 57. A part
        // of a child that sticks out of its parent can't be hit, because the parent is tested
        // first.
        if (lx < 0 || ly < 0 || lx >= c.width || ly >= c.height)
            continue;
        if (!c.children.empty()) {
            // For example, (470, 380) in menuScreen becomes (118, 268) in helpPanel and (6, 4) in
            // helpOk, so an open help panel gives helpOk, or helpOkLit when that is visible.
            const int inner = hitTestIn(*it, lx, ly);
            if (inner >= 0)
                return inner;
        }
        // No child was hit, so the control itself is the answer. This is how the bare area of a
        // panel such as helpPanel can be reported and put out its twins.
        return *it;
    }
    return -1;
}

int ControlTree::hitTest(int x, int y) const
{
    // A control may reach past the client area, as menuScreen's 641 by 481 is larger than its 640
    // by 480 backdrop, so the limit is tested here and not left to the controls.
    if (x < 0 || y < 0 || x >= kClientWidth || y >= kClientHeight)
        return -1;
    return hitTestIn(-1, x, y);
}

} // namespace kobrlin::ui
