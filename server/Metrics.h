#pragma once
// The server's figures in Prometheus' text format: requests by route and status, verification
// time, rounds being verified, rounds stored, database errors, connections open and refused,
// requests waiting for a worker. Any thread.
#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace kobrlin::scores {

class Metrics {
public:
    void answered(const std::string& route, int status);
    void verified(std::chrono::microseconds time);
    void verifying(int change) { verifying_ += change; }
    void stored() { ++stored_; }
    void databaseError() { ++databaseErrors_; }
    void refused(const std::string& why);
    std::string text(int openConnections, size_t waiting) const;

private:
    static constexpr std::array<double, 10> kBuckets{0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5};
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, uint64_t> requests_;
    std::map<std::string, uint64_t> refusals_;
    std::array<uint64_t, kBuckets.size()> verifyBuckets_{};
    uint64_t verifyCount_ = 0;
    double verifySeconds_ = 0;
    std::atomic<int> verifying_{0};
    std::atomic<uint64_t> stored_{0};
    std::atomic<uint64_t> databaseErrors_{0};
};

} // namespace kobrlin::scores
