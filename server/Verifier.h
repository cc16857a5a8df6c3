#pragma once
// Plays submitted replays on a few threads of its own, each with its own checker, so that the
// HTTP threads stay free for tokens and tables while rounds are verified, and a round that takes
// too long is answered for without waiting for it. A checker cannot be stopped in the middle:
// a round over the time limit keeps its thread until it ends (the replay's length limits bound
// that), its result is dropped.
//
// Invariant: at most `queueLimit` rounds wait; more are refused at once (503).
// verify() is called from any thread.
#include "game/ReplayCheck.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kobrlin::scores {

// What one worker thread plays replays with; made on that thread.
using CheckFunction = std::function<ReplayResult(const Replay&)>;
using CheckerFactory = std::function<CheckFunction()>;

class Verifier {
public:
    Verifier(CheckerFactory factory, int threads, size_t queueLimit, std::chrono::milliseconds timeLimit);
    ~Verifier();
    Verifier(const Verifier&) = delete;
    Verifier& operator=(const Verifier&) = delete;

    // The checker's result. Throws ApiError: 422 with the checker's reason for a round that does
    // not verify, 422 for one over the time limit, 503 when too many rounds wait.
    ReplayResult verify(Replay replay);

private:
    struct Job;
    void work(CheckerFactory factory);

    std::chrono::milliseconds timeLimit_;
    size_t queueLimit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace kobrlin::scores
