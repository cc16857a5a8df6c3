#pragma once
// The keyboard's and the pad's highlight over the buttons of the screen in front (the menu,
// an open panel, the game-over dialog). Up, Down and Tab move it round the ring; the window
// shows the highlighted button as its hover twin and clicks it on Enter, Space or A. The stops
// are ids the window chooses (control indices). Window thread only.
//
// Invariant: the highlight is one of the stops, or none.
#include <optional>
#include <vector>

namespace kobrlin::ui {

class FocusRing {
public:
    // The stops in ring order. The highlight stays where it was when that is still a stop,
    // otherwise it goes to `preferred` when given and a stop, otherwise nowhere.
    void setStops(std::vector<int> stops, std::optional<int> preferred = std::nullopt);
    const std::vector<int>& stops() const { return stops_; }
    std::optional<int> current() const { return current_; }

    // The next (previous) stop, round the end; from no highlight the first (last) one.
    // Nothing when there are no stops.
    std::optional<int> next();
    std::optional<int> previous();
    // The mouse took over: no highlight until the keys move it again.
    void clear() { current_.reset(); }

private:
    std::optional<int> step(int direction);

    std::vector<int> stops_;
    std::optional<int> current_;
};

} // namespace kobrlin::ui
