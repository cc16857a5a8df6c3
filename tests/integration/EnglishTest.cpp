// The English game, driven in-process: the menu, the help and score panels, the game screen and
// the game-over dialog show the English pictures at their places, and hints, the name box and the
// error box speak English.
#include "i18n/Messages.h"
#include "tools/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace kobrlin {
namespace {

class EnglishGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder of its own, with a record any score beats, so that the dialog offers to save.
        home_ = std::filesystem::current_path();
        const std::filesystem::path work = home_ / ("english-" + std::string(testInfo()->name()));
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
        std::ofstream(work / "data" / "data.dat") << "-1000\r\nsomebody\r\n";
        std::filesystem::current_path(work);
        i18n::setLanguage(i18n::Language::en);
        english_ = std::make_unique<Catalogue>(i18n::Language::en);
        czech_ = std::make_unique<Catalogue>(i18n::Language::cs);
        runner_ = std::make_unique<scenario::Runner>(*english_, text_, nullptr, 1, log_);
    }
    void TearDown() override
    {
        runner_.reset();
        i18n::setLanguage(i18n::Language::cs);
        std::filesystem::current_path(home_);
    }
    static const ::testing::TestInfo* testInfo() { return ::testing::UnitTest::GetInstance()->current_test_info(); }

    enum class Fit { atCorner, centred };

    // The picture `control` shows, seen through the box (x, y, w, h) of the screen: placed at the
    // box's corner or centred in it; compared down to the box's row `shownH` (what lies over the
    // bottom of it is not the picture's). See-through pixels are not compared. Also checks that
    // the Czech picture would have looked different there.
    void expectPictureIn(const std::string& control, int x, int y, int w, int h, Fit fit = Fit::atCorner,
                         int shownH = -1)
    {
        SCOPED_TRACE(control);
        const Picture* en = english_->picture(control);
        const Picture* cs = czech_->picture(control);
        ASSERT_TRUE(en && cs);
        const Image& picture = en->image;
        const int left = fit == Fit::centred ? x + (w - picture.width) / 2 : x;
        const int top = fit == Fit::centred ? y + (h - picture.height) / 2 : y;
        const int clipX0 = x, clipY0 = y, clipX1 = x + w, clipY1 = y + (shownH < 0 ? h : shownH);
        const Image screen = runner_->screen();
        int compared = 0, czechDiffers = 0;
        for (int py = 0; py < picture.height; ++py) {
            for (int px = 0; px < picture.width; ++px) {
                const int sx = left + px, sy = top + py;
                const uint32_t want = picture.at(px, py);
                if (sx < clipX0 || sy < clipY0 || sx >= clipX1 || sy >= clipY1 || (want >> 24) == 0)
                    continue;
                ASSERT_EQ(screen.at(sx, sy) & 0xFFFFFFu, want & 0xFFFFFFu) << "at " << px << ", " << py;
                ++compared;
                czechDiffers += (cs->image.at(px, py) & 0xFFFFFFu) != (want & 0xFFFFFFu);
            }
        }
        EXPECT_GT(compared, 0);
        EXPECT_GT(czechDiffers, 0) << "the English picture looks like the Czech one";
    }

    std::filesystem::path home_;
    ui::NullTextRasterizer text_;
    std::ostringstream log_;
    std::unique_ptr<Catalogue> english_, czech_;
    std::unique_ptr<scenario::Runner> runner_;
};

TEST_F(EnglishGame, MenuAndItsPanelsShowTheEnglishPictures)
{
    expectPictureIn("Image12", 0, 0, 640, 168);     // the card's banner, title and captions above the buttons
    expectPictureIn("Image17", 127, 288, 129, 31);  // LINKS
    runner_->execute("click 190 222");              // HELP
    expectPictureIn("Image14", 353, 113, 170, 263); // down to the OK button
    runner_->execute("click 190 262");              // SCORE
    expectPictureIn("Image19", 356, 112, 170, 50);  // the first caption, above the score
    runner_->execute("click 190 302");              // LINKS
    expectPictureIn("Image20", 352, 112, 177, 270, Fit::centred, 264); // above the OK button
    expectPictureIn("odkazy2", 127, 289, 129, 31);
}

TEST_F(EnglishGame, GameScreenAndDialogShowTheEnglishPictures)
{
    runner_->execute("click 150 180"); // START; Santa faces the front and misses every gift
    runner_->execute("wait 100");
    expectPictureIn("Image1", 0, 0, 640, 33);     // the banner above the playfield
    expectPictureIn("Image22", 472, 448, 55, 14); // SLOW
    expectPictureIn("rychle1", 473, 464, 53, 14); // FAST
    runner_->execute("move 560 460");             // EXIT lights; its twin's hint
    runner_->execute("wait 600");
    EXPECT_TRUE(runner_->window().hintShown());
    EXPECT_EQ(runner_->window().controls()[ui::ControlId::menuButtonLit].hint, "Back to the menu");
    EXPECT_EQ(runner_->window().controls()[ui::ControlId::clockIcon].hint, "Time left");

    runner_->execute("until lives == 0 15000");
    ASSERT_TRUE(runner_->window().controls().isShown(ui::ControlId::gameOverDialog));
    EXPECT_EQ(runner_->window().controls()[ui::ControlId::nameBox].text, "player");
    expectPictureIn("Image7", 128 + 64, 112 + 135, 56, 23);           // NAME, up to the name box
    expectPictureIn("nosave", 128 + 16, 112 + 167, 116, 24);          // DON'T SAVE
    expectPictureIn("Image10", 129, 112 + 72, 348, 24, Fit::centred); // SCORE
    expectPictureIn("Image9", 129, 112 + 192, 348, 30, Fit::centred); // the note on saving
    runner_->execute("move 200 290");
    expectPictureIn("nosave2", 128 + 16, 112 + 167, 116, 24);
    EXPECT_EQ(log_.str().find(" error "), std::string::npos) << log_.str();
}

TEST_F(EnglishGame, ErrorBoxSpeaksEnglish)
{
    std::filesystem::remove("data/data.dat");
    runner_->execute("click 190 262"); // SCORE reads the missing file
    EXPECT_NE(log_.str().find(" error The file data/data.dat cannot be opened.\n"), std::string::npos) << log_.str();
}

} // namespace
} // namespace kobrlin
