// Cursor and icon files of any shape: the reader must return a consistent picture or
// nullopt, never read outside the bytes and never allocate for claimed sizes.
#include "assets/CursorFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    for (int wanted : {32, 16, 256}) {
        const std::optional<kobrlin::CursorImage> cursor = kobrlin::readCursor(bytes, wanted);
        if (!cursor)
            continue;
        const kobrlin::Image& image = cursor->image;
        if (image.width < 1 || image.height < 1 || image.width > 256 || image.height > 256 ||
            image.pixels.size() != static_cast<size_t>(image.width) * image.height)
            std::abort();
        if (cursor->hotX < 0 || cursor->hotX >= image.width || cursor->hotY < 0 || cursor->hotY >= image.height)
            std::abort();
        for (uint32_t pixel : image.pixels)
            if ((pixel >> 24) == 0 && pixel != 0)
                std::abort();
    }
    return 0;
}
