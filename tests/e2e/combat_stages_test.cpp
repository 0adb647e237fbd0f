// The nominal stage timeline over a whole game: quorvel-sim runs a fixture scene whose ball rests
// far from the spawn area (nothing reaches it) for 430 s at 64 frames a second, and the trace is
// held against the stage table. Every scaled wait ends in the first frame in which its time has
// passed, so an event comes no earlier than nominal and at most one frame late per wait before it.
#include <unistd.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 0.015625;
constexpr double kRounding = 0.001;  // the trace writes times to three decimals

class StageTimeline : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fs::path file = fs::temp_directory_path() / ("quorvel_combat_stages_trace_" + std::to_string(::getpid()) + ".jsonl");
        std::string command = std::string(QUORVEL_SIM) + " --scene " + QUORVEL_FIXTURE_DIR +
                              "/game/combat/stages.json --duration 430 --frame-dt 0.015625 --trace " + file.string() +
                              " 2>/dev/null";
        status = std::system(command.c_str());
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) trace.push_back(nlohmann::json::parse(line));
        fs::remove(file);
    }
    static void TearDownTestSuite() { trace.clear(); }

    /// Scaled time of the start gate: the first "Theme".
    static double Gate() {
        // Compared as std::string: GCC 12 at -O3 reports a false -Warray-bounds inside json's
        // comparison with a string literal when this loop is inlined into a test body.
        for (auto& l : trace)
            if (l.value("event", std::string()) == "sound" && l.value("clip", std::string()) == "Theme")
                return l["t"].get<double>();
        return -1;
    }
    /// Activations of an object name, in order.
    static std::vector<nlohmann::json> Activations(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (auto& l : trace)
            if (l["event"] == "activate" && l["object"] == name) out.push_back(l);
        return out;
    }
    static void ExpectOnTime(const nlohmann::json& event, double nominal, int waits, const std::string& what) {
        double t = event["t"].get<double>() - Gate();
        EXPECT_GE(t, nominal - kRounding) << what;
        EXPECT_LE(t, nominal + waits * kFrame + kRounding) << what;
    }

    static inline int status = -1;
    static inline std::vector<nlohmann::json> trace;
};

}  // namespace

TEST_F(StageTimeline, RunsCleanlyAndStartsTheThemeAtTheGate) {
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(trace.empty());
    EXPECT_NEAR(Gate(), kFrame, kRounding);  // the spawner's first frame
    for (auto& l : trace) {
        if (l["event"] == "log") {
            EXPECT_NE(l["level"], "error") << l["text"];
        }
    }
}

TEST_F(StageTimeline, EachStageBeginsOnTime) {
    struct Event {
        const char* object;
        double nominal;
        int waits;  // scaled waits before it, each up to one frame late
    } events[] = {
        {"0(Clone)", 1.1, 1},     // stage 1 after its 1.1 s
        {"1(Clone)", 51.1, 51},   // stage 2 at stage 1's i = 50
        {"2(Clone)", 149.1, 100}, // stage 3 at stage 2's i = 49
        {"4(Clone)", 249.1, 120}, // stage 4 at stage 3's i = 20
        {"5(Clone)", 425.1, 151}, // the boss after the ring
    };
    for (auto& e : events) {
        auto list = Activations(e.object);
        ASSERT_FALSE(list.empty()) << e.object;
        ExpectOnTime(list.front(), e.nominal, e.waits, e.object);
    }
}

TEST_F(StageTimeline, SpawnsEveryStagesEnemiesAtTheirPeriods) {
    struct Stage {
        const char* object;
        double first, period;
        int count, waitsBefore;
    } stages[] = {{"0(Clone)", 1.1, 1, 100, 1}, {"1(Clone)", 51.1, 2, 50, 51}, {"2(Clone)", 149.1, 5, 30, 100},
                  {"4(Clone)", 249.1, 8, 20, 120}};
    for (auto& s : stages) {
        auto list = Activations(s.object);
        ASSERT_GE(list.size(), static_cast<size_t>(s.count)) << s.object;
        for (int i = 0; i < s.count; ++i)
            ExpectOnTime(list[i], s.first + s.period * i, s.waitsBefore + i, std::string(s.object) + " " + std::to_string(i));
        // Kind 0 comes back later only as the boss's satellites; the others never again.
        for (size_t i = s.count; i < list.size(); ++i) EXPECT_GE(list[i]["t"].get<double>() - Gate(), 425.1) << s.object;
    }
}

TEST_F(StageTimeline, KindThreeComesWithStageThreeAndThenAsTheRing) {
    auto list = Activations("3(Clone)");
    ASSERT_EQ(list.size(), 15u);
    ExpectOnTime(list[0], 149.1, 100, "first kind 3");
    ExpectOnTime(list[1], 199.1, 110, "second kind 3");
    ExpectOnTime(list[2], 249.1, 120, "third kind 3");
    const float pi = 3.14159265358979f;
    for (int r = 0; r < 12; ++r) {
        const auto& e = list[3 + r];
        ExpectOnTime(e, 401.1 + 2 * r, 139 + r, "ring " + std::to_string(r));
        float theta = static_cast<float>(r) * pi * 2.0f / 12.0f;
        EXPECT_NEAR(e["x"].get<double>(), 7 * std::sin(theta), 1e-3) << r;
        EXPECT_NEAR(e["y"].get<double>(), 7 * std::cos(theta), 1e-3) << r;
    }
}

TEST_F(StageTimeline, HandOversRunInsideTheOldStagesStep) {
    // The frames of stage 3's start and of stage 4's start hold their events in the table's order.
    auto inFrame = [](long frame) {
        std::vector<std::string> seen;
        for (auto& l : trace) {
            if (l["frame"] != frame) continue;
            if (l["event"] == "activate") seen.push_back(l["object"].get<std::string>());
            if (l["event"] == "sound") seen.push_back("sound " + l["clip"].get<std::string>());
        }
        return seen;
    };
    long stage3 = Activations("2(Clone)").front()["frame"].get<long>();
    EXPECT_EQ(inFrame(stage3), std::vector<std::string>({"1(Clone)", "2(Clone)", "3(Clone)", "sound Theme"}));
    long stage4 = Activations("4(Clone)").front()["frame"].get<long>();
    EXPECT_EQ(inFrame(stage4), std::vector<std::string>({"2(Clone)", "4(Clone)", "3(Clone)"}));
}

TEST_F(StageTimeline, TheBossComesAtTheCentreWithItsMusicAndBar) {
    auto boss = Activations("5(Clone)");
    ASSERT_EQ(boss.size(), 1u);
    EXPECT_EQ(boss[0]["x"], 0.0);
    EXPECT_EQ(boss[0]["y"], 0.0);
    long frame = boss[0]["frame"].get<long>();
    auto panel = Activations("BossHpPanel");
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0]["frame"], frame);
    int bossMusic = 0;
    for (auto& l : trace)
        if (l["event"] == "sound" && l["clip"] == "BossBgm") {
            ++bossMusic;
            EXPECT_EQ(l["frame"], frame);
            EXPECT_EQ(l["pitch"], 1.0);  // set back to 1.0 before the boss music starts
        }
    EXPECT_EQ(bossMusic, 1);
    // Every enemy in play vanishes as the boss comes: all the ring's survivors and the rest.
    int cleared = 0;
    for (auto& l : trace)
        if (l["event"] == "deactivate" && l["frame"] == frame) ++cleared;
    EXPECT_GE(cleared, 15);
}
