#include "server/Tokens.h"

#include "base/GameError.h"
#include "server/ApiError.h"
#include "server/Crypto.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace kobrlin::scores {

namespace {

constexpr std::string_view kVersion = "1";
constexpr size_t kIdHexDigits = 32;
constexpr size_t kSignatureHexDigits = 64;
constexpr size_t kMaxTokenChars = 160;

std::string claimsText(const TokenClaims& claims)
{
    return std::string(kVersion) + "." + claims.id + "." + std::to_string(claims.seed) + "." +
           std::to_string(claims.expires);
}

bool isHex(std::string_view s)
{
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

template <typename T> bool parseDecimal(std::string_view s, T& value)
{
    if (s.empty() || s.size() > 20 || (s.size() > 1 && s[0] == '0'))
        return false;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() && end == s.data() + s.size();
}

[[noreturn]] void notOurs()
{
    throw ApiError(401, "token is not signed by this server");
}

} // namespace

TokenSigner::TokenSigner(std::string secret) : secret_(std::move(secret))
{
    if (secret_.size() < kMinSecretBytes)
        throw GameError("the signing secret is shorter than " + std::to_string(kMinSecretBytes) + " bytes");
}

TokenClaims TokenSigner::issue(int64_t nowSeconds, int64_t lifetimeSeconds) const
{
    TokenClaims claims;
    claims.id = toHex(randomBytes(kIdHexDigits / 2));
    const std::string seed = randomBytes(sizeof(uint32_t));
    std::memcpy(&claims.seed, seed.data(), sizeof claims.seed);
    claims.expires = nowSeconds + lifetimeSeconds;
    return claims;
}

std::string TokenSigner::sign(const TokenClaims& claims) const
{
    const std::string text = claimsText(claims);
    return text + "." + toHex(hmacSha256(secret_, text));
}

TokenClaims TokenSigner::check(std::string_view token, int64_t nowSeconds) const
{
    if (token.size() > kMaxTokenChars)
        notOurs();
    const size_t cut = token.rfind('.');
    if (cut == std::string_view::npos)
        notOurs();
    const std::string_view text = token.substr(0, cut);
    const std::string_view signature = token.substr(cut + 1);
    if (signature.size() != kSignatureHexDigits || !equalInConstantTime(signature, toHex(hmacSha256(secret_, text))))
        notOurs();

    // Signed by us, so well formed unless the format changed under the same secret.
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    TokenClaims claims;
    if (parts.size() != 4 || parts[0] != kVersion || parts[1].size() != kIdHexDigits || !isHex(parts[1]) ||
        !parseDecimal(parts[2], claims.seed) || !parseDecimal(parts[3], claims.expires))
        notOurs();
    claims.id = std::string(parts[1]);
    if (nowSeconds >= claims.expires)
        throw ApiError(410, "token expired");
    return claims;
}

} // namespace kobrlin::scores
