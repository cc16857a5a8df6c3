/*
 * Screens are held by pointer and not owned; lookup is by id, which keeps duplicates out.
 */
#include "app/Screens.h"

#include <algorithm>

namespace kobrlin {

bool ScreenStack::has(ScreenId id) const
{
    return std::any_of(screens_.begin(), screens_.end(), [id](const Screen* s) { return s->id() == id; });
}

void ScreenStack::push(Screen& screen)
{
    if (!has(screen.id()))
        screens_.push_back(&screen);
}

void ScreenStack::close(ScreenId id)
{
    // Starting at 1 keeps the bottom: closing the menu in {menu, helpPanel} does nothing.
    for (size_t i = 1; i < screens_.size(); ++i) {
        if (screens_[i]->id() == id) {
            screens_.resize(i);
            return;
        }
    }
}

} // namespace kobrlin
