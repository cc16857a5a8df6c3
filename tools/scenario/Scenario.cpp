/*
 * Plays script lines against a GameWindow and prints what it reports, each line stamped with the
 * virtual time in milliseconds. The run method reads lines and hands them to command, which parses
 * the words and then either drives the window directly or lets time pass through passTime. The
 * clock now_ moves nowhere else, so input takes no game time. The window calls back through the
 * Services overrides, which print or leave a flag for passTime and command to act on. A close sets
 * finished_, and that stops run.
 */
#include "tools/scenario/Scenario.h"

#include "ui/FrameCompositor.h"

#include "app/ReplayCheck.h"
#include "base/GameError.h"
#include "i18n/Messages.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kobrlin::scenario {

namespace {

// The timers line keeps the layout's timer names, which scripts and their expected output use;
// the render tick is printed first as DXTimer1.
constexpr std::pair<TimerId, std::string_view> kScriptTimerNames[] = {
    {TimerId::catchZone, "control"}, {TimerId::roundClock, "Timer2"}, {TimerId::giftMotion, "fall"},
    {TimerId::giftDraw, "nahoda"},   {TimerId::kickLock, "Timer1"},   {TimerId::popupFade, "timers"},
    {TimerId::missFade, "timera"}};

constexpr Micros kFrameNumerator = 1000000; // frames at k * 1000000 / 60 us
constexpr int kRefreshHz = 60;
// The limit of an `until` that names none, in virtual milliseconds: ten seconds.
constexpr Micros kDefaultUntilMs = 10000;
// A day of game time is far more than any script needs, and keeps every deadline far from overflowing.
constexpr int64_t kMaxWaitMs = 24LL * 60 * 60 * 1000;
// A script line is a command and a few words; a longer one is no script (/dev/zero, a binary).
constexpr size_t kMaxLineBytes = 4096;

// Multiplies before it divides, so the rounding never adds up: frames 1, 2 and 3 fall at 16666,
// 33333 and 50000 us, and frame 60 at exactly one second.
Micros frameTime(int64_t index)
{
    return index * kFrameNumerator / kRefreshHz;
}

// Builds the whole BMP in memory, a 14-byte file header, a 40-byte info header and then the
// pixels, and writes it in one go. False means that the file could not be opened or the write
// failed.
bool writeBmp24(const std::string& path, const Image& image)
{
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
    // makes 16.
    const int rowBytes = (image.width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes * image.height);
    // Filled with zeros, so the padding and the header fields not set below (reserved, no
    // compression, no palette) are already right.
    std::vector<uint8_t> file(54 + dataSize, 0);
    // BMP numbers are little-endian; writing them byte by byte gives the same file on any host.
    auto put16 = [&](size_t at, uint32_t v) {
        file[at] = v & 0xFF;
        file[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(image.width));
    put32(22, static_cast<uint32_t>(image.height));
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    // Pixels per metre across and down, about 96 to the inch.
    put32(38, 3780);
    put32(42, 3780);
    for (int y = 0; y < image.height; ++y) {
        // A positive height in the header means that the bottom row comes first: in a picture 480
        // high, y = 0 goes to row 479 of the file.
        uint8_t* row = file.data() + 54 + static_cast<size_t>(image.height - 1 - y) * rowBytes;
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.at(x, y);
            // The file wants blue, green, red; blue is the lowest byte of the image's pixel.
            row[x * 3] = p & 0xFF;
            row[x * 3 + 1] = (p >> 8) & 0xFF;
            row[x * 3 + 2] = (p >> 16) & 0xFF;
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

// The key code for a script's key name, or -1 when there is none. The long names and the f of the
// function keys must be in lower case.
int virtualKey(const std::string& name)
{
    static const std::map<std::string, int> keys{
        {"left", vk::left},    {"right", vk::right},   {"up", vk::up},          {"down", vk::down},
        {"return", vk::enter}, {"escape", vk::escape}, {"backspace", vk::back}, {"delete", vk::del},
        {"home", vk::home},    {"end", vk::end},       {"tab", vk::tab},        {"space", vk::space},
        {"pause", vk::pause},  {"shift", vk::shift},   {"ctrl", vk::control},   {"alt", vk::alt},
    };
    if (auto it = keys.find(name); it != keys.end())
        return it->second;
    // Takes f1 to f12. A lone "f" is too short and falls through to the letters below, while "f0",
    // "f13" and "f1x" end as unknown keys; the digit check is needed because atoi would read "f1x"
    // as 1.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        const int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 12 && name.find_first_not_of("0123456789", 1) == std::string::npos)
            return vk::f1 + n - 1;
    }
    // Letters and digits have their upper-case character as key code, so "a" and "A" both give 65.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    return -1;
}

// std::getline, but a line stops growing past kMaxLineBytes (the rest of it is skipped), so
// that no input can fill the memory.
bool readLine(std::istream& in, std::string& line)
{
    // Reads from the stream's buffer directly, so the stream's state has to be set by hand at the
    // end of input.
    line.clear();
    bool any = false;
    for (std::streambuf* buffer = in.rdbuf();;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A last line without a newline still counts as a line; the stream fails when there
            // was nothing left to read at all.
            if (!any)
                in.setstate(std::ios::eofbit | std::ios::failbit);
            return any;
        }
        any = true;
        if (c == '\n')
            return true;
        // Lets the line reach 4097 bytes, one over the limit, so that run can tell a line of
        // exactly 4096 bytes, which is allowed, from a longer one.
        if (line.size() <= kMaxLineBytes)
            line += static_cast<char>(c);
        else
            return true; // the caller refuses the line; nothing more of it is read
    }
}

// True when the whole text is one decimal number that fits 64 bits; a sign is allowed. "12x" fails
// because stoll stops after 2 of its 3 characters, and a number too large fails because stoll
// throws.
bool parseInt(const std::string& text, int64_t& value)
{
    if (text.empty())
        return false;
    size_t used = 0;
    try {
        value = std::stoll(text, &used, 10);
    } catch (...) {
        return false;
    }
    return used == text.size();
}

} // namespace

// gameWindow_ is the first member and gets *this while out_ and now_ are not yet initialised, so
// the window may call the services from the constructor's body on, not from its own constructor.
// Keep create and the calls after it in the body.
Runner::Runner(const Catalogue& catalogue, ui::TextRasterizer& text, audio::AudioSystem* audio, uint32_t seed,
               std::ostream& out)
    : gameWindow_(catalogue, *this, text, audio, seed), out_(out)
{
    gameWindow_.create();
    gameWindow_.windowShown();
    gameWindow_.setActive(true);
}

// Logs the choice even when the catalogue is fixed, and then returns false. The catalogue changes
// before the messages: should it throw, the message language stays as it was.
bool Runner::speak(i18n::Language language)
{
    line() << "language " << i18n::languageCode(language) << '\n';
    if (!speaking_)
        return false;
    speaking_->speak(language);
    i18n::setLanguage(language);
    return true;
}

// Starts an output line with the time in whole milliseconds, rounded down (16666 us prints as 16);
// the caller adds the rest and the newline.
std::ostream& Runner::line()
{
    out_ << now_ / 1000 << ' ';
    return out_;
}

void Runner::showError(const std::string& text)
{
    line() << "error " << text << '\n';
}
void Runner::openUrl(const std::string& url)
{
    line() << "url " << url << '\n';
}
// A share is copied, as on the desktop; its lines joined by " | " so that the log keeps one a line.
ShareResult Runner::shareText(const std::string& text)
{
    std::string joined;
    for (const char c : text)
        joined += c == '\n' ? std::string(" | ") : std::string(1, c);
    line() << "share " << joined << '\n';
    return ShareResult::copied;
}
void Runner::logLine(const std::string& text)
{
    line() << "log " << text << '\n';
}
void Runner::soundStarted(SoundId sound)
{
    line() << "sound " << soundName(sound) << '\n';
}
void Runner::musicRequested(bool start)
{
    line() << "music " << (start ? "start" : "stop") << '\n';
}
// Sets a flag instead of closing, because the window calls this from inside its own code; passTime
// or command closes it once that call has returned.
void Runner::requestClose()
{
    closeRequested_ = true;
}

// The window keeps its last frame for the screenshots (takeFrame): nothing to copy here.
void Runner::presentPlayfield(const render::Surface& /*surface*/)
{
    lastFrameState_ = gameWindow_.state();
}

// The window closes first, so that anything it reports while closing is printed before the "quit"
// line.
void Runner::close()
{
    gameWindow_.close();
    line() << "quit\n";
    finished_ = true;
}

// Returns true when it stopped early, because `check` held or because the window closed; finished_
// tells the two apart. Events due exactly at the target are still delivered. From 0 to 20 ms with
// the render tick running and no timer due, it draws frames at 0 and 16666 us and then sets the
// clock to 20000.
bool Runner::passTime(Micros target, const std::function<bool()>& check)
{
    for (;;) {
        // Input given before this wait may already have asked for the close.
        if (closeRequested_) {
            close();
            return true;
        }
        const std::optional<Micros> timer = gameWindow_.nextTimerDue();
        std::optional<Micros> frame;
        if (gameWindow_.renderTickRunning()) {
            // After a time without the render tick, skips the frames missed and rounds up to the
            // first one not before now: at 20000 us, (1200000 + 999999) / 1000000 gives frame 2,
            // due at 33333.
            if (frameTime(frameIndex_) < now_)
                frameIndex_ = (now_ * kRefreshHz + kFrameNumerator - 1) / kFrameNumerator;
            frame = frameTime(frameIndex_);
        }
        // The earliest event not after the target; timer ticks go before a frame due at the same time.
        if (timer && *timer <= target && (!frame || *timer <= *frame)) {
            // The clock moves before the window is called, so that lines printed during the tick
            // carry the tick's own time.
            now_ = *timer;
            gameWindow_.deliverNextTick(now_);
        } else if (frame && *frame <= target) {
            now_ = *frame;
            gameWindow_.advanceTo(now_);
            gameWindow_.renderFrame();
            // Without this step the same frame would stay due and the loop would never reach the
            // target.
            ++frameIndex_;
        } else {
            // Nothing more is due up to the target; the condition gets its last chance there.
            now_ = target;
            gameWindow_.advanceTo(now_);
            return check ? check() : false;
        }
        if (closeRequested_) {
            close();
            return true;
        }
        if (check && check())
            return true;
    }
}

// A state field as a number, looked up by name among the fields forEachField visits; the type of
// each decides at compile time how it is read.
int64_t Runner::field(const std::string& name, int lineNumber) const
{
    std::optional<int64_t> found;
    forEachField(gameWindow_.state(), [&](std::string_view fieldName, const auto& value) {
        if (fieldName != name)
            return;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
            int64_t v = 0;
            // Text that is no whole number counts as the smallest value, so == with an ordinary
            // number fails while < and <= hold.
            found = parseInt(value, v) ? v : INT64_MIN;
        } else {
            found = static_cast<int64_t>(value);
        }
    });
    if (!found)
        throw ParseError("line " + std::to_string(lineNumber) + ": unknown field '" + name + "'");
    return *found;
}

void Runner::printState()
{
    std::ostream& out = line() << "state";
    forEachField(gameWindow_.state(),
                 [&](std::string_view name, const auto& value) { out << ' ' << name << '=' << value; });
    out << '\n';
}

void Runner::printTimers()
{
    const TimerEngine& t = gameWindow_.timers();
    // The render tick has no entry in the name table, so the window itself is asked for it.
    std::ostream& out = line() << "timers DXTimer1=" << gameWindow_.renderTickEnabled();
    for (const auto& [id, name] : kScriptTimerNames)
        out << ' ' << name << '=' << t.enabled(id);
    out << '\n';
}

Image Runner::screen()
{
    // The same composition as every host's: the screenshots show what a player sees.
    return ui::composeImage(gameWindow_.takeFrame());
}

void Runner::screenshot(const std::string& path)
{
    const Image out = screen();
    if (!writeBmp24(path, out))
        throw std::runtime_error("cannot write " + path);
}

// Runs one line whose leading blanks are already gone. Each branch checks its words before it
// touches the game, so a malformed line throws ParseError and changes nothing.
void Runner::command(const std::string& text, int lineNumber)
{
    std::istringstream in(text);
    std::string verb;
    in >> verb;
    auto bad = [&](const std::string& why) {
        return ParseError("line " + std::to_string(lineNumber) + ": " + why + ": " + text);
    };
    auto readInt = [&](int64_t& v) {
        std::string word;
        if (!(in >> word) || !parseInt(word, v))
            throw bad("expected a whole number");
    };
    // The remainder of the line as it stands, less the one space after the command: `type`
    // followed by two spaces and "a" types a space and an "a".
    auto rest = [&]() {
        std::string r;
        std::getline(in, r);
        if (!r.empty() && r[0] == ' ')
            r.erase(0, 1);
        return r;
    };
    auto noMore = [&]() {
        std::string extra;
        if (in >> extra)
            throw bad("unexpected '" + extra + "'");
    };

    if (verb == "wait") {
        int64_t ms;
        readInt(ms);
        noMore();
        if (ms < 0)
            throw bad("negative time");
        if (ms > kMaxWaitMs)
            throw bad("more than " + std::to_string(kMaxWaitMs) + " ms");
        // Script times are in milliseconds, the clock in microseconds.
        passTime(now_ + ms * 1000, nullptr);
    } else if (verb == "until" || verb == "expect") {
        std::string name, op, value;
        if (!(in >> name >> op >> value))
            throw bad("expected FIELD OP VALUE");
        int64_t limit = kDefaultUntilMs;
        std::string limitWord;
        // An `expect` takes no limit, so a fourth word there is left for noMore to refuse.
        if (verb == "until" && in >> limitWord && !parseInt(limitWord, limit))
            throw bad("expected a whole number");
        if (limit < 0 || limit > kMaxWaitMs)
            throw bad("a limit from 0 to " + std::to_string(kMaxWaitMs) + " ms");
        noMore();
        static const std::vector<std::string> ops{"==", "!=", "<", "<=", ">", ">="};
        if (std::find(ops.begin(), ops.end(), op) == ops.end())
            throw bad("unknown operator");
        int64_t target;
        if (!parseInt(value, target))
            throw bad("expected a whole number");
        field(name, lineNumber); // unknown fields are a script error
        auto holds = [&]() {
            const int64_t v = field(name, lineNumber);
            if (op == "==")
                return v == target;
            if (op == "!=")
                return v != target;
            if (op == "<")
                return v < target;
            if (op == "<=")
                return v <= target;
            if (op == ">")
                return v > target;
            return v >= target;
        };
        if (verb == "expect") {
            if (!holds()) {
                line() << "expect-failed " << name << ' ' << op << ' ' << value << " (is " << field(name, lineNumber)
                       << ")\n";
                // Flushed before the throw, since run's own flush at its end is not reached.
                out_.flush();
                throw ExpectFailed("line " + std::to_string(lineNumber) + ": " + text);
            }
            return;
        }
        // Needed because passTime first checks after an event: a condition that holds already must
        // take no time.
        if (holds())
            return;
        // The state changes only at events, and the condition is checked after each one, so
        // passing the time in one go stops exactly where 1 ms steps would.
        const Micros deadline = now_ + limit * 1000;
        if (passTime(deadline, holds))
            return;
        // A timeout is printed and the script goes on; an `expect` after it can turn it into a
        // failure.
        if (!finished_)
            line() << "timeout " << name << ' ' << op << ' ' << value << '\n';
    } else if (verb == "key") {
        std::string name;
        if (!(in >> name))
            throw bad("expected a key name");
        noMore();
        const int key = virtualKey(name);
        if (key < 0)
            throw bad("unknown key");
        gameWindow_.keyDown(key);
    } else if (verb == "move" || verb == "click") {
        int64_t x, y;
        readInt(x);
        readInt(y);
        noMore();
        // A click moves the pointer to the place first, then presses and releases there.
        gameWindow_.mouseMove(static_cast<int>(x), static_cast<int>(y));
        if (verb == "click") {
            gameWindow_.mouseDown(static_cast<int>(x), static_cast<int>(y));
            gameWindow_.mouseUp(static_cast<int>(x), static_cast<int>(y));
        }
    } else if (verb == "type") {
        gameWindow_.textInput(rest());
    } else if (verb == "deactivate" || verb == "activate") {
        noMore();
        gameWindow_.setActive(verb == "activate");
    } else if (verb == "state") {
        noMore();
        printState();
    } else if (verb == "timers") {
        noMore();
        printTimers();
    } else if (verb == "text" || verb == "shown") {
        std::string name;
        if (!(in >> name))
            throw bad("expected a control name");
        noMore();
        const int index = gameWindow_.controls().find(name);
        // The line itself is well formed, so this is a runtime error and not a ParseError; the
        // program's exit status tells them apart.
        if (index < 0)
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": no control named " + name);
        if (verb == "text")
            line() << "text " << name << ' ' << gameWindow_.controls().at(index).text << '\n';
        else
            line() << "shown " << name << ' ' << (gameWindow_.controls().isShown(index) ? 1 : 0) << '\n';
    } else if (verb == "demo") {
        noMore();
        gameWindow_.setDemoEnabled(true); // as the game: the demo after 30 s idle on the menu
    } else if (verb == "screenshot") {
        const std::string path = rest();
        if (path.empty())
            throw bad("expected a file name");
        screenshot(path);
    } else if (verb == "replay") {
        // A replay file played from here on as the player's own viewing (`kobrlin --replay`).
        const std::string path = rest();
        if (path.empty())
            throw bad("expected a file name");
        try {
            gameWindow_.playReplay(readReplay(readReplayFile(path)), ReplayPurpose::viewer);
        } catch (const GameError& e) {
            throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + e.what());
        }
    } else if (verb == "quit") {
        noMore();
        close();
    } else {
        throw bad("unknown command");
    }
    // Input such as a key or a click may ask for the close without any time passing, so passTime
    // had no chance to act on it.
    if (closeRequested_ && !finished_)
        close();
}

void Runner::run(std::istream& script)
{
    std::string text;
    int lineNumber = 0;
    while (!finished_ && readLine(script, text)) {
        // Blank lines and comments count too, so that the numbers in messages match the script
        // file.
        ++lineNumber;
        if (text.size() > kMaxLineBytes)
            throw ParseError("line " + std::to_string(lineNumber) + ": longer than " + std::to_string(kMaxLineBytes) +
                             " bytes");
        // Scripts with Windows line ends leave a carriage return that would otherwise become part
        // of the last word.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text[start] == '#')
            continue;
        command(text.substr(start), lineNumber);
    }
    out_.flush();
}

} // namespace kobrlin::scenario
