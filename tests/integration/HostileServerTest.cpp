// The game's score client against a score server that means harm, on 127.0.0.1: wrong types,
// answers of a gigabyte or without end, a hundred thousand rows, names of ten kilobytes, one
// byte every five seconds. Each is a refused answer (one line on the menu), never an exception
// or memory without bound, and a held request never holds back a finished round.
#if KOBRLIN_SHARED_SCORES_TESTED
#include "app/DailyRound.h"
#include "app/RoundWatch.h"
#include "app/ScoresAnswers.h"
#include "app/ScoresClient.h"
#include "base/GameError.h"
#include "platform/CurlTransport.h"
#include "tools/scenario/Scenario.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kobrlin {
namespace {

using namespace std::chrono_literals;

// A server that answers each request with whatever `answer` writes to its socket.
class HostileServer {
public:
    // The request line ("GET /api/v1/top?n=10"), the socket, and whether the server is stopping.
    using Answer = std::function<void(const std::string& request, int fd, const std::atomic<bool>& stopping)>;

    // Binds to port 0 on the loopback address, so the system picks a free port, and reads the
    // choice back with getsockname for url(). The accepting thread starts last, once the listener,
    // the port and the members it uses are in place.
    explicit HostileServer(Answer answer) : answer_(std::move(answer))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        // Once listen() succeeds the system queues connections itself, so a client may connect
        // before the acceptor thread first reaches accept().
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &length) != 0)
            throw std::runtime_error("no listening socket");
        port_ = ntohs(at.sin_port);
        acceptor_ = std::thread([this] { acceptAll(); });
    }
    // Stops in a fixed order: raise the flag, wake and join the acceptor, then wake and join the
    // connections. Joining the connections first would race with an acceptor still adding to the
    // list.
    ~HostileServer()
    {
        // Raised before any socket is shut, so that an answer loop polling the flag ends, and the
        // acceptor takes its wake-up as the end.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // From here no new connection can be added, so the loops below see the final lists.
        acceptor_.join();
        std::lock_guard lock(mutex_);
        for (const int fd : open_)
            ::shutdown(fd, SHUT_RDWR);
        // Joined with the mutex held; this cannot deadlock, because serve() does not take it. An
        // answer that ignores both `stopping` and a failed write would hang the test here.
        for (std::thread& t : connections_)
            t.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Sends everything, going on after a short send. False means that the peer is gone.
    // MSG_NOSIGNAL turns a send to a closed connection into an error return; without it SIGPIPE
    // would end the whole test program.
    static bool write(int fd, std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    // The length is the body's exact byte count, so the connection stays usable for the next
    // request. The body is not tried when the head could not be sent.
    static bool answerWith(int fd, int status, std::string_view body)
    {
        return write(fd, "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\n" +
                             "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n") &&
               write(fd, body);
    }

private:
    // Gives each connection a thread of its own, so an answer that drags on holds up its own
    // connection and not the others.
    void acceptAll()
    {
        for (;;) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            // A failed accept is how shutdown() on the listener shows up here. A connection that
            // slips in while stopping is closed unserved.
            if (fd < 0 || stopping_) {
                if (fd >= 0)
                    ::close(fd);
                return;
            }
            std::lock_guard lock(mutex_);
            open_.push_back(fd);
            connections_.emplace_back([this, fd] { serve(fd); });
        }
    }
    // Requests one after another on the connection, as a keep-alive client sends them.
    void serve(int fd)
    {
        // Bytes received and not yet used. They outlive one turn of the loop, since a recv may
        // bring half a request, or the end of one and the start of the next.
        std::string in;
        char buffer[4096];
        while (!stopping_) {
            const size_t headEnd = in.find("\r\n\r\n");
            if (headEnd == std::string::npos) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                in.append(buffer, static_cast<size_t>(n));
                continue;
            }
            size_t bodyLength = 0;
            // The header counts only when it lies before the blank line; a match further on
            // belongs to the body or to a following request. The search is case-sensitive, and 16
            // is the length of "Content-Length: ".
            const size_t field = in.find("Content-Length: ");
            if (field != std::string::npos && field < headEnd)
                bodyLength = std::stoul(in.substr(field + 16));
            // The whole body must be in before the answer is given; the 4 is the blank line's
            // "\r\n\r\n". Otherwise the rest of the body would later be read as a new request.
            if (in.size() < headEnd + 4 + bodyLength) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                in.append(buffer, static_cast<size_t>(n));
                continue;
            }
            // Method and path only: "GET /api/v1/top?n=10 HTTP/1.1" gives "GET /api/v1/top?n=10".
            // Headers and body do not reach the answer function.
            const std::string request = in.substr(0, in.find(" HTTP/"));
            // Drops exactly this request and keeps whatever followed it. `request` is a copy, so
            // it survives the erase.
            in.erase(0, headEnd + 4 + bodyLength);
            // Runs on the connection's thread, possibly at the same time as on others, so an
            // answer function must not change shared state without a lock.
            answer_(request, fd, stopping_);
        }
        ::close(fd);
    }

    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    // Atomic because the destructor's thread sets it while the acceptor, the connections and the
    // answer functions read it.
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<int> open_;
    std::vector<std::thread> connections_;
};

// A well-formed ordinary token, with no day in it. Tests that spoil another answer use it to show
// that the token still arrives.
constexpr const char* kTicket = R"({"token":"1.tk","seed":77,"expires":"2027-01-02T03:00:00Z"})";
constexpr const char* kAccepted = R"({"score":120,"rank":3})";

// The client as the game makes it, with limits short enough for a test.
std::unique_ptr<ScoresClient> clientOf(const HostileServer& server)
{
    // The tests' own time limits are set against these: a 4 s deadline leaves room under the 20 s
    // idle waits and the 8 s bound on replays.
    platform::HttpLimits limits;
    limits.connect = 1000ms;
    limits.deadline = 4000ms;
    limits.slowFor = 1s;
    ScoresClient::Timing timing;
    timing.retryDelay = 1ms;
    timing.tries = 1;
    timing.ticketRetry = 1h;
    // The URL and limits are captured by value, because the client keeps the factory after this
    // function has returned. The client does not own the server, so callers declare the server
    // first and it is destroyed last.
    const std::string url = server.url();
    return std::make_unique<ScoresClient>([url, limits] { return platform::curlTransport(url, limits); }, timing);
}

// Answers a token and a round well, and the top ten as `table` writes it.
HostileServer::Answer tableAs(std::function<void(int fd, const std::atomic<bool>&)> table)
{
    // Whatever is neither a token nor a round falls to `table`: the top ten, but also the day's
    // board or a replay if the client asks for one. The replay tests rely on that.
    return [table](const std::string& request, int fd, const std::atomic<bool>& stopping) {
        if (request == "POST /api/v1/tokens")
            HostileServer::answerWith(fd, 201, kTicket);
        else if (request == "POST /api/v1/rounds")
            HostileServer::answerWith(fd, 201, kAccepted);
        else
            table(fd, stopping);
    };
}

// Makes a JSON array of equal rows whose fields have the right types, so that only the number of
// rows or the length of the name can be what is refused.
std::string rows(size_t count, size_t nameBytes)
{
    std::string out = "[";
    for (size_t i = 0; i < count; ++i)
        out += (i ? "," : "") + std::string(R"({"rank":1,"name":")") + std::string(nameBytes, 'a') +
               R"(","score":100,"date":"2026-12-24T18:00:00Z"})";
    return out + "]";
}

// The table of rows() sent as it is made, headers first: a table of 100 MB built before its
// headers would keep the client waiting past its least speed, and it would give up as on a slow
// server instead of refusing the size.
void answerWithRows(int fd, size_t count, size_t nameBytes)
{
    const std::string framed = rows(1, nameBytes);
    // rows(1, n) is "[{...}]"; cutting the first and last characters leaves the bare row.
    const std::string one = framed.substr(1, framed.size() - 2);
    // Two brackets, the rows, and a comma between neighbours: 3 rows of 10 bytes make 2 + 30 + 2 =
    // 34. `count` must be at least 1, since one row always goes out with the headers.
    const size_t length = 2 + count * one.size() + (count - 1);
    if (!HostileServer::write(fd, "HTTP/1.1 200 X\r\nContent-Type: application/json\r\nContent-Length: " +
                                      std::to_string(length) + "\r\n\r\n[" + one))
        return;
    // Starts at 1 because row 0 is already sent. A client that refuses the answer and hangs up
    // makes the write fail, which ends the loop early.
    for (size_t i = 1; i < count; ++i)
        if (!HostileServer::write(fd, "," + one))
            return;
    HostileServer::write(fd, "]");
}

// Sends `head` once and then `piece` over and over, until the client hangs up or the server stops.
// It pays no heed to any length `head` announced.
void sendForever(int fd, const std::atomic<bool>& stopping, std::string_view head, std::string_view piece)
{
    if (!HostileServer::write(fd, head))
        return;
    while (!stopping && HostileServer::write(fd, piece)) {
    }
}

// For each bad table the client must come to rest, keep an empty table at revision 0, report
// badAnswer exactly once and still hand out its ticket.
TEST(HostileScoreServer, EveryBadTableIsRefusedAndSaidOnce)
{
    struct Case {
        const char* what;
        std::function<void(int fd, const std::atomic<bool>&)> table;
    };
    // One HTTP chunk: sizes are written in hexadecimal, so "4000" announces 0x4000 = 16384 bytes.
    // Spaces are legal JSON whitespace, so no byte of the endless body is a syntax error in
    // itself.
    const std::string bigChunk = "4000\r\n" + std::string(0x4000, ' ') + "\r\n";
    const Case cases[] = {
        {"a date that is a number",
         [](int fd, auto&) {
             HostileServer::answerWith(fd, 200, R"([{"rank":1,"name":"Eva","score":300,"date":20270101}])");
         }},
        {"a score that is a text",
         [](int fd, auto&) {
             HostileServer::answerWith(fd, 200, R"([{"rank":1,"name":"Eva","score":"lots","date":"d"}])");
         }},
        {"a score beyond 32 bits",
         [](int fd, auto&) {
             // 1e400 is valid JSON but beyond even a double, whose largest value is about 1.8e308,
             // so it also tries the number parsing and not just the range check.
             HostileServer::answerWith(fd, 200, R"([{"rank":1,"name":"Eva","score":1e400,"date":"d"}])");
         }},
        {"an object for the table", [](int fd, auto&) { HostileServer::answerWith(fd, 200, R"({"rows":[]})"); }},
        {"JSON nested without end",
         [](int fd, auto&) { HostileServer::answerWith(fd, 200, std::string(5000, '[') + std::string(5000, ']')); }},
        {"eleven rows", [](int fd, auto&) { HostileServer::answerWith(fd, 200, rows(11, 3)); }},
        {"100,000 rows", [](int fd, auto&) { answerWithRows(fd, 100000, 3); }},
        {"a name of 10 KB", [](int fd, auto&) { HostileServer::answerWith(fd, 200, rows(1, 10000)); }},
        {"10,000 rows of 10 KB names", [](int fd, auto&) { answerWithRows(fd, 10000, 10000); }},
        {"a gigabyte",
         [](int fd, const std::atomic<bool>& stopping) {
             // The length is announced truthfully as huge, so a client may refuse on the header
             // alone or on counting the bytes.
             sendForever(fd, stopping, "HTTP/1.1 200 X\r\nContent-Length: 1000000000\r\n\r\n", std::string(65536, ' '));
         }},
        {"chunks without end",
         [bigChunk](int fd, const std::atomic<bool>& stopping) {
             // No length is announced and the closing zero-size chunk never comes, so only a count
             // of the bytes received can show that the body is too large.
             sendForever(fd, stopping, "HTTP/1.1 200 X\r\nTransfer-Encoding: chunked\r\n\r\n", bigChunk);
         }},
        {"headers without end",
         [](int fd, const std::atomic<bool>& stopping) {
             // The blank line that ends the headers never comes, so the body never starts and a
             // limit on the body alone would not stop this.
             sendForever(fd, stopping, "HTTP/1.1 200 X\r\n", "X-A: " + std::string(1000, 'a') + "\r\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server and client for each case, so no report, ticket or table carries over. The
        // client, declared second, is destroyed while its server still runs.
        HostileServer server(tableAs(c.table));
        const std::unique_ptr<ScoresClient> client = clientOf(server);
        ASSERT_TRUE(client->waitIdle(20s));
        EXPECT_TRUE(client->table().empty());
        EXPECT_EQ(client->tableRevision(), 0u);
        const std::optional<SharedScoreReport> report = client->takeReport();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->news, SharedScoreNews::badAnswer);
        // takeReport() hands a report over once, so a second one here would mean that the same
        // refusal was said twice.
        EXPECT_EQ(client->takeReport(), std::nullopt);
        EXPECT_TRUE(client->takeTicket()) << "the token came well all the same";
    }
}

TEST(HostileScoreServer, ARoundAnswerOfTheWrongFormIsTheRoundsOneReport)
{
    // In turn: a score of the wrong type, a missing rank, a rank below 1, an array for the object,
    // no JSON at all, and a good object with a stray character after it.
    const std::string answers[] = {
        R"({"score":"lots","rank":3})", R"({"score":120})", R"({"score":120,"rank":0})", R"([120,3])", "not JSON",
        R"({"score":120,"rank":3}x)"};
    for (const std::string& answer : answers) {
        SCOPED_TRACE(answer);
        // The table is a good empty one here, so the round's answer is the only thing left that
        // can cause a report. `answer` is captured by reference, which holds because the server
        // dies within the same turn.
        HostileServer server([&](const std::string& request, int fd, auto&) {
            if (request == "POST /api/v1/tokens")
                HostileServer::answerWith(fd, 201, kTicket);
            else if (request == "POST /api/v1/rounds")
                HostileServer::answerWith(fd, 201, answer);
            else
                HostileServer::answerWith(fd, 200, "[]");
        });
        const std::unique_ptr<ScoresClient> client = clientOf(server);
        // The ticket comes over the network; without this wait takeTicket() below could be empty
        // when it is dereferenced.
        ASSERT_TRUE(client->waitIdle(20s));
        client->submit(*client->takeTicket(), "Eva", "kobrlin-replay 1\n");
        ASSERT_TRUE(client->waitIdle(20s));
        const std::optional<SharedScoreReport> report = client->takeReport();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->news, SharedScoreNews::badAnswer);
        EXPECT_EQ(client->takeReport(), std::nullopt);
    }
}

// The table request is held open by a trickle of bytes while a round is submitted; the round's
// acceptance must come through regardless, and the table must be dropped later.
TEST(HostileScoreServer, ATableSentAByteEveryFiveSecondsHoldsNoRoundBack)
{
    HostileServer server(tableAs([](int fd, const std::atomic<bool>& stopping) {
        // 39 bytes at one per five seconds would take over three minutes, far longer than any wait
        // in this test.
        const std::string answer = "HTTP/1.1 200 X\r\nContent-Length: 2\r\n\r\n[]";
        for (const char c : answer) {
            if (!HostileServer::write(fd, std::string_view(&c, 1)))
                return;
            // Five seconds cut into 50 naps of 100 ms, so that the server's destructor, which
            // joins this thread, does not wait out the full pause.
            for (int i = 0; i < 50 && !stopping; ++i)
                std::this_thread::sleep_for(100ms);
        }
    }));
    const std::unique_ptr<ScoresClient> client = clientOf(server);
    std::optional<RoundTicket> ticket;
    // Polls for up to about 2 s. waitIdle() would not do here, because it would also wait for the
    // slow table that should still be under way.
    for (int i = 0; i < 200 && !ticket; ++i) {
        std::this_thread::sleep_for(10ms);
        ticket = client->takeTicket();
    }
    ASSERT_TRUE(ticket);
    // The table is still on its way, a byte at a time: the round goes meanwhile.
    const auto sent = std::chrono::steady_clock::now();
    client->submit(*ticket, "Eva", "kobrlin-replay 1\n");
    std::optional<SharedScoreReport> report;
    // The limit of 3 s is shorter than the transport's 4 s deadline, so a round queued until the
    // table's deadline had passed would fail the test.
    while (!report && std::chrono::steady_clock::now() - sent < 3s) {
        std::this_thread::sleep_for(10ms);
        report = client->takeReport();
    }
    ASSERT_TRUE(report);
    // The first report to appear must be the round's own, with the rank 3 from kAccepted.
    EXPECT_EQ(report->news, SharedScoreNews::accepted);
    EXPECT_EQ(report->rank, 3);
    // And the slow table is given up by the least speed, well before its last byte.
    EXPECT_TRUE(client->waitIdle(20s));
    EXPECT_TRUE(client->table().empty());
}

// The game's window in a folder of its own, its client on `answer`'s server, idle once: `meanwhile`
// does what the server is met with, then a round starts and plays as ever.
void playOnMenu(const char* folder, HostileServer::Answer answer,
                const std::function<void(scenario::Runner&)>& meanwhile)
{
    // The game uses paths relative to the current folder, which belongs to the whole process, so
    // it is kept here and restored at the end.
    const std::filesystem::path home = std::filesystem::current_path();
    const std::filesystem::path work = home / folder;
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "data");
    std::filesystem::current_path(work);
    std::ofstream("data/data.dat", std::ios::binary) << "-10\r\nSanta\r\n";
    {
        // The inner scope ends the window, the client and the server, in that order, before the
        // folder is changed back.
        HostileServer server(std::move(answer));
        const std::unique_ptr<ScoresClient> client = clientOf(server);
        // EXPECT and not ASSERT: ASSERT would return from this function at once and leave the
        // process in the test's folder.
        EXPECT_TRUE(client->waitIdle(20s));
        Catalogue catalogue;
        ui::NullTextRasterizer text;
        std::ostringstream log;
        scenario::Runner runner(catalogue, text, nullptr, 5, log);
        runner.window().connectSharedScores(client.get());
        meanwhile(runner);
        runner.execute("click 180 180");
        runner.execute("wait 2000");
        // The clock has moved on under a round that started normally, whatever the server answered
        // before.
        EXPECT_EQ(runner.window().state().timeLeft, 119);
        // The window was given a bare pointer to a client owned by this scope, so it is detached
        // before either goes away.
        runner.window().connectSharedScores(nullptr);
    }
    std::filesystem::current_path(home);
}

// Spoils only the day's board, in three ways, and expects silence: no ticket for the day, no
// boards and no report, with the round dealt from the date and an ordinary round still accepted.
TEST(HostileScoreServer, DaysAnswersOfAnyFormGiveNoDaysRoundAndThePlayGoesOn)
{
    struct Case {
        const char* what;
        std::function<void(int fd, const std::atomic<bool>&)> board;
    };
    const Case cases[] = {
        {"a board far over its size",
         [](int fd, auto&) { HostileServer::answerWith(fd, 200, std::string(kMaxDailyAnswerBytes * 50, ' ')); }},
        {"a board without end",
         [](int fd, const std::atomic<bool>& stopping) {
             HostileServer::write(fd, "HTTP/1.1 200 X\r\nTransfer-Encoding: chunked\r\n\r\n");
             // "1000" is hexadecimal for the 4096 brackets that follow. Each one opens another
             // array that is never closed, so the answer grows in depth as well as in size.
             const std::string chunk = "1000\r\n" + std::string(4096, '[') + "\r\n";
             while (!stopping && HostileServer::write(fd, chunk)) {
             }
         }},
        {"a board of another form",
         [](int fd, auto&) {
             // The JSON is sound and the id is text, but "NOTHEX" is not an id of 32 hexadecimal
             // digits like kReplayId.
             HostileServer::answerWith(
                 fd, 200,
                 R"({"date":"2027-01-03","rounds":[{"id":"NOTHEX","rank":1,"name":"Eva","score":1,"date":"d"}]})");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An older server's token for the day's too: an ordinary one, no day in it.
        HostileServer server([&](const std::string& request, int fd, const std::atomic<bool>& stopping) {
            // The request holds no body, so every token request gets this same ordinary ticket,
            // whatever its body asked for.
            if (request == "POST /api/v1/tokens")
                HostileServer::answerWith(fd, 201, kTicket);
            else if (request == "POST /api/v1/rounds")
                HostileServer::answerWith(fd, 201, kAccepted);
            else if (request.rfind("GET /api/v1/daily", 0) == 0)
                c.board(fd, stopping);
            else
                HostileServer::answerWith(fd, 200, "[]");
        });
        const std::unique_ptr<ScoresClient> client = clientOf(server);
        ASSERT_TRUE(client->waitIdle(20s));
        EXPECT_FALSE(client->dailyTicketInHand());
        EXPECT_TRUE(client->dailyBoards().empty());
        EXPECT_EQ(client->takeReport(), std::nullopt) << "a server without the day's round is no news";
        // The day comes from a fixed function, so the result does not depend on when the test
        // runs. The file lies in the system's temporary folder and is removed after the last case.
        DailyRound days(std::filesystem::temp_directory_path() / "kobrlin-hostile-daily.dat",
                        [] { return std::string("2027-01-03"); });
        days.connect(client.get());
        days.poll();
        // With no ticket for the day in hand, the round falls back to the one dealt from the date
        // alone.
        EXPECT_EQ(days.nextKind(), DailyKind::dateOnly);
        // The ordinary round goes as ever.
        const std::optional<RoundTicket> ticket = client->takeTicket();
        ASSERT_TRUE(ticket);
        client->submit(*ticket, "Eva", "kobrlin-replay 1\n");
        ASSERT_TRUE(client->waitIdle(20s));
        const std::optional<SharedScoreReport> report = client->takeReport();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->news, SharedScoreNews::accepted);
    }
    std::filesystem::remove(std::filesystem::temp_directory_path() / "kobrlin-hostile-daily.dat");
}

TEST(HostileScoreServer, TheMenuSaysARefusedAnswerAndTheGamePlaysOn)
{
    // A single wrong type, the unquoted date, is enough to refuse the whole table; the rest of the
    // row is well formed.
    playOnMenu("hostile-menu", tableAs([](int fd, auto&) {
                   HostileServer::answerWith(fd, 200, R"([{"rank":1,"name":"Eva","score":300,"date":20270101}])");
               }),
               [](scenario::Runner& runner) {
                   runner.execute("wait 100");
                   EXPECT_EQ(runner.window().sharedScoreNews(), "Server skóre odpověděl chybně");
                   EXPECT_TRUE(runner.window().sharedTable().empty());
               });
}

constexpr const char* kReplayId = "00112233445566778899aabbccddeeff";

// Waits (on the real clock: the network's) for the replay asked for.
std::optional<FetchedReplay> replayFrom(ScoresClient& client, std::chrono::seconds limit)
{
    // A steady clock, so a change of the system time cannot stretch or cut the wait. An empty
    // result means that nothing came within the limit.
    const auto until = std::chrono::steady_clock::now() + limit;
    std::optional<FetchedReplay> fetched;
    while (!fetched && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
        fetched = client.takeReplay();
    }
    return fetched;
}

// A replay too large, without end, a byte at a time or not a round at all: none plays, and
// each is over within the transport's deadline.
TEST(HostileScoreServer, EveryBadReplayIsRefusedWithinTheDeadline)
{
    // `arrives` separates the two places of refusal: false when the transfer itself fails and no
    // bytes are handed over, true when the bytes come and checking them must throw.
    struct Case {
        const char* what;
        std::function<void(int fd, const std::atomic<bool>&)> replay;
        bool arrives; // bytes come, and the check refuses them
    };
    const std::string bigChunk = "4000\r\n" + std::string(0x4000, 'k') + "\r\n";
    const Case cases[] = {
        {"two megabytes", [](int fd, auto&) { HostileServer::answerWith(fd, 200, std::string(2u << 20, 'k')); }, false},
        {"a gigabyte announced",
         [](int fd, const std::atomic<bool>& stopping) {
             sendForever(fd, stopping, "HTTP/1.1 200 X\r\nContent-Length: 1000000000\r\n\r\n", std::string(65536, 'k'));
         },
         false},
        {"chunks without end",
         [bigChunk](int fd, const std::atomic<bool>& stopping) {
             sendForever(fd, stopping, "HTTP/1.1 200 X\r\nTransfer-Encoding: chunked\r\n\r\n", bigChunk);
         },
         false},
        {"a byte every five seconds",
         [](int fd, const std::atomic<bool>& stopping) {
             // The body is exactly the 17 bytes announced, so nothing but its pace is wrong. At
             // five seconds a byte the 55 bytes would need over four minutes.
             const std::string answer = "HTTP/1.1 200 X\r\nContent-Length: 17\r\n\r\nkobrlin-replay 1\n";
             for (const char c : answer) {
                 if (!HostileServer::write(fd, std::string_view(&c, 1)))
                     return;
                 for (int i = 0; i < 50 && !stopping; ++i)
                     std::this_thread::sleep_for(100ms);
             }
         },
         false},
        {"not found", [](int fd, auto&) { HostileServer::answerWith(fd, 404, R"({"error":"no such round"})"); }, false},
        {"not a replay", [](int fd, auto&) { HostileServer::answerWith(fd, 200, "kobrlin-replay 1\nseed 7\n"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A replay request falls to the last branch of tableAs(). The top ten gets the same bytes,
        // which does no harm, as this test does not look at reports.
        HostileServer server(tableAs(c.replay));
        const std::unique_ptr<ScoresClient> client = clientOf(server);
        const auto asked = std::chrono::steady_clock::now();
        // Asked at once, without waiting for idle, so the replay is fetched while the client's
        // first requests may still be running.
        client->askReplay(kReplayId);
        const std::optional<FetchedReplay> fetched = replayFrom(*client, 20s);
        // A failed fetch must still be delivered, with a reason and no bytes; silence would leave
        // whoever asked waiting.
        ASSERT_TRUE(fetched) << "no answer at all";
        // Twice the transport's 4 s deadline, which leaves slack for a busy machine.
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 8s);
        EXPECT_EQ(fetched->id, kReplayId);
        EXPECT_EQ(fetched->bytes.has_value(), c.arrives) << fetched->reason;
        // The transfer succeeded, so it falls to the check of the round to throw. No expected
        // score is given, so the refusal comes from the bytes alone.
        if (fetched->bytes)
            EXPECT_THROW(verifiedSharedRound(*fetched->bytes, std::nullopt), GameError);
        EXPECT_TRUE(client->takeTicket()) << "the token came well all the same";
    }
}

// A replay that does not verify is one line on the menu; the game plays on.
TEST(HostileScoreServer, AReplayThatDoesNotVerifyIsOneLineAndTheGamePlaysOn)
{
    playOnMenu("hostile-replay", tableAs([](int fd, auto&) {
                   // The file claims 99999 points with no input recorded. watchSharedRound() below
                   // is given the same score, so a mismatch with the asked score cannot be the
                   // reason for the refusal.
                   HostileServer::answerWith(fd, 200, "kobrlin-replay 1\nseed 7\nend 1 score=99999 lives=3\n");
               }),
               [](scenario::Runner& runner) {
                   runner.window().watchSharedRound(kReplayId, 99999);
                   // Two clocks move here: the sleep gives the network thread real time, and "wait
                   // 10" advances the window's virtual clock so that it can pick up the answer. It
                   // gives up after 200 turns.
                   for (int i = 0; i < 200 && runner.window().watchingSharedRound(); ++i) {
                       std::this_thread::sleep_for(10ms);
                       runner.execute("wait 10");
                   }
                   EXPECT_FALSE(runner.window().replaying());
                   EXPECT_EQ(runner.window().sharedScoreNews(), "Kolo ze serveru nelze přehrát");
               });
}

} // namespace
} // namespace kobrlin
#endif
