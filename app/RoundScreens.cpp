/*
 * Maps each round event to a fixed list of controls to show or hide. The spans point at constants,
 * so callers may keep them.
 */
#include "app/RoundScreens.h"

namespace kobrlin {

namespace {

using ui::ControlId;

constexpr ControlChange kStarted[] = {
    {ControlId::life1, true}, {ControlId::life2, true},   {ControlId::life3, true},    {ControlId::gameOverDialog, false},
    {ControlId::menuScreen, false},  {ControlId::recordPanel, false}, {ControlId::helpPanel, false}, {ControlId::linksPanel, false},
};
constexpr ControlChange kEnded[] = {{ControlId::gameOverDialog, true}};
// The dialog is not touched by this row; it is the kStarted row that hides it.
constexpr ControlChange kBackToMenu[] = {{ControlId::menuScreen, true}};

} // namespace

std::span<const ControlChange> controlChangesFor(RoundEvent event)
{
    switch (event) {
    case RoundEvent::started: return kStarted;
    case RoundEvent::ended: return kEnded;
    case RoundEvent::backToMenu: return kBackToMenu;
    }
    return {};
}

} // namespace kobrlin
