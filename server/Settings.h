#pragma once
// kobrlin-scores' settings: one table gives each its name, default and meaning, and is read
// from the configuration file (`name = value` lines, # for comments), then from the command
// line (`--name value`), which wins; `--help` prints the same table. Test and main thread only.
#include "server/HttpServer.h"
#include "server/ScoreService.h"
#include "server/Store.h"

#include <string>
#include <vector>

namespace kobrlin::scores {

struct Settings {
    std::string db = "scores.sqlite";
    std::string dbPasswordFile;
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string web;
    std::string secretFile;
    std::string portFile;
    ServiceLimits limits;
    HttpLimits http;
    size_t maxBodyBytes = 0; // 0: from the replay limit
    int verifyThreads = 0;   // 0: one per core
    StoreOptions store;
    size_t queueLimit = 256;
    int verifyMs = 1000;
    int tableCacheMs = 1000;
    bool forwardedFor = false;
    std::string clockFile; // tests only: the time, read from a file
};

// The settings' help, as --help prints it.
std::string settingsHelp();
// Applies `--name value` arguments from `args`, leaving the words that are not options in
// `rest`. A --config FILE among them is read first. Throws GameError naming the bad setting.
void readSettings(const std::vector<std::string>& args, Settings& settings, std::vector<std::string>& rest);

} // namespace kobrlin::scores
