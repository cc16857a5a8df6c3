// The window's part of the shared tables' rounds: a row of the shared top ten (or any board's
// row, by its round's id) watched as a top-ten row is, after its replay was fetched and verified;
// the page's link's practice round after it; and the share of a round the server accepted.
#include "app/GameWindow.h"

#include "app/WindowLayers.h"
#include "i18n/Messages.h"
#include "ui/SharedTableCard.h"

namespace kobrlin {

namespace {

constexpr int kShareSpotHalfWidthPx = 130, kShareSpotHeightPx = 22;

// A reason may quote the server's bytes: only printable ASCII of it reaches the log, and a line's worth.
std::string printable(const std::string& reason)
{
    std::string out;
    for (const char c : reason.substr(0, 200))
        out += c >= ' ' && c < 0x7F ? c : '?';
    return out;
}

} // namespace

void GameWindow::watchSharedRound(const std::string& id, std::optional<int32_t> score, bool thenPractice)
{
    if (!shared_.connected() || closed_)
        return;
    watch_.ask(shared_.scores(), id, score, thenPractice);
    shared_.say(i18n::tr("Načítám kolo ze serveru…"), engine_.now());
}

void GameWindow::pollWatch(Micros now)
{
    std::optional<RoundWatch::Outcome> outcome = watch_.poll(shared_.scores());
    if (!outcome)
        return;
    if (!outcome->replay) {
        services_.logLine("score server: round not watched (" + printable(outcome->refusal) + ")");
        shared_.say(i18n::tr("Kolo ze serveru nelze přehrát"), now);
        return;
    }
    shared_.say({}, now);
    // A round asked for from the menu plays only while the menu is still where the player is, and
    // on the page not before its files are in: the practice offer waits with it.
    whenFilesIn([this, replay = std::move(*outcome->replay), thenPractice = outcome->thenPractice] {
        playReplay(replay, ReplayPurpose::topTen);
        if (replaying() && thenPractice)
            practiceSeed_ = replay.seed;
    });
}

void GameWindow::replayEnded()
{
    const std::optional<uint32_t> seed = std::exchange(practiceSeed_, std::nullopt);
    if (!seed)
        return;
    nextRoundSeed_ = *seed;
    shared_.practiceNext();
    shared_.say(i18n::tr("START: tytéž dárky jako trénink (neodesílá se)"), engine_.now());
}

bool GameWindow::clickTaken(int x, int y)
{
    return (underSharedCard(x, y) && sharedRowClicked(x, y)) || shareSpotClicked(x, y);
}

bool GameWindow::sharedRowClicked(int x, int y)
{
    const std::vector<ui::SharedTableRow>& rows = shared_.pageRows(); // the page the card shows
    const std::optional<size_t> row = ui::sharedRowAt(x, y, rows.size());
    if (!row || rows[*row].id.empty())
        return false;
    playSound(SoundId::click);
    watchSharedRound(rows[*row].id, rows[*row].score);
    return true;
}

std::optional<ui::ScreenRect> GameWindow::shareSpot() const
{
    const bool panelOpen = controls_.isShown(ui::ControlId::helpPanel) ||
                           controls_.isShown(ui::ControlId::recordPanel) ||
                           controls_.isShown(ui::ControlId::linksPanel);
    if (!canShare() || shared_.news().empty() || screens_.topId() != ScreenId::menu || panelOpen || replaying())
        return std::nullopt;
    // The line's card, wide enough for its longest language.
    return ui::ScreenRect{kNewsCentreX - kShareSpotHalfWidthPx, kNewsTopY, 2 * kShareSpotHalfWidthPx,
                          kShareSpotHeightPx};
}

bool GameWindow::shareSpotClicked(int x, int y)
{
    const std::optional<ui::ScreenRect> spot = shareSpot();
    if (!spot || !spot->contains(x, y))
        return false;
    playSound(SoundId::click);
    return shareRound();
}

bool GameWindow::shareRound()
{
    if (!canShare())
        return false;
    switch (services_.shareText(shareText(*shared_.shareable(), shareBase_))) {
    case ShareResult::copied: shared_.say(i18n::tr("Odkaz na kolo zkopírován"), engine_.now()); break;
    case ShareResult::offered: break; // the system's own sheet says the rest
    case ShareResult::none: shared_.say(i18n::tr("Sdílení tu nejde"), engine_.now()); break;
    }
    return true;
}

} // namespace kobrlin
