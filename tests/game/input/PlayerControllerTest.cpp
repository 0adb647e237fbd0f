/*
 * Pins down the input configuration that the PlayerController wrapper builds, then drives it with
 * simulated devices. The first tests compare maps, actions, schemes and bindings with expected
 * tables, where order counts as well as content. The later ones enable a map, feed keys, touches
 * or a stick to the current input system and read Move directly, without running an engine frame.
 * The last ones cover disposal and the subscribing of callback receivers.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Vector.h"
#include "engine/input/InputError.h"
#include "engine/input/InputSystem.h"
#include "game/input/PlayerController.h"

using namespace engine;

namespace {

// The engine is declared before the controls, so it exists when they are constructed and is still
// alive when they are destroyed. Each test gets a fresh pair, so nothing enabled or subscribed in
// one test reaches the next.
class PlayerControllerTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    InputSystem& Input() { return *InputSystem::Current(); }
    Vec2 Move() { return controls.Player().Move().ReadValue<Vec2>(); }

    Engine engine;
    PlayerController controls;
};

// Counts calls to OnMove whatever the phase, since a receiver is subscribed to started, performed
// and canceled alike. The empty overrides are there because the interface has to be implemented in
// full.
struct Counter : PlayerController::IPlayerActions {
    int moves = 0;
    void OnMove(const CallbackContext&) override { ++moves; }
    void OnLook(const CallbackContext&) override {}
    void OnFire(const CallbackContext&) override {}
};

}  // namespace

TEST_F(PlayerControllerTest, ConfigurationHoldsTheMapsActionsBindingsAndSchemes) {
    InputActionAsset& asset = controls.asset();
    EXPECT_EQ(asset.name, "PlayerController");
    auto maps = asset.actionMaps();
    // An ASSERT, because the lines below index both maps and would read out of range if one were
    // absent.
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0]->name(), "Player");
    EXPECT_EQ(maps[1]->name(), "UI");
    // A composite's head and its parts count as separate bindings: Move has 1 + 9 + 1 + 1 = 12,
    // Look 3 and Fire 5, which makes 20.
    EXPECT_EQ(maps[0]->bindings().size(), 20u);
    EXPECT_EQ(maps[1]->bindings().size(), 38u);

    struct ActionRow {
        const char* name;
        InputActionType type;
        const char* controlType;
        bool initialStateCheck;
    };
    using T = InputActionType;
    // Rows follow the enumeration order, the Player map's three actions and then the UI map's ten,
    // because the loop below pairs them by index.
    const ActionRow rows[] = {
        {"Move", T::Value, "Vector2", true},
        {"Look", T::Value, "Vector2", true},
        {"Fire", T::Button, "Button", false},
        {"Navigate", T::PassThrough, "Vector2", false},
        {"Submit", T::Button, "Button", false},
        {"Cancel", T::Button, "Button", false},
        {"Point", T::PassThrough, "Vector2", true},
        {"Click", T::PassThrough, "Button", true},
        {"ScrollWheel", T::PassThrough, "Vector2", false},
        {"MiddleClick", T::PassThrough, "Button", false},
        {"RightClick", T::PassThrough, "Button", false},
        {"TrackedDevicePosition", T::PassThrough, "Vector3", false},
        {"TrackedDeviceOrientation", T::PassThrough, "Quaternion", false},
    };
    std::vector<InputAction*> actions = controls.GetEnumerator();
    ASSERT_EQ(actions.size(), 13u);
    for (size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i]->name(), rows[i].name);
        EXPECT_EQ(actions[i]->type(), rows[i].type) << rows[i].name;
        EXPECT_EQ(actions[i]->expectedControlType, rows[i].controlType) << rows[i].name;
        EXPECT_EQ(actions[i]->initialStateCheck, rows[i].initialStateCheck) << rows[i].name;
        EXPECT_TRUE(controls.Contains(actions[i]));
        // Indexes 0 to 2 belong to the Player map and 3 to 12 to the UI map; a new Player action
        // would move this boundary.
        EXPECT_EQ(actions[i]->actionMap(), maps[i < 3 ? 0 : 1]) << rows[i].name;
    }

    const std::vector<std::pair<std::string, std::vector<std::string>>> schemes = {
        {"Keyboard&Mouse", {"<Keyboard>", "<Mouse>"}}, {"Gamepad", {"<Gamepad>"}}, {"Touch", {"<Touchscreen>"}},
        {"Joystick", {"<Joystick>"}}, {"XR", {"<XRController>"}}};
    ASSERT_EQ(controls.controlSchemes().size(), schemes.size());
    for (size_t i = 0; i < schemes.size(); ++i) {
        const InputControlScheme& s = controls.controlSchemes()[i];
        EXPECT_EQ(s.name, schemes[i].first);
        EXPECT_EQ(s.bindingGroup, schemes[i].first);
        ASSERT_EQ(s.devices.size(), schemes[i].second.size());
        for (size_t d = 0; d < s.devices.size(); ++d) {
            EXPECT_EQ(s.devices[d].devicePath, schemes[i].second[d]);
            EXPECT_FALSE(s.devices[d].isOptional);
            EXPECT_FALSE(s.devices[d].isOR);
        }
    }
    EXPECT_EQ(controls.KeyboardMouseScheme().name, "Keyboard&Mouse");
    EXPECT_EQ(controls.GamepadScheme().name, "Gamepad");
    EXPECT_EQ(controls.TouchScheme().name, "Touch");
    EXPECT_EQ(controls.JoystickScheme().name, "Joystick");
    EXPECT_EQ(controls.XRScheme().name, "XR");
}

namespace {

/// One stored binding object: a plain binding, a composite head or one of its parts.
struct BindingRow {
    // For a composite head, name is the composite's own name and path holds its kind, such as
    // "Dpad"; for a part, name is the direction. Plain bindings leave name empty.
    std::string action, name, path, groups;
    bool isComposite = false, isPartOfComposite = false;
};

void Plain(std::vector<BindingRow>& rows, const char* action, const char* path, const char* groups) {
    rows.push_back({action, "", path, groups});
}
/// A composite head followed by its parts ({part name, path}), each part in `groups`.
void Composite(std::vector<BindingRow>& rows, const char* action, const char* name, const char* kind,
               const std::vector<std::pair<const char*, const char*>>& parts, const char* groups) {
    // The head carries no groups; these sit on the parts, which must follow directly after it in
    // the list.
    rows.push_back({action, name, kind, "", true, false});
    for (auto& [part, path] : parts) rows.push_back({action, part, path, groups, false, true});
}

// Two keys per direction, so a composite can list the same part name more than once. Both keyboard
// composites, Move's "WASD" and Navigate's "Keyboard", share this list in this order.
const std::vector<std::pair<const char*, const char*>> kKeys = {
    {"up", "<Keyboard>/w"},   {"up", "<Keyboard>/upArrow"},   {"down", "<Keyboard>/s"},  {"down", "<Keyboard>/downArrow"},
    {"left", "<Keyboard>/a"}, {"left", "<Keyboard>/leftArrow"}, {"right", "<Keyboard>/d"}, {"right", "<Keyboard>/rightArrow"}};

std::vector<BindingRow> PlayerRows() {
    std::vector<BindingRow> r;
    // Group strings are compared exactly, so the leading semicolon is part of the expected value:
    // ";Gamepad" here, but plain "XR" and "Joystick" further down.
    Plain(r, "Move", "<Gamepad>/leftStick", ";Gamepad");
    Composite(r, "Move", "WASD", "Dpad", kKeys, ";Keyboard&Mouse");
    Plain(r, "Move", "<XRController>/{Primary2DAxis}", "XR");
    Plain(r, "Move", "<Joystick>/stick", "Joystick");
    Plain(r, "Look", "<Gamepad>/rightStick", ";Gamepad");
    Plain(r, "Look", "<Pointer>/delta", ";Keyboard&Mouse;Touch");
    Plain(r, "Look", "<Joystick>/{Hatswitch}", "Joystick");
    Plain(r, "Fire", "<Gamepad>/rightTrigger", ";Gamepad");
    Plain(r, "Fire", "<Mouse>/leftButton", ";Keyboard&Mouse");
    Plain(r, "Fire", "<Touchscreen>/primaryTouch/tap", ";Touch");
    Plain(r, "Fire", "<Joystick>/trigger", "Joystick");
    Plain(r, "Fire", "<XRController>/{PrimaryAction}", "XR");
    return r;
}

std::vector<BindingRow> UiRows() {
    const char* all = "Keyboard&Mouse;Gamepad;Touch;Joystick;XR";
    std::vector<BindingRow> r;
    // Both sticks feed one composite, two paths per direction, giving 1 + 8 = 9 rows. With the
    // d-pad row, the joystick's 1 + 4 and the keyboard's 1 + 8, Navigate takes 24 of the map's 38.
    Composite(r, "Navigate", "Gamepad", "2DVector",
              {{"up", "<Gamepad>/leftStick/up"}, {"up", "<Gamepad>/rightStick/up"},
               {"down", "<Gamepad>/leftStick/down"}, {"down", "<Gamepad>/rightStick/down"},
               {"left", "<Gamepad>/leftStick/left"}, {"left", "<Gamepad>/rightStick/left"},
               {"right", "<Gamepad>/leftStick/right"}, {"right", "<Gamepad>/rightStick/right"}},
              ";Gamepad");
    Plain(r, "Navigate", "<Gamepad>/dpad", ";Gamepad");
    Composite(r, "Navigate", "Joystick", "2DVector",
              {{"up", "<Joystick>/stick/up"}, {"down", "<Joystick>/stick/down"},
               {"left", "<Joystick>/stick/left"}, {"right", "<Joystick>/stick/right"}},
              "Joystick");
    // Same keys as Move's composite, but the kind is "2DVector" and the group string has no
    // leading semicolon.
    Composite(r, "Navigate", "Keyboard", "2DVector", kKeys, "Keyboard&Mouse");
    Plain(r, "Submit", "*/{Submit}", all);
    Plain(r, "Cancel", "*/{Cancel}", all);
    Plain(r, "Point", "<Mouse>/position", "Keyboard&Mouse");
    Plain(r, "Point", "<Pen>/position", "Keyboard&Mouse");
    Plain(r, "Point", "<Touchscreen>/touch*/position", "Touch");
    Plain(r, "Click", "<Mouse>/leftButton", ";Keyboard&Mouse");
    Plain(r, "Click", "<Pen>/tip", ";Keyboard&Mouse");
    Plain(r, "Click", "<Touchscreen>/touch*/press", "Touch");
    Plain(r, "Click", "<XRController>/trigger", "XR");
    Plain(r, "ScrollWheel", "<Mouse>/scroll", ";Keyboard&Mouse");
    Plain(r, "MiddleClick", "<Mouse>/middleButton", ";Keyboard&Mouse");
    Plain(r, "RightClick", "<Mouse>/rightButton", ";Keyboard&Mouse");
    Plain(r, "TrackedDevicePosition", "<XRController>/devicePosition", "XR");
    Plain(r, "TrackedDeviceOrientation", "<XRController>/deviceRotation", "XR");
    return r;
}

}  // namespace

TEST_F(PlayerControllerTest, EveryBindingRowAsStored) {
    auto maps = controls.asset().actionMaps();
    ASSERT_EQ(maps.size(), 2u);
    const std::vector<BindingRow> expected[2] = {PlayerRows(), UiRows()};
    for (size_t m = 0; m < 2; ++m) {
        SCOPED_TRACE(maps[m]->name());
        const auto& bindings = maps[m]->bindings();
        // Has to stop the test on a mismatch, since the loop uses one index for both lists.
        ASSERT_EQ(bindings.size(), expected[m].size());
        for (size_t i = 0; i < bindings.size(); ++i) {
            const InputBinding& b = bindings[i];
            const BindingRow& e = expected[m][i];
            // Adds index and expected path to any failure below; many rows share an action and
            // name, so those alone would not identify the row.
            SCOPED_TRACE(testing::Message() << "binding " << i << " " << e.path);
            EXPECT_EQ(b.action, e.action);
            EXPECT_EQ(b.name, e.name);
            EXPECT_EQ(b.path, e.path);
            EXPECT_EQ(b.groups, e.groups);
            EXPECT_EQ(b.isComposite, e.isComposite);
            EXPECT_EQ(b.isPartOfComposite, e.isPartOfComposite);
            EXPECT_EQ(b.interactions, "");
            EXPECT_EQ(b.processors, "");
        }
    }
}

TEST_F(PlayerControllerTest, SeventyThreeDistinctVersionFourIdentifiers) {
    std::vector<std::string> ids;
    for (InputActionMap* m : controls.asset().actionMaps()) {
        ids.push_back(m->id);
        for (InputAction* a : m->actions()) ids.push_back(a->id);
        for (const InputBinding& b : m->bindings()) ids.push_back(b.id);
    }
    // 2 maps + 13 actions + 20 + 38 bindings = 73. Adding or removing any of these changes the
    // total here and in the next check.
    EXPECT_EQ(ids.size(), 73u);
    // A set drops duplicates, so an identifier used twice, even by a map and a binding, makes it
    // smaller than 73.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 73u);
    // The third group must start with 4, the version digit, and the fourth with 8, 9, a or b, the
    // variant. Only lowercase hex digits match.
    const std::regex v4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (const std::string& id : ids) EXPECT_TRUE(std::regex_match(id, v4)) << id;
}

TEST_F(PlayerControllerTest, MoveHasNoTouchBinding) {
    for (const InputBinding& b : controls.Player().Move().bindings()) {
        EXPECT_FALSE(b.InGroup("Touch")) << b.path;
        // Checks the path as well as the group, so a touchscreen binding filed under another group
        // is also caught.
        EXPECT_EQ(b.path.find("Touchscreen"), std::string::npos) << b.path;
    }
    InputAction* action = nullptr;
    // The result is the binding's index within its action, here 0 as the stick is Move's first
    // binding; the action itself comes back through the pointer.
    EXPECT_EQ(controls.FindBinding(InputBinding::MaskByPath("<Gamepad>/leftStick"), &action), 0);
    EXPECT_EQ(action, &controls.Player().Move());
}

TEST_F(PlayerControllerTest, ConstructionEnablesNothingAndEachWrapperOwnsItsConfiguration) {
    EXPECT_FALSE(controls.Player().enabled());
    EXPECT_FALSE(controls.UI().enabled());
    // A second wrapper alive at the same time shows that enabling a map on one leaves the other's
    // untouched.
    PlayerController other;
    EXPECT_NE(&other.asset(), &controls.asset());
    controls.Player().Enable();
    // Player() is called afresh here, so the enabled state must live in the map behind the view,
    // not in the view used to enable it.
    EXPECT_TRUE(controls.Player().enabled());
    EXPECT_FALSE(controls.UI().enabled());
    EXPECT_FALSE(other.Player().enabled());
    controls.Disable();
    EXPECT_FALSE(controls.Player().enabled());
    EXPECT_EQ(controls.FindAction("Player/Fire"), &controls.Player().Fire());
    // An unknown name gives null by default; passing true as the second argument turns the same
    // miss into an InputError.
    EXPECT_EQ(controls.FindAction("Nope"), nullptr);
    EXPECT_THROW(controls.FindAction("Nope", true), InputError);
}

TEST_F(PlayerControllerTest, KeysFeedMoveThroughTheComposite) {
    controls.Player().Enable();
    struct Case {
        const char* key;
        Vec2 move;
    };
    const Case cases[] = {
        {"w", {0, 1}},         {"upArrow", {0, 1}},     {"s", {0, -1}},        {"downArrow", {0, -1}},
        {"a", {-1, 0}},        {"leftArrow", {-1, 0}}, {"d", {1, 0}},         {"rightArrow", {1, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Input().SetKey(c.key, true)) << c.key;
        EXPECT_EQ(Move(), c.move) << c.key;
        // Released before the next case, since keys of one composite combine: a "w" still held
        // would disturb the value expected for "s". The read after it also shows that Move falls
        // back to zero.
        Input().SetKey(c.key, false);
        EXPECT_EQ(Move(), Vec2(0, 0)) << c.key;
    }
}

TEST_F(PlayerControllerTest, TouchAloneLeavesMoveAtRest) {
    // Enables both maps, so the actions that do have touch bindings, such as Look, Fire and Point,
    // are live while Move must stay at zero.
    controls.Enable();
    Input().Touch(1, TouchPhase::Began, {100, 100});
    Input().Touch(1, TouchPhase::Moved, {300, 250});
    EXPECT_EQ(Move(), Vec2(0, 0));
    Input().Touch(1, TouchPhase::Ended, {300, 250});
    EXPECT_EQ(Move(), Vec2(0, 0));
}

TEST_F(PlayerControllerTest, GamepadStickFeedsMove) {
    controls.Player().Enable();
    Input().SetStick({0.6f, -0.8f});
    Vec2 v = Move();
    // The raw stick has length 1 (0.36 + 0.64), yet the test asks only for the direction and a
    // rough size, so a small adjustment of the raw value on its way to the action would still
    // pass.
    EXPECT_GT(v.x, 0.5f);
    EXPECT_LT(v.y, -0.7f);
}

TEST_F(PlayerControllerTest, DisposeDestroysTheConfiguration) {
    // Taken before Dispose, because this reference is how the test sees the asset go: it tests
    // false once the asset is destroyed.
    Ref<InputActionAsset> asset(&controls.asset());
    controls.Player().Enable();
    controls.Dispose();
    EXPECT_FALSE(asset);
    Input().SetKey("d", true);
    // Reading Move after Dispose must still be possible and give zero, even with a bound key held
    // down.
    EXPECT_EQ(Move(), Vec2(0, 0));
}

TEST_F(PlayerControllerTest, ReceiversAreSubscribedOnceAndRemovedOnlyWhenRegistered) {
    auto player = controls.Player();
    InputAction& move = player.Move();
    Counter a, b;
    // A null receiver is ignored instead of being subscribed.
    player.AddCallbacks(nullptr);
    EXPECT_EQ(move.started.size(), 0u);
    player.AddCallbacks(&a);
    // Adding the same receiver again changes nothing; a second subscription would deliver every
    // event to it twice.
    player.AddCallbacks(&a);
    EXPECT_EQ(move.started.size(), 1u);
    EXPECT_EQ(move.performed.size(), 1u);
    EXPECT_EQ(move.canceled.size(), 1u);
    EXPECT_EQ(player.Fire().canceled.size(), 1u);

    // Removing a receiver that was not added must leave the registered one's subscriptions in
    // place.
    player.RemoveCallbacks(&b);  // not registered
    EXPECT_EQ(move.started.size(), 1u);

    // SetCallbacks replaces whatever is registered, so naming the current receiver leaves one
    // subscription, not two or none.
    player.SetCallbacks(&a);  // already registered: still once
    EXPECT_EQ(move.performed.size(), 1u);
    player.AddCallbacks(&b);
    EXPECT_EQ(move.performed.size(), 2u);

    player.Enable();
    // The callbacks run inside SetKey itself; no frame is stepped before the counts are read.
    Input().SetKey("w", true);
    Input().SetKey("w", false);
    EXPECT_GT(a.moves, 0);
    // Equality is what matters, as both receivers joined before the first event; the exact number
    // of phases reported is left open.
    EXPECT_EQ(a.moves, b.moves);

    player.RemoveCallbacks(&a);
    EXPECT_FALSE(move.started.HasKey(&a));
    EXPECT_TRUE(move.started.HasKey(&b));
    // Null here means nobody: it removes the remaining receiver b, so no subscription points at a
    // or b when these locals go out of scope.
    player.SetCallbacks(nullptr);
    EXPECT_EQ(move.started.size(), 0u);
    EXPECT_EQ(player.Look().performed.size(), 0u);
}

TEST_F(PlayerControllerTest, UiViewCoversItsTenActions) {
    // Local to the test and without state, as the test counts subscriptions and not calls.
    struct UiCounter : PlayerController::IUIActions {
        void OnNavigate(const CallbackContext&) override {}
        void OnSubmit(const CallbackContext&) override {}
        void OnCancel(const CallbackContext&) override {}
        void OnPoint(const CallbackContext&) override {}
        void OnClick(const CallbackContext&) override {}
        void OnScrollWheel(const CallbackContext&) override {}
        void OnMiddleClick(const CallbackContext&) override {}
        void OnRightClick(const CallbackContext&) override {}
        void OnTrackedDevicePosition(const CallbackContext&) override {}
        void OnTrackedDeviceOrientation(const CallbackContext&) override {}
    } receiver;
    auto ui = controls.UI();
    ui.AddCallbacks(&receiver);
    // Walking the map's own action list, rather than naming the ten, makes an action that
    // AddCallbacks skips show up by name.
    for (InputAction* a : ui.Get().actions()) EXPECT_EQ(a->started.size(), 1u) << a->name();
    // Must come before the end of the test body, where the receiver is destroyed while the
    // fixture's controls live on.
    ui.RemoveCallbacks(&receiver);
    for (InputAction* a : ui.Get().actions()) EXPECT_EQ(a->performed.size(), 0u) << a->name();
}
