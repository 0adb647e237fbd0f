/*
 * Builds the what() text, such as "store error 2001: login failed", and keeps both parts.
 */
#include "engine/store/StoreException.h"

namespace engine {

// The base is initialised first, so what() copies the message before it is moved.
StoreException::StoreException(int code, std::string message)
    : std::runtime_error("store error " + std::to_string(code) + ": " + message),
      code_(code),
      message_(std::move(message)) {}

}  // namespace engine
