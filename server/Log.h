#pragma once
// The server's log: one line per event on standard error, "TIME EVENT...", where TIME is UTC to
// the second and everything after it is printable ASCII (text from outside, or from libpq, is
// cut short and any other byte shown as '?'). Any thread; lines never interleave.
#include <string>
#include <string_view>

namespace kobrlin::scores {

void logLine(std::string_view event);
// What a log line may show of outside text.
std::string printable(std::string_view text, size_t maxChars = 120);

} // namespace kobrlin::scores
