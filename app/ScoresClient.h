#pragma once
// The game's side of the shared table: SharedScores over HTTP to a kobrlin-scores server, on
// two threads of its own: one sends finished rounds, the other keeps one round token ready
// (fetched ahead, so a round never waits for one), one token of the day's round, the shared top
// ten, the day's boards (today's and yesterday's) and the one replay asked for last
// (kMaxReplayBytes at most, within the transport's deadline), so that a server
// holding one request never holds back a round. A round whose answer was lost goes again as
// it was (the server answers a repeat with its first answer). Each submitted round gives
// exactly one report; an answer that breaks its form (app/ScoresAnswers.h) is refused and
// said once as a report of its own, never thrown. The window thread calls the SharedScores
// functions; the workers do all the I/O, through a ScoresTransport each (platform/).
#include "app/SharedScores.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace kobrlin {

// A scores_url setting is "http://host[:port]" or "https://host[:port]", a slash at most after it.
bool isScoresUrl(std::string_view url);
// The scores_url line of a settings.ini text, when it holds an address of that form.
std::optional<std::string> scoresUrlOf(std::string_view settingsText);

struct HttpAnswer {
    int status = 0; // 0: no answer (no connection, the deadline, too slow, cancelled)
    std::string body;
    bool tooLarge = false; // the answer went past the bytes asked for and was dropped
};

// One request at a time, from one worker thread; cancel() from any thread ends the one in
// flight and every later one. An implementation keeps to the limits its maker gives (a
// deadline for the whole request, a least speed) and never keeps more than `maxBytes` of an
// answer.
class ScoresTransport {
public:
    virtual ~ScoresTransport() = default;
    virtual HttpAnswer send(const std::string& method, const std::string& path, const std::string& body,
                            size_t maxBytes) = 0;
    virtual void cancel() {}
};

struct ScoresClientTiming {
    std::chrono::milliseconds retryDelay{1000}; // doubled after each failed try
    int tries = 3;
    std::chrono::minutes ticketLife{60}; // the server's tokens live 120 minutes by default
    std::chrono::milliseconds ticketRetry{30000};
};

class ScoresClient final : public SharedScores {
public:
    using Timing = ScoresClientTiming;
    // Made twice: one transport for the rounds, one for the tokens and the table.
    using TransportMaker = std::function<std::unique_ptr<ScoresTransport>()>;
    explicit ScoresClient(const TransportMaker& makeTransport, Timing timing = {});
    ~ScoresClient() override;
    ScoresClient(const ScoresClient&) = delete;
    ScoresClient& operator=(const ScoresClient&) = delete;

    std::optional<RoundTicket> takeTicket() override;
    void submit(const RoundTicket& ticket, const std::string& name, const std::string& replayFile) override;
    std::optional<SharedScoreReport> takeReport() override;
    std::vector<SharedTableEntry> table() const override;
    uint64_t tableRevision() const override;
    std::optional<RoundTicket> takeDailyTicket() override;
    std::optional<RoundTicket> dailyTicketInHand() const override;
    std::vector<DailyBoard> dailyBoards() const override;
    void setPlayerName(const std::string& name) override;
    void refreshTables() override;
    void askReplay(const std::string& id) override;
    std::optional<FetchedReplay> takeReplay() override;

    // For tests and the exit: true once the workers have nothing left to do (a ticket in hand
    // or none to be had for now, every round reported), false when `limit` passes first.
    bool waitIdle(std::chrono::milliseconds limit);

private:
    using Clock = std::chrono::steady_clock;
    void sendRounds();
    void fetchAhead();
    bool idle() const;
    // Waits `delay` unless the client is being destroyed; false then.
    bool pause(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds delay);
    void fetchTicket(std::unique_lock<std::mutex>& lock);
    void fetchTable(std::unique_lock<std::mutex>& lock);
    void fetchDailyTicket(std::unique_lock<std::mutex>& lock);
    void fetchBoards(std::unique_lock<std::mutex>& lock);
    bool dailyTicketDue() const;
    void fetchReplay(std::unique_lock<std::mutex>& lock);
    void send(std::unique_lock<std::mutex>& lock, const std::string& body);
    // A fetch's answer was refused: said once until a good one comes.
    void badFetch(std::string reason);

    std::unique_ptr<ScoresTransport> rounds_;
    std::unique_ptr<ScoresTransport> fetches_;
    Timing timing_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool stopping_ = false;
    bool sending_ = false;
    bool fetching_ = false;
    bool badFetchSaid_ = false;
    std::optional<RoundTicket> ticket_;
    Clock::time_point ticketAt_{};
    Clock::time_point nextTicketTry_{};
    bool tableWanted_ = true;
    // The day's token, kept ready as the other one is, and the day's boards.
    std::optional<RoundTicket> daily_;
    Clock::time_point dailyAt_{};
    Clock::time_point nextDailyTry_{};
    bool boardsWanted_ = true;
    std::string playerName_;
    std::vector<DailyBoard> boards_;
    std::deque<std::string> jobs_; // request bodies
    std::deque<SharedScoreReport> reports_;
    std::vector<SharedTableEntry> table_;
    std::optional<std::string> replayWanted_; // only the last asked for: the watcher waits for that one
    std::optional<FetchedReplay> replay_;
    uint64_t tableRevision_ = 0;
    std::thread roundsWorker_;
    std::thread fetchWorker_;
};

} // namespace kobrlin
