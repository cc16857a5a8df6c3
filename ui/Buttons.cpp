#include "ui/Buttons.h"

#include <array>

namespace kobrlin::ui {

namespace {

using Names = std::span<const char* const>;

constexpr std::array<const char*, 4> kStartHides{"odkazy2", "help2", "score2", "exit2"};
constexpr std::array<const char*, 4> kHelpHides{"odkazy2", "start2", "score2", "exit2"};
constexpr std::array<const char*, 4> kScoreHides{"odkazy2", "help2", "start2", "exit2"};
constexpr std::array<const char*, 4> kLinksHides{"score2", "help2", "start2", "exit2"};
constexpr std::array<const char*, 4> kExitHides{"odkazy2", "help2", "start2", "score2"};
constexpr std::array<const char*, 1> kSlowHides{"rychle2"};
constexpr std::array<const char*, 1> kFastHides{"pomalu2"};

const ButtonPair kPairs[] = {
    {"Image13", "start2", Names(kStartHides)},
    {"Image15", "help2", Names(kHelpHides)},
    {"Image16", "score2", Names(kScoreHides)},
    {"Image17", "odkazy2", Names(kLinksHides)},
    {"Image18", "exit2", Names(kExitHides)},
    {"helpok", "helpok2", {}},
    {"okscore", "okscore2", {}},
    {"linksok", "linksok2", {}},
    {"Image8", "ok2", {}},
    {"nosave", "nosave2", {}},
    {"Image11", "menu", {}},
    {"Image22", "pomalu2", Names(kSlowHides)},
    {"rychle1", "rychle2", Names(kFastHides)},
};

constexpr std::array<const char*, 8> kMenuCardHides{"linksok2", "helpok2", "okscore2", "start2",
                                                    "odkazy2",  "help2",   "score2",   "exit2"};
constexpr std::array<const char*, 1> kHelpOkTwin{"helpok2"};
constexpr std::array<const char*, 1> kHighScoreOkTwin{"okscore2"};
constexpr std::array<const char*, 1> kLinksOkTwin{"linksok2"};
constexpr std::array<const char*, 2> kDialogTwins{"nosave2", "ok2"};
constexpr std::array<const char*, 3> kGameScreenTwins{"menu", "rychle2", "pomalu2"};

// The panels' own areas (outside their controls) hide their own OK twin.
const ClearingControl kClearing[] = {
    {"Image12", Names(kMenuCardHides)},    {"napoveda", Names(kHelpOkTwin)},     {"Image14", Names(kHelpOkTwin)},
    {"hiskore", Names(kHighScoreOkTwin)},  {"Image19", Names(kHighScoreOkTwin)}, {"scoremenu", Names(kHighScoreOkTwin)},
    {"namemenu", Names(kHighScoreOkTwin)}, {"links", Names(kLinksOkTwin)},       {"Image20", Names(kLinksOkTwin)},
    {"Image23", Names(kLinksOkTwin)},      {"Image24", Names(kLinksOkTwin)},     {"Shape1", Names(kDialogTwins)},
    {"Image7", Names(kDialogTwins)},       {"Image9", Names(kDialogTwins)},      {"Edit1", Names(kDialogTwins)},
    {"Image1", Names(kGameScreenTwins)},
};

struct ClickBinding {
    const char* control;
    Action action;
};

const ClickBinding kClicks[] = {
    {"start2", Action::start},         {"help2", Action::help},         {"score2", Action::highScore},
    {"odkazy2", Action::links},        {"exit2", Action::exit},         {"helpok2", Action::helpOk},
    {"okscore2", Action::highScoreOk}, {"linksok2", Action::linksOk},   {"Image8", Action::gameOverOk},
    {"ok2", Action::gameOverOk},       {"nosave2", Action::noSave},     {"menu", Action::toMenu},
    {"pomalu2", Action::slow},         {"rychle2", Action::fast},       {"Image21", Action::firstLink},
    {"Image24", Action::firstLink},    {"Image23", Action::secondLink}, {"zvukon", Action::musicOff},
    {"zvukoff", Action::musicOn},      {"Edit1", Action::focusEdit},
};

} // namespace

const ButtonPair* pairWithNormal(std::string_view control)
{
    for (const ButtonPair& p : kPairs)
        if (control == p.normal)
            return &p;
    return nullptr;
}

const ClearingControl* clearingControl(std::string_view control)
{
    for (const ClearingControl& c : kClearing)
        if (control == c.control)
            return &c;
    return nullptr;
}

Action clickAction(std::string_view control)
{
    for (const ClickBinding& b : kClicks)
        if (control == b.control)
            return b.action;
    return Action::none;
}

} // namespace kobrlin::ui
