#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

QUORVEL_COMPONENT(SpriteRenderer);

Vec2 SpriteRenderer::WorldSize() const {
    const Sprite* s = sprite.Get();
    if (!s) return {};
    Vec3 scale = transform().LossyScale();
    Vec2 size = s->Size();
    // A 200 x 100 pixel sprite at 100 pixels per unit is 2 x 1 units; scale (3, 1) makes it 6 x 1.
    return {size.x * scale.x, size.y * scale.y};
}

void SpriteRenderer::Draw(Renderer& out, const Camera& camera) {
    const Sprite* s = sprite.Get();
    if (!s) return;
    Color c = color;
    Rect part(0, 0, 1, 1);
    if (const Material* m = material.Get()) {
        c = {c.r * m->color.r, c.g * m->color.g, c.b * m->color.b, c.a * m->color.a};
        part = m->VisiblePart();
    }
    // The drawn part's corners in the object's frame (sprite units x scale, about the pivot), then
    // in the world and on the output. Tiles that touch compute their shared edge from the same
    // world points, so it lands on the same pixel for both.
    const Vec2 size = WorldSize();
    const float x0 = (part.x - s->pivot.x) * size.x, x1 = (part.x + part.width - s->pivot.x) * size.x;
    const float y0 = (part.y - s->pivot.y) * size.y, y1 = (part.y + part.height - s->pivot.y) * size.y;
    const Vec2 at = transform().Position().XY();
    const float degrees = transform().Rotation();
    const float a = degrees * kDegToRad, cs = degrees == 0 ? 1 : std::cos(a), sn = degrees == 0 ? 0 : std::sin(a);
    auto place = [&](float x, float y) { return camera.WorldToOutput({at.x + x * cs - y * sn, at.y + x * sn + y * cs}); };
    out.DrawQuad(s, {place(x0, y0), place(x1, y0), place(x1, y1), place(x0, y1)}, c, flipX, flipY, part);
}

}  // namespace engine
