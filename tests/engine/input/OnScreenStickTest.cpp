/*
 * Drives an on-screen stick with a simulated mouse or finger and checks what arrives at the other
 * end. A drag sets the stick's raw value and moves its knob; the value feeds a software gamepad,
 * whose left stick drives the Move action. The helpers change the mouse state first and then run a
 * frame, since the stick picks up the change during the frame.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Gamepad.h"
#include "engine/input/OnScreenStick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

// A stick base of 100 x 100 in the middle of the screen with a 40 x 40 knob.
class StickFixture : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        Vec2 screen = input->ScreenSize();
        SceneObject& c = SceneObject::Create("Canvas");
        canvas = &c.AddComponent<Canvas>();
        // One interface unit equals one screen pixel here, so offsets in pixels can be compared
        // directly with the knob's position in units.
        canvas->referenceResolution = screen;
        canvas->matchWidthOrHeight = 0;
        centre = screen / 2;

        SceneObject& base = SceneObject::Create("StickBase", &c.transform());
        base.AddComponent<RectTransform>().sizeDelta = {100, 100};
        base.AddComponent<Image>();
        SceneObject& k = SceneObject::Create("StickKnob", &base.transform());
        knob = &k.AddComponent<RectTransform>();
        knob->sizeDelta = {40, 40};
        // The knob covers the middle of the base, where most tests press. Leaving it out of
        // raycasts lets the press reach the base, which carries the stick.
        k.AddComponent<Image>().raycastTarget = false;
        stick = &base.AddComponent<OnScreenStick>();
        stick->knob = knob;
        engine.Frame(kDt);
    }

    Vec2 LeftStick() const { return input->gamepad()->leftStick(); }

    void Press(Vec2 p) {
        input->SetMousePosition(p);
        input->SetMouseButton("leftButton", true);
        engine.Frame(kDt);
    }
    void MoveTo(Vec2 p) {
        input->SetMousePosition(p);
        engine.Frame(kDt);
    }
    void Release() {
        input->SetMouseButton("leftButton", false);
        engine.Frame(kDt);
    }

    Canvas* canvas = nullptr;
    RectTransform* knob = nullptr;
    OnScreenStick* stick = nullptr;
    Vec2 centre{};
};

TEST_F(StickFixture, DraggedToItsEdgeReadsAUnitVectorOnTheGamepadStick) {
    ASSERT_NE(input->gamepad(), nullptr);
    EXPECT_TRUE(input->gamepad()->isVirtual);
    Press(centre);
    EXPECT_TRUE(stick->dragging());
    // The travel is 50 units, so a drag of 200 is cut to a full deflection of 1 and the knob stops
    // at 50.
    MoveTo(centre + Vec2{200, 0});
    ExpectNear(LeftStick(), {1, 0});
    ExpectNear(move->ReadValue<Vec2>(), {1, 0});
    ExpectNear(knob->AnchoredPosition(), {50, 0});

    // The limit applies to the length and not to each axis: a diagonal drag gives 0.7071 on both,
    // not (-1, 1).
    MoveTo(centre + Vec2{-300, 300});
    ExpectNear(LeftStick(), {-0.70710678f, 0.70710678f});
    EXPECT_NEAR(move->ReadValue<Vec2>().Length(), 1.0f, 1e-5f);
}

TEST_F(StickFixture, SpringsBackOnRelease) {
    std::vector<std::string> seen;
    Record(*move, seen);
    Press(centre);
    MoveTo(centre + Vec2{0, -80});
    ExpectNear(move->ReadValue<Vec2>(), {0, -1});
    Release();
    EXPECT_FALSE(stick->dragging());
    ExpectNear(knob->AnchoredPosition(), {0, 0});
    ExpectNear(LeftStick(), {0, 0});
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});
    // Only the ends of the list are checked, because the number of "performed" entries between
    // them depends on how the value changes from frame to frame.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "started");
    EXPECT_EQ(seen.back(), "canceled");
}

TEST_F(StickFixture, PartWayTheGamepadDeadZoneApplies) {
    Press(centre);
    MoveTo(centre + Vec2{26.25f, 0});  // raw 0.525
    // The stick's own value is the plain ratio, 26.25 / 50 = 0.525. The dead zone is applied on
    // the gamepad, which reads 0.5 for it. The later move of 3 units gives 3 / 50 = 0.06, which
    // the gamepad reads as zero.
    ExpectNear(stick->value(), {0.525f, 0});
    ExpectNear(LeftStick(), {0.5f, 0});
    MoveTo(centre + Vec2{3, 0});  // inside the dead zone
    ExpectNear(LeftStick(), {0, 0});
}

TEST_F(StickFixture, AFingerDragsItToo) {
    input->Touch(5, TouchPhase::Began, centre + Vec2{10, 10});
    engine.Frame(kDt);
    EXPECT_TRUE(stick->dragging());
    // The drag is measured from where the finger landed, not from the centre of the base. From
    // (10, 10) to (-190, 10) is exactly (-200, 0), hence a clean (-1, 0); measured from the
    // centre, y would be about 0.05.
    input->Touch(5, TouchPhase::Moved, centre + Vec2{-190, 10});
    engine.Frame(kDt);
    ExpectNear(move->ReadValue<Vec2>(), {-1, 0});
    input->Touch(5, TouchPhase::Ended, centre + Vec2{-190, 10});
    engine.Frame(kDt);
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});
    EXPECT_FALSE(stick->dragging());
}

TEST_F(StickFixture, APressOutsideOrAnEarlierPressDoesNotGrabIt) {
    Press(centre + Vec2{300, 0});
    EXPECT_FALSE(stick->dragging());
    MoveTo(centre);  // dragged in while held: still not a press on the stick
    EXPECT_FALSE(stick->dragging());
    ExpectNear(LeftStick(), {0, 0});
}

TEST_F(StickFixture, TheRangeIsInInterfaceUnits) {
    canvas->referenceResolution = input->ScreenSize() / 2;  // two screen pixels per unit
    engine.Frame(kDt);
    Press(centre);
    MoveTo(centre + Vec2{50, 0});  // 25 units of 50
    ExpectNear(stick->value(), {0.5f, 0});
    // 100 pixels are 50 units, the full travel. The knob's position is in units too, so it reads
    // 50 and not 100.
    MoveTo(centre + Vec2{100, 0});
    ExpectNear(stick->value(), {1, 0});
    ExpectNear(knob->AnchoredPosition(), {50, 0});
}

TEST_F(StickFixture, SwitchingItOffRemovesTheSoftwareGamepad) {
    Press(centre);
    MoveTo(centre + Vec2{100, 0});
    // Switched off in the middle of a drag. The gamepad has to be gone at once, with no frame in
    // between, and must not leave Move stuck at its last value.
    stick->gameObject().SetActive(false);
    EXPECT_EQ(input->gamepad(), nullptr);
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});
    stick->gameObject().SetActive(true);
    EXPECT_NE(input->gamepad(), nullptr);
}

// Uses the plain fixture, because the stick that StickFixture builds would supply a gamepad and
// spoil the check that there is none.
TEST_F(InputFixture, AStickWithAPathToNoStickSaysSo) {
    LogCapture log;
    SceneObject& o = SceneObject::Create("BadStick");
    o.AddComponent<RectTransform>();
    auto& s = o.AddComponent<OnScreenStick>();
    ASSERT_NE(s.control(), nullptr);
    // The path is changed while the component is disabled, and enabling it again looks the control
    // up anew. A button path is well formed but names no stick.
    s.SetEnabled(false);
    s.controlPath = "<Gamepad>/buttonSouth";
    s.SetEnabled(true);
    EXPECT_EQ(s.control(), nullptr);
    EXPECT_TRUE(log.Contains("OnScreenStick on 'BadStick': \"<Gamepad>/buttonSouth\" names no stick an on-screen "
                             "control can feed"));
    EXPECT_EQ(input->gamepad(), nullptr);
    s.SetEnabled(false);
    // This path is malformed, so the message comes from reading the path and not from the kind of
    // control it names.
    s.controlPath = "<Gamepad/leftStick";
    s.SetEnabled(true);
    EXPECT_TRUE(log.Contains("OnScreenStick on 'BadStick': control path \"<Gamepad/leftStick\": '<' without its '>'"));
    engine.Frame(1.0f / 60);  // an unusable stick just does nothing
}

}  // namespace
