/*
 * Checks how composeFrame builds one picture of the game, without a window or the real sprites.
 * The fixture gives it plain-coloured sprites and a host that write to one shared log, so a test
 * can compare the order of lookups, labels and presenting, then read single pixels to see which
 * layer ended on top. Tests start from roundState and change only the fields they are about. Bad
 * names must stop the frame with a GameError at their own layer. The last test stands apart and
 * checks the text decimal makes of signed numbers.
 */
#include "render/Composer.h"

#include "base/Decimal.h"
#include "base/GameError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <ostream>
#include <vector>

namespace kobrlin::render {
namespace {

using Log = std::vector<std::string>;

// Solid-coloured sprites of the catalogue's sizes, each colour telling the layer apart.
class FakeSpriteBook : public SpriteBook {
public:
    explicit FakeSpriteBook(Log& log) : log_(log)
    {
        add("namesti", 425, 296, 0xFF0A0A0Au, false);
        const char* gifts[] = {"mobil", "tele",  "plet",  "condom", "gel",   "vibr",
                               "prkno", "bryle", "triko", "hul",    "palka", "lampa"};
        for (uint32_t i = 0; i < 12; ++i)
            add(gifts[i], 41, 37, 0xFF200000u + i);
        add("milenci", 46, 46, 0xFF300000u);
        for (uint32_t pose = 1; pose <= 8; ++pose)
            add("santa0" + std::to_string(pose), 80, 80, 0xFF400000u + pose);
        for (int frame = 0; frame <= 1; ++frame) {
            add("santakopl0" + std::to_string(frame), 80, 80, 0xFF500000u + frame);
            add("santakopr0" + std::to_string(frame), 80, 80, 0xFF600000u + frame);
            add("santakopup0" + std::to_string(frame), 80, 80, 0xFF700000u + frame);
        }
        add("label00", 80, 30, 0xFF800000u);
        // All popup values share one colour, so a pixel tells the popup from the miss marker but
        // not one value from another; for that a test has to read the lookup in the log.
        for (const char* value : {"10", "20", "40", "50", "100", "-20", "-50"})
            add(std::string("label") + value, 80, 30, 0xFF900000u);
    }

    // Logs the lookup before it is answered. The method can be const although it writes, because
    // log_ is a reference to the fixture's log. The map is filled once in the constructor, so the
    // returned references stay valid as long as the book.
    const Sprite& sprite(SpriteId id) const override
    {
        const std::string name(spriteName(id));
        log_.push_back("find " + name);
        return sprites_.at(name);
    }

    uint32_t colourOf(const std::string& name) const { return sprites_.at(name).image.pixels.front(); }

private:
    void add(const std::string& name, int width, int height, uint32_t colour, bool transparent = true)
    {
        Sprite& sprite = sprites_[name];
        sprite.name = name;
        sprite.image.width = width;
        sprite.image.height = height;
        sprite.image.pixels.assign(static_cast<size_t>(width) * height, colour);
        sprite.transparent = transparent;
    }

    Log& log_;
    std::map<std::string, Sprite> sprites_;
};

class RecordingHost : public FrameHost {
public:
    explicit RecordingHost(Log& log) : log_(log) {}
    void showScore(int32_t score) override { log_.push_back("score=" + std::to_string(score)); }
    void showTimeLeft(int32_t ticks) override { log_.push_back("timeLeft=" + std::to_string(ticks)); }
    void presentFrame() override { log_.push_back("present"); }

private:
    Log& log_;
};

// The state of a round just begun: stance 1, first gift on its way, no fade yet.
GameState roundState()
{
    GameState state;
    state.pose = 1;
    state.score = 0;
    state.timeLeft = 120;
    state.giftType = 0;
    state.giftX = 190;
    // Just above the picture: a gift is 37 high, so its last row lies at -4 and nothing of it
    // shows.
    state.giftY = -40;
    state.popupValue = "10";
    return state;
}

class Composer : public testing::Test {
protected:
    // Declared before the book and the host, which keep references to it; members are built in
    // this order and destroyed in reverse.
    Log log;
    FakeSpriteBook sprites{log};
    RecordingHost host{log};
    Surface surface;

    void compose(const GameState& state) { composeFrame(state, sprites, &surface, host); }
};

TEST_F(Composer, FrameRunsItsStepsInOrder)
{
    compose(roundState());
    const Log expected{"score=0",      "find namesti", "find mobil",   "find milenci", "find santa01",
                       "find label00", "find label10", "timeLeft=120", "present"};
    EXPECT_EQ(log, expected);
}

TEST_F(Composer, WithoutSurfaceLooksUpAndLabelsButNeitherDrawsNorPresents)
{
    composeFrame(roundState(), sprites, nullptr, host);
    const Log expected{"score=0",      "find namesti", "find mobil",   "find milenci",
                       "find santa01", "find label00", "find label10", "timeLeft=120"};
    EXPECT_EQ(log, expected);
}

TEST_F(Composer, LayersLieInTheirOrder)
{
    GameState state = roundState();
    state.giftType = 3;
    state.giftX = 150; // under the couple (130..175) and partly beside it
    state.giftY = 20;
    state.missAlpha = 255;
    state.popupX = 190;
    state.popupY = 250;
    // Above the 255 of full opacity: the checks below expect the label's plain colour, so the
    // value must act as 255 and not wrap round.
    state.popupAlpha = 300;
    compose(state);

    EXPECT_EQ(surface.pixel(0, 0), sprites.colourOf("namesti"));
    EXPECT_EQ(surface.pixel(424, 295), sprites.colourOf("namesti"));
    EXPECT_EQ(surface.pixel(160, 30), sprites.colourOf("milenci"));
    EXPECT_EQ(surface.pixel(185, 30), sprites.colourOf("condom"));
    EXPECT_EQ(surface.pixel(175, 195), sprites.colourOf("santa01"));
    EXPECT_EQ(surface.pixel(175, 265), sprites.colourOf("label00")); // marker over Santa
    EXPECT_EQ(surface.pixel(195, 255), sprites.colourOf("label10")); // popup over Santa
    EXPECT_EQ(surface.pixel(195, 265), sprites.colourOf("label10")); // popup over the marker
    EXPECT_EQ(surface.pixel(169, 265), sprites.colourOf("namesti"));
}

TEST_F(Composer, GiftReachingSantaLiesBehindHim)
{
    GameState state = roundState();
    state.giftX = 190;
    state.giftY = 170;
    compose(state);
    EXPECT_EQ(surface.pixel(200, 180), sprites.colourOf("mobil"));
    EXPECT_EQ(surface.pixel(200, 200), sprites.colourOf("santa01"));
}

// An alpha of 0 and a negative one must both draw nothing. The popup is moved so that the pixel
// read, (175, 275), lies inside both labels and below Santa; either label drawn there would hide
// the background.
TEST_F(Composer, FadedLayersAreLookedUpButNotDrawn)
{
    GameState state = roundState();
    state.missAlpha = -1;
    state.popupAlpha = 0;
    state.popupX = 170;
    state.popupY = 260;
    compose(state);
    EXPECT_NE(std::find(log.begin(), log.end(), "find label00"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "find label10"), log.end());
    EXPECT_EQ(surface.pixel(175, 275), sprites.colourOf("namesti"));
}

// Adding the label's 80 by 30 size to a corner at INT32_MAX does not fit an int32_t, so clipping
// must cope with that. The frame still has to run to its end.
TEST_F(Composer, PopupAtTheIntLimitDrawsNothing)
{
    GameState state = roundState();
    state.popupX = INT32_MAX;
    state.popupY = INT32_MAX;
    state.popupAlpha = 255;
    compose(state);
    EXPECT_EQ(log.back(), "present");
}

TEST_F(Composer, MissMarkerAt200MixesWithTheScene)
{
    GameState state = roundState();
    // Worked for red: 128 * 200 + 10 * 55 = 26150, over 255 gives 102.5, and the expected 0x66 is
    // 102, so the fraction is dropped. Green and blue: 10 * 55 / 255 gives 2.
    state.missAlpha = 200;
    compose(state);
    // label00 (0x80,0,0) at 200 over namesti (0x0A,0x0A,0x0A).
    EXPECT_EQ(surface.pixel(175, 285), 0xFF660202u);
}

struct SantaCase {
    const char* name;
    bool kicking, kickLeft, kickRight, kickUp;
    int pose;
    Log lookups;       // between "milenci" and "label00"
    const char* shown; // the sprite seen at Santa's place, nullptr: the background
};

// GoogleTest finds this by argument lookup and prints the case's name; otherwise it would show the
// struct as raw bytes.
void PrintTo(const SantaCase& c, std::ostream* os)
{
    *os << c.name;
}

class ComposerSanta : public Composer, public testing::WithParamInterface<SantaCase> {};

// Kicks are drawn left, right, up at the same place, so the last flagged one is seen while the
// earlier ones show only in the log. All frames are set to 1, which gives names ending in 01.
TEST_P(ComposerSanta, DrawsEveryFlaggedKickInOrder)
{
    const SantaCase& c = GetParam();
    GameState state = roundState();
    state.pose = c.pose;
    state.kicking = c.kicking;
    state.kickLeft = c.kickLeft;
    state.kickRight = c.kickRight;
    state.kickUp = c.kickUp;
    state.kickLeftFrame = 1;
    state.kickRightFrame = 1;
    state.kickUpFrame = 1;
    compose(state);

    // Cuts out the log between the couple and the miss marker, where only Santa's lookups can
    // stand. It relies on both entries being there, as stepping past a missing one would leave the
    // log.
    const auto first = std::find(log.begin(), log.end(), "find milenci") + 1;
    const auto last = std::find(log.begin(), log.end(), "find label00");
    EXPECT_EQ(Log(first, last), c.lookups);
    EXPECT_EQ(surface.pixel(250 - 1, 190), c.shown ? sprites.colourOf(c.shown) : sprites.colourOf("namesti"));
}

// Without kicking the pose decides and the flags are ignored; while kicking the pose is ignored,
// so noFlag looks up no Santa at all and the background shows. The names become part of the test
// names and must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Flags, ComposerSanta,
    testing::Values(
        SantaCase{"stance", false, false, false, false, 7, {"find santa07"}, "santa07"},
        SantaCase{"stanceIgnoresFlags", false, true, true, true, 3, {"find santa03"}, "santa03"},
        SantaCase{"left", true, true, false, false, 3, {"find santakopl01"}, "santakopl01"},
        SantaCase{"leftAndRight", true, true, true, false, 3, {"find santakopl01", "find santakopr01"}, "santakopr01"},
        SantaCase{"all",
                  true,
                  true,
                  true,
                  true,
                  3,
                  {"find santakopl01", "find santakopr01", "find santakopup01"},
                  "santakopup01"},
        SantaCase{"rightAndUp", true, false, true, true, 3, {"find santakopr01", "find santakopup01"}, "santakopup01"},
        SantaCase{"noFlag", true, false, false, false, 3, {}, nullptr}),
    [](const testing::TestParamInfo<SantaCase>& info) { return std::string(info.param.name); });

TEST_F(Composer, GiftTypeOutsideTheTableDrawsNoGift)
{
    // The valid types are 0 to 11, so -1 and 12 are the nearest misses. Unlike a faded label, such
    // a gift is not even looked up. It is placed at (10, 100), where a drawn gift would cover the
    // pixel read at (20, 110).
    for (int32_t giftType : {-1, 12, INT32_MIN, INT32_MAX}) {
        log.clear();
        GameState state = roundState();
        state.giftType = giftType;
        state.giftX = 10;
        state.giftY = 100;
        compose(state);
        const Log expected{"score=0",      "find namesti", "find milenci", "find santa01",
                           "find label00", "find label10", "timeLeft=120", "present"};
        EXPECT_EQ(log, expected) << giftType;
        EXPECT_EQ(surface.pixel(20, 110), sprites.colourOf("namesti")) << giftType;
    }
}

TEST_F(Composer, LabelsShowSignedValues)
{
    GameState state = roundState();
    state.score = -30;
    state.timeLeft = -1;
    compose(state);
    EXPECT_EQ(log.front(), "score=-30");
    // The time label is the last entry but one, since presenting the frame follows it.
    EXPECT_EQ(log[log.size() - 2], "timeLeft=-1");
}

// The popup is the last layer, so the error comes after everything else is drawn; missAlpha is 255
// to make the marker visible as proof. The failing name never reaches the sprite book, hence no
// entry for labelX in the log.
TEST_F(Composer, UnknownPopupStopsTheFrameAtThatLayer)
{
    GameState state = roundState();
    state.popupValue = "X";
    state.missAlpha = 255;
    try {
        compose(state);
        FAIL() << "no GameError";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "Image 'labelX' not found");
    }
    EXPECT_EQ(log.back(), "find label00");
    EXPECT_EQ(std::count(log.begin(), log.end(), "present"), 0);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("timeLeft=", 0) == 0; }),
              0);
    EXPECT_EQ(surface.pixel(0, 0), sprites.colourOf("namesti"));
    EXPECT_EQ(surface.pixel(175, 195), sprites.colourOf("santa01"));
    EXPECT_EQ(surface.pixel(175, 265), sprites.colourOf("label00"));
}

// Pose 9 is the first past the eight stances. The error comes before the miss marker, so the
// couple is the last lookup.
TEST_F(Composer, UnknownStanceStopsBeforeTheMarkers)
{
    GameState state = roundState();
    state.pose = 9;
    try {
        compose(state);
        FAIL() << "no GameError";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "Image 'santa09' not found");
    }
    EXPECT_EQ(log.back(), "find milenci");
}

TEST(Decimal, PlainSignedText)
{
    // INT32_MIN is the hard case: its positive counterpart does not fit an int32_t, so the text
    // cannot come from negating the value in that type.
    const std::pair<int32_t, const char*> cases[] = {
        {INT32_MIN, "-2147483648"}, {-1, "-1"}, {0, "0"}, {100, "100"}, {INT32_MAX, "2147483647"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(decimal(value), text);
}

} // namespace
} // namespace kobrlin::render
