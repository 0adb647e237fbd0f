/*
 * Runs the simulator as a separate process through the shell and judges it from outside, by its
 * exit status and by the trace it leaves, one JSON object per line.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<nlohmann::json> ReadTrace(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

int RunSim(const std::string& args) {
    std::string cmd = std::string(QUORVEL_SIM) + " " + args + " > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // On POSIX, std::system returns a wait status, in which exit code 2 is usually stored as 512;
    // the macro takes the code back out.
    return WEXITSTATUS(status);
}

TEST(Sim, RunsAFixtureSceneForTenSecondsAndWritesTheTrace) {
    std::string trace = ::testing::TempDir() + "/ticker.trace";
    std::string scene = std::string(QUORVEL_FIXTURE_DIR) + "/sim/ticker.json";
    // 0.015625 is 1/64, exact in binary, so ten seconds make 640 equal steps.
    ASSERT_EQ(RunSim("--scene " + scene + " --duration 10 --frame-dt 0.015625 --trace " + trace), 0);
    auto lines = ReadTrace(trace);
    ASSERT_FALSE(lines.empty());
    bool sawScene = false;
    for (auto& l : lines) {
        ASSERT_TRUE(l.contains("t") && l.contains("u") && l.contains("frame") && l.contains("event"));
        if (l["event"] == "scene" && l["name"] == "Ticker") sawScene = true;
    }
    EXPECT_TRUE(sawScene);
}

TEST(Sim, BrokenSceneExitsWithStatusTwo) {
    std::string scene = std::string(QUORVEL_FIXTURE_DIR) + "/core/bad/truncated.json";
    EXPECT_EQ(RunSim("--scene " + scene + " --duration 1"), 2);
}

}  // namespace
