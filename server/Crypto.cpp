/*
 * Wraps OpenSSL's random, digest and HMAC calls so that results come back as byte strings and a
 * failure becomes a GameError, and converts bytes to and from text. The digests are raw bytes, 32
 * of them for SHA-256; toHex or encodeBase64 makes them readable. decodeBase64 reports bad input
 * with nullopt instead of throwing. No state is kept between calls.
 */
#include "server/Crypto.h"

#include "base/GameError.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>

namespace kobrlin::scores {

namespace {

constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string randomBytes(size_t count)
{
    std::string out(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
        throw GameError("no random bytes from the system");
    return out;
}

std::string sha256(std::string_view bytes)
{
    // EVP_MAX_MD_SIZE fits the longest digest OpenSSL has; length then says how much was filled,
    // and just that much is returned.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw GameError("SHA-256 failed");
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

std::string hmacSha256(std::string_view key, std::string_view message)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(), &length))
        throw GameError("HMAC failed");
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

bool equalInConstantTime(std::string_view a, std::string_view b)
{
    // A difference in length returns at once; for equal lengths the time does not depend on where
    // the bytes differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string toHex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so that a byte such as 0xE9 gives the indices 14 and 9; a negative char would
    // index outside the digits.
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::optional<std::string> decodeBase64(std::string_view text)
{
    // Empty text passes this test and decodes to an empty string.
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding may stand only in the last two places of the last group, so "A===" and
            // "AA==AAAA" are refused.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) // data after padding
                return std::nullopt;
            v[k] = base64Value(c);
            if (v[k] < 0)
                return std::nullopt;
        }
        // Four values of 6 bits make 24 bits, or three bytes. "TWE=" has the values 19, 22, 4 and
        // 0, which give 0x4D6100: "Ma", with the third byte left out for the one padding sign.
        // "TWF=" would give the same two bytes but is refused below, as 5 & 3 is not zero.
        const uint32_t triple = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out += static_cast<char>(triple >> 16);
        if (padding < 2)
            out += static_cast<char>((triple >> 8) & 0xFF);
        if (padding < 1)
            out += static_cast<char>(triple & 0xFF);
        // The bits the padding hides must be zero, or two texts would give one file.
        if ((padding == 1 && (v[2] & 0x3)) || (padding == 2 && (v[1] & 0xF)))
            return std::nullopt;
    }
    return out;
}

std::string encodeBase64(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // One or two bytes may be left for the last group: "M" alone becomes "TQ==".
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t triple = static_cast<uint8_t>(bytes[i]) << 16;
        if (n > 1)
            triple |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (n > 2)
            triple |= static_cast<uint8_t>(bytes[i + 2]);
        out += kBase64Alphabet[(triple >> 18) & 63];
        out += kBase64Alphabet[(triple >> 12) & 63];
        out += n > 1 ? kBase64Alphabet[(triple >> 6) & 63] : '=';
        out += n > 2 ? kBase64Alphabet[triple & 63] : '=';
    }
    return out;
}

} // namespace kobrlin::scores
