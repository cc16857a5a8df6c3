#pragma once
// A refused request: the HTTP status and the one-line reason the client gets as {"error": ...}.
// Thrown by the service's steps, caught once where the reply is made. Any thread.
#include <stdexcept>
#include <string>

namespace kobrlin::scores {

class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

} // namespace kobrlin::scores
