/*
 * Hands replays from calling threads to a fixed set of worker threads and makes each caller wait a
 * limited time for its result. verify() puts a Job in the queue and sleeps on the job's own
 * condition; work() takes jobs from the front, marks them started, plays them and marks them
 * finished. mutex_ guards the queue and the stop flag, each job's mutex guards its progress and
 * result, and no thread holds both at once.
 */
#include "server/Verifier.h"

#include "base/GameError.h"
#include "server/ApiError.h"

#include <optional>

namespace kobrlin::scores {

namespace {

// How long a round may wait for a free thread before the client is told to come back.
constexpr std::chrono::seconds kMaxQueueWait{5};

} // namespace

// Shared by the caller and the worker: a caller that gives up leaves while the worker may still be
// playing, and the last of the two frees it.
struct Verifier::Job {
    Replay replay;
    std::mutex mutex;
    std::condition_variable done;
    std::optional<std::chrono::steady_clock::time_point> started;
    bool finished = false;
    ReplayResult result;
    std::optional<std::string> error; // the checker's reason when it refused the round
};

Verifier::Verifier(CheckerFactory factory, int threads, size_t queueLimit, std::chrono::milliseconds timeLimit)
    : timeLimit_(timeLimit), queueLimit_(queueLimit)
{
    for (int i = 0; i < std::max(1, threads); ++i)
        threads_.emplace_back([this, factory] { work(factory); });
}

// Workers finish the round they are playing, then see the flag before they look at the queue, so
// rounds still waiting are not played.
Verifier::~Verifier()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

ReplayResult Verifier::verify(Replay replay)
{
    auto job = std::make_shared<Job>();
    job->replay = std::move(replay);
    const auto queued = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        // Only waiting rounds count, since a worker removes a job before playing it. With a limit
        // of 0 every round is refused.
        if (queue_.size() >= queueLimit_)
            throw ApiError(503, "too many rounds waiting to be verified, try again");
        queue_.push_back(job);
    }
    wake_.notify_one();

    std::unique_lock lock(job->mutex);
    for (;;) {
        if (job->finished)
            break;
        // The wait has two stages: 5 seconds for a thread, then the time limit counted from the
        // start, so time in the queue does not count against the round. If the job starts just as
        // the first deadline passes, neither test below holds and the loop goes on with the new
        // deadline.
        const auto deadline = job->started ? *job->started + timeLimit_ : queued + kMaxQueueWait;
        if (job->done.wait_until(lock, deadline) == std::cv_status::timeout && !job->finished) {
            if (job->started && std::chrono::steady_clock::now() >= *job->started + timeLimit_)
                throw ApiError(422, "round took over " + std::to_string(timeLimit_.count()) + " ms to verify");
            if (!job->started && std::chrono::steady_clock::now() >= queued + kMaxQueueWait) {
                // Not started: take it back so no thread plays it for nobody.
                lock.unlock();
                // The job's lock is released first so that the two mutexes are never held
                // together. A worker may have taken the job in between; then the search finds
                // nothing and the result is dropped.
                std::lock_guard queueLock(mutex_);
                for (auto it = queue_.begin(); it != queue_.end(); ++it)
                    if (*it == job) {
                        queue_.erase(it);
                        break;
                    }
                throw ApiError(503, "the server is busy verifying rounds, try again");
            }
        }
    }
    if (job->error)
        throw ApiError(422, "round does not verify: " + *job->error);
    return job->result;
}

void Verifier::work(CheckerFactory factory)
{
    CheckFunction check = factory();
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            job = queue_.front();
            queue_.pop_front();
        }
        {
            std::lock_guard lock(job->mutex);
            job->started = std::chrono::steady_clock::now();
        }
        job->done.notify_all();
        ReplayResult result;
        std::optional<std::string> error;
        // An exception leaving a thread's function would end the process, so it becomes the job's
        // error and the worker goes on to the next round.
        try {
            result = check(job->replay);
        } catch (const GameError& e) {
            error = e.what();
        } catch (const std::exception& e) {
            error = std::string("checker failed: ") + e.what();
        }
        {
            std::lock_guard lock(job->mutex);
            job->result = result;
            job->error = std::move(error);
            job->finished = true;
        }
        job->done.notify_all();
    }
}

} // namespace kobrlin::scores
