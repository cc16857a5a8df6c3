// match_pcm OUTPUT.raw REFERENCE.raw CHANNELS RATE MIN_SECONDS: does the recorded output play
// the reference? Both are headerless native-endian 16-bit interleaved PCM of CHANNELS.
//
// The output may open with silence (the device runs before the music starts) and end with
// silence (the music stops before the device closes). Between the two, every sample must equal
// the reference's within one unit, from the start of the track, for at least MIN_SECONDS of
// sound. A gap, a click, a skip or a different level anywhere in between fails.
// Prints where the music starts and how much of it matched; exit 0 on a match.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

bool readPcm(const char* path, size_t frameBytes, std::vector<int16_t>& samples)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::printf("FAIL: cannot read %s\n", path);
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() % frameBytes != 0) {
        std::printf("FAIL: %s holds %zu bytes, not whole %zu-byte frames\n", path, bytes.size(), frameBytes);
        return false;
    }
    samples.resize(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), bytes.size());
    return true;
}

// First frame holding any non-zero sample at or after from; the frame count when none does.
size_t firstSound(const std::vector<int16_t>& pcm, size_t channels, size_t from)
{
    for (size_t i = from * channels; i < pcm.size(); ++i)
        if (pcm[i] != 0)
            return i / channels;
    return pcm.size() / channels;
}

void printFrame(const char* label, const int16_t* frame, size_t channels)
{
    std::printf("  %s", label);
    for (size_t c = 0; c < channels; ++c)
        std::printf(" %d", frame[c]);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s OUTPUT.raw REFERENCE.raw CHANNELS RATE MIN_SECONDS\n", argv[0]);
        return 2;
    }
    const size_t channels = std::strtoul(argv[3], nullptr, 10);
    const double rate = std::atof(argv[4]);
    const double minSeconds = std::atof(argv[5]);
    if (channels == 0 || rate <= 0) {
        std::fprintf(stderr, "bad channel count or rate\n");
        return 2;
    }
    std::vector<int16_t> output;
    std::vector<int16_t> reference;
    if (!readPcm(argv[1], channels * 2, output) || !readPcm(argv[2], channels * 2, reference))
        return 1;
    const size_t outputFrames = output.size() / channels;
    const size_t referenceFrames = reference.size() / channels;

    const size_t outputStart = firstSound(output, channels, 0);
    const size_t referenceStart = firstSound(reference, channels, 0);
    std::printf("output: %zu frames (%.3f s); reference: %zu frames, first sound at frame %zu\n", outputFrames,
                outputFrames / rate, referenceFrames, referenceStart);
    if (outputStart == outputFrames) {
        std::printf("FAIL: the output is silent\n");
        return 1;
    }
    if (referenceStart == referenceFrames || outputStart < referenceStart) {
        std::printf("FAIL: the output sounds at frame %zu, before the track's first sound could reach it\n",
                    outputStart);
        return 1;
    }
    // Output frame offset + f plays reference frame f.
    const size_t offset = outputStart - referenceStart;
    std::printf("the track starts at output frame %zu (%.3f s)\n", offset, offset / rate);

    size_t matched = referenceStart;
    size_t exact = 0;
    for (; offset + matched < outputFrames; ++matched) {
        if (matched >= referenceFrames) {
            std::printf("FAIL: the reference is too short (%zu frames) for this output\n", referenceFrames);
            return 1;
        }
        const int16_t* got = &output[(offset + matched) * channels];
        const int16_t* want = &reference[matched * channels];
        bool same = true;
        bool near = true;
        for (size_t c = 0; c < channels; ++c) {
            same = same && got[c] == want[c];
            near = near && std::abs(got[c] - want[c]) <= 1;
        }
        if (!near)
            break;
        exact += same ? 1 : 0;
    }
    const size_t tailStart = offset + matched;
    const size_t tailSound = firstSound(output, channels, tailStart);
    const double soundSeconds = (matched - referenceStart) / rate;
    std::printf("%zu frames (%.3f s) of the track match, %zu of them exactly, the rest within one unit; "
                "%zu frames of silence follow\n",
                matched - referenceStart, soundSeconds, exact, outputFrames - tailStart);
    if (tailSound != outputFrames) {
        std::printf("FAIL: at %.3f s into the track (output frame %zu) the output leaves the reference:\n",
                    matched / rate, tailStart);
        printFrame("output:   ", &output[tailStart * channels], channels);
        printFrame("reference:", &reference[matched * channels], channels);
        std::printf("  sound comes again at output frame %zu\n", tailSound);
        return 1;
    }
    if (soundSeconds < minSeconds) {
        std::printf("FAIL: only %.3f s of the track were played, %.3f s needed\n", soundSeconds, minSeconds);
        return 1;
    }
    std::printf("PASS\n");
    return 0;
}
