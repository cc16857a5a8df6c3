// The player's own settings: which keys may turn Santa, how the round hears them, and the
// settings card's steps and key choosing.
#include "app/PlayerSettings.h"
#include "app/SettingsPanel.h"
#include "base/VirtualKeys.h"
#include "i18n/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kobrlin {
namespace {

TEST(PlayerSettings, TurnKeysAreTheArrowsLettersAndDigitsButNeverTheGamesOwnKeys)
{
    for (int key : {vk::left, vk::right, vk::up, vk::down, int{'A'}, int{'Z'}, int{'0'}, int{'9'}})
        EXPECT_TRUE(canTurnWith(key)) << key;
    // M and P are refused although they are letters, so a test for the range A to Z alone would
    // not do; key code 0 is refused too.
    for (int key : {vk::m, vk::p, vk::escape, vk::enter, vk::space, vk::tab, vk::pause, vk::f10, vk::f11, vk::back, 0})
        EXPECT_FALSE(canTurnWith(key)) << key;
    // Name and key code must undo each other for arrows, letters and digits alike. Reading a name
    // is lenient only about a letter's case: "d" gives D, but "Left " with its trailing space
    // gives nothing, and "M" is refused by name just as its code is.
    for (int key : {vk::left, vk::right, vk::up, vk::down, int{'A'}, int{'7'}})
        EXPECT_EQ(turnKeyFromName(turnKeyName(key)), key);
    EXPECT_EQ(turnKeyFromName("d"), 'D');
    for (const char* bad : {"", "M", "escape", "ab", "Left "})
        EXPECT_FALSE(turnKeyFromName(bad)) << bad;
}

TEST(PlayerSettings, TheRoundHearsTheTurnKeysAsArrowsAndTheArrowsStillTurn)
{
    struct Case {
        int left, right, pressed, heard;
    };
    // The chosen keys count before the plain arrows: with the two arrows swapped, a press of left
    // is heard as right. A key nobody chose passes through unchanged, so with A and D chosen the
    // left arrow still turns left and P stays P.
    const Case cases[] = {
        {vk::left, vk::right, vk::left, vk::left},
        {vk::left, vk::right, 'A', 'A'},
        {'A', 'D', 'A', vk::left},
        {'A', 'D', 'D', vk::right},
        {'A', 'D', vk::left, vk::left},
        {'A', 'D', vk::p, vk::p},
        {vk::right, vk::left, vk::left, vk::right},
        {vk::right, vk::left, vk::right, vk::left},
        {vk::up, vk::down, vk::up, vk::left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "/" << c.right << " pressed " << c.pressed);
        EXPECT_EQ(asRoundKey(PlayerSettings{10, 10, c.left, c.right}, c.pressed), c.heard);
    }
}

TEST(PlayerSettings, ChoosingTheOtherTurnsKeySwapsThemSoTheyStayApart)
{
    PlayerSettings s;
    EXPECT_TRUE(chooseTurnKey(s, true, 'A'));
    EXPECT_EQ(s, (PlayerSettings{10, 10, 'A', vk::right}));
    // A already turns left here, so the left turn takes over the right turn's old key: A/right
    // becomes right/A. Without the swap one key would stand for both turns.
    EXPECT_TRUE(chooseTurnKey(s, false, 'A'));
    EXPECT_EQ(s, (PlayerSettings{10, 10, vk::right, 'A'}));
    EXPECT_FALSE(chooseTurnKey(s, true, vk::m));
    EXPECT_EQ(s, (PlayerSettings{10, 10, vk::right, 'A'}));
}

TEST(SettingsPanel, VolumesStepBetweenOffAndFullAndAKeyCapWaitsForTheNextKey)
{
    SettingsPanel panel;
    EXPECT_FALSE(panel.act(ui::Action::musicMore)); // already full
    // Ten steps lead from full to off, so the last two of the twelve must stop at 0. Were they
    // counted below it, the single step up that follows would give -1 instead of 1.
    for (int i = 0; i < 12; ++i)
        panel.act(ui::Action::effectsLess);
    EXPECT_EQ(panel.settings().effectsVolume, 0);
    EXPECT_TRUE(panel.act(ui::Action::effectsMore));
    EXPECT_TRUE(panel.act(ui::Action::musicLess));
    EXPECT_EQ(panel.settings(), (PlayerSettings{9, 1, vk::left, vk::right}));

    // The result tells whether a setting changed, not whether the press was understood: starting
    // to choose gives false, and so does a key that leaves the old one in place.
    EXPECT_FALSE(panel.act(ui::Action::chooseTurnRight));
    EXPECT_TRUE(panel.choosing());
    EXPECT_EQ(panel.view(-1).choosing, static_cast<int>(ui::SettingsPlace::turnRight));
    EXPECT_FALSE(panel.key(vk::escape)); // keeps the key
    EXPECT_FALSE(panel.choosing());
    panel.act(ui::Action::chooseTurnRight);
    EXPECT_FALSE(panel.key(vk::m)); // cannot turn: kept
    panel.act(ui::Action::chooseTurnRight);
    EXPECT_TRUE(panel.key('L'));
    EXPECT_EQ(panel.settings().turnRightKey, 'L');
    const ui::SettingsView view = panel.view(2);
    EXPECT_EQ(view.turnLeft, "←");
    EXPECT_EQ(view.turnRight, "L");
    EXPECT_EQ(view.highlighted, 2);
    // The card going away gives up a key being chosen.
    panel.act(ui::Action::chooseTurnLeft);
    // Hiding must end the wait, or the first key pressed after the card is gone could be taken as
    // a turn key.
    panel.hidden();
    EXPECT_FALSE(panel.choosing());
}

// The start-up rule: --lang for the run, else the language chosen in the game, else the
// system's; the card's arrows go round the table from the language spoken.
TEST(LanguageChoice, StartsInTheAskedThenTheChosenThenTheSystemsLanguage)
{
    using i18n::Language;
    const Language cs = Language::cs, en = Language::en;
    // The asked language differs from the other two in the first two calls, so neither the chosen
    // nor the system's can pass for it by chance.
    EXPECT_EQ(i18n::startLanguage(en, cs, cs), en);
    EXPECT_EQ(i18n::startLanguage(cs, en, en), cs);
    EXPECT_EQ(i18n::startLanguage(std::nullopt, en, cs), en);
    EXPECT_EQ(i18n::startLanguage(std::nullopt, std::nullopt, en), en);
}

TEST(SettingsPanel, TheLanguageArrowsGoRoundEveryLanguageOfTheTable)
{
    // The spoken language is shared by the whole test program and the loop below changes it, so it
    // is kept here to be put back.
    const i18n::Language spoken = i18n::language();
    SettingsPanel panel;
    EXPECT_EQ(panel.view(-1).language, spoken.row().ownName);
    std::vector<std::string> seen{std::string(spoken.row().code)};
    for (size_t i = 1; i < i18n::kLanguages.size(); ++i) {
        EXPECT_TRUE(panel.act(ui::Action::languageOn));
        // Speaking the language just chosen lets the next press count on from it, as the arrows
        // step from the language spoken.
        i18n::setLanguage(*panel.settings().language);
        seen.emplace_back(i18n::languageCode(*panel.settings().language));
    }
    EXPECT_EQ(seen.size(), i18n::kLanguages.size());
    // The size alone would not show a language visited twice while another was skipped; a count of
    // one for each row does.
    for (const i18n::LanguageRow& row : i18n::kLanguages)
        EXPECT_EQ(std::count(seen.begin(), seen.end(), row.code), 1) << row.code;
    EXPECT_TRUE(panel.act(ui::Action::languageOn));
    EXPECT_EQ(*panel.settings().language, spoken); // round the table
    i18n::setLanguage(spoken);
    EXPECT_TRUE(panel.act(ui::Action::languageBack));
    EXPECT_EQ(*panel.settings().language, i18n::nextLanguage(spoken, -1));
    EXPECT_EQ(i18n::nextLanguage(i18n::nextLanguage(spoken, -1)), spoken);
    // The volumes and keys stay as they were.
    EXPECT_EQ(panel.settings().musicVolume, PlayerSettings::kFullVolume);
    EXPECT_EQ(panel.settings().turnLeftKey, vk::left);
    i18n::setLanguage(spoken);
}

} // namespace
} // namespace kobrlin
