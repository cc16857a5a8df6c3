/*
 * Carries one round at a time from its ticket to the server's report, and keeps copies of the
 * shared tables for the window to draw. A round moves through ticket_, finished_, sent_ and
 * shareable_ as it starts, ends, is handed over and is accepted. poll() brings in what came back,
 * and needs calling regularly for news and tables to change. The revision goes up when the line,
 * the page or the tables change.
 */
#include "app/SharedRound.h"

#include "app/RoundArchive.h"
#include "app/ScoresAnswers.h"
#include "i18n/Messages.h"
#include "ui/EditBox.h"

#include <utility>

namespace kobrlin {

namespace {

// Strips spaces only, so a name box holding nothing but spaces counts as empty.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<uint32_t> SharedRound::roundStarting()
{
    dialogLeft(); // a round left in the dialog goes before the next one starts
    ticket_.reset();
    shareable_.reset();
    // An empty line with time 0 clears whatever was shown.
    setNews({}, 0);
    if (!scores_ || std::exchange(practiceNext_, false))
        return std::nullopt;
    ticket_ = scores_->takeTicket();
    if (!ticket_)
        return std::nullopt;
    return ticket_->seed;
}

void SharedRound::dailyRoundStarting(std::optional<RoundTicket> ticket)
{
    // Hands over the previous round under its own ticket before this round's ticket replaces it.
    dialogLeft();
    shareable_.reset();
    practiceNext_ = false; // a practice offered on a watched round's gifts is not this round
    setNews({}, 0);
    ticket_ = scores_ ? std::move(ticket) : std::nullopt;
}

void SharedRound::nextPage()
{
    // Wraps to the shared top ten: with two boards there are 3 pages, and page 2 is followed by
    // page 0.
    page_ = (page_ + 1) % pageCount();
    ++revision_;
}

void SharedRound::firstPage()
{
    if (std::exchange(page_, 0) != 0)
        ++revision_;
}

// Page 0 is the shared top ten and page n is board n - 1. A page past the boards falls back to the
// top ten instead of reading outside the vector.
const std::vector<ui::SharedTableRow>& SharedRound::pageRows() const
{
    return page_ == 0 || page_ > boardRows_.size() ? table_ : boardRows_[page_ - 1];
}

std::string SharedRound::pageCaption() const
{
    if (page_ == 0 || page_ > boards_.size())
        return {};
    const DailyBoard& board = boards_[page_ - 1];
    if (board.player)
        return i18n::tr("Kolo dne %s, tvé místo %d.", board.date, board.player->rank);
    return i18n::tr("Kolo dne %s", board.date);
}

void SharedRound::roundFinished(const Replay& replay, const RoundKicks& kicks)
{
    // The ticket is taken out before any check, so a second call for the same round finds none and
    // keeps nothing.
    std::optional<RoundTicket> ticket = std::move(ticket_);
    ticket_.reset();
    // Only a round dealt from the ticket's seed, first draw on, is the server's to check.
    if (!scores_ || !ticket || replay.seed != ticket->seed || replay.draws != 0)
        return;
    // The facts' id stays empty until the server's report names the round.
    finished_ = Finished{std::move(*ticket), writeReplay(replay), {{}, localDate(), replay.score, replay.lives, kicks}};
}

// May be called repeatedly: finished_ is emptied once the round is submitted, so later calls do
// nothing.
void SharedRound::dialogLeft()
{
    if (!finished_ || !scores_)
        return;
    const std::string_view typed = trimmed(nameBox_.text());
    std::string name(typed);
    if (name.empty())
        name = unnamed_ ? unnamed_() : i18n::tr(ui::kDefaultName);
    scores_->submit(finished_->ticket, name, finished_->replayFile);
    // Kept so that poll() can match the coming report with this round. Only the facts are moved,
    // after submit() has used the ticket and the replay.
    sent_ = std::move(finished_->facts);
    finished_.reset();
}

void SharedRound::poll(Micros now)
{
    // The practice offer stands until the round it offers starts.
    if (!news_.empty() && now >= newsUntil_ && !practiceNext_)
        setNews({}, 0);
    if (!scores_)
        return;
    // The table is copied only when it changed (a frame's poll must cost nothing).
    if (const uint64_t revision = scores_->tableRevision(); revision != tableRevision_) {
        tableRevision_ = revision;
        const auto rowsOf = [](const std::vector<SharedTableEntry>& entries) {
            std::vector<ui::SharedTableRow> rows;
            for (const SharedTableEntry& e : entries)
                rows.push_back({e.rank, e.name, e.score, e.id});
            return rows;
        };
        std::vector<ui::SharedTableRow> table = rowsOf(scores_->table());
        std::vector<DailyBoard> boards = scores_->dailyBoards();
        // A new client revision may bring the same rows again; comparing them avoids a needless
        // redraw.
        if (table != table_ || boards != boards_) {
            table_ = std::move(table);
            boards_ = std::move(boards);
            boardRows_.clear();
            for (const DailyBoard& board : boards_)
                boardRows_.push_back(rowsOf(board.rounds));
            // The server may now give fewer boards than before, which would leave the page past
            // the end.
            if (page_ >= pageCount())
                page_ = 0;
            ++revision_;
        }
    }
    const std::optional<SharedScoreReport> report = scores_->takeReport();
    if (!report)
        return;
    switch (report->news) {
    case SharedScoreNews::accepted:
        // The round just sent, when the answer is its own (same score) and names it.
        if (sent_ && sent_->score == report->score && isRoundId(report->id)) {
            shareable_ = std::move(*sent_);
            shareable_->id = report->id;
            // The server's count of lives replaces the local one, unless it is -1, meaning the
            // server did not say.
            if (report->lives >= 0)
                shareable_->lives = report->lives;
            sent_.reset();
            setNews(i18n::tr("Skóre odesláno: %d. místo · S = sdílet", report->rank), now);
        } else {
            setNews(i18n::tr("Skóre odesláno: %d. místo", report->rank), now);
        }
        break;
    case SharedScoreNews::refused: setNews(i18n::tr("Skóre nepřijato"), now); break;
    case SharedScoreNews::unreachable: setNews(i18n::tr("Server skóre nedostupný"), now); break;
    case SharedScoreNews::badAnswer: setNews(i18n::tr("Server skóre odpověděl chybně"), now); break;
    }
}

void SharedRound::setNews(std::string text, Micros from)
{
    // Set before the comparison, so repeating the same line extends its time without raising the
    // revision: said again at 2,000,000 it stands until 10,000,000.
    newsUntil_ = from + kNewsShownUs;
    if (text == news_)
        return;
    news_ = std::move(text);
    ++revision_;
}

} // namespace kobrlin
