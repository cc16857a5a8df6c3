#include "server/ScoreService.h"

#include "base/GameError.h"
#include "game/RoundStart.h"
#include "server/ApiError.h"
#include "server/Crypto.h"
#include "server/NamePadding.h"
#include "server/Names.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <ctime>

namespace kobrlin::scores {

namespace {

using Json = nlohmann::json;

constexpr int kDefaultTopCount = 10;
constexpr int kMaxTopCount = 100;
constexpr int64_t kRoundTimeSlackSeconds = 5;

std::string dump(const Json& json)
{
    // The library escapes; a stray byte (none should get this far) becomes U+FFFD.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Reply refusal(const ApiError& e)
{
    return Reply{e.status(), dump(Json{{"error", e.what()}}), e.what()};
}

const std::string& requiredString(const Json& body, const char* field)
{
    const auto it = body.find(field);
    if (it == body.end() || !it->is_string())
        throw ApiError(400, std::string("\"") + field + "\" must be a string");
    return it->get_ref<const std::string&>();
}

std::optional<int> parseInt(std::string_view text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

int seasonOf(int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    const int year = utc.tm_year + 1900;
    return utc.tm_mon == 11 ? year : year - 1;
}

std::string isoTime(int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

ScoreService::ScoreService(ScoreStore& store, const TokenSigner& signer, Verifier& verifier, ServiceLimits limits,
                           Clock clock, ServiceHooks hooks)
    : store_(store), signer_(signer), verifier_(verifier), limits_(limits), clock_(std::move(clock)),
      rounds_(limits.roundsPerMinute), tokens_(limits.tokensPerMinute), open_(limits.openTokens),
      hooks_(std::move(hooks))
{
}

Reply ScoreService::newToken(const std::string& address)
{
    const int64_t now = clock_();
    if (!tokens_.allow(address, now))
        return refusal(ApiError(429, "too many tokens from this address this minute"));
    if (std::optional<std::string> again = open_.again(address, now))
        return Reply{201, *again, "open token again"};
    const TokenClaims claims = signer_.issue(now, limits_.tokenSeconds);
    Json body{{"token", signer_.sign(claims)}, {"seed", claims.seed}, {"expires", isoTime(claims.expires)}};
    Reply reply{201, dump(body), "seed=" + std::to_string(claims.seed)};
    open_.opened(address, claims.id, reply.body, claims.expires);
    return reply;
}

Reply ScoreService::submitRound(const std::string& address, std::string_view body)
{
    try {
        return submit(address, body);
    } catch (const ApiError& e) {
        return refusal(e);
    }
}

Reply ScoreService::submit(const std::string& address, std::string_view text)
{
    const int64_t now = clock_();
    if (!rounds_.allow(address, now))
        throw ApiError(429, "too many rounds from this address this minute");

    const Json body = Json::parse(text, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        throw ApiError(400, "the body is not a JSON object");
    const std::string& tokenText = requiredString(body, "token");
    const std::string name = trimmedName(requiredString(body, "name"));
    const std::string& replayText = requiredString(body, "replay");

    const TokenClaims token = signer_.check(tokenText, now);
    if (!isValidName(name))
        throw ApiError(422, "the name must be 1 to 15 characters that Windows-1250 holds");
    if (const std::optional<std::string> why = whyNameIsPadded(name))
        throw ApiError(422, *why);
    if (replayText.size() > (limits_.maxReplayBytes + 2) / 3 * 4)
        throw ApiError(413, "the replay is over " + std::to_string(limits_.maxReplayBytes) + " bytes");
    const std::optional<std::string> file = decodeBase64(replayText);
    if (!file)
        throw ApiError(400, "the replay is not base64");

    // The same submission again (a client retrying after a lost answer) gets the first answer.
    const std::string hash = toHex(sha256(name + '\n' + *file));
    auto answer = [&](const RoundRow& row, bool repeated) {
        Json reply{{"score", row.score},
                   {"lives", row.lives},
                   {"rank", store_.rank(row.season, row.score)},
                   {"season", row.season}};
        if (repeated)
            reply["repeated"] = true;
        return Reply{repeated ? 200 : 201, dump(reply),
                     "score=" + std::to_string(row.score) + (repeated ? " repeated" : "")};
    };
    auto settled = [&](const RoundRow& row) {
        if (row.requestHash != hash)
            throw ApiError(409, "this token was already used for another round");
        return answer(row, true);
    };
    if (std::optional<RoundRow> row = store_.roundOfToken(token.id)) {
        open_.settled(token.id);
        return settled(*row);
    }

    Replay replay;
    try {
        replay = readReplay(*file);
    } catch (const GameError& e) {
        throw ApiError(422, std::string("the replay cannot be read: ") + e.what());
    }
    if (replay.seed != token.seed || replay.draws != 0)
        throw ApiError(422, "the replay is not of the round this token started");
    if (replay.endAt > limits_.maxRoundUs)
        throw ApiError(422, "the round is longer than the server plays");
    // The game's clock runs no faster than the wall's: a round made up and sent at once, to be
    // dealt the next seed, costs its whole length in waiting. (A few seconds for the clocks'
    // whole seconds and the network.)
    if (limits_.roundTimeCheck &&
        replay.endAt > (now - (token.expires - limits_.tokenSeconds) + kRoundTimeSlackSeconds) * 1000000)
        throw ApiError(422, "the round lasted longer than its token has existed");
    if (const std::optional<std::string> why = whyNotARoundStart(replay))
        throw ApiError(422, *why);

    const auto verifyStart = std::chrono::steady_clock::now();
    const ReplayResult result = verifier_.verify(std::move(replay));
    if (hooks_.verified)
        hooks_.verified(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - verifyStart));
    RoundRow row;
    row.tokenId = token.id;
    row.requestHash = hash;
    row.name = name;
    row.score = result.score;
    row.lives = result.lives;
    row.seed = token.seed;
    row.playedAt = now;
    row.season = seasonOf(now);
    auto [stored, inserted] = store_.insertOnce(row);
    open_.settled(token.id);
    if (!inserted) // another request with this token got there while this one was played
        return settled(stored);
    if (hooks_.stored)
        hooks_.stored();
    return answer(stored, false);
}

int ScoreService::seasonParameter(std::string_view text) const
{
    if (text.empty())
        return seasonOf(clock_());
    if (text == "all")
        return kAllSeasons;
    const std::optional<int> year = parseInt(text);
    if (!year || *year < 2000 || *year > 9999)
        throw ApiError(400, "season is a year or \"all\"");
    return *year;
}

Reply ScoreService::top(std::string_view countText, std::string_view seasonText)
{
    try {
        int count = kDefaultTopCount;
        if (!countText.empty()) {
            const std::optional<int> n = parseInt(countText);
            if (!n || *n < 1 || *n > kMaxTopCount)
                throw ApiError(400, "n is a number from 1 to " + std::to_string(kMaxTopCount));
            count = *n;
        }
        const int season = seasonParameter(seasonText);
        Json list = Json::array();
        for (const TableEntry& e : store_.top(season, count))
            list.push_back({{"name", e.name}, {"score", e.score}, {"date", isoTime(e.playedAt)}, {"rank", e.rank}});
        return Reply{200, dump(list), "rows=" + std::to_string(list.size())};
    } catch (const ApiError& e) {
        return refusal(e);
    }
}

Reply ScoreService::rank(std::string_view given, std::string_view seasonText)
{
    try {
        const std::string name = trimmedName(given);
        if (!isValidName(name))
            throw ApiError(400, "the name must be 1 to 15 characters that Windows-1250 holds");
        const int season = seasonParameter(seasonText);
        const std::optional<TableEntry> e = store_.best(season, name);
        if (!e)
            throw ApiError(404, "no round of that name this season");
        Json body{{"name", e->name}, {"score", e->score}, {"date", isoTime(e->playedAt)}, {"rank", e->rank}};
        return Reply{200, dump(body), "rank=" + std::to_string(e->rank)};
    } catch (const ApiError& e) {
        return refusal(e);
    }
}

} // namespace kobrlin::scores
