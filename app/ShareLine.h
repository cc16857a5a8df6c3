#pragma once
// What a player shares of a round the score server took: a short text that gives nothing of the
// round's gifts away (the game, the day, the score, the lives left, and the kicks to each house as
// small marks, one a kick: a scoring one and a wrong one told apart), and the link that watches
// the round (the page at the link base, opened as .../#round=ID). Pure text; any thread.
#include "game/Gifts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kobrlin {

struct HouseKicks {
    int32_t scored = 0; // points above zero
    int32_t wrong = 0;  // points below zero: the wrong house for the gift
    bool operator==(const HouseKicks&) const = default;
};

// The kicks of one round, by house (KickDirection's order: the old woman, the young man, the couple).
struct RoundKicks {
    std::array<HouseKicks, 3> houses{};
    void add(KickDirection house, int32_t points);
    bool operator==(const RoundKicks&) const = default;
};

struct SharedRoundFacts {
    std::string id;   // the server's, 32 hex digits
    std::string date; // YYYY-MM-DD
    int32_t score = 0;
    int32_t lives = 0;
    RoundKicks kicks;
};

// A house's marks stop here, the rest counted ("+12"), so that the text stays short.
constexpr int32_t kMaxHouseMarks = 20;

// The link that watches round `id` from the page at `base` (what follows a '#' in it dropped,
// and a slash put before the '#' when the base ends in a host).
std::string watchLink(std::string_view base, std::string_view id);
// The text to share, in the player's language, its last line the link.
std::string shareText(const SharedRoundFacts& round, std::string_view base);

// The link base a desktop game shares from: settings.ini's share_url when it is an http(s)
// address of printable characters without spaces or quotes (256 bytes at most), else the
// score server's own address (`scoresUrl`, which serves the page when run with --web); empty
// when there is neither.
std::string shareBaseOf(std::string_view shareUrl, std::string_view scoresUrl);
// The watch link's round, when `fragment` ("#round=ID", the page's location.hash) names one.
std::optional<std::string> roundOfFragment(std::string_view fragment);

} // namespace kobrlin
