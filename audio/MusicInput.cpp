#include "audio/MusicInput.h"

#include <vorbis/vorbisfile.h>

#include <bit>
#include <cerrno>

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
    FILE* file = std::fopen(path_.c_str(), "rb");
    if (!file)
        return false;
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
    return true;
}

void MusicInput::close()
{
    decoder_.reset();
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
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    auto* bytes = reinterpret_cast<char*>(out);
    size_t got = 0; // bytes
    while (got < want * 2) {
        int section = 0;
        const long n =
            ov_read(&decoder_->file, bytes + got, static_cast<int>(want * 2 - got), bigEndian, 2, 1, &section);
        if (n > 0) {
            got += static_cast<size_t>(n);
            decodedSinceOpen_ += static_cast<size_t>(n);
            continue;
        }
        // End of the track (0) or a decoding error (< 0): start over, within this read.
        if (!reopenAtStart()) {
            close();
            break;
        }
    }
    return got / 2;
}

} // namespace kobrlin::audio
