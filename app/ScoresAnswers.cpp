/*
 * Turns the score server's answers into tickets, tables, daily boards and round reports, and
 * builds the text sent back to it. JSON answers pass through parsed, which bounds their size
 * before Reader builds a Json tree; small checkers then pull out typed fields, and a required
 * field of the wrong form refuses the whole answer rather than giving half a result. Replay bytes
 * skip the JSON reader and are sorted by size and status alone. No state is kept between calls,
 * and bad input comes back as an empty optional, an empty string or a reason.
 */
#include "app/ScoresAnswers.h"

#include "app/UtcDay.h"

#include "base/HexDigit.h"
#include "base/Utf8.h"
#include "game/Replay.h"
#include "ui/EditBox.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace kobrlin {

namespace {

// A JSON value as the answers use it. Numbers keep their text: only whole numbers are read.
struct Json {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    std::string text;              // a string's UTF-8, a number's literal
    std::vector<Json> items;       // an array's; an object's values
    std::vector<std::string> keys; // an object's, one for each of its items

    // Gives the first item whose key matches, so of duplicate keys the earlier one counts. Only
    // objects have keys, so on any other kind this returns null, which the field checkers take as
    // absent. The pointer is into this value's items and lives as long as they do.
    const Json* member(std::string_view name) const
    {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == name)
                return &items[i];
        return nullptr;
    }
};

// RFC 8259, strictly, on an answer already capped in bytes; nothing nests deeper than kDepth.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Succeeds only when one value fills the whole text, apart from white space around it. This
    // check also catches what the value readers leave behind: "01" reads as the number 0, and the
    // 1 left over fails here.
    std::optional<Json> document()
    {
        Json value;
        if (!read(value, 0))
            return std::nullopt;
        skipSpace();
        if (at_ != text_.size())
            return std::nullopt;
        return value;
    }

private:
    // The outermost value has depth 0, so a value at depth 5 is refused, which bounds the
    // recursion of read. A daily board needs depth 3: object, array of rounds, row, field.
    static constexpr int kDepth = 4;

    void skipSpace()
    {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Skips white space, then consumes c if it comes next. On a miss the white space is gone but
    // the other character stays, so a caller can try another one, as the loops in read do with a
    // comma and then the closing bracket.
    bool take(char c)
    {
        skipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool literal(std::string_view word)
    {
        // Near the end substr gives a shorter piece, which compares unequal, so no separate length
        // check is needed. What follows the word is left to the caller: "nullx" stops at the x.
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }
    // Reads one value by its first character and leaves at_ just behind it. On false, out may be
    // half filled, which is harmless because document then drops the whole tree.
    bool read(Json& out, int depth)
    {
        skipSpace();
        if (at_ >= text_.size() || depth > kDepth)
            return false;
        const char c = text_[at_];
        if (c == '{') {
            ++at_;
            out.kind = Json::Kind::object;
            // The empty object is settled first, since the loop below demands a member after the
            // brace and after each comma. That is also why a trailing comma fails: in {"a":1,} the
            // next key would have to start at the closing brace.
            if (take('}'))
                return true;
            do {
                std::string key;
                skipSpace();
                if (!string(key) || !take(':'))
                    return false;
                out.keys.push_back(std::move(key));
                // The item is added right after its key, keeping keys and items the same length,
                // which member relies on when it indexes one by the other.
                out.items.emplace_back();
                if (!read(out.items.back(), depth + 1))
                    return false;
            } while (take(','));
            return take('}');
        }
        if (c == '[') {
            ++at_;
            out.kind = Json::Kind::array;
            if (take(']'))
                return true;
            do {
                out.items.emplace_back();
                if (!read(out.items.back(), depth + 1))
                    return false;
            } while (take(','));
            return take(']');
        }
        if (c == '"') {
            out.kind = Json::Kind::string;
            return string(out.text);
        }
        if (c == 't' || c == 'f') {
            out.kind = Json::Kind::boolean;
            out.text = c == 't' ? "true" : "false";
            return literal(out.text);
        }
        if (c == 'n')
            return literal("null");
        // Any other first character is tried as a number, so a stray one such as ] or x is refused
        // by number finding no digit.
        out.kind = Json::Kind::number;
        return number(out.text);
    }
    // Checks the form only and keeps the literal; its value is worked out later by whole, where
    // the wanted range is known.
    bool number(std::string& out)
    {
        const size_t start = at_;
        const auto digits = [&] {
            const size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
                ++at_;
            return at_ > from;
        };
        if (at_ < text_.size() && text_[at_] == '-')
            ++at_;
        // A leading zero stands alone: in "012" only the 0 is taken, and the 12 behind it trips
        // whoever reads on.
        if (at_ < text_.size() && text_[at_] == '0')
            ++at_;
        else if (!digits())
            return false;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!digits())
                return false;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-'))
                ++at_;
            if (!digits())
                return false;
        }
        out = text_.substr(start, at_ - start);
        return true;
    }
    bool hex4(uint32_t& out)
    {
        if (at_ + 4 > text_.size())
            return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            const int v = hexDigitValue(c);
            if (v < 0)
                return false;
            out = out * 16 + static_cast<uint32_t>(v);
        }
        return true;
    }
    // The string's bytes are kept as sent; whether they are good UTF-8 is the field's check.
    bool string(std::string& out)
    {
        // White space is not skipped here, so callers must already stand on the opening quote.
        if (at_ >= text_.size() || text_[at_] != '"')
            return false;
        ++at_;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"')
                return true;
            // The cast matters where char is signed: without it the bytes of non-ASCII UTF-8 would
            // be negative and refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size())
                return false;
            const char e = text_[at_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t cp = 0;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp < 0xDC00) {
                    uint32_t low = 0;
                    if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low >= 0xE000)
                        return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp < 0xE000) {
                    return false;
                }
                appendUtf8(out, cp);
                break;
            }
            default: return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    std::string_view text_;
    size_t at_ = 0;
};

// The size is tested before any parsing, so each answer costs at most the cap its caller names.
std::optional<Json> parsed(std::string_view answer, size_t maxBytes)
{
    if (answer.size() > maxBytes)
        return std::nullopt;
    return Reader(answer).document();
}

// A whole number in [low, high]: no fraction, no exponent, nothing beyond the range.
template <typename T> std::optional<T> whole(const Json* value, T low, T high)
{
    if (!value || value->kind != Json::Kind::number)
        return std::nullopt;
    int64_t n = 0;
    const std::string& t = value->text;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), n);
    // from_chars stops at the first character it cannot use, so "1.0" and "1e3" leave end short of
    // the text and are refused. A number too big for int64_t sets error. The range test is made in
    // 64 bits, before the cast, so nothing is cut down to fit T.
    if (error != std::errc() || end != t.data() + t.size() || n < static_cast<int64_t>(low) ||
        n > static_cast<int64_t>(high))
        return std::nullopt;
    return static_cast<T>(n);
}

// Null when the value is absent, of another kind or longer than maxBytes, counted in bytes and not
// characters. The pointer is into the parsed tree, so callers copy the text before their body goes
// away.
const std::string* text(const Json* value, size_t maxBytes)
{
    if (!value || value->kind != Json::Kind::string || value->text.size() > maxBytes)
        return nullptr;
    return &value->text;
}

bool printableAscii(std::string_view s)
{
    for (const char c : s)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// A name the name box keeps as it is, and not blank.
bool playerName(const std::string& name)
{
    // Passing the name through a real edit box keeps this rule the same as the box's own: if
    // setText changes or shortens the text, the comparison fails.
    ui::EditBox box("");
    box.setText(name);
    return box.text() == name && name.find_first_not_of(' ') != std::string::npos;
}

void escaped(std::string& out, std::string_view s)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// A round's id where a row may carry one: absent (an older server) is empty, anything but 32
// lowercase hex digits is none.
std::optional<std::string> roundIdOf(const Json* member)
{
    // Three results: an empty string for no id, the id itself, or nullopt for a bad one, which
    // makes rowOf and acceptedRoundOf refuse. An explicit null is a bad one, not an absent one.
    if (!member)
        return std::string();
    const std::string* id = text(member, 32);
    if (!id || !isRoundId(*id))
        return std::nullopt;
    return *id;
}

// A table's row: {"rank", "name", "score", "date"} and, from servers that give it, the round's id.
std::optional<SharedTableEntry> rowOf(const Json& row)
{
    if (row.kind != Json::Kind::object)
        return std::nullopt;
    // The limit is in bytes while the box counts characters, and UTF-8 takes up to four bytes for
    // each; playerName then applies the exact rule.
    const std::string* name = text(row.member("name"), 4 * ui::EditBox::kMaxLength);
    const std::string* date = text(row.member("date"), 32);
    const std::optional<int32_t> score =
        whole<int32_t>(row.member("score"), INT32_MIN, std::numeric_limits<int32_t>::max());
    const std::optional<int64_t> rank = whole<int64_t>(row.member("rank"), 1, INT32_MAX);
    const std::optional<std::string> id = roundIdOf(row.member("id"));
    if (!name || !playerName(*name) || !date || !printableAscii(*date) || !score || !rank || !id)
        return std::nullopt;
    return SharedTableEntry{*name, *score, *date, *rank, *id};
}

// At most ten rows in rank order: a rank never falls.
std::optional<std::vector<SharedTableEntry>> rowsOf(const Json& table)
{
    if (table.kind != Json::Kind::array || table.items.size() > kMaxTableRows)
        return std::nullopt;
    std::vector<SharedTableEntry> rows;
    for (const Json& item : table.items) {
        std::optional<SharedTableEntry> row = rowOf(item);
        // Equal ranks may follow each other, so 1, 2, 2, 4 passes and 1, 3, 2 does not. One bad
        // row refuses the whole table.
        if (!row || (!rows.empty() && row->rank < rows.back().rank))
            return std::nullopt;
        rows.push_back(std::move(*row));
    }
    return rows;
}

} // namespace

// The answer must match the kind of ticket asked for: a daily one needs a valid day, an ordinary
// one must have none, where a null "daily" counts as none.
std::optional<RoundTicket> ticketOf(std::string_view answer, bool daily)
{
    const std::optional<Json> body = parsed(answer, kMaxTicketAnswerBytes);
    if (!body || body->kind != Json::Kind::object)
        return std::nullopt;
    const std::string* token = text(body->member("token"), 512);
    const std::optional<uint32_t> seed = whole<uint32_t>(body->member("seed"), 0, UINT32_MAX);
    if (!token || token->empty() || !printableAscii(*token) || !seed)
        return std::nullopt;
    RoundTicket ticket{*token, *seed, {}};
    const Json* day = body->member("daily");
    if (daily) {
        const std::string* date = text(day, 10);
        if (!date || !isDayText(*date))
            return std::nullopt;
        ticket.daily = *date;
    } else if (day && day->kind != Json::Kind::null) {
        return std::nullopt; // a day's token where an ordinary one was asked for
    }
    return ticket;
}

bool isRoundId(std::string_view id)
{
    // The length test also keeps out the empty string, in which find_first_not_of would find
    // nothing wrong.
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The id goes into the path unescaped, so it should be one that isRoundId accepts.
std::string replayPath(const std::string& id)
{
    return "/api/v1/rounds/" + id + "/replay";
}

// Exactly one of bytes and reason is set. Size is judged first, so an oversized body is reported
// as such whatever its status; status 0 stands for no answer at all.
FetchedReplay fetchedReplayOf(const std::string& id, int status, std::string body, bool tooLarge)
{
    FetchedReplay fetched;
    fetched.id = id;
    if (tooLarge || body.size() > kMaxReplayBytes)
        fetched.reason = "a replay too large";
    else if (status == 0)
        fetched.reason = "no answer";
    else if (status != 200)
        fetched.reason = "status " + std::to_string(status);
    else
        fetched.bytes = std::move(body);
    return fetched;
}

std::optional<std::vector<SharedTableEntry>> tableOf(std::string_view answer)
{
    const std::optional<Json> body = parsed(answer, kMaxTableAnswerBytes);
    if (!body)
        return std::nullopt;
    return rowsOf(*body);
}

std::optional<DailyBoard> dailyBoardOf(std::string_view answer)
{
    const std::optional<Json> body = parsed(answer, kMaxDailyAnswerBytes);
    if (!body || body->kind != Json::Kind::object)
        return std::nullopt;
    const std::string* date = text(body->member("date"), 10);
    const Json* rounds = body->member("rounds");
    const Json* player = body->member("player");
    if (!date || !isDayText(*date) || !rounds)
        return std::nullopt;
    std::optional<std::vector<SharedTableEntry>> rows = rowsOf(*rounds);
    if (!rows)
        return std::nullopt;
    // The date is copied into the board because it points into body, which ends with this
    // function.
    DailyBoard board{*date, std::move(*rows), std::nullopt};
    // A missing or null player leaves board.player empty and the board good, but a player row that
    // is present and malformed refuses the board.
    if (player && player->kind != Json::Kind::null) {
        board.player = rowOf(*player);
        if (!board.player)
            return std::nullopt;
    }
    return board;
}

std::optional<SharedScoreReport> acceptedRoundOf(std::string_view answer)
{
    const std::optional<Json> body = parsed(answer, kMaxRoundAnswerBytes);
    if (!body || body->kind != Json::Kind::object)
        return std::nullopt;
    const std::optional<int32_t> score =
        whole<int32_t>(body->member("score"), INT32_MIN, std::numeric_limits<int32_t>::max());
    const std::optional<int64_t> rank = whole<int64_t>(body->member("rank"), 1, INT32_MAX);
    const std::optional<int64_t> lives = whole<int64_t>(body->member("lives"), 0, 3);
    const std::optional<std::string> id = roundIdOf(body->member("id"));
    // lives may be left out, but when the member is there it must be a number from 0 to 3; a null
    // is refused too.
    if (!score || !rank || !id || (body->member("lives") && !lives))
        return std::nullopt;
    SharedScoreReport report;
    if (const Json* day = body->member("daily"); day && day->kind != Json::Kind::null) {
        const std::string* date = text(day, 10);
        if (!date || !isDayText(*date))
            return std::nullopt;
        report.daily = *date;
    }
    report.news = SharedScoreNews::accepted;
    report.score = *score;
    report.rank = *rank;
    report.id = *id;
    // -1 marks an answer that gave no lives, which cannot be mistaken for a real count of 0 to 3.
    report.lives = static_cast<int32_t>(lives.value_or(-1));
    return report;
}

// The reason is optional extra, so an unreadable answer, a missing field, one over 200 bytes or
// one with unprintable characters all give an empty string and the refusal itself still stands.
std::string refusalReasonOf(std::string_view answer)
{
    const std::optional<Json> body = parsed(answer, kMaxRoundAnswerBytes);
    if (!body || body->kind != Json::Kind::object)
        return {};
    const std::string* reason = text(body->member("error"), 200);
    return reason && printableAscii(*reason) ? *reason : std::string();
}

// Sorts an answer into accepted, badAnswer, refused or no verdict. A 200 or 201 counts as accepted
// only if its body reads; a 404, for instance, is refused with whatever reason the body holds.
std::optional<SharedScoreReport> roundReportOf(int status, std::string_view body, bool tooLarge)
{
    SharedScoreReport report;
    if (tooLarge || status == 200 || status == 201) {
        if (!tooLarge)
            if (std::optional<SharedScoreReport> accepted = acceptedRoundOf(body))
                return accepted;
        report.news = SharedScoreNews::badAnswer;
        report.reason = tooLarge ? "an answer too large" : "an answer not of its form";
        return report;
    }
    // No answer or a server error says nothing about the round, so there is no report. An
    // oversized answer never gets this far, even with such a status.
    if (status == 0 || status >= 500)
        return std::nullopt;
    report.news = SharedScoreNews::refused;
    report.reason = refusalReasonOf(body);
    return report;
}

std::string base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes gives four digits: for 4 bytes, (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        // A short last group is filled with zero bits, so the shifts below are the same for each
        // group.
        for (size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n bytes give n + 1 digits and the rest is padding. For the single byte "A", v is
        // 0x410000, its first two sixes of bits are both 16, and the result is "QQ==".
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Percent-encodes byte by byte, keeping only letters, digits and - . _ ~ as they are. A space
// becomes %20, and a two-byte character such as é becomes %C3%A9.
std::string queryValue(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// Builds the JSON that submits a round. The token and name go through escaped because they may
// hold quotes or backslashes; the base64 alphabet has neither, so the replay is quoted directly.
std::string roundBody(const RoundTicket& ticket, const std::string& name, std::string_view replayFile)
{
    std::string out = "{\"token\":";
    escaped(out, ticket.token);
    out += ",\"name\":";
    escaped(out, name);
    out += ",\"replay\":\"" + base64(replayFile) + "\"}";
    return out;
}

} // namespace kobrlin
