#pragma once
// The window's controls by name, in the layout table's creation order (ui/Controls.cpp checks
// the table against this list when it compiles). Code names a control by its ControlId, so a
// misspelt control does not compile; only scripts look controls up by their text names.
#include <array>
#include <cstddef>
#include <string_view>

namespace kobrlin::ui {

// clang-format off
#define KOBRLIN_CONTROLS(X) \
    X(Image1) X(Image2) X(Image3) X(santa1) X(santa2) X(santa3) X(skore) X(Image4) X(Image5) X(cas) X(Image11) \
    X(menu) X(zvukoff) X(zvukon) X(Image22) X(pomalu2) X(rychle1) X(rychle2) X(DXDraw1) X(gameover) X(Shape1) \
    X(Image6) X(Label3) X(Image7) X(Image8) X(nosave) X(Image10) X(Image9) X(nosave2) X(ok2) X(Edit1) X(body) \
    X(main) X(Image12) X(Image13) X(start2) X(Image15) X(Image16) X(Image17) X(Image18) X(help2) X(odkazy2) \
    X(exit2) X(score2) X(Image21) X(napoveda) X(Image14) X(helpok) X(helpok2) X(hiskore) X(Image19) X(okscore) \
    X(okscore2) X(scoremenu) X(namemenu) X(links) X(Image20) X(linksok) X(linksok2) X(Image23) X(Image24)
// clang-format on

enum class ControlId {
#define KOBRLIN_CONTROL_ID(name) name,
    KOBRLIN_CONTROLS(KOBRLIN_CONTROL_ID)
#undef KOBRLIN_CONTROL_ID
};

inline constexpr std::array kControlNames = {
#define KOBRLIN_CONTROL_NAME(name) std::string_view(#name),
    KOBRLIN_CONTROLS(KOBRLIN_CONTROL_NAME)
#undef KOBRLIN_CONTROL_NAME
};

constexpr size_t kControlCount = kControlNames.size();

constexpr std::string_view controlName(ControlId id)
{
    return kControlNames[static_cast<size_t>(id)];
}

// The control tree's index of a control: its place in creation order.
constexpr int indexOf(ControlId id)
{
    return static_cast<int>(id);
}

} // namespace kobrlin::ui
