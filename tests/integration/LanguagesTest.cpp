// Every language walked through the menu, its panels and the keys card, a round, the pause sign,
// the game-over dialog and the error box, with the real lettering font: every picture the screen
// shows is there and is the language's own (its twin where it has one, not the Czech one), every
// hint and default text comes from the language's catalogue, and no text runs out of its box.
#include "app/SettingsPanel.h"
#include "app/TopTen.h"
#include "base/Embedded.h"
#include "i18n/Messages.h"
#include "i18n/MoFile.h"
#include "platform/SdlText.h"
#include "tools/scenario/Scenario.h"
#include "ui/PauseSign.h"
#include "ui/SettingsCard.h"
#include "ui/WindowPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace kobrlin {
namespace {

using i18n::kLanguages;
using i18n::Language;

class LanguageWalk : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override
    {
        language_ = Language(GetParam());
        const std::string code(language_.row().code);
        home_ = std::filesystem::current_path();
        // A folder of each test's own: ctest runs the walks of one language side by side.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        const std::filesystem::path work = home_ / ("walk-" + code + "-" + test);
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
        // A record any score beats, so that the dialog offers to save; the lettering font.
        std::ofstream(work / "data" / "data.dat") << "-1000\r\nsomebody\r\n";
        std::filesystem::copy_file(std::filesystem::path(KOBRLIN_SOURCE_DIR) / "data" / "thorazin.ttf",
                                   work / "data" / "thorazin.ttf");
        std::filesystem::current_path(work);
        ASSERT_TRUE(text_.loadThorazin("data/thorazin.ttf"));
        i18n::setLanguage(language_);
        own_ = std::make_unique<Catalogue>(language_);
        czech_ = std::make_unique<Catalogue>(Language::cs);
        const i18n::MoFile mo(embeddedAsset(Language::en.row().catalogue));
        for (const auto& [original, translation] : mo.messages())
            czechTexts_.insert(original);
        loadTexts();
        runner_ = std::make_unique<scenario::Runner>(*own_, text_, nullptr, 1, log_);
    }
    // The texts the language may show: its catalogue's, or for Czech the marked originals.
    void loadTexts()
    {
        texts_.clear();
        if (language_ == Language::cs) {
            texts_ = czechTexts_;
        } else {
            const i18n::MoFile own(embeddedAsset(language_.row().catalogue));
            for (const auto& [original, translation] : own.messages())
                texts_.insert(translation);
        }
    }

    // The settings card's words stay in their places: the caption left of the language's back
    // arrow, the language's name between its arrows (every language's, for the one who chooses),
    // each label before its row's first place, the line under them within the card.
    void expectCardFits()
    {
        using ui::kSettingsPlaces;
        using ui::SettingsPlace;
        const auto place = [](SettingsPlace p) { return kSettingsPlaces[static_cast<size_t>(p)]; };
        const ui::FontSpec caption{ui::FontFace::thorazin, 16, true}, row{ui::FontFace::thorazin, 13, true};
        const int gap = 2; // the lit place's glow
        EXPECT_LE(6 + inkWidth(text_.render(caption, i18n::tr("Nastavení"), 0xFF000000u)),
                  place(SettingsPlace::languageBack).x - gap);
        const int between = place(SettingsPlace::languageOn).x - place(SettingsPlace::languageBack).x -
                            place(SettingsPlace::languageBack).w - 2 * gap;
        for (const i18n::LanguageRow& each : kLanguages)
            EXPECT_LE(inkWidth(text_.render(row, std::string(each.ownName), 0xFF000000u)), between) << each.ownName;
        const struct {
            const char* label;
            SettingsPlace first;
            int left;
        } labels[] = {{"Hudba", SettingsPlace::musicLess, 6},
                      {"Zvuky", SettingsPlace::effectsLess, 169},
                      {"Doleva", SettingsPlace::turnLeft, 6},
                      {"Doprava", SettingsPlace::turnRight, 169}};
        for (const auto& l : labels) {
            const std::string words = i18n::tr(l.label);
            EXPECT_EQ(texts_.count(words), 1u) << "untranslated: " << words;
            EXPECT_LE(l.left + inkWidth(text_.render(row, words, 0xFF000000u)), place(l.first).x - gap) << words;
        }
        for (const char* line : {"Stiskni novou klávesu (Esc: beze změny)", "Klávesu změníš kliknutím nebo Enterem"}) {
            const std::string words = i18n::tr(line);
            EXPECT_EQ(texts_.count(words), 1u) << "untranslated: " << words;
            EXPECT_LE(inkWidth(text_.render(row, words, 0xFF000000u)), ui::kSettingsCardRect.w - 8) << words;
        }
    }

    void clickOnPlace(ui::SettingsPlace p)
    {
        const ui::ScreenRect r = ui::kSettingsPlaces[static_cast<size_t>(p)];
        runner_->execute("click " + std::to_string(ui::kSettingsCardRect.x + r.x + r.w / 2) + " " +
                         std::to_string(ui::kSettingsCardRect.y + r.y + r.h / 2));
    }

    void TearDown() override
    {
        runner_.reset();
        i18n::setLanguage(Language::cs);
        std::filesystem::current_path(home_);
    }

    // Every picture control on screen: its picture exists in the language, has the Czech one's
    // size, shows on screen, and where the two differ the screen has the language's pixels rather
    // than the Czech ones; a twin's lettering reaches no edge of it the Czech one does not reach.
    void expectOwnPictures(const std::string& where)
    {
        SCOPED_TRACE(where);
        const ui::ControlTree& tree = runner_->window().controls();
        const Image screen = runner_->screen();
        for (size_t i = 0; i < tree.size(); ++i) {
            const ui::Control& c = tree.at(static_cast<int>(i));
            if (c.kind != ui::ControlKind::picture || c.picture.empty() || !tree.isShown(static_cast<int>(i)))
                continue;
            SCOPED_TRACE(c.name);
            const Picture* own = own_->picture(c.picture);
            const Picture* cs = czech_->picture(c.picture);
            ASSERT_TRUE(own && cs) << "no picture " << c.picture;
            const Image& picture = own->image;
            ASSERT_EQ(picture.width, cs->image.width);
            ASSERT_EQ(picture.height, cs->image.height);
            if (!own->transparentColor)
                expectWithinEdges(c.picture, picture, cs->image);
            const ui::ScreenRect box = tree.screenRect(static_cast<int>(i));
            const int left = c.pictureCentred ? box.x + (box.w - picture.width) / 2 : box.x;
            const int top = c.pictureCentred ? box.y + (box.h - picture.height) / 2 : box.y;
            int same = 0, ownShown = 0, czechShown = 0;
            for (int py = 0; py < picture.height; ++py) {
                for (int px = 0; px < picture.width; ++px) {
                    const int sx = left + px, sy = top + py;
                    const uint32_t want = picture.at(px, py);
                    if (!box.contains(sx, sy) || sx >= ui::kClientWidth || sy >= ui::kClientHeight || (want >> 24) == 0)
                        continue;
                    const uint32_t shown = screen.at(sx, sy) & 0xFFFFFFu, czech = cs->image.at(px, py) & 0xFFFFFFu;
                    same += shown == (want & 0xFFFFFFu);
                    if ((want & 0xFFFFFFu) != czech) {
                        ownShown += shown == (want & 0xFFFFFFu);
                        czechShown += shown == czech;
                    }
                }
            }
            if (hidden(tree, static_cast<int>(i)))
                continue;
            EXPECT_GT(same, 0) << "the picture is nowhere on screen";
            EXPECT_GE(ownShown, czechShown) << "the screen shows the Czech picture";
        }
    }

    // A shown child window (a panel, the playfield, the dialog) that lies above control `i` and
    // hides all of it: the menu screen over the game screen's pictures, say.
    bool hidden(const ui::ControlTree& tree, int i) const
    {
        const auto chain = [&](int c) {
            std::vector<int> up{c};
            while (c >= 0)
                up.push_back(c = tree.at(c).parent);
            return up; // c, its parent, ..., -1
        };
        const std::vector<int> mine = chain(i);
        const ui::ScreenRect box = tree.screenRect(i);
        for (size_t j = 0; j < tree.size(); ++j) {
            const int cj = static_cast<int>(j);
            const ui::ScreenRect over = tree.screenRect(cj);
            if (!tree.at(cj).isChildWindow() || !tree.isShown(cj) ||
                std::find(mine.begin(), mine.end(), cj) != mine.end() || over.x > box.x || over.y > box.y ||
                over.x + over.w < box.x + box.w || over.y + over.h < box.y + box.h)
                continue;
            const std::vector<int> theirs = chain(cj);
            // the branches of both under their nearest common parent, in its painting order
            for (size_t a = 1; a < mine.size(); ++a) {
                const auto b = std::find(theirs.begin(), theirs.end(), mine[a]);
                if (b == theirs.end())
                    continue;
                if (b == theirs.begin())
                    break; // cj is i's ancestor
                const std::vector<int> order = tree.paintOrder(mine[a]);
                const auto at = [&](int c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
                if (at(*(b - 1)) > at(mine[a - 1]))
                    return true;
                break;
            }
        }
        return false;
    }

    // A twin's ink on a side of it (its outermost row or column) where the Czech picture keeps a
    // margin all round: the lettering ran out of the picture. (The see-through buttons of the
    // game screen, SLOW, FAST and EXIT, have their words fill the bar from edge to edge in every
    // language; the generator fits them to it and refuses a word that does not fit.)
    void expectWithinEdges(const std::string& name, const Image& own, const Image& cs)
    {
        if (!checkedEdges_.insert(name).second || own.pixels == cs.pixels)
            return;
        const uint32_t ground = cs.at(0, 0);
        const auto ink = [&](const Image& image, int x, int y) {
            int d = 0;
            for (int shift : {16, 8, 0})
                d = std::max(d, std::abs(int((image.at(x, y) >> shift) & 0xFF) - int((ground >> shift) & 0xFF)));
            return d > 64;
        };
        const auto side = [&](const Image& image, bool row, int at) {
            for (int k = 0; k < (row ? image.width : image.height); ++k)
                if (row ? ink(image, k, at) : ink(image, at, k))
                    return true;
            return false;
        };
        const struct {
            const char* name;
            bool row;
            int at;
        } sides[] = {
            {"top", true, 0}, {"bottom", true, own.height - 1}, {"left", false, 0}, {"right", false, own.width - 1}};
        for (const auto& s : sides)
            if (side(cs, s.row, s.at))
                return;
        for (const auto& s : sides)
            EXPECT_FALSE(side(own, s.row, s.at)) << name << ": lettering on its " << s.name << " edge";
    }

    // Every hint of a shown control and the name box's text are the language's; labels of a
    // fixed width hold their text.
    void expectOwnTexts(const std::string& where)
    {
        SCOPED_TRACE(where);
        const ui::ControlTree& tree = runner_->window().controls();
        for (size_t i = 0; i < tree.size(); ++i) {
            const ui::Control& c = tree.at(static_cast<int>(i));
            if (!tree.isShown(static_cast<int>(i)))
                continue;
            SCOPED_TRACE(c.name);
            if (!c.hint.empty())
                EXPECT_EQ(texts_.count(c.hint), 1u) << "untranslated hint: " << c.hint;
            if (c.kind == ui::ControlKind::label && !c.autoSize && !c.text.empty())
                EXPECT_LE(text_.textWidth(c.font, c.text), c.width) << c.text;
        }
    }

    void expectFits(const ui::FontSpec& font, const std::string& words, int outlinePx, int width)
    {
        SCOPED_TRACE(words);
        EXPECT_EQ(texts_.count(words), 1u) << "untranslated";
        EXPECT_LE(text_.textWidth(font, words) + 2 * outlinePx, width);
    }

    // From the first to the last column with any ink.
    static int inkWidth(const Image& letters)
    {
        int first = letters.width, last = -1;
        for (int y = 0; y < letters.height; ++y)
            for (int x = 0; x < letters.width; ++x)
                if ((letters.at(x, y) >> 24) != 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return last < first ? 0 : last - first + 1;
    }

    void clickOn(ui::ControlId id)
    {
        const ui::ScreenRect r = runner_->window().controls().screenRect(id);
        runner_->execute("click " + std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2));
    }

    Language language_ = Language::cs;
    std::filesystem::path home_;
    platform::SdlText text_;
    std::ostringstream log_;
    std::unique_ptr<Catalogue> own_, czech_;
    std::unique_ptr<scenario::Runner> runner_;
    std::set<std::string> texts_, czechTexts_, checkedEdges_;
};

TEST_P(LanguageWalk, MenuAndEveryPanelShowTheLanguage)
{
    expectOwnPictures("menu");
    expectOwnTexts("menu");
    runner_->execute("move 190 222"); // HELP lit
    expectOwnPictures("menu, HELP lit");
    runner_->execute("click 190 222");
    ASSERT_TRUE(runner_->window().controls().isShown(ui::ControlId::helpPanel));
    expectOwnPictures("help");
    clickOn(ui::ControlId::keysButton);
    ASSERT_TRUE(runner_->window().controls().isShown(ui::ControlId::keysCard));
    expectOwnPictures("keys card");
    expectOwnTexts("keys card");
    clickOn(ui::ControlId::backButton);
    ASSERT_TRUE(runner_->window().controls().isShown(ui::ControlId::helpText));
    ASSERT_TRUE(runner_->window().controls().isShown(ui::ControlId::settingsCard));
    expectCardFits();
    runner_->execute("click 190 262"); // SCORE
    ASSERT_TRUE(runner_->window().controls().isShown(ui::ControlId::recordPanel));
    expectOwnPictures("score");
    expectOwnTexts("score");
    // The top ten's date column holds every day of every month whole: the row draws the date's
    // picture right-aligned and cuts off what runs past the column's left.
    const ui::FontSpec rowFont = runner_->window().controls()[ui::ControlId::topTenRow1].font;
    const ui::TableColumn dates = ui::kTopTenColumns[3];
    int widest = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day) {
            const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
            const std::string date = topTenDate("2026-" + two(month) + "-" + two(day));
            const int width = text_.render(rowFont, date, 0xFF000000u).width;
            widest = std::max(widest, width);
            EXPECT_LE(width, dates.right - dates.left) << date;
        }
    EXPECT_GT(widest, (dates.right - dates.left) / 2);
    runner_->execute("click 190 302"); // LINKS
    ASSERT_TRUE(runner_->window().controls().isShown(ui::ControlId::linksPanel));
    expectOwnPictures("links");
    EXPECT_EQ(log_.str().find(" error "), std::string::npos) << log_.str();
}

// The settings card's arrow switches the running game to the next language of the table at once:
// the help's pictures, the keys card, the hints, the menu's buttons, the name box's default, a
// round's pictures, all of it the new language's; the card names it; settings.ini keeps it.
TEST_P(LanguageWalk, TheSettingsCardSwitchesTheWholeGameAtOnce)
{
    const Language next = i18n::nextLanguage(language_);
    runner_->execute("click 190 222"); // HELP
    ASSERT_TRUE(runner_->window().controls().isShown(ui::ControlId::settingsCard));
    std::vector<uint32_t> before = runner_->screen().pixels;
    clickOnPlace(ui::SettingsPlace::languageOn);
    EXPECT_EQ(i18n::language(), next);
    EXPECT_NE(log_.str().find("language " + std::string(next.row().code)), std::string::npos) << log_.str();
    ASSERT_TRUE(runner_->window().playerSettings().language);
    EXPECT_EQ(*runner_->window().playerSettings().language, next);
    language_ = next;
    loadTexts();
    // The runner's catalogue is now the next language's, picture by picture and sprite by sprite.
    const Catalogue fresh(next);
    for (const Picture& picture : fresh.pictures()) {
        SCOPED_TRACE(picture.control);
        ASSERT_TRUE(own_->picture(picture.control));
        EXPECT_TRUE(own_->picture(picture.control)->image.pixels == picture.image.pixels);
    }
    for (size_t i = 0; i < fresh.sprites().size(); ++i)
        EXPECT_TRUE(own_->sprites()[i].image.pixels == fresh.sprites()[i].image.pixels) << fresh.sprites()[i].name;
    EXPECT_TRUE(runner_->screen().pixels != before);
    expectOwnPictures("help, after the switch");
    expectOwnTexts("help, after the switch");
    expectCardFits();
    // The card names the language now spoken: between its arrows the screen is the card's.
    SettingsPanel panel;
    panel.set(runner_->window().playerSettings());
    ASSERT_EQ(panel.view(-1).language, next.row().ownName);
    const Image card = ui::settingsCard(text_, panel.view(-1));
    const Image screen = runner_->screen();
    const ui::ScreenRect back = ui::kSettingsPlaces[0], on = ui::kSettingsPlaces[1];
    int differ = 0, ink = 0;
    for (int y = back.y; y < back.y + back.h; ++y)
        for (int x = back.x + back.w + 2; x < on.x - 2; ++x) {
            const uint32_t want = card.at(x, y) & 0xFFFFFFu;
            differ += (screen.at(ui::kSettingsCardRect.x + x, ui::kSettingsCardRect.y + y) & 0xFFFFFFu) != want;
            ink += want != (card.at(back.x + back.w + 2, back.y) & 0xFFFFFFu);
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(ink, 20) << "no name between the arrows";
    clickOn(ui::ControlId::keysButton);
    expectOwnPictures("keys card, after the switch");
    clickOn(ui::ControlId::helpOk);
    runner_->execute("click 190 262"); // SCORE
    expectOwnPictures("score, after the switch");
    expectOwnTexts("score, after the switch");
    runner_->execute("click 150 180"); // START
    runner_->execute("wait 100");
    expectOwnPictures("round, after the switch");
    runner_->execute("move 560 460"); // EXIT's hint
    runner_->execute("wait 600");
    EXPECT_TRUE(runner_->window().hintShown());
    expectOwnTexts("round, after the switch");
    runner_->execute("until lives == 0 15000");
    ASSERT_TRUE(runner_->window().controls().isShown(ui::ControlId::gameOverDialog));
    const std::string name = runner_->window().controls()[ui::ControlId::nameBox].text;
    EXPECT_EQ(name, i18n::tr(ui::kDefaultName));
    EXPECT_EQ(texts_.count(name), 1u) << "the name box's default is the language before's: " << name;
    expectOwnPictures("dialog, after the switch");
    EXPECT_EQ(log_.str().find(" error "), std::string::npos) << log_.str();
}

// A kept language that --lang overrode for this run stays kept and unspoken when the player
// changes something else on the card.
TEST_P(LanguageWalk, AnotherSettingLeavesTheLanguageOfTheRun)
{
    PlayerSettings kept = runner_->window().playerSettings();
    kept.language = i18n::nextLanguage(language_);
    runner_->window().setPlayerSettings(kept);
    runner_->execute("click 190 222"); // HELP
    clickOnPlace(ui::SettingsPlace::musicLess);
    EXPECT_EQ(runner_->window().playerSettings().musicVolume, PlayerSettings::kFullVolume - 1);
    EXPECT_EQ(i18n::language(), language_);
    EXPECT_EQ(runner_->window().playerSettings().language, kept.language);
    EXPECT_EQ(log_.str().find("language "), std::string::npos) << log_.str();
}

TEST_P(LanguageWalk, RoundPauseAndDialogShowTheLanguage)
{
    runner_->execute("click 150 180"); // START; Santa faces the front and misses every gift
    runner_->execute("wait 100");
    expectOwnPictures("round");
    runner_->execute("move 560 460"); // EXIT lights, its hint shows
    runner_->execute("wait 600");
    EXPECT_TRUE(runner_->window().hintShown());
    expectOwnPictures("round, EXIT lit");
    expectOwnTexts("round");

    // The pause sign is centred on the playfield; the demo's and a replay's sign lie on a plate
    // in its top right corner, within the corner's width.
    const ui::ScreenRect playfield = runner_->window().controls().screenRect(ui::ControlId::playfield);
    expectFits(ui::kPauseFont, i18n::tr("PAUZA"), ui::kPauseOutlinePx, playfield.w);
    expectFits(ui::kPauseHintFont, i18n::tr("P = pokračovat"), ui::kPauseHintOutlinePx, playfield.w);
    expectFits(ui::kPauseHintFont, i18n::tr("klepni na zelené tlačítko"), ui::kPauseHintOutlinePx, playfield.w);
    const int corner = ui::kDemoSignWidthPx - ui::kDemoMarginPx - ui::kDemoPlatePadPx; // the plate within the corner
    expectFits(ui::kDemoFont, i18n::tr("DEMO"), ui::kPauseOutlinePx, corner);
    expectFits(ui::kDemoHintFont, i18n::tr("klávesa: zpět do menu"), ui::kPauseHintOutlinePx, corner);
    expectFits(ui::kDemoFont, i18n::tr("ZÁZNAM"), ui::kPauseOutlinePx, corner);
    expectFits(ui::kDemoHintFont, i18n::tr("P pauza, klávesa konec"), ui::kPauseHintOutlinePx, corner);

    runner_->execute("until lives == 0 15000");
    ASSERT_TRUE(runner_->window().controls().isShown(ui::ControlId::gameOverDialog));
    const std::string name = runner_->window().controls()[ui::ControlId::nameBox].text;
    EXPECT_EQ(texts_.count(name), 1u) << "the name box's default is untranslated: " << name;
    expectOwnPictures("dialog");
    expectOwnTexts("dialog");
    runner_->execute("move 200 290"); // DON'T SAVE lit
    expectOwnPictures("dialog, DON'T SAVE lit");
    EXPECT_EQ(log_.str().find(" error "), std::string::npos) << log_.str();
}

TEST_P(LanguageWalk, ErrorBoxSpeaksTheLanguage)
{
    std::filesystem::remove("data/data.dat");
    runner_->execute("click 190 262"); // SCORE reads the missing file
    const std::string said = i18n::tr("Cannot open file %s");
    EXPECT_EQ(texts_.count(said) + czechTexts_.count(said), language_ == Language::cs ? 2u : 1u) << said;
    char message[256];
    std::snprintf(message, sizeof message, said.c_str(), "data/data.dat");
    EXPECT_NE(log_.str().find(std::string(" error ") + message), std::string::npos) << log_.str();
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageWalk, ::testing::Range<size_t>(0, kLanguages.size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(kLanguages[info.param].code);
                         });

} // namespace
} // namespace kobrlin
