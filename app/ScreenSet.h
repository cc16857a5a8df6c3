#pragma once
// Every screen of the window, made from one table of rows (id, maker) in app/ScreenSet.cpp: the
// window names a screen by its id, and a button's action goes to the screen found here that owns
// it. A new screen is its file, its row and its layout rows. Window thread only.
//
// Invariant: every ScreenId has exactly one screen, whose id() is that id.
#include "app/Screens.h"

#include <array>
#include <memory>

namespace kobrlin {

class ScreenSet {
public:
    explicit ScreenSet(ScreenContext& window);

    Screen& operator[](ScreenId id) const { return *screens_[static_cast<size_t>(id)]; }
    // A screen the window asks more of than a screen's interface gives (the dialog's opening).
    template <typename ScreenType> ScreenType& as(ScreenId id) const { return static_cast<ScreenType&>((*this)[id]); }
    // The screen whose button does `action`, if any; the table's order decides between equals.
    Screen* owner(ui::Action action) const;

private:
    std::array<std::unique_ptr<Screen>, kScreenCount> screens_;
};

} // namespace kobrlin
