#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// Thrown when code uses a Ref whose target is empty or destroyed.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& typeName)
        : std::runtime_error("MissingReference: the " + typeName +
                             " is empty or has been destroyed but is still being used") {}
};

/// Readable name of a type, for messages.
std::string DemangledName(const char* mangled);

}  // namespace engine
