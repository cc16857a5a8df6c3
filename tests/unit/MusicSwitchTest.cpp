/*
 * Drives the music switch with a bare control tree and a log of service calls, and compares the
 * switch's own state, the visibility of musicOnButton and the requests logged. The button shows
 * while the music is off and hides once it is turned on.
 */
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
    EXPECT_TRUE(controls[ControlId::musicOnButton].visible);
    music.turnOn();
    EXPECT_TRUE(music.on());
    EXPECT_FALSE(controls[ControlId::musicOnButton].visible);
    EXPECT_EQ(services.music, (std::vector<bool>{true, false, true}));
}

TEST(MusicSwitch, SwitchedOffInAnEarlierRunTheMusicWaitsForTheSwitch)
{
    ui::ControlTree controls;
    ServicesLog services;
    MusicSwitch music(controls, services, nullptr);
    // Must come before start, which then leaves the music off and asks the services for nothing.
    music.setRemembered(false);
    music.start();
    EXPECT_FALSE(music.on());
    EXPECT_TRUE(controls[ControlId::musicOnButton].visible);
    EXPECT_TRUE(services.music.empty());
    music.turnOn();
    EXPECT_EQ(services.music, (std::vector<bool>{true}));
    EXPECT_EQ(services.switched, (std::vector<bool>{true})) << "a change to remember";
}

} // namespace
} // namespace kobrlin
