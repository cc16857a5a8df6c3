#include "audio/MusicInput.h"

#include <vorbis/vorbisfile.h>

#include "assets/DataFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <unistd.h>

namespace kobrlin::audio {

namespace {

size_t readCallback(void* buffer, size_t size, size_t count, void* source)
{
    return std::fread(buffer, size, count, static_cast<FILE*>(source));
}

int seekCallback(void* source, ogg_int64_t offset, int whence)
{
    return fseeko(static_cast<FILE*>(source), static_cast<off_t>(offset), whence);
}

int closeCallback(void* source)
{
    return std::fclose(static_cast<FILE*>(source));
}

long tellCallback(void* source)
{
    return static_cast<long>(ftello(static_cast<FILE*>(source)));
}

constexpr ov_callbacks kFileCallbacks{readCallback, seekCallback, closeCallback, tellCallback};

} // namespace

struct MusicInput::Decoder {
    OggVorbis_File file{};
    bool opened = false;
    ~Decoder()
    {
        if (opened)
            ov_clear(&file); // closes the FILE through closeCallback
    }
};

MusicInput::MusicInput(std::string path) : path_(std::move(path)) {}

MusicInput::~MusicInput()
{
    close();
}

bool MusicInput::open()
{
    close();
    // A FIFO, a device or a folder in the track's place is no track, and must not block.
    DataFileStatus status;
    const int fd = openDataFile(path_, status);
    if (fd < 0)
        return false;
    FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return false;
    }
    auto decoder = std::make_unique<Decoder>();
    if (ov_open_callbacks(file, &decoder->file, nullptr, 0, kFileCallbacks) != 0) {
        // On failure vorbisfile leaves the file to us and needs no ov_clear.
        std::fclose(file);
        return false;
    }
    decoder->opened = true;
    const vorbis_info* info = ov_info(&decoder->file, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        return false; // decoder's destructor closes the file
    }
    sampleRate_ = static_cast<int>(info->rate);
    channels_ = info->channels;
    decoder_ = std::move(decoder);
    decodedSinceOpen_ = 0;
    firstPass_.clear();
    firstPassClean_ = true;
    looped_ = 0;
    return true;
}

void MusicInput::close()
{
    decoder_.reset();
    firstPass_.clear();
    looped_ = 0;
    looping_ = false;
}

size_t MusicInput::readLooped(int16_t* out, size_t want)
{
    size_t got = 0;
    while (got < want) {
        const size_t n = std::min(want - got, firstPass_.size() - looped_);
        std::copy_n(firstPass_.data() + looped_, n, out + got);
        got += n;
        looped_ = (looped_ + n) % firstPass_.size();
    }
    return got;
}

bool MusicInput::reopenAtStart()
{
    const int rate = sampleRate_;
    const int channels = channels_;
    // A pass that decoded nothing would loop for ever: the input is unusable.
    if (decodedSinceOpen_ == 0 || !open())
        return false;
    if (sampleRate_ != rate || channels_ != channels) {
        close();
        return false;
    }
    return true;
}

size_t MusicInput::read(int16_t* out, size_t maxSamples)
{
    if (!decoder_)
        return 0;
    const size_t want = maxSamples - maxSamples % static_cast<size_t>(channels_);
    if (looping_)
        return readLooped(out, want);
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    auto* bytes = reinterpret_cast<char*>(out);
    size_t got = 0; // bytes
    while (got < want * 2) {
        int section = 0;
        const long n =
            ov_read(&decoder_->file, bytes + got, static_cast<int>(want * 2 - got), bigEndian, 2, 1, &section);
        if (n > 0) {
            // Keep the first pass while it is short enough to be looped from memory.
            if (firstPassClean_ && decodedSinceOpen_ + static_cast<size_t>(n) <= kMaxLoopedBytes) {
                const int16_t* from = out + got / 2;
                firstPass_.insert(firstPass_.end(), from, from + n / 2);
            } else if (firstPassClean_) {
                firstPassClean_ = false;
                std::vector<int16_t>().swap(firstPass_);
            }
            got += static_cast<size_t>(n);
            decodedSinceOpen_ += static_cast<size_t>(n);
            continue;
        }
        if (n == 0 && firstPassClean_ && !firstPass_.empty()) {
            // A whole pass of a very short track is in memory: reopening the file for every few
            // samples would cost a core, so it repeats from there.
            looping_ = true;
            return (got / 2) + readLooped(out + got / 2, want - got / 2);
        }
        firstPassClean_ = false;
        // End of the track (0) or a decoding error (< 0): start over, within this read.
        if (!reopenAtStart()) {
            close();
            break;
        }
    }
    return got / 2;
}

} // namespace kobrlin::audio
