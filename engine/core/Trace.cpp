/*
 * Writes one JSON object per event to a file kept in a single static state. The first failure
 * stays in `error` and works as a latch: Event writes nothing more, and the Close that ends the
 * trace returns false. The next Open clears it.
 */
#include "engine/core/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct TraceFile {
    FILE* file = nullptr;
    std::string path;
    std::string error;
};
TraceFile& State() {
    static TraceFile t;
    return t;
}
// Rounds seconds to milliseconds: 1.23456 becomes 1235 / 1000 = 1.235.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// Notes the first loss with the system's reason; logged once (the log's trace sink finds the
// trace failed and writes nothing more into it).
void Failed(const char* what, int error) {
    TraceFile& t = State();
    if (!t.error.empty()) return;
    t.error = std::string(what) + ": " + std::strerror(error);
    Log::Error("Trace file '{0}' {1}; the trace is incomplete", t.path, t.error);
}
}  // namespace

bool Trace::Open(const std::string& path) {
    // Closing comes first because a failure there still needs the old path for its message and
    // sets `error`, which is cleared next.
    Close();
    TraceFile& t = State();
    t.error.clear();
    t.path = path;
    errno = 0;
    t.file = std::fopen(path.c_str(), "w");
    if (!t.file) t.error = std::string("cannot be opened for writing: ") + std::strerror(errno ? errno : EIO);
    return t.file != nullptr;
}

bool Trace::Close() {
    TraceFile& t = State();
    if (!t.file) return true;
    FILE* f = t.file;
    // Lines are buffered, so a full disk may show up only at this flush.
    if (std::fflush(f) != 0 || std::ferror(f)) Failed("could not be written", errno ? errno : EIO);
    t.file = nullptr;  // no more lines, also from the error logged below
    errno = 0;
    if (std::fclose(f) != 0) Failed("could not be closed", errno ? errno : EIO);
    return t.error.empty();
}

bool Trace::IsOpen() { return State().file != nullptr; }

const std::string& Trace::Error() { return State().error; }

void Trace::Event(const std::string& event, nlohmann::json fields) {
    TraceFile& t = State();
    if (!t.file || !t.error.empty()) return;
    nlohmann::json line = nlohmann::json::object();
    line["t"] = Round3(Time::time());
    line["u"] = Round3(Time::unscaledTime());
    line["frame"] = Time::frameCount();
    line["event"] = event;
    // Copied last, so a field named `t` or `frame` replaces the standard one.
    for (auto& [k, v] : fields.items()) line[k] = v;
    // Invalid UTF-8 is replaced, where the default handler would throw.
    std::string s = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    s += '\n';
    errno = 0;
    if (std::fwrite(s.data(), 1, s.size(), t.file) != s.size()) Failed("could not be written", errno ? errno : EIO);
}

}  // namespace engine
