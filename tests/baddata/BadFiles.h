#pragma once
// Makers of broken data files: cut, random, and well-formed but absurd. Pure functions of
// their inputs (random bytes come from a fixed-seed generator), so every run tries the same
// files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kobrlin::baddata {

using Bytes = std::vector<uint8_t>;

Bytes readAll(const std::string& path);
bool writeAll(const std::string& path, const Bytes& bytes);

// The first tenths/10 of the bytes.
Bytes truncated(const Bytes& bytes, int tenths);
Bytes randomBytes(size_t size, uint32_t seed);

// A one-entry cursor whose bitmap header claims 65535 x 65535 pixels at 32 bits.
Bytes hugeCursor();
// The Ogg file with the channel count of its Vorbis identification header replaced (the
// page's checksum is made right again, so the decoder gets as far as the claim).
Bytes oggWithChannels(const Bytes& ogg, uint8_t channels);
// A TrueType file whose table directory claims 65535 tables.
Bytes fontWithTableCount(const Bytes& ttf, uint16_t tables);
// A valid record followed by filler lines up to `size` bytes.
Bytes hugeHighScore(size_t size);
// A first line of `digits` nines, then a name.
Bytes highScoreWithLongFirstLine(size_t digits);

// Hostile things in a data file's place: one line of digits, nothing but line breaks, a
// sparse gigabyte, a FIFO nobody writes to, a link to /dev/zero, a folder.
enum class Hostile { hugeLine, lineBreaks, sparseGigabyte, fifo, devZero, folder };
inline constexpr Hostile kHostiles[] = {Hostile::hugeLine, Hostile::lineBreaks, Hostile::sparseGigabyte,
                                        Hostile::fifo,     Hostile::devZero,    Hostile::folder};
inline constexpr size_t kHugeLineBytes = 24u << 20;
inline constexpr size_t kLineBreakBytes = 10u << 20;
std::string hostileName(Hostile kind);
// Makes the thing at `path`, where nothing may be yet.
void placeHostile(Hostile kind, const std::string& path);

// Ogg's page checksum (polynomial 0x04c11db7, no reflection, initial value 0).
uint32_t oggCrc(const uint8_t* data, size_t size);

} // namespace kobrlin::baddata
