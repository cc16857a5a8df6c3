/*
 * Carries each connection from accept to close: State::accept admits a socket under the connection
 * limits and gives it to a Session, which reads a request, finds its route, answers and reads the
 * next one. Quick handlers answer on the I/O thread; other work goes through the WorkerPool, and
 * its reply is posted back to the session's strand, so that workers never write to the stream.
 * Pending callbacks own the session, and its destructor gives the slot back. Routes, handlers and
 * callbacks are read without a lock, so they must be set before run() and then left alone.
 */
#include "server/HttpServer.h"

#include "base/GameError.h"
#include "base/HexDigit.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace kobrlin::scores {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using Tcp = asio::ip::tcp;

HttpReply errorReply(int status, const std::string& message)
{
    HttpReply reply;
    reply.status = status;
    reply.body = nlohmann::json{{"error", message}}.dump();
    reply.note = message;
    return reply;
}

namespace {

// A "%" not followed by two hex digits is kept as it stands, so "100%" stays "100%" while "%41"
// becomes "A". With plusIsSpace "a+b" becomes "a b", and a real plus has to arrive as "%2B".
std::string percentDecoded(std::string_view text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
            hexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else if (plusIsSpace && text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// A route's path with one "*": any one non-empty path segment there.
bool matchesPattern(std::string_view pattern, std::string_view path)
{
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos || path.size() <= pattern.size() - 1)
        return false;
    const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    if (path.substr(0, head.size()) != head || path.substr(path.size() - tail.size()) != tail)
        return false;
    return path.substr(head.size(), path.size() - head.size() - tail.size()).find('/') == std::string_view::npos;
}

// The target is cut at "?", "&" and "=" before anything is decoded, so an encoded separator stays
// inside its value: "/top?name=a%26b&name=c" gives the path "/top" and the name "a&b".
void splitTarget(std::string_view target, HttpRequest& request)
{
    const size_t mark = target.find('?');
    request.path = percentDecoded(target.substr(0, mark), false);
    if (mark == std::string_view::npos)
        return;
    std::string_view rest = target.substr(mark + 1);
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const size_t eq = pair.find('=');
        std::string name = percentDecoded(pair.substr(0, eq), true);
        std::string value = eq == std::string_view::npos ? "" : percentDecoded(pair.substr(eq + 1), true);
        request.query.emplace(std::move(name), std::move(value)); // the first of a repeated name counts
        if (amp == std::string_view::npos)
            break;
        rest = rest.substr(amp + 1);
    }
}

// Jobs in arrival order on a few threads.
class WorkerPool {
public:
    // At least one thread even for a count of zero, or queued jobs would never run.
    WorkerPool(int threads, size_t maxWaiting) : maxWaiting_(maxWaiting)
    {
        for (int i = 0; i < std::max(1, threads); ++i)
            threads_.emplace_back([this] { work(); });
    }
    ~WorkerPool() { stop(); }

    // False when the pool is stopping or the queue is full; the job is then dropped and the caller
    // must answer for it. Running jobs do not count: with 16 threads and a limit of 4096, up to
    // 4112 can be in hand.
    bool push(std::function<void()> job)
    {
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || jobs_.size() >= maxWaiting_)
                return false;
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
        return true;
    }
    size_t waiting() const
    {
        std::lock_guard lock(mutex_);
        return jobs_.size();
    }
    // Waits for the jobs already running; those still queued are never run. A second call finds
    // the threads joined and does nothing more, which matters because ~HttpServer stops the pool
    // before its own destructor does. A job must not call it, as it would join its own thread.
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            if (t.joinable())
                t.join();
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                // Tested before the queue is looked at, so stopping does not wait for a backlog.
                if (stopping_)
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Run without the lock, so that others can push and take jobs meanwhile. The job must
            // not throw: an exception leaving a thread ends the process.
            job();
        }
    }

    size_t maxWaiting_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

struct Route {
    HttpServer::QuickHandler quick;
    HttpServer::Handler work;
};

} // namespace

// Sessions point at it plainly: it outlives them, as the I/O context (destroyed before the
// counts, after the workers) takes the last sessions with it.
struct HttpServer::State {
    explicit State(HttpLimits l)
        : limits(l), io(std::max(1, l.ioThreads)), acceptor(io), workers(l.workers, l.maxWaiting)
    {
    }

    HttpLimits limits;
    std::map<std::pair<std::string, std::string>, Route> routes;
    Handler fallback;
    Logger logger;
    RefusalCounter refusals;
    std::mutex countMutex;
    std::unordered_map<std::string, int> perAddress;
    // Changed under countMutex together with the map; atomic so that openConnections() can read it
    // without the lock.
    std::atomic<int> open{0};

    // Members are destroyed in reverse order of declaration, so moving these three above the
    // counts would break the lifetimes the sessions rely on.
    asio::io_context io;
    Tcp::acceptor acceptor;
    WorkerPool workers;

    void refused(const char* why)
    {
        if (refusals)
            refusals(why);
    }
    // Takes a slot for one connection; a success must be paired with one release(), which the
    // Session's destructor makes. Both counts change under one lock and so stay in step. The
    // refusal counter is called with that lock held, so it must not come back to admit() or
    // release().
    bool admit(const std::string& address)
    {
        std::lock_guard lock(countMutex);
        if (open.load() >= limits.maxConnections) {
            refused("overall");
            return false;
        }
        int& count = perAddress[address];
        if (count >= limits.maxConnectionsPerAddress) {
            // The lookup above has just made an entry for a new address; with a limit of zero it
            // would otherwise stay in the map.
            if (count == 0)
                perAddress.erase(address);
            refused("per-address");
            return false;
        }
        ++count;
        ++open;
        return true;
    }
    void release(const std::string& address)
    {
        std::lock_guard lock(countMutex);
        // The entry goes with its last connection, so the map does not grow with the addresses
        // that have come and gone.
        if (--perAddress[address] <= 0)
            perAddress.erase(address);
        --open;
    }

    void accept();
};

namespace {

// One connection, serving one request at a time: read, onRead, dispatch, answer, send, then read
// again or close. Each pending callback or queued job holds a shared_ptr to the session, so it
// lives as long as something is still to happen to it and needs no other owner.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(HttpServer::State* server, Tcp::socket socket, std::string address)
        : server_(server), stream_(std::move(socket)), address_(std::move(address))
    {
    }
    ~Session() { server_->release(address_); }

    // Apart from the constructor because read() calls shared_from_this(), which needs an owning
    // shared_ptr to exist already.
    void start() { read(); }

private:
    using Parser = bhttp::request_parser<bhttp::string_body>;

    void read()
    {
        // A Beast parser serves one message, so each request gets a new one. buffer_ stays, as it
        // may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(server_->limits.maxBodyBytes);
        parser_->header_limit(static_cast<uint32_t>(server_->limits.maxHeaderBytes));
        // One deadline for the wait, the headers and the body together: a client that trickles
        // bytes gets no more time than one that sends nothing.
        stream_.expires_after(server_->limits.requestTime);
        bhttp::async_read(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec)
    {
        // Taken once the read has ended, so the logged time covers the handling and not the
        // client's sending.
        started_ = std::chrono::steady_clock::now();
        if (ec == bhttp::error::body_limit) {
            server_->refused("body");
            answerAndClose(
                errorReply(413, "the body is over " + std::to_string(server_->limits.maxBodyBytes) + " bytes"));
            return;
        }
        if (ec == bhttp::error::header_limit) {
            server_->refused("header");
            answerAndClose(errorReply(431, "the request's headers are too long"));
            return;
        }
        if (ec == beast::error::timeout) {
            // An idle connection that runs out of time is closed without being counted; one that
            // had begun a request counts as a refusal.
            if (buffer_.size() > 0 || parser_->got_some())
                server_->refused("deadline");
            return close();
        }
        if (ec == bhttp::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset ||
            ec == asio::error::operation_aborted)
            return close();
        if (ec) {
            answerAndClose(errorReply(400, "bad request"));
            return;
        }
        bhttp::request<bhttp::string_body> message = parser_->release();
        // With a limit of 1000, the thousandth request makes this false and the connection closes
        // after its answer.
        keepAlive_ = message.keep_alive() && ++requests_ < server_->limits.requestsPerConnection;
        // Shared, since the worker and the posted answer use it after this call has returned.
        auto request = std::make_shared<HttpRequest>();
        request->method = std::string(message.method_string());
        splitTarget(message.target(), *request);
        request->body = std::move(message.body());
        request->peer = address_;
        if (const auto it = message.find("X-Forwarded-For"); it != message.end())
            request->forwardedFor = std::string(it->value());
        if (const auto it = message.find(bhttp::field::if_none_match); it != message.end())
            request->ifNoneMatch = std::string(it->value());
        head_ = message.method() == bhttp::verb::head;
        dispatch(std::move(request));
    }

    // An exact path wins over patterns; among patterns the first in the map's order wins. A quick
    // handler that returns nullopt passes the request on to the worker. HEAD is looked up as GET,
    // and the fallback gets no other methods than these two.
    void dispatch(std::shared_ptr<HttpRequest> request)
    {
        const std::string method = head_ ? "GET" : request->method;
        const auto it = server_->routes.find({method, request->path});
        const Route* route = it == server_->routes.end() ? nullptr : &it->second;
        std::string routeName = request->path;
        if (!route)
            for (const auto& [key, value] : server_->routes)
                if (key.first == method && matchesPattern(key.second, request->path)) {
                    route = &value;
                    routeName = key.second;
                    break;
                }
        if (route) {
            request->route = routeName;
            if (route->quick)
                if (std::optional<HttpReply> reply = route->quick(*request))
                    return answer(*request, std::move(*reply));
        } else if (!server_->fallback || (method != "GET")) {
            request->route = "other";
            // The method is left out of this search: a path that some route has under another
            // method gets 405, an unknown one 404.
            bool known = false;
            for (const auto& [key, value] : server_->routes)
                known = known || key.second == request->path || matchesPattern(key.second, request->path);
            return answer(*request,
                          known ? errorReply(405, "method not allowed") : errorReply(404, "no such resource"));
        } else {
            request->route = "file";
        }
        // A reference into the routes or the fallback, used later on the worker, so neither may
        // change while requests are in hand.
        const HttpServer::Handler& work = route ? route->work : server_->fallback;
        auto self = shared_from_this();
        const bool queued = server_->workers.push([self, request, &work] {
            HttpReply reply;
            try {
                reply = work(*request);
            } catch (const std::exception&) {
                reply = errorReply(503, "the server cannot answer now, try again");
            }
            // Back to the strand, since the stream and the session's fields belong to it and not
            // to the worker.
            asio::post(self->stream_.get_executor(), [self, request, reply = std::move(reply)]() mutable {
                self->answer(*request, std::move(reply));
            });
        });
        if (!queued)
            answer(*request, errorReply(503, "the server is busy, try again"));
    }

    void answer(const HttpRequest& request, HttpReply reply)
    {
        // Logged before sending, because send() takes the reply's body away.
        if (server_->logger)
            server_->logger(
                request, reply,
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_));
        send(std::move(reply));
    }

    // For requests that could not be read whole. The logger still gets a request, with "-" for
    // what is unknown, or the method and target if the parser got that far. The connection cannot
    // be kept, since it is no longer known where a next request would start.
    void answerAndClose(HttpReply reply)
    {
        keepAlive_ = false;
        drain_ = true;
        HttpRequest request;
        request.peer = address_;
        request.method = "-";
        request.path = "-";
        request.route = "refused";
        // The request line comes first, so it is known even when a header ended the read.
        if (parser_ && parser_->got_some() && !parser_->get().target().empty()) {
            const auto& header = parser_->get();
            request.method = std::string(header.method_string());
            splitTarget(header.target(), request);
            if (const auto it = header.find("X-Forwarded-For"); it != header.end())
                request.forwardedFor = std::string(it->value());
        }
        answer(request, std::move(reply));
    }

    void send(HttpReply reply)
    {
        auto response = std::make_shared<bhttp::response<bhttp::string_body>>();
        response->version(11);
        response->result(static_cast<unsigned>(reply.status));
        response->set(bhttp::field::content_type, reply.contentType);
        response->set("X-Content-Type-Options", "nosniff");
        for (const auto& [name, value] : reply.headers)
            response->set(name, value);
        response->keep_alive(keepAlive_);
        // Taken before the body is moved out; a HEAD answer announces the length that GET would
        // have sent.
        const size_t length = reply.body.size();
        if (!head_)
            response->body() = std::move(reply.body);
        response->content_length(length);
        stream_.expires_after(server_->limits.writeTime);
        // The write uses the response in place, so the lambda keeps it alive until the end. drain_
        // is tested before keepAlive_, which is false then too and would close the connection at
        // once.
        bhttp::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code ec, size_t) {
            if (!ec && self->drain_)
                return self->drainThenClose();
            if (ec || !self->keepAlive_)
                return self->close();
            self->read();
        });
    }

    // After a refusal the client may still be sending: reading a little of it, briefly, before
    // closing lets the answer reach it (closing on unread bytes would reset the connection and
    // could take the answer with it).
    void drainThenClose()
    {
        beast::error_code ignored;
        stream_.socket().shutdown(Tcp::socket::shutdown_send, ignored);
        stream_.expires_after(std::chrono::seconds(1));
        drainSome();
    }
    // The one-second deadline covers all these reads together. The size is tested between reads of
    // at most 16384 bytes, so a fast sender is cut off at 1048576 bytes plus at most one more
    // read.
    void drainSome()
    {
        if (drained_ > (1u << 20))
            return close();
        stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, size_t n) {
            self->drained_ += n;
            if (ec)
                return self->close();
            self->drainSome();
        });
    }

    // Shutdown errors are ignored, as the client may be gone already. The slot is freed later,
    // when the last callback lets go of the session.
    void close()
    {
        beast::error_code ignored;
        stream_.socket().shutdown(Tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    HttpServer::State* server_;
    beast::tcp_stream stream_;
    std::string address_;
    beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    bool keepAlive_ = false;
    bool head_ = false;
    bool drain_ = false;
    size_t drained_ = 0;
    std::array<char, 16384> scratch_{};
    int requests_ = 0;
    std::chrono::steady_clock::time_point started_;
};

} // namespace

// Keeps one accept pending at a time by calling itself after each result; an aborted accept ends
// the chain.
void HttpServer::State::accept()
{
    // Each socket gets its own strand, so the callbacks of one session never overlap, even with
    // several I/O threads, and its fields need no lock.
    acceptor.async_accept(asio::make_strand(io), [self = this](beast::error_code ec, Tcp::socket socket) {
        if (ec == asio::error::operation_aborted)
            return;
        if (!ec) {
            beast::error_code peerError;
            // Fails when the client has already left; such a socket is closed without taking a
            // slot.
            const auto peer = socket.remote_endpoint(peerError);
            std::string address = peerError ? "" : peer.address().to_string();
            if (!peerError && self->admit(address)) {
                socket.set_option(Tcp::no_delay(true), peerError);
                std::make_shared<Session>(self, std::move(socket), std::move(address))->start();
            } else {
                // Closed at once: lingering would hold the slot the cap is keeping free.
                socket.close(peerError);
            }
        } else if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space) {
            // Out of file descriptors: give the others a moment to close rather than spin.
            auto timer = std::make_shared<asio::steady_timer>(self->io, std::chrono::milliseconds(50));
            // The lambda holds the timer, which would otherwise be destroyed here and cancel its
            // wait. Returning afterwards keeps a second accept from starting beside the delayed
            // one.
            timer->async_wait([self, timer](beast::error_code) { self->accept(); });
            return;
        }
        self->accept();
    });
}

HttpServer::HttpServer(HttpLimits limits) : state_(std::make_unique<State>(limits)) {}

// run() must have returned by now. With the I/O context stopped first, replies that workers still
// post are not sent; the workers are then joined while all they use still exists.
HttpServer::~HttpServer()
{
    stop();
    state_->workers.stop();
}

// Giving the same method and path again replaces the earlier handlers.
void HttpServer::route(const std::string& method, const std::string& path, QuickHandler quick, Handler work)
{
    state_->routes[{method, path}] = Route{std::move(quick), std::move(work)};
}

void HttpServer::fallback(Handler work)
{
    state_->fallback = std::move(work);
}

void HttpServer::setLogger(Logger logger)
{
    state_->logger = std::move(logger);
}

void HttpServer::setRefusalCounter(RefusalCounter counter)
{
    state_->refusals = std::move(counter);
}

// host must be a numeric IP address; names are not looked up. Each step runs only if the one
// before it succeeded, so ec keeps the first failure for the message.
int HttpServer::listen(const std::string& host, int port)
{
    beast::error_code ec;
    const asio::ip::address address = asio::ip::make_address(host, ec);
    if (ec)
        throw GameError("not an address to listen on: " + host);
    const Tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    Tcp::acceptor& acceptor = state_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Set before bind, so that a restarted server can take the port while old connections still
    // linger in the system.
    if (!ec)
        acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    if (!ec)
        acceptor.listen(state_->limits.backlog, ec);
    if (ec)
        throw GameError("cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
    return acceptor.local_endpoint().port();
}

// Needs listen() first. The calling thread serves as one of the I/O threads, so ioThreads = 2
// starts one more. The extra threads are joined before it returns.
void HttpServer::run()
{
    state_->accept();
    std::vector<std::thread> threads;
    for (int i = 1; i < state_->limits.ioThreads; ++i)
        threads.emplace_back([this] { state_->io.run(); });
    state_->io.run();
    for (std::thread& t : threads)
        t.join();
}

// Tells the I/O loops to end and does not wait for them; callbacks still pending are left unrun.
void HttpServer::stop()
{
    state_->io.stop();
}

int HttpServer::openConnections() const
{
    return state_->open.load();
}

size_t HttpServer::waiting() const
{
    return state_->workers.waiting();
}

} // namespace kobrlin::scores
