#pragma once
// The music switch of the head-up row: two pictures, one over the other, the top one showing
// what a click does. The music starts at the first activation and from then on follows the
// switch (a click or the M key). Window thread only.
#include "app/Ports.h"
#include "audio/AudioSystem.h"
#include "ui/Controls.h"

namespace kobrlin {

class MusicSwitch {
public:
    // audio may be null: the switch still turns and reports, nothing plays.
    MusicSwitch(ui::ControlTree& controls, Services& services, audio::AudioSystem* audio)
        : controls_(controls), services_(services), audio_(audio)
    {
    }

    // zvukon, the switch showing the music on, was clicked: the music stops.
    void turnOff();
    // zvukoff was clicked: the music starts from its beginning.
    void turnOn();
    bool on() const { return controls_[ui::ControlId::musicOffButton].visible; }
    // The switch as the player left it in an earlier run; before FormActivate.
    void setRemembered(bool on);
    // FormActivate: the music starts, unless the switch stands off.
    void start();

private:
    ui::ControlTree& controls_;
    Services& services_;
    audio::AudioSystem* audio_;
};

} // namespace kobrlin
