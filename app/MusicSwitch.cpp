#include "app/MusicSwitch.h"

namespace kobrlin {

void MusicSwitch::turnOff()
{
    controls_.setVisible(ui::ControlId::zvukon, false);
    controls_.setVisible(ui::ControlId::zvukoff, true);
    services_.musicRequested(false);
    if (audio_)
        audio_->stopMusic();
}

void MusicSwitch::turnOn()
{
    controls_.setVisible(ui::ControlId::zvukoff, false);
    controls_.setVisible(ui::ControlId::zvukon, true);
    start();
}

void MusicSwitch::start()
{
    services_.musicRequested(true);
    if (audio_)
        audio_->startMusic();
}

} // namespace kobrlin
