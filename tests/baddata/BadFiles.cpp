/*
 * Builds broken or oversized files as byte vectors, from nothing or by patching a copy of a good
 * file, and puts awkward filesystem objects in a file's place. The makers touch no disk: a caller
 * passes bytes from readAll through one of them and hands the result to writeAll. Reading,
 * patching and placing throw on failure, while writeAll returns false and leaves the check to the
 * caller.
 */
#include "BadFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kobrlin::baddata {

namespace {

// Low byte first. The vector is not grown, so at + 1 must already lie inside it.
void put16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(Bytes& b, size_t at, uint32_t v)
{
    put16(b, at, static_cast<uint16_t>(v));
    put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

} // namespace

Bytes readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

Bytes truncated(const Bytes& bytes, int tenths)
{
    // Multiplying first keeps the precision: 15 bytes at 3 tenths give 45 / 10 = 4. tenths must
    // stay within 0 to 10.
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * tenths / 10));
}

Bytes randomBytes(size_t size, uint32_t seed)
{
    std::mt19937 random(seed); // its sequence is fixed by the standard
    Bytes b(size);
    // The top byte of each 32-bit output is used directly, since the standard distributions may
    // give other values with another library.
    for (auto& byte : b)
        byte = static_cast<uint8_t>(random() >> 24);
    return b;
}

Bytes hugeCursor()
{
    constexpr size_t kDir = 6, kEntry = 16, kHeader = 40, kPixels = 4096;
    // 4158 bytes in all, while the claimed 65535 x 65535 at 4 bytes a pixel would need almost 16
    // GiB.
    Bytes b(kDir + kEntry + kHeader + kPixels, 0x5A);
    put16(b, 0, 0);              // reserved
    put16(b, 2, 2);              // a cursor
    put16(b, 4, 1);              // one image
    b[6] = 0;                    // width 256 (0 stands for 256)
    b[7] = 0;                    // height 256
    b[8] = 0;                    // colours
    b[9] = 0;                    // reserved
    put16(b, 10, 1);             // hot spot x
    put16(b, 12, 1);             // hot spot y
    put32(b, 14, 0xFFFFFFF0u);   // bytes in the image, far beyond the file
    put32(b, 18, kDir + kEntry); // image offset
    const size_t h = kDir + kEntry;
    put32(b, h, kHeader);
    put32(b, h + 4, 65535);        // width
    put32(b, h + 8, 2 * 65535);    // height of colour and mask together
    put16(b, h + 12, 1);           // planes
    put16(b, h + 14, 32);          // bits per pixel
    put32(b, h + 16, 0);           // no compression
    put32(b, h + 20, 0xFFFFFFFFu); // image size
    // The last 16 header bytes would otherwise keep the 0x5A fill.
    for (size_t i = h + 24; i < h + kHeader; ++i)
        b[i] = 0;
    return b;
}

uint32_t oggCrc(const uint8_t* data, size_t size)
{
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        // Bytes enter at the top, highest bit first. A lone 0x01 becomes 0x80000000 after seven
        // shifts, and the eighth turns it into 0x04c11db7.
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

Bytes oggWithChannels(const Bytes& ogg, uint8_t channels)
{
    // The first page holds the identification header alone: "OggS", 22 bytes of header, the
    // segment count at 26, the segment table, then 0x01 "vorbis", version, channels.
    if (ogg.size() < 28 || !std::equal(ogg.begin(), ogg.begin() + 4, "OggS"))
        throw std::runtime_error("not an Ogg file");
    const size_t segments = ogg[26];
    // The table's bytes add up to the length of the page body: one segment of 30 gives packet 28
    // and pageEnd 58.
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i)
        body += ogg[27 + i];
    const size_t packet = 27 + segments;
    const size_t pageEnd = packet + body;
    if (pageEnd > ogg.size() || body < 12 || ogg[packet] != 1)
        throw std::runtime_error("no Vorbis identification header on the first page");
    Bytes b = ogg;
    // The type byte, six letters and four version bytes come first; the body < 12 check guarantees
    // that this byte is in the page.
    b[packet + 11] = channels;
    // The checksum is taken with its own field zeroed. It covers this page only, so later pages
    // need no change.
    put32(b, 22, 0);
    put32(b, 22, oggCrc(b.data(), pageEnd));
    return b;
}

Bytes fontWithTableCount(const Bytes& ttf, uint16_t tables)
{
    Bytes b = ttf;
    if (b.size() < 12)
        throw std::runtime_error("not a TrueType file");
    b[4] = static_cast<uint8_t>(tables >> 8); // big-endian
    b[5] = static_cast<uint8_t>(tables);
    return b;
}

Bytes hugeHighScore(size_t size)
{
    const std::string record = "250\r\nSanta\r\n";
    std::string filler(98, 'x');
    filler += "\r\n";
    Bytes b(record.begin(), record.end());
    b.reserve(size);
    // Only whole 100-byte lines are added, so the result may fall short: size 1000 gives 12 + 9 *
    // 100 = 912. A size below 12 still yields the full record.
    while (b.size() + filler.size() <= size)
        b.insert(b.end(), filler.begin(), filler.end());
    return b;
}

Bytes highScoreWithLongFirstLine(size_t digits)
{
    Bytes b(digits, '9');
    for (char c : std::string("\r\nSanta\r\n"))
        b.push_back(static_cast<uint8_t>(c));
    return b;
}

std::string hostileName(Hostile kind)
{
    switch (kind) {
    case Hostile::hugeLine: return "huge_line";
    case Hostile::lineBreaks: return "line_breaks";
    case Hostile::sparseGigabyte: return "sparse_1GB";
    case Hostile::fifo: return "fifo";
    case Hostile::devZero: return "dev_zero";
    case Hostile::folder: return "folder";
    }
    return "?";
}

namespace {

// In small pieces: the test forks the runner, and the runner's peak memory counts whatever
// the test holds at that moment.
bool writeRepeated(const std::string& path, char byte, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string piece(64 * 1024, byte);
    for (size_t done = 0; done < size && out; done += piece.size())
        out.write(piece.data(), static_cast<std::streamsize>(std::min(piece.size(), size - done)));
    return static_cast<bool>(out);
}

} // namespace

void placeHostile(Hostile kind, const std::string& path)
{
    // mkfifo, symlink and mkdir fail when the path exists, so the caller must clear it first.
    bool made = true;
    switch (kind) {
    case Hostile::hugeLine: made = writeRepeated(path, '9', kHugeLineBytes); break;
    case Hostile::lineBreaks: made = writeRepeated(path, '\n', kLineBreakBytes); break;
    // Extending the empty file sets its length to 2^30 without writing any data.
    case Hostile::sparseGigabyte: made = writeAll(path, {}) && ::truncate(path.c_str(), off_t{1} << 30) == 0; break;
    case Hostile::fifo: made = ::mkfifo(path.c_str(), 0644) == 0; break;
    case Hostile::devZero: made = ::symlink("/dev/zero", path.c_str()) == 0; break;
    case Hostile::folder: made = ::mkdir(path.c_str(), 0755) == 0; break;
    }
    if (!made)
        throw std::runtime_error("cannot make " + path);
}

} // namespace kobrlin::baddata
