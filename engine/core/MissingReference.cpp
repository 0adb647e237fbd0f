/*
 * Turns a mangled type name into readable text without the engine prefix, keeping the input when
 * demangling fails.
 */
#include "engine/core/MissingReference.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string DemangledName(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && out ? out : mangled;
    std::free(out);
    if (name.rfind("engine::", 0) == 0) name = name.substr(8);
    return name;
}

}  // namespace engine
