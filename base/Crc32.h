#pragma once
// CRC-32 (IEEE 802.3, the polynomial zlib and PNG use): the checksum line of the game's own
// files (replays, the top ten). Any thread; no state.
#include <cstdint>
#include <string_view>

namespace kobrlin {

uint32_t crc32(std::string_view bytes);

} // namespace kobrlin
