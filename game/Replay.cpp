#include "game/Replay.h"

#include "base/GameError.h"

namespace kobrlin {

std::string writeReplay(const Replay&)
{
    throw GameError("replay files are not written yet");
}

Replay readReplay(std::string_view)
{
    throw GameError("replay files are not read yet");
}

uint32_t crc32(std::string_view)
{
    return 0;
}

} // namespace kobrlin
