#pragma once
// Decoders of the embedded asset formats: 24-bit uncompressed BMP, baseline JPEG, plain
// two-chunk PCM WAVE and Ogg Vorbis. Pure functions, any thread. Every one checks its input and throws
// GameError with the reason on anything else; none reads out of bounds.
#include "assets/Catalogue.h"
#include "assets/Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kobrlin {

// Any dimension above this is refused rather than allocated.
constexpr int kMaxDecodedSide = 8192;

// BITMAPINFOHEADER (or a later version of it), 24 bits, BI_RGB, bottom-up or top-down.
// Pixels come out opaque: 0xFFRRGGBB.
Image decodeBmp(std::span<const uint8_t> bytes);

// Baseline (sequential, Huffman) JPEG, greyscale or colour. Damaged data that libjpeg would
// only warn about is refused too. Pixels come out opaque.
Image decodeJpeg(std::span<const uint8_t> bytes);

struct Wave {
    WaveFormat format;
    std::span<const uint8_t> data; // into the given bytes
};

// RIFF/WAVE of exactly a 16-byte PCM "fmt " chunk followed by the "data" chunk that ends
// the file (the 44-byte header layout).
Wave decodeWav(std::span<const uint8_t> bytes);

// Ogg Vorbis, the browser build's effects: the whole stream as PCM of `bitsPerSample` (8:
// unsigned, 16: signed little-endian), interleaved, at the stream's rate and channels.
struct DecodedWave {
    WaveFormat format;
    std::vector<uint8_t> data;
};
bool isOggStream(std::span<const uint8_t> bytes);
DecodedWave decodeVorbis(std::span<const uint8_t> bytes, int bitsPerSample);

} // namespace kobrlin
