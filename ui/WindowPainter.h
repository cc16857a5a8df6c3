#pragma once
// Paints the window's controls in software into two layers around the playfield: `under`
// (everything below DXDraw1, opaque) and `over` (the child windows above it and the tool-tip,
// alpha 0 where the playfield shows through). ui/FrameCompositor.h puts them together for every
// host and the runner's screenshots.
// Window thread only.
#include "assets/Catalogue.h"
#include "assets/Image.h"
#include "ui/Controls.h"
#include "ui/KeysCard.h"
#include "ui/Text.h"

#include <map>
#include <string>

namespace kobrlin::ui {

// A top-ten row's columns: rank (right-aligned), name (shortened to whole letters and "…" when it
// does not fit), score (right-aligned) and date (right-aligned), in pixels from the row's left;
// what runs past a column's left is cut off.
struct TableColumn {
    int left, right;
    bool alignRight;
};
// The date names its month ("24 May 26", the widest), so it takes what an ellipsis lets the name
// give up.
constexpr TableColumn kTopTenColumns[] = {{0, 13, true}, {17, 78, false}, {80, 109, true}, {112, 169, true}};

struct Overlay {
    int focusedEdit = -1;      // control index of the edit box with the keyboard focus
    size_t caretByte = 0;      // caret position as a byte offset into its text
    bool editSelected = false; // its whole text is selected
    bool paused = false;       // the round is paused: the playfield is dimmed under "PAUZA"
    bool demo = false;         // a demo plays: "DEMO" over the playfield
    bool replay = false;       // a kept round is watched: "ZÁZNAM" there instead
    bool touch = false;        // the player plays by touch: the pause sign names the touch button
    int highlightedRow = -1;   // control index of the table row the keys' highlight is on
    std::string hintText;      // tool-tip; empty: none
    int hintX = 0, hintY = 0;  // the pointer when the tool-tip came up; HintBox places it
};

// src (ARGB) over dst as the layers are painted and composed.
uint32_t blendPixel(uint32_t src, uint32_t dst);

class WindowPainter {
public:
    WindowPainter(const Catalogue* catalogue, TextRasterizer& text);

    void paintUnder(const ControlTree& tree, Image& under);
    void paintOver(const ControlTree& tree, const Overlay& overlay, Image& over);
    // The keys the keys card shows for turning Santa (the arrows until set); the layers that
    // show the card are stale after a change.
    void setTurnKeys(const TurnKeys& keys) { turnKeys_ = keys; }

private:
    struct Clip {
        int x0, y0, x1, y1;
    };
    void paintChildren(const ControlTree& tree, int parent, int originX, int originY, Clip clip, Image& target,
                       const Overlay& overlay, bool windowsOnly, bool skipWindows);
    void paintControl(const ControlTree& tree, int index, int x, int y, Clip clip, Image& target,
                      const Overlay& overlay);
    const Image& textImage(const Control& c, int index, const std::string& text, uint32_t colour);
    void paintTableRow(const Control& c, int x, int y, Clip inner, Image& target, bool highlighted);
    // The text, or as many of its letters as fit with an ellipsis after them.
    std::string fitted(const FontSpec& font, const std::string& text, int width);

    const Catalogue* catalogue_;
    TextRasterizer& text_;
    struct CachedText {
        std::string text;
        uint32_t colour = 0;
        Image image;
    };
    std::map<int, CachedText> textCache_;
    TurnKeys turnKeys_;
};

} // namespace kobrlin::ui
