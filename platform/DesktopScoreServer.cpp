/*
 * Passes the game's shared-score calls to one ScoresClient and prints the server's news to stderr
 * as reports and replays go by. openScoreServer is the way in: it checks the address, settles on a
 * certificate file and hands back the wrapper as a SharedScores. When KOBRLIN_SHARED_SCORES is
 * off, only a version of that function which returns null is built.
 */
#include "platform/ScoreServer.h"

#include "app/ScoresClient.h"

#include <cstdio>

#if KOBRLIN_SHARED_SCORES
#include "platform/CurlTransport.h"
#include "platform/SystemAuthorities.h"
#endif

namespace kobrlin::platform {

#if KOBRLIN_SHARED_SCORES

namespace {

// How long the game's exit waits for a round still on its way (the window is already gone).
constexpr std::chrono::milliseconds kExitWait{2000};

// The client, with the server's reasons on stderr (the player sees one short line only).
class ScoreServer final : public SharedScores {
public:
    // The lambda holds its own copies of both strings, so the client may call it after the
    // constructor's arguments are gone.
    ScoreServer(const std::string& url, const std::string& caFile)
        : client_([url, caFile] { return curlTransport(url, {}, caFile); })
    {
    }
    // This body runs before client_ is destroyed, so the wait happens while the client still
    // exists.
    ~ScoreServer() override { client_.waitIdle(kExitWait); }
    std::optional<RoundTicket> takeTicket() override { return client_.takeTicket(); }
    void submit(const RoundTicket& ticket, const std::string& name, const std::string& replayFile) override
    {
        client_.submit(ticket, name, replayFile);
    }
    std::optional<SharedScoreReport> takeReport() override
    {
        // The line is printed as the report passes through, so nothing is logged until the caller
        // polls. The report itself goes on unchanged.
        std::optional<SharedScoreReport> report = client_.takeReport();
        if (!report)
            return report;
        // The reasons are the client's own words or printable ASCII it checked.
        switch (report->news) {
        case SharedScoreNews::accepted:
            // The casts make the arguments match %d and %lld whatever integer types the fields
            // have.
            std::fprintf(stderr, "kobrlin: score server: round accepted, score %d, rank %lld\n", int(report->score),
                         static_cast<long long>(report->rank));
            break;
        case SharedScoreNews::refused:
            std::fprintf(stderr, "kobrlin: score server: round refused (%s)\n", report->reason.c_str());
            break;
        case SharedScoreNews::unreachable:
            std::fprintf(stderr, "kobrlin: score server: round not sent (%s)\n", report->reason.c_str());
            break;
        case SharedScoreNews::badAnswer:
            std::fprintf(stderr, "kobrlin: score server: %s, refused\n", report->reason.c_str());
            break;
        }
        return report;
    }
    std::vector<SharedTableEntry> table() const override { return client_.table(); }
    uint64_t tableRevision() const override { return client_.tableRevision(); }
    std::optional<RoundTicket> takeDailyTicket() override { return client_.takeDailyTicket(); }
    std::optional<RoundTicket> dailyTicketInHand() const override { return client_.dailyTicketInHand(); }
    std::vector<DailyBoard> dailyBoards() const override { return client_.dailyBoards(); }
    void setPlayerName(const std::string& name) override { client_.setPlayerName(name); }
    void refreshTables() override { client_.refreshTables(); }
    void askReplay(const std::string& id) override { client_.askReplay(id); }
    std::optional<FetchedReplay> takeReplay() override
    {
        std::optional<FetchedReplay> fetched = client_.takeReplay();
        // An empty `fetched` prints nothing. One without bytes is a failed fetch: it is logged,
        // then still returned so that the caller learns of it.
        if (fetched && !fetched->bytes)
            std::fprintf(stderr, "kobrlin: score server: no replay of round %s (%s)\n", fetched->id.c_str(),
                         fetched->reason.c_str());
        return fetched;
    }

private:
    ScoresClient client_;
};

} // namespace

std::unique_ptr<SharedScores> openScoreServer(const std::string& scoresUrl, const std::string& caFile)
{
    // An empty address is an ordinary choice, so it leaves before the check below, which would
    // complain about it.
    if (scoresUrl.empty())
        return nullptr;
    if (!isScoresUrl(scoresUrl)) {
        std::fprintf(stderr, "kobrlin: settings: scores_url is not http://host[:port] or https://host[:port]; "
                             "no shared high scores\n");
        return nullptr;
    }
    // A caFile from the caller replaces the system's file; the two are not combined.
    return std::make_unique<ScoreServer>(scoresUrl, caFile.empty() ? systemAuthoritiesFile() : caFile);
}

#else

std::unique_ptr<SharedScores> openScoreServer(const std::string& scoresUrl, const std::string& /*caFile*/)
{
    // The address is not checked for its form here: whatever is set gets the same note.
    if (!scoresUrl.empty())
        std::fprintf(stderr, "kobrlin: settings: this build has no score server client; scores_url is ignored\n");
    return nullptr;
}

#endif

} // namespace kobrlin::platform
