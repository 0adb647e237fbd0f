/*
 * Checks how a camera takes its position and size from virtual camera rigs, how noise shakes it,
 * and how world and screen points convert. The fixture makes one camera and one rig; a test
 * changes the rig, runs a frame and then reads the camera, which is updated only by that frame.
 * Tests that compare exact positions set the noise gain to 0 first.
 */
#include "DrawTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

using namespace engine;
using namespace drawtest;

namespace {

class Cameras : public DrawTest {
protected:
    void SetUp() override {
        // The base set-up silences log echo and registers the render fixtures, so it has to be
        // called by hand from this override.
        DrawTest::SetUp();
        SceneObject& c = SceneObject::Create("Main Camera");
        c.tag = "MainCamera";
        cam = &c.AddComponent<Camera>();
        SceneObject& v = SceneObject::Create("CMV Camera");
        v.transform().SetPosition({4, -2, -10});
        rig = &v.AddComponent<VirtualCamera>();
        rig->orthographicSize = 7;
    }
    Camera* cam = nullptr;
    VirtualCamera* rig = nullptr;
};

TEST_F(Cameras, ZeroNoiseGainLeavesTheCameraExactlyOnTheRig) {
    rig->noise.amplitudeGain = 0;
    // A non-zero frequency shows that the amplitude gain alone is enough to switch the shake off.
    rig->noise.frequencyGain = 3;
    for (int i = 0; i < 120; ++i) {
        // The rig drifts from x = 4 to 5.19, so a camera that lagged even one frame behind would
        // fail.
        rig->transform().SetPosition({4 + 0.01f * static_cast<float>(i), -2, -10});
        engine.Frame(1.0f / 60);
        ASSERT_EQ(cam->transform().Position(), rig->transform().Position()) << "frame " << i;
        ASSERT_EQ(cam->transform().Rotation(), 0);
    }
    EXPECT_EQ(cam->orthographicSize, 7);
}

TEST_F(Cameras, NoiseGainShakesTheCameraAroundTheRig) {
    rig->noise.amplitudeGain = 1.5f;
    float largest = 0;
    int moved = 0;
    for (int i = 0; i < 120; ++i) {
        engine.Frame(1.0f / 60);
        Vec3 d = cam->transform().Position() - rig->transform().Position();
        float off = Vec2(d.x, d.y).Length();
        largest = std::max(largest, off);
        if (off > 0.01f) ++moved;
        // Bounded by the gain times the profile amplitude on each axis.
        ASSERT_LE(std::fabs(d.x), 1.5f * rig->noise.amplitude.x + 1e-4f);
        ASSERT_LE(std::fabs(d.y), 1.5f * rig->noise.amplitude.y + 1e-4f);
    }
    // The bounds in the loop would also pass for a camera that never moved; these two demand a
    // visible shake in more than half of the 120 frames.
    EXPECT_GT(largest, 0.05f);
    EXPECT_GT(moved, 60);
    // Gain back to 0: the very next frame is exactly on the rig again.
    rig->noise.amplitudeGain = 0;
    engine.Frame(1.0f / 60);
    EXPECT_EQ(cam->transform().Position(), rig->transform().Position());
}

TEST_F(Cameras, HighestPriorityRigIsLive) {
    SceneObject& other = SceneObject::Create("Other rig");
    other.transform().SetPosition({-3, 3, -10});
    auto& second = other.AddComponent<VirtualCamera>();
    second.noise.amplitudeGain = 0;
    rig->noise.amplitudeGain = 0;
    // Set relative to the first rig, so the test holds whatever the default priority is.
    second.priority = rig->priority + 1;
    engine.Frame(1.0f / 60);
    EXPECT_EQ(cam->transform().Position(), (Vec3{-3, 3, -10}));
    other.SetActive(false);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(cam->transform().Position(), (Vec3{4, -2, -10}));
}

TEST_F(Cameras, ScreenPointsRoundTrip) {
    rig->noise.amplitudeGain = 0;
    engine.Frame(1.0f / 60);
    // 200 x 100 output, half height 7 units: the rig's position is the centre.
    EXPECT_EQ(cam->WorldToScreenPoint({4, -2, 0}), (Vec2{100, 50}));
    // World y 5 is 7 units above the centre at -2, a full half height, so it lands on 100: screen
    // points count y upwards, unlike the pixels read by At.
    Vec2 top = cam->WorldToScreenPoint({4, 5, 0});
    EXPECT_NEAR(top.y, 100, 1e-3);
    // One pixel is 14 / 100 = 0.14 units, so (37, 81) is x = 4 - 63 * 0.14 = -4.82 and y = -2 + 31
    // * 0.14 = 2.34.
    Vec3 back = cam->ScreenToWorldPoint({37, 81});
    Vec2 again = cam->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 37, 1e-3);
    EXPECT_NEAR(again.y, 81, 1e-3);
    EXPECT_NEAR(cam->HalfWidth(), 14, 1e-4);
}

TEST_F(Cameras, NoiseDataLoadsFromTheScene) {
    Json j = Json::parse(R"({"amplitudeGain": 0.5, "frequencyGain": 2, "amplitude": [1, 2], "frequency": 3})");
    CameraNoise n;
    LoadContext ctx;
    // Calls the codec directly, without the rig or a frame. The numbers have exact float forms, so
    // plain equality works.
    FieldCodec<CameraNoise>::Load(n, j, ctx);
    EXPECT_EQ(n.amplitudeGain, 0.5f);
    EXPECT_EQ(n.frequencyGain, 2);
    EXPECT_EQ(n.amplitude, (Vec2{1, 2}));
    EXPECT_EQ(n.frequency, 3);
}

}  // namespace
