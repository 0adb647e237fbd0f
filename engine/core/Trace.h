#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace engine {

/// JSON-lines record of what happened in a run: one object a line with the scaled time `t`,
/// the unscaled time `u`, the frame number and the event's own fields.
/// Every write is checked: the first one that fails (a full disk, a closed pipe) is logged once as
/// an error, later events are dropped, and Close reports the loss.
class Trace {
public:
    /// False, with Error() saying why, when the file cannot be opened for writing.
    static bool Open(const std::string& path);
    /// Flushes and closes the file; false when any line since Open was lost (a failed write, flush
    /// or close). Closing when no trace is open returns true.
    static bool Close();
    static bool IsOpen();
    /// Why the last Open failed or the open trace lost lines ("" when nothing went wrong).
    static const std::string& Error();
    static void Event(const std::string& event, nlohmann::json fields = nlohmann::json::object());
};

}  // namespace engine
