/*
 * Turns a mouse or finger drag into values for one Vector2 control of a shared software device.
 * OnEnable resolves controlPath to that control and OnDisable gives the device back. In between,
 * Update polls the mouse and touch screen and runs the drag through BeginDrag, Drag and EndDrag,
 * which move the knob and pass the result to Feed. While a drag runs, pointer_ tells Update which
 * pointer to follow.
 */
#include "engine/input/OnScreenStick.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/ControlPath.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

QUORVEL_COMPONENT(OnScreenStick);

RectTransform* OnScreenStick::Moving() const {
    if (RectTransform* k = knob.Get()) return k;
    return GetComponent<RectTransform>();
}

// Tests the base's own rectangle, not the knob's. Update asks only before a drag starts, so a drag
// goes on when the pointer leaves the rectangle.
bool OnScreenStick::Inside(Vec2 screen) const {
    RectTransform* rect = GetComponent<RectTransform>();
    return rect && EventSystem::ScreenRectOf(*rect).Contains(screen);
}

void OnScreenStick::OnEnable() {
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    ControlPath path;
    try {
        path = ControlPath::Parse(controlPath);
    } catch (const std::invalid_argument& e) {
        Log::Error("OnScreenStick on '{0}': {1}", Excerpt(gameObject().name), std::string(e.what()));
        return;
    }
    std::string layout = path.empty() ? "" : path.parts()[0].layout;
    device_ = layout.empty() ? nullptr : input->AcquireOnScreenDevice(layout);
    if (device_) {
        std::vector<InputControl*> found;
        path.FindControls(*device_, found);
        // The first Vector2 match wins when the path fits several controls.
        for (InputControl* c : found)
            if (c->kind() == ControlKind::Vector2) {
                control_ = c;
                break;
            }
    }
    if (!control_) {
        Log::Error("OnScreenStick on '{0}': \"{1}\" names no stick an on-screen control can feed",
                   Excerpt(gameObject().name), Excerpt(controlPath));
        // Balances the acquire above when the device has no matching stick; with device_ null,
        // OnDisable will not release it a second time.
        if (device_) input->ReleaseOnScreenDevice(device_);
        device_ = nullptr;
    }
    // A button already held when the component is enabled must not count as a new press in the
    // first Update.
    mouseWasDown_ = input->mouse().IsButtonDown("leftButton");
}

void OnScreenStick::OnDisable() {
    // Must come before the release: EndDrag feeds zero through control_, which belongs to the
    // device.
    if (dragging_) EndDrag();
    if (InputSystem* input = InputSystem::Current(); input && device_) input->ReleaseOnScreenDevice(device_);
    device_ = nullptr;
    control_ = nullptr;
}

// Stores the value even without a control, so value() still follows the drag. A top-level gamepad
// stick goes through SetStick; a nested control, another device or a name SetStick refuses is
// written directly.
void OnScreenStick::Feed(Vec2 v) {
    value_ = v;
    if (!control_) return;
    auto* pad = dynamic_cast<Gamepad*>(&control_->device());
    if (pad && !control_->parent() && pad->SetStick(control_->name(), v)) return;  // the stick's dead zone applies
    control_->SetVec2(v);
}

void OnScreenStick::BeginDrag(Vec2 screen) {
    RectTransform* moving = Moving();
    dragging_ = true;
    startScreen_ = screen;
    restPosition_ = moving ? moving->AnchoredPosition() : Vec2{};
}

void OnScreenStick::Drag(Vec2 screen) {
    if (!dragging_) return;
    RectTransform* moving = Moving();
    // Screen pixels to the knob's own units: its parent's scale (the canvas scale factor).
    float scale = 1;
    if (moving)
        if (Transform* parent = moving->transform().Parent()) scale = parent->LossyScale().x;
    // A zero or negative scale would break the division below.
    if (scale <= 1e-6f) scale = 1;
    Vec2 offset = (screen - startScreen_) / scale;
    float range = std::max(movementRange, 1e-3f);
    // With range 50 and scale 2, a pointer 60 pixels to the right gives offset 30 and feeds 0.6;
    // at 160 pixels the offset of 80 is cut to 50 and feeds 1.
    if (offset.Length() > range) offset = offset.Normalized() * range;
    if (moving) moving->SetAnchoredPosition(restPosition_ + offset);
    Feed(offset / range);
}

void OnScreenStick::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    if (RectTransform* moving = Moving()) moving->SetAnchoredPosition(restPosition_);
    Feed({});
}

void OnScreenStick::Update() {
    InputSystem* input = InputSystem::Current();
    if (!input || !control_) return;
    Mouse& mouse = input->mouse();
    bool mouseDown = mouse.IsButtonDown("leftButton");
    Touchscreen* touch = input->touchscreen();
    std::vector<std::pair<int, Vec2>> touches;  // fingers down now: id, position
    if (touch)
        for (int i = 0; i < Touchscreen::kTouchCount; ++i) {
            InputControl* t = touch->FindControl("touch" + std::to_string(i));
            if (t->Child("press")->IsPressed())
                touches.push_back({static_cast<int>(t->Child("touchId")->ReadFloat()), t->Child("position")->ReadVec2()});
        }

    if (!dragging_) {
        if (mouseDown && !mouseWasDown_ && Inside(mouse.position())) {
            pointer_ = -1;
            BeginDrag(mouse.position());
        } else {
            for (auto& [id, pos] : touches) {
                // Only a finger absent in the previous Update can grab the stick, so one that
                // slides in from outside does not.
                bool isNew = std::find(touchesDown_.begin(), touchesDown_.end(), id) == touchesDown_.end();
                if (isNew && Inside(pos)) {
                    pointer_ = id;
                    BeginDrag(pos);
                    break;
                }
            }
        }
    }
    // Also runs in the frame the drag began, where the offset is still zero. The drag ends once
    // its own pointer is up, whatever the other fingers do.
    if (dragging_) {
        if (pointer_ < 0) {
            if (mouseDown) Drag(mouse.position());
            else EndDrag();
        } else {
            auto it = std::find_if(touches.begin(), touches.end(), [&](const auto& t) { return t.first == pointer_; });
            if (it != touches.end()) Drag(it->second);
            else EndDrag();
        }
    }
    mouseWasDown_ = mouseDown;
    touchesDown_.clear();
    for (auto& t : touches) touchesDown_.push_back(t.first);
}

}  // namespace engine
