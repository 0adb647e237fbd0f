#pragma once
#include <string>

#include "engine/input/Pointer.h"

namespace engine {

/// The mouse: pointer controls plus "leftButton" (usage PrimaryAction), "rightButton"
/// (SecondaryAction), "middleButton", "forwardButton", "backButton" and "scroll" (this frame's
/// wheel movement, with "x" and "y"). "press" follows the left button.
class Mouse : public Pointer {
public:
    Mouse();

    /// Presses or releases a button by control name; false when there is no such button.
    bool SetButton(const std::string& button, bool down);
    bool IsButtonDown(const std::string& button) const;
    void AddScroll(Vec2 amount);
    Vec2 scroll() const;

protected:
    void ClearFrame() override;
};

}  // namespace engine
