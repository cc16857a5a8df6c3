#pragma once
// The game's frames on the page's canvas (WebAssembly builds only). The loop composes the window
// in the canvas's byte order into memory the canvas reads without a copy; a frame hands over only
// the rectangles that changed: during a round, the playfield. Main thread only.
#include "ui/Controls.h"

#include <cstdint>

namespace kobrlin::platform::web {

// Puts `rect` of `frame` (R, G, B, A bytes, the window's size) on the canvas, at its place.
void putOnCanvas(const uint32_t* frame, const ui::ScreenRect& rect);

} // namespace kobrlin::platform::web
