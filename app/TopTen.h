#pragma once
// The ten best rounds: name, score, date and the round's replay (its file's bytes) each, best
// first, and the bytes of the file that keeps them. Pure data and format; no I/O. Any thread.
//
// The file (documented in docs/formats.md, "The top-ten file"):
//   kobrlin-top-ten 1                          magic and format version
//   rounds N                                   0 to 10
//   round SCORE YYYY-MM-DD NAMEBYTES REPLAYBYTES   N times, each followed by
//   NAME\n                                     the name, UTF-8, exactly NAMEBYTES bytes
//   REPLAY\n                                   the replay file, exactly REPLAYBYTES bytes
//   check XXXXXXXX                             CRC-32 of every byte before this line, hex
// The file is only ever replaced whole (app/RoundArchive.h, saveWhole), so nothing may follow.
// Invariants: at most ten rounds, scores never rising down the table (a later round with the
// same score ranks below the earlier one), every field within its bounds.
#include "game/Replay.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobrlin {

constexpr int kTopTenVersion = 1;
constexpr size_t kTopTenRounds = 10;
// A name is 15 characters of the name box; UTF-8 takes at most three bytes for each.
constexpr size_t kMaxTopTenNameBytes = 64;
constexpr size_t kMaxTopTenBytes = kTopTenRounds * (kMaxReplayBytes + kMaxTopTenNameBytes + 64) + 64;

struct TopTenRound {
    std::string name;
    int32_t score = 0;
    std::string date;   // YYYY-MM-DD, the day the round was played
    std::string replay; // the replay file's bytes
    bool operator==(const TopTenRound&) const = default;
};

class TopTen {
public:
    const std::vector<TopTenRound>& rounds() const { return rounds_; }
    // The place (0-based) a round of `score` would take; nothing when it does not make the ten.
    std::optional<size_t> placeFor(int32_t score) const;
    // Puts the round in its place, the eleventh dropping out; false when it does not make the ten.
    // Throws GameError for a field out of bounds (an empty or too long name, a bad date, a replay
    // of no bytes or too many).
    bool add(TopTenRound round);

    std::string write() const;
    // Throws GameError with a one-line reason for a file that is cut short, damaged (checksum),
    // of another version, not a top-ten file, out of order or over its bounds.
    static TopTen read(std::string_view bytes);

private:
    std::vector<TopTenRound> rounds_;
};

// Whether the table can hold `name`: 1 to 64 bytes of UTF-8, no control characters.
bool isTopTenName(std::string_view name);
// `name` made one the table can hold where it can be: control characters become spaces, bytes
// that are not UTF-8 are read as Windows-1250 (an older editor's file), the ends trimmed and the
// whole cut to 64 bytes; empty when nothing is left.
std::string cleanTopTenName(std::string_view name);

// The CRC-32 (IEEE 802.3, as zlib's) of the bytes.
uint32_t topTenChecksum(std::string_view bytes);

// "2026-12-24" as the high-score panel shows it: 24.XII.26, and 24 Dec 26 in English; anything but
// such a date as it is.
std::string topTenDate(const std::string& date);

} // namespace kobrlin
