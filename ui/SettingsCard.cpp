#include "ui/SettingsCard.h"

#include "i18n/Messages.h"
#include "ui/Lettering.h"

#include <algorithm>

namespace kobrlin::ui {

namespace {

constexpr uint32_t kCaptionRed = 0xFFC92A2Eu; // the panels' lettered captions, 5:1 on the card
constexpr uint32_t kInk = kNightBlue;         // the text, 10:1
constexpr uint32_t kStepOn = 0xFF0080C0u;     // the panels' row blue: a volume step up to the level
constexpr uint32_t kStepOff = 0xFFC9D6EAu;    // a step above it
constexpr uint32_t kLit = 0xFFDDEBFAu;        // the pale winter blue behind what the keys are on
constexpr uint32_t kLitText = 0xFFB3340Au;    // the lit buttons' orange, darkened to 4.9:1 on it
constexpr uint32_t kKeyFace = 0xFFFFFFFFu;
constexpr int kRadiusPx = 6;
constexpr int kBorderPx = 2;
constexpr int kCaptionTopPx = 1;
constexpr int kColumnPx = 163;
constexpr int kLabelLeftPx = 6;
constexpr int kBarLeftPx = 82; // ten steps of 4 px and a 1 px gap, right of the minus
constexpr int kHintTopPx = 67;

void centred(Image& card, const Image& image, const ScreenRect& r)
{
    blendImage(card, image, r.x + (r.w - image.width) / 2, r.y + (r.h - image.height) / 2);
}

} // namespace

Image settingsCard(TextRasterizer& text, const SettingsView& view)
{
    const FontSpec caption{FontFace::thorazin, 16, true};
    const FontSpec row{FontFace::thorazin, 13, true};
    const ScreenRect r = kSettingsCardRect;
    Image card = roundedBox(r.w, r.h, kRadiusPx, kBorderPx, kSnowWhite, kNightBlue);
    const Image title = text.render(caption, i18n::tr("Nastavení"), kCaptionRed);
    blendImage(card, title, kLabelLeftPx, kCaptionTopPx);
    const ScreenRect& back = kSettingsPlaces[static_cast<size_t>(SettingsPlace::languageBack)];
    const ScreenRect& on = kSettingsPlaces[static_cast<size_t>(SettingsPlace::languageOn)];
    centred(card, text.render(row, view.language, kInk), {back.x + back.w, back.y, on.x - back.x - back.w, back.h});

    const std::string labels[4] = {i18n::tr("Hudba"), i18n::tr("Zvuky"), i18n::tr("Doleva"), i18n::tr("Doprava")};
    for (int i = 0; i < 4; ++i) {
        const Image label = text.render(row, labels[i], kInk);
        const ScreenRect& place = kSettingsPlaces[i < 2 ? 2 + 2 * i : 4 + i];
        blendImage(card, label, (i % 2) * kColumnPx + kLabelLeftPx, place.y + (place.h - label.height) / 2);
    }
    const int volumes[2] = {view.musicVolume, view.effectsVolume};
    for (int v = 0; v < 2; ++v) {
        const ScreenRect& less = kSettingsPlaces[2 + 2 * v];
        for (int step = 0; step < 10; ++step) {
            // Steps grow in height towards full, as a volume's wedge does.
            const int h = 6 + step;
            tintRect(card, v * kColumnPx + kBarLeftPx + step * 5, less.y + 17 - h, 4, h,
                     step < volumes[v] ? kStepOn : kStepOff);
        }
    }
    for (size_t i = 0; i < kSettingsPlaceCount; ++i) {
        const ScreenRect& place = kSettingsPlaces[i];
        const bool lit = view.highlighted == static_cast<int>(i);
        const bool turnKey = i >= static_cast<size_t>(SettingsPlace::turnLeft);
        const bool language = i <= static_cast<size_t>(SettingsPlace::languageOn);
        const bool waiting = view.choosing == static_cast<int>(i);
        if (lit || waiting)
            blendImage(card, roundedBox(place.w + 4, place.h + 4, 5, 0, kLit, kLit), place.x - 2, place.y - 2);
        const uint32_t ink = lit || waiting ? kLitText : kInk;
        if (turnKey) {
            blendImage(card, roundedBox(place.w, place.h, 4, 1, kKeyFace, ink), place.x, place.y);
            const std::string& name =
                i == static_cast<size_t>(SettingsPlace::turnLeft) ? view.turnLeft : view.turnRight;
            centred(card, text.render(row, waiting ? std::string("…") : name, ink), place);
        } else if (language) {
            // A solid wedge pointing the way the table goes, in the volume steps' square pixels.
            constexpr int kWedgeW = 6;
            const int left = place.x + (place.w - kWedgeW) / 2, middle = place.y + place.h / 2;
            for (int c = 0; c < kWedgeW; ++c) {
                const int reach = i % 2 ? kWedgeW - 1 - c : c; // half the height at this column
                tintRect(card, left + c, middle - reach, 1, 2 * reach + 1, ink);
            }
        } else {
            centred(card, text.render(caption, i % 2 ? "+" : "−", ink), place);
        }
    }
    const std::string hint = view.choosing >= 0 ? i18n::tr("Stiskni novou klávesu (Esc: beze změny)")
                                                : i18n::tr("Klávesu změníš kliknutím nebo Enterem");
    const Image line = text.render(row, hint, kInk);
    blendImage(card, line, (r.w - line.width) / 2, kHintTopPx);
    return card;
}

namespace {

// What one place belongs to and shows: its item's label, level and value, and its own face.
struct PlaceText {
    std::string label;
    int level = -1;
    std::string value;
    std::string face;
};

PlaceText placeText(SettingsPlace place, const SettingsView& view)
{
    const bool waiting = view.choosing == static_cast<int>(place);
    switch (place) {
    case SettingsPlace::languageBack: return {{}, -1, view.language, "◀"};
    case SettingsPlace::languageOn: return {{}, -1, view.language, "▶"};
    case SettingsPlace::musicLess: return {i18n::tr("Hudba"), view.musicVolume, {}, "−"};
    case SettingsPlace::musicMore: return {i18n::tr("Hudba"), view.musicVolume, {}, "+"};
    case SettingsPlace::effectsLess: return {i18n::tr("Zvuky"), view.effectsVolume, {}, "−"};
    case SettingsPlace::effectsMore: return {i18n::tr("Zvuky"), view.effectsVolume, {}, "+"};
    case SettingsPlace::turnLeft: return {i18n::tr("Doleva"), -1, {}, waiting ? "…" : view.turnLeft};
    case SettingsPlace::turnRight: return {i18n::tr("Doprava"), -1, {}, waiting ? "…" : view.turnRight};
    }
    return {};
}

} // namespace

SettingsTexts settingsTexts(const SettingsView& view)
{
    SettingsTexts texts;
    texts.caption = i18n::tr("Nastavení");
    texts.hint = view.choosing >= 0 ? i18n::tr("Stiskni novou klávesu (Esc: beze změny)")
                                    : i18n::tr("Klávesu změníš kliknutím nebo Enterem");
    std::vector<int> rows; // the places' distinct tops, top first
    for (const ScreenRect& r : kSettingsPlaces)
        if (std::find(rows.begin(), rows.end(), r.y) == rows.end())
            rows.push_back(r.y);
    std::sort(rows.begin(), rows.end());
    for (size_t i = 0; i < kSettingsPlaceCount; ++i) {
        const ScreenRect& r = kSettingsPlaces[i];
        const auto place = static_cast<SettingsPlace>(i);
        PlaceText t = placeText(place, view);
        const int row = static_cast<int>(std::find(rows.begin(), rows.end(), r.y) - rows.begin());
        const int column = r.x / kColumnPx;
        // Places side by side on one row that show the same change one item, whichever columns they stand in.
        SettingsItem* last = texts.items.empty() ? nullptr : &texts.items.back();
        if (last && last->row == row && last->label == t.label && last->level == t.level && last->value == t.value)
            last->columns = column - last->column + 1;
        else
            texts.items.push_back({row, column, 1, std::move(t.label), t.level, std::move(t.value), {}});
        texts.items.back().places.push_back({place, std::move(t.face)});
    }
    return texts;
}

} // namespace kobrlin::ui
