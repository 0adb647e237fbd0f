#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"

namespace engine {

class InputControl;
class InputDevice;
class RectTransform;

/// An on-screen stick: pressing inside its rectangle with the mouse or a finger and dragging moves
/// the knob up to `movementRange` (in the interface's units) from where it rests, and feeds the
/// offset, divided by the range, to the control at `controlPath` of a software device shared by
/// the on-screen controls ("<Gamepad>/leftStick" by default, so actions bound to the gamepad
/// stick follow it, dead zone included). Releasing springs the knob back and the value to zero.
///
/// Put it on the base (an Image under a Canvas) and link the knob (an Image child) in `knob`;
/// without a knob the object itself moves.
/// JSON: {"type": "OnScreenStick", "movementRange": 50, "controlPath": "<Gamepad>/leftStick",
///        "knob": {"ref": 12}}
class OnScreenStick : public Component {
public:
    float movementRange = 50;
    std::string controlPath = "<Gamepad>/leftStick";
    Ref<RectTransform> knob;

    static void Describe(Fields<OnScreenStick>& f) {
        f("movementRange", &OnScreenStick::movementRange)("controlPath", &OnScreenStick::controlPath)(
            "knob", &OnScreenStick::knob);
    }

    /// The value fed now (length 0..1).
    Vec2 value() const { return value_; }
    bool dragging() const { return dragging_; }
    /// The control being fed, or null when the path names none.
    InputControl* control() const { return control_; }

    /// Drags by code, in screen pixels (origin lower-left), as a pointer would.
    void BeginDrag(Vec2 screen);
    void Drag(Vec2 screen);
    void EndDrag();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    RectTransform* Moving() const;
    bool Inside(Vec2 screen) const;
    void Feed(Vec2 v);

    InputDevice* device_ = nullptr;
    InputControl* control_ = nullptr;
    bool dragging_ = false;
    int pointer_ = -1;  // -1 the mouse, otherwise the touch id
    Vec2 startScreen_{};
    Vec2 restPosition_{};
    Vec2 value_{};
    bool mouseWasDown_ = false;
    std::vector<int> touchesDown_;
};

}  // namespace engine
