/*
 * Keeps position, movement and press for pointing devices. MoveTo adds to the movement until
 * ClearFrame zeroes it, while position and press last until they are written again.
 */
#include "engine/input/Pointer.h"

namespace engine {

Pointer::Pointer(std::string name, std::vector<std::string> layouts)
    : InputDevice(std::move(name), std::move(layouts)) {
    positionControl_ = &AddControl("position", "Vector2", ControlKind::Vector2).AddUsage("Point");
    positionControl_->AddChild("x", "Axis", ControlKind::Axis);
    positionControl_->AddChild("y", "Axis", ControlKind::Axis);
    deltaControl_ = &AddControl("delta", "Vector2", ControlKind::Vector2).AddUsage("Secondary2DAxis").AddDirections();
    pressControl_ = &AddControl("press", "Button", ControlKind::Button);
}

void Pointer::MoveTo(Vec2 screenPosition) {
    BeginWrite();
    Vec2 old = position();
    // Must come before the position is overwritten. Moves from (100,100) to (110,100) and then
    // (115,102) within a frame give a delta of (15,2).
    deltaControl_->SetVec2(delta() + (screenPosition - old));
    positionControl_->SetVec2(screenPosition);
    // The axes are controls with values of their own, so they are written along with the vector to
    // keep both in step.
    positionControl_->Child("x")->SetFloat(screenPosition.x);
    positionControl_->Child("y")->SetFloat(screenPosition.y);
}

void Pointer::ClearFrame() { deltaControl_->SetVec2({}); }

}  // namespace engine
