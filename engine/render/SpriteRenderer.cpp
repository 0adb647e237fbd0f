/*
 * Works out a sprite's place, size, turn and tint for a camera and passes them to the renderer in
 * one DrawSprite call.
 */
#include "engine/render/SpriteRenderer.h"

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
    float ppu = camera.PixelsPerUnit();
    Vec2 size = WorldSize() * ppu;
    Vec2 at = camera.WorldToOutput(transform().Position().XY());
    // Subtracting the camera's roll turns the world rotation into one relative to the view.
    out.DrawSprite(s, at, size, s->pivot, transform().Rotation() - camera.Roll(), c, flipX, flipY, part);
}

}  // namespace engine
