/*
 * Keeps a highlight on a ring of ids: setStops() rechecks it against the new ring, and both moves
 * go through step(), which stores the stop it returns.
 */
#include "ui/FocusRing.h"

#include <algorithm>

namespace kobrlin::ui {

namespace {

bool contains(const std::vector<int>& stops, std::optional<int> id)
{
    return id && std::find(stops.begin(), stops.end(), *id) != stops.end();
}

} // namespace

void FocusRing::setStops(std::vector<int> stops, std::optional<int> preferred)
{
    stops_ = std::move(stops);
    if (contains(stops_, current_))
        return;
    current_ = contains(stops_, preferred) ? preferred : std::nullopt;
}

std::optional<int> FocusRing::next()
{
    return step(1);
}

std::optional<int> FocusRing::previous()
{
    return step(-1);
}

std::optional<int> FocusRing::step(int direction)
{
    if (stops_.empty())
        return current_ = std::nullopt;
    const int n = static_cast<int>(stops_.size());
    int at = direction > 0 ? 0 : n - 1;
    if (current_) {
        const int i = static_cast<int>(std::find(stops_.begin(), stops_.end(), *current_) - stops_.begin());
        // Adding n handles the negative remainder: with 4 stops, back from 0 gives -1, then 3;
        // forward from 3 gives 0.
        at = ((i + direction) % n + n) % n;
    }
    return current_ = stops_[static_cast<size_t>(at)];
}

} // namespace kobrlin::ui
