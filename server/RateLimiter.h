#pragma once
// Requests per address per minute, counted in fixed one-minute windows. Each instance counts
// for itself (behind a balancer spreading an address over n instances, the limit is n times
// as loose). Any thread.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kobrlin::scores {

class RateLimiter {
public:
    // 0: no limit.
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}
    // Counts the request; false when the address is over its limit this minute.
    bool allow(const std::string& address, int64_t nowSeconds);

private:
    struct Window {
        int64_t minute = 0;
        int count = 0;
    };
    int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
    int64_t sweptMinute_ = 0;
};

} // namespace kobrlin::scores
