// quorvel-sim given hostile command lines and outputs it cannot write: every numeric option that is
// not a finite number in its range is refused before the run; a screenshot, trace or input file that
// cannot be used gives a message naming it and the reason, and a non-zero exit status.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/SimProcess.h"
#include "e2e/TraceFile.h"

namespace fs = std::filesystem;

namespace {

// Any of CLI11's statuses for a bad command line (100 and above).
constexpr int kBadCommandLine = -100;

struct Case {
    const char* name;
    const char* args;  // {dir}: the case's own folder
    int status;
    std::vector<std::string> mentions;  // all in the run's output
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

fs::path CaseDir(const char* name) {
    return fs::path(::testing::TempDir()) / ("quorvel_cli_" + std::string(name) + "_" + std::to_string(::getpid()));
}

struct SimRun {
    int status = -1;
    std::string output;
};

SimRun Sim(const std::string& args, const fs::path& dir) {
    const std::string out = (dir / "out.txt").string();
    const std::string cmd = std::string(QUORVEL_SIM) + " " + args + " > " + out + " 2>&1";
    int raw = std::system(cmd.c_str());
    SimRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.output = ReadWhole(out);
    return r;
}

class SimCommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(SimCommandLine, ExitsWithItsStatusAndSaysWhy) {
    const Case& c = GetParam();
    const fs::path dir = CaseDir(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string scene = std::string(QUORVEL_FIXTURE_DIR) + "/sim/ticker.json";
    SimRun r = Sim("--scene " + scene + " --duration 1 " + WithDir(c.args, dir.string()), dir);
    if (c.status == kBadCommandLine) {
        EXPECT_GE(r.status, 100) << r.output;
    } else {
        EXPECT_EQ(r.status, c.status) << r.output;
    }
    for (const std::string& m : c.mentions)
        EXPECT_NE(r.output.find(WithDir(m, dir.string())), std::string::npos) << "no '" << m << "' in:\n" << r.output;
    EXPECT_EQ(r.output.find("terminate called"), std::string::npos) << r.output;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimCommandLine,
    ::testing::Values(
        // Numbers: not finite, or out of range.
        Case{"FrameDtNaN", "--frame-dt nan", kBadCommandLine, {"--frame-dt", "must be a finite number, not 'nan'"}},
        Case{"FrameDtInfinite", "--frame-dt inf", kBadCommandLine, {"--frame-dt", "finite"}},
        Case{"FrameDtZero", "--frame-dt 0", kBadCommandLine, {"--frame-dt"}},
        Case{"FrameDtNegative", "--frame-dt -0.1", kBadCommandLine, {"--frame-dt"}},
        Case{"FrameDtAboveTheCap", "--frame-dt 0.5", kBadCommandLine, {"--frame-dt"}},
        Case{"DurationNaN", "--duration nan", kBadCommandLine, {"--duration", "finite"}},
        Case{"DurationInfinite", "--duration inf", kBadCommandLine, {"--duration", "finite"}},
        Case{"DurationNegative", "--duration -1", kBadCommandLine, {"--duration"}},
        Case{"AtInfinite", "--screenshot {dir}/shot.png --at inf", kBadCommandLine, {"--at", "finite"}},
        Case{"AtFarAway", "--screenshot {dir}/shot.png --at 1e9", kBadCommandLine, {"--at"}},
        Case{"AtNaN", "--screenshot {dir}/shot.png --at nan", kBadCommandLine, {"--at", "finite"}},
        Case{"AtNegative", "--screenshot {dir}/shot.png --at -1", kBadCommandLine, {"--at"}},
        Case{"SeedNegative", "--seed -1", kBadCommandLine, {"--seed"}},
        Case{"SeedFraction", "--seed 1.5", kBadCommandLine, {"--seed"}},
        Case{"SeedTooLarge", "--seed 4294967296", kBadCommandLine, {"--seed"}},
        Case{"GamesNegative", "--bot --games -1", kBadCommandLine, {"--games"}},
        Case{"GamesNaN", "--bot --games nan", kBadCommandLine, {"--games"}},
        Case{"GamesWithoutBot", "--games 2", kBadCommandLine, {"--games", "--bot"}},
        // Outputs that cannot be written, and an input that is no file.
        Case{"ScreenshotInAMissingFolder", "--screenshot {dir}/missing/shot.png --at 0.5", 3,
             {"{dir}/missing/shot.png", "does not exist"}},
        Case{"ScreenshotOntoAFolder", "--screenshot {dir} --at 0.5", 3, {"{dir}", "it is a folder"}},
        Case{"ScreenshotOntoAFullDevice", "--screenshot /dev/full --at 0.5", 3,
             {"Screenshot /dev/full cannot be written: No space left on device"}},
        Case{"TraceOntoAFullDevice", "--trace /dev/full", 3, {"Trace file '/dev/full'", "No space left on device"}},
        Case{"TraceInAMissingFolder", "--trace {dir}/missing/run.jsonl", 3,
             {"{dir}/missing/run.jsonl", "No such file or directory"}},
        Case{"InputIsAFolder", "--input {dir}", 2, {"Input file '{dir}' is a folder, not a file"}},
        // The same run with good outputs succeeds.
        Case{"GoodOutputs", "--screenshot {dir}/shot.png --at 0.5 --trace {dir}/run.jsonl --seed 4294967295", 0,
             {"Screenshot written to {dir}/shot.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --games without --duration runs until the games are played (the 10 s default would end the run
// in the first stage); with a duration too short for them the status says they were not played.
TEST(SimGames, WithoutADurationTheRunLastsUntilTheGamesArePlayed) {
    const fs::path dir = CaseDir("Games");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path trace = dir / "run.jsonl";
    SimRun r = Sim("--bot --games 1 --seed 3 --frame-dt 0.1 --trace " + trace.string(), dir);
    ASSERT_EQ(r.status, 0) << r.output;
    int ends = 0;
    std::string lastScene;
    double lastU = 0;
    for (const auto& l : ReadTrace(trace)) {
        if (l["event"] == "bot" && l.value("action", "") == "end") ++ends;
        if (l["event"] == "scene") lastScene = l["name"];
        lastU = l["u"];
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(lastScene, "MainInterface");
    EXPECT_GT(lastU, 60) << "a whole game is played, far past the default 10 s";

    SimRun cut = Sim("--bot --games 1 --seed 3 --frame-dt 0.1 --duration 5", dir);
    EXPECT_EQ(cut.status, 4) << cut.output;
    EXPECT_NE(cut.output.find("0 of 1 games ended within 5 s"), std::string::npos) << cut.output;
    fs::remove_all(dir);
}

}  // namespace
