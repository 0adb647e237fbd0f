// quorvel-sim's messages and output files: ranges said plainly, a --scene or --input that is no
// regular file named for what it is and never read whole, no partial screenshot or trace left behind
// when the disk fills, and replayed pointer positions counted from the bottom edge as --help says.
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/SimProcess.h"
#include "e2e/TraceFile.h"

namespace fs = std::filesystem;

namespace {

struct SimRun {
    int status = -1;
    std::string output;
};

// Runs the driver through bash; `limitKiB` > 0 caps the size of every file it writes, as a disk
// with that much room left would (the signal a write past it raises is ignored, so the write fails).
SimRun Sim(const std::string& args, const fs::path& dir, int limitKiB = 0) {
    const std::string out = (dir / "out.txt").string();
    std::string inner = std::string("exec ") + QUORVEL_SIM + " " + args;
    if (limitKiB > 0) inner = "trap '' XFSZ; ulimit -f " + std::to_string(limitKiB) + "; " + inner;
    const std::string cmd = "bash -c \"" + inner + "\" > " + out + " 2>&1";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWhole(out)};
}

class SimOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("quorvel_outputs_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename() != "out.txt") names.push_back(e.path().filename().string());
        return names;
    }
    fs::path dir;
};

struct Case {
    const char* name;
    const char* args;  // {dir}: the case's own folder
    int status;        // -100: any of CLI11's statuses for a bad command line (100 and above)
    const char* said;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SimMessages : public ::testing::TestWithParam<Case> {};

TEST_P(SimMessages, SayWhatIsWrongInAFewWords) {
    const Case& c = GetParam();
    const fs::path dir = fs::path(::testing::TempDir()) / ("quorvel_messages_" + std::string(c.name) + "_" +
                                                           std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string args = WithDir(c.args, dir.string());
    const std::string scene = args.find("--scene") == std::string::npos
                                  ? "--scene " + std::string(QUORVEL_FIXTURE_DIR) + "/sim/ticker.json "
                                  : std::string();
    SimRun r = Sim(scene + "--duration 1 " + args, dir);
    if (c.status == -100)
        EXPECT_GE(r.status, 100) << r.output;
    else
        EXPECT_EQ(r.status, c.status) << r.output;
    const std::string said = WithDir(c.said, dir.string());
    EXPECT_NE(r.output.find(said), std::string::npos) << "no '" << said << "' in:\n" << r.output;
    EXPECT_LT(r.output.size(), 600u) << r.output;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimMessages,
    ::testing::Values(
        Case{"GamesNegative", "--bot --games -1", -100, "--games: must be from 0 to 10000, not '-1'"},
        Case{"GamesTooMany", "--bot --games 10001", -100, "--games: must be from 0 to 10000, not '10001'"},
        Case{"DurationNegative", "--duration -1", -100, "--duration: must be from 0 to 604800, not '-1'"},
        Case{"FrameDtTooLong", "--frame-dt 1", -100, "--frame-dt: must be from 0.0001 to 0.333333, not '1'"},
        Case{"SceneIsADevice", "--scene /dev/zero", 2, "Scene file /dev/zero cannot be used: it is not a regular file"},
        Case{"SceneIsAFolder", "--scene {dir}", 2, "Scene file {dir} cannot be used: it is a folder, not a file"},
        Case{"InputIsAnEndlessDevice", "--input /dev/zero", 2,
             "Input file '/dev/zero' line 1: longer than 262144 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// A screenshot that does not fit on the disk leaves neither a partial picture nor its temporary
// file, and an older picture of the same name stays whole.
TEST_F(SimOutputs, AScreenshotOnAFullDiskLeavesNoPartialFile) {
    const fs::path shot = dir / "menu.png";
    SimRun r = Sim("--duration 3 --screenshot " + shot.string() + " --at 2", dir, 8);
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("Screenshot " + shot.string() + " cannot be written: File too large"), std::string::npos)
        << r.output;
    EXPECT_EQ(Files(), std::vector<std::string>{}) << r.output;

    std::ofstream(shot) << "an older picture";
    r = Sim("--duration 3 --screenshot " + shot.string() + " --at 2", dir, 8);
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_EQ(Files(), std::vector<std::string>{"menu.png"});
    EXPECT_EQ(ReadWhole(shot), "an older picture");

    // With room, the picture is written whole under its own name.
    r = Sim("--duration 3 --screenshot " + shot.string() + " --at 2", dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Files(), std::vector<std::string>{"menu.png"});
    SDL_Surface* png = IMG_Load(shot.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 1280);
    SDL_FreeSurface(png);
}

TEST_F(SimOutputs, ATraceOnAFullDiskIsRemoved) {
    const fs::path trace = dir / "run.jsonl";
    SimRun r = Sim("--duration 3 --trace " + trace.string(), dir, 1);
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("Trace file '" + trace.string() + "' could not be written"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Trace file " + trace.string() + " removed: it was incomplete"), std::string::npos)
        << r.output;
    EXPECT_EQ(Files(), std::vector<std::string>{}) << r.output;
}

// The way --help gives: find a button in a screenshot (rows from the top), click it by replay at
// y = height - row, and the game starts; the row taken as y misses the button.
TEST_F(SimOutputs, AClickTakenFromAScreenshotCountsYFromTheBottom) {
    const fs::path shot = dir / "menu.png";
    SimRun r = Sim("--duration 2 --screenshot " + shot.string() + " --at 2", dir);
    ASSERT_EQ(r.status, 0) << r.output;
    SDL_Surface* raw = IMG_Load(shot.string().c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* png = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    // The start button is the menu's green one: the middle of its green pixels.
    long sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < png->h; ++y)
        for (int x = 0; x < png->w; ++x) {
            const auto* p = static_cast<const Uint8*>(png->pixels) + y * png->pitch + x * 4;
            if (p[1] > 170 && p[0] < 150 && p[2] < 120 && x > png->w / 3 && x < png->w * 2 / 3) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    const int height = png->h;
    SDL_FreeSurface(png);
    ASSERT_GT(count, 1000) << "no green start button in the screenshot";
    const long column = sumX / count, row = sumY / count;

    auto startsTheGame = [&](long y) {
        const fs::path input = dir / "click.jsonl", trace = dir / "run.jsonl";
        std::ofstream(input) << "{\"t\":2.5,\"click\":{\"x\":" << column << ",\"y\":" << y << "}}\n";
        SimRun run = Sim("--duration 4 --input " + input.string() + " --trace " + trace.string(), dir);
        EXPECT_EQ(run.status, 0) << run.output;
        for (const auto& l : ReadTrace(trace))
            if (l["event"] == "scene" && l["name"] == "SampleScene") return true;
        return false;
    };
    EXPECT_TRUE(startsTheGame(height - row)) << "a click at (" << column << ", " << height - row << ")";
    EXPECT_FALSE(startsTheGame(row)) << "the screenshot's row is no replay y";
}

}  // namespace
