// The game scene's hint banner at low frame rates: quorvel-sim runs "SampleScene" with a fixed
// frame time and the trace must show the banner switching itself off once its fades are over.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

/// Scaled time of the banner's switch-off in the trace, or -1 when it stays on.
double HintOffAt(float frameDt, double seconds) {
    fs::path trace = fs::temp_directory_path() / ("quorvel_hint_" + std::to_string(frameDt) + ".jsonl");
    std::string command = std::string(QUORVEL_SIM) + " --scene SampleScene --frame-dt " + std::to_string(frameDt) +
                          " --duration " + std::to_string(seconds) + " --trace " + trace.string() + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    double off = -1;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        auto e = nlohmann::json::parse(line);
        if (e["event"] == "deactivate" && e["object"] == "HintPanel" && off < 0) off = e["t"].get<double>();
    }
    fs::remove(trace);
    return off;
}

}  // namespace

TEST(HintBanner, SwitchesItselfOffInTheGameSceneAtEveryFrameRate) {
    // 50 fade-in steps, the hold until 2 s, 50 fade-out steps: each step waits 17 ms, that is one
    // frame of 0.05 s or 0.1 s and two frames of 1/60 s.
    struct Case {
        float dt;
        double off;
    };
    const Case cases[] = {{0.1f, 9.9}, {0.05f, 4.95}, {1.0f / 60, 2.0 + 98.0 / 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frames of " << c.dt << " s");
        EXPECT_NEAR(HintOffAt(c.dt, 15), c.off, 0.02);
    }
}
