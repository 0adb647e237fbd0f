/*
 * Holds the state of a pen as named controls on top of the shared pointer ones. SetTip is the
 * central step: it keeps tip, pressure, range and press in agreement, and SetButton sends the tip
 * through it as well.
 */
#include "engine/input/Pen.h"

#include <algorithm>

namespace engine {

Pen::Pen() : Pointer("Pen", {"Pen", "Pointer"}) {
    AddControl("tip", "Button", ControlKind::Button).AddUsage("PrimaryAction");
    AddControl("eraser", "Button", ControlKind::Button);
    AddControl("barrelButton", "Button", ControlKind::Button).AddUsage("SecondaryAction");
    AddControl("pressure", "Axis", ControlKind::Axis).AddUsage("Pressure");
    AddControl("inRange", "Button", ControlKind::Button);
}

void Pen::SetTip(bool down, float pressure) {
    FindControl("tip")->SetFloat(down ? 1.0f : 0.0f);
    // A lifted pen always reads zero pressure, whatever was passed in; on contact 1.4 is stored as
    // 1.
    FindControl("pressure")->SetFloat(down ? std::clamp(pressure, 0.0f, 1.0f) : 0.0f);
    // Touching implies being in range, but lifting does not clear it, because the pen may still
    // hover. Leaving the range takes a separate SetInRange(false).
    if (down) SetInRange(true);
    SetPress(down);
}

void Pen::SetInRange(bool inRange) { FindControl("inRange")->SetFloat(inRange ? 1.0f : 0.0f); }

bool Pen::SetButton(const std::string& button, bool down) {
    if (SameName(button, "tip")) {
        // Goes through SetTip so that pressure and press change too; the pressure is its default
        // of 1.
        SetTip(down);
        return true;
    }
    if (!SameName(button, "eraser") && !SameName(button, "barrelButton")) return false;
    FindControl(button)->SetFloat(down ? 1.0f : 0.0f);
    return true;
}

}  // namespace engine
