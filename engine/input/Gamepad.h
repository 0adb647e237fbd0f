#pragma once
#include <string>

#include "engine/input/InputDevice.h"

namespace engine {

/// A game controller: "leftStick" (usage Primary2DAxis) and "rightStick" (Secondary2DAxis), each
/// with "x", "y", "up", "down", "left", "right"; "dpad" (usage Hatswitch) with the same parts;
/// "buttonSouth" (also "a", usages PrimaryAction and Submit), "buttonEast" ("b", Back and Cancel),
/// "buttonWest" ("x"), "buttonNorth" ("y"), "leftShoulder", "rightShoulder", "leftTrigger",
/// "rightTrigger" (0..1), "start", "select", "leftStickPress", "rightStickPress".
///
/// The sticks have the usual radial dead zone: a raw length below `deadZoneMin` reads 0, above
/// `deadZoneMax` reads 1, and the range between is stretched to 0..1, the direction kept.
class Gamepad : public InputDevice {
public:
    float deadZoneMin = 0.125f;
    float deadZoneMax = 0.925f;

    Gamepad();

    /// Sets a stick ("leftStick" or "rightStick") from its raw value; false for another name.
    bool SetStick(const std::string& stick, Vec2 raw);
    void SetLeftStick(Vec2 raw) { SetStick("leftStick", raw); }
    void SetRightStick(Vec2 raw) { SetStick("rightStick", raw); }
    /// Presses or releases a button by name (triggers and d-pad directions too); false when absent.
    bool SetButton(const std::string& button, bool down);
    /// Sets "leftTrigger" or "rightTrigger" to 0..1.
    bool SetTrigger(const std::string& trigger, float value);
    void SetDpad(bool up, bool down, bool left, bool right);

    void ResetState() override;

    Vec2 leftStick() const;
    Vec2 rightStick() const;

    /// The radial dead zone applied to a raw stick value.
    static Vec2 ApplyDeadZone(Vec2 raw, float min, float max);

private:
    bool dpad_[4] = {false, false, false, false};  // up, down, left, right
};

}  // namespace engine
