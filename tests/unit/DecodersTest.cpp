/*
 * Builds small BMP, WAV and JPEG files in memory, reads one Ogg file from disk, and holds the
 * decoders to what is known of their content. The builders write a good file first; most tests of
 * refusal then change or cut it and expect GameError. A decoder must therefore give either the
 * right pixels or samples or that one exception, never a partial result for the damaged inputs
 * listed here. The uncompressed formats are compared exactly, and the JPEG, which loses detail,
 * within a tolerance.
 */
#include "assets/Decoders.h"
#include "base/GameError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace kobrlin {
namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as BMP and WAV store numbers. It writes over bytes that are already there, so
// the buffer must reach at least to at + 1.
void put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = v >> 8 & 0xFF;
}

void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + i] = v >> (8 * i) & 0xFF;
    }
}

// A distinct colour per pixel, so a swapped row, column or channel shows.
uint32_t patternRgb(int x, int y)
{
    // A channel must stay within 0 to 255 or it would spill into its neighbour. The largest
    // picture here, 5 by 4, goes up to red 90 and green 150 and down to blue 139. Pixel (1, 0) is
    // 30, 30, 193.
    return static_cast<uint32_t>(10 + 20 * x) << 16 | static_cast<uint32_t>(30 + 40 * y) << 8 |
           static_cast<uint32_t>(200 - 7 * x - 11 * y);
}

Bytes makeBmp(int width, int height, bool topDown, bool padLastRow = true)
{
    // Rows are rounded up to a multiple of four bytes: width 3 has 9 bytes of pixels and a stride
    // of 12, width 4 has 12 and needs no pad.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    Bytes b(54 + stride * height, 0xEE); // padding bytes are junk on purpose
    if (!padLastRow) {
        // Just the pad of the last row goes, so no pixel is lost.
        b.resize(b.size() - (stride - width * 3));
    }
    b[0] = 'B';
    b[1] = 'M';
    // Taken after the cut above, so the size in the header agrees with the real length in either
    // case.
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 6, 0);
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(width));
    // A negative height marks rows stored from the top down; the cast keeps its bits as they are.
    put32(b, 22, static_cast<uint32_t>(topDown ? -height : height));
    put16(b, 26, 1);
    put16(b, 28, 24);
    // The buffer was filled with 0xEE, so the rest of the header must be cleared. Offset 30 is the
    // compression, where 0 means none.
    for (size_t i = 30; i < 54; ++i) {
        b[i] = 0;
    }
    for (int y = 0; y < height; ++y) {
        // In the usual order the picture's last row comes first in the file: with height 3, row 0
        // is file row 2.
        const int fileRow = topDown ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const uint32_t rgb = patternRgb(x, y);
            const size_t at = 54 + stride * fileRow + x * 3;
            // A pixel is stored as blue, green, red, the reverse of how patternRgb() reads from
            // its high byte down.
            b[at] = rgb & 0xFF;
            b[at + 1] = rgb >> 8 & 0xFF;
            b[at + 2] = rgb >> 16 & 0xFF;
        }
    }
    return b;
}

void expectPattern(const Image& image, int width, int height)
{
    // The sizes are asserted before a pixel is read, because a wrong one would send at() outside
    // the picture. An ASSERT leaves just this helper, not the test that called it.
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The format has 24 bits and no alpha, so the decoder must add the full 0xFF itself.
            ASSERT_EQ(image.at(x, y), 0xFF000000u | patternRgb(x, y)) << x << "," << y;
        }
    }
}

struct BmpShape {
    int width;
    int height;
};

TEST(DecodeBmp, ReadsRowsInBothOrdersWithAnyPadding)
{
    // Widths 1, 2, 3 need 1, 2, 3 bytes of row padding, width 4 none.
    for (BmpShape shape : {BmpShape{1, 1}, BmpShape{2, 3}, BmpShape{3, 2}, BmpShape{4, 3}, BmpShape{5, 4}}) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                         (topDown ? " top-down" : " bottom-up"));
            expectPattern(decodeBmp(makeBmp(shape.width, shape.height, topDown)), shape.width, shape.height);
        }
    }
}

TEST(DecodeBmp, AcceptsAMissingPadOfTheLastRow)
{
    expectPattern(decodeBmp(makeBmp(3, 2, false, false)), 3, 2);
}

TEST(DecodeBmp, EveryTruncationIsAnErrorNotACrash)
{
    // Made without the last pad, which may be missing by right. The file is 117 bytes long and
    // ends with a pixel, so each shorter length lacks something needed.
    const Bytes whole = makeBmp(5, 4, false, false);
    for (size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
        EXPECT_THROW(decodeBmp(cut), GameError) << length << " bytes";
    }
}

// One field to overwrite. bytes is its width: 1, 2, or 4 for the remaining cases.
struct BmpDamage {
    const char* what;
    size_t offset;
    uint32_t value;
    int bytes;
};

TEST(DecodeBmp, RefusesWhatIsNotA24BitUncompressedBitmap)
{
    // 0xFFFFFFFD is -3 as a signed width. 0x80000000 is the one height whose negation does not fit
    // in 32 bits. A width of 1 << 30 makes a row of 3221225472 bytes, more than a signed 32-bit
    // number holds. Pixels at 20 would start inside the 54 bytes of headers.
    const BmpDamage damages[] = {
        {"signature", 0, 'X', 1},
        {"32 bits", 28, 32, 2},
        {"8 bits", 28, 8, 2},
        {"RLE8", 30, 1, 4},
        {"bit fields", 30, 3, 4},
        {"two planes", 26, 2, 2},
        {"core header", 14, 12, 4},
        {"header past the end", 14, 4000, 4},
        {"zero width", 18, 0, 4},
        {"negative width", 18, 0xFFFFFFFDu, 4},
        {"zero height", 22, 0, 4},
        {"most negative height", 22, 0x80000000u, 4},
        {"huge width", 18, 1u << 30, 4},
        {"pixels inside the header", 10, 20, 4},
        {"pixels past the end", 10, 0xFFFFFFF0u, 4},
    };
    for (const BmpDamage& d : damages) {
        // A new file for each case keeps the damage of one from hiding that of the next.
        Bytes b = makeBmp(3, 2, false);
        if (d.bytes == 1) {
            b[d.offset] = static_cast<uint8_t>(d.value);
        } else if (d.bytes == 2) {
            put16(b, d.offset, d.value);
        } else {
            put32(b, d.offset, d.value);
        }
        EXPECT_THROW(decodeBmp(b), GameError) << d.what;
    }
}

Bytes makeWav(int channels, int rate, int bits, size_t dataBytes)
{
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the fmt chunk, 8 for the head of the
    // data chunk.
    Bytes b(44 + dataBytes);
    std::memcpy(b.data(), "RIFF", 4);
    put32(b, 4, static_cast<uint32_t>(b.size() - 8));
    std::memcpy(b.data() + 8, "WAVEfmt ", 8);
    put32(b, 16, 16);
    put16(b, 20, 1);
    put16(b, 22, channels);
    put32(b, 24, rate);
    // Byte rate and block align follow from the other fields: two channels of 16 bits at 16000
    // give 64000 bytes a second and 4 bytes a frame.
    put32(b, 28, rate * channels * bits / 8);
    put16(b, 32, channels * bits / 8);
    put16(b, 34, bits);
    std::memcpy(b.data() + 36, "data", 4);
    put32(b, 40, static_cast<uint32_t>(dataBytes));
    for (size_t i = 0; i < dataBytes; ++i) {
        b[44 + i] = static_cast<uint8_t>(i * 7);
    }
    return b;
}

TEST(DecodeWav, ReadsFormatAndDataOfThePlainLayout)
{
    const Bytes file = makeWav(2, 16000, 16, 96);
    const Wave wave = decodeWav(file);
    EXPECT_EQ(wave.format.channels, 2);
    EXPECT_EQ(wave.format.sampleRate, 16000);
    EXPECT_EQ(wave.format.bitsPerSample, 16);
    // The wave points into the file's own bytes and copies nothing, so the file must live as long
    // as its samples are read.
    EXPECT_EQ(wave.data.data(), file.data() + 44);
    EXPECT_EQ(wave.data.size(), 96u);

    // The file here is a temporary and gone after this statement. The format and the size may
    // still be read, the samples may not.
    const Wave eightBit = decodeWav(makeWav(1, 11000, 8, 5));
    EXPECT_EQ(eightBit.format.bitsPerSample, 8);
    EXPECT_EQ(eightBit.data.size(), 5u);
}

TEST(DecodeWav, RefusesAnyOtherChunkLayoutOrFormat)
{
    struct Case {
        const char* what;
        void (*damage)(Bytes&);
    };
    const Case cases[] = {
        {"too short", [](Bytes& b) { b.resize(40); }},
        {"not RIFF", [](Bytes& b) { std::memcpy(b.data(), "RIFX", 4); }},
        {"not WAVE", [](Bytes& b) { std::memcpy(b.data() + 8, "AVI ", 4); }},
        {"RIFF size off", [](Bytes& b) { put32(b, 4, static_cast<uint32_t>(b.size())); }},
        {"fmt chunk of 18 bytes", [](Bytes& b) { put32(b, 16, 18); }},
        {"data chunk first",
         [](Bytes& b) {
             // The two names change places while the sizes stay, so the chunks come in the wrong
             // order.
             std::memcpy(b.data() + 12, "data", 4);
             std::memcpy(b.data() + 36, "fmt ", 4);
         }},
        {"LIST chunk before data",
         [](Bytes& b) {
             const uint8_t list[] = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
             b.insert(b.begin() + 36, std::begin(list), std::end(list));
             // The RIFF size is brought up to date, so the extra chunk is what the decoder must
             // object to, not a wrong length.
             put32(b, 4, static_cast<uint32_t>(b.size() - 8));
         }},
        {"LIST chunk after data",
         [](Bytes& b) {
             const uint8_t list[] = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
             b.insert(b.end(), std::begin(list), std::end(list));
             put32(b, 4, static_cast<uint32_t>(b.size() - 8));
         }},
        {"data size longer than the file", [](Bytes& b) { put32(b, 40, static_cast<uint32_t>(b.size())); }},
        {"float samples", [](Bytes& b) { put16(b, 20, 3); }},
        {"24-bit samples", [](Bytes& b) { put16(b, 34, 24); }},
        {"no channels", [](Bytes& b) { put16(b, 22, 0); }},
        {"block align off", [](Bytes& b) { put16(b, 32, 2); }},
        {"byte rate off", [](Bytes& b) { put32(b, 28, 44100); }},
        {"half a frame of data",
         [](Bytes& b) {
             // The three sizes agree with each other again, which leaves 63 bytes of data: not a
             // multiple of the 4-byte frame.
             b.resize(b.size() - 1);
             put32(b, 4, static_cast<uint32_t>(b.size() - 8));
             put32(b, 40, static_cast<uint32_t>(b.size() - 44));
         }},
    };
    for (const Case& c : cases) {
        // Stereo at 22050 with 16 bits has a block align of 4 and a byte rate of 88200. The 2 and
        // 44100 put in above would fit mono, so they contradict the channel count.
        Bytes b = makeWav(2, 22050, 16, 64);
        c.damage(b);
        EXPECT_THROW(decodeWav(b), GameError) << c.what;
    }
}

Bytes encodeJpeg(int width, int height, bool progressive)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The standard handler ends the process on an error, so a failure to encode stops the whole
    // test run.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With out null, libjpeg allocates the buffer and grows it as needed; the caller frees it.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressive) {
        // Must follow jpeg_set_defaults(), which sets up a file of one sequential scan and would
        // undo this.
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    // Left half red, right half blue: flat areas survive the compression nearly unchanged.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        const bool left = x < width / 2;
        row[x * 3] = left ? 220 : 20;
        row[x * 3 + 1] = 30;
        row[x * 3 + 2] = left ? 40 : 230;
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // out and size are final once jpeg_finish_compress() has run. Destroying the compressor does
    // not free this buffer, so it is copied and then freed by hand.
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

bool near(uint32_t px, uint32_t rgb, int tolerance)
{
    // Compares red, green and blue apart, so a large error in one is not evened out by the others.
    // Alpha gets no tolerance.
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>(px >> shift & 0xFF), b = static_cast<int>(rgb >> shift & 0xFF);
        if (std::abs(a - b) > tolerance) {
            return false;
        }
    }
    return (px >> 24) == 0xFF;
}

TEST(DecodeJpeg, DecodesABaselinePictureToOpaquePixels)
{
    const Image image = decodeJpeg(encodeJpeg(48, 20, false));
    ASSERT_EQ(image.width, 48);
    ASSERT_EQ(image.height, 20);
    // The colours meet at x = 24, inside the block of columns 16 to 31 where halved colour detail
    // can mix them. Columns 4 and 43 lie in the blocks on either side. 0xDC1E28 is 220, 30, 40 as
    // encoded.
    EXPECT_TRUE(near(image.at(4, 10), 0xDC1E28, 6));
    EXPECT_TRUE(near(image.at(43, 10), 0x141EE6, 6));
}

TEST(DecodeJpeg, RefusesProgressiveDamagedAndForeignData)
{
    const Bytes baseline = encodeJpeg(48, 20, false);
    EXPECT_THROW(decodeJpeg(encodeJpeg(48, 20, true)), GameError) << "progressive";
    // libjpeg by itself only warns at an early end and fills in the rest, so the decoder must
    // treat that as an error.
    EXPECT_THROW(decodeJpeg(Bytes(baseline.begin(), baseline.begin() + baseline.size() / 2)), GameError) << "cut";
    EXPECT_THROW(decodeJpeg(makeBmp(3, 2, false)), GameError) << "a BMP";
    EXPECT_THROW(decodeJpeg(Bytes{0xFF, 0xD8}), GameError) << "a bare marker";
    Bytes garbled = baseline;
    for (size_t i = 200; i < 260 && i < garbled.size(); ++i) {
        garbled[i] = 0xFF;
    }
    EXPECT_THROW(decodeJpeg(garbled), GameError) << "garbled";
}

// A file that cannot be opened gives an empty vector and no error, so a test must check what it
// got.
Bytes fileBytes(const std::string& path)
{
    Bytes b;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            b.insert(b.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return b;
}

TEST(DecodeVorbis, GivesTheWholeStreamAsPcmOfTheAskedWidth)
{
    const Bytes ogg = fileBytes(KOBRLIN_SOURCE_DIR "/tests/data/music-mono-22050.ogg");
    ASSERT_TRUE(isOggStream(ogg));
    const DecodedWave wide = decodeVorbis(ogg, 16);
    EXPECT_EQ(wide.format.channels, 1);
    EXPECT_EQ(wide.format.sampleRate, 22050);
    EXPECT_EQ(wide.format.bitsPerSample, 16);
    ASSERT_GT(wide.data.size(), 1000u);
    // 8-bit PCM is unsigned: each sample is the 16-bit one's high byte, moved up by half the range.
    const DecodedWave narrow = decodeVorbis(ogg, 8);
    // Asserted before the loop, which reads wide at 2 * i + 1 and would otherwise run past its
    // end.
    ASSERT_EQ(narrow.data.size() * 2, wide.data.size());
    // The samples are stored low byte first, so the high byte is the odd one. Flipping its top bit
    // adds 128 modulo 256: silence, 0x00, becomes 0x80, and 0xFF becomes 0x7F.
    for (size_t i = 0; i < narrow.data.size(); ++i)
        ASSERT_EQ(narrow.data[i], static_cast<uint8_t>(wide.data[2 * i + 1] ^ 0x80u)) << i;
}

TEST(DecodeVorbis, RefusesWhatIsNoOggVorbisStream)
{
    const Bytes ogg = fileBytes(KOBRLIN_SOURCE_DIR "/tests/data/music-mono-22050.ogg");
    // The last case begins as the real stream does but ends before its headers are complete, so a
    // check of the opening bytes alone would let it through.
    const Bytes cases[] = {{}, {'O', 'g'}, makeWav(1, 22050, 16, 100), Bytes(ogg.begin(), ogg.begin() + 60)};
    for (const Bytes& b : cases)
        EXPECT_THROW(decodeVorbis(b, 16), GameError) << b.size();
}

} // namespace
} // namespace kobrlin
