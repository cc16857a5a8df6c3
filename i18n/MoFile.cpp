/*
 * Reads a compiled message catalogue out of a byte buffer into a hash map and looks texts up in
 * it. The constructor checks the size, finds the byte order from the first word, then walks two
 * parallel string tables through a bounds-checked reader. Any bad offset ends construction with an
 * exception. Texts are copied into the map, so the input buffer may go once the constructor
 * returns.
 */
#include "i18n/MoFile.h"

#include "base/GameError.h"

namespace kobrlin::i18n {

namespace {

constexpr uint32_t kMagic = 0x950412DEu;
constexpr uint32_t kMagicSwapped = 0xDE120495u;

class Reader {
public:
    Reader(std::span<const uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    uint32_t word(size_t at) const
    {
        // The position is tested first, so the unsigned subtraction cannot wrap.
        if (at > bytes_.size() || bytes_.size() - at < 4)
            throw GameError("damaged message catalogue");
        const uint8_t* p = bytes_.data() + at;
        return bigEndian_ ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                          : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    // Entry `index` of the string table at `table`: a length and an offset, the string NUL-terminated.
    std::string_view string(uint32_t table, uint32_t index) const
    {
        const size_t at = size_t(table) + size_t(index) * 8;
        const uint32_t length = word(at);
        const uint32_t offset = word(at + 4);
        // Strictly more than `length` bytes must remain, leaving room for the terminator: in 100
        // bytes, offset 96 allows length 3 (NUL at 99) but not 4.
        if (offset > bytes_.size() || bytes_.size() - offset <= length || bytes_[offset + length] != 0)
            throw GameError("damaged message catalogue");
        return {reinterpret_cast<const char*>(bytes_.data() + offset), length};
    }

private:
    std::span<const uint8_t> bytes_;
    bool bigEndian_;
};

} // namespace

MoFile::MoFile(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 28)
        throw GameError("not a message catalogue");
    // Read as little-endian whatever the file is; a big-endian file then shows the swapped value.
    const uint32_t magic = Reader(bytes, false).word(0);
    if (magic != kMagic && magic != kMagicSwapped)
        throw GameError("not a message catalogue");
    const Reader in(bytes, magic == kMagicSwapped);
    if ((in.word(4) >> 16) > 1)
        throw GameError("message catalogue of an unknown revision");
    const uint32_t count = in.word(8);
    const uint32_t originals = in.word(12);
    const uint32_t translations = in.word(16);
    // Each message takes 8 bytes in each table, so a larger count is false; caught before it can
    // drive a huge reserve.
    if (count > bytes.size() / 16)
        throw GameError("damaged message catalogue");
    messages_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const std::string_view original = in.string(originals, i);
        const std::string_view translation = in.string(translations, i);
        // The header, messages with a context (ctxt EOT id) and plurals (id NUL plural).
        if (original.empty() || original.find('\x04') != std::string_view::npos ||
            original.find('\0') != std::string_view::npos)
            continue;
        if (translation.empty())
            continue;
        // On a repeated original the first translation stays.
        messages_.emplace(original, translation);
    }
}

std::optional<std::string_view> MoFile::find(std::string_view original) const
{
    // The map is keyed by std::string, hence the temporary. The returned view points into the map
    // and lives no longer than it.
    auto it = messages_.find(std::string(original));
    if (it == messages_.end())
        return std::nullopt;
    return it->second;
}

} // namespace kobrlin::i18n
