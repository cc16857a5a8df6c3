#include "app/MusicSwitch.h"

#include "tests/unit/ServicesLog.h"

#include <gtest/gtest.h>

namespace kobrlin {
namespace {

using ui::ControlId;

TEST(MusicSwitch, TheTopPictureShowsWhatTheNextClickDoes)
{
    ui::ControlTree controls;
    ServicesLog services;
    MusicSwitch music(controls, services, nullptr);
    music.start();
    EXPECT_TRUE(music.on());
    music.turnOff();
    EXPECT_FALSE(music.on());
    EXPECT_TRUE(controls[ControlId::zvukoff].visible);
    music.turnOn();
    EXPECT_TRUE(music.on());
    EXPECT_FALSE(controls[ControlId::zvukoff].visible);
    EXPECT_EQ(services.music, (std::vector<bool>{true, false, true}));
}

} // namespace
} // namespace kobrlin
