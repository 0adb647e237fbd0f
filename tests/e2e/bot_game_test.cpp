#include <unistd.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "e2e/TraceFile.h"

namespace {

namespace fs = std::filesystem;

/// Runs quorvel-sim and returns what it printed.
std::string RunSim(const std::string& arguments, int& status) {
    std::string command = std::string(QUORVEL_SIM) + " " + arguments + " 2>/dev/null";
    std::string out;
    // The deleter closes the pipe if appending to the output throws before the explicit close
    // below.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        status = -1;
        return out;
    }
    // A read takes at most 511 characters plus the terminator; a longer line arrives in pieces
    // that the appending joins again.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    // Releasing first keeps the deleter from closing the pipe a second time; pclose waits for the
    // process and returns its status.
    status = pclose(pipe.release());
    return out;
}

/// Whether an error line comes from the skills, the shooters or the speed displays.
bool FromSkills(const std::string& text) {
    for (const char* what : {"Amulet", "GiantBullet", "StopEnemy", "SkillednessUI", "RoleIntroductionPanel",
                             "PlayerAtkText", "FireballEffect", "EnemyAtk", "EnemyBullet", "skills"})
        if (text.find(what) != std::string::npos) return true;
    return false;
}

}  // namespace

// From the boot scene: the bot waits for the menu, presses start, and plays: it kills enemies,
// presses skill buttons, and the run reports the game it is in.
TEST(BotGame, PlaysFromTheBootSceneThroughTheMenuIntoTheGame) {
    fs::path trace = fs::temp_directory_path() / ("quorvel_bot_trace_" + std::to_string(::getpid()) + ".jsonl");
    int status = 0;
    // At 0.02 s a frame, 45 s come to 2250 frames, and the fixed seed keeps the random sequence
    // the same between runs.
    std::string out = RunSim("--bot --seed 3 --duration 45 --frame-dt 0.02 --trace " + trace.string(), status);
    ASSERT_EQ(status, 0) << out;

    std::vector<std::string> scenes;
    std::map<std::string, int> sounds;
    int starts = 0, skillPresses = 0;
    for (auto& l : ReadTrace(trace)) {
        if (l["event"] == "scene") scenes.push_back(l["name"]);
        if (l["event"] == "sound") ++sounds[l["clip"].get<std::string>()];
        if (l["event"] == "bot" && l["action"] == "press" && l["button"] == "StartButton") ++starts;
        if (l["event"] == "bot" && l["action"] == "skill") ++skillPresses;
        if (l["event"] == "log" && l["level"] == "error") {
            EXPECT_FALSE(FromSkills(l["text"])) << l["text"];
        }
    }
    const std::vector<std::string> expected{"Boot", "MainInterface", "SampleScene"};
    // The whole list is compared, so a scene loaded twice or in another order fails as well.
    EXPECT_EQ(scenes, expected);
    EXPECT_EQ(starts, 1);
    // Indexing the map gives 0 for a clip that was not played, so a silent run fails here instead
    // of throwing.
    EXPECT_GE(sounds["EnemyHit"], 5) << "the bot hunts the first waves";
    EXPECT_GE(skillPresses, 1);
    EXPECT_NE(out.find("game 1: still running"), std::string::npos) << out;
    fs::remove(trace);
}

// Without the flag the bot takes no part in the run.
TEST(BotGame, WithoutTheFlagTheBotTakesNoPart) {
    fs::path trace = fs::temp_directory_path() / ("quorvel_idle_trace_" + std::to_string(::getpid()) + ".jsonl");
    int status = 0;
    RunSim("--scene SampleScene --seed 3 --duration 20 --frame-dt 0.02 --trace " + trace.string(), status);
    ASSERT_EQ(status, 0);
    int botLines = 0;
    for (auto& l : ReadTrace(trace))
        if (l["event"] == "bot") ++botLines;
    EXPECT_EQ(botLines, 0);
    fs::remove(trace);
}
