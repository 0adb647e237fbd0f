#pragma once
#include <string>

#include "engine/input/InputDevice.h"

namespace engine {

/// The keyboard. Keys are named as in control paths: "a".."z", "1".."0", "space", "enter",
/// "escape", "tab", "backspace", "upArrow", "downArrow", "leftArrow", "rightArrow", "leftShift",
/// "f1".."f12", "numpad0".."numpad9" and so on; "anyKey", "shift", "ctrl" and "alt" follow the keys.
/// "enter" carries the usage Submit and "escape" the usage Cancel.
class Keyboard : public InputDevice {
public:
    Keyboard();

    /// Presses or releases a key by name; false when the keyboard has no such key.
    bool SetKey(const std::string& key, bool down);
    bool IsKeyDown(const std::string& key) const;
    /// The key name for an SDL scancode, or null for keys the keyboard does not have.
    static const char* KeyNameForScancode(int scancode);

private:
    void UpdateSynthetic();
};

}  // namespace engine
