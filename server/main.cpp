// kobrlin-scores: the shared high-score table. Hands out round tokens, takes finished rounds
// back as replay files, plays each one with the game's own rules and stores the score it
// computed; serves the table and, with --web, the browser build's folder. See the README,
// "Score server".
#include "base/GameError.h"
#include "game/ReplayCheck.h"
#include "server/ScoreService.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace kobrlin;
using namespace kobrlin::scores;

struct Options {
    std::string db = "scores.sqlite";
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string web;
    std::string secretFile;
    std::string portFile;
    ServiceLimits limits;
    size_t maxBodyBytes = 0; // 0: from the replay limit
    int verifyThreads = 0;   // 0: one per core
    int httpThreads = 64;
    int dbConnections = 8;
    size_t queueLimit = 256;
    int verifyMs = 1000;
    bool forwardedFor = false;
};

int usage()
{
    std::fprintf(stderr,
                 "usage: kobrlin-scores [--db PATH-OR-URL] [--listen HOST:PORT] [--web DIR] [--secret-file FILE]\n"
                 "       [--port-file FILE] [--token-minutes N] [--max-replay-bytes N] [--max-body-bytes N]\n"
                 "       [--max-round-minutes N] [--rounds-per-minute N] [--tokens-per-minute N] [--verify-ms N]\n"
                 "       [--verify-threads N] [--http-threads N] [--db-connections N] [--queue N] [--forwarded-for]\n"
                 "The signing secret comes from KOBRLIN_SCORES_SECRET or from --secret-file.\n");
    return 2;
}

bool parseNumber(const char* text, long long low, long long high, long long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

bool parseListen(const std::string& text, Options& o)
{
    const size_t colon = text.rfind(':');
    long long port = 0;
    if (colon == std::string::npos || colon == 0 || !parseNumber(text.c_str() + colon + 1, 0, 65535, port))
        return false;
    o.host = text.substr(0, colon);
    o.port = static_cast<int>(port);
    return true;
}

std::string readSecret(const Options& o)
{
    if (!o.secretFile.empty()) {
        std::ifstream in(o.secretFile, std::ios::binary);
        if (!in)
            throw GameError("cannot read the secret file " + o.secretFile);
        std::string secret((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r'))
            secret.pop_back();
        return secret;
    }
    if (const char* secret = std::getenv("KOBRLIN_SCORES_SECRET"); secret && *secret)
        return secret;
    throw GameError("no signing secret: set KOBRLIN_SCORES_SECRET or give --secret-file");
}

// What a log line may show of a path or a reason: printable ASCII, cut short (a reason may
// quote a few bytes of a file from outside).
std::string printable(std::string_view text, size_t maxChars = 120)
{
    std::string out;
    for (char c : text.substr(0, maxChars))
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    return out;
}

// Whom a request counts against. Behind a reverse proxy on this machine (--forwarded-for), the
// address the proxy put last in X-Forwarded-For: the only one it vouches for (a client can write
// anything before it). From anywhere else the header is not believed.
std::string addressOf(const httplib::Request& req, bool forwardedFor)
{
    const bool loopback = req.remote_addr == "127.0.0.1" || req.remote_addr == "::1";
    if (!forwardedFor || !loopback || !req.has_header("X-Forwarded-For"))
        return req.remote_addr;
    std::string last = req.get_header_value("X-Forwarded-For");
    if (const size_t comma = last.rfind(','); comma != std::string::npos)
        last = last.substr(comma + 1);
    const size_t start = last.find_first_not_of(' ');
    last = start == std::string::npos ? "" : last.substr(start, 64);
    if (last.empty() || last.find_first_not_of("0123456789abcdefABCDEF.:") != std::string::npos)
        return req.remote_addr;
    return last;
}

std::string nowText()
{
    return isoTime(static_cast<int64_t>(std::time(nullptr)));
}

std::mutex gLogMutex;

void logLine(const std::string& line)
{
    std::lock_guard lock(gLogMutex);
    std::fprintf(stderr, "%s\n", line.c_str());
}

thread_local std::chrono::steady_clock::time_point tRequestStart;
thread_local bool tTimed = false;
thread_local std::string tNote;

std::string errorBody(const std::string& message)
{
    return nlohmann::json{{"error", message}}.dump();
}

void send(httplib::Response& res, const Reply& reply)
{
    res.status = reply.status;
    res.set_content(reply.body, "application/json; charset=utf-8");
    tNote = reply.note;
}

int run(const Options& o)
{
    const TokenSigner signer(readSecret(o));
    if (geteuid() == 0)
        logLine(nowText() + " warning: running as root; the server needs no privileges");

    std::unique_ptr<ScoreStore> store = openStore(o.db, o.dbConnections);
    const int verifyThreads =
        o.verifyThreads > 0 ? o.verifyThreads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    Verifier verifier(
        []() -> CheckFunction {
            return [checker = ReplayChecker()](const Replay& replay) { return checker.verify(replay); };
        },
        verifyThreads, o.queueLimit, std::chrono::milliseconds(o.verifyMs));
    ScoreService service(*store, signer, verifier, o.limits, [] { return static_cast<int64_t>(std::time(nullptr)); });

    const size_t maxBody = o.maxBodyBytes ? o.maxBodyBytes : (o.limits.maxReplayBytes + 2) / 3 * 4 + 4096;
    httplib::Server http;
    const int httpThreads = o.httpThreads;
    http.new_task_queue = [httpThreads] { return new httplib::ThreadPool(httpThreads); };
    http.set_payload_max_length(maxBody);
    // Headers and body go out in separate writes: without this each answer waits for an ACK.
    http.set_tcp_nodelay(true);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    http.set_keep_alive_timeout(5);
    http.set_keep_alive_max_count(1000);
    http.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
    http.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");

    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tRequestStart = std::chrono::steady_clock::now();
        tTimed = true;
        tNote.clear();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Store failures and the like: the client learns only that it may try again.
    auto guarded = [](auto handler) {
        return [handler](const httplib::Request& req, httplib::Response& res) {
            try {
                send(res, handler(req));
            } catch (const std::exception& e) {
                res.status = 503;
                res.set_content(errorBody("the server cannot store or read rounds now, try again"),
                                "application/json; charset=utf-8");
                tNote = std::string("failure: ") + printable(e.what());
            }
        };
    };
    const bool forwardedFor = o.forwardedFor;
    http.Post("/api/v1/tokens",
              guarded([&](const httplib::Request& req) { return service.newToken(addressOf(req, forwardedFor)); }));
    http.Post("/api/v1/rounds", guarded([&](const httplib::Request& req) {
                  return service.submitRound(addressOf(req, forwardedFor), req.body);
              }));
    http.Get("/api/v1/top", guarded([&](const httplib::Request& req) {
                 return service.top(req.get_param_value("n"), req.get_param_value("season"));
             }));
    http.Get("/api/v1/rank", guarded([&](const httplib::Request& req) {
                 return service.rank(req.get_param_value("name"), req.get_param_value("season"));
             }));
    // The page asks this to learn that it is served by the score server.
    http.Get("/api/v1/info", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(nlohmann::json{{"service", "kobrlin-scores"}, {"api", 1}}.dump(),
                        "application/json; charset=utf-8");
    });
    if (!o.web.empty() && !http.set_mount_point("/", o.web))
        throw GameError("no such folder: " + o.web);
    // The page's own files say where they come from, so that it asks api/v1/info only here (on
    // any other host that request would be a 404 in the browser's console).
    http.set_file_request_handler(
        [](const httplib::Request&, httplib::Response& res) { res.set_header("X-Kobrlin-Scores", "1"); });

    http.set_error_handler([maxBody](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty())
            return;
        const std::string message = res.status == 413   ? "the body is over " + std::to_string(maxBody) + " bytes"
                                    : res.status == 404 ? "no such resource"
                                    : res.status == 400 ? "bad request"
                                                        : "request refused";
        res.set_content(errorBody(message), "application/json; charset=utf-8");
        tNote = message;
    });
    // One line a request: when, who, what, the answer, how long, and a note that never holds
    // the token or the secret.
    http.set_logger([forwardedFor](const httplib::Request& req, const httplib::Response& res) {
        std::ostringstream line;
        line << nowText() << ' ' << printable(addressOf(req, forwardedFor)) << ' ' << printable(req.method) << ' '
             << printable(req.path) << ' ' << res.status;
        if (tTimed) {
            const auto us =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - tRequestStart)
                    .count();
            line << ' ' << us / 1000 << '.' << (us / 100) % 10 << "ms";
        }
        if (!tNote.empty())
            line << ' ' << printable(tNote, 300);
        tTimed = false;
        tNote.clear();
        logLine(line.str());
    });

    int port = o.port;
    if (port == 0) {
        port = http.bind_to_any_port(o.host);
        if (port < 0)
            throw GameError("cannot listen on " + o.host);
    } else if (!http.bind_to_port(o.host, port)) {
        throw GameError("cannot listen on " + o.host + ":" + std::to_string(port));
    }
    if (!o.portFile.empty()) {
        // Written whole under a temporary name, so a reader never sees half a number.
        const std::string temporary = o.portFile + ".tmp";
        std::ofstream(temporary) << port << '\n';
        std::rename(temporary.c_str(), o.portFile.c_str());
    }

    // SIGINT and SIGTERM stop the server between requests; waited for on a thread of its own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        if (signal != 0)
            http.stop();
    });
    logLine(nowText() + " listening on http://" + o.host + ":" + std::to_string(port) + " with " +
            (o.db.rfind("postgres", 0) == 0 ? "PostgreSQL" : "SQLite " + printable(o.db)) + ", " +
            std::to_string(verifyThreads) + " verifier threads");
    http.listen_after_bind();
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    logLine(nowText() + " stopped");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread starts, so that every thread leaves the stop signals to sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help")
            return usage(), 0;
        if (arg == "--forwarded-for") {
            o.forwardedFor = true;
            continue;
        }
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        long long n = 0;
        auto number = [&](long long low, long long high) { return parseNumber(value, low, high, n); };
        if (arg == "--db")
            o.db = value;
        else if (arg == "--listen") {
            if (!parseListen(value, o))
                return usage();
        } else if (arg == "--web")
            o.web = value;
        else if (arg == "--secret-file")
            o.secretFile = value;
        else if (arg == "--port-file")
            o.portFile = value;
        else if (arg == "--token-minutes" && number(1, 7 * 24 * 60))
            o.limits.tokenSeconds = n * 60;
        else if (arg == "--max-replay-bytes" && number(1024, static_cast<long long>(kMaxReplayBytes)))
            o.limits.maxReplayBytes = static_cast<size_t>(n);
        else if (arg == "--max-body-bytes" && number(1024, 64LL << 20))
            o.maxBodyBytes = static_cast<size_t>(n);
        else if (arg == "--max-round-minutes" && number(1, 24 * 60))
            o.limits.maxRoundUs = n * 60 * 1000000;
        else if (arg == "--rounds-per-minute" && number(0, 1000000))
            o.limits.roundsPerMinute = static_cast<int>(n);
        else if (arg == "--tokens-per-minute" && number(0, 1000000))
            o.limits.tokensPerMinute = static_cast<int>(n);
        else if (arg == "--verify-ms" && number(1, 600000))
            o.verifyMs = static_cast<int>(n);
        else if (arg == "--verify-threads" && number(1, 256))
            o.verifyThreads = static_cast<int>(n);
        else if (arg == "--http-threads" && number(2, 1024))
            o.httpThreads = static_cast<int>(n);
        else if (arg == "--db-connections" && number(1, 256))
            o.dbConnections = static_cast<int>(n);
        else if (arg == "--queue" && number(1, 100000))
            o.queueLimit = static_cast<size_t>(n);
        else
            return usage();
    }
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kobrlin-scores: %s\n", e.what());
        return 1;
    }
}
