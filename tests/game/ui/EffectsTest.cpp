/*
 * Checks four small UI components frame by frame: the pulsing text, the spinning icon, the label
 * that follows another graphic's alpha, and the text that shows a character resource for a while
 * and then removes its object. Each test builds its objects by hand in a fresh engine and steps it
 * with fixed frame times, so exact values can be compared. Several tests also set the time scale
 * to 0 to show that the effect stands still while the game is paused.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Assets.h"
#include "engine/ui/Text.h"
#include "game/ui/MatchAlpha.h"
#include "game/ui/PreloadText.h"
#include "game/ui/UIEnemy.h"
#include "game/ui/VaguelyVisible.h"
#include "tests/game/ui/UiTestKit.h"

using namespace engine;
using namespace uitest;

namespace {

class Effects : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
    LogCapture log;
};

// ---- pulsing text ----------------------------------------------------------------------------

TEST_F(Effects, PulseRepeatsExactlyEvery70FramesWithinItsBounds) {
    auto& o = SceneObject::Create("Pulse");
    Text& text = o.AddComponent<Text>();
    o.AddComponent<VaguelyVisible>();
    EXPECT_EQ(text.alpha(), 1);  // nothing before the first frame
    std::vector<float> samples;
    // 211 samples are three periods of 70 and one more, so the loop below can compare each value
    // with the one a whole period later.
    for (int i = 0; i < 211; ++i) {
        engine.Frame(kStepDt);  // one 1/60 s wait per frame
        samples.push_back(text.alpha());
    }
    EXPECT_FLOAT_EQ(samples[0], 0.98f);
    // A leg is 35 waits: the lowest value (just above 0.28) is overwritten in its own frame by the
    // first of the way up (just above 0.3), and exactly 1 by the first of the way down (0.98).
    EXPECT_GT(samples[35], 0.3f);
    EXPECT_LT(samples[35], 0.3001f);
    EXPECT_GT(samples[34], 0.3f);  // the 35th down value is still just above 0.3
    EXPECT_LT(samples[34], 0.3001f);
    EXPECT_GT(samples[36], samples[35]);
    EXPECT_EQ(samples[70], samples[0]);  // up leg ended on exactly 1: the legs repeat exactly
    // Compared without tolerance: a rounding error carried from one period into the next would
    // show up here as drift.
    for (size_t i = 0; i + 70 < samples.size(); ++i) EXPECT_EQ(samples[i + 70], samples[i]) << i;
    for (float s : samples) {
        EXPECT_GE(s, 0.28f);
        EXPECT_LE(s, 1.0f);
    }
    EXPECT_GT(samples[35] - 0.02f, 0.28f);  // the hidden lowest value
}

TEST_F(Effects, PulseHoldsWhilePausedAndOnlyStartsOnce) {
    auto& o = SceneObject::Create("Pulse");
    Text& text = o.AddComponent<Text>();
    o.AddComponent<VaguelyVisible>();
    for (int i = 0; i < 10; ++i) engine.Frame(kStepDt);
    float held = text.alpha();
    // 100 frames at time scale 0 must not let a single wait run out.
    Time::SetTimeScale(0);
    for (int i = 0; i < 100; ++i) engine.Frame(kStepDt);
    EXPECT_EQ(text.alpha(), held);
    Time::SetTimeScale(1);
    o.SetActive(false);
    o.SetActive(true);  // no second pulse: the steps stay 0.02 apart
    engine.Frame(kStepDt);
    EXPECT_NEAR(text.alpha(), held - 0.02f, 1e-6);
}

TEST_F(Effects, PulseWithoutTextLogsAnError) {
    SceneObject::Create("Pulse").AddComponent<VaguelyVisible>();
    engine.Frame(kStepDt);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// ---- spinning icon ---------------------------------------------------------------------------

struct StepCounter : Component {
    // Counts the physics steps that really ran, since a frame may hold several or none of them.
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST_F(Effects, IconTurnsTwentyDegreesPerPhysicsStepOnlyWhileIsUIIsSet) {
    struct Case {
        bool isUI;
        float perStep;
    } cases[] = {{false, 0}, {true, 20}};
    for (auto& c : cases) {
        auto& o = SceneObject::Create("Icon");
        auto& icon = o.AddComponent<UIEnemy>();
        icon.isUI = c.isUI;
        auto& counter = o.AddComponent<StepCounter>();
        for (int i = 0; i < 30; ++i) engine.Frame(0.05f);
        // 30 frames of 0.05 s are 1.5 s of play. Enough steps must have run, or the comparison
        // below could pass with no turning at all.
        ASSERT_GT(counter.steps, 50);
        // The angle is not wrapped at 360: with more than 50 steps of 20 degrees it is beyond
        // 1000.
        EXPECT_FLOAT_EQ(o.transform().LocalRotation(), c.perStep * counter.steps) << c.isUI;
        Time::SetTimeScale(0);
        float stopped = o.transform().LocalRotation();
        for (int i = 0; i < 30; ++i) engine.Frame(0.05f);
        EXPECT_EQ(o.transform().LocalRotation(), stopped);
        // Both cases share one engine, so the scale must be back at 1 before the next icon can
        // turn.
        Time::SetTimeScale(1);
    }
}

// ---- label fading with its panel ------------------------------------------------------------

TEST_F(Effects, MatchAlphaFollowsItsSourceAfterEachFrameUpToOne) {
    auto& plate = SceneObject::Create("Plate").AddComponent<Image>();
    auto& o = SceneObject::Create("Label");
    Text& label = o.AddComponent<Text>();
    auto& follow = o.AddComponent<MatchAlpha>();
    follow.source = Ref<Graphic>(&plate);
    follow.gain = 1.7f;
    // The label gets the source alpha times 1.7, cut off at 1: 0.3 gives 0.51, and 150/255 is just
    // where the product reaches 1 (150 * 1.7 = 255). A source of 1 would give 1.7 and stays at 1.
    struct Case {
        float source, label;
    } cases[] = {{0, 0}, {0.3f, 0.51f}, {150.0f / 255, 1}, {1, 1}};
    for (auto& c : cases) {
        plate.SetAlpha(c.source);
        engine.Frame(kStepDt);
        EXPECT_NEAR(label.alpha(), c.label, 1e-5) << c.source;
    }
}

// ---- character-set preload -------------------------------------------------------------------

/// Puts a text resource in place of the named one for this engine.
TextAsset& ProvideCharacters(Engine& engine, const std::string& text) {
    auto asset = std::make_unique<TextAsset>();
    asset->text = text;
    // Taken before the move below hands the asset to the engine's cache. The returned reference is
    // valid only as long as the cache keeps the asset.
    TextAsset& ref = *asset;
    std::string path = std::string("text/") + PreloadText::resourceName + ".txt";
    asset->path = path;
    // The cache is keyed by type and path together, so the path has to be spelled the way
    // PreloadText's lookup does for its resource to be replaced.
    engine.AssetCache()[{std::type_index(typeid(TextAsset)), path}] = std::move(asset);
    return ref;
}

TEST_F(Effects, PreloadShowsTheWholeResourceFor3SecondsLogs111AndRemovesItself) {
    ProvideCharacters(engine, "的一是了我不在人有他这中ABCabc0123！？");
    auto& o = SceneObject::Create("Preload");
    Text& text = o.AddComponent<Text>();
    text.SetText("old");
    // Switched off while the component is added, so that the text still reads "old" until
    // SetActive(true), whose call alone must already show the characters.
    o.SetActive(false);
    o.AddComponent<PreloadText>();
    Ref<SceneObject> alive(&o);  // o itself is freed once destroyed
    o.SetActive(true);
    EXPECT_EQ(text.GetText(), "的一是了我不在人有他这中ABCabc0123！？");
    // 11 frames of 0.25 s are 2.75 s, just short of the 3 s limit; the twelfth frame reaches it.
    for (int i = 0; i < 11; ++i) engine.Frame(0.25f);
    EXPECT_FALSE(log.Contains("111"));
    EXPECT_TRUE(alive);
    engine.Frame(0.25f);  // 3 s of scaled time
    EXPECT_TRUE(log.Contains("111"));
    EXPECT_FALSE(alive);
}

TEST_F(Effects, PreloadWaitsScaledTime) {
    ProvideCharacters(engine, "字");
    auto& o = SceneObject::Create("Preload");
    o.AddComponent<Text>();
    o.AddComponent<PreloadText>();
    Time::SetTimeScale(0);
    // 10 s of real time pass here, over three times the display time, but no scaled time at all.
    for (int i = 0; i < 40; ++i) engine.Frame(0.25f);
    EXPECT_TRUE(o.IsAlive());
}

// Not part of the Effects fixture, because each case needs an engine of its own with its own asset
// cache.
TEST(PreloadTextAlone, WithoutItsResourceOrTextLogsAnErrorAndStays) {
    Log::SetEcho(false);
    struct Case {
        bool resource, text;
    } cases[] = {{false, true}, {true, false}};
    for (auto& c : cases) {
        Engine fresh;
        LogCapture lines;
        TextAsset& chars = ProvideCharacters(fresh, "字");
        // The resource is first put in the cache and then destroyed, so the component finds no
        // usable characters under its name.
        if (!c.resource) Assets::Destroy(&chars);
        auto& o = SceneObject::Create("Preload");
        if (c.text) o.AddComponent<Text>().SetText("kept");
        o.AddComponent<PreloadText>();
        // 5 s, beyond the 3 s after which a working preload would have logged "111" and removed
        // its object.
        for (int i = 0; i < 20; ++i) fresh.Frame(0.25f);
        EXPECT_GE(lines.Count(LogLevel::Error), 1) << c.resource;
        EXPECT_FALSE(lines.Contains("111")) << c.resource;
        EXPECT_TRUE(o.IsAlive()) << c.resource;
        if (c.text) {
            EXPECT_EQ(o.GetComponent<Text>()->GetText(), "kept");
        }
    }
}

}  // namespace
