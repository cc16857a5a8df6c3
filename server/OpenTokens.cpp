/*
 * Two maps are kept in step under one mutex: an address's queue of open tokens in the order they
 * were opened, and the way back from a token's id to its address. again() is asked first; when it
 * returns nothing, the token then made is reported through opened(). Settling and expiry take a
 * token out of both maps.
 */
#include "server/OpenTokens.h"

namespace kobrlin::scores {

std::optional<std::string> OpenTokens::again(const std::string& address, int64_t nowSeconds)
{
    if (perAddress_ <= 0)
        return std::nullopt;
    std::lock_guard lock(mutex_);
    // The sweep can erase whole addresses, so it has to run before the lookup below takes its
    // iterator.
    sweep(nowSeconds);
    const auto it = byAddress_.find(address);
    if (it == byAddress_.end())
        return std::nullopt;
    std::deque<Open>& open = it->second;
    while (!open.empty() && open.front().expires <= nowSeconds) {
        addressOf_.erase(open.front().id);
        open.pop_front();
    }
    // With a limit of 3, two open tokens still allow a new one; at three the oldest reply comes
    // back.
    if (static_cast<int>(open.size()) < perAddress_)
        return std::nullopt;
    return open.front().reply;
}

void OpenTokens::opened(const std::string& address, const std::string& id, std::string reply, int64_t expires)
{
    if (perAddress_ <= 0)
        return;
    std::lock_guard lock(mutex_);
    byAddress_[address].push_back(Open{id, std::move(reply), expires});
    addressOf_[id] = address;
}

void OpenTokens::settled(const std::string& id)
{
    if (perAddress_ <= 0)
        return;
    std::lock_guard lock(mutex_);
    const auto at = addressOf_.find(id);
    if (at == addressOf_.end())
        return;
    if (const auto it = byAddress_.find(at->second); it != byAddress_.end()) {
        std::erase_if(it->second, [&](const Open& o) { return o.id == id; });
        if (it->second.empty())
            byAddress_.erase(it);
    }
    addressOf_.erase(at);
}

void OpenTokens::sweep(int64_t nowSeconds)
{
    // Once a minute: expired tokens of addresses that never came back.
    if (nowSeconds - sweptAt_ < 60)
        return;
    sweptAt_ = nowSeconds;
    for (auto it = byAddress_.begin(); it != byAddress_.end();) {
        std::erase_if(it->second, [&](const Open& o) {
            if (o.expires > nowSeconds)
                return false;
            addressOf_.erase(o.id);
            return true;
        });
        it = it->second.empty() ? byAddress_.erase(it) : std::next(it);
    }
}

} // namespace kobrlin::scores
