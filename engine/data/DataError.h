#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// Bad data in a scene, template or settings file; the message names the file, object and field.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
