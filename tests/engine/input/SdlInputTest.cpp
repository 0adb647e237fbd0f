/*
 * Feeds SDL events to the input system and checks the devices and actions they change. Keyboard,
 * mouse and finger events are filled in by hand and passed to HandleSdlEvent, with the result read
 * right after the call and no engine frame in between. Controllers and joysticks are attached as
 * SDL virtual devices instead, so that SDL produces the events itself and Pump passes them on.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

using namespace engine;

namespace {

// Only the fields set here carry data; the rest of the event is zero. The key is given by
// scancode, its physical position, and not by the character it types.
SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(KeyboardScancodes, MapToTheKeyNamesOfControlPaths) {
    EXPECT_STREQ(Keyboard::KeyNameForScancode(SDL_SCANCODE_W), "w");
    EXPECT_STREQ(Keyboard::KeyNameForScancode(SDL_SCANCODE_UP), "upArrow");
    EXPECT_STREQ(Keyboard::KeyNameForScancode(SDL_SCANCODE_LEFT), "leftArrow");
    EXPECT_STREQ(Keyboard::KeyNameForScancode(SDL_SCANCODE_SPACE), "space");
    EXPECT_STREQ(Keyboard::KeyNameForScancode(SDL_SCANCODE_RETURN), "enter");
    EXPECT_STREQ(Keyboard::KeyNameForScancode(SDL_SCANCODE_ESCAPE), "escape");
    EXPECT_STREQ(Keyboard::KeyNameForScancode(SDL_SCANCODE_1), "1");
    EXPECT_STREQ(Keyboard::KeyNameForScancode(SDL_SCANCODE_LSHIFT), "leftShift");
    // A scancode without a name gives null rather than an empty string, so callers have to check
    // before using the result.
    EXPECT_EQ(Keyboard::KeyNameForScancode(SDL_SCANCODE_UNKNOWN), nullptr);
    // Every named key is a control of the keyboard.
    Keyboard keyboard;
    // Walks the whole scancode range, so a name added to the table without a matching keyboard
    // control fails here.
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        if (const char* name = Keyboard::KeyNameForScancode(code)) {
            EXPECT_NE(keyboard.FindControl(name), nullptr) << name;
        }
    }
}

TEST_F(InputFixture, SdlKeysFeedTheKeyboard) {
    input->HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    EXPECT_TRUE(input->keyboard().IsKeyDown("w"));
    EXPECT_TRUE(input->keyboard().IsKeyDown("anyKey"));
    EXPECT_EQ(move->ReadValue<Vec2>(), Vec2(0, 1));
    input->HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W, true));  // auto-repeat changes nothing
    input->HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    // W and the right arrow together make (1, 1), which is scaled to length 1, so x is 0.7071. It
    // also shows that letter keys and arrows combine in one action.
    EXPECT_NEAR(move->ReadValue<Vec2>().x, 0.7071f, 1e-4f);
    input->HandleSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_W));
    input->HandleSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    EXPECT_EQ(move->ReadValue<Vec2>(), Vec2(0, 0));
    EXPECT_FALSE(input->keyboard().IsKeyDown("anyKey"));
}

TEST_F(InputFixture, LosingFocusReleasesHeldKeysAndButtons) {
    input->HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
    // Set directly on the input system and not through SDL, so the release on focus loss has to
    // cover buttons from either source.
    input->SetMouseButton("leftButton", true);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Key-up events for held keys may go to another window once focus is lost, so without this
    // release A would stay down and Move would keep steering left.
    input->HandleSdlEvent(e);
    EXPECT_FALSE(input->keyboard().IsKeyDown("a"));
    EXPECT_FALSE(input->mouse().IsButtonDown("leftButton"));
    EXPECT_EQ(move->ReadValue<Vec2>(), Vec2(0, 0));
}

TEST_F(InputFixture, SdlMouseGivesScreenPositionsFromTheLowerLeft) {
    float height = input->ScreenSize().y;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 50;
    input->HandleSdlEvent(e);
    // SDL counts y downwards from the top edge, the engine upwards from the bottom, so 50 becomes
    // height - 50.
    EXPECT_EQ(input->mouse().position(), Vec2(100, height - 50));

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // A button event brings its own position. It differs from the last motion on purpose, to show
    // that the press moves the pointer as well.
    down.button.x = 120;
    down.button.y = 60;
    input->HandleSdlEvent(down);
    EXPECT_TRUE(input->mouse().IsButtonDown("leftButton"));
    EXPECT_TRUE(fire->IsPressed());
    EXPECT_EQ(input->mouse().position(), Vec2(120, height - 60));

    // Mouse events that SDL makes up from fingers are not the mouse.
    SDL_Event fake{};
    fake.type = SDL_MOUSEMOTION;
    fake.motion.which = SDL_TOUCH_MOUSEID;
    fake.motion.x = 5;
    fake.motion.y = 5;
    input->HandleSdlEvent(fake);
    EXPECT_EQ(input->mouse().position(), Vec2(120, height - 60));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only preciseY is set and the whole-step field y stays 0, so the scroll value has to come
    // from the precise one.
    wheel.wheel.preciseY = 2;
    input->HandleSdlEvent(wheel);
    EXPECT_EQ(input->mouse().scroll(), Vec2(0, 2));
}

TEST_F(InputFixture, SdlFingersFeedTheTouchscreen) {
    Vec2 size = input->ScreenSize();
    // There is no touchscreen until the first finger event arrives, so code that reads it must
    // allow for null.
    EXPECT_EQ(input->touchscreen(), nullptr);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 42;
    // SDL gives finger positions as fractions of the window with y downwards. A quarter from the
    // top is therefore 0.75 of the height from the bottom.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    e.tfinger.pressure = 1;
    input->HandleSdlEvent(e);
    ASSERT_NE(input->touchscreen(), nullptr);
    EXPECT_TRUE(input->touchscreen()->isPressed());
    EXPECT_EQ(input->touchscreen()->position(), Vec2(size.x * 0.5f, size.y * 0.75f));
    // The control reads 1 and not 42, so SDL's finger id is not what it shows.
    EXPECT_EQ(input->touchscreen()->FindControl("touch0/touchId")->ReadFloat(), 1.0f);
    // The event is reused with its ids unchanged, so the lift belongs to the finger that went
    // down.
    e.type = SDL_FINGERUP;
    input->HandleSdlEvent(e);
    EXPECT_FALSE(input->touchscreen()->isPressed());
}

TEST_F(InputFixture, ControllerEventsFromUnknownDevicesAreIgnored) {
    SDL_Event e{};
    // Full deflection to the right from an id that no device was opened under. If it were
    // accepted, Move would read (1, 0).
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 99;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = 32767;
    input->HandleSdlEvent(e);
    // Removal of an unknown device must be harmless too, and neither event may bring a gamepad
    // into being.
    e.type = SDL_JOYDEVICEREMOVED;
    e.jdevice.which = 99;
    input->HandleSdlEvent(e);
    EXPECT_EQ(input->gamepad(), nullptr);
    EXPECT_EQ(move->ReadValue<Vec2>(), Vec2(0, 0));
}

}  // namespace

namespace {

// SDL's own virtual joysticks go through the same device, hot-plug and event paths as hardware.
class SdlJoysticks : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // On a machine where the subsystem cannot start, the tests are skipped and not failed.
        // TearDown still runs after a skip, so started records whether there is anything to shut
        // down and keeps the init and quit calls paired.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
        started = true;
    }
    void TearDown() override {
        if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // Updates the joysticks, lets SDL queue the resulting events, then hands on the joystick and
    // controller events only. Other types stay in the queue. A test must call this after each
    // change to a virtual device, or the input system does not hear of it.
    void Pump() {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) > 0)
            input->HandleSdlEvent(e);
    }
    bool started = false;
};

TEST_F(SdlJoysticks, AGameControllerPlugsInSteersAndUnplugs) {
    SDL_VirtualJoystickDesc desc{};
    // SDL checks the version field and refuses a description in which it was left at zero.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    // Returns a device index, or a negative number on failure. Events identify a device by its
    // instance id instead, which is why the index is converted below.
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    Pump();
    ASSERT_NE(input->gamepad(), nullptr) << "the controller was not picked up";
    EXPECT_FALSE(input->gamepad()->isVirtual);

    // SDL finds a joystick by instance id only while it is open, so this relies on the input
    // system having opened the device during Pump.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Pump();
    ExpectNear(move->ReadValue<Vec2>(), {1, 0});
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL's up is negative
    Pump();
    ExpectNear(move->ReadValue<Vec2>(), {0, 1});
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Pump();
    EXPECT_TRUE(fire->IsPressed());

    // Unplugged with the stick and trigger still held. The removal has to reset both actions,
    // since no event for letting go will follow.
    SDL_JoystickDetachVirtual(index);
    Pump();
    EXPECT_EQ(input->gamepad(), nullptr);
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});
    EXPECT_FALSE(fire->IsPressed());
}

TEST_F(SdlJoysticks, APlainJoystickFeedsStickTriggerAndHat) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.nhats = 1;
    desc.name = "Test stick";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The plain joystick path can only be tested if SDL has no controller mapping for the device.
    // It is detached before the skip so that it does not linger into later tests.
    if (SDL_IsGameController(index)) {
        SDL_JoystickDetachVirtual(index);
        GTEST_SKIP() << "SDL maps this virtual stick as a game controller";
    }
    Pump();
    Joystick* stick = input->joystick();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->buttonCount(), 4);
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    // Axis 0 is left and right; its lowest value is a full push to the left.
    SDL_JoystickSetVirtualAxis(joystick, 0, -32768);
    Pump();
    ExpectNear(move->ReadValue<Vec2>(), {-1, 0});
    // The first button is reachable under the name "trigger" and not by its number.
    SDL_JoystickSetVirtualButton(joystick, 0, SDL_PRESSED);
    Pump();
    EXPECT_TRUE(stick->FindControl("trigger")->IsPressed());
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_UP | SDL_HAT_RIGHT);
    Pump();
    // Up and right together give a diagonal of length 1, 0.7071 on each axis, and not (1, 1).
    ExpectNear(stick->FindControl("hat")->ReadVec2(), {0.70710678f, 0.70710678f});
    SDL_JoystickDetachVirtual(index);
    Pump();
    EXPECT_EQ(input->joystick(), nullptr);
    // The axis was never returned to the middle, so the zero comes from the device going away.
    ExpectNear(move->ReadValue<Vec2>(), {0, 0});
}

}  // namespace
