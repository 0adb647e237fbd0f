#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// A failure reported by a store service: the store's integer code and its message.
class StoreException : public std::runtime_error {
public:
    StoreException(int code, std::string message);

    int Code() const { return code_; }
    const std::string& Message() const { return message_; }

private:
    int code_;
    std::string message_;
};

}  // namespace engine
