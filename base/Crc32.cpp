/*
 * Folds each byte into a running remainder through a 256-entry table, which the first call builds
 * once, even when several threads arrive together.
 */
#include "base/Crc32.h"

#include <array>

namespace kobrlin {

uint32_t crc32(std::string_view bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const char b : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(b)) & 0xFF] ^ (crc >> 8);
    // Empty input gives 0, as the two inversions cancel.
    return crc ^ 0xFFFFFFFFu;
}

} // namespace kobrlin
