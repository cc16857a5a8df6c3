/*
 * Turns a recorded round into a text file of lines and back, throwing GameError for input it
 * cannot accept. The file holds a version, the seed and draw count, the start state, the round's
 * timers, the inputs in time order, the round's end and a checksum over everything before it.
 * Reading settles size, version and checksum first, then walks the lines in the order they were
 * written, taking words through Line. Both directions share forEachField and the two name tables,
 * so reordering or renaming an entry there changes the format.
 */
#include "game/Replay.h"

#include "base/GameError.h"
#include "game/Pause.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <sstream>
#include <type_traits>

namespace kobrlin {

namespace {

constexpr std::string_view kMagic = "kobrlin-replay ";
constexpr std::string_view kCheck = "check ";
// A session deals a gift or two a second; a million outputs is days of play. Far more would
// only make the generator spin before the first gift.
constexpr uint64_t kMaxDraws = 1000000;
// A round is about 133 s; a paused one may stand for hours, never for more than a day.
constexpr Micros kMaxRoundUs = 24LL * 60 * 60 * 1000000;
constexpr int32_t kMaxCoordinate = 100000;
// Counts decoded bytes: 64 of them take 128 hex digits in the file.
constexpr size_t kMaxTextBytes = 64;
constexpr size_t kMaxPopupChars = 11;

// The round's timers by the names the file gives them; the hint's delay is the window's own.
constexpr std::pair<TimerId, std::string_view> kTimerNames[] = {
    {TimerId::catchZone, "catchZone"}, {TimerId::roundClock, "roundClock"}, {TimerId::giftMotion, "giftMotion"},
    {TimerId::giftDraw, "giftDraw"},   {TimerId::kickLock, "kickLock"},     {TimerId::popupFade, "popupFade"},
    {TimerId::missFade, "missFade"}};
// Stops the build when a round timer is added without a name for the file; only the counts are
// compared.
static_assert(std::size(kTimerNames) == kRoundTimers.size());

// Each input kind needs an entry: the writer prints no name for a kind it cannot find here, and
// the reader then refuses that line.
constexpr std::pair<ReplayInputKind, std::string_view> kKindNames[] = {
    {ReplayInputKind::key, "key"},        {ReplayInputKind::padKey, "pad"},     {ReplayInputKind::pointer, "pointer"},
    {ReplayInputKind::mouseMove, "move"}, {ReplayInputKind::mouseDown, "down"}, {ReplayInputKind::mouseUp, "up"},
    {ReplayInputKind::text, "text"},      {ReplayInputKind::jump, "jump"}};

// Hex keeps spaces and line breaks in a text from being taken for separators: "a b" becomes
// 612062.
std::string hexOf(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        // Without the cast a byte from 0x80 up could be a negative char and index before the
        // table.
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// Being noreturn, it can end a function that must return a value, as `nibble` does in unhex.
[[noreturn]] void damaged(int lineNumber, std::string_view why)
{
    throw GameError("the replay is damaged (line " + std::to_string(lineNumber) + ": " + std::string(why) + ")");
}

// One line's words, split at single spaces; every word is read whole or the line is refused.
class Line {
public:
    // Holds a view, so the file's bytes must outlive the line and the words taken from it.
    Line(std::string_view text, int number) : text_(text), number_(number) {}
    int number() const { return number_; }

    std::string_view word()
    {
        if (at_ >= text_.size())
            damaged(number_, "too short");
        const size_t end = std::min(text_.find(' ', at_), text_.size());
        const std::string_view w = text_.substr(at_, end - at_);
        if (w.empty())
            damaged(number_, "an empty word");
        // After the last word this is one beyond the text's size, which is how end() knows that
        // nothing follows. A trailing space leaves it equal to the size instead: "ab" ends with 3
        // > 2, "ab " with 3 == 3, which end() refuses.
        at_ = end + 1;
        return w;
    }
    // The last word, which may be empty: "... text " as an empty text input was once written.
    std::string_view lastWord()
    {
        // The writer prints "text" and a space for an empty text, leaving at_ at the size.
        // Stepping past it lets end() accept the line; without that space, word() refuses it as
        // too short.
        if (at_ == text_.size()) {
            ++at_;
            return {};
        }
        return word();
    }
    void expect(std::string_view literal)
    {
        if (word() != literal)
            damaged(number_, "expected '" + std::string(literal) + "'");
    }
    // Both bounds are inclusive. from_chars skips no spaces and takes no plus sign, and it must
    // stop exactly at the word's end, so "12x" is refused although 12 was read.
    template <typename T> T number(std::string_view w, T low, T high)
    {
        T value{};
        const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (error != std::errc() || end != w.data() + w.size() || value < low || value > high)
            damaged(number_, "'" + std::string(w.substr(0, 24)) + "' is not a number in range");
        return value;
    }
    template <typename T> T number(T low, T high) { return number<T>(word(), low, high); }
    void end()
    {
        if (at_ <= text_.size())
            damaged(number_, "unexpected words at its end");
    }

private:
    std::string_view text_;
    int number_;
    size_t at_ = 0;
};

// The inverse of hexOf, accepting just the lowercase digits that it writes.
std::string unhex(const Line& line, std::string_view w)
{
    auto nibble = [&](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        damaged(line.number(), "bad text");
    };
    // An odd length has to be refused before the loop, which reads w[i + 1] for every pair.
    if (w.size() % 2 != 0 || w.size() / 2 > kMaxTextBytes)
        damaged(line.number(), "bad text");
    std::string out;
    for (size_t i = 0; i < w.size(); i += 2)
        out += static_cast<char>(nibble(w[i]) * 16 + nibble(w[i + 1]));
    return out;
}

} // namespace

// Applies none of the reader's limits: a replay with too many inputs or times out of range is
// written, but readReplay refuses it.
std::string writeReplay(const Replay& replay)
{
    std::ostringstream out;
    out << kMagic << kReplayVersion << '\n';
    out << "seed " << replay.seed << " draws " << replay.draws << '\n';
    out << "state";
    // Strings go out as they are, so popupValue must hold no space or line break: the reader
    // splits this line at spaces.
    forEachField(replay.start, [&](std::string_view name, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
            out << ' ' << name << '=' << (value ? 1 : 0);
        else
            out << ' ' << name << '=' << value;
    });
    out << '\n';
    // `timers` is indexed by the timer's id, while the order of the lines comes from the table.
    for (const auto& [id, name] : kTimerNames) {
        const TimerPhase& t = replay.timers[static_cast<size_t>(id)];
        out << "timer " << name << ' ' << t.enabled << ' ' << t.frozen << ' ' << t.due << ' ' << t.left << '\n';
    }
    for (const ReplayInput& input : replay.inputs) {
        out << "at " << input.at << ' ';
        for (const auto& [kind, name] : kKindNames)
            if (kind == input.kind)
                out << name;
        switch (input.kind) {
        case ReplayInputKind::key:
        case ReplayInputKind::padKey: out << ' ' << input.a; break;
        // A jump has two times: `at`, already written, and the earlier `from` it starts at.
        case ReplayInputKind::jump: out << ' ' << input.from; break;
        case ReplayInputKind::pointer:
        case ReplayInputKind::mouseMove:
        case ReplayInputKind::mouseDown:
        case ReplayInputKind::mouseUp: out << ' ' << input.a << ' ' << input.b; break;
        case ReplayInputKind::text: out << ' ' << hexOf(input.text); break;
        }
        out << '\n';
    }
    out << "end " << replay.endAt << " score=" << replay.score << " lives=" << replay.lives << '\n';
    std::string body = out.str();
    char check[16];
    // Always eight digits, leading zeros included, because the reader demands that length. With
    // the line break and the terminator that takes 10 of the 16 bytes.
    std::snprintf(check, sizeof check, "%08x\n", crc32(body));
    return body.append(kCheck).append(check);
}

// Returns a complete replay or throws, so no caller sees a half-read one. The version is judged
// before the checksum, which lets a file of another format get its own message instead of being
// called damaged.
Replay readReplay(std::string_view bytes)
{
    if (bytes.size() > kMaxReplayBytes)
        throw GameError("the replay is larger than " + std::to_string(kMaxReplayBytes / 1024) + " KB");
    if (bytes.substr(0, kMagic.size()) != kMagic)
        throw GameError("not a replay file");
    const size_t firstEnd = bytes.find('\n');
    {
        // With no line break in the file firstEnd is npos; the huge length is then clipped to what
        // is left, and the check for a final line break below refuses the file if the version
        // matched.
        const std::string_view version = bytes.substr(kMagic.size(), firstEnd - kMagic.size());
        if (version != std::to_string(kReplayVersion))
            throw GameError("a replay of format version " + std::string(version.substr(0, 12)) +
                            "; this game plays version " + std::to_string(kReplayVersion));
    }
    // The checksum line ends the file; without it the file was cut.
    if (bytes.empty() || bytes.back() != '\n')
        throw GameError("the replay is cut short");
    // The search starts before the final line break to find the one ahead of the last line. If
    // there is none, npos + 1 wraps to 0, which is refused below. The size cannot underflow, since
    // kMagic has already matched.
    const size_t lastStart = bytes.rfind('\n', bytes.size() - 2) + 1;
    const std::string_view last = bytes.substr(lastStart, bytes.size() - 1 - lastStart);
    if (lastStart == 0 || last.substr(0, kCheck.size()) != kCheck || last.size() != kCheck.size() + 8)
        throw GameError("the replay is cut short");
    {
        uint32_t stored = 0;
        const std::string_view hex = last.substr(kCheck.size());
        const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), stored, 16);
        // Covers the bytes up to and including the line break before "check", exactly the body the
        // writer summed.
        if (error != std::errc() || end != hex.data() + hex.size() || stored != crc32(bytes.substr(0, lastStart)))
            throw GameError("the replay is damaged (its checksum does not match)");
    }

    Replay replay;
    // The lines between the header and the checksum, each still with its line break, so the search
    // in nextLine succeeds whenever something is left.
    std::string_view rest = bytes.substr(firstEnd + 1, lastStart - firstEnd - 1);
    int lineNumber = 1;
    auto nextLine = [&]() -> std::optional<Line> {
        if (rest.empty())
            return std::nullopt;
        const size_t end = rest.find('\n');
        const std::string_view text = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        return Line(text, ++lineNumber);
    };
    auto required = [&]() {
        std::optional<Line> line = nextLine();
        if (!line)
            throw GameError("the replay is damaged (it ends before its round does)");
        return *line;
    };

    {
        Line line = required();
        line.expect("seed");
        replay.seed = line.number<uint32_t>(0, UINT32_MAX);
        line.expect("draws");
        replay.draws = line.number<uint64_t>(0, kMaxDraws);
        line.end();
    }
    {
        Line line = required();
        line.expect("state");
        forEachField(replay.start, [&](std::string_view name, auto& value) {
            const std::string_view w = line.word();
            // Fields must come in forEachField's order, so a missing or swapped one fails here.
            // The size is tested before the '=' is looked up, and an empty value passes this test:
            // "popupValue=" gives an empty string, while a number would be refused.
            if (w.substr(0, name.size()) != name || w.size() <= name.size() || w[name.size()] != '=')
                damaged(line.number(), "expected " + std::string(name));
            const std::string_view text = w.substr(name.size() + 1);
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                value = line.number<int>(text, 0, 1) == 1;
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (text.size() > kMaxPopupChars)
                    damaged(line.number(), "a text too long");
                value = std::string(text);
            } else {
                value = line.number<T>(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
            }
        });
        line.end();
    }
    // One line per table entry in table order; a missing or swapped timer fails at expect(name).
    for (const auto& [id, name] : kTimerNames) {
        Line line = required();
        line.expect("timer");
        line.expect(name);
        TimerPhase& t = replay.timers[static_cast<size_t>(id)];
        t.enabled = line.number<int>(0, 1) == 1;
        t.frozen = line.number<int>(0, 1) == 1;
        t.due = line.number<Micros>(-kMaxRoundUs, kMaxRoundUs);
        t.left = line.number<Micros>(0, kMaxRoundUs);
        line.end();
    }
    Micros lastAt = 0;
    for (;;) {
        Line line = required();
        const std::string_view verb = line.word();
        if (verb == "end") {
            // At least 1, since inputs start from 0 and must begin before the end.
            replay.endAt = line.number<Micros>(1, kMaxRoundUs);
            const std::string_view score = line.word();
            const std::string_view lives = line.word();
            if (score.substr(0, 6) != "score=" || lives.substr(0, 6) != "lives=")
                damaged(line.number(), "expected score= and lives=");
            // "score=" and "lives=" are six characters each, so "score=-50" leaves "-50".
            replay.score = line.number<int32_t>(score.substr(6), INT32_MIN, INT32_MAX);
            replay.lives = line.number<int32_t>(lives.substr(6), INT32_MIN, INT32_MAX);
            line.end();
            break;
        }
        if (verb != "at")
            damaged(line.number(), "expected an input or the round's end");
        // Tested before the line is parsed: exactly kMaxReplayInputs inputs pass, one more is
        // refused.
        if (replay.inputs.size() >= kMaxReplayInputs)
            throw GameError("the replay has more than " + std::to_string(kMaxReplayInputs) + " inputs");
        ReplayInput input;
        input.at = line.number<Micros>(0, kMaxRoundUs);
        const std::string_view kindName = line.word();
        bool known = false;
        for (const auto& [kind, name] : kKindNames)
            if (name == kindName) {
                input.kind = kind;
                known = true;
            }
        if (!known)
            damaged(line.number(), "an unknown input");
        switch (input.kind) {
        case ReplayInputKind::key:
        case ReplayInputKind::padKey: input.a = line.number<int32_t>(0, 255); break;
        // The upper bound is the input's own time, so a jump cannot run backwards.
        case ReplayInputKind::jump: input.from = line.number<Micros>(0, input.at); break;
        case ReplayInputKind::pointer:
        case ReplayInputKind::mouseMove:
        case ReplayInputKind::mouseDown:
        case ReplayInputKind::mouseUp:
            input.a = line.number<int32_t>(-kMaxCoordinate, kMaxCoordinate);
            input.b = line.number<int32_t>(-kMaxCoordinate, kMaxCoordinate);
            break;
        case ReplayInputKind::text: input.text = unhex(line, line.lastWord()); break;
        }
        line.end();
        // A jump counts from its start, so it may not overlap the input before it. After an input
        // at 500, a jump from 400 to 900 is refused; one from 500 passes, as equal times may
        // follow each other, and the next input must then be at 900 or later.
        const Micros from = input.kind == ReplayInputKind::jump ? input.from : input.at;
        if (from < lastAt)
            damaged(line.number(), "an input out of time order");
        lastAt = input.at;
        replay.inputs.push_back(std::move(input));
    }
    if (nextLine())
        throw GameError("the replay is damaged (lines after its round's end)");
    // Has to wait until here, because endAt is known only from the last line. A jump needs just
    // its start before the end: with endAt 1000, one from 900 to 1200 passes, while a key at 1000
    // is refused.
    for (const ReplayInput& input : replay.inputs) {
        const Micros from = input.kind == ReplayInputKind::jump ? input.from : input.at;
        if (from >= replay.endAt)
            throw GameError("the replay is damaged (an input after its round's end)");
    }
    return replay;
}

} // namespace kobrlin
