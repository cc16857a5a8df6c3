// The English picture set: every sprite and window picture that carries words has an English
// twin of exactly its size, and only those differ from the Czech game.
#include "assets/Catalogue.h"
#include "i18n/LanguageTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace kobrlin {
namespace {

// The pictures with words on them. One drawn with lettering joins this list and needs a twin.
const std::set<std::string> kLetteredPictures{
    "Image1",  "Image11",  "menu",    "Image22", "pomalu2", "rychle1", "rychle2", "Image6",  "Image7",  "Image8",
    "nosave",  "Image10",  "Image9",  "nosave2", "ok2",     "Image12", "Image13", "start2",  "Image15", "Image16",
    "Image17", "Image18",  "help2",   "odkazy2", "exit2",   "score2",  "Image14", "Image19", "Image20", "Image25",
    "Image26", "klavesy2", "Image27", "zpet2",   "Image28", "Image29", "denni2"};
// Of those, the ones whose English word is another than the Czech one.
const std::set<std::string> kReworded{"Image1",   "Image22", "pomalu2", "rychle1", "rychle2", "Image7",
                                      "nosave",   "Image10", "Image9",  "nosave2", "Image12", "Image17",
                                      "odkazy2",  "Image14", "Image19", "Image20", "Image25", "Image26",
                                      "klavesy2", "Image27", "zpet2",   "Image28", "Image29", "denni2"};
const std::set<std::string> kRewordedSprites{"label00", "plet"};

class EnglishCatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        czech_ = std::make_unique<Catalogue>(i18n::Language::cs);
        english_ = std::make_unique<Catalogue>(i18n::Language::en);
    }
    static void TearDownTestSuite()
    {
        czech_.reset();
        english_.reset();
    }
    static inline std::unique_ptr<Catalogue> czech_, english_;
};

TEST_F(EnglishCatalogueTest, EveryLetteredPictureHasATwinOfItsSize)
{
    std::set<std::string> twins;
    for (const i18n::PictureTwin& twin : i18n::kEnglishPictures)
        twins.insert(std::string(twin.name));
    EXPECT_EQ(twins, kLetteredPictures);
    for (const std::string& name : kLetteredPictures) {
        SCOPED_TRACE(name);
        const Picture* cs = czech_->picture(name);
        const Picture* en = english_->picture(name);
        ASSERT_TRUE(cs && en);
        EXPECT_EQ(en->image.width, cs->image.width);
        EXPECT_EQ(en->image.height, cs->image.height);
        EXPECT_EQ(en->transparentColor, cs->transparentColor);
    }
}

TEST_F(EnglishCatalogueTest, OnlyTheRewordedPicturesDiffer)
{
    ASSERT_EQ(english_->pictures().size(), czech_->pictures().size());
    for (size_t i = 0; i < czech_->pictures().size(); ++i) {
        const Picture& cs = czech_->pictures()[i];
        const Picture& en = english_->pictures()[i];
        SCOPED_TRACE(cs.control);
        ASSERT_EQ(en.control, cs.control);
        EXPECT_EQ(en.image.pixels != cs.image.pixels, kReworded.count(cs.control) == 1);
    }
    for (size_t i = 0; i < czech_->sprites().size(); ++i) {
        const Sprite& cs = czech_->sprites()[i];
        const Sprite& en = english_->sprites()[i];
        SCOPED_TRACE(cs.name);
        EXPECT_EQ(en.image.width, cs.image.width);
        EXPECT_EQ(en.image.height, cs.image.height);
        EXPECT_EQ(en.image.pixels != cs.image.pixels, kRewordedSprites.count(cs.name) == 1);
    }
}

TEST_F(EnglishCatalogueTest, AliasesShowTheEnglishPictures)
{
    // The panels' OK buttons show the dialog's OK pictures, in either language.
    EXPECT_EQ(english_->picture("helpok")->image.pixels, english_->picture("Image8")->image.pixels);
    EXPECT_EQ(english_->picture("linksok2")->image.pixels, english_->picture("ok2")->image.pixels);
}

} // namespace
} // namespace kobrlin
