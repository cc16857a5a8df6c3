#pragma once
// Everything the game hears: the effects mixer with its copy lists and the music player,
// mixed into one output. Called from the window thread; the device pulls mixed audio
// from its own thread through AudioOutput.
#include "assets/Catalogue.h"

#include <memory>

namespace kobrlin::audio {

// The output device as the audio system sees it. The platform implements it on SDL;
// tests and the scenario runner use a null one. Implementations call back
// AudioSystem::mix from their own thread.
class AudioOutput; // defined by the audio code

class AudioSystem {
public:
    // output may be null: no device, the game is silent and says nothing.
    AudioSystem(const std::vector<Sound>& sounds, std::unique_ptr<AudioOutput> output);
    ~AudioSystem(); // tears the music down (joins the playback thread)

    // Starts one copy of the effect (index into the catalogue's sound list). Returns at once.
    void playSound(size_t soundIndex);
    // Music of "data/music.ogg" relative to the current directory. Return at once; report nothing.
    void startMusic();
    void stopMusic();
    // Effects are inaudible while the window is not the active one; the music is not.
    void setWindowActive(bool active);
    // FormClose: stop and join the playback thread.
    void teardown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kobrlin::audio
