/*
 * Turns requests into replies: it hands out signed tokens with a seed, accepts one round per
 * token, and serves the tables and replay files. A submission passes checks on its text, then its
 * token, the stored rows and the replay's own data, before the verifier plays it and the store
 * takes the result. Refusals are mostly thrown as ApiError and turned into a reply by the public
 * methods; other exception types pass through to the caller. The rate limiters and the open tokens
 * are state shared by concurrent requests, and the injected clock is read at most once per
 * request.
 */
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
// Added to the token's age in submit: a token issued 60 seconds ago admits a round of up to 65
// seconds.
constexpr int64_t kRoundTimeSlackSeconds = 5;
constexpr int kDailyBoardRows = 10;
// A replay never changes, but a moderator may hide its round: caches keep it a short while.
constexpr const char* kReplayCacheControl = "public, max-age=600";

std::string dump(const Json& json)
{
    // The library escapes; a stray byte (none should get this far) becomes U+FFFD.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The exception's text goes both to the client and into the log note, so its wording must hold
// nothing that has to stay out of the log.
Reply refusal(const ApiError& e)
{
    return Reply{e.status(), dump(Json{{"error", e.what()}}), e.what()};
}

// The result points into body, so body must outlive it. A missing field and one of another type
// are refused alike.
const std::string& requiredString(const Json& body, const char* field)
{
    const auto it = body.find(field);
    if (it == body.end() || !it->is_string())
        throw ApiError(400, std::string("\"") + field + "\" must be a string");
    return it->get_ref<const std::string&>();
}

// The whole text must be the number: "10" gives 10, while "10x", " 10", "+10", an empty text and a
// value too large for int give nothing.
std::optional<int> parseInt(std::string_view text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

Json entryJson(const TableEntry& e)
{
    return Json{{"id", e.id}, {"name", e.name}, {"score", e.score}, {"date", isoTime(e.playedAt)}, {"rank", e.rank}};
}

// Capital digits are refused too. The id is later pasted into a quoted header value, and this
// check keeps quotes and line breaks out of it.
bool isRoundId(std::string_view id)
{
    if (id.size() != 32)
        return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// If-None-Match: "*" or a list of entity tags, weak ones compared weakly (RFC 9110).
bool matchesTag(std::string_view header, std::string_view tag)
{
    // Splitting at commas is enough here, since our own tags are quoted hex digits and hold none.
    // For the header W/"ab", "cd" the items compared are "ab" and "cd", quotes included.
    for (size_t start = 0; start < header.size();) {
        size_t end = header.find(',', start);
        if (end == std::string_view::npos)
            end = header.size();
        std::string_view item = header.substr(start, end - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.remove_suffix(1);
        if (item.substr(0, 2) == "W/")
            item.remove_prefix(2);
        if (item == "*" || item == tag)
            return true;
        // When no comma was left, end is the header's size, so this step ends the loop.
        start = end + 1;
    }
    return false;
}

} // namespace

int seasonOf(int64_t unixSeconds)
{
    // gmtime_r fills a local tm instead of a shared one, which matters because requests run on
    // several threads.
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    const int year = utc.tm_year + 1900;
    // tm_mon counts from 0, so 11 is December: 2025-12-01 gives 2025, while 2025-03-10 still
    // belongs to 2024.
    return utc.tm_mon == 11 ? year : year - 1;
}

std::string isoTime(int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    // The Z is literal text and holds because gmtime_r gives UTC. A four-digit year takes 20
    // characters and the terminator, well within the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The store, signer and verifier are kept as references and must outlive the service. Rounds and
// tokens have separate limiters, so asking for tokens does not use up an address's allowance of
// rounds.
ScoreService::ScoreService(ScoreStore& store, const TokenSigner& signer, Verifier& verifier, ServiceLimits limits,
                           Clock clock, ServiceHooks hooks)
    : store_(store), signer_(signer), verifier_(verifier), limits_(limits), clock_(std::move(clock)),
      rounds_(limits.roundsPerMinute), tokens_(limits.tokensPerMinute), open_(limits.openTokens),
      hooks_(std::move(hooks))
{
}

Reply ScoreService::newToken(const std::string& address, std::string_view text)
{
    bool daily = false;
    // A body that is empty or only white space asks for an ordinary token, just as {} and
    // {"daily": false} do.
    if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
        // With exceptions switched off, bad JSON gives a discarded value, which is not an object
        // and so ends in the refusal below.
        const Json body = Json::parse(text, nullptr, false);
        const auto it = body.is_object() ? body.find("daily") : body.end();
        if (!body.is_object() || (it != body.end() && !it->is_boolean()))
            return refusal(ApiError(400, "the body is {} or {\"daily\": true}"));
        daily = it != body.end() && it->get<bool>();
    }
    const int64_t now = clock_();
    if (!tokens_.allow(address, now))
        return refusal(ApiError(429, "too many tokens from this address this minute"));
    if (daily) {
        // Everyone's seed today: nothing to gain by asking again, so not held back like the others'.
        const TokenClaims claims = signer_.issueDaily(now, limits_.tokenSeconds);
        Json body{{"token", signer_.sign(claims)},
                  {"seed", claims.seed},
                  {"expires", isoTime(claims.expires)},
                  {"daily", dayText(*claims.day)}};
        return Reply{201, dump(body), "daily " + dayText(*claims.day)};
    }
    // Comes after the rate limit, so a request answered with an open token counts as well. The
    // text sent back is the whole body remembered by opened() below, with its first token, seed
    // and expiry.
    if (std::optional<std::string> again = open_.again(address, now))
        return Reply{201, *again, "open token again"};
    const TokenClaims claims = signer_.issue(now, limits_.tokenSeconds);
    Json body{{"token", signer_.sign(claims)}, {"seed", claims.seed}, {"expires", isoTime(claims.expires)}};
    Reply reply{201, dump(body), "seed=" + std::to_string(claims.seed)};
    // The reply's body is stored ready to send, so a later repeat needs no new signature.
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

// The steps run roughly from cheap to costly, and playing the replay comes last. Keep new checks
// ahead of verify() unless they need its result.
Reply ScoreService::submit(const std::string& address, std::string_view text)
{
    // This one reading serves the rate limit, the token check, the age check and the stored time.
    // A round received just before December thus stays in the old season even if playing it runs
    // past midnight.
    const int64_t now = clock_();
    if (!rounds_.allow(address, now))
        throw ApiError(429, "too many rounds from this address this minute");

    const Json body = Json::parse(text, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        throw ApiError(400, "the body is not a JSON object");
    const std::string& tokenText = requiredString(body, "token");
    // The trimmed name is the one checked, hashed and stored, so spaces around it do not make a
    // retry look like another round.
    const std::string name = trimmedName(requiredString(body, "name"));
    const std::string& replayText = requiredString(body, "replay");

    const TokenClaims token = signer_.check(tokenText, now);
    if (!isValidName(name))
        throw ApiError(422, "the name must be 1 to 15 characters that Windows-1250 holds");
    if (const std::optional<std::string> why = whyNameIsPadded(name))
        throw ApiError(422, *why);
    // Base64 writes 4 characters for each started group of 3 bytes, so the size is tested before
    // decoding: 262144 bytes are 87382 groups, or 349528 characters.
    if (replayText.size() > (limits_.maxReplayBytes + 2) / 3 * 4)
        throw ApiError(413, "the replay is over " + std::to_string(limits_.maxReplayBytes) + " bytes");
    const std::optional<std::string> file = decodeBase64(replayText);
    if (!file)
        throw ApiError(400, "the replay is not base64");

    // The same submission again (a client retrying after a lost answer) gets the first answer.
    const std::string hash = toHex(sha256(name + '\n' + *file));
    // Builds the answer for new and repeated rounds alike. The rank is looked up at this moment,
    // so a repeat may show another rank than the first answer did.
    auto answer = [&](const RoundRow& row, bool repeated) {
        Json reply{{"id", row.tokenId}, {"score", row.score}, {"lives", row.lives}};
        if (row.day) {
            reply["daily"] = dayText(*row.day);
            reply["rank"] = store_.dailyRank(*row.day, row.score);
        } else {
            reply["rank"] = store_.rank(row.season, row.score);
            reply["season"] = row.season;
        }
        if (repeated)
            reply["repeated"] = true;
        return Reply{repeated ? 200 : 201, dump(reply),
                     "score=" + std::to_string(row.score) + (repeated ? " repeated" : "")};
    };
    // A token stands for one round: the same name and file get their stored result with status
    // 200, anything else under that token gets 409.
    auto settled = [&](const RoundRow& row) {
        if (row.requestHash != hash)
            throw ApiError(409, "this token was already used for another round");
        return answer(row, true);
    };
    // Must come before the daily check below. A retried daily round finds its name already on the
    // board because of itself, and would otherwise be refused instead of answered.
    if (std::optional<RoundRow> row = store_.roundOfToken(token.id)) {
        open_.settled(token.id);
        return settled(*row);
    }
    auto usedToday = [&] {
        return ApiError(409, "\"" + name + "\" has played its ranked round of " + dayText(*token.day));
    };
    // Saves playing a round that cannot count. It does not settle the matter, since another
    // request may store one in the meantime; insertOnce decides that.
    if (token.day && store_.playedDaily(*token.day, name))
        throw usedToday();

    Replay replay;
    try {
        replay = readReplay(*file);
    } catch (const GameError& e) {
        throw ApiError(422, std::string("the replay cannot be read: ") + e.what());
    }
    // The day's seed is worked out again, not taken on the token's word.
    if (token.day && (replay.seed != signer_.dailySeed(*token.day) || replay.draws != 0))
        throw ApiError(422, "the replay is not of the seed of " + dayText(*token.day));
    // Applies to daily tokens as well, so their replay has to match both the day's seed and the
    // seed in the token.
    if (replay.seed != token.seed || replay.draws != 0)
        throw ApiError(422, "the replay is not of the round this token started");
    // endAt is in microseconds; the default limit of 30 minutes is 1800000000.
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

    // A steady clock, so that a change of the system time cannot distort the measured duration.
    // The hook is skipped when verify() throws.
    const auto verifyStart = std::chrono::steady_clock::now();
    // The replay is moved away here. What follows uses the token, the result and replayText
    // instead.
    const ReplayResult result = verifier_.verify(std::move(replay));
    if (hooks_.verified)
        hooks_.verified(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - verifyStart));
    RoundRow row;
    row.tokenId = token.id;
    row.requestHash = hash;
    row.name = name;
    // Score and lives come from the server's own play of the replay; the request has no field for
    // them.
    row.score = result.score;
    row.lives = result.lives;
    row.seed = token.seed;
    row.playedAt = now;
    row.season = seasonOf(now);
    row.day = token.day;
    // Kept as the base64 text received; replay() decodes it when the file is asked for.
    row.replay = replayText;
    auto [stored, inserted] = store_.insertOnce(row);
    open_.settled(token.id);
    // An empty tokenId in the returned row means that the day's place was taken under another
    // token, so there is no stored round to answer with. This test must precede the next one,
    // which would treat that row as this token's.
    if (!inserted && stored.tokenId.empty()) // the name's other round of the day got there first
        throw usedToday();
    if (!inserted) // another request with this token got there while this one was played
        return settled(stored);
    if (hooks_.stored)
        hooks_.stored();
    // Only the request that inserted the row gets here, so the stored hook runs once for a new
    // round, not for repeats.
    return answer(stored, false);
}

// An absent season means the current one, and "all" maps to the store's special value. Years
// outside 2000 to 9999 are refused before they reach the store.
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
            // Out of range is refused, not clamped: "100" passes, "0" and "101" give 400.
            const std::optional<int> n = parseInt(countText);
            if (!n || *n < 1 || *n > kMaxTopCount)
                throw ApiError(400, "n is a number from 1 to " + std::to_string(kMaxTopCount));
            count = *n;
        }
        const int season = seasonParameter(seasonText);
        Json list = Json::array();
        for (const TableEntry& e : store_.top(season, count))
            list.push_back(entryJson(e));
        return Reply{200, dump(list), "rows=" + std::to_string(list.size())};
    } catch (const ApiError& e) {
        return refusal(e);
    }
}

Reply ScoreService::rank(std::string_view given, std::string_view seasonText)
{
    try {
        // Trimmed and checked as in submit, so the lookup uses the same form of the name that was
        // stored.
        const std::string name = trimmedName(given);
        if (!isValidName(name))
            throw ApiError(400, "the name must be 1 to 15 characters that Windows-1250 holds");
        const int season = seasonParameter(seasonText);
        const std::optional<TableEntry> e = store_.best(season, name);
        if (!e)
            throw ApiError(404, "no round of that name this season");
        return Reply{200, dump(entryJson(*e)), "rank=" + std::to_string(e->rank)};
    } catch (const ApiError& e) {
        return refusal(e);
    }
}

Reply ScoreService::daily(std::string_view date, std::string_view given)
{
    try {
        // Today is read once and serves both as the default and as the bound, so a request at
        // midnight cannot have its own default refused as a future day.
        const int today = dayOf(clock_());
        int day = today;
        if (!date.empty()) {
            const std::optional<int> parsed = parseDay(date);
            if (!parsed)
                throw ApiError(400, "date is a day YYYY-MM-DD");
            day = *parsed;
        }
        if (day > today)
            throw ApiError(404, "that day has not begun");
        Json list = Json::array();
        for (const TableEntry& e : store_.dailyTop(day, kDailyBoardRows))
            list.push_back(entryJson(e));
        Json body{{"date", dayText(day)}, {"rounds", list}};
        if (!given.empty()) {
            const std::string name = trimmedName(given);
            if (!isValidName(name))
                throw ApiError(400, "the name must be 1 to 15 characters that Windows-1250 holds");
            const std::optional<TableEntry> place = store_.dailyPlace(day, name);
            // With a name given, "player" is there even when the name has no round that day, as
            // null; without a name the field is left out.
            body["player"] = place ? entryJson(*place) : Json(nullptr);
        }
        return Reply{200, dump(body), "day " + dayText(day) + " rows=" + std::to_string(list.size())};
    } catch (const ApiError& e) {
        return refusal(e);
    }
}

Reply ScoreService::replay(std::string_view id, std::string_view ifNoneMatch)
{
    try {
        if (!isRoundId(id))
            throw ApiError(400, "a round's id is 32 hex digits");
        const std::optional<std::string> text = store_.replayOf(std::string(id));
        // An id without a stored text and a text that does not decode both end in the same 404.
        const std::optional<std::string> file = text ? decodeBase64(*text) : std::nullopt;
        if (!file)
            throw ApiError(404, "no such round");
        // The tag depends on the decoded file alone: the first 32 of the 64 hex digits of its
        // SHA-256, with the quotes that an entity tag needs.
        const std::string tag = "\"" + toHex(sha256(*file)).substr(0, 32) + "\"";
        Reply reply{200, *file, "replay"};
        reply.contentType = "application/octet-stream";
        reply.headers = {{"ETag", tag},
                         {"Cache-Control", kReplayCacheControl},
                         {"Content-Disposition", "attachment; filename=\"kobrlin-" + std::string(id) + ".replay\""}};
        // The 304 keeps the headers set above, so a cache can renew its copy, and sends no body.
        if (!ifNoneMatch.empty() && matchesTag(ifNoneMatch, tag)) {
            reply.status = 304;
            reply.body.clear();
            reply.note = "replay not modified";
        }
        return reply;
    } catch (const ApiError& e) {
        return refusal(e);
    }
}

} // namespace kobrlin::scores
