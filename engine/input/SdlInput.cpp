/*
 * Translates SDL events into changes on the input system's devices. Start brings up controller
 * support and hooks the render system's events, and Handle sorts each event by type. sticks_ links
 * an SDL instance id to the open SDL handle and the engine device: the Open methods fill it, Find
 * looks it up for each controller or joystick event, and Close empties it. The handles are closed
 * here, while the devices belong to the input system.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Pen.h"
#include "engine/input/Touchscreen.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Sint16 reaches one step further down than up: -32768 / 32767 is slightly below -1, hence the
// clamp.
float Axis(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// Maps an SDL button to a Gamepad control name, where "dpad/up" names a part of the dpad. Null
// means the button has no control here, and Handle then ignores it.
const char* ControllerButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "buttonSouth";
        case SDL_CONTROLLER_BUTTON_B: return "buttonEast";
        case SDL_CONTROLLER_BUTTON_X: return "buttonWest";
        case SDL_CONTROLLER_BUTTON_Y: return "buttonNorth";
        case SDL_CONTROLLER_BUTTON_BACK: return "select";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftStickPress";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightStickPress";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad/up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad/down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad/left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad/right";
        default: return nullptr;
    }
}

const char* MouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return "leftButton";
        case SDL_BUTTON_RIGHT: return "rightButton";
        case SDL_BUTTON_MIDDLE: return "middleButton";
        case SDL_BUTTON_X1: return "backButton";
        case SDL_BUTTON_X2: return "forwardButton";
        default: return nullptr;
    }
}
}  // namespace

SdlInput::SdlInput(InputSystem& system) : system_(system) {}

// The render system may already be gone at shutdown (systems go in no fixed order), and no
// events are pumped after this: the handler is not unregistered.
SdlInput::~SdlInput() {
    // A controller's joystick handle came from the controller and goes with it, so only one of the
    // two is closed.
    for (auto& s : sticks_) {
        if (s.controller) SDL_GameControllerClose(s.controller);
        else if (s.joystick) SDL_JoystickClose(s.joystick);
    }
    // Pairs with a successful SDL_InitSubSystem; Start clears started_ when that call fails.
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::Start() {
    if (started_) return;
    started_ = true;
    // Failure is not fatal: the event handler is still added below, so keyboard, mouse and touch
    // keep working.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("Game controllers are not available: {0}", std::string(SDL_GetError()));
        started_ = false;
    }
    // The handler captures nothing and asks for the current system at each event. As it stays
    // registered, a captured this would dangle once this object is gone.
    if (auto* render = Engine::Get().GetSystem<RenderSystem>())
        handlerId_ = render->AddEventHandler([](const SDL_Event& e) {
            if (InputSystem* input = InputSystem::Current()) input->HandleSdlEvent(e);
        });
    // Devices present at start arrive as "added" events; a touch screen is known from the start.
    if (SDL_GetNumTouchDevices() > 0) {
        bool touch = false;
        for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
            SDL_TouchID id = SDL_GetTouchDevice(i);
            // SDL's mouse-made touch device and pens do not count, so neither of them alone
            // creates a touch screen.
            if (id != SDL_MOUSE_TOUCHID && !IsPenTouch(id)) touch = true;
        }
        if (touch) system_.EnsureTouchscreen();
    }
}

// The result points into sticks_ and is valid only until an entry is added or erased. Null for an
// instance that was never opened or is already closed.
SdlInput::Stick* SdlInput::Find(std::int32_t instance) {
    for (auto& s : sticks_)
        if (s.instance == instance) return &s;
    return nullptr;
}

// The index is SDL's position in the current device list and can shift as devices come and go; the
// instance id read below stays the same for the whole connection and is what later events carry.
void SdlInput::OpenController(int index) {
    SDL_GameController* c = SDL_GameControllerOpen(index);
    if (!c) {
        Log::Warning("Game controller {0} could not be opened: {1}", index, std::string(SDL_GetError()));
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (Find(id)) {
        SDL_GameControllerClose(c);  // already open (it reports both as joystick and as controller)
        return;
    }
    Gamepad& pad = system_.AddDevice<Gamepad>();
    const char* product = SDL_GameControllerName(c);
    Log::Info("Gamepad connected: {0} ({1})", pad.name(), std::string(product ? product : "unknown"));
    sticks_.push_back({id, c, SDL_GameControllerGetJoystick(c), &pad});
}

void SdlInput::OpenJoystick(int index) {
    // Without this test a recognised controller would appear twice, as a Gamepad and as a
    // Joystick.
    if (SDL_IsGameController(index)) return;  // comes as a game controller
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (!j) {
        Log::Warning("Joystick {0} could not be opened: {1}", index, std::string(SDL_GetError()));
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(j);
    if (Find(id)) {
        SDL_JoystickClose(j);
        return;
    }
    // SDL reports a negative count on error and 0 for a stick without buttons; the device still
    // gets its trigger.
    Joystick& stick = system_.AddDevice<Joystick>(std::max(1, SDL_JoystickNumButtons(j)));
    const char* product = SDL_JoystickName(j);
    Log::Info("Joystick connected: {0} ({1})", stick.name(), std::string(product ? product : "unknown"));
    // The null controller marks a plain joystick. Handle tests it before casting the device to
    // Gamepad or Joystick, so the two must always agree.
    sticks_.push_back({id, nullptr, j, &stick});
}

void SdlInput::Close(std::int32_t instance) {
    auto it = std::find_if(sticks_.begin(), sticks_.end(), [&](const Stick& s) { return s.instance == instance; });
    // Unplugging a game controller raises both a controller and a joystick removal; the second
    // finds no entry and ends here.
    if (it == sticks_.end()) return;
    // Copied because erase invalidates the iterator. The entry goes first, so Find can no longer
    // return the device while it is being removed, and the name is logged before RemoveDevice
    // frees it.
    Stick s = *it;
    sticks_.erase(it);
    Log::Info("{0} disconnected: {1}", std::string(s.controller ? "Gamepad" : "Joystick"), s.device->name());
    system_.RemoveDevice(*s.device);
    if (s.controller) SDL_GameControllerClose(s.controller);
    else if (s.joystick) SDL_JoystickClose(s.joystick);
}

// Decides by the device name, ignoring case, and remembers the answer per touch id, so the list is
// searched only for the first event of a device. A device without a name, or one not listed,
// counts as a finger device.
bool SdlInput::IsPenTouch(std::int64_t touchId) {
    auto it = penTouch_.find(touchId);
    if (it != penTouch_.end()) return it->second;
    bool pen = false;
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        if (SDL_GetTouchDevice(i) != touchId) continue;
        const char* n = SDL_GetTouchName(i);
        std::string name = n ? n : "";
        // The unsigned char parameter matters: tolower is undefined for the negative values a
        // plain char can hold.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        pen = name.find("pen") != std::string::npos || name.find("stylus") != std::string::npos;
    }
    penTouch_[touchId] = pen;
    return pen;
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat of a held key is no change of state.
            if (e.key.repeat) break;
            if (const char* key = Keyboard::KeyNameForScancode(e.key.keysym.scancode))
                system_.keyboard().SetKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, reported as a touch
            system_.mouse().MoveTo(system_.WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Moves the pointer before the button changes, so whatever reacts to the press sees
            // the position of the click.
            system_.mouse().MoveTo(system_.WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            if (const char* b = MouseButton(e.button.button))
                system_.mouse().SetButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With flipped ("natural") scrolling SDL reports the opposite sign; undoing it turns a
            // y of -1 into 1, the same as a normal wheel.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            system_.mouse().AddScroll(Vec2{e.wheel.preciseX, e.wheel.preciseY} * sign);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, reported as a touch
            Vec2 size = system_.ScreenSize();
            // Finger positions are fractions of the window with y downwards. On a 1920 by 1080
            // screen, (0.25, 0.1) becomes (480, 972).
            Vec2 p{e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
            if (IsPenTouch(e.tfinger.touchId)) {
                // Down and motion both mean the tip touches; only the up event lifts it.
                system_.PenInput(p, e.type != SDL_FINGERUP, e.tfinger.pressure);
            } else {
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                system_.Touch(e.tfinger.fingerId, phase, p, e.tfinger.pressure);
            }
            break;
        }
        // For the added events, which is a device index; for the removed events it is an instance
        // id. The Open methods and Close each expect their own kind.
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); break;
        case SDL_JOYDEVICEADDED: OpenJoystick(e.jdevice.which); break;
        case SDL_JOYDEVICEREMOVED: Close(e.jdevice.which); break;
        case SDL_CONTROLLERAXISMOTION: {
            Stick* s = Find(e.caxis.which);
            if (!s || !s->controller) break;
            auto* pad = static_cast<Gamepad*>(s->device);
            // An event carries one axis but a stick is set as a pair, so both axes are read from
            // the controller. SDL's y grows downwards and is negated: a stick pushed fully up
            // reads -1 and is fed as 1.
            auto get = [&](SDL_GameControllerAxis a) { return Axis(SDL_GameControllerGetAxis(s->controller, a)); };
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                case SDL_CONTROLLER_AXIS_LEFTY:
                    pad->SetLeftStick({get(SDL_CONTROLLER_AXIS_LEFTX), -get(SDL_CONTROLLER_AXIS_LEFTY)});
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    pad->SetRightStick({get(SDL_CONTROLLER_AXIS_RIGHTX), -get(SDL_CONTROLLER_AXIS_RIGHTY)});
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: pad->SetTrigger("leftTrigger", Axis(e.caxis.value)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pad->SetTrigger("rightTrigger", Axis(e.caxis.value)); break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Stick* s = Find(e.cbutton.which);
            if (!s || !s->controller) break;
            if (const char* b = ControllerButton(e.cbutton.button))
                static_cast<Gamepad*>(s->device)->SetButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_JOYAXISMOTION: {
            Stick* s = Find(e.jaxis.which);
            // An opened game controller sends joystick events as well; skipping them keeps it from
            // being fed twice and keeps the cast to Joystick valid.
            if (!s || s->controller) break;
            auto* stick = static_cast<Joystick*>(s->device);
            if (e.jaxis.axis <= 1)
                stick->SetStick({Axis(SDL_JoystickGetAxis(s->joystick, 0)), -Axis(SDL_JoystickGetAxis(s->joystick, 1))});
            else if (e.jaxis.axis == 2)
                stick->SetAxis("twist", Axis(e.jaxis.value));
            else if (e.jaxis.axis == 3)
                stick->SetAxis("throttle", Axis(e.jaxis.value));
            break;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: {
            Stick* s = Find(e.jbutton.which);
            if (!s || s->controller) break;
            static_cast<Joystick*>(s->device)->SetButton(e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
            break;
        }
        case SDL_JOYHATMOTION: {
            Stick* s = Find(e.jhat.which);
            // The Joystick device has a single hat, so only the first one is used.
            if (!s || s->controller || e.jhat.hat != 0) break;
            Uint8 v = e.jhat.value;
            // The value is a bit mask: a diagonal such as up and right sets two bits and presses
            // both parts, and a centred hat sets none and releases all four.
            static_cast<Joystick*>(s->device)->SetHat(v & SDL_HAT_UP, v & SDL_HAT_DOWN, v & SDL_HAT_LEFT, v & SDL_HAT_RIGHT);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys and buttons held while the window loses focus would never be seen released.
                system_.keyboard().ResetState();
                // These are the names MouseButton can return; a button added there needs adding
                // here too, or it could stay held after the focus is lost.
                for (const char* b : {"leftButton", "rightButton", "middleButton", "backButton", "forwardButton"})
                    system_.mouse().SetButton(b, false);
            }
            break;
        default: break;
    }
}

}  // namespace engine
