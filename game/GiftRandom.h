#pragma once
// The gift generator: which of the twelve gifts comes next. A Mersenne Twister (its sequence is
// fixed by the C++ standard) mapped to a gift by a draw of our own, because each standard library
// maps std::uniform_int_distribution in its own way and the browser's differs from the
// desktop's. It counts the 32-bit outputs it has taken, so a round's start is (seed, outputs):
// what a replay needs to deal the same gifts again. Window thread only.
#include "game/Gifts.h"

#include <cstdint>
#include <random>

namespace kobrlin {

class GiftRandom {
public:
    explicit GiftRandom(uint32_t seed) { reseed(seed, 0); }
    // The generator as it stood after `taken` outputs from `seed`.
    void reseed(uint32_t seed, uint64_t taken);
    // A gift type, uniform over 0..kGiftTypeCount-1.
    int32_t drawType() { return static_cast<int32_t>(below(kGiftTypeCount)); }
    // Uniform over 0..range-1 (range >= 1).
    uint32_t below(uint32_t range);

    uint32_t seed() const { return seed_; }
    uint64_t taken() const { return taken_; }

private:
    uint32_t next();

    std::mt19937 engine_;
    uint32_t seed_ = 0;
    uint64_t taken_ = 0;
};

} // namespace kobrlin
