/*
 * Holds a text file as one run of bytes without line breaks, plus the end offset of each line.
 * Loading reads the file and hands it to setText, which picks the encoding and splits the lines;
 * saving joins them again through text(). line and setLine work on raw bytes, while lineText and
 * setLineText convert between the file's encoding and UTF-8. The integer parsers at the end are
 * independent of the buffer.
 */
#include "ui/LineBuffer.h"

#include "assets/DataFile.h"
#include "base/Cp1250.h"
#include "base/FileSystem.h"
#include "base/FolderLock.h"
#include "base/GameError.h"
#include "base/HexDigit.h"
#include "i18n/Messages.h"

namespace kobrlin::ui {

void LineBuffer::loadFromFile(const std::string& path)
{
    std::string bytes;
    // Declared outside the block so that the lock is released before the status is judged and the
    // text parsed.
    DataFileStatus status;
    {
        // A save rewriting the record in place (a read-only folder) is never met half-way.
        const FolderLock lock(resolveLinks(path), FolderLock::Mode::shared);
        status = readDataFile(path, kMaxFileBytes, bytes);
    }
    // The buffer is still untouched here, so a failed load keeps the lines it had.
    switch (status) {
    case DataFileStatus::ok: break;
    case DataFileStatus::tooLarge: throw GameError(i18n::tr("%s is too large", path));
    case DataFileStatus::cannotOpen:
    case DataFileStatus::notAFile:
    case DataFileStatus::readError: throw GameError(i18n::tr("Cannot open file %s", path));
    }
    setText(bytes);
}

void LineBuffer::saveToFile(const std::string& path) const
{
    SaveFileOps ops;
    saveToFile(path, ops);
}

void LineBuffer::saveToFile(const std::string& path, SaveFileOps& ops) const
{
    switch (saveReplacing(path, text(), kMaxFileBytes, ops)) {
    case SaveResult::saved: return;
    case SaveResult::cannotCreate: throw GameError(i18n::tr("Cannot create file %s", path));
    case SaveResult::writeError: throw GameError(i18n::tr("Stream write error"));
    }
}

// Calls emit(begin, length) for every line of `bytes`, already cut at the first NUL.
template <typename Emit> void forEachLine(std::string_view bytes, Emit emit)
{
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    // A break ends a line but does not open another: "a\n" is one line, "\n\n" is two empty ones,
    // and empty input has none.
    while (p < end) {
        const char* lineStart = p;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        emit(lineStart, static_cast<size_t>(p - lineStart));
        // CR LF counts as one break: this steps over the CR and the next step over the LF. A lone
        // CR or LF ends a line too.
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        if (p < end)
            ++p;
    }
}

void LineBuffer::setText(std::string_view bytes)
{
    FileText encoding = FileText::windows1250;
    // The mark is remembered only as the encoding and stripped, so it never shows up in the first
    // line; text() puts it back.
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        encoding = FileText::utf8;
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    }
    // Everything from the first NUL on is dropped.
    size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    // Line ends are kept as 32-bit offsets, which could not address more.
    if (bytes.size() > UINT32_MAX)
        throw GameError(i18n::tr("List capacity out of bounds"));

    // Count first so that both are allocated once, at their final size.
    size_t lineCount = 0;
    size_t byteCount = 0;
    forEachLine(bytes, [&](const char*, size_t length) {
        ++lineCount;
        byteCount += length;
    });
    std::string stored;
    stored.reserve(byteCount);
    std::vector<uint32_t> ends;
    ends.reserve(lineCount);
    forEachLine(bytes, [&](const char* begin, size_t length) {
        stored.append(begin, length);
        ends.push_back(static_cast<uint32_t>(stored.size()));
    });
    // Both parts were built aside, so an allocation that throws leaves the old content whole; the
    // swaps then replace it together.
    bytes_.swap(stored);
    ends_.swap(ends);
    encoding_ = encoding;
}

std::string LineBuffer::text() const
{
    std::string bytes;
    bytes.reserve(bytes_.size() + 2 * ends_.size() + kUtf8ByteOrderMark.size());
    if (encoding_ == FileText::utf8)
        bytes = kUtf8ByteOrderMark;
    // Each line gets CR LF whatever break it was read with, the last one included: "a\nb" is
    // written as "a\r\nb\r\n".
    for (size_t i = 0; i < ends_.size(); ++i) {
        bytes += at(i);
        bytes += "\r\n";
    }
    return bytes;
}

std::string_view LineBuffer::at(size_t index) const
{
    const uint32_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_).substr(begin, ends_[index] - begin);
}

std::string LineBuffer::line(size_t index) const
{
    if (index >= ends_.size())
        throw GameError(i18n::tr("List index out of bounds (%d)", index));
    return std::string(at(index));
}

std::string LineBuffer::lineText(size_t index) const
{
    return utf8FromFileLine(line(index), encoding_);
}

std::vector<std::string> LineBuffer::lines() const
{
    std::vector<std::string> all;
    all.reserve(ends_.size());
    for (size_t i = 0; i < ends_.size(); ++i)
        all.emplace_back(at(i));
    return all;
}

void LineBuffer::setLine(size_t index, std::string_view bytes)
{
    if (index > ends_.size())
        throw GameError(i18n::tr("List index out of bounds (%d)", index));
    // A line break or NUL would shift every line after it in the file.
    const std::string_view clean = bytes.substr(0, bytes.find_first_of(std::string_view("\r\n\0", 3)));
    // The index just past the last line appends; a larger one has thrown above, so no gap can
    // arise.
    if (index == ends_.size()) {
        bytes_.append(clean);
        ends_.push_back(static_cast<uint32_t>(bytes_.size()));
        return;
    }
    const uint32_t begin = index == 0 ? 0 : ends_[index - 1];
    const uint32_t oldLength = ends_[index] - begin;
    bytes_.replace(begin, oldLength, clean);
    // Signed, because the line may shrink: replacing 5 bytes with 2 gives -3, and the end of this
    // line and those after it move back by 3.
    const int64_t shift = static_cast<int64_t>(clean.size()) - oldLength;
    for (size_t i = index; i < ends_.size(); ++i)
        ends_[i] = static_cast<uint32_t>(ends_[i] + shift);
}

void LineBuffer::setLineText(size_t index, std::string_view utf8)
{
    // Stored in the file's own encoding, so that text() does not mix two encodings in one file.
    if (encoding_ == FileText::utf8)
        setLine(index, utf8FromFileLine(utf8, FileText::utf8)); // invalid bytes become U+FFFD
    else
        setLine(index, cp1250FromUtf8(utf8));
}

namespace {

std::optional<int32_t> parseHex(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        int d = hexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        // Leading zeros do not count towards the limit: "000000001F" has two significant digits.
        // Eight fill the 32 bits, and a ninth is refused.
        if (significant > 0 || d != 0)
            ++significant;
        if (significant > 8)
            return std::nullopt;
        value = (value << 4) | static_cast<uint32_t>(d);
    }
    // The bits are taken as a signed value, so "FFFFFFFF" gives -1.
    return static_cast<int32_t>(value);
}

} // namespace

std::optional<int32_t> parseInteger(std::string_view text)
{
    // Only leading spaces are skipped: "  42" gives 42, while "42 " fails at the trailing space in
    // the digit loop.
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = text.substr(i);

    bool negative = false;
    bool signedNumber = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        signedNumber = true;
        rest.remove_prefix(1);
    }
    // A hexadecimal prefix counts only without a sign; "-$10" goes on to the decimal loop and
    // fails at the "$".
    if (!signedNumber) {
        if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X'))
            return parseHex(rest.substr(1));
        if (rest.starts_with("0x") || rest.starts_with("0X"))
            return parseHex(rest.substr(2));
    }

    // Catches a sign with nothing after it, which would otherwise read as 0.
    if (rest.empty())
        return std::nullopt;
    // Accumulate the magnitude in 64 bits and stop as soon as it cannot fit any more, so
    // long runs of digits cannot overflow.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // The limit is one higher for negative numbers, so "-2147483648" passes and "2147483648"
        // does not.
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    // Negated while still 64 bits wide, since 2147483648 does not fit a positive int32_t.
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

int32_t toInteger(std::string_view text, FileText encoding)
{
    // The encoding plays no part in parsing; it serves only to quote the text readably in the
    // error message.
    std::optional<int32_t> value = parseInteger(text);
    if (!value)
        throw GameError(
            i18n::tr("'%s' is not a valid integer value", cutText(utf8FromFileLine(text, encoding), kMaxQuotedChars)));
    return *value;
}

} // namespace kobrlin::ui
