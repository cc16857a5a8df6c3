#pragma once
// A recorded round: what the round started from (the random generator's seed and how far it had
// run, the round variables, the timers' phases) and every input that reached the window object
// during it, on the window's timer clock. Playing the inputs back against the same start gives
// the same round, tick for tick. Plain data and its file format; no I/O. Any thread.
//
// The file is text, one record a line (documented in docs/formats.md, "Replay files"):
//   kobrlin-replay 1                  magic and format version
//   seed S draws D                    generator seed, 32-bit outputs taken before the round
//   state NAME=VALUE ...              the round variables at the start, in forEachField order
//   timer NAME ENABLED FROZEN DUE LEFT  one per timer, DUE relative to the round's start (us)
//   at T KIND ARGS                    an input T us after the start (key K, pad K, pointer X Y,
//                                     move X Y, down X Y, up X Y, text HEX, jump FROM)
//   end T score=N lives=L             the round ended T us after the start with this result
//   check XXXXXXXX                    CRC-32 of every byte before this line, hex
// Invariants of a parsed replay: inputs in time order, all before `endAt`; sizes bounded.
#include "base/Clock.h"
#include "base/Crc32.h"
#include "game/GameState.h"
#include "game/Timers.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kobrlin {

constexpr int kReplayVersion = 1;
// A two-minute round with a key every few frames is tens of kilobytes; far more is no replay.
constexpr size_t kMaxReplayBytes = 1u << 20;
constexpr size_t kMaxReplayInputs = 100000;

enum class ReplayInputKind : uint8_t {
    key,       // a = virtual key, keyboard
    padKey,    // a = virtual key from a controller
    pointer,   // a, b = where the pointer stood when the round started (no move)
    mouseMove, // a, b = client x, y
    mouseDown,
    mouseUp,
    text, // text = UTF-8 typed
    jump, // the clock jumped from `from` to `at` in one step (a stall): ticks were dropped
};

struct ReplayInput {
    Micros at = 0; // us after the round's start
    ReplayInputKind kind = ReplayInputKind::key;
    int32_t a = 0;
    int32_t b = 0;
    std::string text;
    Micros from = 0; // a jump's start
    bool operator==(const ReplayInput&) const = default;
};

struct Replay {
    uint32_t seed = 0;
    uint64_t draws = 0; // generator outputs consumed before the round started
    GameState start;
    std::array<TimerPhase, kTimerCount> timers{};
    std::vector<ReplayInput> inputs;
    Micros endAt = 0; // when the round ended, us after its start
    int32_t score = 0;
    int32_t lives = 0;
    bool operator==(const Replay&) const = default;
};

// The file's bytes.
std::string writeReplay(const Replay& replay);
// Throws GameError with a one-line reason for a file that is cut, damaged (checksum), of another
// version, not a replay at all, or over the size limits.
Replay readReplay(std::string_view bytes);

} // namespace kobrlin
