#include "server/RateLimiter.h"

namespace kobrlin::scores {

bool RateLimiter::allow(const std::string& address, int64_t nowSeconds)
{
    if (perMinute_ <= 0)
        return true;
    const int64_t minute = nowSeconds / 60;
    std::lock_guard lock(mutex_);
    // Last minute's windows are of no use: forgetting them keeps the map as large as one
    // minute's addresses.
    if (minute != sweptMinute_) {
        for (auto it = windows_.begin(); it != windows_.end();)
            it = it->second.minute < minute ? windows_.erase(it) : std::next(it);
        sweptMinute_ = minute;
    }
    Window& w = windows_[address];
    if (w.minute != minute)
        w = Window{minute, 0};
    if (w.count >= perMinute_)
        return false;
    ++w.count;
    return true;
}

} // namespace kobrlin::scores
