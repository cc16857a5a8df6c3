// The page's side of the shared table: on by itself when the page's own host is a kobrlin-scores
// (the game's files carry X-Kobrlin-Scores, and GET api/v1/info says so), none on any other
// host. The page's fetch() does the network; the window polls what came back, once a turn, and
// never waits. A token is fetched ahead; a round whose answer was lost goes again as it was (the
// server answers a repeat with its first answer), three tries in all.
#include "platform/ScoreServer.h"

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
    var s = Module["kobrlinScores"] = { on: false, ticket: null, fetching: false, reports: [], table: "" };
    var kRetryMs = 30000;
    s.fetchTicket = function () {
        if (!s.on || s.ticket || s.fetching) return;
        s.fetching = true;
        fetch("api/v1/tokens", { method: "POST" }).then(function (r) { return r.status === 201 ? r.json() : null; })
            .then(function (j) {
                s.fetching = false;
                if (j && typeof j.token === "string" && typeof j.seed === "number") s.ticket = j;
                else setTimeout(s.fetchTicket, kRetryMs);
            }, function () { s.fetching = false; setTimeout(s.fetchTicket, kRetryMs); });
    };
    s.fetchTable = function () {
        fetch("api/v1/top?n=10").then(function (r) { return r.ok ? r.json() : null; }).then(function (rows) {
            if (!Array.isArray(rows)) return;
            // One row a line, tab-separated: names hold no control characters.
            s.table = rows.filter(function (e) { return e && typeof e.name === "string" && typeof e.score === "number"; })
                          .map(function (e) { return [e.rank | 0, e.score | 0, e.name, String(e.date || "")].join("\t"); })
                          .join("\n");
        }, function () {});
    };
    s.submit = function (body) {
        var tries = 0, delayMs = 1000;
        var attempt = function () {
            tries++;
            fetch("api/v1/rounds", { method: "POST", headers: { "Content-Type": "application/json" }, body: body })
                .then(function (r) {
                    return r.json().catch(function () { return {}; }).then(function (j) { return { status: r.status, j: j || {} }; });
                })
                .then(function (a) {
                    if (a.status === 200 || a.status === 201) {
                        s.reports.push(["accepted", a.j.score | 0, a.j.rank | 0, ""].join("\t"));
                        s.fetchTable();
                    } else if (a.status < 500) {
                        s.reports.push(["refused", 0, 0, String(a.j.error || "")].join("\t"));
                    } else {
                        again("status " + a.status);
                    }
                }, function () { again("no answer"); });
        };
        var again = function (why) {
            if (tries >= 3) { s.reports.push(["unreachable", 0, 0, why].join("\t")); return; }
            setTimeout(attempt, delayMs);
            delayMs *= 2;
        };
        attempt();
    };
    // Only asked where the page's files came marked by kobrlin-scores (elsewhere a 404 in the console).
    fetch("api/v1/info").then(function (i) { return i.ok ? i.json() : null; }).then(function (j) {
        if (j && j.service === "kobrlin-scores" && j.api === 1) { s.on = true; s.fetchTicket(); s.fetchTable(); }
    }, function () {});
});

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
        text = s.ticket.seed + "\t" + s.ticket.token;
        s.ticket = null;
    } else if (what === 1 && s.reports.length) {
        text = s.reports.shift();
    } else if (what === 2) {
        text = s.table;
    }
    if (what === 0) s.fetchTicket(); // the next round's, right away
    if (text === null) return 0;
    var length = lengthBytesUTF8(text) + 1;
    var copy = _malloc(length);
    stringToUTF8(text, copy, length);
    return copy;
});

EM_JS(void, kobrlin_scores_submit, (const char* token, const char* name, const char* replay, int replayLength), {
    var bytes = HEAPU8.subarray(replay, replay + replayLength);
    var binary = "";
    for (var i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    Module["kobrlinScores"].submit(JSON.stringify({ token: UTF8ToString(token), name: UTF8ToString(name),
                                                    replay: btoa(binary) }));
});
// clang-format on

std::optional<std::string> taken(int what)
{
    char* text = kobrlin_scores_take(what);
    if (!text)
        return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

// The fields of one tab-separated line.
std::vector<std::string> fields(std::string_view line)
{
    std::vector<std::string> out;
    for (;;) {
        const size_t tab = line.find('\t');
        out.emplace_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return out;
        line.remove_prefix(tab + 1);
    }
}

long long number(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

class PageScores final : public SharedScores {
public:
    PageScores() { kobrlin_scores_open(); }
    std::optional<RoundTicket> takeTicket() override
    {
        const std::optional<std::string> text = taken(0);
        if (!text)
            return std::nullopt;
        const std::vector<std::string> f = fields(*text);
        if (f.size() != 2)
            return std::nullopt;
        return RoundTicket{f[1], static_cast<uint32_t>(number(f[0]))};
    }
    void submit(const RoundTicket& ticket, const std::string& name, const std::string& replayFile) override
    {
        kobrlin_scores_submit(ticket.token.c_str(), name.c_str(), replayFile.data(),
                              static_cast<int>(replayFile.size()));
    }
    std::optional<SharedScoreReport> takeReport() override
    {
        const std::optional<std::string> text = taken(1);
        if (!text)
            return std::nullopt;
        const std::vector<std::string> f = fields(*text);
        SharedScoreReport report;
        report.news = f[0] == "accepted"  ? SharedScoreNews::accepted
                      : f[0] == "refused" ? SharedScoreNews::refused
                                          : SharedScoreNews::unreachable;
        if (f.size() == 4) {
            report.score = static_cast<int32_t>(number(f[1]));
            report.rank = number(f[2]);
            report.reason = f[3];
        }
        return report;
    }
    std::vector<SharedTableEntry> table() const override
    {
        std::vector<SharedTableEntry> rows;
        const std::string text = taken(2).value_or("");
        std::string_view rest = text;
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            const std::vector<std::string> f = fields(rest.substr(0, end));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            if (f.size() == 4)
                rows.push_back({f[2], static_cast<int32_t>(number(f[1])), f[3], number(f[0])});
        }
        return rows;
    }
};

} // namespace

// The page decides by its host, not by a setting: on any other host there is no shared table.
std::unique_ptr<SharedScores> openScoreServer(const std::string& /*scoresUrl*/)
{
    if (!kobrlin_scores_host())
        return nullptr;
    return std::make_unique<PageScores>();
}

} // namespace kobrlin::platform
