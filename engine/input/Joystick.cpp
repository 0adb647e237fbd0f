/*
 * Builds a joystick's controls in the constructor and writes values into them by name. The setters
 * use the result of FindControl without a null check, so the control names in the constructor and
 * in the setters must change together.
 */
#include "engine/input/Joystick.h"

#include <algorithm>
#include <string>

namespace engine {

// At least one button is kept, so the trigger at index 0 is valid for any count. A count of 3
// gives "trigger", "button2" and "button3".
Joystick::Joystick(int buttonCount) : InputDevice("Joystick", {"Joystick"}), buttonCount_(std::max(1, buttonCount)) {
    AddControl("stick", "Stick", ControlKind::Vector2).AddUsage("Primary2DAxis").AddDirections();
    AddControl("trigger", "Button", ControlKind::Button)
        .AddUsage("PrimaryTrigger")
        .AddUsage("PrimaryAction")
        .AddUsage("Submit");
    AddControl("hat", "Dpad", ControlKind::Vector2).AddUsage("Hatswitch").AddDirections();
    AddControl("twist", "Axis", ControlKind::Axis).AddUsage("Twist");
    AddControl("throttle", "Axis", ControlKind::Axis);
    for (int i = 1; i < buttonCount_; ++i) AddControl("button" + std::to_string(i + 1), "Button", ControlKind::Button);
}

// Each axis is limited by itself, so a corner such as (1, 1) stays longer than 1.
void Joystick::SetStick(Vec2 value) {
    FindControl("stick")->SetVec2({std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)});
}

bool Joystick::SetButton(int index, bool down) {
    if (index < 0 || index >= buttonCount_) return false;
    std::string name = index == 0 ? "trigger" : "button" + std::to_string(index + 1);
    FindControl(name)->SetFloat(down ? 1.0f : 0.0f);
    return true;
}

void Joystick::SetHat(bool up, bool down, bool left, bool right) {
    // Opposite directions cancel out. Up with right gives (1, 1), which normalizing shortens to
    // about (0.71, 0.71).
    Vec2 v{(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f)};
    FindControl("hat")->SetVec2(v.Normalized());
}

bool Joystick::SetAxis(const std::string& axis, float value) {
    if (!SameName(axis, "twist") && !SameName(axis, "throttle")) return false;
    FindControl(axis)->SetFloat(std::clamp(value, -1.0f, 1.0f));
    return true;
}

}  // namespace engine
