/*
 * Draws the shared top ten as a card image and maps between window points and its rows. The
 * drawing works in the card's own coordinates, while sharedRowAt and sharedRowRect work in the
 * window's and so add or subtract the card's corner. All three rest on the same grid constants,
 * filled down the left column first and then the right; a change made to the grid in one of them
 * alone would part the clicks from the rows drawn.
 */
#include "ui/SharedTableCard.h"

#include "i18n/Messages.h"
#include "ui/Lettering.h"

#include <algorithm>

namespace kobrlin::ui {

namespace {

constexpr uint32_t kCaptionRed = 0xFFC92A2Eu; // the panels' lettered captions
constexpr uint32_t kRowBlue = 0xFF0080C0u;    // the panels' rows
constexpr int kRadiusPx = 6;
constexpr int kBorderPx = 2;
constexpr int kCaptionTopPx = 4;
constexpr int kRowsTopPx = 24;
constexpr int kRowPx = 12;
constexpr int kRowsPerColumn = 5;
// A column's fields from its left: rank (right-aligned), name (cut), score (right-aligned).
constexpr int kRankRightPx = 18, kNameLeftPx = 22, kNameRightPx = 116, kScoreRightPx = 150;
constexpr int kColumnWidthPx = 158;
constexpr int kFirstColumnPx = 6;

// The image's left `w` columns.
Image cutTo(const Image& image, int w)
{
    // An image that already fits comes back at its own width, not padded to w, so callers can
    // still centre or align by the width they get.
    if (image.width <= w)
        return image;
    Image out;
    out.width = w;
    out.height = image.height;
    out.pixels.resize(static_cast<size_t>(w) * image.height);
    // Copied row by row because the two images differ in row length: row y starts at y *
    // image.width in one and at y * w in the other.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width, w,
                    out.pixels.begin() + static_cast<ptrdiff_t>(y) * w);
    return out;
}

} // namespace

std::optional<size_t> sharedRowAt(int x, int y, size_t rows)
{
    const ScreenRect r = kSharedTableRect;
    const int cx = x - r.x - kFirstColumnPx, cy = y - r.y - kRowsTopPx;
    // The negative offsets have to be turned away before the division below, which rounds towards
    // zero: a cx of -3 would otherwise count as column 0.
    if (!r.contains(x, y) || cx < 0 || cy < 0 || cx >= 2 * kColumnWidthPx || cy >= kRowsPerColumn * kRowPx)
        return std::nullopt;
    const size_t row = static_cast<size_t>(cx / kColumnWidthPx * kRowsPerColumn + cy / kRowPx);
    if (row >= rows)
        return std::nullopt;
    return row;
}

ScreenRect sharedRowRect(size_t row)
{
    const int column = static_cast<int>(row) / kRowsPerColumn, line = static_cast<int>(row) % kRowsPerColumn;
    return {kSharedTableRect.x + kFirstColumnPx + column * kColumnWidthPx,
            kSharedTableRect.y + kRowsTopPx + line * kRowPx, kScoreRightPx, kRowPx};
}

Image sharedTableCard(TextRasterizer& text, const std::vector<SharedTableRow>& rows, const std::string& title, bool lit)
{
    const ScreenRect r = kSharedTableRect;
    Image card = roundedBox(r.w, r.h, kRadiusPx, kBorderPx, kSnowWhite, kNightBlue);
    // The highlight goes under the caption, so it is blended before it.
    if (lit)
        blendImage(card, roundedBox(r.w - 8, kRowsTopPx - 4, 4, 0, kRowHighlight, kRowHighlight), 4, 2);
    const Image caption =
        cutTo(text.render(kSharedCaptionFont, title.empty() ? i18n::tr("Deset nejlepších na serveru") : title,
                          lit ? kRowHighlightText : kCaptionRed),
              r.w - 12);
    blendImage(card, caption, (r.w - caption.width) / 2, kCaptionTopPx);
    if (rows.empty()) {
        const Image none = text.render(kSharedRowFont, i18n::tr("zatím žádné kolo"), kRowBlue);
        blendImage(card, none, (r.w - none.width) / 2, kRowsTopPx + kRowPx);
        return card;
    }
    // Rows past the tenth are ignored, as the grid has no place for them.
    for (size_t i = 0; i < rows.size() && i < 2 * kRowsPerColumn; ++i) {
        const int x = kFirstColumnPx + static_cast<int>(i / kRowsPerColumn) * kColumnWidthPx;
        const int y = kRowsTopPx + static_cast<int>(i % kRowsPerColumn) * kRowPx;
        const Image rank = text.render(kSharedRowFont, std::to_string(rows[i].rank) + ".", kRowBlue);
        const Image name = cutTo(text.render(kSharedRowFont, rows[i].name, kRowBlue), kNameRightPx - kNameLeftPx);
        const Image score = text.render(kSharedRowFont, std::to_string(rows[i].score), kRowBlue);
        // Rank and score end at a fixed edge, so digits line up whatever their number; the name
        // starts at one and is cut to 94 px to stay clear of the score.
        blendImage(card, rank, x + kRankRightPx - rank.width, y);
        blendImage(card, name, x + kNameLeftPx, y);
        blendImage(card, score, x + kScoreRightPx - score.width, y);
    }
    return card;
}

} // namespace kobrlin::ui
