#pragma once
// What the server's tests stand on: a scratch folder, programs started as an ordinary user
// (`nobody` when the tests run as root), a temporary PostgreSQL cluster of Debian's server on
// 127.0.0.1, and kobrlin-scores itself as a process on 127.0.0.1 with a port of its choosing.
// Test thread only, except Client, which any thread may own one of.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kobrlin::scores::test {

// The secret the tests' servers sign with (a test setting, never a default of the server).
inline constexpr const char* kTestSecret = "test-secret-of-the-score-tests";

// A fresh folder under /tmp, owned by the user programs run as; removed with its contents.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs a program as the unprivileged user, its output appended to `logFile`; returns its pid.
// That user may be unable to reach the clone: the program starts in /, and kobrlin-scores runs
// from a copy under /tmp.
pid_t spawn(const std::vector<std::string>& argv, const std::string& logFile,
            const std::map<std::string, std::string>& env = {});
// Waits for the program and returns its exit status (-1 when a signal ended it).
int waitFor(pid_t pid);
int runToEnd(const std::vector<std::string>& argv, const std::string& logFile);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

// initdb, pg_ctl start on a free port with a socket in the scratch folder; stopped (fast) and
// removed at the end. Skips the test when Debian's server is not installed.
class PostgresCluster {
public:
    PostgresCluster();
    ~PostgresCluster();
    bool available() const { return !url_.empty(); }
    // postgresql://kobrlin@127.0.0.1:PORT/DATABASE for a database made here (one per test).
    std::string newDatabase();
    // The server and every process it started (SIGSTOP them all to freeze it).
    std::vector<pid_t> processes() const;

private:
    ScratchDir dir_;
    std::string bin_;
    std::string url_;
    int port_ = 0;
    int databases_ = 0;
};

struct Response {
    int status = 0; // 0: no answer (the connection failed)
    nlohmann::json body;
};

class Client {
public:
    explicit Client(int port);
    Response post(const std::string& path, const std::string& body);
    Response get(const std::string& path);
    // The answer as it came, headers and bytes.
    httplib::Result fetch(const std::string& path, const httplib::Headers& headers = {});
    // A token from the server, or a failed test.
    nlohmann::json token();

private:
    httplib::Client http_;
};

// kobrlin-scores with --db and extra options, logging to the scratch folder.
class ScoresServer {
public:
    ScoresServer(const ScratchDir& dir, std::string db, std::vector<std::string> options = {},
                 std::string name = "server");
    ~ScoresServer();
    // Starts it (again: on the port it had), waiting until it answers.
    void start();
    void kill(int signal);
    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    std::string log() const { return readFile(logFile_); }

private:
    const ScratchDir& dir_;
    std::string db_;
    std::vector<std::string> options_;
    std::string logFile_;
    std::string portFile_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A token signed with `secret`, with this id, seed and expiry, as a forger who knew (or did not
// know) the secret would make it.
std::string signedToken(const std::string& secret, const std::string& id, uint32_t seed, int64_t expires);

} // namespace kobrlin::scores::test

namespace kobrlin::scores::test {

// The test program's one cluster, started on first use (skips the test when Debian's server
// is missing) and stopped when the program ends.
PostgresCluster& sharedCluster();

// The databases a test runs against, for parameterised tests.
enum class Backend { sqlite, postgres };
std::string backendName(const testing::TestParamInfo<Backend>& info);
// A fresh database of the kind: a file in `dir`, or a database in the shared cluster.
std::string freshDatabase(Backend backend, const ScratchDir& dir);

} // namespace kobrlin::scores::test
