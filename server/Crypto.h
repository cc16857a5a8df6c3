#pragma once
// The few primitives the server needs, from OpenSSL: random bytes, SHA-256, HMAC-SHA256,
// comparison in constant time, hex and strict base64. Pure functions; any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kobrlin::scores {

// Throws GameError when the system has no randomness to give.
std::string randomBytes(size_t count);
std::string sha256(std::string_view bytes);
std::string hmacSha256(std::string_view key, std::string_view message);
bool equalInConstantTime(std::string_view a, std::string_view b);
std::string toHex(std::string_view bytes);

// Standard base64 with padding, nothing else (no line breaks, no spaces, no URL alphabet);
// nullopt for anything else.
std::optional<std::string> decodeBase64(std::string_view text);
std::string encodeBase64(std::string_view bytes);

} // namespace kobrlin::scores
