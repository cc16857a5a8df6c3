/*
 * Talks to the score server from a worker thread so that the game need not wait for the network.
 * Callers queue finished rounds and collect tickets, reports and the table under one mutex, which
 * the worker releases while a request is out. One condition variable wakes the worker when there
 * is something to do, the other tells waiters that it has run dry. The settings text decides
 * whether a client is made at all.
 */
#include "server/ScoresClient.h"

#include "server/Crypto.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace kobrlin::scores {

namespace {

using Json = nlohmann::json;

// A carriage return is stripped at the end only, which lets settings with Windows line endings
// work.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

class HttpLibTransport final : public Transport {
public:
    // Connecting may take 3 seconds, and reading or writing 10, so an unresponsive server holds up
    // the worker for a limited time per request.
    explicit HttpLibTransport(const std::string& url) : client_(url)
    {
        client_.set_connection_timeout(3, 0);
        client_.set_read_timeout(10, 0);
        client_.set_write_timeout(10, 0);
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
    }
    HttpAnswer send(const std::string& method, const std::string& path, const std::string& body) override
    {
        const httplib::Result r = method == "GET" ? client_.Get(path) : client_.Post(path, body, "application/json");
        // Without an HTTP response the answer stays empty; the client's methods read status 0 as
        // no answer.
        if (!r)
            return {};
        return {r->status, r->body};
    }
    // Called from the destructor's thread while the worker may be inside send(): stopping the
    // client ends a request in progress early.
    void cancel() override { client_.stop(); }

private:
    httplib::Client client_;
};

} // namespace

// Accepts a scheme, a host and an optional port, with at most one slash at the end. After the
// scheme, "host:8080/" splits into "host" and "8080"; "host/path" fails because a slash is not a
// host character.
bool isScoresUrl(std::string_view url)
{
    std::string_view rest;
    if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else
        return false;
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
    // The digit and length tests run first, so stoi gets 1 to 5 digits and cannot throw. "65535"
    // passes; "0" and "65536" do not.
    return !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string_view::npos &&
           std::stoi(std::string(port)) > 0 && std::stoi(std::string(port)) <= 65535;
}

// The last scores_url line wins, even when its value is bad: a good address followed by an empty
// one gives none. The key must match exactly, so a line starting with "#scores_url" is passed
// over.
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

std::unique_ptr<Transport> httpTransport(const std::string& url)
{
    return std::make_unique<HttpLibTransport>(url);
}

// Returns null when the settings name no usable server, so callers must be ready to go without
// shared scores.
std::unique_ptr<SharedScores> sharedScoresFor(std::string_view settingsText)
{
    const std::optional<std::string> url = scoresUrlOf(settingsText);
    if (!url)
        return nullptr;
    return std::make_unique<ScoresClient>(httpTransport(*url));
}

// The thread starts inside the initializer list, so each member that work() touches must be
// declared before worker_.
ScoresClient::ScoresClient(std::unique_ptr<Transport> transport, Timing timing)
    : transport_(std::move(transport)), timing_(timing), worker_([this] { work(); })
{
}

ScoresClient::~ScoresClient()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the worker cannot go to sleep between testing the flag and
        // waiting. Rounds still queued at this point are dropped, as work() leaves its loop
        // without sending them.
        stopping_ = true;
    }
    wake_.notify_all();
    transport_->cancel();
    worker_.join();
}

// Hands out a ticket once. One that has been held for ticketLife or longer is thrown away, and the
// caller gets nothing.
std::optional<RoundTicket> ScoresClient::takeTicket()
{
    std::optional<RoundTicket> ticket;
    {
        std::lock_guard lock(mutex_);
        if (ticket_ && Clock::now() - ticketAt_ < timing_.ticketLife)
            ticket = std::move(ticket_);
        // Needed after the move as well: a moved-from optional still counts as filled, and the
        // worker would fetch no new ticket.
        ticket_.reset();
        nextTicketTry_ = Clock::now(); // the next round's, right away
    }
    wake_.notify_all();
    return ticket;
}

// Returns at once; the outcome arrives later through takeReport(). The encoding is done before
// taking the lock, so a large replay does not hold up the worker.
void ScoresClient::submit(const RoundTicket& ticket, const std::string& name, const std::string& replayFile)
{
    Job job{Json{{"token", ticket.token}, {"name", name}, {"replay", encodeBase64(replayFile)}}.dump(
        -1, ' ', false, Json::error_handler_t::replace)};
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

// Gives the oldest report first, one per call, and nothing once the queue is empty.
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

// The caller must hold mutex_. Waiting for the next ticket try counts as idle, or waitIdle() could
// not succeed while the server is away. busy_ covers work that has already left the queue.
bool ScoresClient::idle() const
{
    return !busy_ && jobs_.empty() && !tableWanted_ && (ticket_ || Clock::now() < nextTicketTry_);
}

// False when the limit passes first. The mutex is released during the wait, so the worker can
// carry on.
bool ScoresClient::waitIdle(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [&] { return idle(); });
}

bool ScoresClient::pause(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds delay)
{
    // A new job also signals wake_, but the predicate ignores it, so only shutdown cuts the delay
    // short. The lock is free meanwhile and callers can go on queueing.
    wake_.wait_for(lock, delay, [&] { return stopping_; });
    return !stopping_;
}

// Takes one step per turn: finished rounds first, then a ticket, then the table. A failed ticket
// request moves nextTicketTry_ ahead, which lets the table have its turn instead of asking again
// at once.
void ScoresClient::work()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!jobs_.empty()) {
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            send(lock, std::move(job));
        } else if (!ticket_ && Clock::now() >= nextTicketTry_) {
            fetchTicket(lock); // first: a round may start any moment
        } else if (tableWanted_) {
            fetchTable(lock);
        } else {
            idle_.notify_all();
            // With a ticket in hand only a caller's signal can bring work; without one the worker
            // must also wake for its next try. Early wake-ups do no harm, as the loop tests
            // everything again.
            if (ticket_)
                wake_.wait(lock);
            else
                wake_.wait_until(lock, nextTicketTry_);
        }
    }
    idle_.notify_all();
}

// Each I/O step lets go of the lock while the request is out.
void ScoresClient::fetchTicket(std::unique_lock<std::mutex>& lock)
{
    // Set before the lock is released, so waitIdle() does not take a request in flight for
    // idleness.
    busy_ = true;
    lock.unlock();
    const HttpAnswer answer = transport_->send("POST", "/api/v1/tokens", "");
    std::optional<RoundTicket> ticket;
    if (answer.status == 201) {
        const Json body = Json::parse(answer.body, nullptr, false);
        // The presence tests must come first, because reading a missing key of a const Json is
        // undefined. A negative or fractional seed is not unsigned and counts as no ticket.
        if (body.is_object() && body.contains("token") && body["token"].is_string() && body.contains("seed") &&
            body["seed"].is_number_unsigned())
            ticket = RoundTicket{body["token"].get<std::string>(), body["seed"].get<uint32_t>()};
    }
    lock.lock();
    busy_ = false;
    if (ticket) {
        ticket_ = std::move(ticket);
        ticketAt_ = Clock::now();
    } else {
        nextTicketTry_ = Clock::now() + timing_.ticketRetry; // offline: rounds stay local meanwhile
    }
}

void ScoresClient::fetchTable(std::unique_lock<std::mutex>& lock)
{
    busy_ = true;
    // Cleared whether or not the request succeeds. A failed one leaves the old table in place, and
    // the next accepted round asks again.
    tableWanted_ = false;
    lock.unlock();
    const HttpAnswer answer = transport_->send("GET", "/api/v1/top?n=10", "");
    std::optional<std::vector<SharedTableEntry>> table;
    if (answer.status == 200) {
        const Json body = Json::parse(answer.body, nullptr, false);
        if (body.is_array()) {
            table.emplace();
            for (const Json& e : body)
                if (e.is_object() && e.value("name", Json()).is_string() && e.value("score", Json()).is_number())
                    table->push_back({e["name"].get<std::string>(), e["score"].get<int32_t>(),
                                      e.value("date", std::string()), e.value("rank", int64_t(0))});
        }
    }
    lock.lock();
    busy_ = false;
    if (table)
        table_ = std::move(*table);
}

// Sends one round until it is accepted, refused or out of tries, and leaves exactly one report. A
// status from 500 up or no answer is retried; other statuses except 200 and 201, 429 among them,
// are final.
void ScoresClient::send(std::unique_lock<std::mutex>& lock, Job job)
{
    busy_ = true;
    SharedScoreReport report;
    std::chrono::milliseconds delay = timing_.retryDelay;
    for (int attempt = 1;; ++attempt) {
        lock.unlock();
        // The body is the same text on each attempt; the server recognizes a round it already
        // stored by its token and content, and answers 200.
        const HttpAnswer answer = transport_->send("POST", "/api/v1/rounds", job.body);
        lock.lock();
        const Json body = Json::parse(answer.body, nullptr, false);
        if (answer.status == 200 || answer.status == 201) {
            report.news = SharedScoreNews::accepted;
            if (body.is_object()) {
                report.score = body.value("score", 0);
                report.rank = body.value("rank", int64_t(0));
            }
            // The new round may have changed the table, so the worker fetches it again once jobs
            // and ticket are seen to.
            tableWanted_ = true;
            break;
        }
        // No answer, or the server busy: the same body again later (a repeat is safe).
        if (answer.status != 0 && answer.status < 500) {
            report.news = SharedScoreNews::refused;
            report.reason = body.is_object() ? body.value("error", std::string()) : std::string();
            break;
        }
        // Filled in on each failed attempt, so the report is right whether the tries run out or
        // shutdown ends the loop.
        report.news = SharedScoreNews::unreachable;
        report.reason = answer.status ? "status " + std::to_string(answer.status) : "no answer";
        if (attempt >= timing_.tries || !pause(lock, delay))
            break;
        // With 3 tries and a first delay of 2 seconds, the waits are 2 and 4 seconds, and the
        // third failure is final.
        delay *= 2;
    }
    busy_ = false;
    // Still under the lock that cleared busy_, so whoever sees the client idle also finds this
    // report.
    reports_.push_back(std::move(report));
}

} // namespace kobrlin::scores
