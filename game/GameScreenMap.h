#pragma once
// The game screen as a recorded pointer meets it during a round: its controls bottom to top,
// where each lies and what moving onto it and clicking it do for the round. It lets a round be
// played back from its recorded pointer with no window (the score server). The window's layout
// (ui/Controls.cpp) shows the same controls at the same places; GameScreenMapTest holds the two
// together. Plain data; any thread.
#include <array>
#include <cstdint>

namespace kobrlin {

// The head-up row's buttons that act on the round. Moving onto a button's picture lights its twin
// (slow and fast put out each other's); the lit twin takes the click.
enum class HeadUpButton : int8_t { menu, slow, fast, none };

enum class SpotRole : uint8_t {
    clears, // the backdrop: moving onto it puts out every lit twin
    blocks, // a picture, a label or the playfield: neither lights nor clicks
    button, // a button's own picture: lights its twin
    twin,   // a button's lit twin: shown only while lit, takes the click
    life,   // a life icon: blocks while its life is left
};

struct ScreenSpot {
    const char* layoutName;
    int left, top, width, height;
    SpotRole role;
    HeadUpButton button = HeadUpButton::none;
    int life = 0; // a life icon's index, 0 for the leftmost
    bool contains(int x, int y) const { return x >= left && y >= top && x < left + width && y < top + height; }
};

// Bottom to top. The music switch shows both its pictures here, as in a window that was never
// activated (the score server's): a replay leaves the watcher's music alone.
inline constexpr std::array<ScreenSpot, 19> kGameScreenSpots{{
    {"Image1", 0, 0, 640, 480, SpotRole::clears},
    {"Image2", 536, 152, 46, 46, SpotRole::blocks},
    {"Image3", 32, 304, 46, 46, SpotRole::blocks},
    {"santa1", 24, 408, 60, 60, SpotRole::life, HeadUpButton::none, 0},
    {"santa2", 72, 408, 60, 60, SpotRole::life, HeadUpButton::none, 1},
    {"santa3", 120, 408, 60, 60, SpotRole::life, HeadUpButton::none, 2},
    {"skore", 280, 450, 12, 24, SpotRole::blocks},
    {"Image4", 248, 445, 34, 34, SpotRole::blocks},
    {"Image5", 360, 443, 37, 37, SpotRole::blocks},
    {"cas", 400, 450, 12, 24, SpotRole::blocks},
    {"Image11", 538, 445, 64, 32, SpotRole::button, HeadUpButton::menu},
    {"menu", 538, 445, 64, 32, SpotRole::twin, HeadUpButton::menu},
    {"zvukoff", 192, 445, 29, 31, SpotRole::blocks},
    {"zvukon", 191, 445, 41, 32, SpotRole::blocks},
    {"Image22", 472, 448, 55, 14, SpotRole::button, HeadUpButton::slow},
    {"pomalu2", 472, 448, 55, 14, SpotRole::twin, HeadUpButton::slow},
    {"rychle1", 473, 464, 53, 14, SpotRole::button, HeadUpButton::fast},
    {"rychle2", 473, 464, 53, 14, SpotRole::twin, HeadUpButton::fast},
    {"DXDraw1", 72, 33, 425, 296, SpotRole::blocks}, // the playfield, a window of its own, on top
}};
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

} // namespace kobrlin
