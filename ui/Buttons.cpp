#include "ui/Buttons.h"

#include <array>

namespace kobrlin::ui {

namespace {

using Ids = std::span<const ControlId>;

constexpr std::array<ControlId, 4> kStartHides{ControlId::odkazy2, ControlId::help2, ControlId::score2,
                                               ControlId::exit2};
constexpr std::array<ControlId, 4> kHelpHides{ControlId::odkazy2, ControlId::start2, ControlId::score2,
                                              ControlId::exit2};
constexpr std::array<ControlId, 4> kScoreHides{ControlId::odkazy2, ControlId::help2, ControlId::start2,
                                               ControlId::exit2};
constexpr std::array<ControlId, 4> kLinksHides{ControlId::score2, ControlId::help2, ControlId::start2,
                                               ControlId::exit2};
constexpr std::array<ControlId, 4> kExitHides{ControlId::odkazy2, ControlId::help2, ControlId::start2,
                                              ControlId::score2};
constexpr std::array<ControlId, 1> kSlowHides{ControlId::rychle2};
constexpr std::array<ControlId, 1> kFastHides{ControlId::pomalu2};

const ButtonPair kPairs[] = {
    {ControlId::Image13, ControlId::start2, Ids(kStartHides)},
    {ControlId::Image15, ControlId::help2, Ids(kHelpHides)},
    {ControlId::Image16, ControlId::score2, Ids(kScoreHides)},
    {ControlId::Image17, ControlId::odkazy2, Ids(kLinksHides)},
    {ControlId::Image18, ControlId::exit2, Ids(kExitHides)},
    {ControlId::helpok, ControlId::helpok2, {}},
    {ControlId::okscore, ControlId::okscore2, {}},
    {ControlId::linksok, ControlId::linksok2, {}},
    {ControlId::Image8, ControlId::ok2, {}},
    {ControlId::nosave, ControlId::nosave2, {}},
    {ControlId::Image11, ControlId::menu, {}},
    {ControlId::Image22, ControlId::pomalu2, Ids(kSlowHides)},
    {ControlId::rychle1, ControlId::rychle2, Ids(kFastHides)},
};

constexpr std::array<ControlId, 8> kMenuCardHides{ControlId::linksok2, ControlId::helpok2, ControlId::okscore2,
                                                  ControlId::start2,   ControlId::odkazy2, ControlId::help2,
                                                  ControlId::score2,   ControlId::exit2};
constexpr std::array<ControlId, 1> kHelpOkTwin{ControlId::helpok2};
constexpr std::array<ControlId, 1> kHighScoreOkTwin{ControlId::okscore2};
constexpr std::array<ControlId, 1> kLinksOkTwin{ControlId::linksok2};
constexpr std::array<ControlId, 2> kDialogTwins{ControlId::nosave2, ControlId::ok2};
constexpr std::array<ControlId, 3> kGameScreenTwins{ControlId::menu, ControlId::rychle2, ControlId::pomalu2};

// The panels' own areas (outside their controls) hide their own OK twin.
const ClearingControl kClearing[] = {
    {ControlId::Image12, Ids(kMenuCardHides)},    {ControlId::napoveda, Ids(kHelpOkTwin)},
    {ControlId::Image14, Ids(kHelpOkTwin)},       {ControlId::hiskore, Ids(kHighScoreOkTwin)},
    {ControlId::Image19, Ids(kHighScoreOkTwin)},  {ControlId::scoremenu, Ids(kHighScoreOkTwin)},
    {ControlId::namemenu, Ids(kHighScoreOkTwin)}, {ControlId::links, Ids(kLinksOkTwin)},
    {ControlId::Image20, Ids(kLinksOkTwin)},      {ControlId::Image23, Ids(kLinksOkTwin)},
    {ControlId::Image24, Ids(kLinksOkTwin)},      {ControlId::Shape1, Ids(kDialogTwins)},
    {ControlId::Image7, Ids(kDialogTwins)},       {ControlId::Image9, Ids(kDialogTwins)},
    {ControlId::Edit1, Ids(kDialogTwins)},        {ControlId::Image1, Ids(kGameScreenTwins)},
};

struct ClickBinding {
    ControlId control;
    Action action;
};

const ClickBinding kClicks[] = {
    {ControlId::start2, Action::start},         {ControlId::help2, Action::help},
    {ControlId::score2, Action::highScore},     {ControlId::odkazy2, Action::links},
    {ControlId::exit2, Action::exit},           {ControlId::helpok2, Action::helpOk},
    {ControlId::okscore2, Action::highScoreOk}, {ControlId::linksok2, Action::linksOk},
    {ControlId::Image8, Action::gameOverOk},    {ControlId::ok2, Action::gameOverOk},
    {ControlId::nosave2, Action::noSave},       {ControlId::menu, Action::toMenu},
    {ControlId::pomalu2, Action::slow},         {ControlId::rychle2, Action::fast},
    {ControlId::Image21, Action::firstLink},    {ControlId::Image24, Action::firstLink},
    {ControlId::Image23, Action::secondLink},   {ControlId::zvukon, Action::musicOff},
    {ControlId::zvukoff, Action::musicOn},      {ControlId::Edit1, Action::focusEdit},
};

} // namespace

const ButtonPair* pairWithNormal(ControlId control)
{
    for (const ButtonPair& p : kPairs)
        if (control == p.normal)
            return &p;
    return nullptr;
}

const ClearingControl* clearingControl(ControlId control)
{
    for (const ClearingControl& c : kClearing)
        if (control == c.control)
            return &c;
    return nullptr;
}

Action clickAction(ControlId control)
{
    for (const ClickBinding& b : kClicks)
        if (control == b.control)
            return b.action;
    return Action::none;
}

} // namespace kobrlin::ui
