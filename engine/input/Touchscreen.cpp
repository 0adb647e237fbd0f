/*
 * Tracks several fingers at once and presents them as a fixed set of touch controls plus a primary
 * touch that drives the shared pointer controls. Feed ties each finger to a slot, works out its
 * id, phase and tap, and writes the result through Write. ClearFrame then ends what lasts a single
 * frame: movement and taps go to zero, new touches become stationary and finished ones go to rest.
 * A slot is freed as soon as its finger lifts, while its control shows the end until that
 * clearing.
 */
#include "engine/input/Touchscreen.h"

#include <string>

#include "engine/core/Time.h"

namespace engine {

namespace {
void AddTouchParts(InputControl& touch) {
    InputControl& position = touch.AddChild("position", "Vector2", ControlKind::Vector2).AddUsage("Point");
    position.AddChild("x", "Axis", ControlKind::Axis);
    position.AddChild("y", "Axis", ControlKind::Axis);
    touch.AddChild("delta", "Vector2", ControlKind::Vector2).AddDirections();
    touch.AddChild("startPosition", "Vector2", ControlKind::Vector2);
    touch.AddChild("press", "Button", ControlKind::Button).AddUsage("PrimaryAction");
    touch.AddChild("tap", "Button", ControlKind::Button);
    touch.AddChild("touchId", "Integer", ControlKind::Integer);
    touch.AddChild("phase", "Integer", ControlKind::Integer);
    touch.AddChild("pressure", "Axis", ControlKind::Axis).AddUsage("Pressure");
}

void SetPosition(InputControl& touch, Vec2 p) {
    InputControl& position = *touch.Child("position");
    position.SetVec2(p);
    position.Child("x")->SetFloat(p.x);
    position.Child("y")->SetFloat(p.y);
    // The touch control has a vector value of its own, which mirrors its position.
    touch.SetVec2(p);
}

void Rest(InputControl& touch) {
    for (auto& part : touch.children()) {
        if (part->name() == "position") continue;  // the last position stays readable
        // An empty value resets the part; nested controls hold separate values and need their own
        // reset.
        part->SetValue({});
        for (auto& sub : part->children()) sub->SetValue({});
    }
}
}  // namespace

Touchscreen::Touchscreen() : Pointer("Touchscreen", {"Touchscreen", "Pointer"}) {
    AddTouchParts(AddControl("primaryTouch", "Touch", ControlKind::Vector2));
    for (int i = 0; i < kTouchCount; ++i) AddTouchParts(AddControl("touch" + std::to_string(i), "Touch", ControlKind::Vector2));
}

void Touchscreen::Write(InputControl& touch, int touchId, TouchPhase phase, Vec2 position, float pressure, bool began) {
    InputControl& delta = *touch.Child("delta");
    // A new touch starts with no movement, since the position left in the control belongs to an
    // earlier finger.
    if (began) {
        delta.SetVec2({});
        touch.Child("startPosition")->SetVec2(position);
        touch.Child("touchId")->SetFloat(static_cast<float>(touchId));
    } else {
        // Reads the previous position, so it must run before SetPosition replaces it.
        delta.SetVec2(delta.ReadVec2() + (position - touch.Child("position")->ReadVec2()));
    }
    SetPosition(touch, position);
    bool down = phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
    touch.Child("pressure")->SetFloat(down ? pressure : 0.0f);
    touch.Child("press")->SetFloat(down ? 1.0f : 0.0f);
    touch.Child("phase")->SetFloat(static_cast<float>(phase));
}

void Touchscreen::Feed(std::int64_t finger, TouchPhase phase, Vec2 screenPosition, float pressure) {
    BeginWrite();
    auto it = slots_.find(finger);
    bool began = false;
    if (it == slots_.end()) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) return;  // never saw it begin
        int free = -1;
        for (int i = 0; i < kTouchCount && free < 0; ++i) {
            bool used = false;
            // A slot is taken while any tracked finger holds its index, and the lowest free one
            // wins. With fingers in 0 and 2, the next gets 1.
            for (auto& [f, s] : slots_) used = used || s.index == i;
            if (!used) free = i;
        }
        if (free < 0) return;  // more fingers than touch controls: the extra ones are ignored
        it = slots_.emplace(finger, Slot{free, Time::unscaledTime()}).first;
        // The first report of an unknown finger counts as its beginning, even if it arrives as a
        // move.
        phase = TouchPhase::Began;
        began = true;
    }
    Slot slot = it->second;
    InputControl& touch = *FindControl("touch" + std::to_string(slot.index));
    // The id is drawn once per touch and afterwards read back from the control. A finger that
    // lifts and returns gets a new one, which lets readers tell the touches apart.
    int touchId = began ? nextTouchId_++ : static_cast<int>(touch.Child("touchId")->ReadFloat());
    Vec2 start = began ? screenPosition : touch.Child("startPosition")->ReadVec2();
    bool ended = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    // A tap needs a real end, not a cancel, and must be both quick and close to its start. Only
    // the end point is measured, so a finger that wanders and returns in time still taps.
    bool tap = phase == TouchPhase::Ended && Time::unscaledTime() - slot.startTime <= tapTime &&
               Vec2::Distance(start, screenPosition) <= tapRadius;
    Write(touch, touchId, phase, screenPosition, pressure, began);
    if (tap) touch.Child("tap")->SetFloat(1);

    // The first finger down while there is no primary takes the role and keeps it until it lifts.
    // Fingers already down do not inherit it: if A lifts while B stays, the next new finger
    // becomes primary.
    if (began && !primaryActive_) {
        primaryFinger_ = finger;
        primaryActive_ = true;
    }
    if (primaryActive_ && finger == primaryFinger_) {
        InputControl& primary = *FindControl("primaryTouch");
        Write(primary, touchId, phase, screenPosition, pressure, began);
        if (tap) primary.Child("tap")->SetFloat(1);
        if (began) FindControl("delta")->SetVec2({});
        MoveTo(screenPosition);
        SetPress(!ended);
        if (ended) primaryActive_ = false;
    }
    // Frees the index for the next finger; slot was copied above, so nothing here depends on the
    // erased entry.
    if (ended) slots_.erase(finger);
}

void Touchscreen::ClearFrame() {
    Pointer::ClearFrame();
    auto settle = [](InputControl& touch) {
        touch.Child("delta")->SetVec2({});
        touch.Child("tap")->SetFloat(0);
        auto phase = static_cast<TouchPhase>(static_cast<int>(touch.Child("phase")->ReadFloat()));
        // An ended touch stays readable until this point, then everything but its position is
        // reset. Began and Moved fall back to Stationary, as a finger that rests sends no events
        // to say so.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) Rest(touch);
        else if (phase == TouchPhase::Began || phase == TouchPhase::Moved)
            touch.Child("phase")->SetFloat(static_cast<float>(TouchPhase::Stationary));
    };
    settle(*FindControl("primaryTouch"));
    for (int i = 0; i < kTouchCount; ++i) settle(*FindControl("touch" + std::to_string(i)));
}

void Touchscreen::ResetState() {
    // With the slots forgotten, a finger still on the screen starts over as a new touch at its
    // next move, and its lifting without a move is ignored.
    slots_.clear();
    primaryActive_ = false;
    InputDevice::ResetState();
}

}  // namespace engine
