/*
 * Maps a graphic's rectangle between its own space and the screen, in one direction to place it
 * for drawing and in the other to test a pointer position. Both sync the RectTransform first and
 * return false without one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::Place(Placement& p) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    rt->Sync();
    const Transform& t = transform();
    Vec3 world = t.Position();
    Vec3 scale = t.LossyScale();
    Vec2 size = rt->Size();
    // World y points up and output y down: on a 1080-pixel-high output, 200 becomes 880.
    p.at = {world.x, Camera::OutputSize().y - world.y};
    p.size = {size.x * scale.x, size.y * scale.y};
    p.pivot = rt->pivot;
    p.degrees = t.Rotation();
    return true;
}

bool Graphic::Contains(Vec2 screen) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    rt->Sync();
    // Moving the point into local space undoes rotation and scale, so a plain axis-aligned test
    // suffices, edges included.
    Vec3 local = transform().InverseTransformPoint({screen.x, screen.y, 0});
    Rect r = rt->LocalRect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

Color Graphic::TintedColor() const {
    Color c = color;
    if (const Material* m = material.Get()) c = {c.r * m->color.r, c.g * m->color.g, c.b * m->color.b, c.a * m->color.a};
    return c;
}

}  // namespace engine
