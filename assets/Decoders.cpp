/*
 * Turns in-memory BMP, JPEG, WAVE and Ogg Vorbis bytes into ARGB pixels or PCM, throwing GameError
 * when a check fails. BMP and WAVE are parsed by hand: the length is checked first, then the
 * header fields, and only then is the output built. JPEG goes through libjpeg, whose errors travel
 * by longjmp and become an exception only in decodeJpeg. Vorbis goes through vorbisfile, fed by
 * callbacks over a MemoryStream. No state outlives a call, but a decoded Wave still points into
 * the caller's bytes.
 */
#include "assets/Decoders.h"

#include "base/GameError.h"
#include "i18n/Messages.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <vorbis/vorbisfile.h>

namespace kobrlin {
namespace {

// Does no bounds check, like le32 and tagAt: callers compare the span's size with the highest
// offset they read before calling.
uint16_t le16(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

uint32_t le32(std::span<const uint8_t> b, size_t at)
{
    // Each byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted by
    // 24 as int would reach the sign bit. Bytes 36 00 00 00 give 54.
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

bool tagAt(std::span<const uint8_t> b, size_t at, const char (&tag)[5])
{
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

constexpr uint32_t opaque(uint8_t r, uint8_t g, uint8_t b)
{
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// libjpeg reports fatal errors through error_exit, which must not return: jump back to
// the decoding frame, whose locals are all trivially destructible.
struct JpegErrorManager {
    // Stays the first member: cinfo->err points at it, and jpegErrorExit casts that pointer back
    // to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// A warning means damaged data that libjpeg would paper over (a cut-off file comes out
// grey at the bottom): an embedded picture must decode cleanly, so warnings are fatal.
void jpegWarningIsFatal(j_common_ptr cinfo, int level)
{
    if (level < 0) {
        jpegErrorExit(cinfo);
    }
}

// Decodes into `image`; returns false with `why` filled on any failure. libjpeg-turbo writes
// B, G, R, 0xFF per pixel, which on a little-endian machine is 0xFFRRGGBB already.
bool decodeJpegInto(std::span<const uint8_t> bytes, Image& image, char* why, size_t whySize)
{
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegErrorExit;
    err.base.emit_message = jpegWarningIsFatal;
    err.message[0] = '\0';
    // setjmp returns 0 on the direct call and 1 when jpegErrorExit jumps back, so this block is
    // the shared exit for the libjpeg errors below. It has to be armed before the first call that
    // can fail.
    if (setjmp(err.jump)) {
        std::snprintf(why, whySize, "%s", err.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // These fields are valid only after jpeg_read_header. Returning here is an ordinary exit, so
    // the decompressor is destroyed by hand.
    if (cinfo.progressive_mode || cinfo.arith_code || cinfo.data_precision != 8) {
        std::snprintf(why, whySize, "not a baseline JPEG");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Checked before the pixels are allocated: the largest accepted picture, 8192 by 8192, already
    // takes 256 MiB.
    if (cinfo.image_width > static_cast<JDIMENSION>(kMaxDecodedSide) ||
        cinfo.image_height > static_cast<JDIMENSION>(kMaxDecodedSide)) {
        std::snprintf(why, whySize, "picture too large");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Set between reading the header, which picks a default output colour space, and starting
    // decompression, which fixes it.
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    while (cinfo.output_scanline < cinfo.output_height) {
        auto row =
            reinterpret_cast<JSAMPROW>(image.pixels.data() + static_cast<size_t>(image.width) * cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

Image decodeBmp(std::span<const uint8_t> bytes)
{
    constexpr size_t kFileHeader = 14;
    // 14 bytes of file header plus the smallest info header of 40: the fixed offsets read below,
    // up to byte 33, exist from here on, and the subtraction in the next check cannot wrap.
    if (bytes.size() < kFileHeader + 40 || bytes[0] != 'B' || bytes[1] != 'M') {
        throw GameError(i18n::tr("not a BMP file"));
    }
    const uint32_t pixelOffset = le32(bytes, 10);
    const uint32_t infoSize = le32(bytes, 14);
    if (infoSize < 40 || infoSize > bytes.size() - kFileHeader) {
        throw GameError(i18n::tr("damaged BMP header"));
    }
    const auto width = static_cast<int32_t>(le32(bytes, 18));
    // Widened to 64 bits before the sign is dropped, since negating the lowest 32-bit value would
    // overflow. A negative height marks rows stored top-down.
    const auto rawHeight = static_cast<int64_t>(static_cast<int32_t>(le32(bytes, 22)));
    if (le16(bytes, 26) != 1 || le16(bytes, 28) != 24 || le32(bytes, 30) != 0) {
        throw GameError(i18n::tr("not a 24-bit uncompressed BMP"));
    }
    const int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (width <= 0 || height == 0 || width > kMaxDecodedSide || height > kMaxDecodedSide) {
        throw GameError(i18n::tr("bad BMP size"));
    }
    // Rows are padded to four bytes; the last row's padding may be missing.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // A width of 5 gives 15 bytes of pixels in a stride of 16; with 3 rows the check below asks
    // for 16 * 2 + 15 = 47 bytes after pixelOffset.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    if (pixelOffset < kFileHeader + infoSize || pixelOffset > bytes.size() ||
        bytes.size() - pixelOffset < stride * static_cast<size_t>(height - 1) + rowBytes) {
        throw GameError(i18n::tr("truncated BMP"));
    }

    Image image;
    image.width = width;
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<size_t>(width) * image.height);
    const bool bottomUp = rawHeight > 0;
    for (int y = 0; y < image.height; ++y) {
        // In a bottom-up file of 3 rows, output row 0 comes from file row 2.
        const int fileRow = bottomUp ? image.height - 1 - y : y;
        const uint8_t* src = bytes.data() + pixelOffset + stride * static_cast<size_t>(fileRow);
        uint32_t* dst = image.pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x, src += 3) {
            dst[x] = opaque(src[2], src[1], src[0]);
        }
    }
    return image;
}

Image decodeJpeg(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        throw GameError(i18n::tr("not a JPEG file"));
    }
    static_assert(std::endian::native == std::endian::little, "BGRA bytes read as 0xAARRGGBB");
    Image image;
    char why[JMSG_LENGTH_MAX + 32];
    if (!decodeJpegInto(bytes, image, why, sizeof why)) {
        throw GameError(i18n::tr("bad JPEG: %s", why));
    }
    return image;
}

Wave decodeWav(std::span<const uint8_t> bytes)
{
    constexpr size_t kHeader = 44;
    if (bytes.size() < kHeader || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) {
        throw GameError(i18n::tr("not a RIFF WAVE file"));
    }
    // The RIFF size leaves out its own tag and size field: 100 data bytes make a 144-byte file, a
    // RIFF size of 136 and a data size of 100.
    if (le32(bytes, 4) != bytes.size() - 8) {
        throw GameError(i18n::tr("RIFF size does not match the file"));
    }
    if (!tagAt(bytes, 12, "fmt ") || le32(bytes, 16) != 16 || !tagAt(bytes, 36, "data")) {
        throw GameError(i18n::tr("WAVE is not a 16-byte fmt chunk followed by the data chunk"));
    }
    if (le16(bytes, 20) != 1) {
        throw GameError(i18n::tr("WAVE is not PCM"));
    }
    Wave wave;
    wave.format.channels = le16(bytes, 22);
    wave.format.sampleRate = static_cast<int>(le32(bytes, 24));
    wave.format.bitsPerSample = le16(bytes, 34);
    const uint32_t blockAlign = le16(bytes, 32);
    // The derived fields must agree with the basic ones: 16000 Hz, 2 channels and 16 bits need a
    // blockAlign of 4 and 64000 bytes a second. A rate above the int range turns negative and is
    // refused. Passing also means blockAlign is not zero, which the remainder below needs.
    if (wave.format.channels < 1 || wave.format.sampleRate <= 0 ||
        (wave.format.bitsPerSample != 8 && wave.format.bitsPerSample != 16) ||
        blockAlign != static_cast<uint32_t>(wave.format.channels * wave.format.bitsPerSample / 8) ||
        le32(bytes, 28) != static_cast<uint64_t>(wave.format.sampleRate) * blockAlign) {
        throw GameError(i18n::tr("inconsistent WAVE format"));
    }
    const uint32_t dataBytes = le32(bytes, 40);
    if (dataBytes != bytes.size() - kHeader || dataBytes % blockAlign != 0) {
        throw GameError(i18n::tr("WAVE data chunk does not end the file"));
    }
    wave.data = bytes.subspan(kHeader);
    return wave;
}

namespace {

// vorbisfile reads the stream from memory through these.
struct MemoryStream {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

size_t readMemory(void* out, size_t size, size_t count, void* source)
{
    auto* m = static_cast<MemoryStream*>(source);
    // seekMemory keeps `at` within the bytes, so the subtraction cannot wrap. At the end n is 0,
    // which vorbisfile takes as end of stream.
    const size_t n = std::min(size * count, m->bytes.size() - m->at);
    std::memcpy(out, m->bytes.data() + m->at, n);
    m->at += n;
    return size ? n / size : 0;
}

int seekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* m = static_cast<MemoryStream*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at)
                                                  : static_cast<ogg_int64_t>(m->bytes.size());
    const ogg_int64_t to = base + offset;
    // The position just past the last byte is allowed, as vorbisfile seeks to the end to learn the
    // length. A refused seek leaves `at` unchanged.
    if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes.size()))
        return -1;
    m->at = static_cast<size_t>(to);
    return 0;
}

long tellMemory(void* source)
{
    return static_cast<long>(static_cast<MemoryStream*>(source)->at);
}

} // namespace

bool isOggStream(std::span<const uint8_t> bytes)
{
    return bytes.size() >= 4 && tagAt(bytes, 0, "OggS");
}

DecodedWave decodeVorbis(std::span<const uint8_t> bytes, int bitsPerSample)
{
    MemoryStream stream{bytes};
    OggVorbis_File file;
    // The null entry is the close callback: the bytes belong to the caller, so ov_clear has
    // nothing to close.
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (!isOggStream(bytes) || ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
        throw GameError(i18n::tr("not an Ogg Vorbis stream"));
    DecodedWave wave;
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1) {
        ov_clear(&file);
        throw GameError(i18n::tr("not an Ogg Vorbis stream"));
    }
    wave.format = {info->channels, static_cast<int>(info->rate), bitsPerSample};
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0)
            break;
        // Negative results include gaps in the stream, so a damaged file is refused rather than
        // shortened. The size test comes before the append, so the output can pass 64 MiB by at
        // most one buffer.
        if (got < 0 || wave.data.size() > (size_t{64} << 20)) {
            ov_clear(&file);
            throw GameError(i18n::tr("damaged Ogg Vorbis stream"));
        }
        // ov_read was asked for signed 16-bit little-endian samples in both cases. In 8 bits
        // silence, 0x0000, becomes 0x80, the lowest sample 0x8000 becomes 0x00 and the highest
        // 0x7FFF becomes 0xFF.
        if (bitsPerSample == 16) {
            wave.data.insert(wave.data.end(), buffer, buffer + got);
        } else {
            // 8-bit PCM is unsigned: the 16-bit sample's high byte, moved up by half the range.
            for (long i = 0; i + 1 < got; i += 2)
                wave.data.push_back(static_cast<uint8_t>((static_cast<uint8_t>(buffer[i + 1]) ^ 0x80u)));
        }
    }
    ov_clear(&file);
    return wave;
}

} // namespace kobrlin
