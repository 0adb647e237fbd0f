/*
 * Checks the view radius, the size remembered from the camera and the stepwise zoom of
 * CameraAttribute. MakeCamera() builds the object while it is switched off, because the attribute
 * takes the camera's size when it is enabled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/ui/CameraAttribute.h"

using namespace engine;

namespace {

struct Rig {
    SceneObject* object;
    Camera* camera;
    CameraAttribute* attribute;
};

Rig MakeCamera(float size) {
    auto& o = SceneObject::Create("Main Camera");
    // With the object inactive, the camera and its size are in place before the attribute's
    // enabling step looks for them.
    o.SetActive(false);
    auto& cam = o.AddComponent<Camera>();
    cam.orthographicSize = size;
    auto& attr = o.AddComponent<CameraAttribute>();
    o.SetActive(true);
    return {&o, &cam, &attr};
}

class CameraAttributeTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
    LogCapture log;
};

TEST_F(CameraAttributeTest, RadiusIsTheHalfDiagonalOfANineByFiveView) {
    struct Case {
        float size, radius;
    } cases[] = {{5, std::sqrt(106.0f)}, {10, std::sqrt(424.0f)}};
    for (auto& c : cases) {
        Rig r = MakeCamera(c.size);
        EXPECT_EQ(CameraAttribute::GetCameraAttribute().Get(), r.attribute);  // the newest registers
        EXPECT_FLOAT_EQ(r.attribute->GetCameraRadius(), c.radius) << c.size;
        EXPECT_EQ(r.attribute->GetCamera().Get(), r.camera);
    }
}

TEST_F(CameraAttributeTest, RadiusKeepsTheSizeRememberedAtEnabling) {
    Rig r = MakeCamera(5);
    r.camera->orthographicSize = 10;
    EXPECT_EQ(r.attribute->GetCameraSize(), 10);
    EXPECT_FLOAT_EQ(r.attribute->GetCameraRadius(), std::sqrt(106.0f));
    r.object->SetActive(false);
    r.object->SetActive(true);
    EXPECT_FLOAT_EQ(r.attribute->GetCameraRadius(), std::sqrt(424.0f));
}

TEST_F(CameraAttributeTest, ZoomOutAddsTheSizeInSixtySteps) {
    Rig r = MakeCamera(5);
    // Adding 6 in 60 steps makes 0.1 per step, from 5 to 11.
    r.attribute->CameraExpand(6);
    EXPECT_FLOAT_EQ(r.camera->orthographicSize, 5.1f);  // the first step within the call
    // Starts at 1 for the step already made inside CameraExpand(); the 100 frames leave ample room
    // for the other 59.
    int changes = 1;
    float last = r.camera->orthographicSize;
    for (int i = 0; i < 100; ++i) {
        engine.Frame(0.017f);
        if (r.camera->orthographicSize != last) ++changes;
        last = r.camera->orthographicSize;
    }
    EXPECT_EQ(changes, 60);
    EXPECT_NEAR(r.camera->orthographicSize, 11, 1e-4);
    EXPECT_FLOAT_EQ(r.attribute->GetCameraRadius(), std::sqrt(106.0f));

    // Expanding by 0 must leave the size exactly where it was.
    r.attribute->CameraExpand(0);
    for (int i = 0; i < 100; ++i) engine.Frame(0.017f);
    EXPECT_EQ(r.camera->orthographicSize, last);
}

TEST_F(CameraAttributeTest, WithoutACameraEnablingLogsAnError) {
    SceneObject::Create("NoCamera").AddComponent<CameraAttribute>();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
