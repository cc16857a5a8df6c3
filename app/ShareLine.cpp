/*
 * Builds the text and link a player shares of a round, and reads such a link's fragment back into
 * a round id. The text is put together from the round's facts, one row of marks for each house,
 * and the link as its last line. The functions keep no state between calls. watchLink() and
 * roundOfFragment() must agree on the "#round=" form.
 */
#include "app/ShareLine.h"

#include "app/ScoresAnswers.h"
#include "base/Decimal.h"
#include "i18n/Messages.h"

namespace kobrlin {

namespace {

// The houses' people as the marks' row heads, in KickDirection's order.
constexpr std::array<std::string_view, 3> kHouseHeads = {"\U0001F475", "\U0001F9D1", "\U0001F491"};
constexpr std::string_view kScoredMark = "\U0001F7E9"; // green square
constexpr std::string_view kWrongMark = "\U0001F7E5";  // red square

// Tests the scheme, the length and each byte, not whether the host exists. The scheme must be in
// lower case.
bool isLinkBase(std::string_view url)
{
    if (url.size() > 256 || (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0))
        return false;
    for (const char c : url)
        if (c <= ' ' || c >= 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`')
            return false;
    return true;
}

// Scoring marks come first and both loops share one limit: 18 scored and 5 wrong give 18 green
// squares, 2 red ones and "+3". A house without kicks shows "-".
std::string houseMarks(const HouseKicks& kicks)
{
    std::string marks;
    int32_t shown = 0;
    for (int32_t i = 0; i < kicks.scored && shown < kMaxHouseMarks; ++i, ++shown)
        marks += kScoredMark;
    for (int32_t i = 0; i < kicks.wrong && shown < kMaxHouseMarks; ++i, ++shown)
        marks += kWrongMark;
    if (const int32_t rest = kicks.scored + kicks.wrong - shown; rest > 0)
        marks += "+" + std::to_string(rest);
    return marks.empty() ? std::string("-") : marks;
}

} // namespace

void RoundKicks::add(KickDirection house, int32_t points)
{
    HouseKicks& kicks = houses[static_cast<size_t>(house)];
    if (points < 0)
        ++kicks.wrong;
    else
        ++kicks.scored;
}

std::string watchLink(std::string_view base, std::string_view id)
{
    // Without a '#', find() gives npos and substr() keeps the whole base.
    base = base.substr(0, base.find('#'));
    std::string link(base);
    const size_t host = link.find("://");
    if (host != std::string::npos && link.find('/', host + 3) == std::string::npos)
        link += '/';
    return link + "#round=" + std::string(id);
}

std::string shareText(const SharedRoundFacts& round, std::string_view base)
{
    std::string text = "Kobrlin! " + round.date + "\n";
    text += i18n::tr("skóre %s · životy %d", decimal(round.score), round.lives) + "\n";
    for (size_t h = 0; h < kHouseHeads.size(); ++h)
        text += std::string(kHouseHeads[h]) + " " + houseMarks(round.kicks.houses[h]) + "\n";
    return text + watchLink(base, round.id);
}

std::string shareBaseOf(std::string_view shareUrl, std::string_view scoresUrl)
{
    if (isLinkBase(shareUrl))
        return std::string(shareUrl);
    return isLinkBase(scoresUrl) ? std::string(scoresUrl) : std::string();
}

std::optional<std::string> roundOfFragment(std::string_view fragment)
{
    constexpr std::string_view kKey = "#round=";
    // rfind() from position 0 matches only at the very start, so it is a prefix test.
    if (fragment.rfind(kKey, 0) != 0)
        return std::nullopt;
    const std::string_view id = fragment.substr(kKey.size());
    if (!isRoundId(id))
        return std::nullopt;
    return std::string(id);
}

} // namespace kobrlin
