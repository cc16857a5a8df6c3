#include "app/ReplayCheck.h"

#include "base/GameError.h"

namespace kobrlin {

ReplayResult ReplayChecker::verify(const Replay&) const
{
    throw GameError("replays cannot be verified yet");
}

} // namespace kobrlin
