#pragma once
// The API's meaning, apart from HTTP: tokens out, rounds in (checked, played, stored once),
// tables out. Each call returns the status and JSON body to send and a short note for the log
// (never a token, never a secret). Any thread; the store, signer and verifier are shared.
#include "server/OpenTokens.h"
#include "server/RateLimiter.h"
#include "server/Store.h"
#include "server/Tokens.h"
#include "server/Verifier.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kobrlin::scores {

struct ServiceLimits {
    int64_t tokenSeconds = 2 * 60 * 60;      // a round may be paused a long while
    size_t maxReplayBytes = 256 * 1024;      // the replay file, decoded
    Micros maxRoundUs = 30LL * 60 * 1000000; // the round's length on its own clock
    int roundsPerMinute = 30;                // per address; 0 for none
    int tokensPerMinute = 60;
    int openTokens = 2;         // per address before the oldest is given again; 0 for none
    bool roundTimeCheck = true; // a round may not last longer than its token has existed
};

// What the metrics count; each may be empty. Called on the request's thread.
struct ServiceHooks {
    std::function<void(std::chrono::microseconds)> verified; // a round played to its end
    std::function<void()> stored;                            // a new round in the database
};

struct Reply {
    Reply() = default;
    Reply(int status, std::string body, std::string note) : status(status), body(std::move(body)), note(std::move(note))
    {
    }
    int status = 200;
    std::string body;                                         // JSON unless contentType says otherwise
    std::string note;                                         // for the log line
    std::string contentType;                                  // empty: JSON
    std::vector<std::pair<std::string, std::string>> headers; // more of them
};

// The season a moment belongs to: December of year Y to November of Y + 1 is season Y.
int seasonOf(int64_t unixSeconds);
// "2026-12-24T18:00:00Z"
std::string isoTime(int64_t unixSeconds);

class ScoreService {
public:
    using Clock = std::function<int64_t()>; // unix seconds
    ScoreService(ScoreStore& store, const TokenSigner& signer, Verifier& verifier, ServiceLimits limits, Clock clock,
                 ServiceHooks hooks = {});

    // The body may ask for the day's round: {"daily": true}.
    Reply newToken(const std::string& address, std::string_view body = {});
    Reply submitRound(const std::string& address, std::string_view body);
    // Query parameters as given, absent ones empty.
    Reply top(std::string_view count, std::string_view season);
    Reply rank(std::string_view name, std::string_view season);
    // A day's board (today when `date` is empty), with the name's place when given.
    Reply daily(std::string_view date, std::string_view name);
    // A shown round's replay file, as stored, for caches to keep (304 when it matches).
    Reply replay(std::string_view id, std::string_view ifNoneMatch);

private:
    Reply submit(const std::string& address, std::string_view body);
    int seasonParameter(std::string_view text) const;

    ScoreStore& store_;
    const TokenSigner& signer_;
    Verifier& verifier_;
    ServiceLimits limits_;
    Clock clock_;
    RateLimiter rounds_;
    RateLimiter tokens_;
    OpenTokens open_;
    ServiceHooks hooks_;
};

} // namespace kobrlin::scores
