#pragma once
// The window's control tree, built from one layout table: pictures, labels, panels, a shape,
// the edit box, the hidden list box and the playfield. Holds geometry, visibility, texts and
// hints; knows z-order and hit testing. Window thread only.
//
// Invariants: controls keep their creation order; a parent comes before its children. Within
// one parent, child windows (panels, playfield, edit box, list box) lie above graphic controls
// (pictures, labels, shapes); among one kind a later sibling lies above an earlier one.
#include "ui/ControlIds.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kobrlin::ui {

// tableRow: a row of a table, its text the fields separated by tabs (painted in columns).
enum class ControlKind { window, picture, label, panel, shape, edit, listBox, playfield, tableRow };

enum class FontFace { thorazin, sansSerif };

struct FontSpec {
    FontFace face = FontFace::sansSerif;
    int pixelHeight = 11;
    bool bold = false;
};

enum class TextAlign { left, centre };

struct Control {
    std::string name;
    ControlKind kind = ControlKind::picture;
    int parent = -1;       // index of the parent, -1 for the window itself
    int left = 0, top = 0; // in the parent's client area
    int width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    bool pictureCentred = false; // picture centred in the box, cut at its edges
    std::string picture;         // name of the control whose picture this shows; empty: none
    std::string hint;
    // labels and the edit box
    std::string text;
    FontSpec font;
    uint32_t textColour = 0xFF000000u;
    TextAlign align = TextAlign::left;
    bool autoSize = false;
    // panels and the shape
    uint32_t fillColour = 0xFFFFFFFFu;
    uint32_t frameColour = 0;
    int frameWidth = 0;
    std::vector<int> children; // creation order

    bool isChildWindow() const
    {
        return kind == ControlKind::panel || kind == ControlKind::edit || kind == ControlKind::listBox ||
               kind == ControlKind::playfield;
    }
};

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const ScreenRect&) const = default;
};

class ControlTree {
public:
    ControlTree(); // builds every control of the layout table, in creation order
    // The texts in the language i18n speaks now: the hints, the top ten's captions, and the name
    // box's text where it is still `wasDefaultName`, the default in the language spoken before.
    void speak(const std::string& wasDefaultName);

    // By the control's text name, for scripts; -1 when unknown.
    int find(std::string_view name) const;
    Control& at(int index) { return controls_[static_cast<size_t>(index)]; }
    const Control& at(int index) const { return controls_[static_cast<size_t>(index)]; }
    Control& operator[](ControlId id) { return at(indexOf(id)); }
    const Control& operator[](ControlId id) const { return at(indexOf(id)); }
    size_t size() const { return controls_.size(); }

    void setVisible(ControlId id, bool shown);
    void setEnabled(ControlId id, bool enabled);
    void setText(ControlId id, const std::string& text);
    // Shown on screen: itself and every parent visible.
    bool isShown(int index) const;
    bool isShown(ControlId id) const { return isShown(indexOf(id)); }
    // Window client rectangle of a control (not clipped by its parents).
    ScreenRect screenRect(int index) const;
    ScreenRect screenRect(ControlId id) const { return screenRect(indexOf(id)); }
    // Children of `parent` (-1: the window) in painting order, bottom first.
    std::vector<int> paintOrder(int parent) const;
    // Topmost shown, enabled control under the point, -1 for none (the window itself).
    int hitTest(int x, int y) const;

    // Bumped by every change that alters what the window shows.
    uint64_t revision() const { return revision_; }
    void touch() { ++revision_; }

private:
    int hitTestIn(int parent, int x, int y) const;

    std::vector<Control> controls_;
    std::unordered_map<std::string, int> byName_;
    uint64_t revision_ = 1;
};

// The top ten's rows on the high-score panel, best first.
constexpr ControlId kTopTenRows[] = {
    ControlId::topTenRow1, ControlId::topTenRow2, ControlId::topTenRow3, ControlId::topTenRow4, ControlId::topTenRow5,
    ControlId::topTenRow6, ControlId::topTenRow7, ControlId::topTenRow8, ControlId::topTenRow9, ControlId::topTenRow10};

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;

} // namespace kobrlin::ui
