// reference_decode MUSIC.ogg SECONDS OUT.raw: the first SECONDS of the track as the game should
// play them: libvorbisfile's 16-bit decode, every sample times 130/255 rounded to the nearest
// integer, written as headerless native-endian interleaved PCM. Prints "RATE CHANNELS".
// Decoded here with the library's own file opener and floating-point rounding, so that the
// game's callbacks and integer arithmetic are checked against something they do not share.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s MUSIC.ogg SECONDS OUT.raw\n", argv[0]);
        return 2;
    }
    OggVorbis_File vf;
    if (ov_fopen(argv[1], &vf) != 0) {
        std::fprintf(stderr, "%s: not an Ogg Vorbis file\n", argv[1]);
        return 1;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const int rate = static_cast<int>(info->rate);
    const int channels = info->channels;
    const size_t wanted = static_cast<size_t>(std::atof(argv[2]) * rate) * channels;

    std::vector<int16_t> pcm;
    pcm.reserve(wanted);
    int16_t block[4096];
    int section = 0;
    const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
    while (pcm.size() < wanted) {
        const long got = ov_read(&vf, reinterpret_cast<char*>(block), sizeof block, bigEndian, 2, 1, &section);
        if (got == OV_HOLE)
            continue;
        if (got <= 0)
            break; // end of the track (or a broken one): the caller sees a short reference
        for (long i = 0; i < got / 2; ++i)
            pcm.push_back(static_cast<int16_t>(std::lround(block[i] * 130.0 / 255.0)));
    }
    ov_clear(&vf);
    pcm.resize(std::min(pcm.size(), wanted) / channels * channels);

    FILE* out = std::fopen(argv[3], "wb");
    if (!out || std::fwrite(pcm.data(), sizeof(int16_t), pcm.size(), out) != pcm.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "%s: cannot write\n", argv[3]);
        return 1;
    }
    std::printf("%d %d\n", rate, channels);
    return 0;
}
