/*
 * Defines a gamepad's controls and turns raw input into their values. The constructor creates the
 * controls, and the setters look them up by name and write to them. Stick values pass through the
 * dead zone first, and the d-pad vector is worked out from four remembered direction flags.
 */
#include "engine/input/Gamepad.h"

#include <algorithm>

namespace engine {

namespace {
struct ButtonEntry {
    const char* name;
    const char* alias1;
    const char* alias2;
    const char* usage1;
    const char* usage2;
};
// A null alias or usage means there is none, and the constructor skips it.
const ButtonEntry kButtons[] = {
    {"buttonSouth", "a", "cross", "PrimaryAction", "Submit"},
    {"buttonEast", "b", "circle", "Back", "Cancel"},
    {"buttonWest", "x", "square", "SecondaryAction", nullptr},
    {"buttonNorth", "y", "triangle", nullptr, nullptr},
    {"leftShoulder", nullptr, nullptr, nullptr, nullptr},
    {"rightShoulder", nullptr, nullptr, nullptr, nullptr},
    {"start", nullptr, nullptr, "Menu", nullptr},
    {"select", nullptr, nullptr, nullptr, nullptr},
    {"leftStickPress", nullptr, nullptr, nullptr, nullptr},
    {"rightStickPress", nullptr, nullptr, nullptr, nullptr},
};
}  // namespace

Gamepad::Gamepad() : InputDevice("Gamepad", {"Gamepad"}) {
    AddControl("leftStick", "Stick", ControlKind::Vector2).AddUsage("Primary2DAxis").AddDirections();
    AddControl("rightStick", "Stick", ControlKind::Vector2).AddUsage("Secondary2DAxis").AddDirections();
    AddControl("dpad", "Dpad", ControlKind::Vector2).AddUsage("Hatswitch").AddDirections();
    for (auto& b : kButtons) {
        InputControl& c = AddControl(b.name, "Button", ControlKind::Button);
        if (b.alias1) c.AddAlias(b.alias1);
        if (b.alias2) c.AddAlias(b.alias2);
        if (b.usage1) c.AddUsage(b.usage1);
        if (b.usage2) c.AddUsage(b.usage2);
    }
    AddControl("leftTrigger", "Button", ControlKind::Button).AddUsage("SecondaryTrigger");
    AddControl("rightTrigger", "Button", ControlKind::Button).AddUsage("PrimaryTrigger");
}

// With the default limits 0.125 and 0.925, a raw (0.525, 0) has length 0.525 and becomes (0.525 -
// 0.125) / 0.8 = 0.5, giving (0.5, 0). The tiny second limit avoids dividing by zero when `min` is
// 0. Equal limits are no problem either, since any length that gets past `min` then counts as
// full.
Vec2 Gamepad::ApplyDeadZone(Vec2 raw, float min, float max) {
    float length = raw.Length();
    if (length < min || length <= 0.00001f) return {};
    float adjusted = length >= max ? 1.0f : (length - min) / (max - min);
    return raw / length * adjusted;
}

bool Gamepad::SetStick(const std::string& stick, Vec2 raw) {
    // Once the name has passed this check the lookup cannot come back null, as the constructor
    // adds both sticks.
    if (!SameName(stick, "leftStick") && !SameName(stick, "rightStick")) return false;
    FindControl(stick)->SetVec2(ApplyDeadZone(raw, deadZoneMin, deadZoneMax));
    return true;
}

bool Gamepad::SetButton(const std::string& button, bool down) {
    static const char* const dirs[] = {"up", "down", "left", "right"};
    // A direction is not written to its own control. Its flag is updated and the whole vector set
    // again, so the other held directions stay in effect.
    for (int i = 0; i < 4; ++i)
        if (SameName(button, std::string("dpad/") + dirs[i])) {
            dpad_[i] = down;
            SetDpad(dpad_[0], dpad_[1], dpad_[2], dpad_[3]);
            return true;
        }
    InputControl* c = FindControl(button);
    // Controls inside another control, such as "leftStick/up", are refused because their value
    // belongs to the parent. Triggers pass, and go to 0 or 1.
    if (!c || c->kind() != ControlKind::Button || c->parent()) return false;
    c->SetFloat(down ? 1.0f : 0.0f);
    return true;
}

bool Gamepad::SetTrigger(const std::string& trigger, float value) {
    if (!SameName(trigger, "leftTrigger") && !SameName(trigger, "rightTrigger")) return false;
    FindControl(trigger)->SetFloat(std::clamp(value, 0.0f, 1.0f));
    return true;
}

void Gamepad::SetDpad(bool up, bool down, bool left, bool right) {
    dpad_[0] = up;
    dpad_[1] = down;
    dpad_[2] = left;
    dpad_[3] = right;
    // Opposite directions cancel out. Up and right give (1, 1), normalised to about (0.707,
    // 0.707), so a diagonal is no stronger than a single direction.
    Vec2 v{(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f)};
    FindControl("dpad")->SetVec2(v.Normalized());
}

void Gamepad::ResetState() {
    // Without this, the next direction set through SetButton would bring back those held before
    // the reset.
    for (bool& d : dpad_) d = false;
    InputDevice::ResetState();
}

Vec2 Gamepad::leftStick() const { return FindControl("leftStick")->ReadVec2(); }
Vec2 Gamepad::rightStick() const { return FindControl("rightStick")->ReadVec2(); }

}  // namespace engine
