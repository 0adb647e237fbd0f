#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputControl.h"

namespace engine {

class InputSystem;

/// A source of input (keyboard, mouse, gamepad, joystick, touch screen, pen) with its tree of
/// controls. Devices live in the InputSystem; writing a control's value tells the system, which
/// updates the enabled actions.
class InputDevice {
public:
    /// `layouts`: the device's own layout first, then the layouts it builds on ("Mouse", "Pointer").
    InputDevice(std::string name, std::vector<std::string> layouts);
    virtual ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    /// Unique among the system's devices ("Gamepad", then "Gamepad1", ...).
    const std::string& name() const { return name_; }
    const std::string& layout() const { return layouts_.front(); }
    /// Whether the device is of `layoutName` or built on it (a Mouse is a Pointer). Case does not matter.
    bool IsLayout(const std::string& layoutName) const;
    const std::vector<std::string>& usages() const { return usages_; }
    /// Positive while the device is in a system; 0 before it is added.
    int deviceId() const { return deviceId_; }
    /// Made by software (on-screen controls, replayed input) rather than by hardware.
    bool isVirtual = false;

    const std::vector<std::unique_ptr<InputControl>>& controls() const { return controls_; }
    /// A control by its path inside the device, e.g. "leftStick/up"; null when absent.
    InputControl* FindControl(const std::string& relativePath) const;
    /// Calls `f` for every control, parents before their parts.
    void ForEachControl(const std::function<void(InputControl&)>& f) const;

    /// Puts every control back to rest (the device was lost or its window lost focus).
    virtual void ResetState();
    /// Start of a frame: per-frame controls (movement deltas, scrolling, taps) written for an
    /// earlier frame return to rest. Input read between two frames belongs to the next one.
    void BeginFrame();

    // Internals: the system's link, set while the device is added.
    void ControlChanged(InputControl& control);
    void Attach(InputSystem* system, int id, std::string uniqueName);

protected:
    InputControl& AddControl(std::string name, std::string layout, ControlKind kind);
    /// Call before writing a per-frame control: a write for a new frame clears the old frame's values.
    void BeginWrite();
    /// Puts the per-frame controls to rest.
    virtual void ClearFrame() {}
    std::vector<std::string> usages_;

private:
    std::string name_;
    std::vector<std::string> layouts_;
    std::vector<std::unique_ptr<InputControl>> controls_;
    InputSystem* system_ = nullptr;
    int deviceId_ = 0;
    long frame_ = 0;  // the frame the per-frame controls belong to
};

}  // namespace engine
