// kobrlin-scores: the shared high-score table. Hands out round tokens, takes finished rounds
// back as replay files, plays each one with the game's own rules and stores the score it
// computed; serves the table and, with --web, the browser build's folder. `admin` hides and
// shows rounds and names, `backup` copies a SQLite database while servers use it. See
// docs/server.md, and kobrlin-scores(8).
#include "base/GameError.h"
#include "game/ReplayCheck.h"
#include "server/HttpServer.h"
#include "server/Log.h"
#include "server/Metrics.h"
#include "server/ScoreService.h"
#include "server/Settings.h"
#include "server/WebFolder.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace kobrlin;
using namespace kobrlin::scores;

// Printed for wrong words and, by main(), after a bad setting. --help prints settingsHelp() right
// behind it, which is why it ends in a colon and a line end.
const char* kUsage =
    "usage: kobrlin-scores [--config FILE] [--SETTING VALUE]...\n"
    "       kobrlin-scores admin [--config FILE] [--db DB] list [N] | hide ID | unhide ID | hide-name NAME |\n"
    "                            unhide-name NAME\n"
    "       kobrlin-scores backup [--config FILE] [--db FILE] TARGET-FILE\n"
    "The settings, also read as \"name = value\" lines from the configuration file (the command line wins):\n";

// Returns the file without its trailing line ends: "abc\r\n" gives "abc", so a secret saved by an
// editor equals the same text passed in a variable. Spaces, and line ends inside the text, stay.
// `what` only names the file's purpose in the error.
std::string readWhole(const std::string& path, const char* what)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw GameError(std::string("cannot read the ") + what + " " + path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// A systemd credential when the unit passes one (readable by this service alone).
std::string credential(const char* name)
{
    const char* dir = std::getenv("CREDENTIALS_DIRECTORY");
    // An empty result sends the caller on to its next source; the same holds below for a file this
    // process cannot read.
    if (!dir || !*dir)
        return {};
    const std::string path = std::string(dir) + "/" + name;
    return access(path.c_str(), R_OK) == 0 ? path : std::string();
}

// The first source present wins: the configured file, the systemd credential, then the environment
// variable. A configured file that cannot be read throws instead of falling through to the
// variable. An empty file gives an empty secret, which TokenSigner refuses as too short.
std::string readSecret(const Settings& s)
{
    const std::string file = s.secretFile.empty() ? credential("secret") : s.secretFile;
    if (!file.empty())
        return readWhole(file, "secret file");
    if (const char* secret = std::getenv("KOBRLIN_SCORES_SECRET"); secret && *secret)
        return secret;
    throw GameError("no signing secret: set KOBRLIN_SCORES_SECRET or give --secret-file");
}

// Starts from the settings' own store options. Without a password file or credential, the password
// stays as it is there.
StoreOptions storeOptions(const Settings& s)
{
    StoreOptions options = s.store;
    const std::string file = s.dbPasswordFile.empty() ? credential("db-password") : s.dbPasswordFile;
    if (!file.empty())
        options.password = readWhole(file, "database password file");
    options.log = [](const std::string& line) { logLine(line); };
    return options;
}

// Whom a request counts against. Behind a reverse proxy on this machine (--forwarded-for), the
// address the proxy put last in X-Forwarded-For: the only one it vouches for (a client can write
// anything before it). From anywhere else the header is not believed.
std::string addressOf(const HttpRequest& req, bool forwardedFor)
{
    const bool loopback = req.peer == "127.0.0.1" || req.peer == "::1";
    if (!forwardedFor || !loopback || req.forwardedFor.empty())
        return req.peer;
    std::string last = req.forwardedFor;
    if (const size_t comma = last.rfind(','); comma != std::string::npos)
        last = last.substr(comma + 1);
    const size_t start = last.find_first_not_of(' ');
    last = start == std::string::npos ? "" : last.substr(start, 64);
    // Tests the characters, not the form of the address: hex digits, dots and colons cover IPv4
    // and IPv6. Anything else, even a trailing space, falls back to the peer, which here is the
    // proxy itself, so such requests are counted together.
    if (last.empty() || last.find_first_not_of("0123456789abcdefABCDEF.:") != std::string::npos)
        return req.peer;
    return last;
}

HttpReply toHttp(const Reply& reply)
{
    HttpReply out;
    out.status = reply.status;
    out.body = reply.body;
    out.note = reply.note;
    // With an empty type the reply keeps the one HttpReply starts with.
    if (!reply.contentType.empty())
        out.contentType = reply.contentType;
    out.headers = reply.headers;
    return out;
}

// The tables' answers, kept a moment so that a crowd reading them costs one query, and kept on
// while the database fails so that the table still shows. A stored round makes them stale.
class TableCache {
public:
    // With 0, keep() stores nothing, so quick() and stale() find nothing and every read goes to
    // the database.
    explicit TableCache(int freshMs) : fresh_(std::chrono::milliseconds(freshMs)) {}

    // A new generation outdates all entries at once without the mutex or a walk over the map. They
    // stay in place, because stale() may still need them.
    void roundStored() { ++generation_; }
    void databaseFailed() { failedAt_ = Clock::now(); }
    void databaseAnswered() { failedAt_ = Clock::time_point(); }

    // A reply from the cache when it is fresh, or whatever it has while the database fails.
    std::optional<HttpReply> quick(const std::string& key)
    {
        std::lock_guard lock(mutex_);
        const auto it = entries_.find(key);
        if (it == entries_.end())
            return std::nullopt;
        // For 10 seconds after a failure an entry is served whatever its age, so a struggling
        // database is not asked again for that key. Then old entries count as stale again and a
        // request tries the database; a success clears the mark at once.
        const bool failing = failedAt_.load() + std::chrono::seconds(10) > Clock::now();
        if (failing || (it->second.generation == generation_ && Clock::now() - it->second.at < fresh_))
            return it->second.reply;
        return std::nullopt;
    }
    // The last answer kept for the key, of any age or generation, for a read that has just failed.
    std::optional<HttpReply> stale(const std::string& key)
    {
        std::lock_guard lock(mutex_);
        const auto it = entries_.find(key);
        return it == entries_.end() ? std::nullopt : std::optional<HttpReply>(it->second.reply);
    }
    void keep(const std::string& key, const HttpReply& reply)
    {
        // A 404 is kept like a 200; other statuses, such as a 503, are not, so they can neither be
        // repeated from here nor replace a good table.
        if (fresh_.count() == 0 || (reply.status != 200 && reply.status != 404))
            return;
        std::lock_guard lock(mutex_);
        // A bounded number of keys (n times season times names): forgotten all at once when full.
        if (entries_.size() > 4096)
            entries_.clear();
        entries_[key] = Entry{reply, Clock::now(), generation_.load()};
    }

private:
    using Clock = std::chrono::steady_clock;
    // Fresh means both: stored under the current generation and younger than fresh_.
    struct Entry {
        HttpReply reply;
        Clock::time_point at;
        uint64_t generation = 0;
    };
    std::chrono::milliseconds fresh_;
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    // Atomic because roundStored() and the two database marks change these without taking mutex_.
    std::atomic<uint64_t> generation_{0};
    std::atomic<Clock::time_point> failedAt_{Clock::time_point()};
};

// The signal that stopped the server, set by the stopper thread before it calls http.stop(). If it
// is still 0 when run() returns, the server ended without one.
volatile std::sig_atomic_t gStopSignal = 0;

// Builds the server from the inside out, then runs it until a stop signal: secret, store,
// verifier, service, routes, and the port last. A missing secret, a store that does not open or a
// bad web folder thus ends the start before any client can connect. Locals are destroyed in
// reverse order, so `http` goes before the service, verifier and store that its handlers use.
int serve(const Settings& s)
{
    const TokenSigner signer(readSecret(s));
    if (geteuid() == 0)
        logLine("warning: running as root; the server needs no privileges");

    std::unique_ptr<ScoreStore> store = openStore(s.db, storeOptions(s));
    Metrics metrics;
    // hardware_concurrency() may return 0 when the number is not known, hence the lower bound of
    // 1.
    const int verifyThreads =
        s.verifyThreads > 0 ? s.verifyThreads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    Verifier verifier(
        []() -> CheckFunction {
            // The verifier calls the factory on each worker thread, so every thread has a
            // ReplayChecker of its own and uses it for one round after another.
            return [checker = ReplayChecker()](const Replay& replay) { return checker.verify(replay); };
        },
        verifyThreads, s.queueLimit, std::chrono::milliseconds(s.verifyMs));
    TableCache cache(s.tableCacheMs);
    ServiceHooks hooks;
    hooks.verified = [&metrics](std::chrono::microseconds time) { metrics.verified(time); };
    hooks.stored = [&metrics, &cache] {
        metrics.stored();
        cache.roundStored();
    };
    ScoreService::Clock clock = [] { return static_cast<int64_t>(std::time(nullptr)); };
    if (!s.clockFile.empty()) {
        logLine("warning: the time is read from " + printable(s.clockFile) + " (for tests only)");
        // The file is read again at each call, so a test moves the server's time by rewriting it.
        clock = [file = s.clockFile] {
            const std::string text = readWhole(file, "clock file");
            long long seconds = 0;
            char end = 0;
            // The %c catches anything after the number: "1700000000x" converts two items and is
            // refused. A final newline does no harm, since readWhole() has removed it.
            if (std::sscanf(text.c_str(), "%lld%c", &seconds, &end) != 1)
                throw GameError("the clock file holds no unix time");
            return static_cast<int64_t>(seconds);
        };
    }
    ScoreService service(*store, signer, verifier, s.limits, clock, hooks);

    HttpLimits limits = s.http;
    // Every connection is a descriptor: out of them, the server could take no connection at all,
    // so the cap stays under what the process may open.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        // Reading the limits back shows what is in force, whether or not the soft limit could be
        // raised to the hard one.
        getrlimit(RLIMIT_NOFILE, &files);
        // Descriptors set aside for the database pool and everything else that is not an HTTP
        // connection. With 8 pool connections that is 72, so a limit of 1024 files leaves at most
        // 952 connections; a limit not above the spare leaves 1.
        const rlim_t spare = 64 + static_cast<rlim_t>(s.store.connections);
        if (files.rlim_cur != RLIM_INFINITY && static_cast<rlim_t>(limits.maxConnections) + spare > files.rlim_cur) {
            limits.maxConnections = static_cast<int>(files.rlim_cur > spare ? files.rlim_cur - spare : 1);
            logLine("max-connections lowered to " + std::to_string(limits.maxConnections) + " (the process may open " +
                    std::to_string(files.rlim_cur) + " files)");
        }
    }
    // Base64 turns each 3 bytes, the last group filled up, into 4 characters; 4096 more leave room
    // for the rest of the body. A replay limit of 100000 bytes gives 33334 * 4 + 4096 = 137432. A
    // nonzero setting replaces the computed value.
    limits.maxBodyBytes = s.maxBodyBytes ? s.maxBodyBytes : (s.limits.maxReplayBytes + 2) / 3 * 4 + 4096;
    HttpServer http(limits);

    // Store failures and the like: the client learns only that it may try again.
    auto guarded = [&](auto handler) {
        // `handler` is captured by copy because guarded()'s parameter is gone once the route is
        // registered. The cache and the metrics are locals of serve() and last as long as the
        // routes.
        return [&, handler](const HttpRequest& req) {
            try {
                HttpReply reply = toHttp(handler(req));
                cache.databaseAnswered();
                return reply;
            } catch (const std::exception& e) {
                // Whatever escapes the handler is counted as a database failure and starts the
                // cache's 10 seconds of old answers. The cause goes into `note`, which the logger
                // below prints.
                metrics.databaseError();
                cache.databaseFailed();
                HttpReply reply = errorReply(503, "the server cannot store or read rounds now, try again");
                reply.note = std::string("failure: ") + printable(e.what());
                return reply;
            }
        };
    };
    const bool forwardedFor = s.forwardedFor;
    http.route("POST", "/api/v1/tokens", nullptr, guarded([&](const HttpRequest& req) {
                   return service.newToken(addressOf(req, forwardedFor), req.body);
               }));
    http.route("POST", "/api/v1/rounds", nullptr, guarded([&](const HttpRequest& req) {
                   metrics.verifying(+1);
                   // The destructor lowers the count on every way out, also when submitRound()
                   // throws and guarded() makes the reply.
                   struct Done {
                       Metrics& m;
                       ~Done() { m.verifying(-1); }
                   } done{metrics};
                   return service.submitRound(addressOf(req, forwardedFor), req.body);
               }));
    // The tables: from the cache when it can, else from the database, else the last answer.
    auto table = [&](const std::string& route, auto read) {
        // The route and every query parameter, one a line: "/api/v1/top" with n=10 gives
        // "/api/v1/top\nn=10". Without the route, two tables asked with equal parameters would
        // share an entry.
        auto key = [route](const HttpRequest& req) {
            std::string k = route;
            for (const auto& [name, value] : req.query)
                k += '\n' + name + '=' + value;
            return k;
        };
        // The first function only looks in the cache and declines with nullopt; the second asks
        // the database and refreshes the cache.
        http.route(
            "GET", route, [&cache, key](const HttpRequest& req) { return cache.quick(key(req)); },
            [&cache, &metrics, key, read](const HttpRequest& req) {
                try {
                    HttpReply reply = toHttp(read(req));
                    cache.databaseAnswered();
                    cache.keep(key(req), reply);
                    return reply;
                } catch (const std::exception& e) {
                    metrics.databaseError();
                    cache.databaseFailed();
                    // An old table is preferred to an error, so the 503 is only for a key with
                    // nothing kept. The failure is counted in either case.
                    if (std::optional<HttpReply> last = cache.stale(key(req)))
                        return *last;
                    HttpReply reply = errorReply(503, "the server cannot read the table now, try again");
                    reply.note = std::string("failure: ") + printable(e.what());
                    return reply;
                }
            });
    };
    table("/api/v1/top", [&](const HttpRequest& req) { return service.top(req.param("n"), req.param("season")); });
    table("/api/v1/rank", [&](const HttpRequest& req) { return service.rank(req.param("name"), req.param("season")); });
    table("/api/v1/daily", [&](const HttpRequest& req) { return service.daily(req.param("date"), req.param("name")); });
    http.route("GET", "/api/v1/rounds/*/replay", nullptr, guarded([&](const HttpRequest& req) {
                   // Cuts the id from between the fixed ends, 15 and 7 characters long: a path of
                   // 54 characters leaves 32. The subtraction relies on the route having matched
                   // both ends, since a shorter path would wrap around.
                   constexpr std::string_view head = "/api/v1/rounds/", tail = "/replay";
                   const std::string_view id =
                       std::string_view(req.path).substr(head.size(), req.path.size() - head.size() - tail.size());
                   return service.replay(id, req.ifNoneMatch);
               }));
    // The page asks this to learn that it is served by the score server.
    auto answerAtOnce = [&](std::function<HttpReply()> make) {
        // `make` runs again for each request, so /metrics shows the numbers of that moment.
        return [make](const HttpRequest&) -> std::optional<HttpReply> { return make(); };
    };
    http.route("GET", "/api/v1/info", answerAtOnce([] {
                   HttpReply r;
                   r.body = nlohmann::json{{"service", "kobrlin-scores"}, {"api", 1}}.dump();
                   return r;
               }),
               nullptr);
    // The process answers; says nothing of the database.
    http.route("GET", "/healthz", answerAtOnce([] {
                   HttpReply r;
                   r.body = R"({"ok":true})";
                   return r;
               }),
               nullptr);
    // The database answers within its time.
    http.route("GET", "/readyz", nullptr, [&](const HttpRequest&) {
        try {
            store->ping();
            // The probe steers the cache as well: a good ping ends the period of old answers
            // early, a failed one starts it before a table read has to fail.
            cache.databaseAnswered();
            HttpReply r;
            r.body = R"({"ready":true})";
            return r;
        } catch (const std::exception& e) {
            metrics.databaseError();
            cache.databaseFailed();
            HttpReply r = errorReply(503, "the database does not answer");
            r.note = std::string("failure: ") + printable(e.what());
            return r;
        }
    });
    http.route("GET", "/metrics", answerAtOnce([&] {
                   HttpReply r;
                   r.contentType = "text/plain; version=0.0.4; charset=utf-8";
                   r.body = metrics.text(http.openConnections(), http.waiting());
                   return r;
               }),
               nullptr);
    std::unique_ptr<WebFolder> web;
    if (!s.web.empty()) {
        // Created before the port opens, so a wrong folder stops the start. `web` is declared
        // outside this block because the fallback refers to it on later requests.
        web = std::make_unique<WebFolder>(s.web);
        http.fallback([&](const HttpRequest& req) { return web->get(req.path); });
    }

    http.setRefusalCounter([&](const char* why) { metrics.refused(why); });
    // One line a request: who, what, the answer, how long, and a note that never holds the
    // token or the secret.
    http.setLogger([&, forwardedFor](const HttpRequest& req, const HttpReply& reply, std::chrono::microseconds us) {
        metrics.answered(req.route, reply.status);
        // The address is the one the request was counted against. The time is cut, not rounded, to
        // a tenth of a millisecond: 12345 us prints as 12.3ms.
        std::string line = printable(addressOf(req, forwardedFor)) + ' ' + printable(req.method) + ' ' +
                           printable(req.path) + ' ' + std::to_string(reply.status) + ' ' +
                           std::to_string(us.count() / 1000) + '.' + std::to_string((us.count() / 100) % 10) + "ms";
        if (!reply.note.empty())
            line += ' ' + printable(reply.note, 300);
        logLine(line);
    });

    const int port = http.listen(s.host, s.port);
    if (!s.portFile.empty()) {
        // Written whole under a temporary name, so a reader never sees half a number.
        const std::string temporary = s.portFile + ".tmp";
        // The stream is a temporary, closed at the end of this statement, so the number is on file
        // before the rename puts it under its final name.
        std::ofstream(temporary) << port << '\n';
        std::rename(temporary.c_str(), s.portFile.c_str());
    }

    // SIGINT and SIGTERM stop the server; waited for on a thread of its own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // main() blocked both signals before any thread existed, so one that arrives before this
    // thread waits stays pending and sigwait() takes it then. As this is an ordinary thread and no
    // signal handler, it may call http.stop().
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        gStopSignal = signal;
        http.stop();
    });
    // Shows the port listen() returned. For PostgreSQL only the kind is named, since a connection
    // URL can contain a password.
    logLine("listening on http://" + s.host + ":" + std::to_string(port) + " with " +
            (s.db.rfind("postgres", 0) == 0 ? "PostgreSQL" : "SQLite " + printable(s.db)) + ", " +
            std::to_string(verifyThreads) + " verifier threads");
    http.run();
    // When run() ends without a signal, the stopper is still in sigwait() and join() would wait
    // forever; a SIGTERM sent to that thread wakes it.
    if (!gStopSignal)
        pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    logLine("stopped");
    return 0;
}

// One line of `admin list`. The name comes last because it is free text and may contain spaces;
// the id comes first, ready to be given to hide or unhide.
std::string roundLine(const ListedRound& r)
{
    std::string state = r.roundHidden && r.nameHidden ? "hidden, name hidden"
                        : r.roundHidden               ? "hidden"
                        : r.nameHidden                ? "name hidden"
                                                      : "shown";
    return r.tokenId + "  " + isoTime(r.playedAt) + "  " + std::to_string(r.score) + "  season " +
           std::to_string(r.season) + "  " + state + "  " + r.name;
}

// Works on the database directly, from a process of its own. A running server's cache is not told,
// so a table it has kept can show a hidden round until that entry is no longer fresh. Returns 2
// for wrong words and throws when the work fails.
int admin(const Settings& s, const std::vector<std::string>& words)
{
    const std::string action = words.empty() ? "" : words[0];
    const bool takesOne = action == "hide" || action == "unhide" || action == "hide-name" || action == "unhide-name";
    if (!(takesOne && words.size() == 2) && !(action == "list" && words.size() <= 2)) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    StoreOptions options = storeOptions(s);
    // The command makes one call at a time, so a pool would only open connections it never uses.
    options.connections = 1;
    std::unique_ptr<ScoreStore> store = openStore(s.db, options);
    if (action == "list") {
        long long count = 50;
        if (words.size() == 2 && (std::sscanf(words[1].c_str(), "%lld", &count) != 1 || count < 1 || count > 100000))
            throw GameError("list takes a number of rounds");
        for (const ListedRound& r : store->recent(static_cast<int>(count)))
            std::printf("%s\n", roundLine(r).c_str());
        return 0;
    }
    const std::string& target = words[1];
    // True for "hide" and "hide-name"; "unhide" and "unhide-name" do not begin with "hide".
    const bool hide = action.rfind("hide", 0) == 0;
    std::string outcome;
    if (action == "hide" || action == "unhide") {
        if (!store->setRoundHidden(target, hide))
            throw GameError("no round " + printable(target, 40));
        outcome = "round " + printable(target, 40);
    } else {
        // A name without rounds is no error, unlike an unknown round id, because hiding a name
        // also applies to its later rounds. The count in the log line shows 0 then, which helps to
        // notice a mistyped name.
        const int64_t rounds = store->setNameHidden(target, hide);
        outcome = "name \"" + printable(target, 60) + "\" (" + std::to_string(rounds) + " rounds)";
    }
    const char* user = std::getenv("USER");
    // Without USER in the environment the numeric user id is logged.
    logLine("admin " + action + " " + outcome + " by " + printable(user ? user : std::to_string(getuid())));
    return 0;
}

// Takes exactly one word, the target file, and works for SQLite only; with a PostgreSQL database
// it prints the usage with a pointer to pg_dump and returns 2.
int backup(const Settings& s, const std::vector<std::string>& words)
{
    if (words.size() != 1 || s.db.rfind("postgres", 0) == 0) {
        std::fprintf(stderr, "%s(PostgreSQL is backed up with pg_dump; see kobrlin-scores(8).)\n", kUsage);
        return 2;
    }
    backupSqlite(s.db, words[0]);
    logLine("backup of " + printable(s.db) + " to " + printable(words[0]));
    return 0;
}

} // namespace

// Sets up the signals, splits off the command word, reads the settings and runs the server,
// admin() or backup(). The exit status is 0 on success, 2 for wrong usage or settings and 1 for
// any other failure.
int main(int argc, char** argv)
{
    // Before any thread starts, so that every thread leaves the stop signals to sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed would otherwise end the process; with the
    // signal ignored the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command;
    // The command is recognised only as the first argument. It is removed, so that the rest is
    // read in the same way for all three uses.
    if (!args.empty() && (args[0] == "admin" || args[0] == "backup")) {
        command = args[0];
        args.erase(args.begin());
    }
    // Looked for before the settings are read, so --help works even with a broken configuration
    // file.
    for (const std::string& arg : args)
        if (arg == "--help") {
            std::printf("%s%s", kUsage, settingsHelp().c_str());
            return 0;
        }
    try {
        Settings settings;
        std::vector<std::string> words;
        // A GameError from reading the settings is answered with the usage and status 2. The outer
        // handler takes everything later, where the usage would not help, and returns 1.
        try {
            readSettings(args, settings, words);
        } catch (const GameError& e) {
            std::fprintf(stderr, "kobrlin-scores: %s\n%s", e.what(), kUsage);
            return 2;
        }
        if (command == "admin")
            return admin(settings, words);
        if (command == "backup")
            return backup(settings, words);
        // The server itself takes no plain words, so a mistyped command such as "bakup" ends in
        // the usage and does not start a server.
        if (!words.empty()) {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
        return serve(settings);
    } catch (const std::exception& e) {
        logLine(std::string("kobrlin-scores: ") + e.what());
        return 1;
    }
}
