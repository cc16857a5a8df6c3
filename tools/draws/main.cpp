// kobrlin-draws [COUNT]: the first COUNT gifts (default 1000) the generator deals for a few seeds,
// one line a seed, a letter a gift ('a' is type 0), and the same with the standard library's own
// distribution, which differs between libraries. Built for every platform, so that the tests can
// show that each deals the same gifts.
#include "game/GiftRandom.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (count < 1 || count > 1000000) {
        std::fputs("usage: kobrlin-draws [COUNT]\n", stderr);
        return 2;
    }
    for (const uint32_t seed : {0u, 1u, 7u, 86399999u, 4294967295u}) {
        kobrlin::GiftRandom random(seed);
        std::mt19937 engine(seed);
        std::uniform_int_distribution<int> library(0, kobrlin::kGiftTypeCount - 1);
        std::string ours, theirs;
        for (int i = 0; i < count; ++i) {
            ours += static_cast<char>('a' + random.drawType());
            theirs += static_cast<char>('a' + library(engine));
        }
        std::printf("seed %u draws %s\nseed %u library %s\n", seed, ours.c_str(), seed, theirs.c_str());
    }
    return 0;
}
