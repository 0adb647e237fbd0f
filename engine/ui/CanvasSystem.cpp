/*
 * Turns the registered canvases into a sorted list of roots and walks each root's hierarchy twice
 * per draw: once to sync rectangles and run layout groups, once to collect graphics. The
 * constructor hooks Draw into the render system as an overlay. Raycasts use the same Layout and
 * GraphicsInDrawOrder, so what is hit matches what is drawn on top.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>
#include <functional>

#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

QUORVEL_SYSTEM(CanvasSystem, 56);

namespace {

// The interface draws after the world.
constexpr int kOverlayOrder = 100;

// Nested canvases are registered too, but the walk from their root already reaches their objects;
// listing them as well would draw those twice.
bool IsRootCanvas(const Canvas* c) {
    Transform* p = c->transform().Parent();
    return !p || !p->gameObject().GetComponentInParent<Canvas>();
}

void Walk(Transform& t, const std::function<void(SceneObject&)>& visit) {
    SceneObject& o = t.gameObject();
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy()) return;
    visit(o);
    for (Transform* c : t.Children()) Walk(*c, visit);
}

}  // namespace

CanvasSystem::CanvasSystem(Engine& engine) : engine_(engine) {
    if (auto* rs = engine_.GetSystem<RenderSystem>())
        overlayId_ = rs->AddOverlay(kOverlayOrder, [this](Renderer& out) { Draw(out); });
}

// The render system may already be gone at shutdown: nothing to unregister here.
CanvasSystem::~CanvasSystem() = default;

CanvasSystem* CanvasSystem::Current() {
    return Engine::Current() ? Engine::Current()->GetSystem<CanvasSystem>() : nullptr;
}

std::vector<Canvas*> CanvasSystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (IsRootCanvas(c)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->enableSequence < b->enableSequence;
    });
    return out;
}

void CanvasSystem::Layout() {
    for (Canvas* c : SortedCanvases()) {
        c->Drive();
        // Parents are visited before children, so a group's Arrange has run by the time the walk
        // syncs the rectangles below it.
        Walk(c->transform(), [](SceneObject& o) {
            if (auto* r = o.GetComponent<RectTransform>()) r->Sync();
            if (auto* g = o.GetComponent<LayoutGroup>(); g && g->IsActiveAndEnabled())
                RunGuarded(g, "Arrange", [&] { g->Arrange(); });
        });
    }
}

std::vector<Graphic*> CanvasSystem::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    for (Canvas* c : SortedCanvases())
        Walk(c->transform(), [&](SceneObject& o) {
            // Walk has already skipped inactive objects, so the component's own switch is all that
            // is left to check.
            for (Graphic* g : o.GetComponents<Graphic>())
                if (g->enabled()) out.push_back(g);
        });
    return out;
}

void CanvasSystem::Draw(Renderer& out) {
    Layout();
    for (Graphic* g : GraphicsInDrawOrder()) RunGuarded(g, "Draw", [&] { g->Draw(out); });
}

}  // namespace engine
