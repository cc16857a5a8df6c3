/*
 * Owns the mixer, the music player and the output, and mostly forwards calls to them, while the
 * output pulls audio straight from the mixer. The mixer is built in either case; without an output
 * there is no player and no device starts the mixer, so playSound returns without effect.
 */
#include "audio/AudioSystem.h"

#include "audio/Mixer.h"
#include "audio/MusicPlayer.h"

namespace kobrlin::audio {

AudioSystem::AudioSystem(const std::vector<Sound>& sounds, std::unique_ptr<AudioOutput> output, std::string musicPath,
                         MusicDecoding decoding)
    : mixer_(std::make_unique<Mixer>(sounds)), output_(std::move(output)), decoding_(decoding)
{
    if (!output_)
        return;
    player_ = std::make_unique<MusicPlayer>(*mixer_, std::move(musicPath), decoding == MusicDecoding::ownThread);
    // Comes last, because the output may start pulling as soon as it has the sink.
    output_->connect(mixer_.get());
}

AudioSystem::~AudioSystem()
{
    teardown();
}

void AudioSystem::soundsArrived(const std::vector<Sound>& sounds)
{
    mixer_->soundsArrived(sounds);
}

void AudioSystem::playSound(size_t soundIndex)
{
    mixer_->playSound(soundIndex);
}

void AudioSystem::startMusic()
{
    if (player_)
        player_->start();
}

void AudioSystem::stopMusic()
{
    if (player_)
        player_->stop();
}

void AudioSystem::decodeMusicSlice()
{
    if (player_ && decoding_ == MusicDecoding::callerSlices)
        player_->turn(1);
}

void AudioSystem::setVolumes(int music, int effects)
{
    mixer_->setVolumes(music, effects);
}

void AudioSystem::setWindowActive(bool active)
{
    mixer_->setWindowActive(active);
}

void AudioSystem::teardown()
{
    if (player_)
        player_->teardown();
    if (output_) {
        // Once this returns no render is running, so the mixer can be stopped below.
        output_->connect(nullptr);
        output_.reset();
        mixer_->deviceStopped(); // later effects find no device and start nothing
    }
}

} // namespace kobrlin::audio
