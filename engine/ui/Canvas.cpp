/*
 * Fits a root canvas to the output size and keeps it registered with the running CanvasSystem
 * while enabled. Size and Drive both take their scale from ScaleFactor, so the canvas rectangle
 * times the transform's scale covers the screen exactly.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasSystem.h"

namespace engine {

QUORVEL_COMPONENT(Canvas);

float Canvas::ScaleFactor() const {
    if (!scaleWithScreenSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    Vec2 out = Camera::OutputSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || out.x <= 0 || out.y <= 0) return 1;
    // Blend in log space so that halving one side and doubling the other cancel out.
    float logW = std::log2(out.x / referenceResolution.x);
    float logH = std::log2(out.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 3840x1080 output against 1920x1080 gives logW 1 and logH 0; at match 0.5 the factor is
    // 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::Size() const {
    Vec2 out = Camera::OutputSize();
    float s = ScaleFactor();
    return {out.x / s, out.y / s};
}

void Canvas::Drive() {
    Transform& t = transform();
    if (t.Parent() && t.Parent()->gameObject().GetComponentInParent<Canvas>()) return;  // nested: a plain group
    Vec2 out = Camera::OutputSize();
    float s = ScaleFactor();
    Vec3 want{out.x * 0.5f, out.y * 0.5f, 0};
    // Each value is written only when it differs, so an unchanged screen causes no transform
    // writes.
    if (t.Position() != want) t.SetPosition(want);
    if (t.Rotation() != 0) t.SetRotation(0);
    Vec3 scale{s, s, 1};
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
}

void Canvas::OnEnable() {
    if (auto* cs = CanvasSystem::Current()) {
        // A new number on every enable: a canvas switched off and on again counts as the latest
        // among equal sortOrder.
        enableSequence = cs->NextSequence();
        cs->CanvasList().push_back(this);
    }
}

void Canvas::OnDisable() {
    if (auto* cs = CanvasSystem::Current()) {
        auto& list = cs->CanvasList();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

}  // namespace engine
