/*
 * Computes a rectangle from its parent's size, its anchors and sizeDelta, and keeps the anchored
 * position and the Transform's local position in step. Sizes are worked out on request by walking
 * up the parents until a Canvas, or an object with neither component, ends the walk. Sync is the
 * link between the two positions; the position getter, the setter and the corner queries call it
 * first, so changed anchors or parent sizes take effect there.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {

QUORVEL_COMPONENT(RectTransform);

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

Vec2 RectTransform::ParentSize() const {
    Transform* p = transform().Parent();
    if (!p) return {};
    if (Canvas* c = p->gameObject().GetComponent<Canvas>()) return c->Size();
    if (RectTransform* r = p->gameObject().GetComponent<RectTransform>()) return r->Size();
    return {};
}

Vec2 RectTransform::ParentPivot() const {
    Transform* p = transform().Parent();
    if (!p) return {0.5f, 0.5f};
    // Must agree with LocalRect, which also centres a canvas whatever its pivot field says.
    if (p->gameObject().GetComponent<Canvas>()) return {0.5f, 0.5f};
    if (RectTransform* r = p->gameObject().GetComponent<RectTransform>()) return r->pivot;
    return {0.5f, 0.5f};
}

Vec2 RectTransform::Size() const {
    if (Canvas* c = GetComponent<Canvas>()) return c->Size();
    Vec2 ps = ParentSize();
    // A parent 200 wide with anchors 0 and 1 and a sizeDelta of -20 gives 180; with equal anchors
    // the parent's size drops out.
    return Mul(ps, anchorMax - anchorMin) + sizeDelta;
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 ps = ParentSize();
    sizeDelta = size - Mul(ps, anchorMax - anchorMin);
}

Vec2 RectTransform::AnchorReference() const {
    Vec2 ps = ParentSize();
    Vec2 pmin = -Mul(ParentPivot(), ps);
    Vec2 aMin = pmin + Mul(anchorMin, ps);
    Vec2 aMax = pmin + Mul(anchorMax, ps);
    // On a stretched axis the pivot picks the point between the two anchors; with equal anchors
    // both ends coincide and the pivot has no effect.
    return aMin + Mul(aMax - aMin, pivot);
}

Rect RectTransform::LocalRect() const {
    Vec2 s = Size();
    Vec2 p = GetComponent<Canvas>() ? Vec2{0.5f, 0.5f} : pivot;
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

void RectTransform::Sync() const {
    if (GetComponent<Canvas>()) return;  // placed by the canvas
    Transform& t = transform();
    Vec3 lp = t.LocalPosition();
    // A changed version means the Transform was touched since the last Sync, so the distance moved
    // goes into anchored_. With reference 6, anchored 4 and local 10, a move to 15 makes anchored
    // 9. On the first Sync there is nothing to compare with, and the loaded anchored position
    // wins.
    if (synced_ && t.Version() != syncedVersion_) anchored_ += lp.XY() - syncedLocal_;
    Vec2 want = AnchorReference() + anchored_;
    if (!synced_ || want != lp.XY()) t.SetLocalPosition({want.x, want.y, lp.z});
    synced_ = true;
    // Read after the write above, so that this method's own move is not taken for an outside one
    // next time.
    syncedVersion_ = t.Version();
    syncedLocal_ = want;
}

Vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // Takes over any pending Transform move first; otherwise the second Sync would add that move
    // on top of p.
    Sync();
    anchored_ = p;
    Sync();
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    Sync();
    Rect r = LocalRect();
    const Transform& t = transform();
    out[0] = t.TransformPoint({r.x, r.y, 0}).XY();
    out[1] = t.TransformPoint({r.x, r.y + r.height, 0}).XY();
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0}).XY();
    out[3] = t.TransformPoint({r.x + r.width, r.y, 0}).XY();
}

Rect RectTransform::ScreenRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // A turned rectangle gets its upright bounds: a 100 by 100 square at 45 degrees covers about
    // 141 by 141.
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Canvas* RectTransform::GetCanvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void RectTransform::Awake() { Sync(); }

}  // namespace engine
