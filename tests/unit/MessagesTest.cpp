// The message catalogue: every text the template lists has its English translation in the
// embedded catalogue, Czech shows the texts as written, and the .mo reader copes with bad files.
#include "i18n/Messages.h"
#include "base/Embedded.h"
#include "base/GameError.h"
#include "i18n/MoFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kobrlin::i18n {
namespace {

// The msgids of po/kobrlin.pot, unescaped; the header's empty one left out.
std::vector<std::string> templateTexts()
{
    // If the template cannot be opened, the loop reads nothing and the list stays empty; the test
    // that uses it asks for at least 30 texts and so fails.
    std::ifstream in(std::string(KOBRLIN_SOURCE_DIR) + "/po/kobrlin.pot");
    std::vector<std::string> texts;
    std::string line, current;
    bool inMsgid = false;
    // Drops the surrounding quotes and resolves escapes: \n and \t become their control
    // characters, and any other escaped character, such as a quote or a backslash, stands for
    // itself.
    auto unquote = [](const std::string& quoted) {
        std::string out;
        for (size_t i = 1; i + 1 < quoted.size(); ++i) {
            if (quoted[i] == '\\' && i + 2 < quoted.size()) {
                const char e = quoted[++i];
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                out += quoted[i];
            }
        }
        return out;
    };
    // A msgid may run over several quoted lines, so its text is stored only at the first line that
    // does not continue it, normally the msgstr. Quoted lines after that belong to the translation
    // and are passed over.
    while (std::getline(in, line)) {
        if (line.rfind("msgid ", 0) == 0) {
            current = unquote(line.substr(6));
            inMsgid = true;
        } else if (inMsgid && !line.empty() && line[0] == '"') {
            current += unquote(line);
        } else if (inMsgid) {
            if (!current.empty())
                texts.push_back(current);
            inMsgid = false;
        }
    }
    return texts;
}

// The %s and %d of a message, in order.
std::string placeholders(std::string_view text)
{
    // Keeps the character after each percent sign: "%s is %d%% done" gives "sd%". Both characters
    // of a pair are consumed, so the second sign of "%%" does not start another placeholder.
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%')
            out += text[++i];
    return out;
}

class MessagesTest : public ::testing::Test {
protected:
    // Runs even when an assertion ends the test early, so no chosen language leaks into the next
    // test.
    void TearDown() override { setLanguage(Language::cs); }
};

TEST_F(MessagesTest, EveryTextOfTheTemplateHasItsTranslationInEveryLanguage)
{
    const std::vector<std::string> texts = templateTexts();
    ASSERT_GE(texts.size(), 30u);
    for (const LanguageRow& row : kLanguages) {
        if (row.catalogue.empty())
            continue; // the texts as written
        SCOPED_TRACE(row.code);
        const MoFile catalogue(embeddedAsset(row.catalogue));
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            const std::optional<std::string_view> translation = catalogue.find(text);
            // Has to be an assertion, as the next lines dereference the result.
            ASSERT_TRUE(translation.has_value());
            EXPECT_FALSE(translation->empty());
            // Arguments are filled in by position, so a translation must keep the placeholders in
            // the same order, not just the same number of them.
            EXPECT_EQ(placeholders(*translation), placeholders(text));
        }
        EXPECT_EQ(catalogue.size(), texts.size()); // no translation of a text the game no longer has
    }
}

TEST_F(MessagesTest, CzechShowsTheTextsAsWritten)
{
    setLanguage(Language::cs);
    EXPECT_EQ(tr("Cannot open file %s", "data/data.dat"), "Cannot open file data/data.dat");
    EXPECT_EQ(tr("List index out of bounds (%d)", size_t{1}), "List index out of bounds (1)");
    EXPECT_EQ(tr("Zbývající čas"), "Zbývající čas");
    EXPECT_EQ(tr("jmeno"), "jmeno");
}

TEST_F(MessagesTest, EnglishTranslatesHintsAndErrors)
{
    setLanguage(Language::en);
    EXPECT_EQ(language(), Language::en);
    EXPECT_EQ(tr("Cannot open file %s", "data/data.dat"), "The file data/data.dat cannot be opened");
    EXPECT_EQ(tr("'%s' is not a valid integer value", "12 "), "'12 ' is not a whole number");
    EXPECT_EQ(tr("Zbývající čas"), "Time left");
    EXPECT_EQ(tr("jmeno"), "player");
    // A text without a translation comes back unchanged.
    EXPECT_EQ(tr("a text nobody translated"), "a text nobody translated");
}

TEST_F(MessagesTest, FormatFillsPlaceholdersInOrder)
{
    const std::string args[] = {"a.bmp", "3"};
    // "%%" prints one percent sign and uses up no argument.
    EXPECT_EQ(formatMessage("%s is %d%% done", args), "a.bmp is 3% done");
    EXPECT_EQ(formatMessage("%s %s %s", args), "a.bmp 3 %s"); // no argument left: kept
    EXPECT_EQ(formatMessage("100%", args), "100%");
    EXPECT_EQ(formatMessage("%x", args), "%x");
}

// A catalogue of one message, built by hand in either byte order.
std::vector<uint8_t> oneMessage(bool bigEndian, const std::string& original, const std::string& translation)
{
    std::vector<uint8_t> out;
    // Appends four bytes, highest first for big endian: 1 becomes 00 00 00 01, or else 01 00 00
    // 00.
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i)));
    };
    // The strings follow a header of seven words (28 bytes) and two tables of one 8-byte entry
    // each, so they start at byte 44. "Na Menu" with its NUL takes 8 bytes, which puts the
    // translation at 52.
    const uint32_t originalAt = 28 + 16;
    const uint32_t translationAt = originalAt + static_cast<uint32_t>(original.size()) + 1;
    word(0x950412DEu);
    word(0);
    word(1);
    // The tables' offsets: originals at 28, translations at 36. The two zeros after them say there
    // is no hash table.
    word(28);
    word(36);
    word(0);
    word(0);
    // Lengths leave out the closing NUL, though it is written after each string.
    word(static_cast<uint32_t>(original.size()));
    word(originalAt);
    word(static_cast<uint32_t>(translation.size()));
    word(translationAt);
    for (const std::string* s : {&original, &translation}) {
        out.insert(out.end(), s->begin(), s->end());
        out.push_back(0);
    }
    return out;
}

TEST(MoFile, ReadsBothByteOrders)
{
    for (bool bigEndian : {false, true}) {
        const std::vector<uint8_t> bytes = oneMessage(bigEndian, "Na Menu", "Back to the menu");
        const MoFile mo(bytes);
        EXPECT_EQ(mo.size(), 1u);
        EXPECT_EQ(mo.find("Na Menu"), "Back to the menu");
        // The lookup is exact, down to the case of a letter.
        EXPECT_EQ(mo.find("Na menu"), std::nullopt);
    }
}

TEST(MoFile, RejectsWhatIsNotACatalogue)
{
    // Little endian, 57 bytes long. Each case below damages a fresh copy in one place, so that a
    // single check has to reject it.
    std::vector<uint8_t> good = oneMessage(false, "Skóre", "Score");
    EXPECT_THROW(MoFile(std::span<const uint8_t>(good.data(), 20)), GameError); // short header
    std::vector<uint8_t> bad = good;
    bad[0] ^= 0xFF; // magic
    EXPECT_THROW(MoFile{bad}, GameError);
    bad = good;
    bad[4 + 2] = 2; // revision 2.0
    EXPECT_THROW(MoFile{bad}, GameError);
    bad = good;
    // The low byte of the count: 255 messages would need 2040 bytes for each table.
    bad[8] = 0xFF; // more messages than the file can hold
    EXPECT_THROW(MoFile{bad}, GameError);
    bad = good;
    // The low byte of the offset in the first table entry: 44 becomes 240, in a file of 57 bytes.
    bad[32] = 0xF0; // the original's offset beyond the end
    EXPECT_THROW(MoFile{bad}, GameError);
    bad = good;
    bad.pop_back(); // the translation's closing NUL missing
    EXPECT_THROW(MoFile{bad}, GameError);
}

} // namespace
} // namespace kobrlin::i18n
