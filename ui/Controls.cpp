#include "ui/Controls.h"

#include "i18n/Messages.h"
#include "render/Surface.h"
#include "ui/EditBox.h"

#include <algorithm>
#include <optional>

namespace kobrlin::ui {

namespace {

constexpr uint32_t kGreenText = 0xFF008000u; // RGB 0, 128, 0
constexpr uint32_t kBlueText = 0xFF0080C0u;  // RGB 0, 128, 192
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

enum Flags : unsigned {
    kHidden = 1u << 0,
    kCentred = 1u << 1,
    kNoPicture = 1u << 2,
};

struct Row {
    ControlId id;
    ControlKind kind;
    std::optional<ControlId> parent; // none: the window
    int left, top, width, height;
    unsigned flags = 0;
    std::optional<ControlId> picture = {}; // none: the control's own picture
    const char* hint = nullptr;
};

// The window's layout, in creation order. Every picture control shows the picture stored under
// its own name unless `picture` names another control's.
constexpr Row kLayout[] = {
    {ControlId::Image1, ControlKind::picture, {}, 0, 0, 640, 480},
    {ControlId::Image2, ControlKind::picture, {}, 536, 152, 46, 46},
    {ControlId::Image3, ControlKind::picture, {}, 32, 304, 46, 46},
    {ControlId::santa1, ControlKind::picture, {}, 24, 408, 60, 60},
    {ControlId::santa2, ControlKind::picture, {}, 72, 408, 60, 60, 0, ControlId::santa1},
    {ControlId::santa3, ControlKind::picture, {}, 120, 408, 60, 60, 0, ControlId::santa1},
    {ControlId::skore, ControlKind::label, {}, 280, 450, 12, 24},
    {ControlId::Image4, ControlKind::picture, {}, 248, 445, 34, 34, 0, {}, N_("Skóre")},
    {ControlId::Image5, ControlKind::picture, {}, 360, 443, 37, 37, 0, {}, N_("Zbývající čas")},
    {ControlId::cas, ControlKind::label, {}, 400, 450, 12, 24},
    {ControlId::Image11, ControlKind::picture, {}, 538, 445, 64, 32},
    {ControlId::menu, ControlKind::picture, {}, 538, 445, 64, 32, kHidden, {}, N_("Na Menu")},
    {ControlId::zvukoff, ControlKind::picture, {}, 192, 445, 29, 31, 0, {}, N_("Zapnout hudbu")},
    {ControlId::zvukon, ControlKind::picture, {}, 191, 445, 41, 32, 0, {}, N_("Vypnout hudbu")},
    {ControlId::Image22, ControlKind::picture, {}, 472, 448, 55, 14},
    {ControlId::pomalu2, ControlKind::picture, {}, 472, 448, 55, 14, kHidden},
    {ControlId::rychle1, ControlKind::picture, {}, 473, 464, 53, 14},
    {ControlId::rychle2, ControlKind::picture, {}, 473, 464, 53, 14, kHidden},
    {ControlId::DXDraw1,
     ControlKind::playfield,
     {},
     render::kPlayfieldLeft,
     render::kPlayfieldTop,
     render::kPlayfieldWidth,
     render::kPlayfieldHeight},
    {ControlId::gameover, ControlKind::panel, {}, 128, 112, 350, 225, kHidden},
    {ControlId::Shape1, ControlKind::shape, ControlId::gameover, 0, 0, 350, 225},
    {ControlId::Image6, ControlKind::picture, ControlId::gameover, 72, 2, 200, 100},
    {ControlId::Label3, ControlKind::label, ControlId::gameover, 1, 96, 348, 33},
    {ControlId::Image7, ControlKind::picture, ControlId::gameover, 64, 135, 58, 23},
    {ControlId::Image8, ControlKind::picture, ControlId::gameover, 280, 167, 58, 23},
    {ControlId::nosave, ControlKind::picture, ControlId::gameover, 16, 167, 116, 24},
    {ControlId::Image10, ControlKind::picture, ControlId::gameover, 1, 72, 348, 24, kCentred},
    {ControlId::Image9, ControlKind::picture, ControlId::gameover, 1, 192, 348, 30, kCentred},
    {ControlId::nosave2, ControlKind::picture, ControlId::gameover, 16, 167, 116, 24, kHidden},
    {ControlId::ok2, ControlKind::picture, ControlId::gameover, 280, 167, 58, 23, kHidden},
    {ControlId::Edit1, ControlKind::edit, ControlId::gameover, 120, 136, 145, 19},
    {ControlId::body, ControlKind::listBox, {}, 560, 80, 49, 57, kHidden},
    {ControlId::main, ControlKind::panel, {}, 0, 0, 641, 481},
    {ControlId::Image12, ControlKind::picture, ControlId::main, 0, 0, 640, 480},
    {ControlId::Image13, ControlKind::picture, ControlId::main, 135, 168, 111, 34},
    {ControlId::start2, ControlKind::picture, ControlId::main, 135, 168, 111, 34, kHidden},
    {ControlId::Image15, ControlKind::picture, ControlId::main, 135, 208, 111, 34},
    {ControlId::Image16, ControlKind::picture, ControlId::main, 135, 248, 111, 34},
    {ControlId::Image17, ControlKind::picture, ControlId::main, 127, 288, 129, 31},
    {ControlId::Image18, ControlKind::picture, ControlId::main, 135, 328, 111, 34},
    {ControlId::help2, ControlKind::picture, ControlId::main, 135, 208, 111, 34, kHidden},
    {ControlId::odkazy2, ControlKind::picture, ControlId::main, 127, 289, 129, 31, kHidden},
    {ControlId::exit2, ControlKind::picture, ControlId::main, 135, 328, 111, 34, kHidden},
    {ControlId::score2, ControlKind::picture, ControlId::main, 135, 248, 111, 34, kHidden},
    {ControlId::Image21, ControlKind::picture, ControlId::main, 32, 408, 153, 33, kNoPicture},
    {ControlId::napoveda, ControlKind::panel, ControlId::main, 352, 112, 177, 289, kHidden},
    {ControlId::Image14, ControlKind::picture, ControlId::napoveda, 1, 1, 170, 270},
    {ControlId::helpok, ControlKind::picture, ControlId::napoveda, 112, 264, 58, 23, 0, ControlId::Image8},
    {ControlId::helpok2, ControlKind::picture, ControlId::napoveda, 112, 264, 58, 23, kHidden, ControlId::ok2},
    {ControlId::hiskore, ControlKind::panel, ControlId::main, 352, 112, 177, 289, kHidden},
    {ControlId::Image19, ControlKind::picture, ControlId::hiskore, 0, 48, 177, 257, kCentred},
    {ControlId::okscore, ControlKind::picture, ControlId::hiskore, 112, 264, 58, 23, 0, ControlId::Image8},
    {ControlId::okscore2, ControlKind::picture, ControlId::hiskore, 112, 264, 58, 23, kHidden, ControlId::ok2},
    {ControlId::scoremenu, ControlKind::label, ControlId::hiskore, 0, 104, 177, 49},
    {ControlId::namemenu, ControlKind::label, ControlId::hiskore, 0, 208, 177, 49},
    {ControlId::links, ControlKind::panel, ControlId::main, 352, 112, 177, 289, kHidden},
    {ControlId::Image20, ControlKind::picture, ControlId::links, 0, 0, 177, 270, kCentred},
    {ControlId::linksok, ControlKind::picture, ControlId::links, 112, 264, 58, 23, 0, ControlId::Image8},
    {ControlId::linksok2, ControlKind::picture, ControlId::links, 112, 264, 58, 23, kHidden, ControlId::ok2},
    {ControlId::Image23, ControlKind::picture, ControlId::links, 16, 72, 145, 73, kNoPicture},
    {ControlId::Image24, ControlKind::picture, ControlId::links, 8, 192, 161, 49, kNoPicture},
};

// The table follows ControlIds.h, so a control's id is its index, and a parent comes first.
constexpr bool layoutFollowsTheIds()
{
    if (std::size(kLayout) != kControlCount)
        return false;
    for (size_t i = 0; i < std::size(kLayout); ++i) {
        if (indexOf(kLayout[i].id) != static_cast<int>(i))
            return false;
        if (kLayout[i].parent && indexOf(*kLayout[i].parent) >= static_cast<int>(i))
            return false;
    }
    return true;
}
static_assert(layoutFollowsTheIds(), "the layout table and ControlIds.h list the controls in different orders");

struct LabelStyle {
    ControlId id;
    FontSpec font;
    uint32_t colour;
    TextAlign align;
    bool autoSize;
};

const LabelStyle kLabels[] = {
    {ControlId::skore, {FontFace::thorazin, 20, true}, kGreenText, TextAlign::left, true},
    {ControlId::cas, {FontFace::thorazin, 20, true}, kGreenText, TextAlign::left, true},
    {ControlId::scoremenu, {FontFace::thorazin, 27, true}, kBlueText, TextAlign::centre, false},
    {ControlId::namemenu, {FontFace::thorazin, 16, true}, kBlueText, TextAlign::centre, false},
    {ControlId::Label3, {FontFace::sansSerif, 20, true}, kBlueText, TextAlign::centre, false},
};

} // namespace

ControlTree::ControlTree()
{
    controls_.reserve(std::size(kLayout));
    for (const Row& row : kLayout) {
        Control c;
        c.name = controlName(row.id);
        c.kind = row.kind;
        c.parent = row.parent ? indexOf(*row.parent) : -1;
        c.left = row.left;
        c.top = row.top;
        c.width = row.width;
        c.height = row.height;
        c.visible = (row.flags & kHidden) == 0;
        c.pictureCentred = (row.flags & kCentred) != 0;
        if (c.kind == ControlKind::picture && (row.flags & kNoPicture) == 0)
            c.picture = controlName(row.picture.value_or(row.id));
        if (row.hint)
            c.hint = i18n::tr(row.hint);
        const int index = static_cast<int>(controls_.size());
        if (c.parent >= 0)
            controls_[static_cast<size_t>(c.parent)].children.push_back(index);
        byName_.emplace(c.name, index);
        controls_.push_back(std::move(c));
    }
    for (const LabelStyle& style : kLabels) {
        Control& c = (*this)[style.id];
        c.text = "0";
        c.font = style.font;
        c.textColour = style.colour;
        c.align = style.align;
        c.autoSize = style.autoSize;
    }
    Control& edit = (*this)[ControlId::Edit1];
    edit.text = i18n::tr(kDefaultName);
    edit.font = {FontFace::sansSerif, 11, false};
    edit.textColour = kBlack;
    edit.fillColour = kWhite;
    Control& shape = (*this)[ControlId::Shape1];
    shape.fillColour = kWhite;
    shape.frameColour = kBlueText;
    shape.frameWidth = 2;
    for (ControlId panel :
         {ControlId::gameover, ControlId::main, ControlId::napoveda, ControlId::hiskore, ControlId::links})
        (*this)[panel].fillColour = kWhite;
}

int ControlTree::find(std::string_view name) const
{
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? -1 : it->second;
}

void ControlTree::setVisible(ControlId id, bool shown)
{
    Control& c = (*this)[id];
    if (c.visible != shown) {
        c.visible = shown;
        touch();
    }
}

void ControlTree::setEnabled(ControlId id, bool enabled)
{
    Control& c = (*this)[id];
    if (c.enabled != enabled) {
        c.enabled = enabled;
        touch();
    }
}

void ControlTree::setText(ControlId id, const std::string& text)
{
    Control& c = (*this)[id];
    if (c.text != text) {
        c.text = text;
        touch();
    }
}

bool ControlTree::isShown(int index) const
{
    if (index < 0)
        return false;
    for (int i = index; i >= 0; i = controls_[static_cast<size_t>(i)].parent)
        if (!controls_[static_cast<size_t>(i)].visible)
            return false;
    return true;
}

ScreenRect ControlTree::screenRect(int index) const
{
    ScreenRect r;
    const Control& c = controls_[static_cast<size_t>(index)];
    r.w = c.width;
    r.h = c.height;
    for (int i = index; i >= 0; i = controls_[static_cast<size_t>(i)].parent) {
        r.x += controls_[static_cast<size_t>(i)].left;
        r.y += controls_[static_cast<size_t>(i)].top;
    }
    return r;
}

std::vector<int> ControlTree::paintOrder(int parent) const
{
    std::vector<int> order;
    auto collect = [&](bool windows) {
        if (parent < 0) {
            for (size_t i = 0; i < controls_.size(); ++i)
                if (controls_[i].parent < 0 && controls_[i].isChildWindow() == windows)
                    order.push_back(static_cast<int>(i));
        } else {
            for (int child : controls_[static_cast<size_t>(parent)].children)
                if (controls_[static_cast<size_t>(child)].isChildWindow() == windows)
                    order.push_back(child);
        }
    };
    collect(false);
    collect(true);
    return order;
}

int ControlTree::hitTestIn(int parent, int x, int y) const
{
    const std::vector<int> order = paintOrder(parent);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Control& c = controls_[static_cast<size_t>(*it)];
        if (!c.visible || !c.enabled)
            continue;
        const int lx = x - c.left;
        const int ly = y - c.top;
        if (lx < 0 || ly < 0 || lx >= c.width || ly >= c.height)
            continue;
        if (!c.children.empty()) {
            const int inner = hitTestIn(*it, lx, ly);
            if (inner >= 0)
                return inner;
        }
        return *it;
    }
    return -1;
}

int ControlTree::hitTest(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kClientWidth || y >= kClientHeight)
        return -1;
    return hitTestIn(-1, x, y);
}

} // namespace kobrlin::ui
