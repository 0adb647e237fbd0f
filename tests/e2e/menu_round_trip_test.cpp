// The road through the game's menus, driven through quorvel-sim from the build's first scene.
#include <unistd.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct SimTrace {
    std::vector<Json> lines;

    std::vector<Json> Events(const std::string& kind) const {
        std::vector<Json> out;
        for (auto& l : lines)
            if (l["event"] == kind) out.push_back(l);
        return out;
    }
    /// Unscaled time of the first event of `kind` whose `key` is `value` at or after `from`; -1 if none.
    double First(const std::string& kind, const std::string& key, const Json& value, double from = 0) const {
        for (auto& l : lines)
            if (l["event"] == kind && l.value(key, Json()) == value && l["u"].get<double>() >= from - 1e-9)
                return l["u"].get<double>();
        return -1;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& l : Events("log"))
            if (l["level"] == "error") out.push_back(l["text"]);
        return out;
    }
};

/// Runs the sim from the build's first scene with timed input; returns the trace.
SimTrace Simulate(const std::string& name, const std::vector<std::string>& input, double seconds) {
    fs::path dir = fs::temp_directory_path() / ("quorvel_" + name + "_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path in = dir / "input.jsonl", trace = dir / "trace.jsonl";
    {
        std::ofstream f(in);
        for (auto& l : input) f << l << "\n";
    }
    std::string command = std::string(QUORVEL_SIM) + " --duration " + std::to_string(seconds) + " --input " +
                          in.string() + " --trace " + trace.string() + " 2>/dev/null";
    SimTrace run;
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    std::ifstream f(trace);
    for (std::string line; std::getline(f, line);)
        if (!line.empty()) run.lines.push_back(Json::parse(line));
    fs::remove_all(dir);
    return run;
}

std::string Click(double t, const std::string& object) {
    return "{\"t\":" + std::to_string(t) + ",\"click\":{\"object\":\"" + object + "\"}}";
}

// The store sign-in and compliance check take about 1.1 s before the menu opens.
constexpr double kMenu = 2.0;

const std::vector<std::string> kMenuIntoGame = {
    "{\"t\":" + std::to_string(kMenu) + ",\"pointer\":{\"object\":\"StartButton\"}}",
    Click(kMenu + 0.5, "StartButton"),
    Click(kMenu + 3.0, "PauseButton"),
    Click(kMenu + 4.0, "PauseButton"),
};

// The ball left alone in the arena is worn down by the enemies until the game-over panel shows;
// the rewarded video follows at once and its skip leads back to the menu. A first run finds those
// moments; a second, identical up to there, starts a second game from the menu.
TEST(MenuRoundTrip, MenuGamePauseGameOverMenuAndASecondGame) {
    SimTrace first = Simulate("menu_round_trip_1", kMenuIntoGame, 320);
    ASSERT_FALSE(first.lines.empty());

    // Boot, then the menu through the switcher's held preload.
    auto scenes = first.Events("scene");
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes[0]["name"], "Boot");
    EXPECT_EQ(scenes[1]["name"], "MainInterface");
    double menuAt = scenes[1]["u"].get<double>();

    // Menu music half a second of scaled time after the menu opens.
    double musicAt = first.First("sound", "clip", "MainInterface");
    ASSERT_GE(musicAt, 0);
    EXPECT_GE(musicAt - menuAt, 0.5);
    EXPECT_LT(musicAt - menuAt, 0.55);

    // The click starts a 33-frame wipe; then the game scene replaces the menu.
    EXPECT_EQ(scenes[2]["name"], "SampleScene");
    double gameAt = scenes[2]["u"].get<double>();
    EXPECT_GT(gameAt, kMenu + 0.5 + 32.0 / 60);
    EXPECT_LT(gameAt, kMenu + 0.5 + 36.0 / 60);

    // Pause and resume through the pause button.
    EXPECT_NEAR(first.First("timescale", "value", 0.0, gameAt), kMenu + 3.0, 0.05);
    EXPECT_NEAR(first.First("timescale", "value", 1.0, gameAt), kMenu + 4.0, 0.05);

    // The game-over panel fades in while play goes on, then pauses the game.
    double overAt = first.First("activate", "object", "GameOverPanel");
    ASSERT_GT(overAt, 0) << "no game over within the run";
    double pausedAt = first.First("timescale", "value", 0.0, overAt);
    EXPECT_GT(pausedAt - overAt, 0.99);
    EXPECT_LT(pausedAt - overAt, 2.1);

    // The rewarded video right after the pause; its skip resumes time and opens the held menu.
    double shownAt = first.First("log", "text", "[StoreAd] RewardVideo OnAdShow", pausedAt);
    ASSERT_GT(shownAt, 0) << "no rewarded video after the game over";
    EXPECT_LT(shownAt - pausedAt, 1.0);
    double skippedAt = first.First("log", "text", "[StoreAd] RewardVideo OnSkippedVideo", shownAt);
    ASSERT_GT(skippedAt, 0);
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(scenes[3]["name"], "MainInterface");
    double backAt = scenes[3]["u"].get<double>();
    EXPECT_NEAR(backAt, skippedAt, 0.05);
    EXPECT_EQ(first.First("timescale", "value", 1.0, skippedAt), skippedAt);
    EXPECT_TRUE(first.Errors().empty()) << ::testing::PrintToString(first.Errors());

    std::vector<std::string> input = kMenuIntoGame;
    input.push_back(Click(backAt + 1.0, "StartButton"));
    SimTrace second = Simulate("menu_round_trip_2", input, backAt + 4);
    auto names = second.Events("scene");
    ASSERT_EQ(names.size(), 5u) << second.lines.size() << " trace lines";
    EXPECT_EQ(names[3]["name"], "MainInterface");
    EXPECT_EQ(names[4]["name"], "SampleScene");
    EXPECT_GE(second.First("sound", "clip", "MainInterface", backAt), backAt + 0.5);
    EXPECT_TRUE(second.Errors().empty()) << ::testing::PrintToString(second.Errors());
}

}  // namespace
