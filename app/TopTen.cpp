/*
 * Keeps the local table of best rounds, each with its replay, and turns it into the bytes of a
 * file and back. Rounds stay sorted from the highest score down, which placeFor() relies on, add()
 * maintains and read() demands of a file. The file is made of text lines that announce the lengths
 * of the raw blocks after them, closed by a checksum line. read() accepts only the form write()
 * produces and throws a GameError on anything else, so no half-read table is returned.
 */
#include "app/TopTen.h"

#include "base/Cp1250.h"
#include "base/Crc32.h"
#include "base/GameError.h"
#include "base/Utf8.h"
#include "i18n/Messages.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace kobrlin {

namespace {

constexpr std::string_view kMagic = "kobrlin-top-ten";

[[noreturn]] void refuse(const std::string& why)
{
    throw GameError("the top-ten file " + why);
}

} // namespace

// The limit counts bytes, not characters, so a name with accented letters holds fewer of them.
// Control characters are refused, among them the line break.
bool isTopTenName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxTopTenNameBytes)
        return false;
    for (size_t pos = 0; pos < name.size();) {
        const char32_t cp = decodeUtf8(name, pos);
        if (cp == kInvalidCodePoint || cp < 0x20 || cp == 0x7F)
            return false;
    }
    return true;
}

// Makes a usable name out of any bytes, where isTopTenName() only judges them. The result may
// still be empty, which isTopTenName() refuses.
std::string cleanTopTenName(std::string_view name)
{
    // One invalid sequence anywhere makes the whole name read as Windows-1250; the two encodings
    // are never mixed within a name.
    bool utf8 = true;
    for (size_t pos = 0; pos < name.size() && utf8;)
        utf8 = decodeUtf8(name, pos) != kInvalidCodePoint;
    const std::string text = utf8 ? std::string(name) : utf8FromFileLine(name, FileText::windows1250);
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        // decodeUtf8() moves pos past the character, so pos - start is its length in bytes.
        const size_t start = pos;
        const char32_t cp = decodeUtf8(text, pos);
        if (cp == kInvalidCodePoint || cp == 0xFFFD) // Windows-1250's unassigned bytes
            continue;
        // Stops before a character that would not fit whole, so the cut never leaves half a UTF-8
        // sequence at the end.
        if (out.size() + (pos - start) > kMaxTopTenNameBytes)
            break;
        if (cp < 0x20 || cp == 0x7F)
            out += ' ';
        else
            out.append(text, start, pos - start);
    }
    // Trimmed last, because control characters turned into spaces may stand at either end.
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

namespace {

// Checks the form and the ranges, not the calendar: "2026-02-31" passes, "2026-13-01" does not.
// The length is tested first, which makes the fixed indexes below valid.
bool validDate(std::string_view date)
{
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[i] < '0' || date[i] > '9')
            return false;
    const int month = (date[5] - '0') * 10 + (date[6] - '0');
    const int day = (date[8] - '0') * 10 + (date[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Guards add(), so that a table built in memory holds only fields that read() would take back.
void checkFields(const TopTenRound& round)
{
    if (!isTopTenName(round.name))
        throw GameError("a top-ten name must be 1 to 64 bytes of UTF-8 text");
    if (!validDate(round.date))
        throw GameError("a top-ten date must read YYYY-MM-DD");
    if (round.replay.empty() || round.replay.size() > kMaxReplayBytes)
        throw GameError("a top-ten replay must be 1 byte to 1 MiB");
}

// Reads the file front to back; every read refuses what is not there.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    size_t offset() const { return pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    // One line without its '\n', at most `limit` bytes.
    std::string_view line(size_t limit = 128)
    {
        const size_t end = bytes_.find('\n', pos_);
        if (end == std::string_view::npos)
            refuse(bytes_.size() - pos_ > limit ? "has a line too long" : "is cut short");
        // The limit keeps a damaged file from passing a huge stretch of bytes off as one line.
        if (end - pos_ > limit)
            refuse("has a line too long");
        const std::string_view out = bytes_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return out;
    }
    // `count` bytes and then '\n'.
    std::string_view block(size_t count)
    {
        // The extra byte is the closing '\n'. Callers bound count before calling, so the sum
        // cannot overflow.
        if (bytes_.size() - pos_ < count + 1)
            refuse("is cut short");
        const std::string_view out = bytes_.substr(pos_, count);
        if (bytes_[pos_ + count] != '\n')
            refuse("is damaged (a length does not match)");
        pos_ += count + 1;
        return out;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// The line's words, one space between each two: a doubled or trailing space makes an empty
// word, which no field takes.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    for (;;) {
        const size_t space = line.find(' ');
        out.push_back(line.substr(0, space));
        // Stops at nine words, so a line full of spaces cannot grow the vector further. The
        // callers expect 2 or 5 words and refuse nine.
        if (space == std::string_view::npos || out.size() > 8)
            return out;
        line.remove_prefix(space + 1);
    }
}

// A number as the writer writes it: no sign but a minus, no leading zeros, no "-0".
template <typename T> bool number(std::string_view text, T& out)
{
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    // The last size comparison is true only when there was a minus: "-0" has one digit in two
    // characters and is refused, as are "007" and a lone "-".
    if (digits.empty() || (digits[0] == '0' && (digits.size() > 1 || digits.size() < text.size())) ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // A value too large for T gives an error code here, and so does a minus when T is unsigned.
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

uint32_t topTenChecksum(std::string_view bytes)
{
    return crc32(bytes);
}

std::optional<size_t> TopTen::placeFor(int32_t score) const
{
    // Below every round of the same score: the earlier one keeps its rank.
    size_t place = 0;
    // With scores 50, 30, 30 and 10, a new 30 gets place 3, after both equal ones. The place
    // counts from 0.
    while (place < rounds_.size() && rounds_[place].score >= score)
        ++place;
    if (place >= kTopTenRounds)
        return std::nullopt;
    return place;
}

bool TopTen::add(TopTenRound round)
{
    // Checked before the place is looked up, so a bad field throws even when the score is too low
    // for the table.
    checkFields(round);
    const std::optional<size_t> place = placeFor(round.score);
    if (!place)
        return false;
    rounds_.insert(rounds_.begin() + static_cast<std::ptrdiff_t>(*place), std::move(round));
    // Inserting into a full table makes it one too long; the lowest round drops off the end.
    if (rounds_.size() > kTopTenRounds)
        rounds_.resize(kTopTenRounds);
    return true;
}

// The lengths stand ahead of the name and the replay, so replay bytes may hold line breaks without
// confusing the reader. A score of 250 with a 4-byte name and a 100-byte replay gives "round 250
// 2026-12-24 4 100".
std::string TopTen::write() const
{
    std::string out;
    out += std::string(kMagic) + ' ' + std::to_string(kTopTenVersion) + '\n';
    out += "rounds " + std::to_string(rounds_.size()) + '\n';
    for (const TopTenRound& r : rounds_) {
        out += "round " + std::to_string(r.score) + ' ' + r.date + ' ' + std::to_string(r.name.size()) + ' ' +
               std::to_string(r.replay.size()) + '\n';
        out += r.name + '\n';
        out += r.replay + '\n';
    }
    char check[32];
    // The checksum covers everything written so far, and not its own line. Eight digits with
    // leading zeros give the fixed width that read() insists on.
    std::snprintf(check, sizeof check, "check %08x\n", static_cast<unsigned>(topTenChecksum(out)));
    return out + check;
}

TopTen TopTen::read(std::string_view bytes)
{
    if (bytes.size() > kMaxTopTenBytes)
        refuse("is too large");
    Cursor in(bytes);
    // The words are views into bytes, so they stay valid while the cursor moves on.
    const std::vector<std::string_view> head = words(in.line());
    if (head.size() != 2 || head[0] != kMagic)
        refuse("holds something else");
    int version = 0;
    // Only the first 12 characters are quoted, to keep the message short when the field holds
    // garbage.
    if (!number(head[1], version) || version != kTopTenVersion)
        refuse("is of another version (" + std::string(head[1].substr(0, 12)) + ")");
    const std::vector<std::string_view> count = words(in.line());
    size_t rounds = 0;
    if (count.size() != 2 || count[0] != "rounds" || !number(count[1], rounds) || rounds > kTopTenRounds)
        refuse("is damaged (its number of rounds)");
    TopTen table;
    for (size_t i = 0; i < rounds; ++i) {
        const std::vector<std::string_view> w = words(in.line());
        TopTenRound round;
        size_t nameBytes = 0, replayBytes = 0;
        // The word count is tested first because the tests after it index into w. Both lengths are
        // bounded here, before block() uses them.
        if (w.size() != 5 || w[0] != "round" || !number(w[1], round.score) || !number(w[3], nameBytes) ||
            !number(w[4], replayBytes) || nameBytes > kMaxTopTenNameBytes || replayBytes > kMaxReplayBytes)
            refuse("is damaged (round " + std::to_string(i + 1) + ")");
        round.date = std::string(w[2]);
        round.name = std::string(in.block(nameBytes));
        round.replay = std::string(in.block(replayBytes));
        if (!isTopTenName(round.name) || !validDate(round.date) || round.replay.empty())
            refuse("is damaged (round " + std::to_string(i + 1) + ")");
        // Equal scores may follow each other; only a rise is refused, as placeFor() would then
        // find wrong places.
        if (!table.rounds_.empty() && table.rounds_.back().score < round.score)
            refuse("is out of order");
        table.rounds_.push_back(std::move(round));
    }
    // Taken before the check line is read, so the sum runs over the same bytes that write()
    // summed.
    const size_t checked = in.offset();
    const std::vector<std::string_view> tail = words(in.line());
    // Upper-case digits are refused too, since write() prints lower-case ones.
    if (tail.size() != 2 || tail[0] != "check" || tail[1].size() != 8 ||
        tail[1].find_first_not_of("0123456789abcdef") != std::string_view::npos)
        refuse("is damaged (no checksum)");
    uint32_t expected = 0;
    const auto [end, ec] = std::from_chars(tail[1].data(), tail[1].data() + 8, expected, 16);
    if (ec != std::errc() || end != tail[1].data() + 8)
        refuse("is damaged (no checksum)");
    if (expected != topTenChecksum(bytes.substr(0, checked)))
        refuse("is damaged (checksum)");
    // The checksum does not cover bytes after its own line, so they need this separate test.
    if (!in.atEnd())
        refuse("has bytes after its checksum");
    return table;
}

namespace {

// The months as the panel names them: never a bare number, which one reader takes for the day and
// another for the month.
constexpr const char* kMonths[] = {N_("I."),   N_("II."),   N_("III."), N_("IV."), N_("V."),  N_("VI."),
                                   N_("VII."), N_("VIII."), N_("IX."),  N_("X."),  N_("XI."), N_("XII.")};

} // namespace

// A date of another form is returned unchanged. The check also keeps the month within 1 to 12, and
// so the index into kMonths within the array.
std::string topTenDate(const std::string& date)
{
    if (!validDate(date))
        return date;
    // Computed as a number, so the leading zero goes: "2026-12-05" gives day 5, month "XII." and
    // year "26", which the untranslated format joins as "5.XII.26".
    const int day = (date[8] - '0') * 10 + (date[9] - '0');
    const int month = (date[5] - '0') * 10 + (date[6] - '0');
    return i18n::tr("%s.%s%s", std::to_string(day), i18n::tr(kMonths[month - 1]), date.substr(2, 2));
}

} // namespace kobrlin
