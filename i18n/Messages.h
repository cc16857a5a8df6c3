#pragma once
// The texts the player reads that are not pictures: hints, the name box's first text and every
// message of the error box. The code writes them as the Czech game always showed them, marked
// with tr() (or N_() where only a table holds them); po/kobrlin.pot lists them and each other
// language's po/<code>.po translates them. The language is chosen once at start, before the window exists; after that
// the catalogue is only read, from any thread.
#include "i18n/Language.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Marks a text for extraction where it is only stored; tr() translates it where it is used.
#define N_(text) text

namespace kobrlin::i18n {

// Switches every later tr() to `language`: Czech shows the texts as written, another language
// reads its embedded catalogue. Throws GameError when that catalogue is missing or damaged.
void setLanguage(Language language);
Language language();

// The text in the chosen language (the text itself where the catalogue has none).
std::string tr(std::string_view text);

// Each %s or %d of `pattern` replaced by the next argument, in order ("%%" is a "%").
std::string formatMessage(std::string_view pattern, std::span<const std::string> args);

template <typename T> std::string messageArgument(const T& value)
{
    if constexpr (std::is_arithmetic_v<T>)
        return std::to_string(value);
    else
        return std::string(value);
}

// tr() with arguments: "Cannot open file %s" and a path.
template <typename... Args> std::string tr(std::string_view text, const Args&... args)
{
    const std::array<std::string, sizeof...(Args)> values{messageArgument(args)...};
    return formatMessage(tr(text), values);
}

} // namespace kobrlin::i18n
