// Ogg Vorbis input of any shape, through the music input's own file callbacks (the bytes sit
// in a memory file) and the player with a hand-pulled device: it must play, loop or give up,
// never read out of bounds, hang or leak.
#include "audio/AudioOutput.h"
#include "audio/Mixer.h"
#include "audio/MusicInput.h"
#include "audio/MusicPlayer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A file descriptor over the bytes, named by a path, as fopen wants it.
class MemoryFile {
public:
    MemoryFile(const uint8_t* data, size_t size) : fd_(memfd_create("music", 0))
    {
        if (fd_ < 0)
            std::abort();
        for (size_t done = 0; done < size;) {
            const ssize_t n = write(fd_, data + done, size - done);
            if (n <= 0)
                std::abort();
            done += static_cast<size_t>(n);
        }
    }
    ~MemoryFile() { close(fd_); }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

} // namespace

// libvorbisfile 1.3.7 itself loses 8 bytes on some damaged headers (a bare
// ov_open_callbacks + fclose shows it too); our own leaks are still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbisfile.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kobrlin::audio;
    const MemoryFile file(data, size);
    {
        MusicInput input(file.path());
        if (input.open()) {
            if (input.channels() < 1 || input.sampleRate() < 1)
                std::abort();
            std::vector<int16_t> block(4096);
            // Enough for a small track to come round a few times.
            for (int i = 0; i < 64; ++i) {
                const size_t n = input.read(block.data(), block.size());
                if (n % static_cast<size_t>(input.channels() > 0 ? input.channels() : 1) != 0 && input.isOpen())
                    std::abort();
                if (n == 0)
                    break;
            }
        }
    }
    Mixer mixer({});
    ManualOutput output;
    output.connect(&mixer);
    {
        MusicPlayer player(mixer, file.path(), false);
        std::vector<int16_t> out(4096 * 2);
        player.start();
        for (int i = 0; i < 8; ++i) {
            player.turn();
            output.pull(out.data(), 4096);
        }
        player.stop();
        // Nine queued blocks of the slowest music (8-bit-rate mono) drain in well under this.
        for (int i = 0; i < 400 && player.busy(); ++i) {
            player.turn();
            output.pull(out.data(), 4096);
        }
        if (player.busy())
            std::abort(); // a stop must end the playback
        player.teardown();
    }
    output.connect(nullptr);
    return 0;
}
