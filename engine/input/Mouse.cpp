/*
 * Holds the state of a mouse as named controls that event code writes and game code reads.
 * Position, movement and press come from Pointer; this class adds the buttons and a scroll value
 * that builds up over a frame. SetButton also passes the left button on to the shared press
 * control, and ClearFrame drops the movement values while buttons keep their state.
 */
#include "engine/input/Mouse.h"

namespace engine {

namespace {
const char* const kButtons[] = {"leftButton", "rightButton", "middleButton", "forwardButton", "backButton"};
}

Mouse::Mouse() : Pointer("Mouse", {"Mouse", "Pointer"}) {
    AddControl("leftButton", "Button", ControlKind::Button).AddUsage("PrimaryAction");
    AddControl("rightButton", "Button", ControlKind::Button).AddUsage("SecondaryAction");
    AddControl("middleButton", "Button", ControlKind::Button);
    AddControl("forwardButton", "Button", ControlKind::Button);
    AddControl("backButton", "Button", ControlKind::Button);
    InputControl& scroll = AddControl("scroll", "Vector2", ControlKind::Vector2).AddUsage("ScrollWheel");
    scroll.AddDirections();
}

bool Mouse::SetButton(const std::string& button, bool down) {
    // Names outside this table are refused, so "scroll" or "press" cannot be written as a button.
    // FindControl cannot fail for a match, since the constructor adds a control for each entry.
    for (const char* b : kButtons)
        if (SameName(button, b)) {
            FindControl(b)->SetFloat(down ? 1.0f : 0.0f);
            if (SameName(button, "leftButton")) SetPress(down);
            return true;
        }
    return false;
}

bool Mouse::IsButtonDown(const std::string& button) const {
    InputControl* c = FindControl(button);
    return c && c->IsPressed();
}

void Mouse::AddScroll(Vec2 amount) {
    // BeginWrite comes before the old value is read, as in Pointer::MoveTo. The amounts add up:
    // wheel steps of 1 and 2 with no clearing between them read as 3.
    BeginWrite();
    InputControl* s = FindControl("scroll");
    s->SetVec2(s->ReadVec2() + amount);
}

Vec2 Mouse::scroll() const { return FindControl("scroll")->ReadVec2(); }

void Mouse::ClearFrame() {
    Pointer::ClearFrame();
    FindControl("scroll")->SetVec2({});
}

}  // namespace engine
