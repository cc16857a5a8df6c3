#include "app/KeyNavigation.h"

#include "base/VirtualKeys.h"
#include "ui/Buttons.h"
#include "ui/SettingsCard.h"

namespace kobrlin {

namespace {

using ui::ControlId;
using ui::indexOf;

struct PanelKeys {
    MenuPanel panel;
    ControlId ok;     // its OK twin
    ControlId opener; // the menu button's twin that opens it
};
constexpr PanelKeys kPanels[] = {{MenuPanel::help, ControlId::helpOkLit, ControlId::helpButtonLit},
                                 {MenuPanel::highScore, ControlId::recordOkLit, ControlId::scoreButtonLit},
                                 {MenuPanel::links, ControlId::linksOkLit, ControlId::linksButtonLit}};

} // namespace

std::vector<int> KeyNavigation::stops() const
{
    std::vector<int> out;
    if (dialogInFront()) {
        if (controls_[ControlId::nameBox].enabled)
            out.push_back(indexOf(ControlId::nameBox));
        out.push_back(indexOf(ControlId::okButtonLit));
        if (controls_[ControlId::noSaveButton].visible)
            out.push_back(indexOf(ControlId::noSaveButtonLit));
    } else {
        for (const ui::MenuButton& button : ui::kMenuButtons)
            out.push_back(indexOf(button.twin));
        // The settings card under the menu's buttons while the help is open, place by place.
        if (controls_[ControlId::settingsCard].visible)
            for (ControlId place : ui::kSettingsPlaceControls)
                out.push_back(indexOf(place));
        // The top ten's rows that hold a round, above the panel's OK.
        if (controls_[ControlId::recordPanel].visible)
            for (ControlId row : ui::kTopTenRows)
                if (controls_[row].visible)
                    out.push_back(indexOf(row));
        // The shared card's caption, which turns its pages.
        if (controls_[ControlId::boardPage].visible)
            out.push_back(indexOf(ControlId::boardPage));
        for (const PanelKeys& p : kPanels)
            if (controls_[MenuPanels::controlOf(p.panel)].visible)
                out.push_back(indexOf(p.ok));
        // The help panel's page button, to the keys card or back.
        if (controls_[ControlId::helpPanel].visible)
            out.push_back(indexOf(controls_[ControlId::keysButton].visible ? ControlId::keysButtonLit
                                                                           : ControlId::backButtonLit));
    }
    return out;
}

void KeyNavigation::refresh(std::optional<ControlId> to)
{
    // Without a target only the list is renewed: no picture changes and no sound plays. With one,
    // the highlight starts afresh there and is shown.
    if (!to) {
        ring_.setStops(stops());
        return;
    }
    ring_.clear();
    ring_.setStops(stops(), indexOf(*to));
    show(ring_.current());
}

bool KeyNavigation::isRow(int stop) const
{
    return controls_.at(stop).kind == ui::ControlKind::tableRow;
}

void KeyNavigation::show(std::optional<int> stop)
{
    const int edit = indexOf(ControlId::nameBox);
    // A row is no twin: it stays, and the painter marks the one the highlight is on.
    for (int other : ring_.stops())
        if (other != stop && other != edit && !isRow(other))
            controls_.setVisible(static_cast<ControlId>(other), false);
    if (rowHighlighted_ || (stop && isRow(*stop)))
        controls_.touch();
    rowHighlighted_ = stop && isRow(*stop);
    if (!stop)
        return;
    if (dialogInFront())
        nameBox_.setFocus(*stop == edit);
    if (*stop == edit)
        return;
    hooks_.playOver();
    if (!rowHighlighted_)
        controls_.setVisible(static_cast<ControlId>(*stop), true);
}

void KeyNavigation::restore(std::optional<int> stop)
{
    ring_.clear();
    ring_.setStops(stops(), stop);
    show(std::nullopt); // the twins the replay's pointer left lit go out
    const std::optional<int> current = ring_.current();
    rowHighlighted_ = current && isRow(*current);
    controls_.touch();
    if (current && *current != indexOf(ControlId::nameBox) && !rowHighlighted_)
        controls_.setVisible(static_cast<ControlId>(*current), true);
}

void KeyNavigation::move(int direction)
{
    show(direction > 0 ? ring_.next() : ring_.previous());
}

void KeyNavigation::clickHighlighted()
{
    const std::optional<int> stop = ring_.current();
    if (!stop || *stop == indexOf(ControlId::nameBox))
        return;
    const auto twin = static_cast<ControlId>(*stop);
    hooks_.click(twin);
    // The help's page button turns into the other page's: the highlight stays on it.
    if (twin == ControlId::keysButtonLit || twin == ControlId::backButtonLit) {
        refresh(twin == ControlId::keysButtonLit ? ControlId::backButtonLit : ControlId::keysButtonLit);
        return;
    }
    // A panel that opened takes the highlight to its OK; one that closed gives it back.
    for (const PanelKeys& p : kPanels) {
        if (twin == p.opener && controls_[MenuPanels::controlOf(p.panel)].visible)
            refresh(p.ok);
        else if (twin == p.ok)
            refresh(p.opener);
    }
}

void KeyNavigation::adoptShownTwin()
{
    ring_.clear();
    ring_.setStops(stops());
    adoptTwin();
}

void KeyNavigation::adoptTwin()
{
    // A twin left shown by the pointer, or by the keys before the screen changed, looks
    // highlighted: Enter acts on what the player sees.
    for (int stop : ring_.stops()) {
        if (!isRow(stop) && controls_.isShown(stop)) {
            ring_.setStops(ring_.stops(), stop);
            return;
        }
    }
}

void KeyNavigation::dialogOpened(bool record)
{
    ring_.clear();
    if (record && dialogInFront()) {
        nameBox_.setFocus(true);
        nameBox_.selectAll();
        // The highlight starts on the box; twins the last close left shown stay as they are.
        ring_.setStops(stops(), indexOf(ControlId::nameBox));
    } else {
        refresh();
    }
}

bool KeyNavigation::menuKey(int virtualKey)
{
    refresh();
    switch (virtualKey) {
    case vk::up: move(-1); return true;
    case vk::down:
    case vk::tab: move(1); return true;
    case vk::enter:
    case vk::space:
        if (!ring_.current())
            adoptTwin();
        if (ring_.current())
            clickHighlighted();
        else
            move(1); // the first press shows where the keys are
        return true;
    case vk::escape:
        for (const PanelKeys& p : kPanels)
            if (controls_[MenuPanels::controlOf(p.panel)].visible) {
                hooks_.click(p.ok);
                refresh(p.opener);
                break;
            }
        return true;
    default: return false;
    }
}

void KeyNavigation::dialogKey(int virtualKey)
{
    refresh();
    const bool onBox = nameBox_.focused();
    switch (virtualKey) {
    case vk::up: move(-1); return;
    case vk::down:
    case vk::tab: move(1); return;
    case vk::enter:
        if (!onBox && ring_.current())
            clickHighlighted();
        else
            hooks_.click(ControlId::okButtonLit);
        return;
    case vk::space:
        if (!onBox && ring_.current())
            clickHighlighted();
        return; // on the box, the space comes as typed text
    case vk::escape:
        hooks_.click(controls_[ControlId::noSaveButton].visible ? ControlId::noSaveButtonLit : ControlId::okButtonLit);
        return;
    default: nameBox_.keyDown(virtualKey); return;
    }
}

} // namespace kobrlin
