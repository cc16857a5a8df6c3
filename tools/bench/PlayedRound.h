#pragma once
// A played round's effects mixed with its music through the real mixer, as the runner logged
// the round (tests/scenarios/round_times_out.expected): the benchmark reports what the limiter
// did to it and how far each effect stands out over the music, a unit test holds the limiter
// to nothing and the effects to the level games mix them at. Reads files; any one thread.
#include "assets/Catalogue.h"
#include "audio/AudioOutput.h"
#include "audio/Mixer.h"
#include "audio/MusicInput.h"
#include "audio/SampleConvert.h"
#include "tools/bench/Loudness.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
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

// Every effect but the interface's blips, alone, at `places` moments of the music 2.5 s apart
// in turn: each take of each effect meets several parts of the tune.
inline Round spreadRound(const std::vector<Sound>& sounds, size_t places)
{
    Round round;
    size_t slot = 0;
    for (size_t p = 0; p < places; ++p)
        for (size_t i = 0; i < sounds.size(); ++i)
            if (sounds[i].ducksMusic)
                round.events.push_back({(1 + 5 * slot++) * kRate / 2, i});
    round.endFrame = (1 + 5 * slot) * kRate / 2 + 2 * kRate;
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
    std::vector<int16_t> out;               // what the mixer gave, 10 ms at a time
    std::vector<int64_t> effects;           // the takes the mixer started, added plainly
    std::vector<Limiter::Activity> limiter; // what the limiter did, one entry per 10 ms
    std::vector<size_t> eventFrames;        // the length of the take each event started
};

inline Mix mixRound(const std::vector<Sound>& sounds, const Round& round, const std::vector<int16_t>& music,
                    int musicVolume = kVolumeSteps)
{
    Mixer mixer(sounds);
    mixer.setVolumes(musicVolume, kVolumeSteps);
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

    Mix mix{std::vector<int16_t>(round.endFrame * 2), std::vector<int64_t>(round.endFrame * 2), {}, {}};
    mixer.takeLimiterActivity();
    size_t next = 0;
    for (size_t frame = 0; frame + kPeriodFrames <= round.endFrame; frame += kPeriodFrames) {
        for (; next < round.events.size() && round.events[next].frame < frame + kPeriodFrames; ++next) {
            const size_t sound = round.events[next].sound;
            const std::vector<int16_t>& wave = mixer.converted(sound, mixer.nextTake(sound));
            mixer.playSound(sound);
            mix.eventFrames.push_back(wave.size() / 2);
            for (size_t j = 0; j < wave.size() && frame * 2 + j < mix.effects.size(); ++j)
                mix.effects[frame * 2 + j] += wave[j];
        }
        output.pull(mix.out.data() + frame * 2, kPeriodFrames);
        mix.limiter.push_back(mixer.takeLimiterActivity());
        while (MusicBlock* block = stream.takeFinished())
            queueFree(block);
    }
    output.connect(nullptr);
    return mix;
}

// How far each effect of the round stands out over the music at its loudest moment: the
// median over its plays of its momentary loudness (400 ms) where it is loudest, less the
// music's loudness over all the blocks the effect sounded in, as the mixer let it through.
// Needs a mix the limiter left alone (the music is what is left of the output when the
// effects are taken away).
struct OverTheMusic {
    size_t sound;
    double full;  // LU
    double small; // LU, through a small speaker
    size_t plays;
};

inline std::vector<OverTheMusic> effectsOverTheMusic(const Round& round, const Mix& mix)
{
    std::vector<int64_t> heard(mix.out.size());
    for (size_t j = 0; j < heard.size(); ++j)
        heard[j] = mix.out[j] - mix.effects[j];
    const std::vector<double> effects[2] = {loudness::stepPowers(mix.effects, kRate, false),
                                            loudness::stepPowers(mix.effects, kRate, true)};
    const std::vector<double> music[2] = {loudness::stepPowers(heard, kRate, false),
                                          loudness::stepPowers(heard, kRate, true)};
    struct Plays {
        std::vector<double> loudest[2];
        double musicPower[2] = {0, 0};
        size_t musicSteps = 0;
    };
    std::map<size_t, Plays> bySound;
    const size_t step = kRate / 10;
    for (size_t e = 0; e < round.events.size(); ++e) {
        Plays& plays = bySound[round.events[e].sound];
        const size_t first = round.events[e].frame / step;
        const size_t steps = std::max<size_t>(1, mix.eventFrames[e] / step);
        // Every whole block within the take, or the one it starts when it is shorter than a block.
        const size_t blocks = std::max<size_t>(1, steps - std::min<size_t>(3, steps));
        for (int s = 0; s < 2; ++s) {
            double loudest = -200;
            for (size_t i = first; i < first + blocks && i + 4 <= effects[s].size(); ++i)
                loudest = std::max(loudest, loudness::momentary(effects[s], i));
            plays.loudest[s].push_back(loudest);
            for (size_t i = first; i < first + steps && i < music[s].size(); ++i)
                plays.musicPower[s] += music[s][i];
        }
        plays.musicSteps += steps;
    }
    std::vector<OverTheMusic> result;
    for (auto& [sound, plays] : bySound) {
        double over[2];
        for (int s = 0; s < 2; ++s) {
            std::vector<double>& l = plays.loudest[s];
            std::sort(l.begin(), l.end());
            const double median = l.size() % 2 ? l[l.size() / 2] : (l[l.size() / 2 - 1] + l[l.size() / 2]) / 2;
            over[s] = median - (-0.691 + 10 * std::log10(plays.musicPower[s] / plays.musicSteps + 1e-20));
        }
        result.push_back({sound, over[0], over[1], plays.loudest[0].size()});
    }
    return result;
}

} // namespace kobrlin::audio::playedround
