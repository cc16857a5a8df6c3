// The BMP reader on arbitrary bytes: it may refuse them with GameError, never read out of
// bounds, and anything it accepts is a whole image.
#include "assets/Decoders.h"
#include "base/GameError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const kobrlin::Image image = kobrlin::decodeBmp({data, size});
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
            std::abort();
        }
        for (uint32_t px : image.pixels) {
            if ((px >> 24) != 0xFF) {
                std::abort();
            }
        }
    } catch (const kobrlin::GameError&) {
    }
    return 0;
}
