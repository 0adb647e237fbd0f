#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

/// The engine's log. A message built from a format and arguments is formatted once, with fmt's
/// positional `{0}` `{1}`, and written unchanged: braces inside an argument stay ordinary characters.
/// On stderr a run of identical lines (same level and text, one after the other) is written once,
/// followed by "<line> (repeated N more times)" when another line comes, every kRepeatReport
/// repeats, at Flush (the engine's end), and before the process dies of a failed assertion, an
/// uncaught exception or a sanitizer's report; sinks (the trace, LogCapture) receive every line.
class Log {
public:
    /// Repeats of one line after which their count is written even while they go on.
    static constexpr long kRepeatReport = 1000;

    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, const std::string& text);

    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }

    template <class A, class... Rest>
    static void Info(const std::string& format, A&& a, Rest&&... rest) {
        Write(LogLevel::Info, Format(format, std::forward<A>(a), std::forward<Rest>(rest)...));
    }
    template <class A, class... Rest>
    static void Warning(const std::string& format, A&& a, Rest&&... rest) {
        Write(LogLevel::Warning, Format(format, std::forward<A>(a), std::forward<Rest>(rest)...));
    }
    template <class A, class... Rest>
    static void Error(const std::string& format, A&& a, Rest&&... rest) {
        Write(LogLevel::Error, Format(format, std::forward<A>(a), std::forward<Rest>(rest)...));
    }

    template <class... A>
    static std::string Format(const std::string& format, A&&... args) {
        return fmt::vformat(format, fmt::make_format_args(args...));
    }

    /// Adds a receiver of every line; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Writes the count of a run of repeated lines held back from stderr, if any (at shutdown).
    static void Flush();
    /// The same, from a path about to stop the process (a failed assertion, std::terminate, a
    /// sanitizer's report): waits for the log's lock only briefly, and never throws.
    static void FlushOnFatal() noexcept;
    /// Whether lines are echoed to stderr (on by default).
    static void SetEcho(bool echo);
};

/// While it lives, every warning and error written on this thread starts with `where` and ": "
/// (the scene file, object and field whose reference loads an asset, so a missing one is named
/// together with what refers to it).
class LogPlace {
public:
    explicit LogPlace(std::string where);
    ~LogPlace();
    LogPlace(const LogPlace&) = delete;
    LogPlace& operator=(const LogPlace&) = delete;

private:
    std::string previous_;
};

/// Collects the log lines written while it lives (tests).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<std::string> Texts() const;
    int Count(LogLevel level) const;
    bool Contains(const std::string& text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int id_;
};

}  // namespace engine
