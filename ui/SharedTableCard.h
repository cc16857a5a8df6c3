#pragma once
// The shared top ten as the high-score panel shows it beside the local one: a snow-white card in
// the tool-tip's look under the menu's buttons, "Deset nejlepších na serveru" ("Top ten on the
// server") in the panels' caption red, and the rows (rank, name cut at its column, score) in two
// columns of five. Pure pixel work. Window thread only.
#include "assets/Image.h"
#include "ui/Controls.h"
#include "ui/Text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kobrlin::ui {

struct SharedTableRow {
    int64_t rank = 0;
    std::string name; // UTF-8
    int32_t score = 0;
    std::string id = {}; // the round's on the server, by which it is watched; empty: not watchable
    bool operator==(const SharedTableRow&) const = default;
};

// Where the card stands: under Santa and the buttons, left of the local panel.
constexpr ScreenRect kSharedTableRect{12, 384, 326, 88};
constexpr FontSpec kSharedCaptionFont{FontFace::thorazin, 14, true};
constexpr FontSpec kSharedRowFont{FontFace::thorazin, 11, true};

// The strip of the card's caption, where a click or the keys turn to the card's next page.
constexpr ScreenRect kSharedCaptionRect{kSharedTableRect.x, kSharedTableRect.y, kSharedTableRect.w, 22};

// The row (0-based, as `rows` holds them) under window point (x, y), when there is one.
std::optional<size_t> sharedRowAt(int x, int y, size_t rows);
// Where row `row` (0-based) lies in the window.
ScreenRect sharedRowRect(size_t row);

// The finished card, kSharedTableRect's size; with no rows it says there are none yet. `caption`
// replaces the top ten's (another page of the card: a day's board); `lit`, the keys' highlight
// is on the caption.
Image sharedTableCard(TextRasterizer& text, const std::vector<SharedTableRow>& rows, const std::string& caption = {},
                      bool lit = false);

} // namespace kobrlin::ui
