#pragma once
// Reader of Windows cursor files (.cur): icon directory of type 2, the entry closest to
// 32x32, hot spot from the directory entry, DIB images of 32/24/8/4/1 bits per pixel with
// their AND mask, and PNG-compressed entries. Never reads out of bounds.
#include "assets/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kobrlin {

struct CursorImage {
    Image image; // ARGB8888 with alpha (0 where see-through)
    int hotX = 0;
    int hotY = 0;
};

// nullopt for anything that is not a usable cursor file; never throws. Icon files (directory
// type 1) are read the same way, with the hot spot at 0, 0; the icon reader picks the
// entry closest to `wantedSize`.
std::optional<CursorImage> readCursor(std::span<const uint8_t> bytes, int wantedSize = 32);
std::optional<CursorImage> readCursorFile(const std::string& path);

} // namespace kobrlin
