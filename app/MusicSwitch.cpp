/*
 * The switch has no flag of its own: its state is which of two buttons shows, and each change
 * shows one and hides the other.
 */
#include "app/MusicSwitch.h"

namespace kobrlin {

void MusicSwitch::turnOff()
{
    controls_.setVisible(ui::ControlId::musicOffButton, false);
    controls_.setVisible(ui::ControlId::musicOnButton, true);
    services_.musicSwitched(false);
    services_.musicRequested(false);
    if (audio_)
        audio_->stopMusic();
}

void MusicSwitch::setRemembered(bool on)
{
    // Changes the pictures only; nothing is reported or played until start reads them.
    controls_.setVisible(ui::ControlId::musicOffButton, on);
    controls_.setVisible(ui::ControlId::musicOnButton, !on);
}

void MusicSwitch::turnOn()
{
    controls_.setVisible(ui::ControlId::musicOnButton, false);
    controls_.setVisible(ui::ControlId::musicOffButton, true);
    services_.musicSwitched(true);
    start();
}

void MusicSwitch::start()
{
    // on() reads musicOffButton, so turnOn must show it before calling start.
    if (!on())
        return;
    services_.musicRequested(true);
    if (audio_)
        audio_->startMusic();
}

} // namespace kobrlin
