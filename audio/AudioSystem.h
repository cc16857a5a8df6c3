#pragma once
// Everything the game hears: the effects mixer with its copy lists and the music player,
// mixed into one output. Called from the window thread; the device pulls mixed audio from
// its own thread through AudioOutput, and the music decodes on its playback thread, or, where
// there are no threads (the browser), in one small slice per decodeMusicSlice() call.
// Without an output the game is silent and nothing is reported.
#include "assets/Catalogue.h"
#include "audio/AudioOutput.h"
#include "base/DataPaths.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kobrlin::audio {

class Mixer;
class MusicPlayer;

enum class MusicDecoding { ownThread, callerSlices };

class AudioSystem {
public:
    // output may be null: no device, the game is silent and says nothing.
    AudioSystem(const std::vector<Sound>& sounds, std::unique_ptr<AudioOutput> output,
                std::string musicPath = data::kMusicPath, MusicDecoding decoding = MusicDecoding::ownThread);
    ~AudioSystem(); // tears down as teardown() does
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The catalogue's effects that came after start-up (Mixer::soundsArrived).
    void soundsArrived(const std::vector<Sound>& sounds);
    // Starts one copy of the effect (index into the catalogue's sound list). Returns at once.
    void playSound(size_t soundIndex);
    // The music file relative to the current directory, always from its
    // beginning. Both return at once and report nothing.
    void startMusic();
    void stopMusic();
    // callerSlices only, once per frame: decodes at most one music block (about 46 ms of a
    // 44.1 kHz stereo track, far less than a frame's time to decode).
    void decodeMusicSlice();
    // The player's volumes of the music and the effects, 0 (off) to kVolumeSteps (full).
    void setVolumes(int music, int effects);
    // Effects are inaudible while the window is not the active one; the music is not.
    void setWindowActive(bool active);
    // close: ends and joins the playback thread, then detaches the output.
    void teardown();

    Mixer& mixer() { return *mixer_; }
    MusicPlayer* musicPlayer() { return player_.get(); } // null without an output

private:
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<MusicPlayer> player_;
    std::unique_ptr<AudioOutput> output_;
    MusicDecoding decoding_;
};

} // namespace kobrlin::audio
