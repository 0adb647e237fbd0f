#pragma once
#include <string>

namespace engine {

/// The credential a successful log-in yields. It is a secret: it has no text conversion of its
/// own, so it does not end up in a log line or trace by accident.
class AccessToken {
public:
    explicit AccessToken(std::string value) : value_(std::move(value)) {}

    /// The raw token, for calls to the store's own servers only; never log it.
    const std::string& Value() const { return value_; }

private:
    std::string value_;
};

}  // namespace engine
