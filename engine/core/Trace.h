#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace engine {

/// JSON-lines record of what happened in a run: one object a line with the scaled time `t`,
/// the unscaled time `u`, the frame number and the event's own fields.
class Trace {
public:
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();
    static void Event(const std::string& event, nlohmann::json fields = nlohmann::json::object());
};

}  // namespace engine
