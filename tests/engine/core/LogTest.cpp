/*
 * Checks how the log shortens runs of identical lines on standard error while its sinks still get
 * them all. A helper captures what is echoed while a callable writes lines, and the tests compare
 * that text exactly. Echo is a global switch, on only during the capture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

using namespace engine;

namespace {

// What the log echoes to stderr while `write` runs, up to and including a Flush.
template <class F>
std::string Echoed(F write) {
    Log::SetEcho(true);
    // Closes any run left by earlier writes before the capture starts; otherwise its count would
    // land in the captured text.
    Log::Flush();
    ::testing::internal::CaptureStderr();
    write();
    // A run still open holds its count back, so it must be flushed before the capture is read.
    Log::Flush();
    std::string out = ::testing::internal::GetCapturedStderr();
    Log::SetEcho(false);
    return out;
}

TEST(LogRepeats, ARunOfIdenticalLinesIsWrittenOnceThenCountedWhileSinksGetEveryLine) {
    struct Case {
        const char* name;
        std::vector<std::pair<LogLevel, std::string>> lines;
        std::string echoed;
    } cases[] = {
        {"distinct lines", {{LogLevel::Info, "a"}, {LogLevel::Info, "b"}}, "[info] a\n[info] b\n"},
        {"a run ended by another line",
         {{LogLevel::Error, "x"}, {LogLevel::Error, "x"}, {LogLevel::Error, "x"}, {LogLevel::Info, "y"}},
         "[error] x\n[error] x (repeated 2 more times)\n[info] y\n"},
        {"a run ended by the flush", {{LogLevel::Warning, "w"}, {LogLevel::Warning, "w"}},
         "[warning] w\n[warning] w (repeated 1 more time)\n"},
        {"same text at another level is another line", {{LogLevel::Info, "z"}, {LogLevel::Error, "z"}},
         "[info] z\n[error] z\n"},
        {"a line again after another one", {{LogLevel::Info, "p"}, {LogLevel::Info, "q"}, {LogLevel::Info, "p"}},
         "[info] p\n[info] q\n[info] p\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the number of lines seen starts from zero.
        LogCapture capture;
        std::string out = Echoed([&] {
            for (auto& [level, text] : c.lines) Log::Write(level, text);
        });
        EXPECT_EQ(out, c.echoed);
        EXPECT_EQ(capture.Lines().size(), c.lines.size()) << "sinks see every line";
    }
}

TEST(LogRepeats, ALongRunIsCountedPeriodicallyWhileItGoesOn) {
    // The first line is written outright, then two full batches of repeats each give a count. That
    // leaves 2 * kRepeatReport + 5 - 1 - 2 * kRepeatReport = 4 repeats for the flush to report.
    const long n = 2 * Log::kRepeatReport + 5;
    std::string out = Echoed([&] {
        for (long i = 0; i < n; ++i) Log::Error("not a finite number");
    });
    const std::string count = " (repeated " + std::to_string(Log::kRepeatReport) + " more times)\n";
    EXPECT_EQ(out, "[error] not a finite number\n[error] not a finite number" + count +
                       "[error] not a finite number" + count + "[error] not a finite number (repeated 4 more times)\n");
}

}  // namespace
