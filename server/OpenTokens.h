#pragma once
// The tokens an address holds that are neither used nor expired. Past a few of them, asking for
// another gives back the oldest one (its seed again) instead of a new seed: fetching tokens to
// keep only the seeds that score best gains nothing, as a seed is only left behind by playing
// its round to the end or by waiting for its token to expire. Each instance counts for itself.
// Any thread.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace kobrlin::scores {

class OpenTokens {
public:
    // 0: no limit.
    explicit OpenTokens(int perAddress) : perAddress_(perAddress) {}
    // The reply (token, seed, expiry) to give again when the address already holds its share.
    std::optional<std::string> again(const std::string& address, int64_t nowSeconds);
    void opened(const std::string& address, const std::string& id, std::string reply, int64_t expires);
    // Its round is stored.
    void settled(const std::string& id);

private:
    struct Open {
        std::string id;
        std::string reply;
        int64_t expires = 0;
    };
    void sweep(int64_t nowSeconds);

    int perAddress_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Open>> byAddress_;
    std::unordered_map<std::string, std::string> addressOf_; // token id -> address
    int64_t sweptAt_ = 0;
};

} // namespace kobrlin::scores
