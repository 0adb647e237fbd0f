/*
 * Plays trails, particle bursts and world text in a small headless engine and judges them by the
 * pixels of the picture. The fixture adds a black-background camera, so whatever is not near black
 * was drawn by the effect under test. Tests build their objects, step frames of 1/60 s to move
 * time on, then sample single pixels or count them in a box. World x = 0, y = 0 falls on pixel
 * (100, 50), which is where the boxes are centred.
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
    // Counts over the half-open box [x0, x1) x [y0, y1). A channel may be up to 10 from black
    // before the pixel counts as lit.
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
    // Eleven frames take about 0.18 s, less than the trail's 0.5 s, so the start of the path is
    // still showing when the pixels are read.
    for (int i = 0; i <= 10; ++i) {
        o.transform().SetPosition({-5 + static_cast<float>(i), 0, 0});
        engine.Frame(1.0f / 60);
    }
    // Path from x = -5 to 5 (pixels 50..150) on the middle row, 6 px wide.
    EXPECT_PIXEL(At(60, 50), kWhite);
    EXPECT_PIXEL(At(140, 50), kWhite);
    // The trail covers about rows 47 to 53, so row 40 is clear of it; x = 30 below lies left of
    // the path's start at 50.
    EXPECT_PIXEL(At(100, 40), kBlack);
    EXPECT_PIXEL(At(30, 50), kBlack);
    // Standing still for longer than the trail's time: nothing is left behind the object.
    for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60);
    // The 40 frames last about 0.67 s, past the 0.5 s.
    EXPECT_EQ(Lit(40, 40, 145, 60), 0);
}

TEST_F(Effects, ParticleBurstOnEnableFadesOut) {
    SceneObject& o = SceneObject::Create("Sparks");
    // Inactive while the fields are set, so that the burst thrown on enabling uses these values
    // and not the defaults.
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
    // 30 more frames are 0.5 s, beyond the 0.3 s lifetime.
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
    // One box lies flat and the other stands upright across the centre. Text that turned with its
    // parent would move lit pixels from the first to the second and change both counts.
    int wide = Lit(60, 40, 140, 60), tall = Lit(90, 10, 110, 90);
    // Without this, a label that drew nothing would pass the comparisons below with equal zeros.
    ASSERT_GT(wide, 40);
    parent.transform().SetRotation(90);
    Draw();
    EXPECT_EQ(Lit(60, 40, 140, 60), wide);
    EXPECT_EQ(Lit(90, 10, 110, 90), tall);
}

TEST_F(Effects, WorldTextOutlineRingsTheLettersAndGrowsWithTheText) {
    SceneObject& label = SceneObject::Create("Label");
    auto& t = label.AddComponent<WorldText>();
    t.text = "8";
    t.fontSize = 300;  // 30 px letters at 10 px per unit
    t.color = {1, 1, 1, 1};
    t.outlineColor = {1, 0, 0, 1};
    // Near gives a bool, which adds 0 or 1. The wide tolerance of 40 takes in slightly blended
    // edge pixels.
    auto count = [&](Pixel want) {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) n += Near(At(x, y), want, 40);
        return n;
    };
    struct Case {
        float width, scale;
    } cases[] = {{0, 1}, {20, 1}, {20, 2}};
    int white[3] = {}, red[3] = {};
    for (int i = 0; i < 3; ++i) {
        t.outlineWidth = cases[i].width;
        label.transform().SetLocalScale({cases[i].scale, cases[i].scale, 1});
        Draw();
        white[i] = count(kWhite);
        red[i] = count(kRed);
    }
    EXPECT_EQ(red[0], 0) << "no outline by default";
    EXPECT_GT(white[0], 40);
    EXPECT_GT(red[1], white[1] / 2) << "a 2-pixel ring around every stroke";
    EXPECT_NEAR(white[1], white[0], white[0] / 10) << "the letters stay on top of their outline";
    // Double width times double length is about four times the area; asking for more than three
    // leaves room for rounding and blended edges.
    EXPECT_GT(red[2], red[1] * 3) << "twice the size: twice as wide and twice as long";
    // Left and right of the letter's middle, past its white, comes the outline and then black.
    t.outlineWidth = 20;
    // The last case left the scale at 2.
    label.transform().SetLocalScale({1, 1, 1});
    Draw();
    int x = 100;
    while (x > 60 && !Near(At(x, 50), kRed, 40)) --x;
    // The walk goes left from the middle and stops at 60 if it meets no red, which fails here.
    EXPECT_GT(x, 60);
    // Four pixels on from the first red one is past a ring about 2 pixels wide.
    EXPECT_PIXEL(At(x - 4, 50), kBlack);
}

}  // namespace
