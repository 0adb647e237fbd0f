#pragma once
#include "engine/input/InputDevice.h"

namespace engine {

/// A plain joystick (no game-controller mapping): "stick" (usage Primary2DAxis) with "x", "y",
/// "up", "down", "left", "right"; "trigger" (the first button; usages PrimaryTrigger,
/// PrimaryAction, Submit); "hat" (usage Hatswitch) with the same parts; "twist" and "throttle"
/// axes; and "button2".."buttonN" for the other buttons.
class Joystick : public InputDevice {
public:
    explicit Joystick(int buttonCount = 12);

    void SetStick(Vec2 value);
    /// Button 0 is the trigger; button i > 0 is "button{i+1}". False when out of range.
    bool SetButton(int index, bool down);
    void SetHat(bool up, bool down, bool left, bool right);
    bool SetAxis(const std::string& axis, float value);
    int buttonCount() const { return buttonCount_; }

private:
    int buttonCount_;
};

}  // namespace engine
