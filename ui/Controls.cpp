#include "ui/Controls.h"

#include "base/GameError.h"
#include "render/Surface.h"
#include "ui/EditBox.h"

#include <algorithm>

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
    const char* name;
    ControlKind kind;
    const char* parent; // nullptr: the window
    int left, top, width, height;
    unsigned flags = 0;
    const char* picture = nullptr; // nullptr: the control's own picture
    const char* hint = nullptr;
};

// The window's layout, in creation order. Every picture control shows the picture stored under
// its own name unless `picture` names another control's.
const Row kLayout[] = {
    {"Image1", ControlKind::picture, nullptr, 0, 0, 640, 480},
    {"Image2", ControlKind::picture, nullptr, 536, 152, 46, 46},
    {"Image3", ControlKind::picture, nullptr, 32, 304, 46, 46},
    {"santa1", ControlKind::picture, nullptr, 24, 408, 60, 60},
    {"santa2", ControlKind::picture, nullptr, 72, 408, 60, 60, 0, "santa1"},
    {"santa3", ControlKind::picture, nullptr, 120, 408, 60, 60, 0, "santa1"},
    {"skore", ControlKind::label, nullptr, 280, 450, 12, 24},
    {"Image4", ControlKind::picture, nullptr, 248, 445, 34, 34, 0, nullptr, "Skóre"},
    {"Image5", ControlKind::picture, nullptr, 360, 443, 37, 37, 0, nullptr, "Zbývající čas"},
    {"cas", ControlKind::label, nullptr, 400, 450, 12, 24},
    {"Image11", ControlKind::picture, nullptr, 538, 445, 64, 32},
    {"menu", ControlKind::picture, nullptr, 538, 445, 64, 32, kHidden, nullptr, "Na Menu"},
    {"zvukoff", ControlKind::picture, nullptr, 192, 445, 29, 31, 0, nullptr, "Zapnout hudbu"},
    {"zvukon", ControlKind::picture, nullptr, 191, 445, 41, 32, 0, nullptr, "Vypnout hudbu"},
    {"Image22", ControlKind::picture, nullptr, 472, 448, 55, 14},
    {"pomalu2", ControlKind::picture, nullptr, 472, 448, 55, 14, kHidden},
    {"rychle1", ControlKind::picture, nullptr, 473, 464, 53, 14},
    {"rychle2", ControlKind::picture, nullptr, 473, 464, 53, 14, kHidden},
    {"DXDraw1", ControlKind::playfield, nullptr, render::kPlayfieldLeft, render::kPlayfieldTop, render::kPlayfieldWidth,
     render::kPlayfieldHeight},
    {"gameover", ControlKind::panel, nullptr, 128, 112, 350, 225, kHidden},
    {"Shape1", ControlKind::shape, "gameover", 0, 0, 350, 225},
    {"Image6", ControlKind::picture, "gameover", 72, 2, 200, 100},
    {"Label3", ControlKind::label, "gameover", 1, 96, 348, 33},
    {"Image7", ControlKind::picture, "gameover", 64, 135, 58, 23},
    {"Image8", ControlKind::picture, "gameover", 280, 167, 58, 23},
    {"nosave", ControlKind::picture, "gameover", 16, 167, 116, 24},
    {"Image10", ControlKind::picture, "gameover", 1, 72, 348, 24, kCentred},
    {"Image9", ControlKind::picture, "gameover", 1, 192, 348, 30, kCentred},
    {"nosave2", ControlKind::picture, "gameover", 16, 167, 116, 24, kHidden},
    {"ok2", ControlKind::picture, "gameover", 280, 167, 58, 23, kHidden},
    {"Edit1", ControlKind::edit, "gameover", 120, 136, 145, 19},
    {"body", ControlKind::listBox, nullptr, 560, 80, 49, 57, kHidden},
    {"main", ControlKind::panel, nullptr, 0, 0, 641, 481},
    {"Image12", ControlKind::picture, "main", 0, 0, 640, 480},
    {"Image13", ControlKind::picture, "main", 135, 168, 111, 34},
    {"start2", ControlKind::picture, "main", 135, 168, 111, 34, kHidden},
    {"Image15", ControlKind::picture, "main", 135, 208, 111, 34},
    {"Image16", ControlKind::picture, "main", 135, 248, 111, 34},
    {"Image17", ControlKind::picture, "main", 127, 288, 129, 31},
    {"Image18", ControlKind::picture, "main", 135, 328, 111, 34},
    {"help2", ControlKind::picture, "main", 135, 208, 111, 34, kHidden},
    {"odkazy2", ControlKind::picture, "main", 127, 289, 129, 31, kHidden},
    {"exit2", ControlKind::picture, "main", 135, 328, 111, 34, kHidden},
    {"score2", ControlKind::picture, "main", 135, 248, 111, 34, kHidden},
    {"Image21", ControlKind::picture, "main", 32, 408, 153, 33, kNoPicture},
    {"napoveda", ControlKind::panel, "main", 352, 112, 177, 289, kHidden},
    {"Image14", ControlKind::picture, "napoveda", 1, 1, 170, 270},
    {"helpok", ControlKind::picture, "napoveda", 112, 264, 58, 23, 0, "Image8"},
    {"helpok2", ControlKind::picture, "napoveda", 112, 264, 58, 23, kHidden, "ok2"},
    {"hiskore", ControlKind::panel, "main", 352, 112, 177, 289, kHidden},
    {"Image19", ControlKind::picture, "hiskore", 0, 48, 177, 257, kCentred},
    {"okscore", ControlKind::picture, "hiskore", 112, 264, 58, 23, 0, "Image8"},
    {"okscore2", ControlKind::picture, "hiskore", 112, 264, 58, 23, kHidden, "ok2"},
    {"scoremenu", ControlKind::label, "hiskore", 0, 104, 177, 49},
    {"namemenu", ControlKind::label, "hiskore", 0, 208, 177, 49},
    {"links", ControlKind::panel, "main", 352, 112, 177, 289, kHidden},
    {"Image20", ControlKind::picture, "links", 0, 0, 177, 270, kCentred},
    {"linksok", ControlKind::picture, "links", 112, 264, 58, 23, 0, "Image8"},
    {"linksok2", ControlKind::picture, "links", 112, 264, 58, 23, kHidden, "ok2"},
    {"Image23", ControlKind::picture, "links", 16, 72, 145, 73, kNoPicture},
    {"Image24", ControlKind::picture, "links", 8, 192, 161, 49, kNoPicture},
};

struct LabelStyle {
    const char* name;
    FontSpec font;
    uint32_t colour;
    TextAlign align;
    bool autoSize;
};

const LabelStyle kLabels[] = {
    {"skore", {FontFace::thorazin, 20, true}, kGreenText, TextAlign::left, true},
    {"cas", {FontFace::thorazin, 20, true}, kGreenText, TextAlign::left, true},
    {"scoremenu", {FontFace::thorazin, 27, true}, kBlueText, TextAlign::centre, false},
    {"namemenu", {FontFace::thorazin, 16, true}, kBlueText, TextAlign::centre, false},
    {"Label3", {FontFace::sansSerif, 20, true}, kBlueText, TextAlign::centre, false},
};

} // namespace

ControlTree::ControlTree()
{
    controls_.reserve(std::size(kLayout));
    for (const Row& row : kLayout) {
        Control c;
        c.name = row.name;
        c.kind = row.kind;
        c.parent = row.parent ? find(row.parent) : -1;
        c.left = row.left;
        c.top = row.top;
        c.width = row.width;
        c.height = row.height;
        c.visible = (row.flags & kHidden) == 0;
        c.pictureCentred = (row.flags & kCentred) != 0;
        if (c.kind == ControlKind::picture && (row.flags & kNoPicture) == 0)
            c.picture = row.picture ? row.picture : row.name;
        if (row.hint)
            c.hint = row.hint;
        const int index = static_cast<int>(controls_.size());
        if (c.parent >= 0)
            controls_[static_cast<size_t>(c.parent)].children.push_back(index);
        byName_.emplace(c.name, index);
        controls_.push_back(std::move(c));
    }
    for (const LabelStyle& style : kLabels) {
        Control& c = (*this)[style.name];
        c.text = "0";
        c.font = style.font;
        c.textColour = style.colour;
        c.align = style.align;
        c.autoSize = style.autoSize;
    }
    Control& edit = (*this)["Edit1"];
    edit.text = kDefaultName;
    edit.font = {FontFace::sansSerif, 11, false};
    edit.textColour = kBlack;
    edit.fillColour = kWhite;
    Control& shape = (*this)["Shape1"];
    shape.fillColour = kWhite;
    shape.frameColour = kBlueText;
    shape.frameWidth = 2;
    for (const char* panel : {"gameover", "main", "napoveda", "hiskore", "links"})
        (*this)[panel].fillColour = kWhite;
}

int ControlTree::find(std::string_view name) const
{
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? -1 : it->second;
}

Control& ControlTree::operator[](std::string_view name)
{
    const int i = find(name);
    if (i < 0)
        throw GameError("Control '" + std::string(name) + "' not found");
    return controls_[static_cast<size_t>(i)];
}

const Control& ControlTree::operator[](std::string_view name) const
{
    return const_cast<ControlTree&>(*this)[name];
}

void ControlTree::setVisible(std::string_view name, bool shown)
{
    Control& c = (*this)[name];
    if (c.visible != shown) {
        c.visible = shown;
        touch();
    }
}

void ControlTree::setEnabled(std::string_view name, bool enabled)
{
    Control& c = (*this)[name];
    if (c.enabled != enabled) {
        c.enabled = enabled;
        touch();
    }
}

void ControlTree::setText(std::string_view name, const std::string& text)
{
    Control& c = (*this)[name];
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
