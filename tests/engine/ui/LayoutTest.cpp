/*
 * Checks where a layout group puts its children by comparing their screen rectangles, with the
 * origin at the lower left. Each test adds children to a bar with known padding and spacing, then
 * changes the children or the group and reads the rectangles again. Apart from destroying a child,
 * no frame is run between a change and the reading, so the result must already reflect the change.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace drawtest;

namespace {

class Layouts : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        SceneObject& c = SceneObject::Create("Canvas");
        auto& canvas = c.AddComponent<Canvas>();
        canvas.referenceResolution = {200, 100};
        SceneObject& bar = SceneObject::Create("Bar", &c.transform());
        auto& rt = bar.AddComponent<RectTransform>();
        rt.sizeDelta = {180, 60};  // screen x 10..190, y 20..80 (origin lower-left)
        group = &bar.AddComponent<LayoutGroup>();
        // The first child's corner follows from these values: x is 10 + 5 = 15, and y is 80 - 4 -
        // 10 = 66 for a child 10 high.
        group->padding.left = 5;
        group->padding.top = 4;
        group->spacing = {2, 3};
        group->cellSize = {20, 10};
    }
    RectTransform& Add(const std::string& name, Vec2 size = {20, 10}) {
        SceneObject& o = SceneObject::Create(name, &group->transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        return rt;
    }
    static Rect On(const RectTransform& r) { return EventSystem::ScreenRectOf(r); }
    LayoutGroup* group = nullptr;
};

// A row uses each child's own width: B starts at 15 + 20 + 2 = 37 and C at 37 + 30 + 2 = 69. With
// B off, C moves to 37, and once A is gone too it takes the first place at 15.
TEST_F(Layouts, RowPlacesActiveChildrenInOrder) {
    RectTransform& a = Add("A");
    RectTransform& b = Add("B", {30, 10});
    RectTransform& c = Add("C");
    EXPECT_EQ(On(a), Rect(15, 66, 20, 10));
    EXPECT_EQ(On(b), Rect(37, 66, 30, 10));
    EXPECT_EQ(On(c), Rect(69, 66, 20, 10));
    // A switched-off child leaves no gap; a destroyed one goes at the end of the frame.
    b.gameObject().SetActive(false);
    EXPECT_EQ(On(c), Rect(37, 66, 20, 10));
    engine::Destroy(a.gameObject());
    // Destroy is deferred, so a frame has to end before A stops taking up room.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(On(c), Rect(15, 66, 20, 10));
}

TEST_F(Layouts, ChildAddedLaterWithoutKeepingItsWorldPlaceJoinsTheRow) {
    Add("A");
    SceneObject& segment = SceneObject::Create("Segment");
    auto& rt = segment.AddComponent<RectTransform>();
    rt.sizeDelta = {20, 10};
    // Passing false means the world position is not preserved, and the group is free to place the
    // segment second, at 15 + 22 = 37.
    segment.transform().SetParent(&group->transform(), false);
    EXPECT_EQ(On(rt), Rect(37, 66, 20, 10));
}

// The second row or column item sits at 66 - 10 - 3 = 53. In the grid the third cell starts at 15
// + 2 x 22 = 59, and the fourth wraps to the next row.
TEST_F(Layouts, ColumnAndGrid) {
    RectTransform* items[5];
    for (int i = 0; i < 5; ++i) items[i] = &Add("I" + std::to_string(i));
    group->layout = LayoutGroup::Layout::Vertical;
    EXPECT_EQ(On(*items[0]), Rect(15, 66, 20, 10));
    EXPECT_EQ(On(*items[1]), Rect(15, 53, 20, 10));
    group->layout = LayoutGroup::Layout::Grid;
    group->constraintCount = 3;
    EXPECT_EQ(On(*items[2]), Rect(59, 66, 20, 10));
    EXPECT_EQ(On(*items[3]), Rect(15, 53, 20, 10));
    group->childAlignment = TextAlignment::UpperCenter;  // block of 3 x 20 + 2 x 2 = 64 in 175 wide
    // The free width is 180 - 5 = 175, so the block moves right by 55.5 and starts at 70.5; the
    // fraction is why this compares with a tolerance.
    EXPECT_NEAR(On(*items[0]).x, 15 + (175 - 64) / 2.0f, 1e-3);
}

TEST_F(Layouts, LoadsFromSceneData) {
    LayoutGroup g;
    LoadContext ctx;
    // The context only matters when loading fails: the error has to name this file.
    ctx.file = "bar.json";
    ctx.field = "LayoutGroup.layout";
    FieldCodec<LayoutGroup::Layout>::Load(g.layout, Json("Grid"), ctx);
    EXPECT_EQ(g.layout, LayoutGroup::Layout::Grid);
    try {
        FieldCodec<LayoutGroup::Layout>::Load(g.layout, Json("Diagonal"), ctx);
        // Reached only if the unknown name was accepted. The error must also list a valid name
        // such as Horizontal, so whoever edits the data can see the choices.
        FAIL() << "expected a data error";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("bar.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Horizontal"), std::string::npos);
    }
}

}  // namespace
