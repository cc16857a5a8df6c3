/*
 * Formats into a stack buffer that fits every int32_t, so to_chars cannot fail.
 */
#include "base/Decimal.h"

#include <charconv>

namespace kobrlin {

std::string decimal(int32_t value)
{
    char digits[12]; // "-2147483648"
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace kobrlin
