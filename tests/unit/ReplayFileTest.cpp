// The replay file: what is written reads back the same, and what is cut, damaged, foreign or
// too large is refused with a reason a player can read.
#include "base/GameError.h"
#include "game/Replay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace kobrlin {
namespace {

// Holds values that are easy to lose in text: the largest 32-bit seed, a negative popup value and
// timer figure, and a typed text with an accent, a space and a line break.
Replay sample()
{
    Replay r;
    r.seed = 4294967295u;
    r.draws = 130;
    r.start.pose = 1;
    r.start.lives = 3;
    r.start.timeLeft = 120;
    r.start.popupValue = "-20";
    r.start.kicking = true;
    r.timers[static_cast<size_t>(TimerId::catchZone)] = {true, false, 9375, 15625};
    r.timers[static_cast<size_t>(TimerId::roundClock)] = {true, true, -200, 400000};
    // Inputs stand in time order, and equal times are allowed, as the pairs at 15625 and 20000
    // show. Other tests count on this order: the text input is index 6, and the edits below search
    // for lines such as "at 20001 up".
    r.inputs = {{0, ReplayInputKind::pointer, 180, 180, {}, 0},     {15625, ReplayInputKind::key, 39, 0, {}, 0},
                {15625, ReplayInputKind::padKey, 37, 0, {}, 0},     {20000, ReplayInputKind::mouseMove, -3, 470, {}, 0},
                {20000, ReplayInputKind::mouseDown, 5, 6, {}, 0},   {20001, ReplayInputKind::mouseUp, 5, 6, {}, 0},
                {30000, ReplayInputKind::text, 0, 0, "Čert \n", 0}, {900000, ReplayInputKind::jump, 0, 0, {}, 30000}};
    r.endAt = 133100000;
    r.score = 1240;
    r.lives = 2;
    return r;
}

// The file with its checksum made good again after `edit`: damage the checksum cannot see.
std::string resealed(const std::function<void(std::string&)>& edit)
{
    // The checksum covers what stands before the "check " line, so that line is cut off first and
    // written anew over the edited body. The reader then gets past the checksum and has to find
    // the damage itself.
    std::string body = writeReplay(sample());
    body.erase(body.rfind("check "));
    edit(body);
    char check[16];
    std::snprintf(check, sizeof check, "%08x\n", crc32(body));
    return body + "check " + check;
}

// Only the first match changes. A text that is not found fails the test, since an edit that did
// nothing would leave a good file behind. The function returns void because ASSERT_NE can only be
// used in such functions.
void replaceOnce(std::string& s, const std::string& from, const std::string& to)
{
    const size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
}

TEST(ReplayFile, ReadsBackWhatItWrote)
{
    const Replay replay = sample();
    const std::string bytes = writeReplay(replay);
    EXPECT_EQ(readReplay(bytes), replay);
    EXPECT_EQ(bytes.substr(0, 17), "kobrlin-replay 1\n");
    // Writing again what was read must give the same bytes, which also catches a difference that
    // comparing the two Replay objects might not show.
    EXPECT_EQ(writeReplay(readReplay(bytes)), bytes);
}

TEST(ReplayFile, ReadsTheEmptyTextLineOfEarlierFiles)
{
    Replay replay = sample();
    replay.inputs[6].text.clear();
    const std::string bytes = writeReplay(replay);
    // An empty text leaves a space at the end of its line. This makes sure the file really has
    // that form before the reader is asked to accept it.
    ASSERT_NE(bytes.find("at 30000 text \n"), std::string::npos);
    EXPECT_EQ(readReplay(bytes), replay);
    const std::string doubled = resealed([](std::string& s) { replaceOnce(s, "at 15625 key 39", "at 15625 key  39"); });
    EXPECT_THROW(readReplay(doubled), GameError) << "an empty word in the middle is still damage";
}

TEST(ReplayFile, ChecksumIsTheStandardCrc32)
{
    // This is the well-known check value of CRC-32 for the nine digits, so a change of polynomial,
    // bit order or final inversion shows here.
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
}

TEST(ReplayFile, RefusesWhatItCannotPlayWithItsReason)
{
    const std::string good = writeReplay(sample());
    std::string flipped = good;
    // Flipping the lowest bit turns a digit into its neighbour, such as 0 into 1, so the line
    // still reads as a number and only the checksum can tell.
    flipped[good.find("score=") + 6] ^= 1;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "not a replay file"},
        {"a picture", "\x89PNG\r\n\x1a\n", "not a replay file"},
        {"a later version", "kobrlin-replay 2\nseed 1 draws 0\n", "format version 2; this game plays version 1"},
        {"cut in its last line", good.substr(0, good.size() - 3), "cut short"},
        {"cut in the middle", good.substr(0, good.size() / 2), "cut short"},
        {"cut at a line's end", good.substr(0, good.find("at 20000")), "cut short"},
        {"a byte changed", flipped, "checksum"},
        {"too large", std::string(kMaxReplayBytes + 1, 'k'), "larger than 1024 KB"},
        {"inputs out of order", resealed([](std::string& s) { replaceOnce(s, "at 20001 up", "at 10 up"); }),
         "line 16: an input out of time order"},
        {"an input after the end", resealed([](std::string& s) { replaceOnce(s, "end 133100000", "end 25000"); }),
         "an input after"},
        {"an unknown input", resealed([](std::string& s) { replaceOnce(s, "at 15625 key", "at 15625 kick"); }),
         "line 12: an unknown input"},
        {"a field missing", resealed([](std::string& s) { replaceOnce(s, " kicking=1", ""); }),
         "line 3: expected kicking"},
        {"a flag that is no flag", resealed([](std::string& s) { replaceOnce(s, "kicking=1", "kicking=2"); }),
         "line 3: '2' is not a number in range"},
        {"a key out of range", resealed([](std::string& s) { replaceOnce(s, "key 39", "key 9999"); }),
         "line 12: '9999' is not a number"},
        {"a generator run for ever", resealed([](std::string& s) { replaceOnce(s, "draws 130", "draws 99999999999"); }),
         "line 2"},
        {"a word too many", resealed([](std::string& s) { replaceOnce(s, "key 39", "key 39 40"); }),
         "line 12: unexpected words"},
        {"no round end", resealed([](std::string& s) { s.erase(s.find("end ")); }), "ends before its round does"},
        {"lines after the end", resealed([](std::string& s) { s += "at 1 key 39\n"; }), "lines after its round's end"},
    };
    for (const Case& c : cases) {
        try {
            // A file that is read without an error must not pass unnoticed, so the line after this
            // call records a failure; the loop still goes on to the other cases.
            readReplay(c.bytes);
            ADD_FAILURE() << c.what << ": read";
        } catch (const GameError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(ReplayFile, EveryCutOfAGoodFileIsRefused)
{
    const std::string good = writeReplay(sample());
    // Runs from the empty file to one that lacks just its last byte, the line break after the
    // checksum, so even that byte is required.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_THROW(readReplay(good.substr(0, length)), GameError) << length;
}

} // namespace
} // namespace kobrlin
