#pragma once
// Numbers as the game writes them (head-up row, dialog, high-score file). Pure; any thread.
#include <cstdint>
#include <string>

namespace kobrlin {

// Decimal text: minus sign for negatives, no leading zeros, no grouping.
std::string decimal(int32_t value);

} // namespace kobrlin
