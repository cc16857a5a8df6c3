#pragma once
// A kobrlin-scores on 127.0.0.1 whose clock the test sets through a file, on each store: the
// fixture of the day's round's tests. The clock starts at noon of 2027-01-03 (UTC).
#include "tests/server/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kobrlin::scores::test {

constexpr int64_t kDay = 24 * 60 * 60;
constexpr int64_t kMidnight = 1798934400; // 2027-01-03T00:00:00Z
constexpr int64_t kNoon = kMidnight + kDay / 2;

class ServerOnTestClock : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        db_ = freshDatabase(GetParam(), dir_);
        if (db_.empty())
            GTEST_SKIP() << "Debian's PostgreSQL server is not installed";
        clockFile_ = dir_.path() + "/now";
        setNow(kNoon);
        server_ = std::make_unique<ScoresServer>(
            dir_, db_,
            std::vector<std::string>{"--rounds-per-minute", "1000", "--tokens-per-minute", "1000", "--table-cache-ms",
                                     "0", "--test-clock-file", clockFile_});
    }
    void setNow(int64_t unixSeconds) { writeFile(clockFile_, std::to_string(unixSeconds) + "\n"); }

    ScratchDir dir_;
    std::string db_;
    std::string clockFile_;
    std::unique_ptr<ScoresServer> server_;
};

} // namespace kobrlin::scores::test
