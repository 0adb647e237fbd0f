/*
 * Writes events as JSON lines to one file shared by the whole process, and drops them while none
 * is open.
 */
#include "engine/core/Trace.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"

namespace engine {

namespace {
FILE*& File() {
    static FILE* f = nullptr;
    return f;
}
// Rounds seconds to milliseconds: 1.23456 becomes 1.235.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    File() = std::fopen(path.c_str(), "w");
    return File() != nullptr;
}

void Trace::Close() {
    if (File()) std::fclose(File());
    File() = nullptr;
}

bool Trace::IsOpen() { return File() != nullptr; }

void Trace::Event(const std::string& event, nlohmann::json fields) {
    FILE* f = File();
    if (!f) return;
    nlohmann::json line = nlohmann::json::object();
    line["t"] = Round3(Time::time());
    line["u"] = Round3(Time::unscaledTime());
    line["frame"] = Time::frameCount();
    line["event"] = event;
    // Copied last, so a field named t, u, frame or event replaces the standard value.
    for (auto& [k, v] : fields.items()) line[k] = v;
    // Invalid UTF-8 is written as a replacement character; the default handler would throw.
    std::string s = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(s.c_str(), f);
    std::fputc('\n', f);
}

}  // namespace engine
