/*
 * Turns option texts into fields of a Settings object. One static table holds a row for each
 * option, with its help words and a setter that may refuse the text; the configuration file and
 * the command line both end in apply(), which looks the name up there, so a new row serves the
 * parsing and the help alike. A text that can't be used ends in a GameError. Fields change in
 * place as the texts are read, so a later text replaces an earlier one, and a throw leaves the
 * settings read before it applied.
 */
#include "server/Settings.h"

#include "base/GameError.h"
#include "game/Replay.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace kobrlin::scores {

namespace {

// One row of the table. defaultText is only printed by settingsHelp(); the default in force is the
// initial value of the field in Settings, so a changed default has to be changed in both places.
struct Setting {
    const char* name;
    const char* value; // what it takes, for the help
    const char* defaultText;
    const char* meaning;
    std::function<bool(Settings&, const std::string&)> apply; // false: not a valid value
};

// strtoll reports overflow only through errno and never clears it, hence the reset first. An end
// still at the start means no digits (an empty text too), and anything left after the digits
// refuses the text: "80x" stops at the x. Both bounds are allowed values. On false, value may
// already be overwritten, so callers use it only after true.
bool number(const std::string& text, long long low, long long high, long long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0' && value >= low && value <= high;
}

// A whole number from low to high, stored through `set`.
template <typename Set> std::function<bool(Settings&, const std::string&)> whole(long long low, long long high, Set set)
{
    // The bounds and the setter are captured by copy, because this function object stays in the
    // static table long after whole() has returned. The setter runs only with a number in range,
    // so the narrowing casts in the table rest on the bounds given in the same row.
    return [=](Settings& s, const std::string& text) {
        long long n = 0;
        if (!number(text, low, high, n))
            return false;
        set(s, n);
        return true;
    };
}

// Splits at the last colon, so an IPv6 host in brackets keeps its own colons: "[::1]:8080" gives
// the host "[::1]", stored without brackets as "::1", and the port 8080. A missing host or a port
// outside 0 to 65535 is refused before any field changes.
bool listenAddress(Settings& s, const std::string& text)
{
    const size_t colon = text.rfind(':');
    long long port = 0;
    if (colon == std::string::npos || colon == 0 || !number(text.substr(colon + 1), 0, 65535, port))
        return false;
    s.host = text.substr(0, colon);
    if (s.host.size() > 2 && s.host.front() == '[' && s.host.back() == ']')
        s.host = s.host.substr(1, s.host.size() - 2);
    s.port = static_cast<int>(port);
    return true;
}

// Only these six lower-case words count. Any other text returns false and leaves the target as it
// was.
bool flag(bool& target, const std::string& text)
{
    if (text == "yes" || text == "true" || text == "1")
        target = true;
    else if (text == "no" || text == "false" || text == "0")
        target = false;
    else
        return false;
    return true;
}

// A database URL may not carry its password: it would show in the process list and in logs.
bool databaseAddress(Settings& s, const std::string& text)
{
    // The two throws below don't return false instead, because apply() would then repeat the start
    // of the value, password included, in its own message. A text without this prefix is a file
    // path and is stored unchecked.
    if (text.rfind("postgres", 0) == 0) {
        const size_t scheme = text.find("://");
        const size_t at = text.find('@');
        const size_t slash = text.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        if (scheme != std::string::npos && at != std::string::npos && (slash == std::string::npos || at < slash) &&
            text.substr(scheme + 3, at - scheme - 3).find(':') != std::string::npos)
            throw GameError("the database password may not be in db (others could read it): put it in "
                            "db-password-file, in a systemd credential db-password or in ~/.pgpass");
        if (text.find("password=") != std::string::npos)
            throw GameError("the database password may not be in db: put it in db-password-file");
    }
    s.db = text;
    return true;
}

// Built once, on the first call, and shared by apply() and settingsHelp(); the order of the rows
// is the order of the help. The setters for files and folders use the comma operator to store the
// text and yield true, so they accept any text and leave a bad path to whoever opens it.
const std::vector<Setting>& table()
{
    static const std::vector<Setting> settings{
        {"db", "PATH|URL", "scores.sqlite",
         "the database: a SQLite file (created when missing) or postgresql://USER@HOST:PORT/NAME; never with "
         "a password",
         databaseAddress},
        {"db-password-file", "FILE", "$CREDENTIALS_DIRECTORY/db-password when systemd passes one",
         "PostgreSQL's password, read from this file (or use ~/.pgpass)",
         [](Settings& s, const std::string& v) { return s.dbPasswordFile = v, true; }},
        {"listen", "HOST:PORT", "127.0.0.1:8080", "where to take connections (port 0: any free one)", listenAddress},
        {"web", "DIR", "(none)", "also serve the browser build from this folder",
         [](Settings& s, const std::string& v) { return s.web = v, true; }},
        {"secret-file", "FILE", "$CREDENTIALS_DIRECTORY/secret, else $KOBRLIN_SCORES_SECRET",
         "the token-signing secret (16 bytes or more); every instance of one table needs the same",
         [](Settings& s, const std::string& v) { return s.secretFile = v, true; }},
        {"port-file", "FILE", "(none)", "write the port listened on here once ready",
         [](Settings& s, const std::string& v) { return s.portFile = v, true; }},
        {"token-minutes", "N", "120", "how long a round's token is good for",
         whole(1, 7 * 24 * 60, [](Settings& s, long long n) { s.limits.tokenSeconds = n * 60; })},
        {"open-tokens", "N", "2",
         "unused tokens an address may hold; past that, asking again gives back the oldest (0: no limit)",
         whole(0, 1000, [](Settings& s, long long n) { s.limits.openTokens = static_cast<int>(n); })},
        {"tokens-per-minute", "N", "60", "tokens per address per minute (0: no limit)",
         whole(0, 1000000, [](Settings& s, long long n) { s.limits.tokensPerMinute = static_cast<int>(n); })},
        {"rounds-per-minute", "N", "30", "rounds sent per address per minute (0: no limit)",
         whole(0, 1000000, [](Settings& s, long long n) { s.limits.roundsPerMinute = static_cast<int>(n); })},
        {"max-replay-bytes", "N", "262144", "the largest replay file taken",
         whole(1024, static_cast<long long>(kMaxReplayBytes),
               [](Settings& s, long long n) { s.limits.maxReplayBytes = static_cast<size_t>(n); })},
        {"max-body-bytes", "N", "the replay's size in base64 and 4096",
         "the largest request body, whatever its encoding; a larger declared length is refused at once",
         whole(1024, 64LL << 20, [](Settings& s, long long n) { s.maxBodyBytes = static_cast<size_t>(n); })},
        {"max-round-minutes", "N", "30", "the longest round played (on the round's own clock)",
         whole(1, 24 * 60, [](Settings& s, long long n) { s.limits.maxRoundUs = n * 60 * 1000000; })},
        {"verify-ms", "N", "1000", "the longest one round may take to verify",
         whole(1, 600000, [](Settings& s, long long n) { s.verifyMs = static_cast<int>(n); })},
        {"verify-threads", "N", "one per core", "threads playing submitted rounds",
         whole(1, 256, [](Settings& s, long long n) { s.verifyThreads = static_cast<int>(n); })},
        {"queue", "N", "256", "rounds waiting for a verifier thread; more are answered 503",
         whole(1, 100000, [](Settings& s, long long n) { s.queueLimit = static_cast<size_t>(n); })},
        {"http-threads", "N", "16", "worker threads for requests that read or write the database",
         whole(1, 1024, [](Settings& s, long long n) { s.http.workers = static_cast<int>(n); })},
        {"io-threads", "N", "2", "threads reading and writing every connection",
         whole(1, 64, [](Settings& s, long long n) { s.http.ioThreads = static_cast<int>(n); })},
        {"request-seconds", "N", "10",
         "the time a connection has for a whole request, headers and body, after its last answer",
         whole(1, 3600,
               [](Settings& s, long long n) {
                   // One option sets both limits, so reading a request and writing its answer get
                   // the same time.
                   s.http.requestTime = std::chrono::seconds(n);
                   s.http.writeTime = std::chrono::seconds(n);
               })},
        {"max-connections", "N", "4096", "connections open at once; more are closed as they come",
         whole(1, 1000000, [](Settings& s, long long n) { s.http.maxConnections = static_cast<int>(n); })},
        {"max-connections-per-address", "N", "32", "connections open at once from one address",
         whole(1, 1000000, [](Settings& s, long long n) { s.http.maxConnectionsPerAddress = static_cast<int>(n); })},
        {"backlog", "N", "4096", "connections the kernel keeps waiting to be taken (capped by net.core.somaxconn)",
         whole(1, 65535, [](Settings& s, long long n) { s.http.backlog = static_cast<int>(n); })},
        {"db-connections", "N", "8", "PostgreSQL connections",
         whole(1, 256, [](Settings& s, long long n) { s.store.connections = static_cast<int>(n); })},
        {"db-timeout-ms", "N", "2000", "the longest a database call may take before the request gets 503",
         whole(10, 600000, [](Settings& s, long long n) { s.store.statementTime = std::chrono::milliseconds(n); })},
        {"db-wait-ms", "N", "1000", "the longest a request waits for a free database connection",
         whole(1, 600000, [](Settings& s, long long n) { s.store.poolWait = std::chrono::milliseconds(n); })},
        {"table-cache-ms", "N", "1000",
         "how long a table answer is reused; while the database fails, the last one is served",
         whole(0, 3600000, [](Settings& s, long long n) { s.tableCacheMs = static_cast<int>(n); })},
        {"round-time-check", "yes|no", "yes",
         "refuse a round that lasted longer than its token has existed (a made-up round sent at once)",
         [](Settings& s, const std::string& v) { return flag(s.limits.roundTimeCheck, v); }},
        {"forwarded-for", "yes|no", "no",
         "behind a reverse proxy on this machine: count clients by the address it puts last in X-Forwarded-For",
         [](Settings& s, const std::string& v) { return flag(s.forwardedFor, v); }},
        {"test-clock-file", "FILE", "(none: the system's clock)",
         "for tests only: read the time (unix seconds) from this file whenever it is needed, to play across "
         "midnight",
         [](Settings& s, const std::string& v) { return s.clockFile = v, true; }},
    };
    return settings;
}

// Names must match exactly. `where` opens both messages, so the user sees which file line or that
// the command line is at fault; name and value are cut to 80 characters to keep a long text from
// flooding the message.
void apply(Settings& settings, const std::string& name, const std::string& value, const std::string& where)
{
    for (const Setting& s : table())
        if (name == s.name) {
            if (!s.apply(settings, value))
                throw GameError(where + ": not a valid " + name + ": " + value.substr(0, 80));
            return;
        }
    throw GameError(where + ": no setting " + name.substr(0, 80));
}

// Reads the file line by line and passes each pair to apply(). A name given twice keeps its last
// value. "config" is no row of the table, so a configuration file can't name another one: apply()
// throws for it.
void readConfigFile(const std::string& path, Settings& settings)
{
    std::ifstream in(path);
    if (!in)
        throw GameError("cannot read the configuration file " + path);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines are counted too, so the number in a message is the one an editor
        // shows.
        ++lineNumber;
        const std::string where = path + ":" + std::to_string(lineNumber);
        auto trim = [](std::string text) {
            // The \r is in the set so that files with Windows line ends work; getline removes only
            // the \n. For "  web \r" the first kept character is at 2 and the last at 4, which
            // gives 4 - 2 + 1 = 3 characters.
            const size_t first = text.find_first_not_of(" \t\r");
            // A text of blanks alone has to leave here, since substr() throws when it is given
            // npos as its start.
            if (first == std::string::npos)
                return std::string();
            return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
        };
        line = trim(line);
        // A # starts a comment only at the front of a line; further on it belongs to the value.
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first = separates, so a value may hold more of them: "db = a=b" sets db to
        // "a=b".
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            throw GameError(where + ": not \"name = value\"");
        apply(settings, trim(line.substr(0, eq)), trim(line.substr(eq + 1)), where);
    }
}

} // namespace

// Each option takes two lines, the option with its value word and then the meaning with the
// default, all from the table.
std::string settingsHelp()
{
    std::string text;
    for (const Setting& s : table()) {
        std::string head = std::string("  --") + s.name + " " + s.value;
        text += head + "\n      " + s.meaning + " (default: " + s.defaultText + ")\n";
    }
    return text;
}

void readSettings(const std::vector<std::string>& args, Settings& settings, std::vector<std::string>& rest)
{
    // A first pass over all the arguments reads the configuration files, wherever they stand, so
    // that the second pass can override them. With several --config options the files are read
    // from left to right and the later file wins.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--config")
            readConfigFile(args[i + 1], settings);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // rfind with position 0 tests just the front of the word, which makes this a prefix check.
        if (arg.rfind("--", 0) != 0) {
            rest.push_back(arg);
            continue;
        }
        // The one setting that stands alone on the command line.
        if (arg == "--forwarded-for") {
            // This form can only switch the setting on and leaves the next word to be read for
            // itself; the configuration file's form goes through flag() and takes yes or no.
            settings.forwardedFor = true;
            continue;
        }
        // Reached for a last word such as "--web", and for a last "--config" too, which the first
        // pass skips because nothing follows it.
        if (i + 1 >= args.size())
            throw GameError(arg + " needs a value");
        // Moves past the value, so the loop never reads it as an option, even when it starts with
        // "--".
        const std::string& value = args[++i];
        // The first pass has read this file already; reading it again would undo options that
        // stood before it.
        if (arg == "--config")
            continue;
        apply(settings, arg.substr(2), value, "the command line");
    }
}

} // namespace kobrlin::scores
