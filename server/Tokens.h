#pragma once
// Round tokens: what the server hands out when a round starts and takes back with the round.
// A token names a fresh seed and an expiry and is signed with the server's secret
// (HMAC-SHA256), so any instance holding the secret can check it without a database; that it
// is used once is the database's business (its id is the rounds table's key).
//
// Text form: "1.<id, 32 hex>.<seed>.<expires, unix seconds>[.<day>].<signature, 64 hex>", the day
// (days since 1970-01-01 UTC) only on a token for the day's round.
//
// The day's seed is HMAC-SHA256(secret, "daily:YYYY-MM-DD"), its first four bytes: the same for
// every instance sharing the secret, and unknowable without the secret, which never leaves the
// server; the server hands it out only once its clock is in that day.
// Immutable after construction; any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kobrlin::scores {

struct TokenClaims {
    std::string id; // 32 hex digits
    uint32_t seed = 0;
    int64_t expires = 0;    // unix seconds
    std::optional<int> day; // the day's round: the UTC day it belongs to
};

// The UTC day of a moment, in days since 1970-01-01.
int dayOf(int64_t unixSeconds);
// "2027-01-03"
std::string dayText(int day);
// The day of a "YYYY-MM-DD" (years 2000 to 9999), nullopt for anything else.
std::optional<int> parseDay(std::string_view text);

// A secret shorter than this is refused: it could be guessed.
constexpr size_t kMinSecretBytes = 16;

class TokenSigner {
public:
    // Throws GameError for a secret under kMinSecretBytes.
    explicit TokenSigner(std::string secret);

    // A fresh id and seed from the system's randomness.
    TokenClaims issue(int64_t nowSeconds, int64_t lifetimeSeconds) const;
    // A fresh id for the round of the day `nowSeconds` is in, with that day's seed.
    TokenClaims issueDaily(int64_t nowSeconds, int64_t lifetimeSeconds) const;
    uint32_t dailySeed(int day) const;
    std::string sign(const TokenClaims& claims) const;
    // The claims of a token this server signed that has not expired. Throws ApiError: 401 for
    // a token that is malformed or signed with another secret, 410 for an expired one.
    TokenClaims check(std::string_view token, int64_t nowSeconds) const;

private:
    std::string secret_;
};

} // namespace kobrlin::scores
