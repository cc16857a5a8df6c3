/*
 * Two worker threads share one mutex: sendRounds() posts queued round bodies, while fetchAhead()
 * gets tokens, tables and replays, one request at a time. The calls that ask or take change state
 * under the lock and wake the workers, so none of them waits for the network. A worker holds the
 * lock between requests and lets go of it only to send, parse or wait; sending_ and fetching_
 * cover that gap, so idle() does not take a request in flight for no work. Results stay in members
 * until the game takes or copies them.
 */
#include "app/ScoresClient.h"

#include "app/ScoresAnswers.h"
#include "app/UtcDay.h"
#include "game/Replay.h"

#include <algorithm>
#include <utility>

namespace kobrlin {

namespace {

// The result is a view into the caller's text. A '\r' is cut at the end only, where a CRLF line
// split at '\n' leaves it.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// What a refused answer says in the log.
std::string refusedAnswer(const HttpAnswer& answer)
{
    return answer.tooLarge ? "an answer too large" : "an answer not of its form";
}

} // namespace

bool isScoresUrl(std::string_view url)
{
    std::string_view rest;
    if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else
        return false;
    // One slash goes; a second one stays in `rest` and fails the host or port check.
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    const size_t colon = rest.find(':');
    const std::string_view host = rest.substr(0, colon);
    if (host.empty() || host.size() > 253 ||
        host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") !=
            std::string_view::npos)
        return false;
    if (colon == std::string_view::npos)
        return true;
    const std::string_view port = rest.substr(colon + 1);
    // The order matters: with one to five digits proven first, std::stoi can neither throw nor
    // overflow (99999 at most). "0" and "65536" are refused.
    return !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string_view::npos &&
           std::stoi(std::string(port)) > 0 && std::stoi(std::string(port)) <= 65535;
}

// The last scores_url line decides, even a bad one: a good address followed by a malformed one
// gives none. Lines with another key, or without '=', are passed over.
std::optional<std::string> scoresUrlOf(std::string_view text)
{
    std::optional<std::string> url;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || trimmed(line.substr(0, eq)) != "scores_url")
            continue;
        const std::string_view value = trimmed(line.substr(eq + 1));
        url = isScoresUrl(value) ? std::optional<std::string>(value) : std::nullopt;
    }
    return url;
}

// The threads are the last members declared, so the mutex, flags and queues exist before a worker
// runs. Moving a thread member up would let its worker touch members not yet constructed.
ScoresClient::ScoresClient(const TransportMaker& makeTransport, Timing timing)
    : rounds_(makeTransport()), fetches_(makeTransport()), timing_(timing), roundsWorker_([this] { sendRounds(); }),
      fetchWorker_([this] { fetchAhead(); })
{
}

// The flag is set under the lock, so a worker about to wait cannot miss it. cancel() comes before
// the joins, or they would wait for a request in flight to end by itself. Rounds still in jobs_
// are dropped unsent.
ScoresClient::~ScoresClient()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    rounds_->cancel();
    fetches_->cancel();
    roundsWorker_.join();
    fetchWorker_.join();
}

std::optional<RoundTicket> ScoresClient::takeTicket()
{
    std::optional<RoundTicket> ticket;
    {
        std::lock_guard lock(mutex_);
        if (ticket_ && Clock::now() - ticketAt_ < timing_.ticketLife)
            ticket = std::move(ticket_);
        // Moving out of an optional leaves it engaged, so this reset is needed after a token is
        // taken as well as for a stale one. Without it a token could be given twice.
        ticket_.reset();
        nextTicketTry_ = Clock::now(); // the next round's, right away
    }
    wake_.notify_all();
    return ticket;
}

void ScoresClient::submit(const RoundTicket& ticket, const std::string& name, const std::string& replayFile)
{
    // Built before the lock is taken, so encoding a long replay holds up neither the workers nor
    // the other calls.
    std::string body = roundBody(ticket, name, replayFile);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(body));
    }
    wake_.notify_all();
}

std::optional<SharedScoreReport> ScoresClient::takeReport()
{
    std::lock_guard lock(mutex_);
    if (reports_.empty())
        return std::nullopt;
    SharedScoreReport report = std::move(reports_.front());
    reports_.pop_front();
    return report;
}

std::vector<SharedTableEntry> ScoresClient::table() const
{
    std::lock_guard lock(mutex_);
    return table_;
}

// Rises when the top ten or the day's boards change, so one number tells a caller to read both
// again.
uint64_t ScoresClient::tableRevision() const
{
    std::lock_guard lock(mutex_);
    return tableRevision_;
}

std::optional<RoundTicket> ScoresClient::takeDailyTicket()
{
    std::optional<RoundTicket> ticket;
    {
        std::lock_guard lock(mutex_);
        if (daily_ && Clock::now() - dailyAt_ < timing_.ticketLife)
            ticket = std::move(daily_);
        daily_.reset();
        nextDailyTry_ = Clock::now();
    }
    wake_.notify_all();
    return ticket;
}

// A copy: the token stays ready for takeDailyTicket(). Only its age is checked here, not its day.
std::optional<RoundTicket> ScoresClient::dailyTicketInHand() const
{
    std::lock_guard lock(mutex_);
    if (daily_ && Clock::now() - dailyAt_ < timing_.ticketLife)
        return daily_;
    return std::nullopt;
}

std::vector<DailyBoard> ScoresClient::dailyBoards() const
{
    std::lock_guard lock(mutex_);
    return boards_;
}

void ScoresClient::setPlayerName(const std::string& name)
{
    {
        std::lock_guard lock(mutex_);
        // The boards' request carries the name, so a new name needs new boards; the same one again
        // costs no request.
        if (name == playerName_)
            return;
        playerName_ = name;
        boardsWanted_ = true;
    }
    wake_.notify_all();
}

void ScoresClient::refreshTables()
{
    {
        std::lock_guard lock(mutex_);
        tableWanted_ = boardsWanted_ = true;
        // A day's token fetched yesterday is no token for today's round.
        if (daily_ && daily_->daily != utcToday() && Clock::now() - dailyAt_ > std::chrono::minutes(1)) {
            // The minute's wait matters where the server's day and utcToday() differ: each refresh
            // would otherwise drop the token just fetched.
            daily_.reset();
            nextDailyTry_ = Clock::now();
        }
    }
    wake_.notify_all();
}

// Call with the mutex held. A token past its life counts as missing, but a failed try still holds
// the next one back until nextDailyTry_.
bool ScoresClient::dailyTicketDue() const
{
    return (!daily_ || Clock::now() - dailyAt_ >= timing_.ticketLife) && Clock::now() >= nextDailyTry_;
}

void ScoresClient::askReplay(const std::string& id)
{
    {
        std::lock_guard lock(mutex_);
        replayWanted_ = id;
        // A replay fetched for an earlier id and not yet taken goes too, so takeReplay() cannot
        // hand it to someone waiting for this one.
        replay_.reset();
    }
    wake_.notify_all();
}

std::optional<FetchedReplay> ScoresClient::takeReplay()
{
    std::lock_guard lock(mutex_);
    return std::exchange(replay_, std::nullopt);
}

// Call with the mutex held. A missing token whose next try lies ahead counts as idle, or a client
// offline would never be. Reports and replays not yet taken do not count as work.
bool ScoresClient::idle() const
{
    return !sending_ && !fetching_ && jobs_.empty() && !tableWanted_ && !boardsWanted_ && !replayWanted_ &&
           (ticket_ || Clock::now() < nextTicketTry_) && !dailyTicketDue();
}

bool ScoresClient::waitIdle(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [&] { return idle(); });
}

bool ScoresClient::pause(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds delay)
{
    // The predicate looks at stopping_ alone, so a wake meant for new work does not cut the delay
    // short.
    wake_.wait_for(lock, delay, [&] { return stopping_; });
    return !stopping_;
}

void ScoresClient::sendRounds()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (jobs_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        // The lock is kept from here until send() has set sending_, so idle() never sees the queue
        // empty and the round not yet marked as going out.
        const std::string body = std::move(jobs_.front());
        jobs_.pop_front();
        send(lock, body);
    }
    idle_.notify_all();
}

// One fetch a turn, then the choice starts again from the top, so a more urgent need that came up
// meanwhile goes first. A failed token sets its next try ahead, which lets the lower branches have
// their turn.
void ScoresClient::fetchAhead()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!ticket_ && Clock::now() >= nextTicketTry_) {
            fetchTicket(lock); // first: a round may start any moment
        } else if (replayWanted_) {
            fetchReplay(lock); // someone is waiting to watch it
        } else if (dailyTicketDue()) {
            fetchDailyTicket(lock);
        } else if (tableWanted_) {
            fetchTable(lock);
        } else if (boardsWanted_) {
            fetchBoards(lock);
        } else {
            idle_.notify_all();
            // The next token to fetch: a missing one's next try, or the day's going stale.
            Clock::time_point next = Clock::time_point::max();
            if (!ticket_)
                next = nextTicketTry_;
            // The day's token is due at the later of its next try and its end of life: fetched at
            // minute 0 with a life of 60, it wakes the worker at minute 60; after a failed try,
            // ticketRetry later.
            next = std::min(next, std::max(nextDailyTry_, daily_ ? dailyAt_ + timing_.ticketLife : nextDailyTry_));
            if (next == Clock::time_point::max())
                wake_.wait(lock);
            else
                wake_.wait_until(lock, next);
        }
    }
    idle_.notify_all();
}

// Call with the mutex held. The flag is shared: a bad token and then a bad top ten give one
// report, until a good token or top ten clears it.
void ScoresClient::badFetch(std::string reason)
{
    if (std::exchange(badFetchSaid_, true))
        return;
    SharedScoreReport report;
    report.news = SharedScoreNews::badAnswer;
    report.reason = std::move(reason);
    reports_.push_back(std::move(report));
}

// Each I/O step lets go of the lock while the request is out.
void ScoresClient::fetchTicket(std::unique_lock<std::mutex>& lock)
{
    fetching_ = true;
    lock.unlock();
    const HttpAnswer answer = fetches_->send("POST", "/api/v1/tokens", "", kMaxTicketAnswerBytes);
    const std::optional<RoundTicket> ticket = answer.status == 201 ? ticketOf(answer.body) : std::nullopt;
    lock.lock();
    fetching_ = false;
    if (ticket) {
        ticket_ = std::move(ticket);
        ticketAt_ = Clock::now();
        badFetchSaid_ = false;
        return;
    }
    nextTicketTry_ = Clock::now() + timing_.ticketRetry; // offline: rounds stay local meanwhile
    // A 201 that did not parse, or an answer too large, is reported; no answer or another status
    // just waits for the next try.
    if (answer.status == 201 || answer.tooLarge)
        badFetch("token: " + refusedAnswer(answer));
}

void ScoresClient::fetchTable(std::unique_lock<std::mutex>& lock)
{
    fetching_ = true;
    // Cleared before the request, so a refresh asked for while it is out sets it again and brings
    // another fetch. A failed fetch is not repeated by itself.
    tableWanted_ = false;
    lock.unlock();
    const HttpAnswer answer = fetches_->send("GET", "/api/v1/top?n=10", "", kMaxTableAnswerBytes);
    std::optional<std::vector<SharedTableEntry>> table = answer.status == 200 ? tableOf(answer.body) : std::nullopt;
    lock.lock();
    fetching_ = false;
    if (table) {
        badFetchSaid_ = false;
        if (*table != table_) {
            table_ = std::move(*table);
            ++tableRevision_;
        }
    } else if (answer.status == 200 || answer.tooLarge) {
        badFetch("top ten: " + refusedAnswer(answer));
    }
}

void ScoresClient::fetchDailyTicket(std::unique_lock<std::mutex>& lock)
{
    fetching_ = true;
    lock.unlock();
    const HttpAnswer answer = fetches_->send("POST", "/api/v1/tokens", kDailyTokenBody, kMaxTicketAnswerBytes);
    const std::optional<RoundTicket> ticket = answer.status == 201 ? ticketOf(answer.body, true) : std::nullopt;
    lock.lock();
    fetching_ = false;
    if (ticket) {
        daily_ = std::move(ticket);
        dailyAt_ = Clock::now();
        badFetchSaid_ = false;
        return;
    }
    // Offline, or a server without the day's round (an older one may answer with an ordinary
    // token): the day's round is dealt offline meanwhile, and that is no news for the player.
    daily_.reset();
    nextDailyTry_ = Clock::now() + timing_.ticketRetry;
}

void ScoresClient::fetchBoards(std::unique_lock<std::mutex>& lock)
{
    fetching_ = true;
    boardsWanted_ = false;
    // Copied, since setPlayerName() may change it while the lock is off; that call also sets
    // boardsWanted_ again, so the new name gets its own fetch.
    const std::string name = playerName_;
    lock.unlock();
    const std::string nameQuery = name.empty() ? std::string() : "name=" + queryValue(name);
    // Runs without the lock. For "Ann" the query is "name=Ann", or "date=...&name=Ann" when a date
    // is given.
    const auto board = [&](const std::string& date) -> std::optional<DailyBoard> {
        std::string path = "/api/v1/daily";
        std::string query = date.empty() ? nameQuery : "date=" + date + (name.empty() ? "" : "&" + nameQuery);
        if (!query.empty())
            path += "?" + query;
        const HttpAnswer answer = fetches_->send("GET", path, "", kMaxDailyAnswerBytes);
        // An answer not of its form is no board (a server without the day's round may answer
        // anything here): the card has no page for it.
        std::optional<DailyBoard> got = answer.status == 200 ? dailyBoardOf(answer.body) : std::nullopt;
        // The board asked for, and no other day's.
        if (got && !date.empty() && got->date != date)
            got.reset();
        return got;
    };
    std::vector<DailyBoard> boards;
    // Asked without a date, so the server says which day is today, and yesterday is counted back
    // from its answer. If this fails, the old boards stay.
    if (std::optional<DailyBoard> today = board({})) {
        const std::optional<std::string> before = previousDay(today->date);
        boards.push_back(std::move(*today));
        if (before)
            if (std::optional<DailyBoard> yesterday = board(*before))
                boards.push_back(std::move(*yesterday));
    }
    lock.lock();
    fetching_ = false;
    if (!boards.empty() && boards != boards_) {
        boards_ = std::move(boards);
        ++tableRevision_;
    }
}

void ScoresClient::fetchReplay(std::unique_lock<std::mutex>& lock)
{
    const std::string id = *replayWanted_;
    fetching_ = true;
    lock.unlock();
    HttpAnswer answer = isRoundId(id) ? fetches_->send("GET", replayPath(id), "", kMaxReplayBytes) : HttpAnswer{};
    lock.lock();
    fetching_ = false;
    // The newer wish is still set, so the next turn of fetchAhead() fetches it.
    if (replayWanted_ != id)
        return; // another was asked for meanwhile
    replayWanted_.reset();
    // Success or failure, the wish ends here with one result; nothing is tried again.
    replay_ = isRoundId(id) ? fetchedReplayOf(id, answer.status, std::move(answer.body), answer.tooLarge)
                            : FetchedReplay{id, std::nullopt, "not a round's id"};
}

// With the default timing a round goes out at most three times, with waits of 1 and 2 seconds
// between. sending_ stays set through the waits, so waitIdle() does not return before the report
// is queued.
void ScoresClient::send(std::unique_lock<std::mutex>& lock, const std::string& body)
{
    sending_ = true;
    SharedScoreReport report;
    std::chrono::milliseconds delay = timing_.retryDelay;
    for (int attempt = 1;; ++attempt) {
        lock.unlock();
        const HttpAnswer answer = rounds_->send("POST", "/api/v1/rounds", body, kMaxRoundAnswerBytes);
        lock.lock();
        if (std::optional<SharedScoreReport> settled = roundReportOf(answer.status, answer.body, answer.tooLarge)) {
            report = std::move(*settled);
            if (report.news == SharedScoreNews::accepted) {
                // An accepted round may have changed the top ten and the boards, so the other
                // worker fetches both.
                tableWanted_ = boardsWanted_ = true;
                wake_.notify_all();
            }
            break;
        }
        // No answer, or the server busy: the same body again later (a repeat is safe).
        report.news = SharedScoreNews::unreachable;
        report.reason = answer.status ? "status " + std::to_string(answer.status) : "no answer";
        // The count is tested first, so no wait follows the last try. pause() gives false when the
        // client is being destroyed, and the round then ends as unreachable.
        if (attempt >= timing_.tries || !pause(lock, delay))
            break;
        delay *= 2;
    }
    sending_ = false;
    reports_.push_back(std::move(report));
}

} // namespace kobrlin
