#pragma once
// The one table from the rules' events to the window's controls: what each round event shows
// and hides, which label shows each head-up number, which icon stands for which life. The
// rules never name a control; the window applies this table. Window thread only.
#include "game/Round.h"
#include "ui/ControlIds.h"

#include <array>
#include <span>

namespace kobrlin {

struct ControlChange {
    ui::ControlId control;
    bool shown;
};

// What the window shows and hides when the rules report `event`.
std::span<const ControlChange> controlChangesFor(RoundEvent event);

// The life icons, left to right: a round starts with all of them; losing a life hides the
// icon of the life lost, the rightmost first.
inline constexpr std::array kLifeIcons{ui::ControlId::life1, ui::ControlId::life2, ui::ControlId::life3};

// Where the head-up numbers and the dialog's final score show.
constexpr ui::ControlId kScoreLabel = ui::ControlId::scoreLabel;
constexpr ui::ControlId kTimeLeftLabel = ui::ControlId::clockLabel;
constexpr ui::ControlId kFinalScoreLabel = ui::ControlId::finalScore;

} // namespace kobrlin
