/*
 * Counts what the server does and writes the counts as Prometheus text. One mutex guards the
 * request, refusal and verification figures, and text() holds it throughout, so the histogram's
 * buckets, sum and count agree with each other. The other figures are read with load() or passed
 * in by the caller, and may belong to a slightly different moment.
 */
#include "server/Metrics.h"

#include <cstdio>

namespace kobrlin::scores {

void Metrics::answered(const std::string& route, int status)
{
    std::lock_guard lock(mutex_);
    // A new pair of route and status starts from zero here, so its line appears in the text only
    // after the first such answer.
    ++requests_[{route, status}];
}

void Metrics::verified(std::chrono::microseconds time)
{
    const double seconds = static_cast<double>(time.count()) / 1e6;
    std::lock_guard lock(mutex_);
    ++verifyCount_;
    verifySeconds_ += seconds;
    // Buckets are cumulative, as Prometheus expects: a time counts in each bucket whose bound it
    // does not exceed. With bounds of 1, 5 and 10, a time of 2.5 seconds would add to the last
    // two. One above all bounds shows only in the sum and the count.
    for (size_t i = 0; i < kBuckets.size(); ++i)
        if (seconds <= kBuckets[i])
            ++verifyBuckets_[i];
}

void Metrics::refused(const std::string& why)
{
    std::lock_guard lock(mutex_);
    ++refusals_[why];
}

std::string Metrics::text(int openConnections, size_t waiting) const
{
    std::string out;
    auto line = [&out](const std::string& text) { out += text + '\n'; };
    std::lock_guard lock(mutex_);
    line("# HELP kobrlin_scores_requests_total Requests answered, by route and status.");
    line("# TYPE kobrlin_scores_requests_total counter");
    for (const auto& [key, count] : requests_)
        line("kobrlin_scores_requests_total{route=\"" + key.first + "\",status=\"" + std::to_string(key.second) +
             "\"} " + std::to_string(count));
    line("# HELP kobrlin_scores_verify_seconds Time to play a submitted round to its end.");
    line("# TYPE kobrlin_scores_verify_seconds histogram");
    for (size_t i = 0; i < kBuckets.size(); ++i) {
        char bound[32];
        // %g drops trailing zeros, so a bound of 2.0 is written as 2 and 0.50 as 0.5.
        std::snprintf(bound, sizeof bound, "%g", kBuckets[i]);
        line(std::string("kobrlin_scores_verify_seconds_bucket{le=\"") + bound + "\"} " +
             std::to_string(verifyBuckets_[i]));
    }
    // The total stands for the endless bucket, as it includes the times above the last bound.
    line("kobrlin_scores_verify_seconds_bucket{le=\"+Inf\"} " + std::to_string(verifyCount_));
    char sum[64];
    std::snprintf(sum, sizeof sum, "%.6f", verifySeconds_);
    line(std::string("kobrlin_scores_verify_seconds_sum ") + sum);
    line("kobrlin_scores_verify_seconds_count " + std::to_string(verifyCount_));
    line("# HELP kobrlin_scores_verify_queue Rounds being verified or waiting for a verifier.");
    line("# TYPE kobrlin_scores_verify_queue gauge");
    line("kobrlin_scores_verify_queue " + std::to_string(verifying_.load()));
    line("# HELP kobrlin_scores_request_queue Requests waiting for a worker thread.");
    line("# TYPE kobrlin_scores_request_queue gauge");
    line("kobrlin_scores_request_queue " + std::to_string(waiting));
    line("# HELP kobrlin_scores_rounds_stored_total New rounds stored by this process.");
    line("# TYPE kobrlin_scores_rounds_stored_total counter");
    line("kobrlin_scores_rounds_stored_total " + std::to_string(stored_.load()));
    line("# HELP kobrlin_scores_database_errors_total Database calls that failed or ran out of time.");
    line("# TYPE kobrlin_scores_database_errors_total counter");
    line("kobrlin_scores_database_errors_total " + std::to_string(databaseErrors_.load()));
    line("# HELP kobrlin_scores_connections Connections open.");
    line("# TYPE kobrlin_scores_connections gauge");
    line("kobrlin_scores_connections " + std::to_string(openConnections));
    line("# HELP kobrlin_scores_connections_refused_total Connections closed for a limit, by the limit.");
    line("# TYPE kobrlin_scores_connections_refused_total counter");
    // One line for each reason seen so far; before the first refusal only the two header lines
    // appear.
    for (const auto& [why, count] : refusals_)
        line("kobrlin_scores_connections_refused_total{limit=\"" + why + "\"} " + std::to_string(count));
    return out;
}

} // namespace kobrlin::scores
