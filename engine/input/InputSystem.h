#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Vector.h"
#include "engine/input/InputReplay.h"
#include "engine/input/Touchscreen.h"

union SDL_Event;

namespace engine {

class Gamepad;
class InputAction;
class InputControl;
class InputDevice;
class Joystick;
class Keyboard;
class Mouse;
class Pen;
class SdlInput;

/// The input platform: owns the devices, feeds them from SDL (keys, mouse, game controllers and
/// joysticks with hot-plug, touch, pen) when the engine has a window, or from code and replayed
/// input files, and updates the enabled actions whenever a control changes.
///
/// A keyboard and a mouse are always present. A touch screen, pen, gamepad or joystick appears
/// when SDL reports one or when code (or a replay) first feeds one. Pointer positions are screen
/// pixels with the origin at the lower-left and y upwards, as the interface uses them.
///
/// With RunOptions::inputFile set, the file's events are played at their unscaled times at the
/// start of each frame: keys and stick into the devices, touches into the touch screen (and the
/// interface's pointer), pointer moves and clicks into the mouse and the interface's EventSystem.
class InputSystem : public EngineSystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;

    /// The running engine's input system, or null.
    static InputSystem* Current() { return current_; }

    void BeginFrame() override;

    // ---- devices --------------------------------------------------------------------------------
    std::vector<InputDevice*> devices() const;
    /// Adds a device (named uniquely: "Gamepad", "Gamepad1", ...); enabled actions pick it up.
    InputDevice& AddDevice(std::unique_ptr<InputDevice> device);
    template <class T, class... A>
    T& AddDevice(A&&... args) {
        return static_cast<T&>(AddDevice(std::make_unique<T>(std::forward<A>(args)...)));
    }
    /// Removes and frees a device; enabled actions drop its controls (and are canceled if it drove them).
    void RemoveDevice(InputDevice& device);
    InputDevice* FindDevice(const std::string& name) const;
    /// Told of every added or removed device: (device, true when added).
    std::function<void(InputDevice&, bool)> onDeviceChange;

    Keyboard& keyboard() const { return *keyboard_; }
    Mouse& mouse() const { return *mouse_; }
    /// The first device of that kind, or null.
    Gamepad* gamepad() const;
    Joystick* joystick() const;
    Touchscreen* touchscreen() const;
    Pen* pen() const;
    /// The first device of that kind, added (as a software device) when there is none.
    Gamepad& EnsureGamepad();
    Touchscreen& EnsureTouchscreen();
    Pen& EnsurePen();

    /// A software device of a layout ("Gamepad", "Keyboard", "Mouse", "Joystick") shared by the
    /// on-screen controls; made on the first request, removed when the last user releases it.
    InputDevice* AcquireOnScreenDevice(const std::string& layout);
    void ReleaseOnScreenDevice(InputDevice* device);

    // ---- feeding from code (tests, replay, bots) -------------------------------------------------
    /// False when the keyboard has no such key.
    bool SetKey(const std::string& key, bool down);
    /// The first gamepad's left stick (raw; the dead zone applies).
    void SetStick(Vec2 value);
    void SetMousePosition(Vec2 screen);
    bool SetMouseButton(const std::string& button, bool down);
    void AddMouseScroll(Vec2 amount);
    void Touch(std::int64_t finger, TouchPhase phase, Vec2 screen, float pressure = 1.0f);
    void PenInput(Vec2 screen, bool tipDown, float pressure = 1.0f);

    /// Feeds one SDL event (the window's events come here by themselves).
    void HandleSdlEvent(const SDL_Event& event);

    /// Brings every enabled action up to date now (done after every change anyway).
    void Update();
    /// Groups changes: actions update once when the outermost batch ends.
    void BeginBatch() { ++batch_; }
    void EndBatch();

    /// The replay in progress, or null.
    const InputReplay* replay() const { return replay_ ? &*replay_ : nullptr; }
    /// True when the input file given for this run could not be read; the run is asked to quit.
    bool replayFailed() const { return replayFailed_; }
    /// Plays one replay event now.
    void PlayEvent(const InputReplay::Event& event, const std::string& file);

    // ---- internals --------------------------------------------------------------------------------
    void DeviceChanged(InputDevice& device, InputControl& control);
    void ActionEnabled(InputAction& action);
    void ActionDisabled(InputAction& action);
    /// Screen position (origin lower-left) of a window position in pixels (origin upper-left).
    Vec2 WindowToScreen(float x, float y) const;
    Vec2 ScreenSize() const;

private:
    void ResolveAll();
    void DropDeadAssets();

    static inline InputSystem* current_ = nullptr;
    Engine& engine_;
    std::vector<std::unique_ptr<InputDevice>> devices_;
    Keyboard* keyboard_ = nullptr;
    Mouse* mouse_ = nullptr;
    int nextDeviceId_ = 1;
    std::vector<InputAction*> enabled_;
    int batch_ = 0;
    bool dirty_ = false;
    bool updating_ = false;
    struct OnScreen {
        InputDevice* device;
        int users;
    };
    std::vector<OnScreen> onScreen_;
    std::unique_ptr<SdlInput> sdl_;
    std::optional<InputReplay> replay_;
    bool replayFailed_ = false;
    bool started_ = false;
};

}  // namespace engine
