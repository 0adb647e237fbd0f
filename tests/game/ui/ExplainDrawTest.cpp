// The explanation panel on screen: its text appears with the panel's wipe, not over what lies
// around the panel while it opens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/SceneManager.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "tests/game/ui/UiTestKit.h"

using namespace engine;
using namespace uitest;

namespace {

// A 200 x 100 picture, black behind a dark blue 160 x 80 panel in the middle, whose text (white,
// as the reveal sets it) is bigger than the panel.
class ExplainDraw : public ::testing::Test {
protected:
    ExplainDraw() : engine({.headless = true, .screenWidth = 200, .screenHeight = 100}) {}
    void SetUp() override {
        Log::SetEcho(false);
        if (Font::DefaultFile().empty()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
        ASSERT_TRUE(engine.LoadSceneNow(QUORVEL_FIXTURE_DIR "/game/ui/explain_draw.json", LoadSceneMode::Single));
        panel = &Named("ExplainPanel");
        engine.Frame(kStepDt);
    }
    float Slider() const { return panel->GetComponent<Image>()->material->GetFloat("_LerpSlider"); }
    // Text ink: the panel is (0, 0, 128) and the background black, so only the text has red.
    bool Ink(int x, int y) { return engine.GetSystem<RenderSystem>()->ReadPixel(x, y).r > 24; }
    // Inked pixels inside and outside the centred box of `w` x `h` pixels (one pixel of slack).
    void CountInk(float w, float h, int& inside, int& outside) {
        inside = outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                if (!Ink(x, y)) continue;
                bool in = std::fabs(x + 0.5f - 100) <= w / 2 + 1 && std::fabs(y + 0.5f - 50) <= h / 2 + 1;
                ++(in ? inside : outside);
            }
    }

    LogCapture log;
    Engine engine;
    SceneObject* panel = nullptr;
};

TEST_F(ExplainDraw, TextShowsOnlyWhereThePanelHasWipedIn) {
    int inside = 0, outside = 0;
    CountInk(200, 100, inside, outside);
    EXPECT_EQ(inside, 0) << "nothing drawn before the panel opens";
    panel->SetActive(true);
    int checked = 0;
    while (Slider() < 1.0f) {
        engine.Frame(kStepDt);
        float f = std::min(Slider(), 1.0f);
        CountInk(160 * f, 80 * f, inside, outside);
        EXPECT_EQ(outside, 0) << "text outside the wiped-in part at " << f;
        if (f >= 0.3f) {
            EXPECT_GT(inside, 0) << "text shows with the panel at " << f;
        }
        ++checked;
    }
    EXPECT_GE(checked, 49);
    engine.Frame(kStepDt);
    CountInk(160, 80, inside, outside);
    EXPECT_GT(inside, 500) << "the opened panel shows its text";
    EXPECT_EQ(outside, 0) << "never beyond the panel";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
