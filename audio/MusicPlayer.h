#pragma once
// The music player: streams the music file in an endless loop into the mixer's music
// stream, keeping at most nine 8192-byte blocks queued, each sample at 130/255 of its level.
//
// Threads: start(), stop() and teardown() on the window thread, returning at once (teardown
// joins). Decoding and every file operation run on the playback thread, one turn every 6 ms,
// or, without a thread (the browser has none to give; tests), on whoever calls turn(): there a
// turn decodes at most the blocks asked for, so that one frame pays for one small slice. Shared
// between them: the atomic flags below, and
// the block counts inside MusicStream. A start always plays from the track's beginning; one
// that arrives while a stop drains drops the queued blocks. Failures end the playback
// silently; the next start tries again.
#include "audio/Mixer.h"
#include "audio/MusicInput.h"
#include "base/DataPaths.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kobrlin::audio {

enum class MusicState { parked, playing, stopping, idle, ended };

class MusicPlayer {
public:
    static constexpr size_t kMaxQueuedBlocks = 9;
    static constexpr std::chrono::milliseconds kTurn{6};

    // ownThread false: no playback thread, the owner calls turn().
    MusicPlayer(Mixer& mixer, std::string path = data::kMusicPath, bool ownThread = true);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    void start();
    void stop();
    // Sets quit; the playback thread clears it as its last act; then joins and closes all.
    void teardown();

    // One playback step: tops the queue up by at most maxNewBlocks blocks.
    void turn(size_t maxNewBlocks = kMaxQueuedBlocks);

    MusicState state() const { return state_.load(std::memory_order_acquire); }
    bool busy() const { return busy_.load(std::memory_order_acquire); }
    // CPU time the playback thread has used so far (zero before it exists); window thread.
    std::chrono::nanoseconds threadCpuTime();

private:
    void run();
    void beginPlayback();
    void endPlayback(); // closes the stream (dropping its blocks) and the input
    void reclaimFinished();
    bool topUp(size_t maxNewBlocks); // false when the input gave nothing

    Mixer& mixer_;
    MusicStream& stream_;
    MusicInput input_;
    bool ownThread_;
    std::unique_ptr<MusicBlock[]> blocks_;
    std::vector<MusicBlock*> free_; // playback thread
    bool stopping_ = false;         // playback thread

    std::atomic<bool> startRequested_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> quit_{false};
    std::atomic<bool> busy_{false};
    std::atomic<MusicState> state_{MusicState::parked};
    std::thread thread_; // window thread
};

} // namespace kobrlin::audio
