#pragma once
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/render/Rect.h"
#include "engine/ui/PointerEvent.h"

union SDL_Event;

namespace engine {

class Button;
class Graphic;
class RectTransform;
class Toggle;

/// Pointer input for the interface (mouse or touch, or driven by code and the headless driver).
/// Screen positions are pixels with the origin at the lower-left and y upwards.
///  - Enter: when the pointer comes over a raycast target (the topmost one under it), every
///    component on that target's object and its parents up to the canvas gets OnPointerEnter,
///    once on entering.
///  - Click: a press and a release over the same Button or Toggle (the topmost raycast
///    target's nearest one) clicks it.
class EventSystem : public EngineSystem {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;

    /// The running engine's event system, or null.
    static EventSystem* Current();

    void BeginFrame() override;

    void PointerMove(Vec2 screen, int pointerId = -1);
    void PointerDown(Vec2 screen, int pointerId = -1);
    void PointerUp(Vec2 screen, int pointerId = -1);
    /// Move, press and release at a screen point. True when a button or toggle was clicked.
    bool Click(Vec2 screen, int pointerId = -1);
    /// Clicks at the centre of the named active interface object; false (and an error logged)
    /// when there is no such object with a RectTransform.
    bool ClickObject(const std::string& name);
    /// Moves the pointer to the centre of the named object; false when absent.
    bool PointObject(const std::string& name);

    /// Screen rectangle of an interface element (origin lower-left), after layout.
    static Rect ScreenRectOf(const RectTransform& rect);
    /// Raycast targets under a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 screen) const;
    /// The object the pointer is over (the topmost target), or null.
    SceneObject* Hovered() const { return hovered_.Get(); }
    /// Last pointer position given.
    Vec2 PointerPosition() const { return lastPosition_; }

private:
    void HandleSdl(const SDL_Event& e);
    Component* ClickTarget(Graphic* g) const;

    Engine& engine_;
    int handlerId_ = -1;
    Ref<SceneObject> hovered_;
    Ref<Component> pressed_;
    Vec2 lastPosition_{};
    bool lastClicked_ = false;
    struct Queued {
        int kind;  // 0 move, 1 down, 2 up
        Vec2 position;
        int pointerId;
    };
    std::vector<Queued> queue_;
};

}  // namespace engine
