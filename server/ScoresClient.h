#pragma once
// The game's side of the shared table: SharedScores over HTTP to a kobrlin-scores server,
// on a thread of its own. It keeps one round token ready (fetched ahead, so a round never
// waits for one), sends finished rounds (the same body again when the network failed: the
// server answers a repeat with its first answer, so nothing is stored twice), and keeps the
// shared top ten. Each submitted round gives exactly one report. The window thread calls the
// SharedScores functions; the worker does all the I/O.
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

namespace kobrlin::scores {

// A scores_url setting is "http://host[:port]" or "https://host[:port]", a slash at most after it.
bool isScoresUrl(std::string_view url);
// The scores_url line of a settings.ini text, when it holds an address of that form.
std::optional<std::string> scoresUrlOf(std::string_view settingsText);

struct HttpAnswer {
    int status = 0; // 0: no answer
    std::string body;
};

// One request at a time, from the worker thread; cancel() from any thread ends the one in flight.
class Transport {
public:
    virtual ~Transport() = default;
    virtual HttpAnswer send(const std::string& method, const std::string& path, const std::string& body) = 0;
    virtual void cancel() {}
};

// cpp-httplib, keep-alive, short timeouts (3 s to connect, 10 s for an answer).
std::unique_ptr<Transport> httpTransport(const std::string& url);

struct ScoresClientTiming {
    std::chrono::milliseconds retryDelay{1000}; // doubled after each failed try
    int tries = 3;
    std::chrono::minutes ticketLife{60}; // the server's tokens live 120 minutes by default
    std::chrono::milliseconds ticketRetry{30000};
};

class ScoresClient final : public SharedScores {
public:
    using Timing = ScoresClientTiming;
    explicit ScoresClient(std::unique_ptr<Transport> transport, Timing timing = {});
    ~ScoresClient() override;
    ScoresClient(const ScoresClient&) = delete;
    ScoresClient& operator=(const ScoresClient&) = delete;

    std::optional<RoundTicket> takeTicket() override;
    void submit(const RoundTicket& ticket, const std::string& name, const std::string& replayFile) override;
    std::optional<SharedScoreReport> takeReport() override;
    std::vector<SharedTableEntry> table() const override;

    // For tests and the exit: true once the worker has nothing left to do (a ticket in hand or
    // none to be had for now, every round reported), false when `limit` passes first.
    bool waitIdle(std::chrono::milliseconds limit);

private:
    struct Job {
        std::string body;
    };
    using Clock = std::chrono::steady_clock;
    void work();
    bool idle() const;
    // Waits `delay` unless the client is being destroyed; false then.
    bool pause(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds delay);
    void fetchTicket(std::unique_lock<std::mutex>& lock);
    void fetchTable(std::unique_lock<std::mutex>& lock);
    void send(std::unique_lock<std::mutex>& lock, Job job);

    std::unique_ptr<Transport> transport_;
    Timing timing_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool stopping_ = false;
    bool busy_ = false;
    std::optional<RoundTicket> ticket_;
    Clock::time_point ticketAt_{};
    Clock::time_point nextTicketTry_{};
    bool tableWanted_ = true;
    std::deque<Job> jobs_;
    std::deque<SharedScoreReport> reports_;
    std::vector<SharedTableEntry> table_;
    std::thread worker_;
};

// What the desktop game starts with: a client for the settings' scores_url, or nothing (the
// shared table is off by default).
std::unique_ptr<SharedScores> sharedScoresFor(std::string_view settingsText);

} // namespace kobrlin::scores
