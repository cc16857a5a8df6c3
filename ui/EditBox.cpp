#include "ui/EditBox.h"

#include <cstdint>

namespace kobrlin::ui {

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFFu;

// Decodes one code point at `pos` and advances past it. Overlong forms, surrogates, values
// past U+10FFFF and cut-off sequences give kInvalid and skip only the first byte, so the
// next valid character is still found.
char32_t decodeOne(std::string_view s, size_t& pos)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    size_t extra;
    char32_t cp;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kInvalid;
    }
    if (s.size() - pos <= extra) {
        ++pos;
        return kInvalid;
    }
    for (size_t i = 1; i <= extra; ++i) {
        uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kInvalid;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kInvalid;
    }
    pos += extra + 1;
    return cp;
}

bool isControl(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The acceptable characters of `utf8`, at most `room` of them, re-encoded.
std::string filtered(std::string_view utf8, size_t room, size_t& taken)
{
    std::string out;
    taken = 0;
    for (size_t pos = 0; pos < utf8.size() && taken < room;) {
        char32_t cp = decodeOne(utf8, pos);
        if (cp == kInvalid || isControl(cp))
            continue;
        appendUtf8(out, cp);
        ++taken;
    }
    return out;
}

bool isContinuation(char c)
{
    return (static_cast<uint8_t>(c) & 0xC0) == 0x80;
}

} // namespace

EditBox::EditBox(std::string_view text)
{
    setText(text);
}

void EditBox::setText(std::string_view utf8)
{
    text_ = filtered(utf8, kMaxLength, length_);
    caret_ = length_;
}

size_t EditBox::byteOffsetOf(size_t position) const
{
    // The text is valid UTF-8, so counting lead bytes counts code points.
    size_t offset = 0;
    for (size_t seen = 0; offset < text_.size(); ++offset) {
        if (isContinuation(text_[offset]))
            continue;
        if (seen == position)
            return offset;
        ++seen;
    }
    return text_.size();
}

size_t EditBox::caretByteOffset() const
{
    return byteOffsetOf(caret_);
}

void EditBox::setCaret(size_t position)
{
    caret_ = position < length_ ? position : length_;
}

size_t EditBox::insertText(std::string_view utf8)
{
    if (!enabled_)
        return 0;
    size_t taken = 0;
    std::string piece = filtered(utf8, kMaxLength - length_, taken);
    text_.insert(byteOffsetOf(caret_), piece);
    length_ += taken;
    caret_ += taken;
    return taken;
}

void EditBox::backspace()
{
    if (!enabled_ || caret_ == 0)
        return;
    size_t from = byteOffsetOf(caret_ - 1);
    text_.erase(from, byteOffsetOf(caret_) - from);
    --caret_;
    --length_;
}

void EditBox::del()
{
    if (!enabled_ || caret_ == length_)
        return;
    size_t from = byteOffsetOf(caret_);
    text_.erase(from, byteOffsetOf(caret_ + 1) - from);
    --length_;
}

void EditBox::left()
{
    if (enabled_ && caret_ > 0)
        --caret_;
}

void EditBox::right()
{
    if (enabled_ && caret_ < length_)
        ++caret_;
}

void EditBox::home()
{
    if (enabled_)
        caret_ = 0;
}

void EditBox::end()
{
    if (enabled_)
        caret_ = length_;
}

void EditBox::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled_)
        focused_ = false;
}

} // namespace kobrlin::ui
