#include "game/GiftRandom.h"

namespace kobrlin {

void GiftRandom::reseed(uint32_t seed, uint64_t taken)
{
    engine_.seed(seed);
    engine_.discard(taken);
    seed_ = seed;
    taken_ = taken;
}

uint32_t GiftRandom::next()
{
    ++taken_;
    return static_cast<uint32_t>(engine_());
}

uint32_t GiftRandom::below(uint32_t range)
{
    // Multiply and keep the high word, rejecting the few low words that would favour some
    // results (Lemire's method). It is what libstdc++ does for a 32-bit generator, so the
    // Linux and Windows builds deal the gifts they always dealt for a seed.
    uint64_t product = uint64_t{next()} * range;
    auto low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = uint64_t{next()} * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

} // namespace kobrlin
