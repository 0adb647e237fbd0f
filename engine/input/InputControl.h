#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class InputDevice;

/// The form of a control's value.
enum class ControlKind { Button, Axis, Vector2, Vector3, Integer };

/// One control of a device: a key, a button, an axis, a stick or d-pad with its parts, a touch with
/// its parts. Controls form a tree under their device; paths name them ("leftStick/up").
class InputControl {
public:
    InputControl(InputDevice& device, InputControl* parent, std::string name, std::string layout, ControlKind kind);
    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;

    const std::string& name() const { return name_; }
    /// Control layout: "Key", "Button", "Axis", "Stick", "Dpad", "Vector2", "Vector3", "Touch", "Integer".
    const std::string& layout() const { return layout_; }
    /// Whether the control is of `layoutName` or of a layout built on it (a "Key" is a "Button", which
    /// is an "Axis"; a "Stick" and a "Dpad" are a "Vector2"). Letter case does not matter.
    bool IsLayout(const std::string& layoutName) const;
    ControlKind kind() const { return kind_; }
    InputDevice& device() const { return *device_; }
    InputControl* parent() const { return parent_; }
    const std::vector<std::unique_ptr<InputControl>>& children() const { return children_; }
    /// Direct child by name or alias (letter case does not matter), or null.
    InputControl* Child(const std::string& name) const;
    const std::vector<std::string>& usages() const { return usages_; }
    bool HasUsage(const std::string& usage) const;
    const std::vector<std::string>& aliases() const { return aliases_; }
    /// Full path, e.g. "/Gamepad/leftStick/up".
    std::string Path() const;

    /// Buttons, axes and integers: the value; vector controls: their length.
    float ReadFloat() const;
    Vec2 ReadVec2() const { return {value_.x, value_.y}; }
    Vec3 ReadVec3() const { return value_; }
    /// How far the control is actuated: |value| for buttons and axes, the length for vectors.
    float Magnitude() const;
    bool IsPressed(float pressPoint = 0.5f) const { return Magnitude() >= pressPoint; }
    /// Grows whenever the value changes; pass-through actions follow the latest changed control.
    unsigned long long changeSerial() const { return serial_; }

    /// Writes the value; a vector control with directions also updates its parts. The device is told
    /// when the value changed.
    void SetValue(Vec3 v);
    void SetFloat(float f) { SetValue({f, 0, 0}); }
    void SetVec2(Vec2 v) { SetValue(Vec3(v)); }

    // ---- building (devices only) --------------------------------------------------------------
    InputControl& AddChild(std::string name, std::string layout, ControlKind kind);
    InputControl& AddUsage(std::string usage);
    InputControl& AddAlias(std::string alias);
    /// Adds the parts "x", "y" (axes) and "up", "down", "left", "right" (0..1) that follow this
    /// vector control's value.
    InputControl& AddDirections();

private:
    InputDevice* device_;
    InputControl* parent_;
    std::string name_;
    std::string layout_;
    ControlKind kind_;
    std::vector<std::unique_ptr<InputControl>> children_;
    std::vector<std::string> usages_;
    std::vector<std::string> aliases_;
    Vec3 value_{};
    unsigned long long serial_ = 0;
    bool directions_ = false;
};

/// Letter-case-insensitive equality, as control paths compare names.
bool SameName(const std::string& a, const std::string& b);

}  // namespace engine
