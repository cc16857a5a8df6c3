/*
 * Keeps the chosen language and its catalogue in two globals that setLanguage() fills and tr()
 * reads without a lock, so a switch must not overlap a lookup. Texts pass through unchanged when
 * there is no catalogue or it lacks them. The tr() with arguments translates the pattern first and
 * formatMessage() fills it afterwards, so a translation has to keep its placeholders in the
 * original order.
 */
#include "i18n/Messages.h"

#include "base/Embedded.h"
#include "base/GameError.h"
#include "i18n/MoFile.h"

#include <memory>

namespace kobrlin::i18n {

namespace {

Language gLanguage = Language::cs;
std::unique_ptr<MoFile> gCatalogue; // none for the language the texts are written in

} // namespace

void setLanguage(Language language)
{
    // Built in a local so that a throw leaves the previous language and catalogue in place
    // together.
    std::unique_ptr<MoFile> catalogue;
    if (const std::string_view file = language.row().catalogue; !file.empty()) {
        const std::span<const uint8_t> bytes = embeddedAsset(file);
        if (bytes.empty())
            throw GameError("Embedded file " + std::string(file) + " is missing");
        catalogue = std::make_unique<MoFile>(bytes);
    }
    gCatalogue = std::move(catalogue);
    gLanguage = language;
}

Language language()
{
    return gLanguage;
}

std::string tr(std::string_view text)
{
    if (gCatalogue)
        if (std::optional<std::string_view> found = gCatalogue->find(text))
            return std::string(*found);
    return std::string(text);
}

std::string formatMessage(std::string_view pattern, std::span<const std::string> args)
{
    std::string out;
    out.reserve(pattern.size() + 32);
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A "%" that ends the pattern has no kind after it and is copied as it stands.
        if (c != '%' || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        const char kind = pattern[++i];
        if (kind == '%') {
            out += '%';
        } else if ((kind == 's' || kind == 'd') && next < args.size()) {
            // With one argument "x", "%s %s" gives "x %s": a placeholder without an argument stays
            // visible.
            out += args[next++];
        } else {
            out += '%';
            out += kind;
        }
    }
    return out;
}

} // namespace kobrlin::i18n
