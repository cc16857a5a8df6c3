#include "app/KeyNavigation.h"

#include "base/VirtualKeys.h"

namespace kobrlin {

namespace {

using ui::ControlId;
using ui::indexOf;

struct PanelKeys {
    MenuPanel panel;
    ControlId ok;     // its OK twin
    ControlId opener; // the menu button's twin that opens it
};
constexpr PanelKeys kPanels[] = {{MenuPanel::help, ControlId::helpok2, ControlId::help2},
                                 {MenuPanel::highScore, ControlId::okscore2, ControlId::score2},
                                 {MenuPanel::links, ControlId::linksok2, ControlId::odkazy2}};
constexpr ControlId kMenuStops[] = {ControlId::start2, ControlId::help2, ControlId::score2, ControlId::odkazy2,
                                    ControlId::exit2};

} // namespace

bool KeyNavigation::dialogInFront() const
{
    return controls_.isShown(ControlId::gameover) && !controls_.isShown(ControlId::main);
}

std::vector<int> KeyNavigation::stops() const
{
    std::vector<int> out;
    if (dialogInFront()) {
        if (controls_[ControlId::Edit1].enabled)
            out.push_back(indexOf(ControlId::Edit1));
        out.push_back(indexOf(ControlId::ok2));
        if (controls_[ControlId::nosave].visible)
            out.push_back(indexOf(ControlId::nosave2));
    } else if (controls_.isShown(ControlId::main)) {
        for (ControlId id : kMenuStops)
            out.push_back(indexOf(id));
        for (const PanelKeys& p : kPanels)
            if (controls_[MenuPanels::controlOf(p.panel)].visible)
                out.push_back(indexOf(p.ok));
    }
    return out;
}

void KeyNavigation::refresh(std::optional<ControlId> to)
{
    if (!to) {
        ring_.setStops(stops());
        return;
    }
    ring_.clear();
    ring_.setStops(stops(), indexOf(*to));
    show(ring_.current());
}

void KeyNavigation::show(std::optional<int> stop)
{
    const int edit = indexOf(ControlId::Edit1);
    for (int other : ring_.stops())
        if (other != stop && other != edit)
            controls_.setVisible(static_cast<ControlId>(other), false);
    if (!stop)
        return;
    if (dialogInFront())
        nameBox_.setFocus(*stop == edit);
    if (*stop == edit)
        return;
    hooks_.playOver();
    controls_.setVisible(static_cast<ControlId>(*stop), true);
}

void KeyNavigation::move(int direction)
{
    show(direction > 0 ? ring_.next() : ring_.previous());
}

void KeyNavigation::clickHighlighted()
{
    const std::optional<int> stop = ring_.current();
    if (!stop || *stop == indexOf(ControlId::Edit1))
        return;
    const auto twin = static_cast<ControlId>(*stop);
    hooks_.click(twin);
    // A panel that opened takes the highlight to its OK; one that closed gives it back.
    for (const PanelKeys& p : kPanels) {
        if (twin == p.opener && controls_[MenuPanels::controlOf(p.panel)].visible)
            refresh(p.ok);
        else if (twin == p.ok)
            refresh(p.opener);
    }
}

void KeyNavigation::dialogOpened(bool record)
{
    ring_.clear();
    if (record && dialogInFront()) {
        nameBox_.setFocus(true);
        nameBox_.selectAll();
        // The highlight starts on the box; twins the last close left shown stay as they are.
        ring_.setStops(stops(), indexOf(ControlId::Edit1));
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
            hooks_.click(ControlId::ok2);
        return;
    case vk::space:
        if (!onBox && ring_.current())
            clickHighlighted();
        return; // on the box, the space comes as typed text
    case vk::escape: hooks_.click(controls_[ControlId::nosave].visible ? ControlId::nosave2 : ControlId::ok2); return;
    default: nameBox_.keyDown(virtualKey); return;
    }
}

} // namespace kobrlin
