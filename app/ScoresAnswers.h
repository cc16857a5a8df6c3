#pragma once
// What a kobrlin-scores server may answer, read strictly: every field of every answer is
// checked for its type and range, and anything else (a wrong type, a missing field, a row too
// many, a name the name box would not keep, JSON that does not parse or nests too deep) makes
// the whole answer none, never an exception. And the one request body the game sends. Pure
// functions; any thread.
#include "app/SharedScores.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobrlin {

// The most bytes an answer may have; a longer one is refused unread.
inline constexpr size_t kMaxTicketAnswerBytes = 2048;
inline constexpr size_t kMaxTableAnswerBytes = 16384; // ten rows of the longest names, escaped
inline constexpr size_t kMaxRoundAnswerBytes = 2048;
inline constexpr size_t kMaxDailyAnswerBytes = 20480; // a table and the player's row
// The shared top ten: the server is asked for ten rows and may give no more.
inline constexpr size_t kMaxTableRows = 10;

// POST /api/v1/tokens, 201: {"token": "...", "seed": 0..4294967295}; a day's token also has
// "daily": "YYYY-MM-DD", which must be there when `daily` is asked for and not otherwise.
std::optional<RoundTicket> ticketOf(std::string_view answer, bool daily = false);
// GET /api/v1/top?n=10, 200: [{"rank": 1.., "name": "...", "score": int32, "date": "..."}] in
// rank order, at most ten rows; a row's "id", when there, is 32 lowercase hex digits.
std::optional<std::vector<SharedTableEntry>> tableOf(std::string_view answer);
// GET /api/v1/daily?date=...&name=..., 200: {"date": "YYYY-MM-DD", "rounds": [rows as in
// tableOf], "player": row or null}.
std::optional<DailyBoard> dailyBoardOf(std::string_view answer);
// A round's id as the server gives it: 32 lowercase hex digits.
bool isRoundId(std::string_view id);
// GET /api/v1/rounds/ID/replay, 200: the replay file, at most kMaxReplayBytes.
std::string replayPath(const std::string& id);
// What an answer to it makes: the bytes, or why none (for the log).
FetchedReplay fetchedReplayOf(const std::string& id, int status, std::string body, bool tooLarge);
// POST /api/v1/rounds, 200/201: {"id": 32 hex, "score": int32, "lives": 0..3, "rank": 1..}
// (the id and the lives may be absent from an older server), and "daily": "YYYY-MM-DD" for a
// round of the day.
std::optional<SharedScoreReport> acceptedRoundOf(std::string_view answer);
// A refusal's {"error": "..."}: the reason, printable ASCII and short, for the log; empty when
// there is none.
std::string refusalReasonOf(std::string_view answer);

// What one answer to POST /api/v1/rounds makes of the round: accepted (a good 200/201), a
// refused answer (a 200/201 not of its form, or too large), refused by the server (another
// status below 500, its reason for the log), or nothing yet: no answer or the server busy, the
// same body goes again.
std::optional<SharedScoreReport> roundReportOf(int status, std::string_view body, bool tooLarge);

// The body of POST /api/v1/tokens for the day's token.
inline constexpr const char* kDailyTokenBody = "{\"daily\":true}";
// A query's value, percent-encoded (RFC 3986's unreserved characters stay).
std::string queryValue(std::string_view text);

// The body of POST /api/v1/rounds.
std::string roundBody(const RoundTicket& ticket, const std::string& name, std::string_view replayFile);
std::string base64(std::string_view bytes);

} // namespace kobrlin
