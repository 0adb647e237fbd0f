/*
 * Checks trails, particle bursts and world text by running frames and looking at the pixels they
 * leave on a black background. Timed effects are driven by the number of 1/60 s frames, so frame
 * counts and lifetimes belong together: changing one can move a check to the wrong side of the
 * fade.
 */
#include "DrawTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldText.h"

using namespace engine;
using namespace drawtest;

namespace {

class Effects : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        SceneObject& c = SceneObject::Create("Main Camera");
        c.AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};  // 10 px per unit on 200 x 100
    }
    // Counts pixels that differ from black by more than 10 in some channel, so faint remains count
    // as dark. The right and bottom limits are exclusive: (0, 0, 200, 100) is the whole picture.
    int Lit(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Near(At(x, y), kBlack, 10)) ++n;
        return n;
    }
};

TEST_F(Effects, TrailFollowsThePathAndFadesAfterItsTime) {
    SceneObject& o = SceneObject::Create("Ball");
    o.transform().SetPosition({-5, 0, 0});
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.startWidth = trail.endWidth = 0.6f;
    trail.startColor = trail.endColor = {1, 1, 1, 1};
    // Eleven frames take about 0.18 s, less than the trail's 0.5 s, so the whole path is still
    // visible afterwards.
    for (int i = 0; i <= 10; ++i) {
        o.transform().SetPosition({-5 + static_cast<float>(i), 0, 0});
        engine.Frame(1.0f / 60);
    }
    // Path from x = -5 to 5 (pixels 50..150) on the middle row, 6 px wide.
    EXPECT_PIXEL(At(60, 50), kWhite);
    EXPECT_PIXEL(At(140, 50), kWhite);
    EXPECT_PIXEL(At(100, 40), kBlack);
    EXPECT_PIXEL(At(30, 50), kBlack);
    // Standing still for longer than the trail's time: nothing is left behind the object.
    for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60);
    // The 40 frames last 0.67 s. The area stops at x = 145, short of the object itself at pixel
    // 150.
    EXPECT_EQ(Lit(40, 40, 145, 60), 0);
}

TEST_F(Effects, ParticleBurstOnEnableFadesOut) {
    SceneObject& o = SceneObject::Create("Sparks");
    // The burst is thrown on enabling, so the object stays off until count, lifetime and speed are
    // set.
    o.SetActive(false);
    auto& p = o.AddComponent<ParticleEmitter>();
    p.count = 8;
    p.lifetime = 0.3f;
    p.speed = 5;
    p.startSize = p.endSize = 0.5f;
    o.SetActive(true);
    EXPECT_EQ(p.AliveCount(), 8);
    engine.Frame(1.0f / 60);
    EXPECT_GT(Lit(60, 10, 140, 90), 0);
    // With the frame above this makes 31 frames, about 0.52 s, well past the 0.3 s lifetime.
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(p.AliveCount(), 0);
    EXPECT_EQ(Lit(0, 0, 200, 100), 0);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(p.AliveCount(), 8) << "every enable throws a new burst";
}

TEST_F(Effects, WorldTextStaysUprightUnderARotatedParent) {
    SceneObject& parent = SceneObject::Create("Spinner");
    SceneObject& label = SceneObject::Create("Label", &parent.transform());
    auto& t = label.AddComponent<WorldText>();
    t.text = "WWWWWW";
    t.fontSize = 100;  // one world unit = 10 px high
    Draw();
    int wide = Lit(60, 40, 140, 60), tall = Lit(90, 10, 110, 90);
    // Without this, text that never drew would pass the comparisons below as 0 equal to 0.
    ASSERT_GT(wide, 40);
    parent.transform().SetRotation(90);
    Draw();
    // Had the label turned with its parent, the wide count would fall and the tall one rise.
    EXPECT_EQ(Lit(60, 40, 140, 60), wide);
    EXPECT_EQ(Lit(90, 10, 110, 90), tall);
}

}  // namespace
