/*
 * Enabling the component sets the target frame rate to 120; running a frame leaves a rate set
 * elsewhere alone, and switching the object off and on applies 120 again.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"
#include "game/control/FPSSample.h"

using namespace engine;

TEST(FPSSample, SetsOneHundredTwentyAtEachEnable) {
    Engine engine;
    auto& o = SceneObject::Create("Fps");
    o.AddComponent<FPSSample>();
    EXPECT_EQ(Application::targetFrameRate(), 120);
    Application::SetTargetFrameRate(30);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Application::targetFrameRate(), 30);  // only enabling sets it
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(Application::targetFrameRate(), 120);
}
