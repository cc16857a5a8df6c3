/*
 * Paints the control tree into two window-sized layers, one for what lies under the playfield and
 * one for what lies over it. Both walk the tree from its top level: paintControl draws a control
 * by its kind, then hands its children to paintChildren, which calls paintControl again with a
 * narrower clip box. paintOver adds the signs and the hint after the controls, so they end up on
 * top. Rendered texts of labels and edits are kept per control index between paints, while table
 * rows are rendered each time.
 */
#include "ui/WindowPainter.h"

#include "base/Utf8.h"
#include "render/Surface.h"
#include "ui/HintBox.h"
#include "ui/KeysCard.h"
#include "ui/Lettering.h"
#include "ui/PauseSign.h"

#include <algorithm>

namespace kobrlin::ui {

// Source over destination. Half-transparent white, 0x80FFFFFF, over opaque black gives 0xFF808080.
// Over an empty pixel (0) it gives 0x80808080: the colour comes out already scaled by its alpha,
// which is how a layer cleared to 0 collects translucent pixels.
uint32_t blendPixel(uint32_t src, uint32_t dst)
{
    const uint32_t a = src >> 24;
    if (a == 255)
        return src;
    const uint32_t da = dst >> 24;
    auto channel = [&](int shift) {
        const uint32_t s = (src >> shift) & 0xFF;
        const uint32_t d = (dst >> shift) & 0xFF;
        return (s * a + d * (255 - a)) / 255;
    };
    const uint32_t outA = a + da * (255 - a) / 255;
    return (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

namespace {

constexpr uint32_t kWindowFace = 0xFFF0F0F0u;
constexpr uint32_t kEditFrame = 0xFF7A7A7Au;
constexpr uint32_t kDisabledText = 0xFF8D8D8Du;
constexpr uint32_t kDisabledFace = 0xFFF0F0F0u;
constexpr uint32_t kSelection = 0xFF0080C0u; // the dialog's blue
constexpr uint32_t kSelectedText = 0xFFFFFFFFu;

// Pixels are cleared only when the size changes; at the same size the last paint's are still
// there, so both callers fill the layer themselves afterwards.
void ensureSize(Image& image, int w, int h)
{
    if (image.width != w || image.height != h) {
        image.width = w;
        image.height = h;
        image.pixels.assign(static_cast<size_t>(w) * h, 0);
    }
}

// The clip box is half-open: cx1 and cy1 are the first column and row left out. The colour
// replaces what was there, alpha included, without blending.
void fillRect(Image& target, int x, int y, int w, int h, uint32_t colour, int cx0, int cy0, int cx1, int cy1)
{
    const int x0 = std::max({x, cx0, 0});
    const int y0 = std::max({y, cy0, 0});
    const int x1 = std::min({x + w, cx1, target.width});
    const int y1 = std::min({y + h, cy1, target.height});
    for (int row = y0; row < y1; ++row)
        std::fill_n(target.pixels.begin() + static_cast<ptrdiff_t>(row) * target.width + x0, std::max(0, x1 - x0),
                    colour);
}

// Draws `image` with its top-left at (x, y), alpha 0 left out, clipped to the clip box.
void blit(Image& target, const Image& image, int x, int y, int cx0, int cy0, int cx1, int cy1)
{
    const int x0 = std::max({x, cx0, 0});
    const int y0 = std::max({y, cy0, 0});
    const int x1 = std::min({x + image.width, cx1, target.width});
    const int y1 = std::min({y + image.height, cy1, target.height});
    for (int row = y0; row < y1; ++row) {
        // Starts as far into the image as the clipping cut off: an image at x = -5 clipped at 0
        // begins with its column 5.
        const uint32_t* src = image.pixels.data() + static_cast<size_t>(row - y) * image.width + (x0 - x);
        uint32_t* dst = target.pixels.data() + static_cast<size_t>(row) * target.width + x0;
        for (int col = x0; col < x1; ++col, ++src, ++dst) {
            const uint32_t a = *src >> 24;
            if (a == 255)
                *dst = *src;
            else if (a != 0)
                *dst = blendPixel(*src, *dst);
        }
    }
}

} // namespace

// Both arguments are held by address and not owned, so they have to outlive the painter. A null
// catalogue leaves the pictures out.
WindowPainter::WindowPainter(const Catalogue* catalogue, TextRasterizer& text) : catalogue_(catalogue), text_(text) {}

const Image& WindowPainter::textImage(const Control& c, int index, const std::string& text, uint32_t colour)
{
    CachedText& cached = textCache_[index];
    // An empty image for a text that is not empty counts as not rendered yet and is tried again at
    // the next paint, so the text appears once a face is available. The font is not compared: a
    // control has to keep its font for its cached image to stay right.
    if (cached.text != text || cached.colour != colour || (cached.image.width == 0 && !text.empty())) {
        cached.text = text;
        cached.colour = colour;
        cached.image = text_.render(c.font, text, colour);
    }
    return cached.image;
}

void WindowPainter::paintControl(const ControlTree& tree, int index, int x, int y, Clip clip, Image& target,
                                 const Overlay& overlay)
{
    const Control& c = tree.at(index);
    // The control's box cut by its parent's clip, and in turn the clip of its children, so nested
    // controls narrow it step by step. A box from 100 to 150 in a clip ending at 120 leaves 100 to
    // 120.
    Clip inner{std::max(clip.x0, x), std::max(clip.y0, y), std::min(clip.x1, x + c.width),
               std::min(clip.y1, y + c.height)};
    if (inner.x0 >= inner.x1 || inner.y0 >= inner.y1) {
        // Labels sized to their text may reach past their design box.
        if (c.kind != ControlKind::label || !c.autoSize)
            return;
    }
    switch (c.kind) {
    case ControlKind::picture: {
        if (c.picture.empty() || !catalogue_)
            break;
        const Picture* picture = catalogue_->picture(c.picture);
        if (!picture)
            break;
        int px = x, py = y;
        if (c.pictureCentred) {
            px += (c.width - picture->image.width) / 2;
            py += (c.height - picture->image.height) / 2;
        }
        // A picture is drawn at its own size; the control's box cuts it.
        blit(target, picture->image, px, py, inner.x0, inner.y0, inner.x1, inner.y1);
        // Drawn from the picture's corner, not the control's, so the keys stay on their places in
        // the picture when it is centred in its box.
        if (index == indexOf(ControlId::keysCard))
            paintTurnKeys(target, text_, px, py, turnKeys_);
        break;
    }
    case ControlKind::label: {
        const Image& img = textImage(c, index, c.text, c.textColour);
        if (c.autoSize) {
            blit(target, img, x, y, clip.x0, clip.y0, clip.x1, clip.y1);
        } else {
            // A text wider than its box gets a negative offset and loses the same amount at both
            // ends: 120 px in a 100 px box starts 10 px to the left of it.
            const int tx = c.align == TextAlign::centre ? x + (c.width - img.width) / 2 : x;
            blit(target, img, tx, y, inner.x0, inner.y0, inner.x1, inner.y1);
        }
        break;
    }
    case ControlKind::panel:
    case ControlKind::shape:
        fillRect(target, x, y, c.width, c.height, c.fillColour, inner.x0, inner.y0, inner.x1, inner.y1);
        // Each turn draws a ring one pixel further in, over the fill. Corners are written twice,
        // which does not show because fillRect replaces pixels.
        for (int i = 0; i < c.frameWidth; ++i) {
            fillRect(target, x, y + i, c.width, 1, c.frameColour, inner.x0, inner.y0, inner.x1, inner.y1);
            fillRect(target, x, y + c.height - 1 - i, c.width, 1, c.frameColour, inner.x0, inner.y0, inner.x1,
                     inner.y1);
            fillRect(target, x + i, y, 1, c.height, c.frameColour, inner.x0, inner.y0, inner.x1, inner.y1);
            fillRect(target, x + c.width - 1 - i, y, 1, c.height, c.frameColour, inner.x0, inner.y0, inner.x1,
                     inner.y1);
        }
        break;
    case ControlKind::edit: {
        const uint32_t face = c.enabled ? c.fillColour : kDisabledFace;
        // The whole box is filled with the frame's colour and the face is laid one pixel inside
        // it, which leaves the frame.
        fillRect(target, x, y, c.width, c.height, kEditFrame, inner.x0, inner.y0, inner.x1, inner.y1);
        fillRect(target, x + 1, y + 1, c.width - 2, c.height - 2, face, inner.x0, inner.y0, inner.x1, inner.y1);
        // Selected text is drawn in another colour, so a change of selection makes textImage
        // render the text again.
        const bool selected = overlay.focusedEdit == index && overlay.editSelected && c.enabled;
        const uint32_t colour = selected ? kSelectedText : c.enabled ? c.textColour : kDisabledText;
        const Image& img = textImage(c, index, c.text, colour);
        const int tx = x + 3;
        const int ty = y + (c.height - img.height) / 2;
        // Keeps text, selection and caret off the one-pixel frame. A text too long for the box is
        // cut at its right side; it is not scrolled to the caret.
        Clip textClip{std::max(inner.x0, x + 1), std::max(inner.y0, y + 1), std::min(inner.x1, x + c.width - 1),
                      std::min(inner.y1, y + c.height - 1)};
        if (selected)
            fillRect(target, tx - 1, y + 2, text_.textWidth(c.font, c.text) + 2, c.height - 4, kSelection, textClip.x0,
                     textClip.y0, textClip.x1, textClip.y1);
        blit(target, img, tx, ty, textClip.x0, textClip.y0, textClip.x1, textClip.y1);
        if (overlay.focusedEdit == index && c.enabled && !selected) {
            // The caret is counted in UTF-8 bytes, not letters: after the first letter of "Žo" it
            // is 2. A position past the text is held at its end.
            const size_t caretByte = std::min(overlay.caretByte, c.text.size());
            const int cx = tx + text_.textWidth(c.font, c.text.substr(0, caretByte));
            fillRect(target, cx, y + 3, 1, c.height - 6, c.textColour, textClip.x0, textClip.y0, textClip.x1,
                     textClip.y1);
        }
        break;
    }
    case ControlKind::tableRow: paintTableRow(c, x, y, inner, target, overlay.highlightedRow == index); break;
    case ControlKind::listBox:
    case ControlKind::playfield:
    case ControlKind::window: break;
    }
    // Children come after the control's own drawing, so they lie on it. The two filters are off
    // here because they sort the window's layers at the top level only.
    if (!c.children.empty())
        paintChildren(tree, index, x, y, inner, target, overlay, false, false);
}

std::string WindowPainter::fitted(const FontSpec& font, const std::string& text, int width)
{
    if (text_.textWidth(font, text) <= width)
        return text;
    // Whole letters only, then the ellipsis: never half a glyph at the column's edge.
    std::vector<size_t> ends;
    // Collects the byte offset after each letter. The loop ends only because decodeUtf8 moves pos
    // forward.
    for (size_t pos = 0; pos < text.size();) {
        decodeUtf8(text, pos);
        ends.push_back(pos);
    }
    const std::string ellipsis = "\u2026";
    // Tries the longest beginning first, so the first that fits keeps the most letters. Spaces
    // before the ellipsis are dropped: a cut after "Jan " shows as "Jan…".
    for (size_t n = ends.size(); n-- > 0;) {
        std::string cut = text.substr(0, ends[n]);
        while (!cut.empty() && cut.back() == ' ')
            cut.pop_back();
        if (text_.textWidth(font, cut + ellipsis) <= width)
            return cut + ellipsis;
    }
    // Returned even where the column is too narrow for it; paintTableRow's clipping then cuts it.
    return ellipsis;
}

void WindowPainter::paintTableRow(const Control& c, int x, int y, Clip inner, Image& target, bool highlighted)
{
    if (highlighted)
        blit(target, roundedBox(c.width, c.height, 4, 0, kRowHighlight, kRowHighlight), x, y, inner.x0, inner.y0,
             inner.x1, inner.y1);
    const uint32_t colour = highlighted ? kRowHighlightText : c.textColour;
    std::string_view fields = c.text;
    for (const TableColumn& column : kTopTenColumns) {
        const size_t tab = fields.find('\t');
        const std::string field(fields.substr(0, tab));
        // After the last field the rest has to become empty: npos + 1 wraps to 0, and substr would
        // start the row's text again in the next column. Columns without a field are thus skipped.
        fields = tab == std::string_view::npos ? std::string_view() : fields.substr(tab + 1);
        if (field.empty())
            continue;
        // Right-aligned fields are not shortened: one that is too wide keeps its right end and is
        // clipped at the column's left edge.
        const Image img =
            text_.render(c.font, column.alignRight ? field : fitted(c.font, field, column.right - column.left), colour);
        const int tx = column.alignRight ? x + column.right - img.width : x + column.left;
        const int ty = y + (c.height - img.height) / 2;
        blit(target, img, tx, ty, std::max(inner.x0, x + column.left), inner.y0, std::min(inner.x1, x + column.right),
             inner.y1);
    }
}

// Positions are relative to the parent, so its origin is added on the way down. Leaving out a
// child leaves out everything inside it as well.
void WindowPainter::paintChildren(const ControlTree& tree, int parent, int originX, int originY, Clip clip,
                                  Image& target, const Overlay& overlay, bool windowsOnly, bool skipWindows)
{
    for (int child : tree.paintOrder(parent)) {
        const Control& c = tree.at(child);
        if (!c.visible)
            continue;
        if (windowsOnly && !c.isChildWindow())
            continue;
        if (skipWindows && c.isChildWindow())
            continue;
        paintControl(tree, child, originX + c.left, originY + c.top, clip, target, overlay);
    }
}

void WindowPainter::paintUnder(const ControlTree& tree, Image& under)
{
    ensureSize(under, kClientWidth, kClientHeight);
    std::fill(under.pixels.begin(), under.pixels.end(), kWindowFace);
    // The default overlay means no caret, selection or row highlight in this layer. Parent -1
    // stands for the window's top level.
    paintChildren(tree, -1, 0, 0, {0, 0, kClientWidth, kClientHeight}, under, Overlay{}, false, true);
}

void WindowPainter::paintOver(const ControlTree& tree, const Overlay& overlay, Image& over)
{
    ensureSize(over, kClientWidth, kClientHeight);
    // Zero is fully transparent, so the playfield shows through wherever nothing is painted.
    std::fill(over.pixels.begin(), over.pixels.end(), 0u);
    // The playfield is the lowest child window; everything after it lies above.
    const Clip all{0, 0, kClientWidth, kClientHeight};
    bool abovePlayfield = false;
    for (int child : tree.paintOrder(-1)) {
        const Control& c = tree.at(child);
        if (c.kind == ControlKind::playfield) {
            // Noted before visibility is looked at, so the controls above are painted even while
            // the playfield itself is hidden.
            abovePlayfield = true;
            continue;
        }
        if (!abovePlayfield || !c.visible)
            continue;
        paintControl(tree, child, c.left, c.top, all, over, overlay);
    }
    // A demo's sign wins over a replay's, as both use the same corner. The pause sign follows
    // separately and dims whichever is there.
    if (overlay.demo)
        paintDemoSign(over, text_, tree.screenRect(ControlId::playfield));
    else if (overlay.replay)
        paintReplaySign(over, text_, tree.screenRect(ControlId::playfield));
    if (overlay.paused)
        paintPauseSign(over, text_, tree.screenRect(ControlId::playfield), overlay.touch);
    // Last of all, so the hint also lies above the pause sign's dimming.
    if (!overlay.hintText.empty()) {
        const Image card = hintCard(text_, overlay.hintText);
        const HintPlace place = placeHint(overlay.hintX, overlay.hintY, card.width, card.height);
        blendImage(over, card, place.x, place.y);
    }
}

} // namespace kobrlin::ui
