/*
 * Checks how the trace writer reports failed opens, lost writes and clean closes. Trace is one
 * static writer: Open starts a file, Event adds a line to it, and Close returns false if anything
 * was lost, with the reason left in Error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

class TraceFile : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    // The writer is static, so a test stopped early by an ASSERT would otherwise leave its file
    // open for the next one.
    void TearDown() override { Trace::Close(); }
    LogCapture log;
};

// A full device takes the first lines into the stream's buffer: the loss shows at the flush, and
// each case reports it once.
TEST_F(TraceFile, ALostWriteIsLoggedOnceAndCloseReportsIt) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(Trace::Open("/dev/full"));
    // Enough lines to overrun the buffer, so many writes fail before the close, yet a single error
    // is expected.
    for (int i = 0; i < 20000; ++i) Trace::Event("log", {{"text", "a line of the trace"}});
    EXPECT_FALSE(Trace::Close());
    EXPECT_NE(Trace::Error().find("No space left on device"), std::string::npos) << Trace::Error();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find("Trace file '/dev/full'"), std::string::npos) << log.Lines()[0].text;

    log.Clear();
    ASSERT_TRUE(Trace::Open("/dev/full"));
    Trace::Event("quit");  // one short line: lost only at the close
    EXPECT_FALSE(Trace::Close());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TraceFile, AFileThatCannotBeOpenedSaysWhy) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("quorvel_trace_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        std::string path, reason;
    } cases[] = {{(dir / "missing" / "t.jsonl").string(), "No such file or directory"},
                 {dir.string(), "Is a directory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(Trace::Open(c.path));
        EXPECT_NE(Trace::Error().find(c.reason), std::string::npos) << Trace::Error();
        // A failed Open must leave no file behind as open, so this Close has nothing to flush and
        // succeeds.
        EXPECT_TRUE(Trace::Close()) << "nothing open, nothing lost";
    }
    fs::remove_all(dir);
}

TEST_F(TraceFile, AGoodFileClosesWithEveryLine) {
    const fs::path file = fs::temp_directory_path() / ("quorvel_trace_ok_" + std::to_string(::getpid()) + ".jsonl");
    ASSERT_TRUE(Trace::Open(file.string()));
    for (int i = 0; i < 3; ++i) Trace::Event("quit");
    EXPECT_TRUE(Trace::Close());
    EXPECT_TRUE(Trace::Error().empty());
    std::ifstream in(file);
    int lines = 0;
    for (std::string l; std::getline(in, l);) ++lines;
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    fs::remove(file);
}

}  // namespace
