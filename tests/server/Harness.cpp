#include "tests/server/Harness.h"

#include "server/Tokens.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <glob.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kobrlin::scores::test {

namespace {

// Who the programs run as: the test's own user, or `nobody` in place of root.
struct RunAs {
    bool drop = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

RunAs runAs()
{
    RunAs r;
    if (geteuid() != 0)
        return r;
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        throw std::runtime_error("no user nobody to run the servers as");
    r.drop = true;
    r.uid = nobody->pw_uid;
    r.gid = nobody->pw_gid;
    return r;
}

// The project's programs as the unprivileged user can run them: the build folder may lie where
// only root can go (a clone under /root, a `mktemp -d` folder), so each runs from a copy of root's
// in a folder of its own under /tmp, made once a test process and removed at its exit. Other
// programs (PostgreSQL's) are run where they are.
const std::string& programAsDropped(const std::string& program)
{
    struct Copy {
        explicit Copy(const std::string& program)
        {
            std::string pattern = "/tmp/kobrlin-test-program-XXXXXX";
            if (!mkdtemp(pattern.data()))
                throw std::runtime_error("mkdtemp failed");
            dir = pattern;
            path = dir + "/" + std::filesystem::path(program).filename().string();
            std::filesystem::copy_file(program, path);
            if (chmod(dir.c_str(), 0755) != 0 || chmod(path.c_str(), 0755) != 0)
                throw std::runtime_error("chmod failed");
        }
        ~Copy()
        {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
        std::string dir, path;
    };
    if (program != KOBRLIN_SCORES_BINARY && program != KOBRLIN_SCENARIO_BINARY)
        return program;
    static std::mutex lock;
    static std::map<std::string, Copy> copies;
    const std::lock_guard<std::mutex> held(lock);
    return copies.try_emplace(program, program).first->second.path;
}

int freePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(s);
        throw std::runtime_error("no free port");
    }
    close(s);
    return ntohs(address.sin_port);
}

} // namespace

ScratchDir::ScratchDir()
{
    std::string pattern = "/tmp/kobrlin-scores-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    const RunAs r = runAs();
    if (r.drop && chown(path_.c_str(), r.uid, r.gid) != 0)
        throw std::runtime_error("chown failed");
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

pid_t spawn(const std::vector<std::string>& argv, const std::string& logFile,
            const std::map<std::string, std::string>& env)
{
    // Everything the child needs is made before fork: after it, only async-signal-safe calls.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!env.count(entry.substr(0, entry.find('='))))
            environment.push_back(entry);
    }
    for (const auto& [name, value] : env)
        environment.push_back(name + "=" + value);
    const RunAs r = runAs();
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    if (r.drop)
        args[0] = const_cast<char*>(programAsDropped(argv.at(0)).c_str());
    args.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int null = open("/dev/null", O_RDONLY);
        if (log < 0 || null < 0)
            _exit(126);
        dup2(null, 0);
        dup2(log, 1);
        dup2(log, 2);
        // The test's folder may be out of the user's reach: the child starts at the root.
        if (r.drop && (setgroups(0, nullptr) != 0 || setgid(r.gid) != 0 || setuid(r.uid) != 0 || chdir("/") != 0))
            _exit(126);
        // The test process may block signals on its threads; the child starts clean.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    return pid;
}

int waitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runToEnd(const std::vector<std::string>& argv, const std::string& logFile)
{
    return waitFor(spawn(argv, logFile));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

PostgresCluster::PostgresCluster()
{
    glob_t found{};
    if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
        std::vector<std::string> paths(found.gl_pathv, found.gl_pathv + found.gl_pathc);
        std::sort(paths.begin(), paths.end());
        bin_ = std::filesystem::path(paths.back()).parent_path();
    }
    globfree(&found);
    if (bin_.empty())
        return;
    const std::string log = dir_.path() + "/postgres.log";
    const std::string data = dir_.path() + "/data";
    if (runToEnd({bin_ + "/initdb", "-D", data, "-U", "kobrlin", "--auth=trust", "-E", "UTF8", "--no-locale"}, log) !=
        0)
        throw std::runtime_error("initdb failed:\n" + readFile(log));
    port_ = freePort();
    // Loopback only, the socket in the scratch folder; more connections than the defaults for
    // the two-instance and load tests.
    const std::string serverOptions =
        "-p " + std::to_string(port_) + " -k " + dir_.path() + " -c listen_addresses=127.0.0.1 -c max_connections=200";
    if (runToEnd({bin_ + "/pg_ctl", "-D", data, "-l", dir_.path() + "/server.log", "-w", "-t", "60", "-o",
                  serverOptions, "start"},
                 log) != 0)
        throw std::runtime_error("pg_ctl start failed:\n" + readFile(log) + readFile(dir_.path() + "/server.log"));
    url_ = "postgresql://kobrlin@127.0.0.1:" + std::to_string(port_) + "/";
}

PostgresCluster::~PostgresCluster()
{
    if (!url_.empty())
        runToEnd({bin_ + "/pg_ctl", "-D", dir_.path() + "/data", "-m", "immediate", "-w", "stop"},
                 dir_.path() + "/postgres.log");
}

std::string PostgresCluster::newDatabase()
{
    const std::string name = "scores" + std::to_string(++databases_);
    const std::string log = dir_.path() + "/postgres.log";
    if (runToEnd({bin_ + "/createdb", "-h", "127.0.0.1", "-p", std::to_string(port_), "-U", "kobrlin", name}, log) != 0)
        throw std::runtime_error("createdb failed:\n" + readFile(log));
    return url_ + name;
}

std::vector<pid_t> PostgresCluster::processes() const
{
    std::vector<pid_t> found;
    if (url_.empty())
        return found;
    const pid_t postmaster = std::stoi(readFile(dir_.path() + "/data/postmaster.pid"));
    found.push_back(postmaster);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "pid (comm) state ppid ...": the parent after the last ')'.
        const std::string stat = readFile(entry.path().string() + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == postmaster)
            found.push_back(std::stoi(name));
    }
    return found;
}

Client::Client(int port) : http_("127.0.0.1", port)
{
    http_.set_connection_timeout(5, 0);
    http_.set_read_timeout(30, 0);
    http_.set_keep_alive(true);
    http_.set_tcp_nodelay(true);
}

namespace {

Response toResponse(const httplib::Result& result)
{
    Response r;
    if (!result)
        return r;
    r.status = result->status;
    r.body = nlohmann::json::parse(result->body, nullptr, false);
    return r;
}

} // namespace

Response Client::post(const std::string& path, const std::string& body)
{
    return toResponse(http_.Post(path, body, "application/json"));
}

Response Client::get(const std::string& path)
{
    return toResponse(http_.Get(path));
}

httplib::Result Client::fetch(const std::string& path, const httplib::Headers& headers)
{
    return http_.Get(path, headers);
}

nlohmann::json Client::token()
{
    const Response r = post("/api/v1/tokens", "");
    EXPECT_EQ(r.status, 201) << r.body.dump();
    return r.body;
}

ScoresServer::ScoresServer(const ScratchDir& dir, std::string db, std::vector<std::string> options, std::string name)
    : dir_(dir), db_(std::move(db)), options_(std::move(options)), logFile_(dir.path() + "/" + name + ".log"),
      portFile_(dir.path() + "/" + name + ".port")
{
    start();
}

ScoresServer::~ScoresServer()
{
    if (pid_ > 0)
        kill(SIGTERM);
}

void ScoresServer::start()
{
    std::filesystem::remove(portFile_);
    std::vector<std::string> argv{
        KOBRLIN_SCORES_BINARY, "--db", db_, "--listen", "127.0.0.1:" + std::to_string(port_), "--port-file", portFile_,
        "--verify-threads", "2",
        // The bot plays a round in far less than its length; the test that the check holds says yes.
        "--round-time-check", "no"};
    argv.insert(argv.end(), options_.begin(), options_.end());
    pid_ = spawn(argv, logFile_, {{"KOBRLIN_SCORES_SECRET", kTestSecret}});
    // Starting takes the catalogue's decoding, tens of milliseconds; a sanitizer build more.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(portFile_)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("kobrlin-scores did not start:\n" + log());
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("kobrlin-scores did not start in time:\n" + log());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    port_ = std::stoi(readFile(portFile_));
}

void ScoresServer::kill(int signal)
{
    ::kill(pid_, signal);
    // A stop signal that comes between the port file and the listening is taken but stops
    // nothing (the server then listens on): a server not gone after a while is killed outright,
    // so that a test never hangs on it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "kobrlin-scores did not stop on signal %d: killed\n", signal);
            ::kill(pid_, SIGKILL);
            waitFor(pid_);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}

std::string signedToken(const std::string& secret, const std::string& id, uint32_t seed, int64_t expires)
{
    return TokenSigner(secret).sign(TokenClaims{id, seed, expires, {}});
}

} // namespace kobrlin::scores::test

namespace kobrlin::scores::test {

PostgresCluster& sharedCluster()
{
    static PostgresCluster cluster;
    return cluster;
}

std::string backendName(const testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::sqlite ? "SQLite" : "PostgreSQL";
}

std::string freshDatabase(Backend backend, const ScratchDir& dir)
{
    if (backend == Backend::sqlite) {
        static int count = 0;
        return dir.path() + "/scores" + std::to_string(++count) + ".sqlite";
    }
    PostgresCluster& cluster = sharedCluster();
    if (!cluster.available())
        return "";
    return cluster.newDatabase();
}

} // namespace kobrlin::scores::test
