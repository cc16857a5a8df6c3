#pragma once
// The score server's HTTP side, event-driven on Boost.Asio and Boost.Beast so that thousands of
// idle or slow connections cost a few kilobytes each and no thread. Held off here, not by a
// proxy: a deadline for each whole request (headers and body, and the idle wait before it), a
// cap on connections overall and per address (the kernel's backlog long enough that a burst of
// new connections waits instead of being reset), the body limit enforced while the body
// arrives whatever its transfer encoding, and a declared Content-Length over it answered with
// 413 before a byte of body is read.
//
// Handlers that may block (the database, the verifier) run on a pool of worker threads fed in
// arrival order, one request per connection at a time: a keep-alive client cannot go ahead of
// the others by sending faster. A route's quick handler runs on the I/O thread first and may
// answer at once (a cached table, the health check) or decline.
//
// Threads: routes are added before run(); run() blocks until stop(), which any thread (or a
// signal handler's thread) may call. Handlers run on I/O or worker threads concurrently.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kobrlin::scores {

struct HttpLimits {
    std::chrono::milliseconds requestTime{10000}; // from the end of the last answer to a whole request
    std::chrono::milliseconds writeTime{10000};   // to send one answer
    size_t maxBodyBytes = 1 << 20;
    size_t maxHeaderBytes = 8192;
    int maxConnections = 4096;
    int maxConnectionsPerAddress = 32;
    int backlog = 4096;
    int ioThreads = 2;
    int workers = 16;
    size_t maxWaiting = 4096; // requests waiting for a worker; more get 503
    int requestsPerConnection = 1000;
};

struct HttpRequest {
    std::string method;
    std::string path;                         // percent-decoded, without the query
    std::map<std::string, std::string> query; // decoded
    std::string body;
    std::string peer;         // the connection's address
    std::string forwardedFor; // the X-Forwarded-For header, as sent
    std::string ifNoneMatch;  // the If-None-Match header, as sent
    std::string route;        // the route that took it, for the metrics

    std::string param(const std::string& name) const
    {
        const auto it = query.find(name);
        return it == query.end() ? std::string() : it->second;
    }
};

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string note; // for the log line only
};

class HttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    using QuickHandler = std::function<std::optional<HttpReply>(const HttpRequest&)>;
    // Every request answered, with its time from the first byte read to the answer queued.
    using Logger = std::function<void(const HttpRequest&, const HttpReply&, std::chrono::microseconds)>;
    // Connections refused or dropped for a limit: "per-address", "overall", "deadline", "body", "header".
    using RefusalCounter = std::function<void(const char* why)>;

    explicit HttpServer(HttpLimits limits);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // `quick` (may be empty) on the I/O thread, then `work` on a worker when it declined. A "*"
    // in the path stands for one path segment (the request's path has it).
    void route(const std::string& method, const std::string& path, QuickHandler quick, Handler work);
    // Anything no route takes, on a worker (the web folder); without it, 404.
    void fallback(Handler work);
    void setLogger(Logger logger);
    void setRefusalCounter(RefusalCounter counter);

    // Binds and listens; returns the port (the chosen one for port 0). Throws GameError.
    int listen(const std::string& host, int port);
    void run();
    void stop();

    int openConnections() const;
    size_t waiting() const;

    struct State; // the sessions' view of the server

private:
    std::unique_ptr<State> state_;
};

// The reply for a status with {"error": message}.
HttpReply errorReply(int status, const std::string& message);

} // namespace kobrlin::scores
