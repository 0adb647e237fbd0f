/*
 * Checks where UI rectangles land, on screen and relative to their parent. The fixture nests an
 * item in a panel in a canvas; the tests change anchors, pivot, size or canvas resolution and read
 * the result back through EventSystem::ScreenRectOf and the position getters. No test body runs a
 * frame between write and read, so a layout change has to show at the very next read.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace drawtest;

namespace {

class Rects : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        SceneObject& c = SceneObject::Create("Canvas");
        canvas = &c.AddComponent<Canvas>();
        // Equal to the test screen, so one canvas unit is one pixel here.
        canvas->referenceResolution = {200, 100};
        SceneObject& p = SceneObject::Create("Panel", &c.transform());
        panel = &p.AddComponent<RectTransform>();
        panel->sizeDelta = {100, 60};
        SceneObject& o = SceneObject::Create("Item", &p.transform());
        item = &o.AddComponent<RectTransform>();
        item->sizeDelta = {20, 10};
    }
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* item = nullptr;
};

TEST_F(Rects, AnchorsPivotAndSizePlaceTheRectangle) {
    // The anchors pick a region of the panel, sizeDelta is added to that region's size, and the
    // pivot lands on the reference point plus the anchored position. In "moved" the reference is
    // the panel's centre (100, 50), the pivot goes to (110, 45), and taking off half of 20 by 10
    // gives the corner (100, 40).
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect want;  // on screen, origin lower-left; the panel spans x 50..150, y 20..80
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}, {90, 45, 20, 10}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -5}, {20, 10}, {100, 40, 20, 10}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {20, 10}, {50, 70, 20, 10}},
        {"bottom-right, pivot centre", {1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {20, 10}, {140, 15, 20, 10}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}, {55, 25, 90, 50}},
        {"stretched across, fixed height", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 5}, {0, 10}, {50, 50, 100, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One item serves all rows, so a field not written here would keep the value of the row
        // before.
        item->anchorMin = c.anchorMin;
        item->anchorMax = c.anchorMax;
        item->pivot = c.pivot;
        item->sizeDelta = c.sizeDelta;
        item->SetAnchoredPosition(c.anchored);
        Rect r = EventSystem::ScreenRectOf(*item);
        EXPECT_NEAR(r.x, c.want.x, 1e-3);
        EXPECT_NEAR(r.y, c.want.y, 1e-3);
        EXPECT_NEAR(r.width, c.want.width, 1e-3);
        EXPECT_NEAR(r.height, c.want.height, 1e-3);
    }
}

TEST_F(Rects, LocalAndAnchoredPositionMoveTogether) {
    item->anchorMin = item->anchorMax = {0, 0};  // reference point: the panel's lower-left corner
    item->SetAnchoredPosition({0, 0});
    Vec3 start = item->transform().LocalPosition();
    EXPECT_NEAR(start.x, -50, 1e-4);  // the item's pivot on the panel's corner
    EXPECT_NEAR(start.y, -30, 1e-4);
    // Raise through the local position, lower through the anchored one, by the same amounts.
    Vec3 lp = item->transform().LocalPosition();
    item->transform().SetLocalPosition({lp.x, lp.y + 50, lp.z});
    EXPECT_EQ(item->AnchoredPosition(), (Vec2{0, 50}));
    // Whole numbers of this size are exact in a float, so fifty steps of 1 cancel the raise of 50
    // without a remainder.
    for (int i = 0; i < 50; ++i) {
        Vec2 a = item->AnchoredPosition();
        item->SetAnchoredPosition({a.x, a.y - 1});
    }
    EXPECT_EQ(item->AnchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(item->transform().LocalPosition(), start);
}

TEST_F(Rects, StretchedRectangleFollowsTheScreenSize) {
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    panel->sizeDelta = {0, 0};
    EXPECT_EQ(EventSystem::ScreenRectOf(*panel), Rect(0, 0, 200, 100));
    canvas->referenceResolution = {400, 200};  // same screen, half the scale: still the whole screen
    EXPECT_EQ(EventSystem::ScreenRectOf(*panel), Rect(0, 0, 200, 100));
    // Size is in canvas units, not pixels: 400 by 200 units at a scale of one half cover the 200
    // by 100 screen.
    EXPECT_EQ(panel->Size(), (Vec2{400, 200}));
}

TEST_F(Rects, SceneDataAnchoredPositionPlacesTheObject) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("ui/shared_material.json"), LoadSceneMode::Single));
    auto* left = SceneObject::Find("Left")->GetComponent<RectTransform>();
    EXPECT_EQ(left->AnchoredPosition(), (Vec2{-50, 0}));
    EXPECT_EQ(left->transform().LocalPosition(), (Vec3{-50, 0, 0}));
    // The screen's centre is (100, 50); 50 to the left puts the middle at (50, 50), and 80 by 80
    // around it starts at (10, 10).
    EXPECT_EQ(EventSystem::ScreenRectOf(*left), Rect(10, 10, 80, 80));
}

}  // namespace
