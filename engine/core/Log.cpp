#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define QUORVEL_SANITIZER_DEATH_CALLBACK 1
#endif

namespace engine {

namespace {
std::terminate_handler previousTerminate = nullptr;

// std::terminate writes its own last words (the exception's type and text) after the count.
[[noreturn]] void FlushThenTerminate() {
    Log::FlushOnFatal();
    if (previousTerminate) previousTerminate();
    std::abort();
}

#ifdef QUORVEL_SANITIZER_DEATH_CALLBACK
void FlushOnSanitizerDeath() { Log::FlushOnFatal(); }
#endif

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = true;
    // The last line echoed, and how often it came again since it was written.
    LogLevel lastLevel = LogLevel::Info;
    std::string lastText;
    bool haveLast = false;
    long repeats = 0;

    // A count held back is also written when the process dies: before an uncaught exception's
    // message, and after a sanitizer's report. Made with the first line, the only time a count
    // can start.
    LogState() {
        previousTerminate = std::set_terminate(FlushThenTerminate);
#ifdef QUORVEL_SANITIZER_DEATH_CALLBACK
        __sanitizer_set_death_callback(FlushOnSanitizerDeath);
#endif
    }
    ~LogState() {
        FlushRepeats();
        std::set_terminate(previousTerminate);
#ifdef QUORVEL_SANITIZER_DEATH_CALLBACK
        __sanitizer_set_death_callback(nullptr);
#endif
    }

    // Writes the count of the held repeats, if any (caller holds the mutex, or nobody else can).
    void FlushRepeats() {
        if (repeats > 0)
            std::fprintf(stderr, "[%s] %s (repeated %ld more %s)\n", LogLevelName(lastLevel), lastText.c_str(),
                         repeats, repeats == 1 ? "time" : "times");
        repeats = 0;
    }

    // Echoes a line to stderr; a line identical to the one before (same level and text) is only
    // counted, and the count is written when another line comes, every kRepeatReport repeats and
    // at Log::Flush.
    void Echo(LogLevel level, const std::string& text) {
        if (haveLast && level == lastLevel && text == lastText) {
            if (++repeats >= Log::kRepeatReport) FlushRepeats();
            return;
        }
        FlushRepeats();
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
        lastLevel = level;
        lastText = text;
        haveLast = true;
    }
};
LogState& State() {
    static LogState s;
    return s;
}
thread_local std::string place;
}  // namespace

LogPlace::LogPlace(std::string where) : previous_(std::move(place)) { place = std::move(where); }

LogPlace::~LogPlace() { place = std::move(previous_); }

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& message) {
    const std::string text = level == LogLevel::Info || place.empty() ? message : place + ": " + message;
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(State().mutex);
        sinks = State().sinks;
        if (State().echo) State().Echo(level, text);
    }
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

void Log::Flush() {
    std::lock_guard lock(State().mutex);
    State().FlushRepeats();
    State().haveLast = false;
    std::fflush(stderr);
}

void Log::FlushOnFatal() noexcept {
    LogState& state = State();
    // The lock may be held by a thread in the middle of a line, or by this very thread where it
    // died inside the log: wait for it a little, and give up rather than hang.
    std::unique_lock lock(state.mutex, std::try_to_lock);
    for (int i = 0; i < 50 && !lock.owns_lock(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        lock.try_lock();
    }
    if (lock.owns_lock()) state.FlushRepeats();
    std::fflush(stderr);
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

bool LogCapture::Contains(const std::string& text) const {
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
