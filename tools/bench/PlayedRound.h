#pragma once
// A played round's effects mixed with its music through the real mixer, as the runner logged
// the round (tests/scenarios/round_times_out.expected): the benchmark reports what the limiter
// did to it, a unit test holds it to nothing. Reads files; any one thread.
#include "assets/Catalogue.h"
#include "audio/AudioOutput.h"
#include "audio/Mixer.h"
#include "audio/MusicInput.h"
#include "audio/SampleConvert.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kobrlin::audio::playedround {

constexpr int kRate = 44100;
constexpr size_t kPeriodFrames = 441; // 10 ms

struct Event {
    size_t frame;
    size_t sound; // index into the sounds mixed
};

struct Round {
    std::vector<Event> events;
    size_t endFrame = 0; // the round's end, and two seconds for the last effects to ring out
    size_t heartbeats = 0;
};

inline Round readRound(const std::string& root, const std::vector<Sound>& sounds)
{
    Round round;
    std::ifstream log(root + "/tests/scenarios/round_times_out.expected");
    for (std::string line; std::getline(log, line);) {
        std::istringstream in(line);
        size_t ms = 0;
        std::string kind;
        std::string name;
        in >> ms >> kind >> name;
        round.endFrame = std::max(round.endFrame, ms * kRate / 1000);
        if (kind != "sound")
            continue;
        round.heartbeats += name == "tep" ? 1 : 0;
        for (size_t i = 0; i < sounds.size(); ++i)
            if (sounds[i].name == name)
                round.events.push_back({ms * kRate / 1000, i});
    }
    round.endFrame += 2 * kRate;
    return round;
}

// The music at the game's level, from an opened 44.1 kHz stereo input: the round and the
// blocks the stream holds ahead of it.
inline std::vector<int16_t> readMusic(MusicInput& input, size_t endFrame)
{
    std::vector<int16_t> music(endFrame * 2 + (MusicStream::kCapacity + 1) * MusicBlock::kBytes / 2);
    input.read(music.data(), music.size());
    for (int16_t& s : music)
        s = scaleMusicSample(s);
    return music;
}

struct Mix {
    std::vector<int64_t> sum; // music and effects added plainly
    std::vector<int16_t> out; // what the mixer gave, 10 ms at a time
};

inline Mix mixRound(const std::vector<Sound>& sounds, const Round& round, const std::vector<int16_t>& music)
{
    Mixer mixer(sounds);
    ManualOutput output({kRate, 2});
    output.connect(&mixer);
    MusicStream& stream = mixer.music();
    stream.open(kRate, 2);
    std::array<MusicBlock, MusicStream::kCapacity> blocks{};
    size_t musicQueued = 0;
    auto queueFree = [&](MusicBlock* block) {
        const size_t n = block->samples.size();
        std::copy_n(music.begin() + static_cast<ptrdiff_t>(musicQueued), n, block->samples.begin());
        block->sampleCount = n;
        musicQueued += n;
        stream.queue(block);
    };
    for (MusicBlock& block : blocks)
        queueFree(&block);

    Mix mix{{music.begin(), music.begin() + static_cast<ptrdiff_t>(round.endFrame * 2)},
            std::vector<int16_t>(round.endFrame * 2)};
    size_t next = 0;
    for (size_t frame = 0; frame + kPeriodFrames <= round.endFrame; frame += kPeriodFrames) {
        for (; next < round.events.size() && round.events[next].frame < frame + kPeriodFrames; ++next) {
            mixer.playSound(round.events[next].sound);
            const std::vector<int16_t>& wave = mixer.converted(round.events[next].sound);
            for (size_t j = 0; j < wave.size() && frame * 2 + j < mix.sum.size(); ++j)
                mix.sum[frame * 2 + j] += wave[j];
        }
        output.pull(mix.out.data() + frame * 2, kPeriodFrames);
        while (MusicBlock* block = stream.takeFinished())
            queueFree(block);
    }
    output.connect(nullptr);
    return mix;
}

} // namespace kobrlin::audio::playedround
