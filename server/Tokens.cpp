/*
 * Makes, signs and checks the text tokens that tie a round to a seed and an expiry, and converts
 * between moments, UTC days and dates. issue() and issueDaily() fill the claims, sign() writes
 * them as text and appends an HMAC of that text, and check() recomputes the HMAC over the received
 * text before it reads a single field. The secret is the only state, so a token from one signer
 * passes in another holding the same secret. The daily seed is computed from the date's text,
 * which ties the day functions to the signer.
 */
#include "server/Tokens.h"

#include "base/GameError.h"
#include "server/ApiError.h"
#include "server/Crypto.h"

#include <charconv>
#include <cstring>
#include <ctime>
#include <vector>

namespace kobrlin::scores {

namespace {

constexpr std::string_view kVersion = "1";
constexpr size_t kIdHexDigits = 32;
constexpr size_t kSignatureHexDigits = 64;
// The longest token issue() and sign() can give has 143 characters: 1 + 32 + 10 + 20 + 11 + 64 and
// five dots. Anything over the cap is refused before an HMAC is computed.
constexpr size_t kMaxTokenChars = 160;

constexpr int64_t kDaySeconds = 24 * 60 * 60;

// The exact bytes the HMAC covers. Seed 7, expiry 1000 and day 3 give "1.ID.7.1000.3"; without a
// day the last part and its dot are left out, and check() tells the two kinds apart by the number
// of parts.
std::string claimsText(const TokenClaims& claims)
{
    return std::string(kVersion) + "." + claims.id + "." + std::to_string(claims.seed) + "." +
           std::to_string(claims.expires) + (claims.day ? "." + std::to_string(*claims.day) : "");
}

bool isDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool isHex(std::string_view s)
{
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Refuses empty text, a leading zero and anything after the digits. from_chars also reports a
// value that does not fit T, so 4294967296 is no uint32_t seed.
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

// Division rounds towards zero, so a moment before 1970 is shifted first to round down: -1 gives
// -86400 / 86400, day -1 and not day 0.
int dayOf(int64_t unixSeconds)
{
    // Unix time has no leap seconds: every UTC day is 86400 of them.
    return static_cast<int>(unixSeconds >= 0 ? unixSeconds / kDaySeconds
                                             : (unixSeconds - kDaySeconds + 1) / kDaySeconds);
}

std::string dayText(int day)
{
    const std::time_t t = static_cast<std::time_t>(int64_t(day) * kDaySeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

std::optional<int> parseDay(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int year = 0, month = 0, dayOfMonth = 0;
    // parseDecimal would refuse the zero in "01", so month and day are only tested for digits here
    // and computed by hand below.
    if (!parseDecimal(text.substr(0, 4), year) || !isDigits(text.substr(5, 2)) || !isDigits(text.substr(8, 2)))
        return std::nullopt;
    month = (text[5] - '0') * 10 + (text[6] - '0');
    dayOfMonth = (text[8] - '0') * 10 + (text[9] - '0');
    if (year < 2000 || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31)
        return std::nullopt;
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = dayOfMonth;
    const int day = dayOf(static_cast<int64_t>(timegm(&utc)));
    // 2027-02-30 would roll over into March.
    if (dayText(day) != text)
        return std::nullopt;
    return day;
}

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

TokenClaims TokenSigner::issueDaily(int64_t nowSeconds, int64_t lifetimeSeconds) const
{
    TokenClaims claims = issue(nowSeconds, lifetimeSeconds);
    claims.day = dayOf(nowSeconds);
    claims.seed = dailySeed(*claims.day);
    return claims;
}

uint32_t TokenSigner::dailySeed(int day) const
{
    // Its own prefix: no token's text starts with "daily:", so no signature is ever a seed.
    const std::string mac = hmacSha256(secret_, "daily:" + dayText(day));
    // Least significant byte first on every machine: 01 02 03 04 gives 0x04030201. The uint8_t
    // casts keep a negative char from filling the upper bits.
    return uint32_t(uint8_t(mac[0])) | uint32_t(uint8_t(mac[1])) << 8 | uint32_t(uint8_t(mac[2])) << 16 |
           uint32_t(uint8_t(mac[3])) << 24;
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
    // The signature follows the last dot; the claims before it have dots of their own.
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
    if ((parts.size() != 4 && parts.size() != 5) || parts[0] != kVersion || parts[1].size() != kIdHexDigits ||
        !isHex(parts[1]) || !parseDecimal(parts[2], claims.seed) || !parseDecimal(parts[3], claims.expires))
        notOurs();
    if (parts.size() == 5) {
        int day = 0;
        if (!parseDecimal(parts[4], day))
            notOurs();
        claims.day = day;
    }
    claims.id = std::string(parts[1]);
    // The expiry second itself is too late: with expires 1000 a token passes at 999 and not at
    // 1000.
    if (nowSeconds >= claims.expires)
        throw ApiError(410, "token expired");
    return claims;
}

} // namespace kobrlin::scores
