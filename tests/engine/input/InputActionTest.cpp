/*
 * Exercises input actions end to end: simulated keys, sticks, touches and pens go in through the
 * fixture's input object, and the tests read the value, phase and notifications that come out of
 * the actions. Move, a Vector2 value, and Fire, a button, carry most of it. The order of steps
 * matters, since devices hold their state between calls: a key stays down until it is released,
 * and a change of mask, restriction or enabled state is judged against what is held at that
 * moment. Motion, scroll and taps last for a frame, so those tests also step the engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "InputFixture.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputError.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Pen.h"

using namespace engine;

namespace {

// 1 / sqrt(2): the size of each part of a unit vector at 45 degrees.
constexpr float kDiagonal = 0.70710678f;

// ---- the keyboard composite ----------------------------------------------------------------------

struct KeysCase {
    std::vector<std::string> keys;
    Vec2 expected;
};

// InputFixture is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class KeyboardComposite : public InputFixture, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeyboardComposite, GivesTheNormalisedDirection) {
    std::string label;
    for (auto& k : GetParam().keys) {
        ASSERT_TRUE(input->SetKey(k, true)) << k;
        label += k + " ";
    }
    ExpectNear(move->ReadValue<Vec2>(), GetParam().expected, label);
    for (auto& k : GetParam().keys) input->SetKey(k, false);
    ExpectNear(move->ReadValue<Vec2>(), {0, 0}, label + "released");
}

// For d, rightArrow and s, right counts once, giving (1, -1) and, at length 1, (0.707, -0.707);
// adding up the keys would tilt it to (2, -1). For w, a and d, left and right cancel before the
// length is set, so up stays a full 1.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyboardComposite,
    ::testing::Values(KeysCase{{"w"}, {0, 1}}, KeysCase{{"a"}, {-1, 0}}, KeysCase{{"s"}, {0, -1}},
                      KeysCase{{"d"}, {1, 0}}, KeysCase{{"upArrow"}, {0, 1}}, KeysCase{{"leftArrow"}, {-1, 0}},
                      KeysCase{{"downArrow"}, {0, -1}}, KeysCase{{"rightArrow"}, {1, 0}},
                      KeysCase{{"w", "d"}, {kDiagonal, kDiagonal}}, KeysCase{{"w", "a"}, {-kDiagonal, kDiagonal}},
                      KeysCase{{"s", "a"}, {-kDiagonal, -kDiagonal}}, KeysCase{{"s", "d"}, {kDiagonal, -kDiagonal}},
                      KeysCase{{"upArrow", "rightArrow"}, {kDiagonal, kDiagonal}},
                      KeysCase{{"downArrow", "leftArrow"}, {-kDiagonal, -kDiagonal}},
                      KeysCase{{"w", "rightArrow"}, {kDiagonal, kDiagonal}},
                      KeysCase{{"leftArrow", "s"}, {-kDiagonal, -kDiagonal}},
                      // the same direction twice counts once
                      KeysCase{{"w", "upArrow"}, {0, 1}}, KeysCase{{"d", "rightArrow", "s"}, {kDiagonal, -kDiagonal}},
                      // opposite keys cancel
                      KeysCase{{"w", "s"}, {0, 0}}, KeysCase{{"a", "rightArrow"}, {0, 0}},
                      KeysCase{{"w", "a", "d"}, {0, 1}}, KeysCase{{"w", "a", "s", "d"}, {0, 0}},
                      KeysCase{{"upArrow", "downArrow", "leftArrow"}, {-1, 0}},
                      KeysCase{{"w", "a", "s", "d", "upArrow", "downArrow", "leftArrow", "rightArrow"}, {0, 0}},
                      // keys outside the composite do nothing
                      KeysCase{{"q"}, {0, 0}}, KeysCase{{"space", "e"}, {0, 0}}));

TEST_F(InputFixture, EveryCombinationOfTheEightKeysIsZeroOrUnitLength) {
    const char* keys[] = {"w", "a", "s", "d", "upArrow", "leftArrow", "downArrow", "rightArrow"};
    for (int mask = 0; mask < 256; ++mask) {
        // Bit k of mask says whether keys[k] is down. All eight are set on each pass, so nothing
        // carries over from the one before.
        for (int k = 0; k < 8; ++k) input->SetKey(keys[k], (mask >> k) & 1);
        // Each direction has two keys four places apart in the list: w is bit 0 (1) and upArrow
        // bit 4 (16). Mask 17 holds both and still means up once; mask 5 holds w and s, which
        // cancel.
        bool up = (mask & 1) || (mask & 16), left = (mask & 2) || (mask & 32);
        bool down = (mask & 4) || (mask & 64), right = (mask & 8) || (mask & 128);
        Vec2 v = move->ReadValue<Vec2>();
        float x = static_cast<float>(right) - static_cast<float>(left);
        float y = static_cast<float>(up) - static_cast<float>(down);
        // 0.1 lies between the sizes a part may take, 0 and at least 0.707, so rounding cannot
        // flip the sign test.
        EXPECT_EQ(v.x > 0.1f, x > 0) << mask;
        EXPECT_EQ(v.x < -0.1f, x < 0) << mask;
        EXPECT_EQ(v.y > 0.1f, y > 0) << mask;
        EXPECT_EQ(v.y < -0.1f, y < 0) << mask;
        float length = v.Length();
        EXPECT_TRUE(std::fabs(length) < 1e-5f || std::fabs(length - 1) < 1e-5f) << mask << " length " << length;
    }
}

// ---- strongest control, dead zone, devices ---------------------------------------------------------

TEST_F(InputFixture, TheStrongerOfStickAndKeyboardWins) {
    input->SetStick({0.525f, 0});  // 0.5 after the dead zone
    ExpectNear(move->ReadValue<Vec2>(), {0.5f, 0});
    EXPECT_EQ(move->activeControl()->Path(), "/Gamepad/leftStick");
    // The key gives length 1 against the stick's 0.5 and takes over; the active control is the
    // composite's part, not the composite.
    input->SetKey("w", true);
    ExpectNear(move->ReadValue<Vec2>(), {0, 1});
    EXPECT_EQ(move->activeControl()->Path(), "/Keyboard/w");
    input->SetKey("w", false);
    // The stick has not moved since, yet its held value comes back as soon as the key is gone.
    ExpectNear(move->ReadValue<Vec2>(), {0.5f, 0});
    input->SetKey("a", true);
    // This leaves about 0.22 after the dead zone. The stick is the later input, but strength
    // decides, not recency, so the key keeps the action.
    input->SetStick({0.3f, 0});
    ExpectNear(move->ReadValue<Vec2>(), {-1, 0});
}

struct DeadZoneCase {
    Vec2 raw;
    Vec2 expected;
};
class StickDeadZone : public ::testing::TestWithParam<DeadZoneCase> {};

TEST_P(StickDeadZone, IsRadialBetweenTheLimits) {
    // The length is mapped from 0.125..0.925 to 0..1 and clamped at both ends, with the direction
    // kept. For (0.3, 0.4) the length is 0.5, so (0.5 - 0.125) / 0.8 = 0.46875, and times the
    // direction (0.6, 0.8) that is (0.28125, 0.375). Past the upper limit the length stays at 1,
    // so (1, 1) comes out as the unit diagonal.
    ExpectNear(Gamepad::ApplyDeadZone(GetParam().raw, 0.125f, 0.925f), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, StickDeadZone,
                         ::testing::Values(DeadZoneCase{{0, 0}, {0, 0}}, DeadZoneCase{{0.1f, 0}, {0, 0}},
                                           DeadZoneCase{{0.06f, 0.08f}, {0, 0}},  // length 0.1
                                           DeadZoneCase{{0.125f, 0}, {0, 0}}, DeadZoneCase{{0.525f, 0}, {0.5f, 0}},
                                           DeadZoneCase{{0, -0.525f}, {0, -0.5f}},
                                           DeadZoneCase{{0.3f, 0.4f}, {0.28125f, 0.375f}},  // length 0.5 -> 0.46875
                                           DeadZoneCase{{0.95f, 0}, {1, 0}}, DeadZoneCase{{0.6f, 0.8f}, {0.6f, 0.8f}},
                                           DeadZoneCase{{1, 1}, {kDiagonal, kDiagonal}}));

TEST_F(InputFixture, AStickInsideTheDeadZoneStartsNothing) {
    std::vector<std::string> seen;
    Record(*move, seen);
    input->SetStick({0.1f, 0.05f});
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(move->phase(), InputActionPhase::Waiting);
}

TEST_F(InputFixture, APlainJoystickFeedsMoveWithoutDeadZone) {
    Joystick& stick = input->AddDevice<Joystick>();
    // Through the gamepad's dead zone this would shrink to a length of about 0.12; here it arrives
    // as set, at about 0.22.
    stick.SetStick({0.1f, -0.2f});
    ExpectNear(move->ReadValue<Vec2>(), {0.1f, -0.2f});
}

TEST_F(InputFixture, RemovingTheDrivingDeviceCancels) {
    std::vector<std::string> seen;
    Record(*move, seen);
    input->SetStick({0, 1});
    Gamepad* pad = input->gamepad();
    ASSERT_NE(pad, nullptr);
    input->RemoveDevice(*pad);
    EXPECT_EQ(input->gamepad(), nullptr);
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "performed", "canceled"}));
}

TEST_F(InputFixture, ADeviceAddedLaterIsPickedUp) {
    // Added while the actions are already enabled, so the bindings have to take up new devices
    // without being enabled again.
    Gamepad& pad = input->AddDevice<Gamepad>();
    pad.SetLeftStick({-1, 0});
    ExpectNear(move->ReadValue<Vec2>(), {-1, 0});
    Gamepad& second = input->AddDevice<Gamepad>();
    EXPECT_EQ(second.name(), "Gamepad1");
}

TEST_F(InputFixture, TouchAloneLeavesMoveAtZero) {
    input->Touch(1, TouchPhase::Began, {100, 100});
    input->Touch(1, TouchPhase::Moved, {300, 200});
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});
    EXPECT_EQ(move->phase(), InputActionPhase::Waiting);
}

// ---- enable, disable, notifications -----------------------------------------------------------------

TEST_F(InputFixture, ADisabledMapReadsZeroAndSendsNothing) {
    std::vector<std::string> seen;
    Record(*move, seen);
    input->SetKey("d", true);
    ExpectNear(move->ReadValue<Vec2>(), {1, 0});
    // Disabling in mid-press sends canceled at once; the input that follows adds nothing to seen,
    // so that canceled stays the last entry.
    player->Disable();
    EXPECT_FALSE(player->enabled());
    EXPECT_EQ(move->phase(), InputActionPhase::Disabled);
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});
    input->SetKey("w", true);
    input->SetStick({0.525f, 0});
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "performed", "canceled"}));

    // Enabled again with keys held, a value action takes the current state at once.
    seen.clear();
    // d and w are both still down, a length of 1 that beats the stick at 0.5. The held keys arrive
    // as one change, so there is a single performed.
    player->Enable();
    ExpectNear(move->ReadValue<Vec2>(), {kDiagonal, kDiagonal});
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "performed"}));
}

TEST_F(InputFixture, TheWholeAssetEnablesAndDisables) {
    InputAction* submit = asset->FindAction("UI/Submit", true);
    EXPECT_FALSE(submit->enabled());
    asset->Enable();
    EXPECT_TRUE(submit->enabled());
    EXPECT_TRUE(asset->enabled());
    asset->Disable();
    EXPECT_FALSE(move->enabled());
    EXPECT_FALSE(asset->enabled());
}

TEST_F(InputFixture, AButtonGoesStartedPerformedCanceled) {
    std::vector<std::string> seen;
    Record(*fire, seen);
    input->SetKey("space", true);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "performed"}));
    EXPECT_TRUE(fire->IsPressed());
    EXPECT_FLOAT_EQ(fire->ReadValue<float>(), 1.0f);
    input->SetKey("space", false);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "performed", "canceled"}));
    EXPECT_FALSE(fire->IsPressed());
    EXPECT_EQ(fire->phase(), InputActionPhase::Waiting);
}

TEST_F(InputFixture, AnAnalogTriggerIsPerformedAtThePressPoint) {
    std::vector<std::string> seen;
    Record(*fire, seen);
    Gamepad& pad = input->EnsureGamepad();
    // 0.3 is enough to start the action but not to perform it; 0.8 is past the press point.
    // Falling to 0.6 is no new press and no release, so nothing is sent until the trigger is back
    // at 0.
    pad.SetTrigger("rightTrigger", 0.3f);
    EXPECT_EQ(seen, (std::vector<std::string>{"started"}));
    pad.SetTrigger("rightTrigger", 0.8f);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "performed"}));
    pad.SetTrigger("rightTrigger", 0.6f);
    EXPECT_EQ(seen.size(), 2u);
    pad.SetTrigger("rightTrigger", 0.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "performed", "canceled"}));
}

TEST_F(InputFixture, AButtonWithoutInitialCheckIgnoresWhatWasHeldWhenEnabled) {
    std::vector<std::string> seen;
    Record(*fire, seen);
    player->Disable();
    input->SetKey("space", true);
    // Fire, unlike Move, does not take up the current state when enabled. The held key stays
    // ignored through its release too, so no lone canceled appears, and only the next press
    // counts.
    player->Enable();
    EXPECT_TRUE(seen.empty());
    input->SetKey("space", false);
    EXPECT_TRUE(seen.empty());
    input->SetKey("space", true);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "performed"}));
}

TEST_F(InputFixture, AValueActionIsPerformedOnEveryChange) {
    std::vector<Vec2> values;
    move->performed.Add([&](const CallbackContext& c) { values.push_back(c.ReadValue<Vec2>()); });
    input->SetStick({0.525f, 0});
    input->SetStick({0, 0.525f});
    input->SetStick({0, 0.525f});  // no change, no notification
    ASSERT_EQ(values.size(), 2u);
    ExpectNear(values[1], {0, 0.5f});
}

TEST_F(InputFixture, HandlersAreAddedAndRemovedByIdOrByKey) {
    int a = 0, b = 0;
    int receiver = 0;
    int id = fire->performed.Add([&](const CallbackContext&) { ++a; });
    // The address in the second argument serves as a key, so the handler can be removed later
    // without keeping the id that Add returns.
    fire->performed.Add([&](const CallbackContext&) { ++b; }, &receiver);
    input->SetKey("space", true);
    input->SetKey("space", false);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(fire->performed.Remove(id));
    EXPECT_FALSE(fire->performed.Remove(id));
    EXPECT_TRUE(fire->performed.RemoveByKey(&receiver));
    EXPECT_FALSE(fire->performed.RemoveByKey(&receiver));
    input->SetKey("space", true);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(InputFixture, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    int later = 0;
    // Registered first so that it throws before the counting handler has run; later == 1 then
    // proves that the exception did not stop the rest. The press itself also goes through, as
    // IsPressed shows.
    fire->started.Add([](const CallbackContext&) { throw std::runtime_error("boom"); });
    fire->started.Add([&](const CallbackContext&) { ++later; });
    input->SetKey("space", true);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(log.Contains("Input action 'Player/Fire': a started handler failed: boom"));
    EXPECT_TRUE(fire->IsPressed());
}

TEST_F(InputFixture, AHandlerMayDisableItsOwnMap) {
    std::vector<std::string> seen;
    Record(*fire, seen);
    // Record was registered first, so it sees started before this handler switches the map off.
    // The switch sends canceled in the middle of the press, and performed must then be left out
    // although the key is still down.
    fire->started.Add([&](const CallbackContext&) { player->Disable(); });
    input->SetKey("space", true);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "canceled"}));
    EXPECT_FALSE(fire->enabled());
}

TEST_F(InputFixture, ReadingInAFormTheActionDoesNotGiveFails) {
    EXPECT_THROW(move->ReadValue<float>(), InputError);
    EXPECT_THROW(fire->ReadValue<Vec2>(), InputError);
    EXPECT_NO_THROW(move->ReadValue<Vec3>());
    try {
        // EXPECT_THROW above has already shown that this throws, so the block only compares the
        // message and needs no FAIL.
        move->ReadValue<float>();
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "Input action 'Player/Move' gives Vector2 values and cannot be read as float");
    }
}

// ---- masks and restrictions -----------------------------------------------------------------------

TEST_F(InputFixture, TheBindingMaskKeepsOnlyItsSchemesBindings) {
    input->SetStick({0, -1});
    input->SetKey("d", true);
    // Both inputs are held at full length when the mask is set, and no new input comes before the
    // read, so the mask must act on the present state.
    asset->SetBindingMask(InputBinding::MaskByGroup("Gamepad"));
    ExpectNear(move->ReadValue<Vec2>(), {0, -1});
    input->SetStick({0, 0});
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});  // the keys are masked out

    asset->SetBindingMask(asset->controlSchemes()[asset->FindControlSchemeIndex("Keyboard&Mouse")].Mask());
    ExpectNear(move->ReadValue<Vec2>(), {1, 0});
    input->SetStick({-1, 0});
    ExpectNear(move->ReadValue<Vec2>(), {1, 0});  // the stick is masked out

    // nullopt lifts the mask. The stick was moved while masked out, and its held position is still
    // the one read now.
    asset->SetBindingMask(std::nullopt);
    input->SetKey("d", false);
    ExpectNear(move->ReadValue<Vec2>(), {-1, 0});
}

TEST_F(InputFixture, TheDeviceRestrictionLimitsTheDevicesUsed) {
    Gamepad& pad = input->EnsureGamepad();
    asset->SetDevices(std::vector<InputDevice*>{&input->keyboard()});
    pad.SetLeftStick({1, 0});
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});
    input->SetKey("s", true);
    ExpectNear(move->ReadValue<Vec2>(), {0, -1});
    ASSERT_TRUE(asset->devices().has_value());
    EXPECT_EQ(asset->devices()->size(), 1u);

    player->SetDevices(std::vector<InputDevice*>{&pad});  // the map's own restriction comes first
    ExpectNear(move->ReadValue<Vec2>(), {1, 0});
    // Both levels have to be cleared: with only the map's list gone, the asset's keyboard list
    // would apply again.
    player->SetDevices(std::nullopt);
    asset->SetDevices(std::nullopt);
    EXPECT_FALSE(asset->devices().has_value());
    ExpectNear(move->ReadValue<Vec2>(), {1, 0});  // equally strong: the earlier binding, the stick
}

TEST_F(InputFixture, SchemesKnowWhichDevicesTheyNeed) {
    const InputControlScheme* km = asset->FindControlScheme("Keyboard&Mouse");
    const InputControlScheme* pad = asset->FindControlScheme("Gamepad");
    const InputControlScheme* xr = asset->FindControlScheme("XR");
    // The starting devices satisfy the keyboard and mouse scheme, but a gamepad exists only once
    // EnsureGamepad has run. Adding one does not help XR, whose needs none of these devices meet.
    EXPECT_TRUE(km->SupportsDevices(input->devices()));
    EXPECT_FALSE(pad->SupportsDevices(input->devices()));
    input->EnsureGamepad();
    EXPECT_TRUE(pad->SupportsDevices(input->devices()));
    EXPECT_FALSE(xr->SupportsDevices(input->devices()));
}

// ---- other controls -------------------------------------------------------------------------------------

TEST_F(InputFixture, SubmitFollowsEveryControlWithTheUsage) {
    InputAction* submit = asset->FindAction("UI/Submit", true);
    submit->Enable();
    input->SetKey("enter", true);
    EXPECT_TRUE(submit->IsPressed());
    input->SetKey("enter", false);
    EXPECT_FALSE(submit->IsPressed());
    input->EnsureGamepad().SetButton("buttonSouth", true);
    EXPECT_TRUE(submit->IsPressed());
}

TEST_F(InputFixture, PassThroughFollowsTheLatestPointer) {
    InputAction* point = asset->FindAction("UI/Point", true);
    std::vector<Vec2> seen;
    point->performed.Add([&](const CallbackContext& c) { seen.push_back(c.ReadValue<Vec2>()); });
    point->Enable();
    input->SetMousePosition({10, 20});
    ExpectNear(point->ReadValue<Vec2>(), {10, 20});
    input->Touch(7, TouchPhase::Began, {300, 400});
    ExpectNear(point->ReadValue<Vec2>(), {300, 400});
    // The latest change wins here, not the strongest: (5, 6) replaces the far longer (300, 400),
    // which Move's rule would have kept.
    input->SetMousePosition({5, 6});
    ExpectNear(point->ReadValue<Vec2>(), {5, 6});
    EXPECT_GE(seen.size(), 3u);
    ExpectNear(seen.back(), {5, 6});
}

TEST_F(InputFixture, AQuickTouchTapsForOneFrame) {
    std::vector<std::string> seen;
    Record(*fire, seen);
    engine.Frame(1.0f / 60);
    // Read between frames, the tap belongs to the next frame and lasts through it.
    input->Touch(3, TouchPhase::Began, {200, 200});
    input->Touch(3, TouchPhase::Ended, {202, 201});
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "performed"}));
    // The tap is true during this frame and gone in the next, which is where canceled comes from.
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(fire->IsPressed());
    engine.Frame(1.0f / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "performed", "canceled"}));

    // A long press is no tap.
    seen.clear();
    input->Touch(4, TouchPhase::Began, {200, 200});
    // 30 frames of 1/60 s hold the touch for half a second, too long for a tap.
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    input->Touch(4, TouchPhase::Ended, {200, 200});
    EXPECT_TRUE(seen.empty());
}

TEST_F(InputFixture, MouseDeltaAndScrollLastOneFrame) {
    input->SetMousePosition({100, 100});
    // Closes the frame with the first move, so that its motion is not mixed into the (10, -5) that
    // the second move gives: 110 - 100 and 95 - 100.
    engine.Frame(1.0f / 60);
    // Between frames: the movement is the next frame's, not added to the last one's.
    input->SetMousePosition({110, 95});
    input->AddMouseScroll({0, 1});
    ExpectNear(input->mouse().delta(), {10, -5});
    ExpectNear(input->mouse().scroll(), {0, 1});
    engine.Frame(1.0f / 60);
    ExpectNear(input->mouse().delta(), {10, -5});
    engine.Frame(1.0f / 60);
    ExpectNear(input->mouse().delta(), {0, 0});
    ExpectNear(input->mouse().scroll(), {0, 0});
    ExpectNear(input->mouse().position(), {110, 95});
}

// ---- disposing ------------------------------------------------------------------------------------------

TEST_F(InputFixture, DisposeDisablesAndDestroysTheAsset) {
    Ref<InputActionAsset> ref(asset.get());
    int calls = 0;
    move->performed.Add([&](const CallbackContext&) { ++calls; });
    // The Ref turns empty although the unique_ptr still owns the memory, which is why move may
    // still be used below.
    asset->Dispose();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(move->enabled());
    input->SetKey("w", true);
    move->Enable();  // a disposed asset stays off
    EXPECT_FALSE(move->enabled());
    EXPECT_EQ(calls, 0);
}

TEST_F(InputFixture, DestroyingThroughTheEngineStopsTheMaps) {
    Ref<InputActionAsset> ref(asset.get());
    // In engine::, lookup skips the fixture's engine object and finds the namespace. The memory
    // stays with the unique_ptr, so move can be read after the Ref is empty.
    engine::Destroy(asset.get());
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(ref);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(move->enabled());
    input->SetKey("w", true);
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});
}

TEST_F(InputFixture, FreeingAnEnabledAssetIsSafe) {
    input->SetKey("w", true);
    // Frees the maps and actions while they are enabled and a key is still held. move, player and
    // fire dangle from here on, so the test only feeds more input, which must no longer reach
    // them.
    asset.reset();
    input->SetKey("w", false);
    input->SetStick({1, 1});
    engine.Frame(1.0f / 60);
}

}  // namespace

namespace {

TEST_F(InputFixture, APenFeedsPointerBindings) {
    auto pen = InputActionAsset::FromJson(R"({"name": "PenTest", "maps": [{"name": "Draw", "actions": [
        {"name": "Point", "type": "PassThrough", "expectedControlType": "Vector2"},
        {"name": "Ink", "type": "Button", "expectedControlType": "Button"},
        {"name": "Pressure", "type": "Value", "expectedControlType": "Axis"}], "bindings": [
        {"name": "", "path": "<Pen>/position", "action": "Point"},
        {"name": "", "path": "<Pen>/tip", "action": "Ink"},
        {"name": "", "path": "<Pen>/pressure", "action": "Pressure"}]}]})");
    pen->Enable();
    input->PenInput({30, 40}, true, 0.75f);
    ASSERT_NE(input->pen(), nullptr);
    ExpectNear(pen->FindAction("Draw/Point")->ReadValue<Vec2>(), {30, 40});
    EXPECT_TRUE(pen->FindAction("Draw/Ink")->IsPressed());
    EXPECT_FLOAT_EQ(pen->FindAction("Draw/Pressure")->ReadValue<float>(), 0.75f);
    EXPECT_TRUE(input->pen()->isPressed());
    input->PenInput({31, 40}, false);
    EXPECT_FALSE(pen->FindAction("Draw/Ink")->IsPressed());
    EXPECT_FLOAT_EQ(pen->FindAction("Draw/Pressure")->ReadValue<float>(), 0.0f);
}

TEST_F(InputFixture, OneDimensionalCompositesAndDigitalModes) {
    // The json delimiter is needed because the text contains )" after mode=0, which would end a
    // plain raw string.
    auto a = InputActionAsset::FromJson(R"json({"name": "Axes", "maps": [{"name": "M", "actions": [
        {"name": "Throttle", "type": "Value", "expectedControlType": "Axis"},
        {"name": "Analog", "type": "Value", "expectedControlType": "Vector2"}], "bindings": [
        {"name": "T", "path": "1DAxis", "action": "Throttle", "isComposite": true},
        {"name": "negative", "path": "<Keyboard>/q", "action": "Throttle", "isPartOfComposite": true},
        {"name": "positive", "path": "<Keyboard>/e", "action": "Throttle", "isPartOfComposite": true},
        {"name": "A", "path": "2DVector(mode=0)", "action": "Analog", "isComposite": true},
        {"name": "up", "path": "<Gamepad>/leftTrigger", "action": "Analog", "isPartOfComposite": true},
        {"name": "right", "path": "<Gamepad>/rightTrigger", "action": "Analog", "isPartOfComposite": true}]}]})json");
    a->Enable();
    InputAction* throttle = a->FindAction("Throttle");
    input->SetKey("q", true);
    EXPECT_FLOAT_EQ(throttle->ReadValue<float>(), -1.0f);
    input->SetKey("e", true);
    EXPECT_FLOAT_EQ(throttle->ReadValue<float>(), 0.0f);
    input->SetKey("q", false);
    EXPECT_FLOAT_EQ(throttle->ReadValue<float>(), 1.0f);

    Gamepad& pad = input->EnsureGamepad();
    pad.SetTrigger("leftTrigger", 0.3f);
    // The triggers feed up and right, so 0.3 becomes y and 0.4 becomes x; normalised they would be
    // (0.8, 0.6). The composite has no left or down part, and those sides count as 0.
    pad.SetTrigger("rightTrigger", 0.4f);
    ExpectNear(a->FindAction("Analog")->ReadValue<Vec2>(), {0.4f, 0.3f});  // analog: as read, not normalised
}

}  // namespace
