/*
 * Checks how control path text is parsed and which devices and controls it then names. A table
 * drives the matching: each row picks a real control from a fresh set of devices, parses a pattern
 * and compares the answer with the expected one. The separate tests cover what a single yes or no
 * cannot show: paths that stop at the device, searches that return several controls in order, and
 * the errors for malformed text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/input/ControlPath.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Pen.h"
#include "engine/input/Touchscreen.h"

using namespace engine;

namespace {

struct Devices {
    Keyboard keyboard;
    Mouse mouse;
    Gamepad gamepad;
    Joystick joystick;
    Touchscreen touchscreen;
    Pen pen;

    // Any name but the five tested here gives the pen, so a table row with a misspelt device would
    // search the pen for its control.
    InputDevice& ByName(const std::string& n) {
        if (n == "Keyboard") return keyboard;
        if (n == "Mouse") return mouse;
        if (n == "Gamepad") return gamepad;
        if (n == "Joystick") return joystick;
        if (n == "Touchscreen") return touchscreen;
        return pen;
    }
};

// device and control pick the real control to test, while path is the pattern held against it; the
// two need not agree, and several rows with matches false name different devices.
struct PathCase {
    const char* path;
    const char* device;
    const char* control;
    bool matches;
};

class PathMatch : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathMatch, NamesTheControlOrNot) {
    const PathCase& c = GetParam();
    Devices d;
    InputControl* control = d.ByName(c.device).FindControl(c.control);
    // Stops the row before the null pointer is used below, and tells a wrong control name in the
    // table apart from a wrong match.
    ASSERT_NE(control, nullptr) << c.device << " has no " << c.control;
    EXPECT_EQ(ControlPath::Parse(c.path).Matches(*control), c.matches) << c.path << " vs " << control->Path();
}

// Some rows fix rules that are easy to miss. Letter case is ignored, so W finds w, and a finds
// buttonSouth, a second name for the same control. The Button layout in the control place reaches
// leftStick/up as well as buttonSouth, but a path to leftStick/up does not match its parent
// leftStick. In touch* the text before the star must start the name, so primaryTouch is left out.
INSTANTIATE_TEST_SUITE_P(
    Table, PathMatch,
    ::testing::Values(
        // layout and control name
        PathCase{"<Keyboard>/w", "Keyboard", "w", true}, PathCase{"<Keyboard>/W", "Keyboard", "w", true},
        PathCase{"<Keyboard>/upArrow", "Keyboard", "upArrow", true}, PathCase{"<Keyboard>/w", "Keyboard", "s", false},
        PathCase{"<Gamepad>/w", "Keyboard", "w", false}, PathCase{"<Keyboard>/1", "Keyboard", "1", true},
        PathCase{"<Mouse>/leftButton", "Mouse", "leftButton", true}, PathCase{"<Mouse>/leftButton", "Pen", "tip", false},
        PathCase{"<Pen>/tip", "Pen", "tip", true}, PathCase{"<Joystick>/stick", "Joystick", "stick", true},
        PathCase{"<Joystick>/trigger", "Joystick", "trigger", true},
        PathCase{"<Gamepad>/rightTrigger", "Gamepad", "rightTrigger", true},
        PathCase{"<Gamepad>/a", "Gamepad", "buttonSouth", true},
        // device by name, absolute paths
        PathCase{"Gamepad/leftStick", "Gamepad", "leftStick", true}, PathCase{"/Keyboard/w", "Keyboard", "w", true},
        PathCase{"Mouse/leftButton", "Pen", "tip", false},
        // nested controls
        PathCase{"<Gamepad>/leftStick", "Gamepad", "leftStick", true},
        PathCase{"<Gamepad>/leftStick/up", "Gamepad", "leftStick/up", true},
        PathCase{"<Gamepad>/leftStick/up", "Gamepad", "rightStick/up", false},
        PathCase{"<Gamepad>/leftStick/up", "Gamepad", "leftStick", false},
        PathCase{"<Joystick>/stick/left", "Joystick", "stick/left", true},
        PathCase{"<Touchscreen>/primaryTouch/tap", "Touchscreen", "primaryTouch/tap", true},
        // base layouts: a pointer is a mouse, pen or touch screen
        PathCase{"<Pointer>/delta", "Mouse", "delta", true}, PathCase{"<Pointer>/delta", "Pen", "delta", true},
        PathCase{"<Pointer>/delta", "Touchscreen", "delta", true}, PathCase{"<Pointer>/w", "Keyboard", "w", false},
        // control layouts, at any depth
        PathCase{"<Gamepad>/<Button>", "Gamepad", "buttonSouth", true},
        PathCase{"<Gamepad>/<Button>", "Gamepad", "leftStick/up", true},
        PathCase{"<Gamepad>/<Button>", "Gamepad", "leftStick", false},
        PathCase{"<Keyboard>/<Button>", "Keyboard", "space", true},
        // usages
        PathCase{"*/{Submit}", "Keyboard", "enter", true}, PathCase{"*/{Submit}", "Gamepad", "buttonSouth", true},
        PathCase{"*/{Submit}", "Joystick", "trigger", true}, PathCase{"*/{Submit}", "Keyboard", "space", false},
        PathCase{"*/{Cancel}", "Keyboard", "escape", true}, PathCase{"*/{Cancel}", "Gamepad", "buttonSouth", false},
        PathCase{"{Cancel}", "Gamepad", "buttonEast", true}, PathCase{"{Cancel}", "Keyboard", "escape", true},
        PathCase{"<Gamepad>/{Primary2DAxis}", "Gamepad", "leftStick", true},
        PathCase{"<Gamepad>/{Primary2DAxis}", "Gamepad", "rightStick", false},
        PathCase{"<Joystick>/{Hatswitch}", "Joystick", "hat", true},
        PathCase{"<Mouse>/{Point}", "Mouse", "position", true},
        // XR paths parse and match nothing here
        PathCase{"<XRController>{Primary2DAxis}", "Gamepad", "leftStick", false},
        PathCase{"<XRController>/{Primary2DAxis}", "Joystick", "stick", false},
        PathCase{"<XRController>/trigger", "Joystick", "trigger", false},
        // wildcards
        PathCase{"<Touchscreen>/touch*/position", "Touchscreen", "touch3/position", true},
        PathCase{"<Touchscreen>/touch*/position", "Touchscreen", "touch0/position", true},
        PathCase{"<Touchscreen>/touch*/position", "Touchscreen", "primaryTouch/position", false},
        PathCase{"*/leftStick", "Gamepad", "leftStick", true}, PathCase{"*/w", "Keyboard", "w", true},
        PathCase{"<Gamepad>/*Stick", "Gamepad", "rightStick", true},
        PathCase{"*/", "Keyboard", "w", false}, PathCase{"<Keyboard>", "Keyboard", "w", false}));

TEST(ControlPath, DevicePathsNameDevicesOnly) {
    Devices d;
    EXPECT_TRUE(ControlPath::Parse("<Keyboard>").MatchesDevice(d.keyboard));
    EXPECT_FALSE(ControlPath::Parse("<Keyboard>").MatchesDevice(d.mouse));
    // With nothing after the slash the star names whole devices, so it fits the gamepad here, yet
    // the search of the keyboard below collects no controls.
    EXPECT_TRUE(ControlPath::Parse("*/").MatchesDevice(d.gamepad));
    EXPECT_TRUE(ControlPath::Parse("<Pointer>").MatchesDevice(d.touchscreen));
    EXPECT_FALSE(ControlPath::Parse("<XRController>").MatchesDevice(d.gamepad));
    std::vector<InputControl*> found;
    ControlPath::Parse("*/").FindControls(d.keyboard, found);
    EXPECT_TRUE(found.empty());
}

TEST(ControlPath, WildcardFindsEveryTouch) {
    Devices d;
    std::vector<InputControl*> found;
    ControlPath::Parse("<Touchscreen>/touch*/position").FindControls(d.touchscreen, found);
    // A fatal check, since front and back may not be called on an empty vector. The two ends then
    // show that results come in touch order, 0 first and 9 last.
    ASSERT_EQ(found.size(), static_cast<size_t>(Touchscreen::kTouchCount));
    EXPECT_EQ(found.front()->Path(), "/Touchscreen/touch0/position");
    EXPECT_EQ(found.back()->Path(), "/Touchscreen/touch9/position");
}

TEST(ControlPath, MalformedPathsAreRejectedWithTheProblem) {
    for (const char* bad : {"<Keyboard/w", "<Keyboard>//w", "{Submit", "<>/w", "<Gamepad>/leftStick}"}) {
        try {
            ControlPath::Parse(bad);
            // Reached only when Parse did not throw. ADD_FAILURE records the failure and goes on,
            // so the remaining bad paths are still tried.
            ADD_FAILURE() << bad << " parsed";
        } catch (const std::invalid_argument& e) {
            // The message has to contain the rejected text itself; the wording around it is left
            // free.
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(ControlPath::Parse("").empty());
}

}  // namespace
