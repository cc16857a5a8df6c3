#pragma once
// Decoders of the embedded asset formats: 24-bit uncompressed BMP, baseline JPEG and plain
// two-chunk PCM WAVE. Pure functions, any thread. Every one checks its input and throws
// GameError with the reason on anything else; none reads out of bounds.
#include "assets/Catalogue.h"
#include "assets/Image.h"

#include <cstdint>
#include <span>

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

} // namespace kobrlin
