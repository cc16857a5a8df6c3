/*
 * Makes each screen from a constant table of ids and maker functions, files it under its id, and
 * finds the screen whose action list holds a given action. The constructor and owner() walk the
 * same rows, so the table's order is the search order too.
 */
#include "app/ScreenSet.h"

#include "base/GameError.h"

#include <algorithm>

namespace kobrlin {

namespace {

using MakeScreen = std::unique_ptr<Screen> (*)(ScreenContext&);

template <typename ScreenType> std::unique_ptr<Screen> make(ScreenContext& window)
{
    return std::make_unique<ScreenType>(window);
}

// The panel is a template argument because a maker is a plain function pointer that takes only the
// window.
template <MenuPanel panel> std::unique_ptr<Screen> makePanel(ScreenContext& window)
{
    return std::make_unique<PanelScreen>(window, panel);
}

struct ScreenRow {
    ScreenId id;
    MakeScreen make;
};

// One row a screen.
constexpr ScreenRow kScreenRows[] = {
    {ScreenId::menu, make<MenuScreen>},
    {ScreenId::helpPanel, makePanel<MenuPanel::help>},
    {ScreenId::recordPanel, makePanel<MenuPanel::highScore>},
    {ScreenId::linksPanel, makePanel<MenuPanel::links>},
    {ScreenId::round, make<PlayScreen>},
    {ScreenId::pause, make<PauseScreen>},
    {ScreenId::gameOver, make<GameOverScreen>},
};
// Checks the count alone; an id given twice would leave another screen's slot null.
static_assert(std::size(kScreenRows) == kScreenCount, "a row for every screen");

} // namespace

ScreenSet::ScreenSet(ScreenContext& window)
{
    for (const ScreenRow& row : kScreenRows) {
        std::unique_ptr<Screen>& slot = screens_[static_cast<size_t>(row.id)];
        slot = row.make(window);
        if (slot->id() != row.id)
            throw GameError("a screen's row names another screen");
    }
}

Screen* ScreenSet::owner(ui::Action action) const
{
    for (const ScreenRow& row : kScreenRows) {
        Screen& screen = (*this)[row.id];
        const std::span<const ui::Action> owned = screen.actions();
        if (std::find(owned.begin(), owned.end(), action) != owned.end())
            return &screen;
    }
    // No screen lists the action, so callers must check for null.
    return nullptr;
}

} // namespace kobrlin
