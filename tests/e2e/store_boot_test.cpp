// The store start-up from the build's first scene, through quorvel-sim with a store settings file.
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

// Writes the settings to a folder named after the process id, runs the sim as a child process and
// parses its trace, one JSON object per line. A second call in the same process uses the same
// folder, so calls must not overlap, and the removal at the end keeps an old trace from being read
// as the new one.
std::vector<Json> RunFromBoot(const Json& storeSettings, double seconds) {
    fs::path dir = fs::temp_directory_path() / ("quorvel_store_boot_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path config = dir / "store.json", trace = dir / "trace.jsonl";
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the sim starts.
    std::ofstream(config) << storeSettings.dump(2);
    std::string command = std::string(QUORVEL_SIM) + " --duration " + std::to_string(seconds) + " --store-config " +
                          config.string() + " --trace " + trace.string() + " 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0) << command;
    std::vector<Json> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(Json::parse(line));
    fs::remove_all(dir);
    return lines;
}

// Tests start from the game's own settings and change one value. Parsing throws if the file is
// missing or malformed, which fails the test.
Json GameSettings() {
    std::ifstream in(std::string(QUORVEL_ASSET_DIR) + "/../config/store.json");
    return Json::parse(in);
}

std::vector<std::string> Scenes(const std::vector<Json>& trace) {
    std::vector<std::string> out;
    for (auto& l : trace)
        if (l["event"] == "scene") out.push_back(l["name"]);
    return out;
}

// Compares the whole text, not a part of it, so the trailing space in "code: 1030 error Message: "
// counts.
bool Logged(const std::vector<Json>& trace, const std::string& text) {
    for (auto& l : trace)
        if (l["event"] == "log" && l["text"] == text) return true;
    return false;
}

TEST(StoreBoot, PeriodRestrictionKeepsTheBootScene) {
    Json settings = GameSettings();
    settings["local"]["compliance"]["codes"] = Json::array({1030});
    auto trace = RunFromBoot(settings, 5);
    EXPECT_EQ(Scenes(trace), std::vector<std::string>{"Boot"});
    EXPECT_TRUE(Logged(trace, "Store 登录成功"));
    EXPECT_TRUE(Logged(trace, "用户无法进行游戏"));
    EXPECT_TRUE(Logged(trace, "code: 1030 error Message: "));
}

TEST(StoreBoot, DefaultSettingsSignInAndOpenTheMenu) {
    auto trace = RunFromBoot(GameSettings(), 3);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(Scenes(trace), (std::vector<std::string>{"Boot", "MainInterface"}));
    EXPECT_TRUE(Logged(trace, "登录成功"));
    EXPECT_TRUE(Logged(trace, "code: 500 error Message: "));
    EXPECT_TRUE(Logged(trace, "StoreAd : 广告初始化完成"));
    for (auto& l : trace)
        if (l["event"] == "log") {
            EXPECT_NE(l["level"], "error") << l.dump();
        }
}

TEST(StoreBoot, AnUnknownComplianceCodeQuits) {
    Json settings = GameSettings();
    settings["local"]["compliance"]["codes"] = Json::array({1050});
    auto trace = RunFromBoot(settings, 5);
    // Stays -1 when no quit event is traced. The lower bound catches that, as -1 would pass the
    // upper bound alone.
    double quitAt = -1;
    for (auto& l : trace)
        if (l["event"] == "quit") quitAt = l["u"].get<double>();
    EXPECT_GE(quitAt, 0) << "the game did not quit";
    EXPECT_LT(quitAt, 3.0);
    EXPECT_EQ(Scenes(trace), std::vector<std::string>{"Boot"});
}

}  // namespace
