#include "app/RoundScreens.h"

namespace kobrlin {

namespace {

using ui::ControlId;

constexpr ControlChange kStarted[] = {
    {ControlId::santa1, true}, {ControlId::santa2, true},   {ControlId::santa3, true},    {ControlId::gameover, false},
    {ControlId::main, false},  {ControlId::hiskore, false}, {ControlId::napoveda, false}, {ControlId::links, false},
};
constexpr ControlChange kEnded[] = {{ControlId::gameover, true}};
constexpr ControlChange kBackToMenu[] = {{ControlId::main, true}};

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
