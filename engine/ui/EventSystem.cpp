/*
 * Turns mouse and touch input into hover and click callbacks on interface components. HandleSdl
 * only converts and queues events; BeginFrame replays them in arrival order through PointerMove,
 * PointerDown and PointerUp, which code can also call directly. A press stores its click target,
 * and the release clicks it only if a new raycast finds the same one. One hovered object and one
 * pressed component are kept for all pointers, both as Refs because handlers may destroy them
 * between events.
 */
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/core/Excerpt.h"

namespace engine {

QUORVEL_SYSTEM(EventSystem, 55);

namespace {

enum Kind { kMove, kDown, kUp };

// The object and its parents, nearest first.
std::vector<SceneObject*> Chain(SceneObject* o) {
    std::vector<SceneObject*> out;
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->Parent()) out.push_back(&t->gameObject());
    return out;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    // Without a render system no SDL events arrive, and the pointer moves only through direct
    // calls.
    if (auto* rs = engine_.GetSystem<RenderSystem>())
        handlerId_ = rs->AddEventHandler([this](const SDL_Event& e) { HandleSdl(e); });
}

// The render system may already be gone at shutdown: nothing to unregister here.
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Current() {
    return Engine::Current() ? Engine::Current()->GetSystem<EventSystem>() : nullptr;
}

void EventSystem::HandleSdl(const SDL_Event& e) {
    float h = Camera::OutputSize().y, w = Camera::OutputSize().x;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // touches come as finger events
            // SDL counts y downwards from the top: at height 1080, y 100 becomes 980. Pointer id
            // -1 stands for the mouse.
            queue_.push_back({kMove, {static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)}, -1});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            queue_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? kDown : kUp,
                              {static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)}, -1});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions are fractions of the window: (0.25, 0.25) on 1920x1080 becomes
            // (480, 810).
            Vec2 p{e.tfinger.x * w, (1 - e.tfinger.y) * h};
            // The mask keeps the id non-negative, so a finger never shares the mouse's -1.
            int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            queue_.push_back({kMove, p, id});
            if (e.type != SDL_FINGERMOTION) queue_.push_back({e.type == SDL_FINGERDOWN ? kDown : kUp, p, id});
            break;
        }
        default: break;
    }
}

void EventSystem::BeginFrame() {
    std::vector<Queued> q;
    // Swapped out first, so an event queued by a handler waits for the next BeginFrame instead of
    // changing the vector being looped over.
    q.swap(queue_);
    for (auto& e : q) {
        if (e.kind == kMove) PointerMove(e.position, e.pointerId);
        else if (e.kind == kDown) PointerDown(e.position, e.pointerId);
        else PointerUp(e.position, e.pointerId);
    }
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<Graphic*> hits;
    auto* cs = CanvasSystem::Current();
    if (!cs) return hits;
    // Layout must come first, or the hit tests would use rectangles from before the latest
    // changes.
    cs->Layout();
    auto all = cs->GraphicsInDrawOrder();
    // Walks draw order backwards, so the graphic drawn last comes first in the result.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->Contains(screen)) hits.push_back(*it);
    return hits;
}

// Climbs from the hit graphic to the nearest enabled Button or Toggle, the Button winning when one
// object has both. A disabled one is passed over, so a parent can take the click. The canvas
// object is itself checked before the climb ends there.
Component* EventSystem::ClickTarget(Graphic* g) const {
    for (Transform* t = g ? &g->transform() : nullptr; t; t = t->Parent()) {
        SceneObject& o = t->gameObject();
        if (auto* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled()) return b;
        if (auto* tg = o.GetComponent<Toggle>(); tg && tg->IsActiveAndEnabled()) return tg;
        if (o.GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void EventSystem::PointerMove(Vec2 screen, int pointerId) {
    lastPosition_ = screen;
    auto hits = RaycastAll(screen);
    SceneObject* now = hits.empty() ? nullptr : &hits.front()->gameObject();
    SceneObject* before = hovered_.Get();
    if (now == before) return;
    // Set before the callbacks run, so a handler that asks for Hovered() already sees the new
    // object.
    hovered_ = Ref<SceneObject>(now);
    // Enter goes to the new target and each parent the pointer was not already over.
    std::vector<SceneObject*> old = Chain(before);
    PointerEvent ev{screen, pointerId};
    for (SceneObject* o : Chain(now)) {
        // Chains run nearest first, so the first shared parent ends the walk: going from one
        // button to its sibling in a panel enters the sibling but not the panel again. Moving from
        // a child to its parent enters nothing.
        if (std::find(old.begin(), old.end(), o) != old.end()) break;
        // Collected as Refs before any handler runs, because a handler may add or destroy
        // components; a destroyed one then reads as null and is skipped.
        std::vector<Ref<Component>> targets;
        for (auto& c : o->Components()) targets.emplace_back(c.get());
        for (auto& c : targets)
            if (Component* comp = c.Get(); comp && comp->IsActiveAndEnabled())
                RunGuarded(comp, "OnPointerEnter", [&] { comp->OnPointerEnter(ev); });
    }
}

void EventSystem::PointerDown(Vec2 screen, int pointerId) {
    PointerMove(screen, pointerId);
    auto hits = RaycastAll(screen);
    // Only the topmost hit counts: if it leads to no button or toggle, nothing is pressed, even
    // with a button underneath.
    pressed_ = Ref<Component>(hits.empty() ? nullptr : ClickTarget(hits.front()));
}

void EventSystem::PointerUp(Vec2 screen, int pointerId) {
    PointerMove(screen, pointerId);
    // Read after the move, whose enter handlers may have destroyed the pressed component.
    Component* pressed = pressed_.Get();
    // Cleared on every release, before the click runs, so one press gives at most one click.
    pressed_ = nullptr;
    if (!pressed) return;
    auto hits = RaycastAll(screen);
    // A release over another element, or over none, cancels the click.
    if (hits.empty() || ClickTarget(hits.front()) != pressed) return;
    lastClicked_ = true;
    if (auto* b = dynamic_cast<Button*>(pressed)) RunGuarded(b, "onClick", [&] { b->Press(); });
    else if (auto* t = dynamic_cast<Toggle*>(pressed)) RunGuarded(t, "onValueChanged", [&] { t->Press(); });
}

bool EventSystem::Click(Vec2 screen, int pointerId) {
    // PointerUp reports a click through this flag, so it has to be reset before the press.
    lastClicked_ = false;
    PointerDown(screen, pointerId);
    PointerUp(screen, pointerId);
    return lastClicked_;
}

bool EventSystem::PointObject(const std::string& name) {
    SceneObject* o = SceneObject::Find(name);
    RectTransform* r = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!r) return false;
    // Placed by the laid-out rectangle alone: whatever is topmost at that point becomes hovered,
    // which may be another object covering this one.
    PointerMove(ScreenRectOf(*r).Center());
    return true;
}

bool EventSystem::ClickObject(const std::string& name) {
    SceneObject* o = SceneObject::Find(name);
    RectTransform* r = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!r) {
        Log::Error("Click on '{0}': no active interface object of that name", Excerpt(name));
        return false;
    }
    return Click(ScreenRectOf(*r).Center());
}

Rect EventSystem::ScreenRectOf(const RectTransform& rect) {
    // Lays out first so the rectangle is current; with no canvas system it is returned as it
    // stands.
    if (auto* cs = CanvasSystem::Current()) cs->Layout();
    return rect.ScreenRect();
}

}  // namespace engine
