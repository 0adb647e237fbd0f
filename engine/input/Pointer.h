#pragma once
#include <string>
#include <vector>

#include "engine/input/InputDevice.h"

namespace engine {

/// What mouse, pen and touch screen have in common: "position" (screen pixels, usage Point),
/// "delta" (movement during this frame) and "press". Paths with "<Pointer>" match all three.
class Pointer : public InputDevice {
public:
    Pointer(std::string name, std::vector<std::string> layouts);

    Vec2 position() const { return positionControl_->ReadVec2(); }
    Vec2 delta() const { return deltaControl_->ReadVec2(); }
    bool isPressed() const { return pressControl_->IsPressed(); }

    /// Moves the pointer; the movement adds to this frame's delta.
    void MoveTo(Vec2 screenPosition);

protected:
    void ClearFrame() override;
    void SetPress(bool down) { pressControl_->SetFloat(down ? 1.0f : 0.0f); }

private:
    InputControl* positionControl_;
    InputControl* deltaControl_;
    InputControl* pressControl_;
};

}  // namespace engine
