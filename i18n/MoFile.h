#pragma once
// A compiled GNU message catalogue (.mo) read into memory: original text -> translation.
// Built once, read-only afterwards; any thread may read it.
//
// Only what the game's catalogues use is understood: plain messages in either byte order.
// The header entry (empty original), messages with a context and plural forms are skipped.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kobrlin::i18n {

class MoFile {
public:
    // Throws GameError when the bytes are not a catalogue or point outside themselves.
    explicit MoFile(std::span<const uint8_t> bytes);

    // The translation of `original`, or nothing when the catalogue has none (or an empty one).
    std::optional<std::string_view> find(std::string_view original) const;
    size_t size() const { return messages_.size(); }
    const std::unordered_map<std::string, std::string>& messages() const { return messages_; }

private:
    std::unordered_map<std::string, std::string> messages_;
};

} // namespace kobrlin::i18n
