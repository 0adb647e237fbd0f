#pragma once
// Shared set-up for picture tests: a small headless engine whose offscreen picture is read back.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/data/Assets.h"
#include "engine/render/RenderSystem.h"

namespace drawtest {

inline std::string Fixture(const std::string& name) { return std::string(QUORVEL_FIXTURE_DIR) + "/render/" + name; }

inline void UseFixtureAssets() {
    // An inline function's static is shared by all source files that include it, so the directory
    // is added once per program.
    static bool added = false;
    if (!added) engine::Assets::AddSearchDir(std::string(QUORVEL_FIXTURE_DIR) + "/render");
    added = true;
}

/// A 200 x 100 offscreen picture.
class DrawTest : public ::testing::Test {
protected:
    DrawTest() : engine({.headless = true, .screenWidth = 200, .screenHeight = 100}) {}
    void SetUp() override {
        engine::Log::SetEcho(false);
        UseFixtureAssets();
    }
    engine::RenderSystem& Render() { return *engine.GetSystem<engine::RenderSystem>(); }
    /// Draws a frame and reads a pixel (x from the left, y from the top).
    engine::Pixel At(int x, int y) { return Render().ReadPixel(x, y); }
    void Draw() { engine.Frame(1.0f / 60); }

    // Declared before the engine, so it is built first and destroyed last, and can catch messages
    // from the engine's start and shutdown.
    engine::LogCapture log;
    engine::Engine engine;
};

// Compares each colour channel on its own and ignores alpha: with tolerance 3, red 125 matches 128
// but 124 does not.
inline bool Near(engine::Pixel p, engine::Pixel want, int tolerance = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    return d(p.r, want.r) <= tolerance && d(p.g, want.g) <= tolerance && d(p.b, want.b) <= tolerance;
}

inline std::string Show(engine::Pixel p) {
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
           std::to_string(p.a) + ")";
}

constexpr engine::Pixel kBlack{0, 0, 0, 255};
constexpr engine::Pixel kWhite{255, 255, 255, 255};
constexpr engine::Pixel kRed{255, 0, 0, 255};
constexpr engine::Pixel kGreen{0, 255, 0, 255};
constexpr engine::Pixel kBlue{0, 0, 255, 255};
constexpr engine::Pixel kYellow{255, 255, 0, 255};
constexpr engine::Pixel kMagenta{255, 0, 255, 255};

/// Pixels in [x0, x1) x [y0, y1) of the picture that are not black (within `tolerance`).
inline int CountLit(const engine::RenderSystem& r, int x0, int y0, int x1, int y1, int tolerance = 20) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Near(r.ReadPixel(x, y), kBlack, tolerance)) ++n;
    return n;
}

/// A warning was logged that names `object` and `field` (both quoted).
inline bool Warned(const engine::LogCapture& log, const std::string& object, const std::string& field) {
    for (const auto& l : log.Lines())
        if (l.level == engine::LogLevel::Warning && l.text.find("'" + object + "'") != std::string::npos &&
            l.text.find("'" + field + "'") != std::string::npos)
            return true;
    return false;
}

}  // namespace drawtest

// On failure both arguments are evaluated a second time, so they must have no side effects. A
// braced Pixel with commas needs parentheres around it.
#define EXPECT_PIXEL(p, want) EXPECT_TRUE(drawtest::Near((p), (want))) << "got " << drawtest::Show(p) << " want " << drawtest::Show(want)
