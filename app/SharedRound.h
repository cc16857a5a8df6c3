#pragma once
// The player's round and the shared high-score table (a SharedScores, when a server is set):
// a ticket is taken as a round starts (its seed deals the round), the finished round goes to the
// server when the player leaves the game-over dialog, under the name in the name box, and the
// one report that comes back becomes one short line on the menu for a few seconds; the shared
// top ten, as the client last fetched it, is kept for the high-score panel. Nothing here
// waits for the network; with no server every call does nothing, and the local record is never
// this unit's business. Window thread only.
//
// Invariants: a round is handed over at most once, and only with the ticket it was dealt from;
// at most one line is shown, and a new round takes it away.
#include "app/NameBox.h"
#include "app/ShareLine.h"
#include "app/SharedScores.h"
#include "base/Clock.h"
#include "game/Replay.h"
#include "ui/SharedTableCard.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kobrlin {

class SharedRound {
public:
    static constexpr Micros kNewsShownUs = 8000000;

    // `unnamed`: the name a round goes under when the name box holds none (the last name typed);
    // empty: the default name.
    using UnnamedName = std::function<std::string()>;
    explicit SharedRound(const NameBox& nameBox, UnnamedName unnamed = {})
        : nameBox_(nameBox), unnamed_(std::move(unnamed))
    {
    }

    // scores may be null (the default: no shared table); it outlives the window.
    void connect(SharedScores* scores)
    {
        scores_ = scores;
        tableRevision_ = 0; // a client's first table is its revision 0: none
        if (!table_.empty() || !boards_.empty()) {
            table_.clear();
            boards_.clear();
            ++revision_;
        }
        page_ = 0;
    }
    bool connected() const { return scores_ != nullptr; }
    SharedScores* scores() const { return scores_; }

    // A round of the player's starts: the seed to deal it from, when a ticket was ready.
    std::optional<uint32_t> roundStarting();
    // A day's round starts (app/DailyRound.h deals it): only a ranked one brings its ticket, and
    // only that one is sent.
    void dailyRoundStarting(std::optional<RoundTicket> ticket);
    // The round ended as recorded (`kicks` its kicks to each house); it waits for the player's name.
    void roundFinished(const Replay& replay, const RoundKicks& kicks = {});
    // The next round the player starts is practice: it takes no ticket and is never sent.
    void practiceNext() { practiceNext_ = true; }
    bool practiceAhead() const { return practiceNext_; }
    // The last round the server accepted, until the next round starts; what a share tells.
    const std::optional<SharedRoundFacts>& shareable() const { return shareable_; }
    // Another line for the player, as a report's (a watched round refused, a link copied).
    void say(std::string text, Micros now) { setNews(std::move(text), now); }
    // The dialog is left (OK, Escape, the menu) or the window closes: the finished round goes.
    void dialogLeft();
    // The high-score panel opened: the tables are fetched again, the day's board with the row of
    // the player's `name`.
    void refresh(const std::string& name)
    {
        if (!scores_)
            return;
        scores_->setPlayerName(name);
        scores_->refreshTables();
    }
    // Takes the report that came back, if one did, and drops the line once its time is up.
    void poll(Micros now);

    // The line for the player; empty when there is none.
    const std::string& news() const { return news_; }
    // The shared top ten as last fetched (the high-score panel shows it beside the local one).
    const std::vector<ui::SharedTableRow>& table() const { return table_; }
    uint64_t revision() const { return revision_; }

    // The card beside the high-score panel has pages: the shared top ten, today's board and
    // yesterday's (those the server gave). nextPage() turns to the next; the first comes back
    // when the panel opens again (firstPage).
    void nextPage();
    void firstPage();
    size_t page() const { return page_; }
    size_t pageCount() const { return 1 + boards_.size(); }
    const std::vector<ui::SharedTableRow>& pageRows() const;
    // Empty on the first page: the card's own caption.
    std::string pageCaption() const;
    const std::vector<DailyBoard>& boards() const { return boards_; }

private:
    void setNews(std::string text, Micros from);

    const NameBox& nameBox_;
    UnnamedName unnamed_;
    SharedScores* scores_ = nullptr;
    std::optional<RoundTicket> ticket_; // the running round's
    struct Finished {
        RoundTicket ticket;
        std::string replayFile;
        SharedRoundFacts facts;
    };
    std::optional<Finished> finished_;
    std::optional<SharedRoundFacts> sent_; // the last round handed over, until its report
    std::optional<SharedRoundFacts> shareable_;
    bool practiceNext_ = false;
    std::string news_;
    std::vector<ui::SharedTableRow> table_;
    std::vector<DailyBoard> boards_;
    std::vector<std::vector<ui::SharedTableRow>> boardRows_; // boards_' rows as the card shows them
    size_t page_ = 0;
    uint64_t tableRevision_ = 0; // the client's, as last copied
    Micros newsUntil_ = 0;
    uint64_t revision_ = 0;
};

} // namespace kobrlin
