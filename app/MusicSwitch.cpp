#include "app/MusicSwitch.h"

namespace kobrlin {

void MusicSwitch::turnOff()
{
    controls_.setVisible(ui::ControlId::zvukon, false);
    controls_.setVisible(ui::ControlId::zvukoff, true);
    services_.musicSwitched(false);
    services_.musicRequested(false);
    if (audio_)
        audio_->stopMusic();
}

void MusicSwitch::setRemembered(bool on)
{
    controls_.setVisible(ui::ControlId::zvukon, on);
    controls_.setVisible(ui::ControlId::zvukoff, !on);
}

void MusicSwitch::turnOn()
{
    controls_.setVisible(ui::ControlId::zvukoff, false);
    controls_.setVisible(ui::ControlId::zvukon, true);
    services_.musicSwitched(true);
    start();
}

void MusicSwitch::start()
{
    if (!on())
        return;
    services_.musicRequested(true);
    if (audio_)
        audio_->startMusic();
}

} // namespace kobrlin
