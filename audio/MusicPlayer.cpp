/*
 * Carries music from the file to the mixer in a fixed set of blocks: a turn takes back the
 * finished ones, fills free ones from the input, scales their samples and queues them in the
 * stream. start() and stop() leave a wish in an atomic flag, and the next turn acts on it. A stop
 * ends the refilling and lets the queue play out before stream and input close; a start during
 * playback closes both first and begins anew.
 */
#include "audio/MusicPlayer.h"

#include "audio/SampleConvert.h"
#include "base/ThreadSleep.h"

#include <pthread.h>
#include <time.h>

namespace kobrlin::audio {

MusicPlayer::MusicPlayer(Mixer& mixer, std::string path, bool ownThread)
    : mixer_(mixer), stream_(mixer.music()), input_(std::move(path)), ownThread_(ownThread),
      blocks_(std::make_unique<MusicBlock[]>(kMaxQueuedBlocks))
{
    free_.reserve(kMaxQueuedBlocks);
    for (size_t i = 0; i < kMaxQueuedBlocks; ++i)
        free_.push_back(&blocks_[i]);
}

MusicPlayer::~MusicPlayer()
{
    teardown();
}

void MusicPlayer::start()
{
    if (state() == MusicState::ended)
        return;
    // The old stop is cleared before the start is raised: the other way round, a turn in between
    // could take both and stop the new playback at once. A stop made while idle stays pending
    // until here.
    stopRequested_.store(false);
    startRequested_.store(true);
    // The thread is parked until the first start: it is created here.
    if (ownThread_ && !thread_.joinable())
        thread_ = std::thread([this] { run(); });
}

void MusicPlayer::stop()
{
    startRequested_.store(false);
    stopRequested_.store(true);
}

void MusicPlayer::teardown()
{
    if (state() == MusicState::ended)
        return;
    if (thread_.joinable()) {
        quit_.store(true);
        thread_.join(); // the thread cleared quit_ on its way out
    }
    // With the thread joined, its free list and input can be touched from this thread.
    endPlayback();
    state_.store(MusicState::ended, std::memory_order_release);
}

std::chrono::nanoseconds MusicPlayer::threadCpuTime()
{
    clockid_t clock;
    timespec ts{};
    if (!thread_.joinable() || pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &ts) != 0)
        return std::chrono::nanoseconds{0};
    return std::chrono::seconds{ts.tv_sec} + std::chrono::nanoseconds{ts.tv_nsec};
}

void MusicPlayer::run()
{
    while (!quit_.load()) {
        sleepFor(kTurn);
        if (quit_.load())
            break;
        turn();
    }
    quit_.store(false);
}

void MusicPlayer::turn(size_t maxNewBlocks)
{
    try {
        if (startRequested_.exchange(false)) {
            endPlayback();
            beginPlayback();
        }
        if (!busy())
            return;
        if (stopRequested_.exchange(false))
            stopping_ = true;
        if (!stopping_) {
            reclaimFinished();
            if (!topUp(maxNewBlocks))
                stopping_ = true;
        }
        if (stopping_) {
            reclaimFinished();
            // With the device gone nothing would ever drain: let it go at once.
            if (stream_.queuedCount() == 0 || !mixer_.deviceRunning())
                endPlayback();
            else
                state_.store(MusicState::stopping, std::memory_order_release);
        }
    } catch (...) {
        endPlayback();
    }
}

void MusicPlayer::beginPlayback()
{
    if (!input_.open())
        return; // no music and no message; the next start tries again
    stream_.open(input_.sampleRate(), input_.channels());
    stopping_ = false;
    busy_.store(true, std::memory_order_release);
    state_.store(MusicState::playing, std::memory_order_release);
}

void MusicPlayer::endPlayback()
{
    // The stream closes first, since that turns its queued blocks into finished ones, which the
    // next line brings back to free_.
    stream_.close();
    reclaimFinished();
    input_.close();
    stopping_ = false;
    if (busy_.exchange(false))
        state_.store(MusicState::idle, std::memory_order_release);
}

void MusicPlayer::reclaimFinished()
{
    while (MusicBlock* block = stream_.takeFinished())
        free_.push_back(block);
}

bool MusicPlayer::topUp(size_t maxNewBlocks)
{
    for (size_t added = 0; added < maxNewBlocks && stream_.queuedCount() < kMaxQueuedBlocks && !free_.empty();
         ++added) {
        // The block stays in free_ until the read has delivered, so a read that fails or throws
        // loses no block.
        MusicBlock* block = free_.back();
        const size_t n = input_.read(block->samples.data(), block->samples.size());
        if (n == 0)
            return false;
        for (size_t i = 0; i < n; ++i)
            block->samples[i] = scaleMusicSample(block->samples[i]);
        block->sampleCount = n;
        free_.pop_back();
        // At most nine blocks exist, below the stream's capacity of 16, so queue() has room for
        // this one.
        stream_.queue(block);
    }
    return true;
}

} // namespace kobrlin::audio
