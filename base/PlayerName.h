#pragma once
// A player's name, as the name box keeps it and the shared table takes it: at most 15
// characters, each one Windows-1250 holds (the high-score file's code page), no control
// characters, and not blank. UTF-8 in and out. Pure functions; any thread.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kobrlin {

constexpr size_t kMaxNameLength = 15;

// The characters of `utf8` a name may hold, at most `room` of them, re-encoded; `taken` is how
// many. Invalid bytes and refused characters are dropped.
std::string nameCharacters(std::string_view utf8, size_t room, size_t& taken);

// Why `utf8` is no player's name; nothing when it is one.
std::optional<std::string> nameProblem(std::string_view utf8);

} // namespace kobrlin
