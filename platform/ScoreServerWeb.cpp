// The page's side of the shared table: on by itself when the page's own host is a kobrlin-scores
// (the game's files carry X-Kobrlin-Scores, and GET api/v1/info says so), none on any other
// host. The page's fetch() does the network, each answer capped in bytes and within a deadline;
// the window polls what came back, once a turn, never waits, and reads every answer with the
// desktop client's checks. A token is fetched ahead; a round whose answer was lost goes again as
// it was (the server answers a repeat with its first answer), three tries in all.
#include "platform/ScoreServer.h"

#include "app/ScoresAnswers.h"

#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobrlin::platform {

namespace {

// clang-format off
EM_JS(void, kobrlin_scores_open, (), {
    if (Module["kobrlinScores"]) return;
    var s = Module["kobrlinScores"] = { on: false, ticket: null, fetching: false, reports: [], table: "", tableRevision: 0,
                                        daily: null, dailyRevision: 0, fetchingDaily: false, boards: ["", ""],
                                        name: "", replayWanted: null, replay: null };
    var kRetryMs = 30000, kDeadlineMs = 15000;
    // An answer as "status<TAB>tooLarge<TAB>body": the body as the game's reader takes it, at
    // most maxBytes (beyond that it is dropped unread and tooLarge is 1), all within the deadline.
    s.ask = function (path, init, maxBytes) {
        var abort = new AbortController();
        var timer = setTimeout(function () { abort.abort(); }, kDeadlineMs);
        init.signal = abort.signal;
        var done = function (status, tooLarge, bytes) {
            clearTimeout(timer);
            return status + "\t" + (tooLarge ? 1 : 0) + "\t" + new TextDecoder().decode(bytes);
        };
        return fetch(path, init).then(function (r) {
            if (!r.body) return done(r.status, false, new Uint8Array(0));
            var reader = r.body.getReader(), parts = [], size = 0;
            var pump = function () {
                return reader.read().then(function (part) {
                    if (part.done) {
                        var all = new Uint8Array(size), at = 0;
                        parts.forEach(function (p) { all.set(p, at); at += p.length; });
                        return done(r.status, false, all);
                    }
                    size += part.value.length;
                    if (size > maxBytes) { abort.abort(); return done(r.status, true, new Uint8Array(0)); }
                    parts.push(part.value);
                    return pump();
                });
            };
            return pump();
        }).catch(function (e) { clearTimeout(timer); throw e; });
    };
    var statusOf = function (answer) { return parseInt(answer, 10); };
    var tooLarge = function (answer) { return answer.split("\t")[1] === "1"; };
    s.fetchTicket = function () {
        if (!s.on || s.ticket || s.fetching) return;
        s.fetching = true;
        s.ask("api/v1/tokens", { method: "POST" }, 2048).then(function (a) {
            s.fetching = false;
            if (statusOf(a) === 201 || tooLarge(a)) s.ticket = a;
            else setTimeout(s.fetchTicket, kRetryMs);
        }, function () { s.fetching = false; setTimeout(s.fetchTicket, kRetryMs); });
    };
    s.fetchTable = function () {
        s.ask("api/v1/top?n=10", {}, 16384).then(function (a) {
            if ((statusOf(a) === 200 || tooLarge(a)) && a !== s.table) { s.table = a; s.tableRevision++; }
        }, function () {});
        s.fetchBoards();
    };
    // The day's token, kept ready as the other one is; offline or refused, the day's round is dealt
    // on the page from the date meanwhile.
    s.fetchDaily = function () {
        if (!s.on || s.daily || s.fetchingDaily) return;
        s.fetchingDaily = true;
        s.ask("api/v1/tokens", { method: "POST", headers: { "Content-Type": "application/json" },
                                 body: JSON.stringify({ daily: true }) }, 2048).then(function (a) {
            s.fetchingDaily = false;
            if (statusOf(a) === 201 && !tooLarge(a)) { s.daily = a; s.dailyAt = Date.now(); s.dailyRevision++; }
            else setTimeout(s.fetchDaily, kRetryMs);
        }, function () { s.fetchingDaily = false; setTimeout(s.fetchDaily, kRetryMs); });
    };
    // Today's board with the player's row, then the day before the one it names.
    s.fetchBoards = function () {
        var name = s.name ? "name=" + encodeURIComponent(s.name) : "";
        s.ask("api/v1/daily" + (name ? "?" + name : ""), {}, 20480).then(function (a) {
            if (statusOf(a) !== 200 || tooLarge(a)) return;
            var date = null;
            try { date = JSON.parse(a.split("\t").slice(2).join("\t")).date; } catch (e) {}
            var day = /^[0-9]{4}-[0-9]{2}-[0-9]{2}$/.test(date) ? new Date(date + "T00:00:00Z") : null;
            if (!day || isNaN(day)) return;
            var before = new Date(day.getTime() - 86400000).toISOString().slice(0, 10);
            s.ask("api/v1/daily?date=" + before + (name ? "&" + name : ""), {}, 20480).then(function (b) {
                var yesterday = statusOf(b) === 200 && !tooLarge(b) ? b : "";
                if (a !== s.boards[0] || yesterday !== s.boards[1]) { s.boards = [a, yesterday]; s.tableRevision++; }
            }, function () {});
        }, function () {});
    };
    s.submit = function (body) {
        var tries = 0, delayMs = 1000;
        var attempt = function () {
            tries++;
            s.ask("api/v1/rounds", { method: "POST", headers: { "Content-Type": "application/json" }, body: body }, 2048)
                .then(function (a) {
                    var status = statusOf(a);
                    if (status >= 500 && !tooLarge(a)) { again("status " + status); return; }
                    s.reports.push("answer\t" + a);
                    if (status === 200 || status === 201) s.fetchTable();
                }, function () { again("no answer"); });
        };
        var again = function (why) {
            if (tries >= 3) { s.reports.push("unreachable\t" + why); return; }
            setTimeout(attempt, delayMs);
            delayMs *= 2;
        };
        attempt();
    };
    // One replay at a time, the last asked for; asked before the host is known, it waits for it.
    s.fetchReplay = function () {
        var id = s.replayWanted;
        if (!s.on || id === null) return;
        s.ask("api/v1/rounds/" + id + "/replay", {}, 1048576).then(function (a) {
            if (s.replayWanted === id) { s.replayWanted = null; s.replay = id + "\t" + a; }
        }, function () {
            if (s.replayWanted === id) { s.replayWanted = null; s.replay = id + "\t0\t0\t"; }
        });
    };
    s.askReplay = function (id) { s.replayWanted = id; s.replay = null; s.fetchReplay(); };
    // Only asked where the page's files came marked by kobrlin-scores (elsewhere a 404 in the console).
    fetch("api/v1/info").then(function (i) { return i.ok ? i.json() : null; }).then(function (j) {
        if (j && j.service === "kobrlin-scores" && j.api === 1) {
            s.on = true; s.fetchTicket(); s.fetchReplay(); s.fetchDaily(); s.fetchTable();
        }
    }, function () {});
});

EM_JS(int, kobrlin_scores_table_revision, (), { return Module["kobrlinScores"].tableRevision; });
EM_JS(int, kobrlin_scores_daily_revision, (), { return Module["kobrlinScores"].dailyRevision; });

// Whether the page's own files carried X-Kobrlin-Scores (the page saw it on the game's files).
EM_JS(int, kobrlin_scores_host, (), {
    var page = Module["kobrlin"];
    return page && page.scoresHost && page.scoresHost() ? 1 : 0;
});

// A copy the caller frees, or null.
EM_JS(char*, kobrlin_scores_take, (int what), {
    var s = Module["kobrlinScores"];
    var text = null;
    if (what === 0 && s.ticket) {
        text = s.ticket;
        s.ticket = null;
    } else if (what === 1 && s.reports.length) {
        text = s.reports.shift();
    } else if (what === 2) {
        text = s.table;
    } else if (what === 3 && s.daily) {
        text = s.daily; // kept: the menu reads it; what === 4 takes it
    } else if (what === 4 && s.daily) {
        text = s.daily;
        s.daily = null;
        s.dailyRevision++;
    } else if (what === 5 || what === 6) {
        text = s.boards[what - 5];
    } else if (what === 7 && s.replay !== null) {
        text = s.replay;
        s.replay = null;
    }
    if (what === 0) s.fetchTicket(); // the next round's, right away
    if (what === 4) s.fetchDaily();
    if (text === null) return 0;
    var length = lengthBytesUTF8(text) + 1;
    var copy = _malloc(length);
    stringToUTF8(text, copy, length);
    return copy;
});

EM_JS(void, kobrlin_scores_submit, (const char* body), {
    Module["kobrlinScores"].submit(UTF8ToString(body));
});

// The high-score panel opened: the tables again, the day's board with this name's row.
EM_JS(void, kobrlin_scores_refresh, (const char* name), {
    var s = Module["kobrlinScores"];
    s.name = UTF8ToString(name);
    if (!s.on) return;
    s.fetchTable();
    // A day's token older than the server keeps it is no token; an hour is well within.
    if (s.daily && Date.now() - s.dailyAt > 3600000) { s.daily = null; s.dailyRevision++; s.fetchDaily(); }
});
EM_JS(void, kobrlin_scores_ask_replay, (const char* id), {
    Module["kobrlinScores"].askReplay(UTF8ToString(id));
});
// clang-format on

enum class Take {
    ticket = 0,
    report = 1,
    table = 2,
    dailyInHand = 3,
    daily = 4,
    todaysBoard = 5,
    yesterdaysBoard = 6,
    replay = 7
};

std::optional<std::string> taken(Take what)
{
    char* text = kobrlin_scores_take(static_cast<int>(what));
    if (!text)
        return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

// An answer as the page keeps it: "status<TAB>tooLarge<TAB>body".
struct PageAnswer {
    int status = 0;
    bool tooLarge = false;
    std::string body;
};

PageAnswer answerOf(std::string_view text)
{
    PageAnswer a;
    const size_t first = text.find('\t');
    const size_t second = first == std::string_view::npos ? first : text.find('\t', first + 1);
    if (second == std::string_view::npos)
        return a;
    a.status = std::atoi(std::string(text.substr(0, first)).c_str());
    a.tooLarge = text.substr(first + 1, second - first - 1) == "1";
    a.body = text.substr(second + 1);
    return a;
}

// The answers are read by the desktop client's own checks (app/ScoresAnswers.h): a wrong field
// is a refused answer, said once on the menu.
class PageScores final : public SharedScores {
public:
    PageScores() { kobrlin_scores_open(); }
    std::optional<RoundTicket> takeTicket() override
    {
        const std::optional<std::string> text = taken(Take::ticket);
        if (!text)
            return std::nullopt;
        const PageAnswer answer = answerOf(*text);
        std::optional<RoundTicket> ticket = answer.tooLarge ? std::nullopt : ticketOf(answer.body);
        if (!ticket)
            badAnswer("token");
        else
            badSaid_ = false;
        return ticket;
    }
    void submit(const RoundTicket& ticket, const std::string& name, const std::string& replayFile) override
    {
        kobrlin_scores_submit(roundBody(ticket, name, replayFile).c_str());
    }
    std::optional<SharedScoreReport> takeReport() override
    {
        if (!pending_.empty()) {
            SharedScoreReport report = std::move(pending_.front());
            pending_.erase(pending_.begin());
            return report;
        }
        const std::optional<std::string> text = taken(Take::report);
        if (!text)
            return std::nullopt;
        SharedScoreReport report;
        if (text->rfind("answer\t", 0) == 0) {
            const PageAnswer answer = answerOf(std::string_view(*text).substr(7));
            if (std::optional<SharedScoreReport> settled = roundReportOf(answer.status, answer.body, answer.tooLarge))
                return settled;
        }
        report.news = SharedScoreNews::unreachable;
        report.reason = text->substr(text->find('\t') + 1);
        return report;
    }
    uint64_t tableRevision() const override
    {
        const auto revision = static_cast<uint64_t>(kobrlin_scores_table_revision());
        if (revision != revision_) {
            revision_ = revision;
            const PageAnswer answer = answerOf(taken(Take::table).value_or(""));
            std::optional<std::vector<SharedTableEntry>> rows = answer.tooLarge ? std::nullopt : tableOf(answer.body);
            if (!rows)
                badAnswer("top ten");
            else
                badSaid_ = false;
            rows_ = rows.value_or(std::vector<SharedTableEntry>{});
            // The day's boards, where the server gave them (a server without them: none).
            boards_.clear();
            for (const Take board : {Take::todaysBoard, Take::yesterdaysBoard})
                if (std::optional<DailyBoard> read = dailyBoardOf(answerOf(taken(board).value_or("")).body))
                    boards_.push_back(std::move(*read));
        }
        return revision_;
    }
    std::vector<SharedTableEntry> table() const override
    {
        tableRevision();
        return rows_;
    }
    std::optional<RoundTicket> takeDailyTicket() override
    {
        const std::optional<std::string> text = taken(Take::daily);
        if (!text)
            return std::nullopt;
        const PageAnswer answer = answerOf(*text);
        return ticketOf(answer.body, true);
    }
    // Read again only when the page's token changed: the menu asks once a turn.
    std::optional<RoundTicket> dailyTicketInHand() const override
    {
        const auto revision = static_cast<uint64_t>(kobrlin_scores_daily_revision());
        if (revision != dailyRevision_) {
            dailyRevision_ = revision;
            const std::optional<std::string> text = taken(Take::dailyInHand);
            daily_ = text ? ticketOf(answerOf(*text).body, true) : std::nullopt;
        }
        return daily_;
    }
    std::vector<DailyBoard> dailyBoards() const override
    {
        tableRevision();
        return boards_;
    }
    void setPlayerName(const std::string& name) override { name_ = name; }
    void refreshTables() override { kobrlin_scores_refresh(name_.c_str()); }
    void askReplay(const std::string& id) override
    {
        if (isRoundId(id)) // it goes into the page's request path
            kobrlin_scores_ask_replay(id.c_str());
    }
    // "id<TAB>status<TAB>tooLarge<TAB>body".
    std::optional<FetchedReplay> takeReplay() override
    {
        const std::optional<std::string> text = taken(Take::replay);
        if (!text)
            return std::nullopt;
        const size_t tab = text->find('\t');
        const std::string id = text->substr(0, tab);
        PageAnswer answer =
            answerOf(tab == std::string::npos ? std::string_view() : std::string_view(*text).substr(tab + 1));
        return fetchedReplayOf(id, answer.status, std::move(answer.body), answer.tooLarge);
    }

private:
    // Said once until an answer is good again.
    void badAnswer(const char* what) const
    {
        if (badSaid_)
            return;
        badSaid_ = true;
        SharedScoreReport report;
        report.news = SharedScoreNews::badAnswer;
        report.reason = std::string(what) + ": an answer not of its form";
        pending_.push_back(std::move(report));
    }

    mutable uint64_t revision_ = 0;
    mutable std::vector<SharedTableEntry> rows_;
    mutable std::vector<DailyBoard> boards_;
    mutable uint64_t dailyRevision_ = 0;
    mutable std::optional<RoundTicket> daily_;
    std::string name_;
    mutable std::vector<SharedScoreReport> pending_;
    mutable bool badSaid_ = false;
};

} // namespace

// The page decides by its host, not by a setting: on any other host there is no shared table.
std::unique_ptr<SharedScores> openScoreServer(const std::string& /*scoresUrl*/, const std::string& /*caFile*/)
{
    if (!kobrlin_scores_host())
        return nullptr;
    return std::make_unique<PageScores>();
}

} // namespace kobrlin::platform
