// The score client's two workers beside the window thread: tokens, tables and rounds going at
// once, and exactly one report per round (ThreadSanitizer checks the sharing).
#include "app/ScoresClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace kobrlin {
namespace {

using namespace std::chrono_literals;

// Answers everything at once; each table differs from the last.
class BusyServer final : public ScoresTransport {
public:
    explicit BusyServer(std::atomic<int>& tables) : tables_(tables) {}
    HttpAnswer send(const std::string& method, const std::string& path, const std::string&, size_t) override
    {
        if (path == "/api/v1/tokens")
            return {201, R"({"token":"1.t","seed":7})"};
        if (method == "GET")
            return {200, R"([{"rank":1,"name":"Eva","score":)" + std::to_string(++tables_) + R"(,"date":"d"}])"};
        return {201, R"({"score":5,"rank":2})"};
    }

private:
    std::atomic<int>& tables_;
};

TEST(ScoresClientThreads, RoundsTokensAndTablesGoAtOnceWithOneReportPerRound)
{
    std::atomic<int> tables{0};
    ScoresClient::Timing timing;
    timing.retryDelay = 1ms;
    ScoresClient client([&] { return std::make_unique<BusyServer>(tables); }, timing);
    constexpr int kRounds = 200;
    int reports = 0;
    uint64_t lastRevision = 0;
    for (int i = 0; i < kRounds; ++i) {
        const RoundTicket ticket = client.takeTicket().value_or(RoundTicket{"1.t", 7});
        client.submit(ticket, "Eva", "kobrlin-replay 1\n");
        while (client.takeReport())
            ++reports;
        if (const uint64_t revision = client.tableRevision(); revision != lastRevision) {
            lastRevision = revision;
            EXPECT_EQ(client.table().size(), 1u);
        }
    }
    ASSERT_TRUE(client.waitIdle(30s));
    while (client.takeReport())
        ++reports;
    EXPECT_EQ(reports, kRounds);
    EXPECT_GT(client.tableRevision(), 0u);
}

} // namespace
} // namespace kobrlin
